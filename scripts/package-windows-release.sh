#!/usr/bin/env bash
# Makes the Windows release archive from finished builds, without building:
#
#   scripts/package-windows-release.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR OUT_DIR
#
# writes OUT_DIR/quib35-verivurid-windows-x86_64.zip holding one folder,
# quib35-verivurid/: the show as verivurid.exe (stripped) from the Windows
# build, data.zip, README.txt and the .nfo with Windows line ends, the licence
# of every library linked into the show and of the font in licenses/, and a
# screenshot. data.zip, the version and the screenshot come from the Linux build
# of the same sources: the asset tool and the renderer run on this machine, and
# the data is the same bytes for both systems.
#
# Before packing it fails with one line when the show imports a DLL that not
# every Windows has (scripts/check-windows-imports.sh). The archive's bytes
# depend only on its contents: entries sorted, one fixed time stamp, fixed
# attributes.
#
# The screenshot needs an X display; without DISPLAY it is rendered under an
# Xvfb of its own (scripts/own-xvfb.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/release-parts.sh"
[ $# -eq 3 ] || { echo "usage: scripts/package-windows-release.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR OUT_DIR" >&2; exit 2; }
windows_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
name=quib35-verivurid
archive="$out/$name-windows-x86_64.zip"
templates="$root/packaging/release"
say() { echo "package-windows-release.sh: $*" >&2; }

exe="$windows_build/bin/verivurid.exe"
[ -f "$exe" ] || { say "no verivurid.exe in $windows_build (scripts/build-windows.sh builds it)"; exit 1; }
for file in bin/data.zip bin/verivurid bin/verivurid-render; do
  [ -f "$linux_build/$file" ] || { say "no $file in $linux_build"; exit 1; }
done

work=$(mktemp -d /tmp/vv-winrelease-XXXXXX)
trap 'rm -rf "$work"' EXIT
dir="$work/$name"
mkdir -p "$dir/licenses"
# strip writes the time into the program's header: the show's release date,
# as on every entry of the archive, instead of now.
SOURCE_DATE_EPOCH=$(date -u -d '2008-10-19 00:05:19' +%s) x86_64-w64-mingw32-strip -o "$dir/verivurid.exe" "$exe"
bash "$root/scripts/check-windows-imports.sh" "$dir/verivurid.exe"
cp "$linux_build/bin/data.zip" "$dir/data.zip"
crlf() { sed 's/\r*$/\r/' "$1"; }
crlf "$templates/windows/README.txt" >"$dir/README.txt"

# ---- licences -------------------------------------------------------------------
# Every library in the show is linked statically: the libraries cross-built
# from the Debian source packages pinned in packaging/windows/deps.txt, MinGW's
# C and C++ run-times (GCC's libstdc++, libgcc and winpthreads, the mingw-w64
# start-up code and import libraries) and, inside data.zip, the font. Each
# licence is its Debian source package's debian/copyright: for a pinned
# library the copy scripts/windows-deps.sh keeps in the library's prefix, taken
# from the very sources it built; for the run-times and the font the copy
# Debian installs unchanged as /usr/share/doc/PACKAGE/copyright.
installed_licence() {  # installed_licence BINARY_PACKAGE WHAT
  local source version
  source=$(dpkg-query -W -f='${source:Package}' "$1" 2>/dev/null) &&
    version=$(dpkg-query -W -f='${source:Version}' "$1") ||
    { say "$1 is not installed (scripts/install-deps.sh)"; exit 1; }
  licence "/usr/share/doc/$1/copyright" "$source" "$version" "$2"
}

# Which pinned libraries the show links: those with a static archive on the
# show's link line, named by its path or as -lNAME found in the library's
# prefix (-L). A library built only for the tests, or left out of the show, has
# no place in its licences.
link_line="$windows_build/CMakeFiles/verivurid.dir/link.txt"
[ -f "$link_line" ] || { say "no link line for the show at $link_line"; exit 1; }
pins="$root/packaging/windows/deps.txt"
[ -f "$pins" ] || { say "no $pins"; exit 1; }
# The link command may be several lines and pass the libraries in response
# files (@FILE, relative to the build folder).
read -r -d '' -a link_words <"$link_line" || true
for word in "${link_words[@]}"; do
  if [[ $word == @* && -f $windows_build/${word#@} ]]; then
    read -r -d '' -a more <"$windows_build/${word#@}" || true
    link_words+=("${more[@]}")
  fi
done
linked=0
while read -r pin source version; do
  archives=() prefix=""
  for word in "${link_words[@]}"; do
    case $word in
      */"$pin"-*/lib/lib*.a)
        archives+=("${word##*/}")
        prefix=${word%/lib/*} ;;
      -L*/"$pin"-*/lib)
        for other in "${link_words[@]}"; do
          if [[ $other == -l* && -f ${word#-L}/lib${other#-l}.a ]]; then
            archives+=("lib${other#-l}.a")
            prefix=$(dirname "${word#-L}")
          fi
        done ;;
    esac
  done
  [ ${#archives[@]} -gt 0 ] || continue
  licence "$prefix/share/doc/$source/copyright" "$source" "$version" \
    "$(printf '%s\n' "${archives[@]}" | sort -u | paste -sd' ' -) in the show"
  linked=$((linked + 1))
done < <(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$pins")
[ "$linked" -gt 0 ] || { say "the show's link line names none of the libraries in packaging/windows/deps.txt"; exit 1; }
installed_licence gcc-mingw-w64-base "libstdc++ and libgcc in the show"
installed_licence mingw-w64-common "start-up code, winpthreads in the show"
installed_licence fonts-liberation2 "Liberation Sans in data.zip"

# ---- the .nfo ---------------------------------------------------------------------
# Credits and greetings are the Linux .nfo's own sections, taken from its
# template, so the two releases never tell different stories.
section() {  # section TITLE: that section of the Linux template, heading to last line
  awk -v title="$1" '
    /^ [A-Z][A-Z &]* -+$/ { inside = ($1 == title) }
    inside { print }' "$templates/$name.nfo.in" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
credits=$(section CREDITS)
greetings=$(section GREETINGS)
[ -n "$credits" ] && [ -n "$greetings" ] || { say "the Linux .nfo template has no CREDITS or GREETINGS section"; exit 1; }
version=$("$linux_build/bin/verivurid" --version | awk '{ print $NF }')
licences=$(licence_lines)
awk -v licences="$licences" -v version="$version" -v credits="$credits" -v greetings="$greetings" '
  { gsub(/@VERSION@/, version) }
  /^@LICENCES@$/ { print licences; next }
  /^@CREDITS@$/ { print credits; next }
  /^@GREETINGS@$/ { print greetings; next }
  { print }' "$templates/windows/$name.nfo.in" >"$work/nfo"
crlf "$work/nfo" >"$dir/$name.nfo"

# ---- the screenshot ------------------------------------------------------------
screenshot "$linux_build/bin/verivurid-render" "$dir" "$dir/screenshot.png"

# ---- the archive -------------------------------------------------------------------
python3 - "$work" "$name" "$archive" <<'PY'
import os, sys, zipfile
work, top, archive = sys.argv[1:]
# One time for every entry: the show's release date. ZIP keeps even seconds.
stamp = (2008, 10, 19, 0, 5, 18)
entries = []
for folder, dirs, files in os.walk(os.path.join(work, top)):
    for name in dirs:
        entries.append(os.path.relpath(os.path.join(folder, name), work) + '/')
    for name in files:
        entries.append(os.path.relpath(os.path.join(folder, name), work))
entries.append(top + '/')
partial = archive + '.part'
with zipfile.ZipFile(partial, 'w') as out:
    for entry in sorted(entries):
        info = zipfile.ZipInfo(entry, stamp)
        info.create_system = 0  # MS-DOS attributes, as Windows' own archives have
        if entry.endswith('/'):
            info.external_attr = 0x10  # directory
            out.writestr(info, b'')
        else:
            info.external_attr = 0x20  # archive bit: a plain file
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(work, entry), 'rb') as source:
                out.writestr(info, source.read(), compresslevel=9)
os.replace(partial, archive)
PY
echo "$archive"
