#!/usr/bin/env bash
# Builds the show in Release mode (build-release/) and makes the release
# archive dist/quib35-verivurid-linux-x86_64.tar.gz from it (see
# package-release.sh for what it holds).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$(nproc)"
bash scripts/package-release.sh build-release dist
