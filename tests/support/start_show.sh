#!/usr/bin/env bash
# The one driver of the show as a person starts it. Runs inside an X display
# (own-xvfb.sh): starts a show command in a folder, answers the settings dialog
# when it comes, waits for a window, lets it be for a moment, presses a key in
# it and waits for the program to end.
# Usage: start_show.sh FOLDER COMMAND [ARGUMENTS...]; the program's stdout and
# stderr go to FOLDER/show-out and FOLDER/show-err. No sound device here: SDL's
# dummy output keeps the sound quiet. Settings, from the environment:
#   DIALOG_KEYS  typed into the settings dialog (default "Return": Start)
#   WINDOW       the awaited window's name, an extended regular expression
#                (default: the show window's caption)
#   KEY          pressed in that window (default "Escape")
#   PLAY         seconds between the window and the key (default 3)
#   SHOTS        a folder: the screen is taken as dialog.png when the dialog
#                comes and as window.png before the key
# Keys go where a person's would: the pointer is moved over the window and
# the window takes the keyboard focus first.
# It reports, one line each, as things happen:
#   DIALOG_ANSWERED, DIALOG_GEOMETRY=X,Y,W,H and DIALOG_PIXEL=#RRGGBB (a pixel
#   just inside the dialog's top-left corner; with SHOTS), SCREENSHOT_ERROR=...,
#   SHOW_WINDOW_SEEN (a show window was on screen at any poll while the program
#   ran), WINDOW_NAME=NAME, DIALOG_STILL_OPEN, NO_WINDOW, ENDED_EARLY=CODE,
#   STILL_RUNNING, and last EXIT=CODE.
set -u
folder=$1
shift
dialog_keys=${DIALOG_KEYS:-Return}
show_name='^Quib#35 Verivurid v'
window_name=${WINDOW:-$show_name}
key=${KEY:-Escape}
play=${PLAY:-3}
shots=${SHOTS:-}
cd "$folder" || exit 1
SDL_AUDIODRIVER=dummy "$@" >"$folder/show-out" 2>"$folder/show-err" &
pid=$!

running() { kill -0 $pid 2>/dev/null; }
# visible ERE: the first window on screen whose name matches. (xwininfo, not
# xdotool search: the latter does not find SDL's message boxes.)
visible() {
  local id name
  while read -r id name; do
    [[ $name =~ $1 ]] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return; }
  done < <(xwininfo -root -tree 2>/dev/null | sed -nE 's/^ *(0x[0-9a-f]+) "(.*)": .*/\1 \2/p')
}
show_seen=""
watch_show() {
  [ -z "$show_seen" ] && [ -n "$(visible "$show_name")" ] && { show_seen=1; echo "SHOW_WINDOW_SEEN"; }
}
# press WINDOW KEYS...: the pointer over the window's centre and the keyboard
# focus on it (a box over the full-screen show window would not get it
# otherwise), then the keys.
press() {
  local X Y WIDTH HEIGHT SCREEN WINDOW target=$1
  eval "$(xdotool getwindowgeometry --shell "$target")"
  shift
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus "$target" sleep 0.2 key "$@"
}
# screenshot NAME: the whole screen into $shots/NAME; a failure is reported.
screenshot() {
  local error
  error=$(import -window root "$shots/$1" 2>&1) || echo "SCREENSHOT_ERROR=$1: ${error:-import failed}"
}
# finish SECONDS: waits for the program that long, then ends it; reports.
finish() {
  for _ in $(seq 1 $(($1 * 5))); do
    running || break
    watch_show
    sleep 0.2
  done
  running && { echo "STILL_RUNNING"; kill $pid; }
  wait $pid
  echo "EXIT=$?"
}

answered=""
win=""
for _ in $(seq 1 300); do
  running || break
  if [ -z "$answered" ]; then
    dialog=$(visible '^Settings$')
    if [ -n "$dialog" ]; then
      sleep 0.5
      if [ -n "$shots" ]; then
        screenshot dialog.png
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        echo "DIALOG_GEOMETRY=$X,$Y,$WIDTH,$HEIGHT"
        pixel=$(convert "$shots/dialog.png" -crop "1x1+$((X + 3))+$((Y + 3))" -depth 8 txt:- 2>&1)
        echo "DIALOG_PIXEL=$(echo "$pixel" | tail -1 | grep -o '#[0-9A-F]\{6\}' || echo "none: $pixel")"
      fi
      # shellcheck disable=SC2086  # the keys are words
      press "$dialog" $dialog_keys
      answered=1
      echo "DIALOG_ANSWERED"
    fi
  fi
  watch_show
  win=$(visible "$window_name")
  [ -n "$win" ] && break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "NO_WINDOW"
  finish 0
  exit 0
fi
echo "WINDOW_NAME=$(xdotool getwindowname "$win")"
[ -n "$answered" ] && [ -n "$(visible '^Settings$')" ] && echo "DIALOG_STILL_OPEN"
sleep "$play"
if ! running; then
  wait $pid
  echo "ENDED_EARLY=$?"
  exit 0
fi
[ -n "$shots" ] && screenshot window.png
press "$win" "$key"
# The show takes the key once loading is done; loading may take a while.
finish 240
