#!/bin/sh
# Starts Quib#35 Verivurid from whatever folder this is called from: the show
# reads data.zip from its current folder, so it runs in the folder of this
# script, beside data.zip (Core.log, when asked for, is written there too).
here=$(dirname "$(readlink -f "$0")")
cd "$here" || exit 1
# lib/ beside the show holds the libraries a desktop may lack; the show finds
# them itself. lib/fallback/ holds one that belongs to the machine, Mesa's
# libgbm, which SDL links: it is used only where the system has none, so that
# a system's own copy, which its GL drivers may link too, always comes first.
if ! /sbin/ldconfig -p 2>/dev/null | grep -q '^[[:space:]]*libgbm\.so\.1 (libc6,x86-64)'; then
  LD_LIBRARY_PATH="$here/lib/fallback${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export LD_LIBRARY_PATH
fi
exec ./verivurid "$@"
