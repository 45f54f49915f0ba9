#!/usr/bin/env bash
# The long fuzzing campaign (docs/reliability.md): each target runs for RUNS
# executions (default 10 million) on one core, niced, growing its corpus in
# build-fuzz/corpus/TARGET; the log of each run is build-fuzz/campaign/TARGET.log
# and any finding lands beside it.
#   scripts/fuzz-campaign.sh [RUNS] [TARGET ...]
# Needs the normal build's data.zip (build/bin/data.zip) for the seeds. The
# time limit per input is generous: on a loaded machine a niced process can
# wait many seconds for a core, and libFuzzer counts wall time.
set -euo pipefail
source "$(dirname "$0")/../fuzz/common.sh"
runs=${1:-10000000}
shift || true
wanted=" $* "
build_fuzzers
make_seeds "$fuzz_root/build/bin/data.zip"
mkdir -p "$fuzz_build/campaign"
for spec in $fuzz_targets; do
  target=${spec%%:*}
  max_len=${spec##*:}
  [ "$wanted" = "  " ] || [[ "$wanted" == *" $target "* ]] || continue
  mkdir -p "$fuzz_build/corpus/$target"
  echo "$target: $runs runs, -max_len=$max_len"
  status=0
  nice -n 10 "$fuzz_bin/${target}_fuzzer" -runs="$runs" -max_len="$max_len" -timeout=120 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz_build/campaign/$target-" \
    "$fuzz_build/corpus/$target" "$fuzz_build/seeds/$target" >"$fuzz_build/campaign/$target.log" 2>&1 || status=$?
  grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec" "$fuzz_build/campaign/$target.log" || true
  [ "$status" = 0 ] || echo "$target: FINDING (exit $status), see $fuzz_build/campaign/$target.log"
done
