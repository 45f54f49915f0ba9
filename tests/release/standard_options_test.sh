#!/usr/bin/env bash
# --help, --version and an unknown option on the show and every tool, run from
# an empty folder with no display: the answers never depend on data.zip or X.
#   --help: exit 0, "Usage: NAME" first on stdout, nothing on stderr;
#   --version: exit 0, "NAME (Quib#35 Verivurid) VERSION", nothing on stderr;
#   --no-such-option: exit 2, the usage on stderr, nothing on stdout.
set -u
bin_dir=$1
work=$(mktemp -d /tmp/vv-options-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for name in verivurid verivurid-render verivurid-preview verivurid-assets track-report tovrane-info verivurid-icon; do
  program="$bin_dir/$name"
  [ -x "$program" ] || { fail "$name: not built"; continue; }
  for option in --help --version --no-such-option; do
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" "$option" >out 2>err
    rc=$?
    case $option in
      --help)
        [ $rc = 0 ] || fail "$name --help: exit code $rc"
        head -1 out | grep -q "^Usage: $name\b" || fail "$name --help: no usage line first"
        [ "$(wc -l <out)" -ge 4 ] || fail "$name --help: too short"
        grep -q -- '--version' out || fail "$name --help: --version not listed"
        [ -s err ] && fail "$name --help: wrote to stderr: $(cat err)" ;;
      --version)
        [ $rc = 0 ] || fail "$name --version: exit code $rc"
        grep -qx "$name (Quib#35 Verivurid) [0-9][0-9.]*" out || fail "$name --version: '$(cat out)'"
        [ -s err ] && fail "$name --version: wrote to stderr: $(cat err)" ;;
      *)
        [ $rc = 2 ] || fail "$name $option: exit code $rc, expected 2"
        grep -q "^Usage: $name\b" err || fail "$name $option: no usage line on stderr"
        grep -q -- "$option" err || fail "$name $option: the option is not named"
        [ -s out ] && fail "$name $option: wrote to stdout" ;;
    esac
  done
done
# Nothing may have been written into the folder: no Core.log, no frames.
[ -z "$(ls -A | grep -v -x -e out -e err)" ] || fail "files were left: $(ls -A)"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "standard options test passed"
