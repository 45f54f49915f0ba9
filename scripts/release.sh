#!/usr/bin/env bash
# Builds the show in Release mode (build-release/) and makes the release
# archive dist/quib35-verivurid-linux-x86_64.tar.gz from it (see
# package-release.sh for what it holds). Then cross-builds the Windows show
# (scripts/build-windows.sh, into build-windows/), makes
# dist/quib35-verivurid-windows-x86_64.zip from it (package-windows-release.sh)
# and plays that under Wine in a fresh prefix (check-windows-release.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$(nproc)"
bash scripts/package-release.sh build-release dist
bash scripts/build-windows.sh
windows=$(bash scripts/package-windows-release.sh build-windows build-release dist)
bash scripts/check-windows-release.sh "$windows"
echo "$windows"
