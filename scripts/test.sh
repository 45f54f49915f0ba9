#!/usr/bin/env bash
# Builds everything and runs the whole test suite. GL tests need a display:
# the suite runs under Xvfb (llvmpipe) at depth 24, which offers multisampling.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@"
