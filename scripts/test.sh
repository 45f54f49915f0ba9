#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: first the plain build
# (build/, scripts/build.sh), then the sanitizer build (build-sanitize/,
# scripts/build-sanitized.sh: Clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, every test named "sanitized.*"). The second suite
# runs even when the first fails; the run fails when either does. GL tests need
# a display: each suite runs under Xvfb (llvmpipe) at depth 24, which offers
# multisampling.
# Arguments go to both ctest runs. The time of each stage goes to
# build/stage-times.txt; the last line of the output counts both suites:
# "total: N passed, M failed, K skipped".
# A skipped test (ctest lists it under "did not run": a GoogleTest skip, a
# disabled test) is never counted as passed, and it fails the run: every test
# in the suite can run here, so a skip means a check that silently did not
# happen.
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

code=0
bash scripts/build.sh
stage_done "build"
run_suite build "$@" || code=1
stage_done "tests"

# CI's sanitizer run leaves out six tests that only repeat, under the
# sanitizers, work that the sanitizer build or another sanitized test has
# already done, and one that checks packaging rather than code; the plain
# suite runs them, and scripts/test-sanitized.sh runs the whole sanitizer
# suite.
repeats=(
  # a second build of data.zip, compared byte for byte: the sanitizer build
  # made its own data.zip with the same sanitized asset builder
  'DataZip\.TheBuildIsDeterministic'
  # the same build under a comma-decimal locale, compared byte for byte
  'CommaDecimalLocale\.BuildsTheSameDataZip'
  # the whole score rendered twice and encoded: the asset builder did it once
  'SoundtrackRender\.IsDeterministic'
  # the beat cuts at 60 frames a second: the 30 case draws the same scenes
  # through the same code
  'BeatCutRender\.CutsFallOnTheComposedHits/60'
  # FFmpeg's reading of the finished soundtrack: an outside meter, asked once;
  # our meter runs sanitized in the other loudness tests
  'Loudness\.AgreesWithFfmpegOnTheSoundtrack'
  # the release archive in clean Debian roots: it checks what the archive
  # carries and that it starts there, which the sanitizers do not change; the
  # plain suite's run covers it, and a sanitized show would only add the
  # sanitizers' run-time to what the roots must hold
  'release_clean_roots'
  # the whole show drawn frame by frame to compare the preview's seeks with:
  # the replay they rest on runs sanitized in the compositing tests
  'PreviewSeek\.FramesAfterASeekAreTheRunsAndTheRenderToolsFrames'
)
skip=$(IFS='|'; echo "^sanitized\.(.*/)?(${repeats[*]})\$")

sanitized=0
bash scripts/build-sanitized.sh || sanitized=$?
stage_done "sanitizer build"
if [ "$sanitized" = 0 ]; then
  run_suite build-sanitize -E "$skip" "$@" || code=1
  stage_done "sanitizer tests"
else
  echo "the sanitizer build failed" >&2
  code=1
fi

times+=("total $(($(date +%s) - started)) s")
printf '%s\n' "${times[@]}" | tee "$root/build/stage-times.txt"
echo "total: $passed passed, $failed failed, $skipped skipped"
exit "$code"
