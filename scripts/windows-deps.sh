#!/usr/bin/env bash
# Cross-builds every library the Windows show links, from Debian 12's own source
# packages at the versions pinned in packaging/windows/deps.txt, each once,
# static, into a prefix of its own in a cache outside the checkout:
#   $VV_WINDOWS_DEPS (default /var/cache/verivurid/windows-deps)/NAME-VERSION-RECIPE
# A prefix is kept while its pin and its recipe here stay the same; a change to
# either builds that library anew, into a prefix of its own.
#
#   scripts/windows-deps.sh              build what is missing
#   scripts/windows-deps.sh --prefixes   build what is missing, then print the
#                                        prefixes as a CMake list on stdout
#
# The cache, the private apt state the sources come through and the loop that
# builds each library once are scripts/deps-common.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pins=$root/packaging/windows/deps.txt
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/toolchain-mingw64.cmake

deps_tag=windows-deps
deps_cache_var=VV_WINDOWS_DEPS
# shellcheck source=scripts/deps-common.sh
source "$root/scripts/deps-common.sh"

# ---- the builds --------------------------------------------------------------
export CC=$triplet-gcc-posix CXX=$triplet-g++-posix AR=$triplet-ar RANLIB=$triplet-ranlib
export RC=$triplet-windres WINDRES=$triplet-windres
jobs=${VV_JOBS:-2}
opt_flags="-O2"

cmake_build() { # srcdir prefix cmake-args...
  local src=$1 prefix=$2; shift 2
  local list
  list=$(IFS=';'; echo "${done_prefixes[*]:-}")
  cmake -S "$src" -B "$src/_build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVV_WINDOWS_PREFIXES="$list" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS_RELEASE="$opt_flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$opt_flags -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$src/_build" -j"$jobs" >&2
  cmake --install "$src/_build" >&2
}

configure_build() { # srcdir prefix configure-args...
  local src=$1 prefix=$2; shift 2
  local cppflags="" ldflags="" pcdirs="" p
  for p in "${done_prefixes[@]}"; do
    cppflags+=" -I$p/include"; ldflags+=" -L$p/lib"; pcdirs+="${pcdirs:+:}$p/lib/pkgconfig"
  done
  (cd "$src" &&
    PKG_CONFIG_LIBDIR="$pcdirs" CPPFLAGS="$cppflags" LDFLAGS="$ldflags" CFLAGS="$opt_flags" \
      ./configure --host=$triplet --prefix="$prefix" --enable-static --disable-shared "$@" >&2 &&
    make -j"$jobs" >&2 && make install >&2)
}

build_zlib() { # the library's C files as one static archive (the source package has no MinGW makefile)
  local src=$1 prefix=$2 c
  for c in "$src"/*.c; do
    $CC $opt_flags -c "$c" -o "${c%.c}.o"
  done
  $AR rcs "$src/libz.a" "$src"/*.o
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  cp "$src/libz.a" "$prefix/lib/"
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
    "$prefix" "$version" > "$prefix/lib/pkgconfig/zlib.pc"
}

build_libpng() {
  configure_build "$1" "$2" --disable-tests --disable-tools
}

build_libjpeg-turbo() { # the C code paths only: no assembler needed
  cmake_build "$1" "$2" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_LIBDIR="$2/lib"
}

build_libogg() { configure_build "$1" "$2"; }

build_libvorbis() { configure_build "$1" "$2" --disable-docs --disable-examples --disable-oggtest; }

build_kissfft() {
  # Its CMakeLists sets the install folders only for Unix: named here.
  cmake_build "$1" "$2" -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF \
    -DKISSFFT_TOOLS=OFF -DKISSFFT_OPENMP=OFF -DKISSFFT_PKGCONFIG=ON \
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin
}

build_freetype() { # TrueType faces: our zlib (its own copy would clash with it), no bzip2 or PNG glyphs
  cmake_build "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_LIBDIR=lib
}

build_glew() { # the generated glew.c of the release tarball, as one static archive
  local src=$1 prefix=$2
  mkdir -p "$prefix/include/GL" "$prefix/lib/pkgconfig"
  $CC $opt_flags -DGLEW_STATIC -DGLEW_NO_GLU -I"$src/include" -c "$src/src/glew.c" -o "$src/glew.o"
  $AR rcs "$prefix/lib/libglew32.a" "$src/glew.o"
  cp "$src"/include/GL/glew.h "$src"/include/GL/wglew.h "$prefix/include/GL/"
  local version
  version=$(sed -n 's/^GLEW_MAJOR *= *//p;' "$src/config/version" 2>/dev/null | head -n 1)
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: glew\nDescription: The OpenGL Extension Wrangler library\nVersion: %s\nLibs: -L${libdir} -lglew32 -lopengl32\nCflags: -I${includedir} -DGLEW_STATIC\n' \
    "$prefix" "${version:-2}" > "$prefix/lib/pkgconfig/glew.pc"
}

build_sdl2() {
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_LIBDIR=lib
}

build_googletest() {
  cmake_build "$1" "$2" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF \
    -DCMAKE_INSTALL_LIBDIR=lib
}

deps_build_missing "$@"
