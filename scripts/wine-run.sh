#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGUMENTS...]: runs a Windows program under Wine the
# way a fresh Windows machine would, and exits with its exit code.
#
# Every run gets a new Wine prefix in a temporary folder of its own (nothing
# from an earlier run or from ~/.wine leaks in; scripts/under-wine.sh) and an X
# server of its own (scripts/own-xvfb.sh), so runs can go in parallel. The
# prefix and its wineserver are gone when this returns. The CMake build of the
# Windows show runs its tests through this (CMAKE_CROSSCOMPILING_EMULATOR).
#
# SCREEN (default 1280x720x24) sets the X server's screen.
set -u
[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
temp=$(mktemp -d "${TMPDIR:-/tmp}/vv-wine-XXXXXX")
trap 'rm -rf "$temp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash "$here/own-xvfb.sh" "${SCREEN:-1280x720x24}" bash "$here/under-wine.sh" "$temp/prefix" wine "$@"
