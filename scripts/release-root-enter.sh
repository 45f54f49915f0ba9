#!/usr/bin/env bash
# release-root-enter.sh ROOT COMMAND [ARGUMENTS...]: runs COMMAND inside the
# Debian root ROOT as its viewer (uid 1000), with a clean environment and the
# caller's DISPLAY. check-release.sh starts it in a mount namespace of its own
# (unshare --mount), so what it mounts here, /proc, a fresh /tmp and /dev/shm
# and the X server's socket folder, goes away with it and never shows outside.
set -e
dir=$1
shift
mount -t proc proc "$dir/proc"
mount -t tmpfs -o mode=1777 tmpfs "$dir/tmp"
mount -t tmpfs -o mode=1777 tmpfs "$dir/dev/shm"
if [ -d /tmp/.X11-unix ]; then
  mkdir -m 1777 "$dir/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$dir/tmp/.X11-unix"
fi
exec chroot --userspec=1000:1000 "$dir" env -i HOME=/home/viewer PATH=/usr/bin:/bin LANG=C.UTF-8 \
  ${DISPLAY:+"DISPLAY=$DISPLAY"} "$@"
