#!/usr/bin/env bash
# Valgrind memcheck over a short offline render: the show loaded from data.zip
# (every picture, effect, mesh and the music) and a few frames drawn, at a
# small size, by render-frames (tests/hardening/render_frames.cpp: the
# renderer's code without the video writer's libraries). Fails (exit 1) on any memory error and on any leak that the
# suppressions in tools/sanitizers/valgrind.supp do not explain (those are
# the GL driver's and the other libraries' own, each with its reason).
#   scripts/valgrind-render.sh [BIN_DIR]      (default build/bin)
# Runs under Xvfb unless a display is already there. Takes a few minutes:
# valgrind runs llvmpipe's shader compiler too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run=(valgrind --tool=memcheck --error-exitcode=99
     --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect
     --suppressions="$root/tools/sanitizers/valgrind.supp" --num-callers=40 --log-file="$out/memcheck.txt"
     ./render-frames "$out" 35 109.5 155.3 236)
cd "$bin"
# One llvmpipe thread: valgrind runs the threads one at a time anyway.
export LP_NUM_THREADS=0
code=0
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}" || code=$?
else
  bash "$root/scripts/own-xvfb.sh" 1920x1080x24 "${run[@]}" || code=$?
fi
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|suppressed:" "$out/memcheck.txt" || true
if [ "$code" -ne 0 ]; then
  cat "$out/memcheck.txt"
  echo "valgrind-render: memcheck found errors or leaks (exit code $code)"
  exit 1
fi
echo "valgrind-render: no error, no leak of ours"
