#!/usr/bin/env bash
# under_wine.sh PREFIX COMMAND [ARGUMENTS...]: runs COMMAND (which starts
# Windows programs with `wine`) with the Wine prefix PREFIX, a folder of its
# own, made first when it does not exist yet; exits with COMMAND's code. Run it
# inside an X display (own-xvfb.sh): making a prefix opens Wine's windows.
# The prefix holds nothing but Wine's own: no Mono or Gecko is offered, so no
# installer ever waits for a person. Wine's server for the prefix is ended
# afterwards, so nothing of the run outlives it.
set -u
[ $# -ge 2 ] || { echo "usage: under_wine.sh PREFIX COMMAND [ARGUMENTS...]" >&2; exit 2; }
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >"$WINEPREFIX.boot-log" 2>&1 || { echo "under_wine.sh: wineboot failed:"; cat "$WINEPREFIX.boot-log"; exit 1; }
  wineserver --wait
fi
"$@"
code=$?
wineserver --kill 2>/dev/null
exit $code
