#!/usr/bin/env bash
# The show as it leaves the build:
#  1. `cmake --install` into a temporary prefix puts the show, the tools,
#     data.zip, the desktop entry, the theme icons and the manual pages in
#     their places, and the installed show finds its data.zip from any folder
#     (a data.zip in the current folder still comes first);
#  2. the release archive unpacks into a fresh folder with everything it
#     promises, links only against runtime libraries (no -dev package), and its
#     start script starts the show from another folder.
# The shows run under an Xvfb of their own, driven by tests/support/start_show.sh.
set -u
source_dir=$1
build_dir=$2
work=$(mktemp -d /tmp/vv-release-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
driver="$source_dir/tests/support/start_show.sh"
play() {  # play FOLDER COMMAND...: the driver's report; its own limit is the shorter
  timeout "$(bash "$driver" --limit)" bash "$source_dir/scripts/own-xvfb.sh" 1280x720x24 bash "$driver" "$@"
}

# --- 1. the installed layout ------------------------------------------------
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { fail "cmake --install failed"; cat "$work/install.log"; }
for file in bin/verivurid bin/verivurid-render bin/verivurid-preview bin/verivurid-assets bin/track-report bin/tovrane-info \
  share/verivurid/data.zip share/applications/verivurid.desktop share/man/man6/verivurid.6 \
  share/man/man1/verivurid-render.1 share/man/man1/verivurid-preview.1 share/man/man1/verivurid-assets.1 share/man/man1/track-report.1 \
  share/man/man1/tovrane-info.1; do
  [ -s "$prefix/$file" ] || fail "install: $file is missing"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/verivurid.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "install: icon ${size}x${size}"
done
entry="$prefix/share/applications/verivurid.desktop"
grep -qx "Exec=\"$prefix/bin/verivurid\"" "$entry" || fail "desktop entry: Exec does not name the installed show"
grep -qx 'Icon=verivurid' "$entry" || fail "desktop entry: Icon is not the theme name"
# Each manual page names the version the installed show answers with.
version=$("$prefix/bin/verivurid" --version | awk '{ print $NF }')
for page in "$prefix"/share/man/man*/*; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "manual page $(basename "$page"): $warnings"
  head -1 "$page" | grep -qF "\"Quib#35 Verivurid $version\"" ||
    fail "manual page $(basename "$page") does not name version $version: $(head -1 "$page")"
done

# Without a display the show gets past the archive to the display check: the
# installed data.zip was found. A data.zip in the current folder comes first,
# even a damaged one.
mkdir -p "$work/nowhere" "$work/damaged"
head -c 3000 /dev/urandom >"$work/damaged/data.zip"
# In the sanitizer build the leak check is off for the run without a display:
# SDL then opens its offscreen EGL driver, and Mesa's EGL leaves allocations
# behind when SDL unloads it with the probe window; the driver is gone before
# the check, so no suppression can name it.
(cd "$work/nowhere" && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 \
  timeout 30 "$prefix/bin/verivurid" 2>"$work/err-nowhere")
rc=$?
grep -q 'Data file not found' "$work/err-nowhere" && fail "installed show: its data.zip was not found"
[ "$rc" = 1 ] && grep -q '^Init error: ' "$work/err-nowhere" ||
  { fail "installed show without display: exit $rc"; cat "$work/err-nowhere"; }
(cd "$work/damaged" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$prefix/bin/verivurid" 2>"$work/err-damaged")
rc=$?
[ "$rc" = 1 ] || { fail "installed show with a damaged data.zip: exit $rc, expected 1"; cat "$work/err-damaged"; }
grep -qx 'Loader::loader: Data file not found.' "$work/err-damaged" ||
  fail "installed show: a damaged data.zip in the current folder was passed over"

out=$(play "$work/nowhere" "$prefix/bin/verivurid")
echo "installed show: $out"
echo "$out" | grep -qx 'EXIT=0' || { fail "installed show: expected the show and exit 0 on Esc"; cat "$work/nowhere/show-err"; }

# --- 2. the release archive ----------------------------------------------------
archive=$(bash "$source_dir/scripts/package-release.sh" "$build_dir" "$work/dist" 2>"$work/package-err" | tail -1)
[ -f "$archive" ] && [ "$(basename "$archive")" = quib35-verivurid-linux-x86_64.tar.gz ] ||
  { fail "package-release.sh made no archive"; cat "$work/package-err"; }
mkdir -p "$work/fresh" "$work/elsewhere"
tar -xzf "$archive" -C "$work/fresh" || fail "the archive does not unpack"
release="$work/fresh/quib35-verivurid"
for file in verivurid verivurid.sh data.zip README.txt quib35-verivurid.nfo screenshot.png; do
  [ -s "$release/$file" ] || fail "archive: $file is missing"
done
[ -x "$release/verivurid.sh" ] && [ -x "$release/verivurid" ] || fail "archive: the show or its start script is not executable"
tar -tzf "$archive" | grep -q "verivurid-preview" && fail "archive: the preview is for the makers of the show, not its viewers"
nfo="$release/quib35-verivurid.nfo"
for text in Orvinde Kestrum Drusko Tinwe 'OpenGL 2.1' 'Nothing to install' 'libsdl2 ' \
  'fonts-liberation2 ' './verivurid.sh' 'Esc '; do
  grep -q -- "$text" "$nfo" || fail "nfo: no '$text'"
done
grep -q 'apt install' "$nfo" && fail "nfo: still asks for packages to be installed"
grep -q 'verivurid.sh' "$release/README.txt" || fail "README.txt: does not say how to start the show"
[ "$(identify -format '%wx%h' "$release/screenshot.png" 2>/dev/null)" = 1280x720 ] || fail "screenshot: not 1280x720"
brightness=$(convert "$release/screenshot.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info: 2>/dev/null)
[ "${brightness:-0}" -gt 5 ] || fail "screenshot: black"

# What travels: the show finds lib/ through its RUNPATH and each library there
# finds its neighbours through its own; every library in lib/ has its licence
# folder; nothing that belongs to the machine is carried, nor any image library
# (the show decodes pictures with the desktop's own libpng and libjpeg). Every
# library the show loads from outside lib/ belongs to a runtime package, not a
# -dev package.
runpath() { readelf -d "$1" | sed -n -E 's/.*\((RPATH|RUNPATH)\).*\[(.*)\]/\1 \2/p'; }
[ "$(runpath "$release/verivurid")" = 'RUNPATH $ORIGIN/lib' ] ||
  fail "archive: the show's search path is '$(runpath "$release/verivurid")', not RUNPATH \$ORIGIN/lib"
[ -f "$release/licenses/fonts-liberation2/copyright" ] || fail "archive: no licence for the font"
[ -e "$release/lib/fallback" ] && fail "archive: lib/fallback/ is gone now that libgbm belongs to the machine"
for library in "$release"/lib/*.so.*; do
  name=$(basename "$library")
  [ "$(runpath "$library")" = 'RUNPATH $ORIGIN' ] || fail "archive: lib/$name has the search path '$(runpath "$library")'"
  shipped=${library#"$release"/}
  folder=$(grep -E "^   [^ ]+ .*$shipped(,|$)" "$nfo" | awk '{ print $1 }')
  [ -n "$folder" ] || fail "nfo: $shipped is not listed"
  [ -s "$release/licenses/$folder/copyright" ] || fail "archive: $shipped has no licence in licenses/$folder/"
  case "$name" in
    libc.so.*|libm.so.*|libstdc++*|libgcc_s*|libGL*|libOpenGL*|libEGL*|libgbm*|libX*|libxcb*|\
    libwayland-client*|libgtk-3*|libgdk-3*|libglib-2*|libasound*|libpulse*|libpipewire*|libfontconfig*|libfreetype*|\
    libpng*|libjpeg*|libz.so*)
      fail "archive: $name belongs to the machine" ;;
    libIL*|libILU*|libtiff*|libmng*|liblcms2*|libwebp*|libdeflate*|libLerc*)
      fail "archive: $name was only needed by the image library the show no longer uses" ;;
  esac
done
ldd "$release/verivurid" | grep -q 'not found' && fail "archive: a library is missing: $(ldd "$release/verivurid" | grep 'not found')"
# One dpkg query for all of them (each query reads the whole database); dpkg
# knows a file under /lib or /usr/lib, whichever its package names.
outside=()
while read -r library; do
  case "$library" in "$release/lib/"*) ;; *) outside+=("$library") ;; esac
done < <(ldd "$release/verivurid" | awk '/=> \// { print $3 }')
candidates=()
for library in "${outside[@]}"; do
  real=$(readlink -f "$library")
  candidates+=("$real" "${real/#\/lib\//\/usr\/lib\/}" "${real/#\/usr\/lib\//\/lib\/}")
done
owners=$(dpkg -S "${candidates[@]}" 2>/dev/null)
for library in "${outside[@]}"; do
  real=$(readlink -f "$library")
  package=$(echo "$owners" | awk -v a="$real" -v b="${real/#\/lib\//\/usr\/lib\/}" -v c="${real/#\/usr\/lib\//\/lib\/}" \
    -F ': ' '$2 == a || $2 == b || $2 == c { sub(/:.*/, "", $1); print $1; exit }')
  case "$package" in
    "") fail "archive: $library belongs to no package" ;;
    *-dev) fail "archive: $library comes from the development package $package" ;;
  esac
done
# The build tree's show carries the same search path; without a lib/ beside it
# the system's libraries are found, as the runs above show.
[ "$(runpath "$prefix/bin/verivurid")" = 'RUNPATH $ORIGIN/lib' ] || fail "install: the show's search path is '$(runpath "$prefix/bin/verivurid")'"

# The symbol floor: with the floor set below what the show needs, packing
# fails with one line that names the binary and the version.
floor_err=$(VV_GLIBC_FLOOR=2.2.5 bash "$source_dir/scripts/package-release.sh" "$build_dir" "$work/floor" 2>&1 >/dev/null)
floor_rc=$?
[ "$floor_rc" != 0 ] && [ "$(echo "$floor_err" | wc -l)" = 1 ] &&
  echo "$floor_err" | grep -q -E '^package-release.sh: verivurid needs GLIBC_2\.[0-9.]+, above the floor of GLIBC_2\.2\.5$' ||
  fail "symbol floor: expected one line naming the show, got exit $floor_rc: $floor_err"
[ -e "$work/floor/quib35-verivurid-linux-x86_64.tar.gz" ] && fail "symbol floor: an archive was made anyway"

out=$(play "$work/elsewhere" "$release/verivurid.sh")
echo "archive's start script: $out"
echo "$out" | grep -qx 'EXIT=0' || { fail "archive: expected the show and exit 0 on Esc"; cat "$work/elsewhere/show-err"; }
[ -e "$work/elsewhere/data.zip" ] && fail "archive: something wrote into the folder it was started from"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install and archive test passed"
