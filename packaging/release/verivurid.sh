#!/bin/sh
# Starts Quib#35 Verivurid from whatever folder this is called from: the show
# reads data.zip from its current folder, so it runs in the folder of this
# script, beside data.zip (Core.log, when asked for, is written there too).
here=$(dirname "$(readlink -f "$0")")
cd "$here" || exit 1
# lib/ beside the show holds the libraries a desktop may lack; the show finds
# them itself.
exec ./verivurid "$@"
