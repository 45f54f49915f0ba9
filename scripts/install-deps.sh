#!/usr/bin/env bash
# Installs every Debian 12 package the show, its asset tools and its tests need,
# and generates the comma-decimal locale the locale tests run under.
# Idempotent: packages already present are left alone, and apt is only asked when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libgtk-3-dev
  libpng-dev libjpeg62-turbo-dev
  # DevIL only for the test that holds our picture decoders to the bytes it gives.
  libdevil-dev
  libvorbis-dev libkissfft-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libzip-dev zlib1g-dev
  libcairo2-dev libpango1.0-dev
  libboost-serialization-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev glslang-tools
  xvfb xauth xdotool x11-utils x11-xserver-utils xfonts-base imagemagick
  valgrind
  # Clang and its sanitizer run-times (the sanitizer build, the fuzz targets);
  # llvm brings llvm-symbolizer, which names the frames of a sanitizer report.
  clang clang-14 libclang-rt-14-dev llvm python3
  locales
  # The Windows build: MinGW-w64 (posix threads) and its resource compiler;
  # dpkg-dev unpacks the Debian source packages its libraries are built from;
  # Wine runs its tests.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 dpkg-dev wine wine64
  # The release archive: patchelf gives the libraries it carries their search
  # path; mmdebstrap builds the clean Debian roots the archive is checked in.
  patchelf mmdebstrap
  # The web build: Emscripten and its node; Chromium, the browser its tests
  # run in (headless, WebGL 2 on SwiftShader).
  emscripten nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm installs the tests' browser driver (tests/web/driver). A node from
# elsewhere than Debian may bring its own npm and refuse Debian's beside it.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The hardening tests load and draw the show under a locale whose decimal
# separator is a comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
