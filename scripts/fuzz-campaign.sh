#!/usr/bin/env bash
# The long fuzzing campaign (docs/reliability.md): each target runs for RUNS
# executions (default 10 million) on one core at the lowest priority (nice 19,
# so benchmarks and builds on the same machine keep their speed), growing its
# corpus in build-fuzz/corpus/TARGET; the log of each run is
# build-fuzz/campaign/TARGET.log and any finding lands beside it.
#   [FUZZ_JOBS=N] scripts/fuzz-campaign.sh [RUNS] [TARGET ...]
# FUZZ_JOBS (default 1) targets run at once, each on its own core. Needs the
# normal build's data.zip (build/bin/data.zip) for the seeds. The time limit
# per input is generous: on a loaded machine a niced process can wait many
# seconds for a core, and libFuzzer counts wall time.
set -euo pipefail
source "$(dirname "$0")/../fuzz/common.sh"
runs=${1:-10000000}
shift || true
wanted=" $* "
jobs=${FUZZ_JOBS:-1}
build_fuzzers
make_seeds "$fuzz_root/build/bin/data.zip"
mkdir -p "$fuzz_build/campaign"

# run_target TARGET MAX_LEN
run_target() {
  local target=$1 max_len=$2 status=0 extra=()
  local log="$fuzz_build/campaign/$1.log"
  # libvorbisfile loses 8 bytes whenever it gives up on damaged headers
  # (fuzz/lsan.supp), so libFuzzer would follow nearly every input with a
  # LeakSanitizer pass over the whole process until it stops after 1000 of
  # them: minutes of each session at a tenth of the speed. The leak check at
  # the end of the process still covers every input of the campaign, and CI's
  # short run keeps the check after each input.
  [ "$target" != vorbis ] || extra=(-detect_leaks=0)
  mkdir -p "$fuzz_build/corpus/$target"
  echo "$target: $runs runs, -max_len=$max_len"
  ASAN_OPTIONS=$(asan_options_for "$target") nice -n 19 "$fuzz_bin/${target}_fuzzer" -runs="$runs" -max_len="$max_len" -timeout=120 -rss_limit_mb=2048 \
    "${extra[@]}" -print_final_stats=1 -artifact_prefix="$fuzz_build/campaign/$target-" \
    "$fuzz_build/corpus/$target" "$fuzz_build/seeds/$target" >"$log" 2>&1 || status=$?
  grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec" "$log" | sed "s/^/$target: /" || true
  [ "$status" = 0 ] || echo "$target: FINDING (exit $status), see $log"
}

for spec in $fuzz_targets; do
  target=${spec%%:*}
  max_len=${spec##*:}
  [ "$wanted" = "  " ] || [[ "$wanted" == *" $target "* ]] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" "$max_len" &
done
wait
