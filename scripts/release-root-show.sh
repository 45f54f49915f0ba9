#!/usr/bin/env bash
# release-root-show.sh ROOT START_SCRIPT FOLDER FRAME_PNG: runs under an X
# server (check-release.sh starts it with own-xvfb.sh). Starts the show inside
# the Debian root ROOT as its viewer, through START_SCRIPT from FOLDER (both
# paths inside the root), and plays it as a person does: Return in the dialog,
# Return on the box that says there is no sound device, a few seconds of the
# show, Esc. Saves the window a few seconds in as FRAME_PNG and reports one
# line per step: DIALOG=accepted, SOUND_BOX=dismissed, FRAME=shows or
# FRAME=black, then EXIT=CODE, NO_SHOW_WINDOW, ENDED_EARLY=CODE or
# STILL_RUNNING. The show's stderr goes to FRAME_PNG's folder as
# show-err-<root's name>.txt.
set -u
dir=$1 start=$2 folder=$3 frame=$4
here=$(cd "$(dirname "$0")" && pwd)
err="$(dirname "$frame")/show-err-$(basename "$dir").txt"
rm -f "$frame"
unshare --mount --propagation private -- bash "$here/release-root-enter.sh" "$dir" \
  sh -c 'cd "$1" && exec "$2"' start "$folder" "$start" 2>"$err" &
pid=$!
# The window whose name matches a pattern. xdotool's own search misses SDL's
# message box, whose name is only a UTF8_STRING, so the names come from
# xwininfo.
window() {
  xwininfo -root -tree 2>/dev/null | awk -v pattern="$1" '
    match($0, /"[^"]*": /) && substr($0, RSTART + 1, RLENGTH - 4) ~ pattern { print $1; exit }'
}
# press_return PATTERN REPORT: Return on the window whose name matches, if
# there is one; REPORT is said the first time.
declare -A said=()
press_return() {
  local found
  found=$(window "$1")
  [ -n "$found" ] || return 1
  xdotool key --window "$found" Return
  [ -n "${said[$2]:-}" ] || echo "$2"
  said[$2]=1
  sleep 0.5
}
win=""
for _ in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || break
  press_return '^Settings$' DIALOG=accepted
  press_return '^Sound::init$' SOUND_BOX=dismissed
  win=$(window '^Quib#35 Verivurid v1')
  [ -n "$win" ] && [ -n "${said[SOUND_BOX=dismissed]:-}" ] && break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "NO_SHOW_WINDOW"
  kill $pid 2>/dev/null
  wait $pid
  exit 0
fi
# Past the loading bar (a thin amber line on black) into the show: the
# window is looked at every two seconds until it shows more than the bar, for
# at most two minutes, since loading under llvmpipe on a busy machine is slow.
shown=""
for second in $(seq 2 2 120); do
  sleep 2
  kill -0 $pid 2>/dev/null || { wait $pid; echo "ENDED_EARLY=$?"; exit 0; }
  import -window "$win" "$frame" 2>/dev/null
  brightness=$(convert "$frame" -colorspace Gray -format '%[fx:int(mean*1000)]' info: 2>/dev/null)
  if [ "${brightness:-0}" -gt 20 ]; then shown=$second; break; fi
done
if [ -n "$shown" ]; then
  # A few seconds more of the show before it is ended.
  sleep 3
  echo "FRAME=shows"
  echo "FRAME_AFTER=${shown}s"
else
  echo "FRAME=black"
fi
xdotool key --window "$win" Escape
for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "STILL_RUNNING"; kill $pid; }
wait $pid
echo "EXIT=$?"
