#!/usr/bin/env bash
# The show binary as a person starts it, through the settings dialog:
#  1. "Create Log" ticked from the keyboard (Shift+Tab, Space, Tab), Return on
#     Start: the show window appears with its caption, Esc ends it with exit
#     code 0, and Core.log starts with "log created.", the settings summary and
#     the GL report;
#  2. Exit (Tab, Return): exit code 1, no show window, no Core.log;
#  3. no display at all: exit code 1 with the required-extension message on
#     stderr, no crash.
# Each case runs in a fresh folder beside a copy of data.zip, under an Xvfb of
# its own, driven by tests/support/start_show.sh. Screenshots of the dialog and
# the show stay in $VV_E2E_KEEP when set.
set -u
bin_dir=$1
show="$bin_dir/verivurid"
work=$(mktemp -d /tmp/vv-display-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -x "$show" ] || { echo "FAIL: no show binary at $show"; exit 1; }
[ -f "$bin_dir/data.zip" ] || { echo "FAIL: no data.zip in $bin_dir"; exit 1; }

own_xvfb="$(cd "$(dirname "$0")/../../scripts" && pwd)/own-xvfb.sh"
driver="$(cd "$(dirname "$0")/../support" && pwd)/start_show.sh"
caption='Quib#35 Verivurid v1.0.0.15 (2008/10/19 00:05:19)'
# No sound hardware here; SDL's dummy output keeps the sound side quiet.
export SDL_AUDIODRIVER=dummy

# --- 1. Create Log, Return, Esc -------------------------------------------------
mkdir -p "$work/log"
cp "$bin_dir/data.zip" "$work/log/"
# Every run's outer limit is longer than the driver's own (start_show.sh
# --limit), so a slow run still ends with the driver's report.
out=$(
  export DIALOG_KEYS="shift+Tab space Tab Return" PLAY=1 SHOTS="$work/log"
  timeout "$(bash "$driver" --limit)" bash "$own_xvfb" 1920x1080x24 bash "$driver" "$work/log" "$show"
)
echo "$out"
echo "$out" | grep -qx 'DIALOG_ANSWERED' || fail "dialog: it never appeared"
echo "$out" | grep -q 'SCREENSHOT_ERROR' && fail "dialog: a screenshot failed"
# The photograph waits until the dialog has painted: one background out to
# its corners and text on it, whatever the desktop theme's colours.
echo "$out" | grep -q '^DIALOG_PAINTED=' || fail "dialog: never painted ($(echo "$out" | grep '^DIALOG_NOT_PAINTED='))"
echo "$out" | grep -qx "WINDOW_NAME=$caption" || fail "show window caption: expected '$caption'"
echo "$out" | grep -q 'DIALOG_STILL_OPEN' && fail "the dialog is still on screen during the show"
echo "$out" | grep -qx 'EXIT=0' || fail "Esc: expected exit code 0"
log="$work/log/Core.log"
if [ -f "$log" ]; then
  expected=$'log created.\nResolution: 1920x1080\nFullscreen: 1\nVSync: 1\nAA samples: 0 samples\nAniso level: x1'
  [ "$(head -6 "$log")" = "$expected" ] || { fail "Core.log: settings summary"; head -8 "$log"; }
  sed -n 7p "$log" | grep -q '^Renderer: ' || fail "Core.log: line 7 is not the renderer"
  sed -n 8p "$log" | grep -q '^Device Vendor: ' || fail "Core.log: line 8 is not the vendor"
  sed -n 9p "$log" | grep -q '^GL Version: ' || fail "Core.log: line 9 is not the GL version"
  sed -n 10p "$log" | grep -q '^GL Shading Language Version: [0-9]*\.[0-9]*$' || fail "Core.log: line 10"
  [ "$(sed -n 12p "$log")" = "Supported Extensions:" ] || fail "Core.log: line 12"
else
  fail "Core.log was not created"
fi
if [ -n "${VV_E2E_KEEP:-}" ]; then mkdir -p "$VV_E2E_KEEP" && cp "$work"/log/*.png "$VV_E2E_KEEP"/; fi
[ -s "$work/log/show-err" ] && { echo "--- stderr:"; head -20 "$work/log/show-err"; }

# --- 2. Exit ------------------------------------------------------------------------
# The driver looks for a show window at every poll until the program ends.
mkdir -p "$work/exit"
cp "$bin_dir/data.zip" "$work/exit/"
out=$(
  export DIALOG_KEYS="Tab Return" FINISH=30
  timeout "$(bash "$driver" --limit)" bash "$own_xvfb" 1920x1080x24 bash "$driver" "$work/exit" "$show"
)
echo "$out"
echo "$out" | grep -qx 'DIALOG_ANSWERED' || fail "exit: the dialog never appeared"
echo "$out" | grep -qx 'EXIT=1' || fail "Exit: expected exit code 1"
echo "$out" | grep -q 'SHOW_WINDOW_SEEN' && fail "Exit: a show window appeared"
[ -e "$work/exit/Core.log" ] && fail "Exit: Core.log was written"

# --- 3. no display ------------------------------------------------------------------
mkdir -p "$work/nox"
cp "$bin_dir/data.zip" "$work/nox/"
# In the sanitizer build the leak check is off here: Mesa's offscreen driver
# keeps its option strings and is unloaded before the check, so no suppression
# can name it.
(cd "$work/nox" && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 \
  timeout 60 "$show" >"$work/nox/out" 2>"$work/nox/err")
rc=$?
[ "$rc" = 1 ] || { fail "no display: exit code $rc, expected 1"; cat "$work/nox/err"; }
grep -qx 'Init error: Extension GLX_SGIX_fbconfig is required.' "$work/nox/err" ||
  { fail "no display: the message is missing on stderr"; cat "$work/nox/err"; }

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "display dialog process test passed"
