#!/usr/bin/env bash
# Runs inside an X display (xvfb-run): starts a show command in a folder as a
# person does, accepts the settings dialog with Return, waits for the show
# window, lets it play for a moment, presses Esc and reports:
#   NO_SHOW_WINDOW, ENDED_EARLY=CODE, STILL_RUNNING, or EXIT=CODE.
# Usage: start_show.sh FOLDER COMMAND [ARGUMENTS...]; the show's stderr goes to
# FOLDER/show-err. No sound device here: SDL's dummy output keeps the sound quiet.
set -u
folder=$1
shift
cd "$folder" || exit 1
SDL_AUDIODRIVER=dummy "$@" 2>"$folder/show-err" &
pid=$!
win=""
for _ in $(seq 1 300); do
  kill -0 $pid 2>/dev/null || break
  dialog=$(xdotool search --name '^Settings$' 2>/dev/null | head -1)
  if [ -n "$dialog" ]; then xdotool key --window "$dialog" Return; sleep 0.5; fi
  win=$(xdotool search --name '^Quib#35 Verivurid v1' 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "NO_SHOW_WINDOW"
  kill $pid 2>/dev/null
  wait $pid
  exit 0
fi
sleep 3
kill -0 $pid 2>/dev/null || { wait $pid; echo "ENDED_EARLY=$?"; exit 0; }
xdotool key --window "$win" Escape
for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "STILL_RUNNING"; kill $pid; }
wait $pid
echo "EXIT=$?"
