#!/usr/bin/env bash
# check-windows-release.sh ARCHIVE: proves that the Windows release archive
# plays with nothing installed, as a viewer would meet it:
#  - it holds one folder with the show, data.zip, README.txt and the .nfo
#    (Windows line ends), a licences folder and a screenshot;
#  - the show imports only DLLs every Windows has
#    (scripts/check-windows-imports.sh);
#  - unpacked into a folder whose path has a space in it, and started there in
#    a fresh Wine prefix with nothing else installed, under an X server of its
#    own: the "Settings" dialog appears, Return starts the show, a sound box
#    (Wine here has no sound device) is answered, a few seconds in the window
#    shows the show, not black, and Esc ends it with exit code 0.
# Prints one FAIL line per fault and exits 1 when there is one.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/check-windows-release.sh ARCHIVE" >&2; exit 2; }
archive=$(readlink -f "$1")
[ -f "$archive" ] || { echo "FAIL: no archive at $1"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d /tmp/vv-wincheck-XXXXXX)
trap 'rm -rf "$work"' EXIT
unpacked="$work/Quib 35 release"
mkdir -p "$unpacked"
python3 -m zipfile -e "$archive" "$unpacked" || { echo "FAIL: the archive does not unpack"; exit 1; }

top=$(cd "$unpacked" && ls)
[ "$top" = quib35-verivurid ] || { echo "FAIL: expected one folder quib35-verivurid, found: $top"; exit 1; }
dir="$unpacked/$top"
for file in verivurid.exe data.zip README.txt quib35-verivurid.nfo screenshot.png licenses; do
  [ -e "$dir/$file" ] || fail "$file is missing"
done
for file in README.txt quib35-verivurid.nfo; do
  [ -f "$dir/$file" ] || continue
  # Every line ends in CR LF: no LF without its CR.
  if grep -q $'[^\r]$' "$dir/$file" || grep -q '^$' "$dir/$file"; then
    fail "$file has lines without Windows line ends"
  fi
done
[ -n "$(ls "$dir/licenses" 2>/dev/null)" ] || fail "licenses/ is empty"
error=$(bash "$here/check-windows-imports.sh" "$dir/verivurid.exe" 2>&1) || fail "$error"

if [ -f "$dir/verivurid.exe" ]; then
  support="$here/../tests/support"
  # SDL's dummy output stands in for the sound device Wine does not offer here
  # (the show without one is a case of tests/windows/show_under_wine_test.sh).
  export AUDIO=dummy BY_ID=1 BOXES='^Sound::' SHOWN=180 PLAY=3
  # The outer limit is the driver's own for these settings, and longer.
  out=$(timeout "$(bash "$support/start_show.sh" --limit)" bash "$here/own-xvfb.sh" 1920x1080x24 \
    bash "$here/under-wine.sh" "$work/fresh prefix" bash "$support/start_show.sh" "$dir" wine verivurid.exe)
  echo "$out" | grep -qx 'DIALOG_ANSWERED' || fail "the \"Settings\" dialog never appeared"
  echo "$out" | grep -qx 'FRAME=shows' || fail "the show's window stayed black"
  echo "$out" | grep -qx 'EXIT=0' || fail "the show did not end with exit code 0 on Esc: $out"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the Windows release plays"
