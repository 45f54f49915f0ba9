#!/usr/bin/env bash
# The whole show rendered offline, every second of the timeline at a small
# size, from the data.zip beside the tool: whatever scenes the timeline holds
# must load and draw without a crash, a message or (in the sanitizer build,
# where any report ends the tool with exit code 66) a sanitizer report.
#   show_render_test.sh BIN_DIR [FPS]
set -u
bin_dir=$1
fps=${2:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$bin_dir" || exit 1
# The frames of 0..246 s at FPS frames a second.
expected=$(awk -v fps="$fps" 'BEGIN { print int(246 * fps + 1e-9) + 1 }')
timeout 1500 ./verivurid-render --size 192x108 --out "$out" --from 0 --to 246 --fps "$fps" > "$out/stdout.txt" 2> "$out/stderr.txt"
code=$?
frames=$(find "$out" -name 'frame_*.png' | wc -l)
echo "verivurid-render exit code $code, $frames of $expected frames"
if [ -s "$out/stderr.txt" ]; then
  echo "stderr:"
  cat "$out/stderr.txt"
fi
[ "$code" -eq 0 ] && [ "$frames" -eq "$expected" ] && [ ! -s "$out/stderr.txt" ]
