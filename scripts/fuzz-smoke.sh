#!/usr/bin/env bash
# CI's fuzz stage: builds the libFuzzer targets with Clang 14 (ASan + UBSan) in
# build-fuzz/ (or $FUZZ_BUILD_DIR), seeds them from data.zip (the normal
# build's, first argument or build/bin/data.zip), the test fixtures and the
# tests' writers, and runs each target for SECONDS (default 15) from its seeds.
# Every past finding is among the seeds, so each run replays them too.
# Exit code 0 when no target found anything; a finding is kept in
# $FUZZ_BUILD_DIR/smoke/ and named on stdout.
#   scripts/fuzz-smoke.sh [DATA_ZIP] [SECONDS]
set -euo pipefail
source "$(dirname "$0")/../fuzz/common.sh"
data_zip=${1:-$fuzz_root/build/bin/data.zip}
seconds=${2:-15}
build_fuzzers
make_seeds "$data_zip"
rm -rf "$fuzz_build/smoke"
mkdir -p "$fuzz_build/smoke"
failures=0
for spec in $fuzz_targets; do
  target=${spec%%:*}
  max_len=${spec##*:}
  mkdir -p "$fuzz_build/smoke/$target"
  status=0
  ASAN_OPTIONS=$(asan_options_for "$target") "$fuzz_bin/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz_build/smoke/$target-" \
    "$fuzz_build/smoke/$target" "$fuzz_build/seeds/$target" >"$fuzz_build/smoke/$target.log" 2>&1 || status=$?
  summary=$(grep -E "^#[0-9]+.*DONE" "$fuzz_build/smoke/$target.log" | tail -1 || true)
  if [ "$status" = 0 ]; then
    echo "$target: ${summary:-no summary}"
  else
    echo "$target: FINDING (exit $status)"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$fuzz_build/smoke/$target.log" | head -5
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || { echo "$failures fuzz targets found something"; exit 1; }
echo "fuzz smoke run passed"
