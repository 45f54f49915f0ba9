#!/usr/bin/env bash
# The Windows release of this build, end to end: packs it
# (scripts/package-windows-release.sh) from the Windows build and the Linux
# build it takes data.zip and the screenshot from, then proves it with
# scripts/check-windows-release.sh: its files, the show's imports, and the show
# played from a folder with a space in its path in a fresh Wine prefix.
#   release_archive_test.sh SOURCE_DIR WINDOWS_BUILD_DIR LINUX_BUILD_DIR
set -u
root=$1 windows_build=$2 linux_build=$3
work=$(mktemp -d /tmp/vv-winrelease-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
archive=$(bash "$root/scripts/package-windows-release.sh" "$windows_build" "$linux_build" "$work") ||
  { echo "FAIL: the Windows release could not be packed"; exit 1; }
bash "$root/scripts/check-windows-release.sh" "$archive"
