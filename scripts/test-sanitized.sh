#!/usr/bin/env bash
# The sanitizer build: the same sources built with Clang under
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (-DVV_SANITIZE=ON) into build-sanitize/, and its whole suite (tests named
# "sanitized.*") under Xvfb. Any sanitizer report fails its test (exit code 66).
# Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-sanitize -j "$(nproc)"
cd build-sanitize
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@"
