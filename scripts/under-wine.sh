#!/usr/bin/env bash
# under-wine.sh PREFIX COMMAND [ARGUMENTS...]: runs COMMAND (which starts
# Windows programs with `wine`) with the Wine prefix PREFIX, a folder of its
# own, made first when it does not exist yet; exits with COMMAND's code. Run it
# inside an X display (own-xvfb.sh): making a prefix opens Wine's windows.
# Making the prefix first keeps its set-up out of the program's own time and
# away from its first window.
# The prefix holds nothing but Wine's own: no Mono or Gecko is offered, so no
# installer ever waits for a person, and no menu entries are written. Wine's
# server for the prefix has ended when this returns, so nothing of the run
# outlives it and the prefix can be removed.
set -u
[ $# -ge 2 ] || { echo "usage: under-wine.sh PREFIX COMMAND [ARGUMENTS...]" >&2; exit 2; }
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
end_server() {
  wineserver --kill 2>/dev/null
  wineserver --wait 2>/dev/null
}
trap end_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >"$WINEPREFIX.boot-log" 2>&1 || { echo "under-wine.sh: wineboot failed:"; cat "$WINEPREFIX.boot-log"; exit 1; }
  wineserver --wait
fi
"$@"
