# Shared by scripts/fuzz-smoke.sh and scripts/fuzz-campaign.sh (sourced).
# The targets with their largest input in bytes: small inputs keep each
# execution fast; the seeds are shrunk to fit (fuzz/make-corpus.sh).
fuzz_targets="image:4096 mesh_binary:4096 mesh_text:4096 effect:4096 zip:16384 scene_binary:4096 scene_xml:16384 vorbis:16384"
fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuzz_build=${FUZZ_BUILD_DIR:-$fuzz_root/build-fuzz}
fuzz_bin=$fuzz_build/fuzz/bin
export LSAN_OPTIONS="suppressions=$fuzz_root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Configures and builds the fuzz targets with Clang 14 in $fuzz_build.
build_fuzzers() {
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$fuzz_root" -B "$fuzz_build" -DVV_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
  cmake --build "$fuzz_build" -j "$(nproc)" --target fuzzers
}

# Seeds into $fuzz_build/seeds from DATA_ZIP (the normal build's data.zip).
make_seeds() {
  rm -rf "$fuzz_build/seeds"
  bash "$fuzz_root/fuzz/make-corpus.sh" "$1" "$fuzz_bin/fuzz-seed-writer" "$fuzz_build/seeds"
}

# Extra ASan options for a target. libvorbisfile loses memory inside a failed
# open (fuzz/lsan.supp); libvorbis has no frame pointers, so with ASan's fast
# unwinder those stacks stop inside it, never reach libvorbisfile and escape
# the suppression (fuzz/findings/vorbis-failed-open-leak.ogg). Full unwinding
# at each allocation costs speed, so only vorbis gets it.
asan_options_for() {
  local options=${ASAN_OPTIONS:-}
  [ "$1" = vorbis ] && options="fast_unwind_on_malloc=0${options:+:$options}"
  echo "$options"
}
