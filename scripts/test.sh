#!/usr/bin/env bash
# Builds everything and runs the whole test suite: first the plain build
# (build/, scripts/build.sh), then the Windows build under Wine (build-windows/,
# scripts/build-windows.sh), then the sanitizer build (build-sanitize/,
# scripts/build-sanitized.sh: Clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, every test named "sanitized.*"). Each suite runs
# even when an earlier one fails; the run fails when any does. GL tests need
# a display: each suite runs under Xvfb (llvmpipe) at depth 24, which offers
# multisampling.
# Arguments go to every ctest run. The time of each stage goes to
# build/stage-times.txt; the last line of the output counts all suites:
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
. "$root/scripts/suite-run.sh"

code=0
bash scripts/build.sh
stage_done "build"
run_suite build "$@" || code=1
stage_done "tests"

# The Windows show, cross-built into build-windows/ (scripts/build-windows.sh:
# the first run also builds its libraries into a cache outside the checkout),
# and its tests under Wine (label "windows").
windows=0
bash scripts/build-windows.sh || windows=$?
stage_done "windows build"
if [ "$windows" = 0 ]; then
  run_suite build-windows "$@" || code=1
  stage_done "windows tests"
else
  echo "the Windows build failed" >&2
  code=1
fi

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
suite_totals
exit "$code"
