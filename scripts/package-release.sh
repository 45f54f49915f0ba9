#!/usr/bin/env bash
# Makes the release archive from a finished build, without building anything:
#
#   scripts/package-release.sh BUILD_DIR OUT_DIR
#
# writes OUT_DIR/quib35-verivurid-linux-x86_64.tar.gz holding one folder,
# quib35-verivurid/: the show (stripped) and data.zip as `cmake --install`
# puts them, the libraries a default desktop lacks in lib/, their licences and
# the font's in licenses/, the start script, README.txt, the .nfo and a
# screenshot rendered by the installed verivurid-render. It fails with one line
# when a shipped binary needs a newer glibc or C++ library than the floor below.
# The archive's bytes depend only on its contents (fixed owners, times and
# order).
#
# The screenshot needs an X display; without DISPLAY it is rendered under an
# Xvfb of its own (scripts/own-xvfb.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/release-parts.sh"
[ $# -eq 2 ] || { echo "usage: scripts/package-release.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
name=quib35-verivurid
archive="$out/$name-linux-x86_64.tar.gz"

work=$(mktemp -d /tmp/vv-release-XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
dir="$work/$name"
mkdir "$dir"
cp "$work/prefix/bin/verivurid" "$work/prefix/share/verivurid/data.zip" "$dir/"
install -m 755 "$root/packaging/release/verivurid.sh" "$dir/verivurid.sh"
cp "$root/packaging/release/README.txt" "$dir/README.txt"

# Nothing to install: every library the show needs that a default desktop
# does not have travels with it. GLEW, GLU and the Vorbis decoder are linked
# into the show (cmake/static_runtime.cmake); the rest go into lib/, which the
# show finds through its RUNPATH of $ORIGIN/lib and each of them through its own
# of $ORIGIN. What belongs to the machine is never carried: the C and C++
# run-times, the GL driver and its libraries, X11, Wayland, the GTK 3 stack, the
# sound clients, fontconfig and FreeType, the other libraries of a default
# desktop (PNG, JPEG, zlib, and Mesa's libgbm, which SDL links for its console
# video driver and every X server and Wayland compositor needs), and libraries
# every Debian or Ubuntu system has because its package tools need them
# (liblzma, libzstd).
machine='^(ld-linux.*|libc|libm|libdl|librt|libpthread|libresolv|libstdc\+\+|libgcc_s'
machine+='|libGL|libGLX|libOpenGL|libGLdispatch|libEGL|libGLES.*|libdrm.*|libgbm'
machine+='|libX.*|libxcb.*|libwayland-(client|cursor|egl)|libxkbcommon'
machine+='|libgtk-3|libgdk-3|libgdk_pixbuf-2\.0|libglib-2\.0|libgobject-2\.0|libgio-2\.0|libgmodule-2\.0'
machine+='|libpango.*|libcairo.*|libatk.*|libharfbuzz'
machine+='|libffi|libasound|libpulse.*|libpipewire-.*|libfontconfig|libfreetype|libexpat'
machine+='|libpng16|libjpeg|libz|liblzma|libzstd)\.so\..*$'
needed() { objdump -p "$1" | awk '/NEEDED/ { print $2 }'; }
shown_by_ldd=$(ldd "$dir/verivurid")  # before lib/ exists: the build machine's libraries
where_ldd_finds() {  # where_ldd_finds SONAME: the build machine's copy
  echo "$shown_by_ldd" | awk -v lib="$1" '$1 == lib && $3 ~ /^\// { print $3 }'
}
package_of() {
  local path=$1 found
  for candidate in "$path" "$(readlink -f "$path")" "${path/#\/lib\//\/usr\/lib\/}"; do
    found=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$found" ] && { echo "$found"; return; }
  done
  echo "package-release.sh: no Debian package holds $path" >&2
  return 1
}
# package_licence FILE WHAT: the licence of the Debian package that holds FILE, under
# its source package's name (one folder for libvorbis and libvorbisfile).
package_licence() {
  local file=$1 what=$2 package
  package=$(package_of "$file") || exit 1
  licence "/usr/share/doc/$package/copyright" "$(dpkg-query -W -f='${source:Package}' "$package")" \
    "$(dpkg-query -W -f='${source:Version}' "$package")" "$what"
}
mkdir -p "$dir/lib"
# carry SONAME: the build machine's copy into lib/, its licence, and what it
# needs onto the queue.
carry() {
  local soname=$1 path
  path=$(where_ldd_finds "$soname")
  [ -n "$path" ] || { echo "package-release.sh: ldd cannot find $soname" >&2; exit 1; }
  cp -L "$path" "$dir/lib/$soname"
  chmod 644 "$dir/lib/$soname"
  patchelf --set-rpath '$ORIGIN' "$dir/lib/$soname"
  package_licence "$path" "lib/$soname"
  for next in $(needed "$dir/lib/$soname"); do queue+=("$next"); done
}
queue=()
for next in $(needed "$dir/verivurid"); do queue+=("$next"); done
declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
  soname=${queue[0]}
  queue=("${queue[@]:1}")
  [ -z "${seen[$soname]:-}" ] || continue
  seen[$soname]=1
  [[ $soname =~ $machine ]] || carry "$soname"
done
while read -r archive_file; do
  [ -n "$archive_file" ] || continue
  package_licence "$archive_file" "$(basename "$archive_file") in the show"
done <"$build/static-libraries.txt"
# The outline font the greetings' letters are drawn with, inside data.zip.
package_licence /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf "Liberation Sans in data.zip"

# The symbol floor: Ubuntu 22.04 LTS has glibc 2.35 and the C++ library of
# GCC 12. A binary that asks for a newer version would stop before the dialog.
# (The tests lower the floor through the environment to see this fail.)
floor_glibc=${VV_GLIBC_FLOOR:-2.35}
floor_glibcxx=${VV_GLIBCXX_FLOOR:-3.4.30}
shopt -s nullglob
for binary in "$dir/verivurid" "$dir"/lib/*.so.*; do
  for kind in GLIBC GLIBCXX; do
    floor=$floor_glibc
    [ "$kind" = GLIBCXX ] && floor=$floor_glibcxx
    newest=$(objdump -T "$binary" | grep -o -E "\b${kind}_[0-9][0-9.]*" | sed "s/^${kind}_//" | sort -V | tail -1 || true)
    [ -n "$newest" ] || continue
    if [ "$(printf '%s\n%s\n' "$newest" "$floor" | sort -V | tail -1)" != "$floor" ]; then
      echo "package-release.sh: ${binary#"$dir"/} needs ${kind}_$newest, above the floor of ${kind}_$floor" >&2
      exit 1
    fi
  done
done

version=$("$dir/verivurid" --version | awk '{ print $NF }')
licences=$(licence_lines)
awk -v licences="$licences" -v version="$version" \
  '{ gsub(/@VERSION@/, version) } /^@LICENCES@$/ { print licences; next } { print }' \
  "$root/packaging/release/$name.nfo.in" >"$dir/$name.nfo"

# The screenshot, by the installed renderer from the installed data.zip.
screenshot "$work/prefix/bin/verivurid-render" "$work" "$dir/screenshot.png"

tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='2008-10-19 00:05:19 UTC' \
  -C "$work" -cf - "$name" | gzip -n -9 >"$archive"
echo "$archive"
