#!/usr/bin/env bash
# The one driver of the show as a person starts it. Runs inside an X display
# (own-xvfb.sh): starts a show command in a folder, answers the settings dialog
# when it comes, waits for a window, lets it be for a moment, presses a key in
# it and waits for the program to end.
# Usage: start_show.sh FOLDER COMMAND [ARGUMENTS...]; the program's stdout and
# stderr go to FOLDER/show-out and FOLDER/show-err. Settings, from the
# environment:
#   AUDIO        SDL's sound driver for the program (default "dummy": no sound
#                device here, SDL's dummy output keeps the sound quiet); empty
#                leaves the choice to the program, as on a viewer's machine
#   BOXES        an extended regular expression: a window whose name matches
#                (a message box) is answered with Return whenever it appears
#                (default: none)
#   BY_ID        "1": keys go to the window by its id and the pointer stays
#                where it is (Wine's windows with no window manager take keys
#                only that way)
#   SHOWN        seconds: after the window appears, wait until it shows more
#                than a black screen with the loading bar, for at most this
#                long, before PLAY begins (default 0: no wait)
#   DIALOG_KEYS  typed into the settings dialog (default "Return": Start)
#   WINDOW       the awaited window's name, an extended regular expression
#                (default: the show window's caption)
#   KEY          pressed in that window (default "Escape")
#   PLAY         seconds between the window and the key (default 3)
#   WAIT         seconds to wait for the window (default 120)
#   FINISH       seconds to wait for the program to end after the key
#                (default 240: the show takes the key once it has loaded)
#   SHOTS        a folder: the screen is taken as dialog.png once the dialog
#                has painted and as window.png before the key; with SHOWN, the
#                window alone as shown.png once it shows the show
# Keys go where a person's would: the pointer is moved over the window and
# the window takes the keyboard focus first.
# It ends by itself within WAIT + SHOWN + PLAY + FINISH seconds and a few more,
# always with an EXIT= line. A caller's own time limit must be longer, or a
# slow run fails without saying what happened: `start_show.sh --limit`, with
# the same settings, prints a limit that is (the driver's time and a minute
# for the display to start and the screenshots).
# It reports, one line each, as things happen:
#   DIALOG_ANSWERED, DIALOG_GEOMETRY=X,Y,W,H, DIALOG_PAINTED=SECONDS or
#   DIALOG_NOT_PAINTED=WHAT and DIALOG_PIXEL=#RRGGBB (a pixel just inside the
#   dialog's top-left corner; with SHOTS), SCREENSHOT_ERROR=...,
#   SHOW_WINDOW_SEEN (a show window was on screen at any poll while the program
#   ran), BOX_ANSWERED=NAME (once per name), WINDOW_NAME=NAME,
#   RETURN_IN_WINDOW (with BY_ID and BOXES, while waiting for SHOWN), FRAME=shows or
#   FRAME=black (with SHOWN), DIALOG_STILL_OPEN, NO_WINDOW, ENDED_EARLY=CODE,
#   STILL_RUNNING, and last EXIT=CODE.
set -u
dialog_keys=${DIALOG_KEYS:-Return}
show_name='^Quib#35 Verivurid v'
window_name=${WINDOW:-$show_name}
key=${KEY:-Escape}
play=${PLAY:-3}
wait_window=${WAIT:-120}
finish_after=${FINISH:-240}
shots=${SHOTS:-}
boxes=${BOXES:-}
by_id=${BY_ID:-}
shown_within=${SHOWN:-0}
if [ "$1" = --limit ]; then
  echo $((wait_window + shown_within + play + finish_after + 60))
  exit 0
fi
folder=$1
shift
cd "$folder" || exit 1
if [ -n "${AUDIO-dummy}" ]; then
  SDL_AUDIODRIVER=${AUDIO-dummy} "$@" >"$folder/show-out" 2>"$folder/show-err" &
else
  "$@" >"$folder/show-out" 2>"$folder/show-err" &
fi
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
  shift
  if [ -n "$by_id" ]; then
    xdotool key --window "$target" "$@" 2>/dev/null  # it warns of the missing focus
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$target")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus "$target" sleep 0.2 key "$@"
}
declare -A box_answered=()
# answer_boxes: Return on every message box named by BOXES that is on screen.
answer_boxes() {
  [ -n "$boxes" ] || return 0
  local id name
  while read -r id name; do
    [[ $name =~ $boxes ]] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    press "$id" Return
    [ -n "${box_answered[$name]:-}" ] || echo "BOX_ANSWERED=$name"
    box_answered[$name]=1
    sleep 0.5
  done < <(xwininfo -root -tree 2>/dev/null | sed -nE 's/^ *(0x[0-9a-f]+) "(.*)": .*/\1 \2/p')
}
# screenshot NAME: the whole screen into $shots/NAME; a failure is reported.
screenshot() {
  local error
  error=$(import -window root "$shots/$1" 2>&1) || echo "SCREENSHOT_ERROR=$1: ${error:-import failed}"
}
# pixel_at FILE X Y: the colour of one pixel, #RRGGBB.
pixel_at() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}'
}
# photograph_dialog WINDOW: screenshots until the dialog has painted, at most
# 20 seconds, the last one kept as dialog.png; reports its geometry, its
# corner pixel and DIALOG_PAINTED=SECONDS or DIALOG_NOT_PAINTED=WHAT. Painted
# means what holds under any desktop theme: one background colour out to both
# opposite corners (the window's 10-pixel border), and text on it (many
# colours, from antialiasing, and a wide range of brightness, dark on light
# or light on dark). A window not yet drawn is one colour, or the root's.
photograph_dialog() {
  local X Y WIDTH HEIGHT SCREEN WINDOW start=$SECONDS crop="$shots/dialog-crop.png" first last colours range
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "DIALOG_GEOMETRY=$X,$Y,$WIDTH,$HEIGHT"
  while :; do
    sleep 0.3
    screenshot dialog.png
    convert "$shots/dialog.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$crop" 2>/dev/null
    first=$(pixel_at "$crop" 3 3)
    last=$(pixel_at "$crop" $((WIDTH - 4)) $((HEIGHT - 4)))
    colours=$(identify -format '%k' "$crop" 2>/dev/null || echo 0)
    range=$(convert "$crop" -colorspace Gray -format '%[fx:int(100 * (maxima - minima))]' info: 2>/dev/null || echo 0)
    if [ -n "$first" ] && [ "$first" = "$last" ] && [ "$colours" -ge 16 ] && [ "$range" -ge 40 ]; then
      echo "DIALOG_PAINTED=$((SECONDS - start))"
      break
    fi
    if [ $((SECONDS - start)) -ge 20 ]; then
      echo "DIALOG_NOT_PAINTED=corners ${first:-none} ${last:-none}, $colours colours, brightness range $range %"
      break
    fi
  done
  echo "DIALOG_PIXEL=${first:-none}"
  rm -f "$crop"
}
# finish SECONDS: waits for the program that long, then ends it; reports.
# Timed by the clock, not by counting polls, which slow down under load.
finish() {
  local deadline=$((SECONDS + $1))
  while running && [ $SECONDS -lt $deadline ]; do
    watch_show
    answer_boxes
    sleep 0.2
  done
  if running; then
    echo "STILL_RUNNING"
    kill $pid
    # A program that ignores the polite end is not waited for forever.
    for _ in 1 2 3 4 5 6 7 8 9 10; do running && sleep 0.5; done
    running && kill -KILL $pid
  fi
  wait $pid
  echo "EXIT=$?"
}

answered=""
win=""
window_deadline=$((SECONDS + wait_window))
while [ $SECONDS -lt $window_deadline ]; do
  running || break
  if [ -z "$answered" ]; then
    dialog=$(visible '^Settings$')
    if [ -n "$dialog" ]; then
      if [ -n "$shots" ]; then
        photograph_dialog "$dialog"
      else
        sleep 0.5
      fi
      # shellcheck disable=SC2086  # the keys are words
      press "$dialog" $dialog_keys
      answered=1
      echo "DIALOG_ANSWERED"
    fi
  fi
  watch_show
  answer_boxes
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
# Past the loading bar (a thin amber line on black) into the show: the window
# is looked at every two seconds until its mean grey level says it shows more.
if [ "$shown_within" -gt 0 ]; then
  frame=${shots:-$folder}/shown.png
  result=black
  return_said=""
  for _ in $(seq 2 2 "$shown_within"); do
    sleep 2
    running || break
    answer_boxes
    # Wine draws a box over a full-screen window inside that window's own X
    # window, where no name finds it: Return goes to the window, and so to the
    # box that has the focus (the show itself ignores Return).
    if [ -n "$by_id" ] && [ -n "$boxes" ]; then
      press "$win" Return
      [ -n "$return_said" ] || { echo "RETURN_IN_WINDOW"; return_said=1; }
    fi
    import -window "$win" "$frame" 2>/dev/null || continue
    brightness=$(convert "$frame" -colorspace Gray -format '%[fx:int(mean*1000)]' info: 2>/dev/null)
    if [ "${brightness:-0}" -gt 20 ]; then result=shows; break; fi
  done
  echo "FRAME=$result"
fi
sleep "$play"
answer_boxes
if ! running; then
  wait $pid
  echo "ENDED_EARLY=$?"
  exit 0
fi
[ -n "$shots" ] && screenshot window.png
press "$win" "$key"
# The show takes the key once loading is done; loading may take a while.
finish "$finish_after"
