#!/usr/bin/env bash
# The Windows build draws the show's frames as the Linux build does: two frames
# in every section of the show (each row alone, each cross-fade and wipe, the
# closing picture), at its thirds, each replayed from the show's start on the
# 60 fps clock and reacting to the soundtrack, drawn by render-frames.exe under
# Wine and by the Linux render tool, both at 640x360 on Mesa's llvmpipe, then
# compared.
#   frames_match_linux_test.sh RENDER_FRAMES_EXE LINUX_BUILD
#
# Both draw through the same GL implementation and the same shaders, so the
# frames differ only through the CPU's work in floating point: the Windows
# build's sin, cos, pow and exp are MinGW-w64's and msvcrt's, the Linux
# build's glibc's, and the two compilers may order or fuse arithmetic
# differently. A last-bit difference in a camera or a vertex moves an edge by
# a fraction of a pixel, which turns a few edge pixels over to the other side;
# a glyph cloud of thousands of small letters has many edges. So: at most
# 0.1 % of a frame's pixels may differ visibly (more than 16 levels in a
# channel), and the mean difference stays under 0.1 level. Measured: most
# frames are identical, the worst differs visibly in 0.022 % (mean 0.015). A
# frame one 60th of a second off differs visibly in 1 to 12 %, one without
# the soundtrack's spectrum in up to 88 %.
set -u
exe=$1 linux=$2
size=640x360
max_share=0.001 max_mean=0.1
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
work=$(mktemp -d /tmp/vv-wine-frames-XXXXXX)
trap 'rm -rf "$work"' EXIT
for file in "$exe" "$linux/bin/data.zip" "$linux/bin/verivurid-render" "$linux/tests/bin/frame-compare"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing"; exit 1; }
done
mkdir -p "$work/windows/frames" "$work/linux"
cp "$linux/bin/data.zip" "$work/windows/data.zip"

# The Windows frames, in a fresh prefix under an X server of its own.
(cd "$work/windows" && timeout 900 bash "$scripts/wine-run.sh" "$exe" --size "$size" frames --sections) \
  > "$work/windows.out" 2> "$work/windows.err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: render-frames.exe ended with exit code $code"
  cat "$work/windows.out" "$work/windows.err"
  exit 1
fi
names=$(cd "$work/windows/frames" && ls frame_*.png 2>/dev/null)
count=$(echo "$names" | grep -c . )
echo "render-frames.exe drew $count frames"
if [ "$count" -lt 12 ]; then
  echo "FAIL: fewer frames than two for each of the show's sections"
  cat "$work/windows.out" "$work/windows.err"
  exit 1
fi

# The Linux render tool's frames at the same times: a name carries its time in
# whole milliseconds, and the Windows side drew exactly that time.
times=()
for name in $names; do
  ms=${name#frame_}
  ms=$((10#${ms%.png}))
  times+=(--time "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))")
done
(cd "$linux/bin" && timeout 900 bash "$scripts/own-xvfb.sh" 1280x720x24 \
  ./verivurid-render --size "$size" --out "$work/linux" "${times[@]}") > "$work/linux.out" 2>&1 || {
  echo "FAIL: the Linux render tool failed"
  cat "$work/linux.out"
  exit 1
}

pairs=()
for name in $names; do pairs+=("$work/windows/frames/$name" "$work/linux/$name"); done
"$linux/tests/bin/frame-compare" "$max_share" "$max_mean" "${pairs[@]}" | sed "s|$work/windows/frames/||"
code=${PIPESTATUS[0]}
[ "$code" -eq 0 ] || echo "FAIL: the Windows frames differ from the Linux frames beyond the tolerance"
exit "$code"
