#!/usr/bin/env bash
# scripts/package-windows-release.sh with a stand-in for the Windows build: a
# small program built here with MinGW as verivurid.exe, and a link line that
# names some of the pinned libraries (packaging/windows/deps.txt) in both the
# ways a link line does, beside one built only for the tests. With the Linux
# build's data.zip and renderer it must
#  - make the same bytes twice;
#  - hold one folder with exactly the release's files, README.txt and the .nfo
#    with Windows line ends only, every entry at the release date;
#  - carry the licence of each pinned library on the link line (the copy kept
#    in its prefix), of MinGW's run-times and of the font, and no other, each
#    named in the .nfo;
#  - refuse a program that imports a DLL Windows does not ship, with one line
#    and no archive.
#   windows_archive_test.sh SOURCE_DIR LINUX_BUILD_DIR
set -u
root=$1 linux_build=$2
package="$root/scripts/package-windows-release.sh"
work=$(mktemp -d /tmp/vv-winarchive-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
archive_name=quib35-verivurid-windows-x86_64.zip

# The stand-in build: bin/verivurid.exe, libraries in prefixes named as the
# dependency cache names them, and the show's link line.
pin() { awk -v n="$1" '$1 == n { sub(/^[0-9]+:/, "", $3); print n "-" $3 }' "$root/packaging/windows/deps.txt"; }
source_of() { awk -v n="$1" '$1 == n { print $2 }' "$root/packaging/windows/deps.txt"; }
stand_in() {  # stand_in FOLDER LIBS...: a build whose show is linked with LIBS
  local build=$1
  shift
  mkdir -p "$build/bin" "$build/CMakeFiles/verivurid.dir"
  cat >"$build/show.c" <<'C'
#ifdef SOCKETS
#include <winsock2.h>
#endif
#include <windows.h>
int main(void) {
#ifdef SOCKETS
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
#endif
  return MessageBoxA(NULL, "x", "y", MB_OK) == 0;
}
C
  x86_64-w64-mingw32-gcc-posix -static -o "$build/bin/verivurid.exe" "$build/show.c" "$@" ||
    { fail "could not build the stand-in show"; return 1; }
  local deps="$build/deps" sdl zlib freetype gtest
  sdl="$deps/$(pin sdl2)/lib" zlib="$deps/$(pin zlib)/lib" freetype="$deps/$(pin freetype)/lib" gtest="$deps/$(pin googletest)/lib"
  mkdir -p "$sdl" "$zlib" "$freetype" "$gtest"
  touch "$sdl/libSDL2.a" "$sdl/libSDL2main.a" "$zlib/libz.a" "$freetype/libfreetype.a" "$gtest/libgtest.a"
  # Each prefix keeps its source package's licence, as the dependency build does.
  for name in sdl2 zlib freetype googletest; do
    mkdir -p "$deps/$(pin $name)/share/doc/$(source_of $name)"
    echo "the licence of $name" >"$deps/$(pin $name)/share/doc/$(source_of $name)/copyright"
  done
  echo "x86_64-w64-mingw32-g++-posix -O3 -static -o bin/verivurid.exe libverivurid_core.a -L$sdl -lmingw32 -lSDL2main -lSDL2 -lwinmm -L$gtest $freetype/libfreetype.a -L$zlib -lz -lglu32 -lopengl32" \
    >"$build/CMakeFiles/verivurid.dir/link.txt"
}
stand_in "$work/build" || exit 1

for run in 1 2; do
  bash "$package" "$work/build" "$linux_build" "$work/out$run" >"$work/out$run.log" 2>&1 ||
    { fail "run $run: packaging failed: $(cat "$work/out$run.log")"; }
done
zip="$work/out1/$archive_name"
[ -f "$zip" ] || { echo "FAIL: no archive"; exit 1; }
cmp -s "$zip" "$work/out2/$archive_name" || fail "two runs made different archives"

python3 - "$zip" >"$work/entries" <<'PY' || fail "the archive cannot be read"
import sys, zipfile
for info in zipfile.ZipFile(sys.argv[1]).infolist():
    print(info.filename, '%04d-%02d-%02d' % info.date_time[:3])
PY
expected_files=$(printf '%s\n' quib35-verivurid/ quib35-verivurid/README.txt quib35-verivurid/data.zip \
  quib35-verivurid/licenses/ quib35-verivurid/quib35-verivurid.nfo quib35-verivurid/screenshot.png \
  quib35-verivurid/verivurid.exe)
actual_files=$(awk '{ print $1 }' "$work/entries" | grep -v '^quib35-verivurid/licenses/.')
[ "$actual_files" = "$expected_files" ] || fail "the archive's files:"$'\n'"$actual_files"
awk '{ print $2 }' "$work/entries" | grep -vqx '2008-10-19' && fail "an entry is not dated 2008-10-19"
expected_licences=$(printf '%s\n' fonts-liberation2 freetype gcc-mingw-w64 libsdl2 mingw-w64 zlib)
actual_licences=$(sed -n 's|^quib35-verivurid/licenses/\([^/]*\)/copyright .*|\1|p' "$work/entries")
[ "$actual_licences" = "$expected_licences" ] || fail "the licences carried:"$'\n'"$actual_licences"

mkdir "$work/unpacked"
python3 -m zipfile -e "$zip" "$work/unpacked"
dir="$work/unpacked/quib35-verivurid"
for file in README.txt quib35-verivurid.nfo; do
  [ -s "$dir/$file" ] || { fail "$file is empty"; continue; }
  lines=$(wc -l <"$dir/$file")
  [ "$(grep -c $'\r$' "$dir/$file")" = "$lines" ] || fail "$file: not every line ends in CR LF"
  grep -q $'\r\r' "$dir/$file" && fail "$file: a line ends in two CRs"
done
cmp -s "$dir/data.zip" "$linux_build/bin/data.zip" || fail "data.zip is not the build's"
for name in sdl2 zlib freetype; do
  [ "$(cat "$dir/licenses/$(source_of $name)/copyright" 2>/dev/null)" = "the licence of $name" ] ||
    fail "licenses/$(source_of $name)/copyright is not the one kept with the library"
done
cmp -s "$dir/licenses/mingw-w64/copyright" /usr/share/doc/mingw-w64-common/copyright ||
  fail "licenses/mingw-w64/copyright is not mingw-w64's"
nfo=$(tr -d '\r' <"$dir/quib35-verivurid.nfo")
for name in $expected_licences; do
  echo "$nfo" | grep -qE "^   $name +.+" || fail "the .nfo does not name $name's licence"
done
echo "$nfo" | grep -qE '^   libsdl2 +libSDL2\.a libSDL2main\.a in the show$' || fail "the .nfo does not say what SDL gives the show"
echo "$nfo" | grep -q '@' && fail "the .nfo has an unfilled place: $(echo "$nfo" | grep '@')"
echo "$nfo" | grep -q '^   code \.\.\.' || fail "the .nfo has no credits"
identify -format '%wx%h' "$dir/screenshot.png" 2>/dev/null | grep -qx 1280x720 || fail "screenshot.png is not a 1280x720 picture"

# A show that needs a DLL Windows does not have is not packed.
stand_in "$work/winsock" -DSOCKETS -lws2_32 || exit 1
bash "$package" "$work/winsock" "$linux_build" "$work/out3" >"$work/out3.log" 2>"$work/out3.err"
rc=$?
[ "$rc" != 0 ] || fail "a show importing WS2_32.dll was packed"
[ "$(wc -l <"$work/out3.err")" = 1 ] && grep -q 'imports WS2_32\.dll' "$work/out3.err" ||
  fail "the refusal is not one line naming WS2_32.dll: $(cat "$work/out3.err")"
[ -e "$work/out3/$archive_name" ] && fail "an archive was written for the refused show"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "windows archive test passed"
