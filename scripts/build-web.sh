#!/usr/bin/env bash
# Configures and builds the web build in build-web/ with Debian's Emscripten:
# so far the libraries' smoke program and the parts of the show that draw
# nothing (docs/web.md).
#
# 1. The host packages (scripts/install-deps.sh): Emscripten, node, Chromium.
# 2. The libraries, built once from Debian's source packages into a cache
#    outside the checkout (scripts/web-deps.sh).
# 3. CMake through emcmake, a Release build.
# Then: cd build-web && ctest -L web   (the programs run under node, the
# browser checks in headless Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VV_JOBS:-$(nproc)}

bash scripts/install-deps.sh
prefixes=$(bash scripts/web-deps.sh --prefixes)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Emscripten's tools are partly JavaScript, loading modules Debian installs
# where a node newer than Debian's own does not look.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVV_WEB_PREFIXES="$prefixes" "${launcher[@]}"
cmake --build build-web -j "$jobs"
