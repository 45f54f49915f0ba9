#!/usr/bin/env bash
# Installs what is missing, configures and builds the sanitizer build into
# build-sanitize/: the same sources, data.zip included, built with Clang 14
# under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (-DVV_SANITIZE=ON). ccache serves it when installed: it is the slower of the
# two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
cmake --build build-sanitize -j "$(nproc)"
