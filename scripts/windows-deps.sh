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
# The sources are fetched with `apt-get source` through a private apt state in
# the cache: its deb-src entries are derived from this machine's own deb
# entries (same URIs, suites, components and keyring), so no host is written
# into the repository and the system's apt configuration is left alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pins=$root/packaging/windows/deps.txt
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/toolchain-mingw64.cmake

default_cache=/var/cache/verivurid/windows-deps
if [ -z "${VV_WINDOWS_DEPS:-}" ]; then
  if mkdir -p "$default_cache" 2>/dev/null && [ -w "$default_cache" ]; then
    VV_WINDOWS_DEPS=$default_cache
  else
    VV_WINDOWS_DEPS=${XDG_CACHE_HOME:-$HOME/.cache}/verivurid/windows-deps
  fi
fi
cache=$VV_WINDOWS_DEPS
mkdir -p "$cache"
# Build systems that take a relative path relative to the current folder
# write into the cache, never into the checkout.
cd "$cache"

print_prefixes=0
if [ "${1:-}" = "--prefixes" ]; then print_prefixes=1; fi

log() { echo "windows-deps: $*" >&2; }

# One run at a time per cache: a second run waits, then finds the work done.
exec 9>"$cache/.lock"
flock 9

# name source version, one line each, comments and blank lines left out.
read_pins() { grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$pins"; }

# The cache key of a library: its name, its Debian version without the epoch
# (a colon would break the search paths the prefixes go into) and a hash of
# its recipe below, so a changed pin or a changed build gets a prefix of its
# own, and checkouts of different ages sharing the cache never rebuild each
# other's libraries.
recipe_hash() { declare -f "build_$1" | sha256sum | cut -c1-12; }
prefix_of() { echo "$cache/$1-${3#*:}-$(recipe_hash "$1")"; }

# ---- the private apt state -------------------------------------------------
apt_dir=$cache/.apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::State::status=$apt_dir/status"
          -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi

# Every enabled deb entry of this machine again as deb-src.
write_deb_src() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : > "$apt_dir/status"
  local out=$apt_dir/sources.list.d/deb-src.sources.new
  : > "$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep those whose Types name deb and are not disabled.
    awk 'function flush() {
           if (n && isdeb && !off) { print "Types: deb-src"; for (i = 1; i <= n; i++) print lines[i]; print "" }
           n = 0; isdeb = 0; off = 0 }
         /^[[:space:]]*$/ { flush(); next }
         /^#/ { next }
         tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1; next }
         tolower($1) == "enabled:" && tolower($2) == "no" { off = 1 }
         { lines[++n] = $0 }
         END { flush() }' "$f" >> "$out"
  done
  : > "$apt_dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
  done
  if ! cmp -s "$out" "$apt_dir/sources.list.d/deb-src.sources"; then
    mv "$out" "$apt_dir/sources.list.d/deb-src.sources"
    rm -f "$apt_dir/updated"
  else
    rm -f "$out"
  fi
}

apt_ready=0
apt_prepare() {
  [ $apt_ready -eq 1 ] && return 0
  write_deb_src
  if [ ! -f "$apt_dir/updated" ]; then
    log "reading the source package lists"
    apt-get "${apt_opts[@]}" -q update >&2
    touch "$apt_dir/updated"
  fi
  apt_ready=1
}

fetch_source() { # source version destdir
  apt_prepare
  local work=$3.fetch
  rm -rf "$work" && mkdir -p "$work"
  if ! (cd "$work" && apt-get "${apt_opts[@]}" -q source "$1=$2" >&2); then
    # A pin the lists do not know yet: read them again once.
    apt-get "${apt_opts[@]}" -q update >&2
    (cd "$work" && apt-get "${apt_opts[@]}" -q source "$1=$2" >&2)
  fi
  local dir
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$dir" "$3"
  rm -rf "$work"
}

# ---- the builds --------------------------------------------------------------
export CC=$triplet-gcc-posix CXX=$triplet-g++-posix AR=$triplet-ar RANLIB=$triplet-ranlib
export RC=$triplet-windres WINDRES=$triplet-windres
jobs=${VV_JOBS:-2}
opt_flags="-O2"

# Prefixes of the libraries built before the current one, for its dependencies.
done_prefixes=()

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

# Each prefix keeps its source package's licence, debian/copyright, as
# PREFIX/share/doc/SOURCE/copyright: the Windows release carries it for every
# library linked into the show (scripts/package-windows-release.sh).
keep_licence() { # srcdir prefix source
  mkdir -p "$2/share/doc/$3"
  cp "$1/debian/copyright" "$2/share/doc/$3/copyright"
}

# ---- build what is missing -----------------------------------------------------
all_prefixes=()
while read -r name source version; do
  prefix=$(prefix_of "$name" "$source" "$version")
  # Written last: a prefix without it is a build that did not finish.
  stamp="$name $source $version"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
    if [ ! -f "$prefix/share/doc/$source/copyright" ]; then
      # Built before prefixes kept their licence: the sources again, for it alone.
      log "keeping the licence of $name $version"
      work=$cache/.work/$name
      rm -rf "$work" && mkdir -p "$cache/.work"
      fetch_source "$source" "$version" "$work"
      keep_licence "$work" "$prefix" "$source"
      rm -rf "$work"
    fi
    done_prefixes+=("$prefix"); all_prefixes+=("$prefix")
    continue
  fi
  log "building $name $version"
  started=$(date +%s)
  work=$cache/.work/${prefix##*/}
  build_log=$work.log
  rm -rf "$work" "$prefix"
  mkdir -p "$cache/.work"
  # The build's own output goes to a log, shown when the build fails.
  set +e
  (
    set -e
    fetch_source "$source" "$version" "$work"
    "build_$name" "$work" "$prefix"
    keep_licence "$work" "$prefix" "$source"
  ) >"$build_log" 2>&1
  built=$?
  set -e
  if [ "$built" != 0 ]; then
    tail -n 40 "$build_log" >&2
    log "building $name $version failed; its whole output: $build_log"
    rm -rf "$prefix"
    exit 1
  fi
  echo "$stamp" > "$prefix/.built"
  rm -rf "$work" "$build_log"
  log "built $name $version in $(( $(date +%s) - started )) s"
  done_prefixes+=("$prefix"); all_prefixes+=("$prefix")
done < <(read_pins)

if [ $print_prefixes -eq 1 ]; then
  (IFS=';'; echo "${all_prefixes[*]}")
fi
