#!/usr/bin/env bash
# The Core.log of a Windows run under Wine says what a Linux run's says: the
# same settings summary, the same loading steps in the same order with the
# same sizes, formats and results. Only the lines that describe the GL driver
# may differ (renderer, vendor, GL and GLSL versions, and the extension list,
# where Wine's opengl32 hides or adds a few), and two reads that depend on the
# machine (below). The log names no sound device.
# Both shows are started through their settings dialogs with "Create Log"
# ticked from the keyboard, each in a folder with data.zip under an X server of
# its own of the same size, and ended with Esc once the show is on screen.
#   core_log_test.sh LINUX_SHOW WINDOWS_EXE DATA_ZIP
set -u
linux_show=$1 exe=$2 data=$3
work=$(mktemp -d /tmp/vv-wine-log-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for file in "$linux_show" "$exe" "$data"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing"; exit 1; }
done
support="$(cd "$(dirname "$0")/../support" && pwd)"
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
own_xvfb="$scripts/own-xvfb.sh"
# Shift+Tab from Start reaches "Create Log", the last control in tab order, on
# both dialogs; Space ticks it, Tab comes back to Start.
export DIALOG_KEYS="shift+Tab space Tab Return" SHOWN=180 PLAY=1
# The outer limit is the driver's own for these settings, and longer.
limit=$(bash "$support/start_show.sh" --limit)

mkdir -p "$work/linux" "$work/windows"
cp "$data" "$work/linux/data.zip"
cp "$data" "$work/windows/data.zip"
cp "$exe" "$work/windows/verivurid.exe"
out=$(timeout "$limit" bash "$own_xvfb" 1920x1080x24 bash "$support/start_show.sh" "$work/linux" "$linux_show")
echo "$out" | grep -qx 'EXIT=0' || fail "the Linux show did not play and end with Esc: $out"
# SDL's dummy output on both sides, so both logs record the same sound start
# (Wine offers no sound device here).
out=$(AUDIO=dummy BY_ID=1 BOXES='^Sound::' timeout "$limit" bash "$own_xvfb" 1920x1080x24 \
  bash "$scripts/under-wine.sh" "$work/wine prefix" bash "$support/start_show.sh" "$work/windows" wine verivurid.exe)
echo "$out" | grep -qx 'EXIT=0' || fail "the Windows show did not play and end with Esc: $out"

# The log's own words, without what the machine decides rather than the show:
# the GL driver's four lines and its extension list (the line after
# "Supported Extensions:"); the music's read, which happens only when a sound
# output opens (a viewer's machine without a device has none); and the read of the carried font, which only a system without an Arial-metric
# face needs (Wine has no Arial, Linux has Liberation Sans). Blank lines, which
# go with those reads, are left out too.
comparable() {
  tr -d '\r' <"$1" | awk '
    /^(Renderer|Device Vendor|GL Version|GL Shading Language Version): / { next }
    extensions { extensions = 0; print "(the extension list)"; next }
    /^Supported Extensions:$/ { extensions = 1 }
    /^file: (music\/kestrum_-_soundtrack\.ogg|fonts\/liberation_sans-regular\.ttf) size: [0-9]+$/ { next }
    /^$/ { next }
    { print }'
}
for side in linux windows; do
  [ -s "$work/$side/Core.log" ] || fail "the $side show wrote no Core.log"
done
if [ "$failures" -eq 0 ]; then
  comparable "$work/linux/Core.log" >"$work/linux.txt"
  comparable "$work/windows/Core.log" >"$work/windows.txt"
  # A log cut short (the show ended before loading was done) is no match.
  [ "$(grep -c '^load ' "$work/linux.txt")" -gt 10 ] || fail "the Linux log has hardly any loading steps"
  diff -u "$work/linux.txt" "$work/windows.txt" >"$work/diff" ||
    { fail "the Windows Core.log differs from the Linux one:"; head -60 "$work/diff"; }
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "core log test passed"
