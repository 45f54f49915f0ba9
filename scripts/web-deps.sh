#!/usr/bin/env bash
# Builds every library the web show links with Debian 12's Emscripten, from
# Debian 12's own source packages at the versions pinned in
# packaging/web/deps.txt, each once, static, into a prefix of its own in a
# cache outside the checkout:
#   $VV_WEB_DEPS (default /var/cache/verivurid/web-deps)/NAME-VERSION-RECIPE
# A prefix is kept while its pin and its recipe here stay the same; a change to
# either builds that library anew, into a prefix of its own.
#
#   scripts/web-deps.sh              build what is missing
#   scripts/web-deps.sh --prefixes   build what is missing, then print the
#                                    prefixes as a CMake list on stdout
#
# No Emscripten port is used: a port downloads its sources when a program first
# asks for it, and Debian's Emscripten keeps its prebuilt libraries in a cache
# it may not write to. The cache, the private apt state the sources come
# through and the loop that builds each library once are scripts/deps-common.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pins=$root/packaging/web/deps.txt

deps_tag=web-deps
deps_cache_var=VV_WEB_DEPS
# shellcheck source=scripts/deps-common.sh
source "$root/scripts/deps-common.sh"

# ---- the toolchain -----------------------------------------------------------
# Emscripten's JavaScript tools load modules Debian installs there, where a
# node newer than Debian's own does not look.
export NODE_PATH=/usr/share/nodejs
export CC=emcc CXX=em++ AR=emar RANLIB=emranlib
jobs=${VV_JOBS:-2}
opt_flags="-O2"
# CMake's run checks run their programs under node; node 20's own fetch would
# stand in for the file reads of Emscripten's loader, which then fail.
emulator='/usr/bin/node;--no-experimental-fetch'

# emcmake_configure srcdir prefix cmake-args...: the libraries built before
# this one, and nothing of the host's, are what its checks find.
emcmake_configure() {
  local src=$1 prefix=$2; shift 2
  local list pcdirs="" p
  list=$(IFS=';'; echo "${done_prefixes[*]:-}")
  for p in "${done_prefixes[@]}"; do pcdirs+="${pcdirs:+:}$p/lib/pkgconfig"; done
  EM_PKG_CONFIG_PATH="$pcdirs" emcmake cmake -S "$src" -B "$src/_build" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$list" -DCMAKE_FIND_ROOT_PATH="$list" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" \
    -DCMAKE_C_FLAGS_RELEASE="$opt_flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$opt_flags -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include "$@" >&2
}

emcmake_build() { # srcdir prefix cmake-args...
  emcmake_configure "$@"
  cmake --build "$1/_build" -j"$jobs" >&2
  cmake --install "$1/_build" >&2
}

# ---- the builds --------------------------------------------------------------
build_zlib() { # its own configure (the dfsg tarball lacks the win32/ folder its CMake build asks for)
  (cd "$1" && CFLAGS="$opt_flags" emconfigure ./configure --static --prefix="$2" >&2 &&
    emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)
}

build_libpng() {
  emcmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

build_libjpeg-turbo() { # the C code paths, the library alone: each of its tools' links takes a minute
  local src=$1 prefix=$2 h
  # Its own GNUInstallDirs takes relative folders as relative to the cache,
  # and its pkg-config file would point there.
  emcmake_configure "$src" "$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"
  cmake --build "$src/_build" -j"$jobs" --target jpeg-static >&2
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$src/_build/libjpeg.a" "$prefix/lib/"
  for h in jpeglib.h jerror.h jmorecfg.h; do cp "$src/$h" "$prefix/include/"; done
  cp "$src/_build/jconfig.h" "$prefix/include/"
  cp "$src/_build/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/"
}

build_libogg() { emcmake_build "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }

build_libvorbis() { emcmake_build "$1" "$2"; }

build_kissfft() {
  emcmake_build "$1" "$2" -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF \
    -DKISSFFT_TOOLS=OFF -DKISSFFT_OPENMP=OFF -DKISSFFT_PKGCONFIG=ON -DCMAKE_INSTALL_BINDIR=bin
}

build_freetype() { # TrueType faces: our zlib, no bzip2 or PNG glyphs
  emcmake_build "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# GLU's polygon tessellator alone (src/libtess): the show's only GLU call a
# browser lacks. Its header is GLU's own glu.h, whose calling-convention
# macro means nothing here.
build_libglu() {
  local src=$1 prefix=$2 c objs=()
  for c in dict geom memalloc mesh normal priorityq render sweep tess tessmono; do
    $CC $opt_flags -DNDEBUG -DCALLBACK= -I"$src/include" -I"$src/src/include" \
      -c "$src/src/libtess/$c.c" -o "$src/src/libtess/$c.o"
    objs+=("$src/src/libtess/$c.o")
  done
  mkdir -p "$prefix/include/GL" "$prefix/lib/pkgconfig"
  $AR rcs "$prefix/lib/libGLU-tess.a" "${objs[@]}"
  cp "$src/include/GL/glu.h" "$prefix/include/GL/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: glu-tess\nDescription: The polygon tessellator of the OpenGL Utility library\nVersion: 9.0.2\nLibs: -L${libdir} -lGLU-tess\nCflags: -I${includedir}\n' \
    "$prefix" > "$prefix/lib/pkgconfig/glu-tess.pc"
}

# libglu's Debian changes (its .diff.gz) are gone from the archive; the
# tessellator needs none of them, so its upstream tarball alone is fetched,
# checked against the hash the source index gives. Without debian/copyright,
# the licence is the one the tessellator's sources carry.
fetch_libglu() { # source version destdir
  apt_prepare
  local work=$3.fetch uri file size hash
  rm -rf "$work" && mkdir -p "$work"
  read -r uri file size hash < <(apt-get "${apt_opts[@]}" -q source --print-uris "$1=$2" |
    grep "\.orig\.tar\.")
  uri=${uri//\'/}
  : "$size"
  (cd "$work" && /usr/lib/apt/apt-helper download-file "$uri" "$file" "$hash" >&2 && tar xf "$file")
  rm -f "$work/$file"
  local dir
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$dir" "$3"
  rm -rf "$work"
  mkdir -p "$3/debian"
  sed -n '1,/\*\//p' "$3/src/libtess/tess.c" > "$3/debian/copyright"
}

build_sdl2() { # GLES (WebGL) through Emscripten's EGL, Web Audio, no threads
  emcmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

deps_build_missing "$@"
