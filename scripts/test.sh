#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GL tests need a display:
# the suite runs under Xvfb (llvmpipe) at depth 24, which offers multisampling.
# Arguments go to ctest; ctest's summary is the last line of the output, and
# the time of each stage goes to build/stage-times.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
times=()
started=$(date +%s)
stage_start=$started
stage_done() {
  local now
  now=$(date +%s)
  times+=("$1 $((now - stage_start)) s")
  stage_start=$now
}

bash scripts/build.sh
stage_done "build"

cd build
code=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@" || code=$?
stage_done "tests"
times+=("total $(( $(date +%s) - started )) s")
printf '%s\n' "${times[@]}" > "$root/build/stage-times.txt"
exit "$code"
