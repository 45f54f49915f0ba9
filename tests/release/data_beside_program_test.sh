#!/usr/bin/env bash
# A program started from another folder reads the data.zip beside it first
# (here the render tool, which finds data.zip as the show does), even when the
# current folder holds another one: "data.zip" is a common name, and someone
# else's would be reported as the show's. A copy of the program with no
# data.zip beside it reads the current folder's. Run under X (GL).
#   program              folder holds        exit   frame written
#   beside its data.zip  nothing             0      yes
#   beside its data.zip  a damaged data.zip  0      yes   (its own)
#   alone                a damaged data.zip  1      no    (the current folder's, reported)
#   alone                an empty data.zip   1      no
set -u
bin_dir=$1
work=$(mktemp -d /tmp/vv-beside-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$work/alone"
cp "$bin_dir/verivurid-render" "$work/alone/"

run_case() { # name, program, contents of ./data.zip ("" for none, "empty"), expected exit code
  local name=$1 program=$2 contents=$3 expected=$4
  local folder="$work/$name"
  mkdir -p "$folder/frames"
  cd "$folder" || return
  if [ "$contents" = "empty" ]; then
    : >data.zip
  elif [ -n "$contents" ]; then
    printf '%s' "$contents" >data.zip
  fi
  timeout 300 "$program" --size 64x36 --time 1 --out frames >out 2>err
  local rc=$?
  [ "$rc" = "$expected" ] || fail "$name: exit code $rc, expected $expected: $(cat err)"
  if [ "$expected" = 0 ]; then
    [ -s frames/frame_0001000.png ] || fail "$name: no frame written"
  else
    [ -e frames/frame_0001000.png ] && fail "$name: a frame was written from another data.zip"
  fi
}

[ -s "$bin_dir/data.zip" ] || fail "no data.zip beside the render tool in $bin_dir"
run_case nothing "$bin_dir/verivurid-render" "" 0
run_case "someone else's" "$bin_dir/verivurid-render" "PK this is not an archive" 0
run_case "alone, damaged" "$work/alone/verivurid-render" "PK this is not an archive" 1
run_case "alone, empty" "$work/alone/verivurid-render" empty 1
[ "$failures" = 0 ] && echo "all cases passed"
exit "$failures"
