#!/usr/bin/env bash
# The Windows show as a person meets it, under Wine in a prefix of its own:
#  1. in a folder with its data.zip: the dialog titled "Settings" appears,
#     Return starts the show; a few seconds in the window shows the show, not
#     black; Esc ends it with exit code 0;
#  2. Exit (Tab, Return), the show started from another folder, and
#  3. closing the dialog (Alt+F4): exit code 1 and no show window;
#  4. no sound device: the "Sound::init" box appears over the full-screen
#     window and is answered, then the window shows the silent show; Esc ends
#     it with exit code 0;
#  5. a damaged data.zip: the "Loader::loader" box, no show window, exit 1;
#  6. the show in folders named beyond ASCII (a table), started from a folder
#     that holds someone else's data.zip: the dialog comes (the show opened
#     its own data.zip, beside it), "Create Log" ticked, the show plays, Esc
#     ends it with exit code 0, and Core.log is in the folder it was started
#     from.
# Each case runs under an X server of its own (scripts/own-xvfb.sh), driven by
# tests/support/start_show.sh; the folders' paths have spaces in them.
#   show_under_wine_test.sh EXE DATA_ZIP
set -u
exe=$1 data=$2
work=$(mktemp -d /tmp/vv-wine-show-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -f "$exe" ] || { echo "FAIL: no Windows show at $exe"; exit 1; }
[ -f "$data" ] || { echo "FAIL: no data.zip at $data"; exit 1; }
support="$(cd "$(dirname "$0")/../support" && pwd)"
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
own_xvfb="$scripts/own-xvfb.sh"
caption='Quib#35 Verivurid v1.0.0.15 (2008/10/19 00:05:19)'
prefix="$work/wine prefix"

# play FOLDER [VARIABLE=VALUE...]: the driver's report on the show started in
# FOLDER (the show there, or $program when set). Sound is left to the show, as
# on a viewer's machine; Wine's windows take keys by window id.
play() {
  local folder=$1
  shift
  # The outer limit is the driver's own for these settings, and longer.
  env AUDIO= BY_ID=1 BOXES='^Sound::' "$@" timeout "$(env "$@" bash "$support/start_show.sh" --limit)" \
    bash "$own_xvfb" 1920x1080x24 \
    bash "$scripts/under-wine.sh" "$prefix" bash "$support/start_show.sh" "$folder" wine "${program:-verivurid.exe}"
}
setup() {  # setup NAME: a folder holding the show and data.zip
  mkdir -p "$work/$1"
  cp "$exe" "$work/$1/verivurid.exe"
  cp "$data" "$work/$1/data.zip"
}

# --- 1. Return, the show, Esc --------------------------------------------------
setup "the show"
# SDL's dummy output stands in for a sound device here, as in the Linux process
# tests; case 4 is the show without one.
out=$(play "$work/the show" AUDIO=dummy SHOWN=180 PLAY=3 SHOTS="$work/the show")
echo "$out"
echo "$out" | grep -qx 'DIALOG_ANSWERED' || fail "show: the \"Settings\" dialog never appeared"
echo "$out" | grep -qx "WINDOW_NAME=$caption" || fail "show: no window captioned '$caption'"
echo "$out" | grep -qx 'FRAME=shows' || fail "show: the window stayed black past the loading bar"
echo "$out" | grep -q 'DIALOG_STILL_OPEN' && fail "show: the dialog is still on screen during the show"
echo "$out" | grep -qx 'EXIT=0' || { fail "show: expected exit code 0 on Esc"; head -20 "$work/the show/show-err"; }
# A box other than the sound box (no device) would be a failure the show
# reported; its caption is in the report.
echo "$out" | grep '^BOX_ANSWERED=' | grep -vqx 'BOX_ANSWERED=Sound::init' &&
  fail "show: an unexpected box: $(echo "$out" | grep '^BOX_ANSWERED=')"
[ -n "${VV_WINE_KEEP:-}" ] && mkdir -p "$VV_WINE_KEEP" && cp "$work/the show"/*.png "$VV_WINE_KEEP"/ 2>/dev/null

# --- 2. Exit and 3. the dialog closed ---------------------------------------------
# Exit is started from another folder, as from a shortcut or a command prompt
# elsewhere: the dialog comes only once the data.zip beside the show is found.
mkdir -p "$work/another folder"
for row in "exit|Tab Return|$work/another folder" "close|alt+F4|"; do
  IFS='|' read -r name keys from <<<"$row"
  setup "$name"
  if [ -n "$from" ]; then
    out=$(program="$work/$name/verivurid.exe" play "$from" DIALOG_KEYS="$keys")
  else
    out=$(play "$work/$name" DIALOG_KEYS="$keys")
  fi
  echo "$out" | grep -qx 'DIALOG_ANSWERED' || fail "$name: the dialog never appeared"
  echo "$out" | grep -qx 'EXIT=1' || fail "$name: expected exit code 1, got: $out"
  echo "$out" | grep -q 'SHOW_WINDOW_SEEN' && fail "$name: a show window appeared"
done

# --- 4. no sound device: the sound box, answered, then a silent show ----------
# The box takes the focus from the full-screen window, which SDL minimizes when
# it loses the focus: once the box is answered the show must be back on screen.
setup silent
out=$(play "$work/silent" SHOWN=180 PLAY=3)
echo "$out" | grep -qx 'BOX_ANSWERED=Sound::init' || fail "no sound device: no \"Sound::init\" box answered: $out"
echo "$out" | grep -qx 'FRAME=shows' || fail "no sound device: the show is not on screen after the box: $out"
echo "$out" | grep -qx 'EXIT=0' || fail "no sound device: expected exit code 0 on Esc, got: $out"

# --- 5. a damaged data.zip ---------------------------------------------------------
setup damaged
head -c 5000 /dev/urandom >"$work/damaged/data.zip"
out=$(play "$work/damaged" WINDOW='^Loader::loader$' KEY=Return PLAY=0)
echo "$out" | grep -q 'NO_WINDOW' && fail "damaged data.zip: no \"Loader::loader\" box"
echo "$out" | grep -q 'SHOW_WINDOW_SEEN' && fail "damaged data.zip: a show window appeared"
echo "$out" | grep -qx 'EXIT=1' || fail "damaged data.zip: expected exit code 1, got: $out"

# --- 6. folders named beyond ASCII, started from another folder --------------
# Windows names files in UTF-16; a show that took its folder's name in the
# ANSI code page would find no "Д" or "★" in it, and no data.zip. The folder it
# is started from holds a damaged data.zip, as a folder of other demos may:
# the show's own, beside it, comes first. Shift+Tab from Start reaches
# "Create Log", the last control in tab order; Space ticks it, Tab comes back
# to Start. The folder it is started from has the table's name in it too, so
# Core.log is written into a folder named beyond ASCII.
for name in "Démos ★ 2026" "Демо" "デモ"; do
  setup "$name"
  from="$work/started from $name"  # the current folder: Core.log goes here
  mkdir -p "$from"
  head -c 5000 /dev/urandom >"$from/data.zip"
  out=$(program="$work/$name/verivurid.exe" play "$from" AUDIO=dummy SHOWN=180 PLAY=0 \
    DIALOG_KEYS="shift+Tab space Tab Return")
  echo "$out" | grep -qx 'DIALOG_ANSWERED' ||
    { fail "$name: the dialog never appeared: $out"; head -5 "$from/show-err"; }
  echo "$out" | grep -qx 'FRAME=shows' || fail "$name: the show did not play: $out"
  echo "$out" | grep -qx 'EXIT=0' || fail "$name: expected exit code 0 on Esc, got: $out"
  { [ -f "$from/Core.log" ] && [ "$(head -1 "$from/Core.log" | tr -d '\r')" = "log created." ] &&
    grep -q '^load ' "$from/Core.log"; } || fail "$name: no Core.log of the show in the folder it was started from"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "windows show under wine test passed"
