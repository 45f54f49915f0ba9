#!/usr/bin/env bash
# run_under_wine.sh PROGRAM.exe [ARGUMENTS...]: runs a Windows test program
# under Wine in a Wine prefix of its own (made fresh in a temporary folder and
# removed afterwards) and an X server of its own, and exits with the
# program's code. A fresh prefix takes some seconds to create.
set -u
[ $# -ge 1 ] || { echo "usage: run_under_wine.sh PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d /tmp/vv-wine-XXXXXX)
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all
bash "$here/../../scripts/own-xvfb.sh" 1280x720x24 wine "$@"
