#!/usr/bin/env bash
# The release archive of this build in clean Debian 12 and 13 roots that hold
# only a default desktop's libraries (scripts/check-release.sh, which says what
# it checks). The roots stay in BUILD_DIR/release-roots/ for the next run.
set -u
source_dir=$1
build_dir=$2
work=$(mktemp -d /tmp/vv-clean-roots-XXXXXX)
trap 'rm -rf "$work"' EXIT
archive=$(bash "$source_dir/scripts/package-release.sh" "$build_dir" "$work" 2>"$work/package-err" | tail -1)
[ -f "$archive" ] || { echo "FAIL: package-release.sh made no archive"; cat "$work/package-err"; exit 1; }
bash "$source_dir/scripts/check-release.sh" "$archive" "$build_dir/release-roots"
