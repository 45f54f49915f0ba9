#!/usr/bin/env bash
# A program started from another folder reads the data.zip beside it (here the
# render tool, which finds data.zip as the show does); a data.zip in the
# current folder still comes first, even a damaged one. Run under X (GL).
#   folder holds        exit   frame written
#   nothing             0      yes   (beside the program)
#   a damaged data.zip  1      no    (the current folder's, reported)
#   an empty data.zip   1      no
set -u
bin_dir=$1
work=$(mktemp -d /tmp/vv-beside-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run_case() { # name, contents of ./data.zip ("" for none), expected exit code
  local name=$1 contents=$2 expected=$3
  local folder="$work/$name"
  mkdir -p "$folder/frames"
  cd "$folder" || return
  if [ -n "$contents" ]; then printf '%s' "$contents" >data.zip; fi
  if [ "$contents" = "empty" ]; then : >data.zip; fi
  timeout 300 "$bin_dir/verivurid-render" --size 64x36 --time 1 --out frames >out 2>err
  local rc=$?
  [ "$rc" = "$expected" ] || fail "$name: exit code $rc, expected $expected: $(cat err)"
  if [ "$expected" = 0 ]; then
    [ -s frames/frame_0001000.png ] || fail "$name: no frame written"
  else
    [ -e frames/frame_0001000.png ] && fail "$name: a frame was written from another data.zip"
  fi
}

[ -s "$bin_dir/data.zip" ] || fail "no data.zip beside the render tool in $bin_dir"
run_case nothing "" 0
run_case damaged "PK this is not an archive" 1
run_case empty empty 1
[ "$failures" = 0 ] && echo "all cases passed"
exit "$failures"
