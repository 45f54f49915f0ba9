#!/usr/bin/env bash
# own-xvfb.sh SCREEN COMMAND [ARGUMENTS...]: runs COMMAND under an Xvfb of its
# own (screen 0 as SCREEN, e.g. 1280x720x24) and exits with COMMAND's code.
#
# Tests that run in parallel each start one. `xvfb-run -a` picks a display
# number by looking for lock files, so two of them starting together, or one
# starting while another's server is still going down, can end up with a
# display that nobody answers on. Here the server picks a free number itself
# (-displayfd) and reports it once it accepts connections, and it has fully
# exited before this script returns.
#
# -noreset: by default the server resets whenever its last client leaves, and
# a connection that arrives during the reset is refused. The tests poll with
# xdotool (connect, look, leave) while the show starts, so the show's own
# connection could meet a reset and SDL would go on without X.
set -u
[ $# -ge 2 ] || { echo "usage: own-xvfb.sh SCREEN COMMAND [ARGUMENTS...]" >&2; exit 2; }
screen=$1
shift
state=$(mktemp -d /tmp/vv-xvfb-XXXXXX)
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$state"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$state/display" 2>"$state/server-err" &
server=$!
number=""
for _ in $(seq 1 300); do
  # The number is written, with a newline, when the server is ready.
  if grep -q '^[0-9][0-9]*$' "$state/display" 2>/dev/null && [ "$(tail -c 1 "$state/display" | od -An -c | tr -d ' ')" = '\n' ]; then
    number=$(head -1 "$state/display")
    break
  fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "own-xvfb.sh: Xvfb did not start" >&2
  cat "$state/server-err" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
code=$?
if ! kill -0 "$server" 2>/dev/null; then
  echo "own-xvfb.sh: Xvfb on :$number ended before the command did" >&2
  cat "$state/server-err" >&2
fi
exit "$code"
