#!/bin/sh
# Starts Quib#35 Verivurid from whatever folder this is called from. The show
# reads the data.zip beside it from anywhere; it runs in the folder of this
# script so that Core.log, when asked for, is written there, beside the show.
here=$(dirname "$(readlink -f "$0")")
cd "$here" || exit 1
# lib/ beside the show holds the libraries a desktop may lack; the show finds
# them itself.
exec ./verivurid "$@"
