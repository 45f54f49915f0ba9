#!/usr/bin/env bash
# The sanitizer build alone (scripts/build-sanitized.sh, into build-sanitize/)
# and its whole suite (tests named "sanitized.*") under Xvfb. Any sanitizer
# report fails its test (exit code 66). Arguments go to ctest.
# scripts/test.sh runs this suite too, after the plain one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-sanitized.sh
cd build-sanitize
bash ../scripts/own-xvfb.sh 1920x1080x24 ctest --output-on-failure -j "$(nproc)" "$@"
