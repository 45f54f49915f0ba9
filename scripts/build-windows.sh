#!/usr/bin/env bash
# Builds the Windows show (verivurid.exe, with its data.zip beside it) and its
# Wine tests into build-windows/, cross-compiled with MinGW-w64.
#
# 1. The host packages (scripts/install-deps.sh).
# 2. data.zip and the icon come from the Linux build (build/, scripts/build.sh):
#    the asset tool and the icon code run on the build machine, and both shows
#    read the same archive and draw the same icon.
# 3. The libraries, cross-built once from Debian's source packages into a
#    cache outside the checkout (scripts/windows-deps.sh).
# 4. CMake with the MinGW toolchain (cmake/toolchain-mingw64.cmake).
# Then: cd build-windows && ctest -L windows   (each test runs under Wine)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${VV_JOBS:-$(nproc)}

bash scripts/install-deps.sh
if [ -f build/CMakeCache.txt ]; then
  cmake --build build -j "$jobs" --target data_zip windows_icon
else
  bash scripts/build.sh
fi

prefixes=$(bash scripts/windows-deps.sh --prefixes)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DVV_WINDOWS_PREFIXES="$prefixes" -DVV_LINUX_BUILD="$root/build" \
  -DVV_WINDOWS_ICON="$root/build/windows/verivurid.ico" "${launcher[@]}"
cmake --build build-windows -j "$jobs"
