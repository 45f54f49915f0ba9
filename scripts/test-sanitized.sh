#!/usr/bin/env bash
# The sanitizer build alone (scripts/build-sanitized.sh, into build-sanitize/)
# and its whole suite (tests named "sanitized.*") under Xvfb. Any sanitizer
# report fails its test (exit code 66). Arguments go to ctest.
# scripts/test.sh runs this suite too, after the plain one. As there, a skipped
# test fails the run, and the last line counts the suite:
# "total: N passed, M failed, K skipped".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. "$root/scripts/suite-run.sh"
bash scripts/build-sanitized.sh
code=0
run_suite build-sanitize "$@" || code=1
suite_totals
exit "$code"
