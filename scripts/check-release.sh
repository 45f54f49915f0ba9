#!/usr/bin/env bash
# check-release.sh ARCHIVE [ROOTS_DIR]: proves that the release archive runs
# with nothing installed beyond a default desktop, on Debian 12 (bookworm) and
# Debian 13 (trixie).
#
# For each suite it builds (or reuses, from ROOTS_DIR, by default
# build/release-roots/) a Debian root with mmdebstrap holding the essential
# packages and the base set below, nothing else, from the Debian mirror this
# machine's apt sources name. In each root it then
#  - unpacks the archive as an unprivileged user into a folder whose path has
#    a space in it;
#  - checks with the root's own ldd that every library the show and the
#    libraries in its lib/ need resolves, either inside the archive or to a
#    file of a package of the root that is not a -dev package;
#  - runs the show through its start script from another folder under an X
#    server of its own whose socket is shared into the root
#    (scripts/release-root-show.sh): the dialog, Return, the no-device box
#    (there is no sound server in the root), a frame that is not black, Esc and
#    exit code 0;
#  - runs `verivurid --version`, which must exit 0.
# A root that cannot be built fails the check with the reason; nothing is
# skipped. Runs as root: mmdebstrap's root mode, chroot and a mount namespace.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: scripts/check-release.sh ARCHIVE [ROOTS_DIR]" >&2; exit 2; }
archive=$(readlink -f "$1")
[ -f "$archive" ] || { echo "FAIL: no archive at $1"; exit 1; }
roots=${2:-$here/../build/release-roots}
mkdir -p "$roots" && roots=$(cd "$roots" && pwd)
[ "$(id -u)" = 0 ] ||
  { echo "FAIL: check-release.sh must run as root (mmdebstrap --mode=root, chroot, mount namespaces)"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
started=$(date +%s)

# The base set: what every default desktop installation has. On Debian 13 the
# libraries whose ABI holds a time_t carry the t64 suffix.
common=(libc6 libstdc++6 libgcc-s1 libgl1 libgl1-mesa-dri libx11-6 libxext6 libxrandr2
  libxi6 libxcursor1 libxinerama1 libxss1 libxfixes3 libpulse0 libfontconfig1 libfreetype6
  fonts-dejavu-core libjpeg62-turbo zlib1g libgbm1)
base_bookworm=("${common[@]}" libgtk-3-0 libasound2 libpng16-16)
base_trixie=("${common[@]}" libgtk-3-0t64 libasound2t64 libpng16-16t64)

# The Debian mirror this machine installs from: the first source of a Debian
# release suite (not its -security or -updates companions), one-line or deb822.
release_suites='^(oldstable|stable|testing|unstable|sid|bullseye|bookworm|trixie|forky)$'
debian_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -E 's/#.*//; s/\[[^]]*\]//' "$file" |
      awk -v suites="$release_suites" '$1 == "deb" && $3 ~ suites { print $2; exit }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed -E '/^[[:space:]]*#/d; s/#.*//' "$file" | awk -v suites="$release_suites" '
      BEGIN { RS = ""; FS = "\n" }
      {
        uri = ""; ok = 0; deb = 0
        for (i = 1; i <= NF; i++) {
          split($i, kv, /:[ \t]*/)
          if (kv[1] == "Types" && $i ~ /[ \t]deb([ \t]|$)/) deb = 1
          if (kv[1] == "URIs") { sub(/^URIs:[ \t]*/, "", $i); split($i, u, /[ \t]+/); uri = u[1] }
          if (kv[1] == "Suites") {
            sub(/^Suites:[ \t]*/, "", $i); n = split($i, s, /[ \t]+/)
            for (j = 1; j <= n; j++) if (s[j] ~ suites) ok = 1
          }
        }
        if (deb && ok && uri != "") { print uri; exit }
      }'
  done
}
mirror=$(debian_mirror | head -1)
[ -n "$mirror" ] || { echo "FAIL: no Debian mirror in /etc/apt/sources.list or /etc/apt/sources.list.d/"; exit 1; }
echo "mirror: $mirror"

# build_root SUITE PACKAGES...: ROOTS_DIR/SUITE, reused while its base set is
# the same; the viewer (uid 1000) has a home folder in it.
build_root() {
  local suite=$1 dir="$roots/$1" log="$roots/$1.log" wanted reason
  shift
  wanted="$suite $mirror $*"
  if [ -d "$dir" ] && [ "$(cat "$roots/$suite.base-set" 2>/dev/null)" = "$wanted" ]; then
    echo "$suite: reusing the root in $dir"
    return 0
  fi
  rm -rf "$dir" "$dir.new" "$roots/$suite.base-set"
  echo "$suite: building the root (mmdebstrap, essential packages and the base set)"
  if ! mmdebstrap --mode=root --variant=essential --include="$(IFS=,; echo "$*")" \
    --customize-hook='echo "viewer:x:1000:1000:viewer:/home/viewer:/bin/sh" >>"$1/etc/passwd"' \
    --customize-hook='echo "viewer:x:1000:" >>"$1/etc/group"' \
    --customize-hook='mkdir -p "$1/home/viewer" && chown 1000:1000 "$1/home/viewer"' \
    "$suite" "$dir.new" "$mirror" >"$log" 2>&1; then
    reason=$(grep -E '^E: ' "$log" | head -3 | tr '\n' ' ')
    echo "$suite: the root could not be built: ${reason:-$(tail -1 "$log")} (log: $log)"
    rm -rf "$dir.new"
    return 1
  fi
  mv "$dir.new" "$dir" && echo "$wanted" >"$roots/$suite.base-set"
}

# as_viewer ROOT COMMAND...: COMMAND as the viewer inside ROOT, in a mount
# namespace of its own with /proc, a fresh /tmp and the X server's sockets.
as_viewer() {
  unshare --mount --propagation private -- bash "$here/release-root-enter.sh" "$@"
}

# owner_in_root ROOT PATH: sets `owner` to the package of ROOT that holds the
# library PATH (empty for none), from the root's own dpkg database; /lib is a link to /usr/lib, and dpkg knows
# each file under one of the two.
declare -A owners=()
owner_in_root() {
  local dir=$1 path=$2 real candidate
  owner=""
  if [ "${owners_of:-}" != "$dir" ]; then
    owners=()
    while read -r file package; do owners[$file]=$package; done < <(
      awk '/\.so/ { package = FILENAME; sub(/.*\//, "", package); sub(/(:[^:]*)?\.list$/, "", package); print $0, package }' \
        "$dir"/var/lib/dpkg/info/*.list)
    owners_of=$dir
  fi
  for candidate in "$path" "/usr$path" "${path#/usr}"; do
    [ -n "${owners[$candidate]:-}" ] && { owner=${owners[$candidate]}; return; }
  done
  real=$(chroot "$dir" readlink -f "$path")
  for candidate in "$real" "/usr$real" "${real#/usr}"; do
    [ -n "${owners[$candidate]:-}" ] && { owner=${owners[$candidate]}; return; }
  done
}

check_root() {  # check_root SUITE
  local suite=$1 dir="$roots/$1" home="/home/viewer" folder show out binary path package code begun
  begun=$(date +%s)
  folder="$home/Quib 35 release"
  show="$folder/quib35-verivurid/verivurid"
  rm -rf "$dir$folder" "$dir$home/elsewhere" "$dir$home/archive.tar.gz"
  install -m 644 "$archive" "$dir$home/archive.tar.gz"
  as_viewer "$dir" mkdir "$folder" "$home/elsewhere" &&
    as_viewer "$dir" tar -xzf "$home/archive.tar.gz" -C "$folder" ||
    { fail "$suite: the viewer cannot unpack the archive into '$folder'"; return; }

  # Every library resolves, inside the archive or to a runtime package.
  local binaries=("$show") file
  for file in "$dir$folder/quib35-verivurid/lib/"*.so.*; do
    [ -f "$file" ] && binaries+=("${file#"$dir"}")
  done
  [ ${#binaries[@]} -gt 1 ] || fail "$suite: the archive carries no libraries in lib/"
  # One ldd run in the root for all of them; each report starts with "== PATH".
  local ldd_line='^[[:space:]]*[^ ]+ => (/.*) \(0x[0-9a-f]+\)$'
  out=$(as_viewer "$dir" sh -c \
    'for binary; do echo "== $binary"; ldd "$binary" 2>&1; done' ldd "${binaries[@]}")
  while IFS= read -r line; do
    case "$line" in
      "== "*) binary=${line#== }; continue ;;
      *"not found"*) fail "$suite: ${binary##*/}: $(echo "$line" | tr -s ' \t' ' ')"; continue ;;
    esac
    [[ $line =~ $ldd_line ]] || continue
    path=${BASH_REMATCH[1]}
    case "$path" in "$folder/quib35-verivurid/lib/"*) continue ;; esac
    owner_in_root "$dir" "$path"
    case "$owner" in
      "") fail "$suite: ${binary##*/} loads $path, which no package of the root holds" ;;
      *-dev) fail "$suite: ${binary##*/} loads $path from the development package $owner" ;;
    esac
  done <<<"$out"

  echo "$suite: unpacked and every library resolved in $(($(date +%s) - begun)) s"
  begun=$(date +%s)
  # The show, through its start script, from another folder.
  out=$(bash "$here/own-xvfb.sh" 1280x720x24 bash "$here/release-root-show.sh" "$dir" \
    "$folder/quib35-verivurid/verivurid.sh" "$home/elsewhere" "$roots/$suite-frame.png" 2>&1)
  echo "$suite: $(echo "$out" | tr '\n' ' ')in $(($(date +%s) - begun)) s"
  echo "$out" | grep -qx 'DIALOG=accepted' || fail "$suite: the dialog did not appear"
  echo "$out" | grep -qx 'SOUND_BOX=dismissed' || fail "$suite: no box said that there is no sound device"
  echo "$out" | grep -qx 'FRAME=shows' || fail "$suite: the frame a few seconds in is black or missing ($roots/$suite-frame.png)"
  echo "$out" | grep -qx 'EXIT=0' || fail "$suite: the show did not end with exit code 0 on Esc"
  [ -z "$(ls -A "$dir$home/elsewhere")" ] || fail "$suite: the show wrote into the folder it was started from"

  # The show itself, started directly.
  out=$(as_viewer "$dir" "$show" --version 2>&1)
  code=$?
  [ "$code" = 0 ] && echo "$out" | grep -q '^verivurid ' || fail "$suite: verivurid --version exited $code: $out"
  echo "$suite: $out"
  rm -rf "$dir$folder" "$dir$home/elsewhere" "$dir$home/archive.tar.gz"
}

# Both roots are built at once: most of the time goes to downloading and
# unpacking.
for suite in bookworm trixie; do
  base="base_$suite[@]"
  build_root "$suite" "${!base}" >"$roots/$suite.build-report" 2>&1 &
  eval "builder_$suite=$!"
done
for suite in bookworm trixie; do
  builder="builder_$suite"
  wait "${!builder}"
  code=$?
  cat "$roots/$suite.build-report"
  if [ "$code" = 0 ]; then
    check_root "$suite"
  else
    fail "$suite: no root to check"
  fi
done

echo "check-release.sh: $(($(date +%s) - started)) s"
if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the archive runs on Debian 12 and Debian 13 with the base set alone"
