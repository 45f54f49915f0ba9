#!/usr/bin/env bash
# The preview's tests under ThreadSanitizer: the preview is the one program
# whose main thread reloads the show while the music's output thread runs.
# Builds into build-thread-sanitize/ with Clang (-DVV_THREAD_SANITIZE=ON),
# then runs the tests labelled "preview" under Xvfb. Any report fails its
# test (exit code 66). Arguments go to ctest. It is not part of
# scripts/test.sh: run it after a change to the preview, the sound or the
# clock. Ends with the count line of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. "$root/scripts/suite-run.sh"
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-thread-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_THREAD_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
cmake --build build-thread-sanitize -j "$(nproc)" --target \
  preview_transport_tests preview_reload_tests preview_seek_tests preview_music_reload_tests preview_step_tests \
  preview_unload_tests
code=0
# A test that draws thousands of frames can stop inside the run-time itself
# (see docs/reliability.md): the timeout ends it as a failure.
run_suite build-thread-sanitize -L preview --timeout 900 "$@" || code=1
suite_totals
exit "$code"
