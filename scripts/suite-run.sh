# shellcheck shell=bash
# Sourced by scripts/test.sh and scripts/test-sanitized.sh: runs a build's
# test suite under Xvfb and keeps the counts across suites, so that both
# scripts count alike and end with the same line:
# "total: N passed, M failed, K skipped".
# A skipped test is never counted as passed, and it fails the suite (see
# scripts/test.sh for why). Needs $root, the repository's folder.
# shellcheck disable=SC2154  # root is the sourcing script's
passed=0
failed=0
skipped=0
# run_suite BUILD_DIR ARGS...: ctest under Xvfb; adds its counts to the totals
# and returns its exit code, or 1 when a test was skipped.
run_suite() {
  local dir=$1 log summary total bad skips code=0
  shift
  log="$root/$dir/ctest-output.txt"
  (cd "$root/$dir" && bash "$root/scripts/own-xvfb.sh" 1920x1080x24 ctest --output-on-failure -j "$(nproc)" "$@") 2>&1 |
    tee "$log" || code=$?
  # "100% tests passed, 0 tests failed out of 280": ctest's "passed" includes
  # the tests it lists under "The following tests did not run:", one a line
  # ("  12 - Suite.Name (Skipped)") up to a blank line.
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -n "$summary" ]; then
    total=${summary##* }
    bad=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed.*/\1/')
    skips=$(awk '/^The following tests did not run:/ { listing = 1; next }
                 listing && NF == 0 { listing = 0 }
                 listing { n++ }
                 END { print n + 0 }' "$log")
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
    if [ "$skips" != 0 ] && [ "$code" = 0 ]; then
      echo "$dir: $skips tests did not run" >&2
      code=1
    fi
  elif [ "$code" = 0 ]; then
    code=1  # ctest ended without its summary
  fi
  return "$code"
}
# suite_totals: the last line of a run.
suite_totals() {
  echo "total: $passed passed, $failed failed, $skipped skipped"
}
