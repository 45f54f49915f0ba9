#!/usr/bin/env bash
# Builds everything and starts the show from the folder that holds data.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/bin
exec ./verivurid
