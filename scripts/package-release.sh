#!/usr/bin/env bash
# Makes the release archive from a finished build, without building anything:
#
#   scripts/package-release.sh BUILD_DIR OUT_DIR
#
# writes OUT_DIR/quib35-verivurid-linux-x86_64.tar.gz holding one folder,
# quib35-verivurid/: the show (stripped) and data.zip as `cmake --install`
# puts them, the start script, README.txt, the .nfo with the runtime packages
# the show links against (found with ldd and dpkg), and a screenshot rendered
# by the installed verivurid-render. The archive's bytes depend only on its
# contents (fixed owners, times and order).
#
# The screenshot needs an X display; without DISPLAY it is rendered under an
# Xvfb of its own (scripts/own-xvfb.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: scripts/package-release.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
name=quib35-verivurid
archive="$out/$name-linux-x86_64.tar.gz"
screenshot_time=35   # show seconds: the issue's title over the intro

work=$(mktemp -d /tmp/vv-release-XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
dir="$work/$name"
mkdir "$dir"
cp "$work/prefix/bin/verivurid" "$work/prefix/share/verivurid/data.zip" "$dir/"
install -m 755 "$root/packaging/release/verivurid.sh" "$dir/verivurid.sh"
cp "$root/packaging/release/README.txt" "$dir/README.txt"

# The Debian packages that hold the libraries the show links against, plus the
# font its glyphs come from and a GL driver.
package_of() {
  local path=$1 found
  for candidate in "$path" "$(readlink -f "$path")" "${path/#\/lib\//\/usr\/lib\/}"; do
    found=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$found" ] && { echo "$found"; return; }
  done
  echo "no Debian package holds $path" >&2
  return 1
}
packages=()
while read -r library; do
  path=$(ldd "$dir/verivurid" | awk -v lib="$library" '$1 == lib { print $3 }')
  [ -n "$path" ] || { echo "ldd cannot find $library" >&2; exit 1; }
  packages+=("$(package_of "$path")")
done < <(objdump -p "$dir/verivurid" | awk '/NEEDED/ { print $2 }')
packages+=(fonts-liberation2 libgl1-mesa-dri)
install_lines=$(printf '%s\n' "${packages[@]}" | sort -u | tr '\n' ' ' |
  fold -s -w 56 | sed 's/ *$//; s/^/       /; 1s/^       /     apt install /; s/^       /                 /')
version=$("$dir/verivurid" --version | awk '{ print $NF }')
awk -v install="$install_lines" -v version="$version" \
  '{ gsub(/@VERSION@/, version) } /^@RUNTIME_INSTALL@$/ { print install; next } { print }' \
  "$root/packaging/release/$name.nfo.in" >"$dir/$name.nfo"

# The screenshot, by the installed renderer from the installed data.zip.
mkdir "$work/shot"
render=("$work/prefix/bin/verivurid-render" --size 1280x720 --out "$work/shot" --time "$screenshot_time")
if [ -n "${DISPLAY:-}" ]; then
  (cd "$work" && "${render[@]}" >/dev/null)
else
  (cd "$work" && bash "$root/scripts/own-xvfb.sh" 1280x720x24 "${render[@]}" >/dev/null)
fi
mv "$work"/shot/frame_*.png "$dir/screenshot.png"

tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='2008-10-19 00:05:19 UTC' \
  -C "$work" -cf - "$name" | gzip -n -9 >"$archive"
echo "$archive"
