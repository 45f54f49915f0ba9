# Sourced by the scripts that build a target's libraries from Debian 12's own
# source packages (scripts/windows-deps.sh, scripts/web-deps.sh): the cache,
# its lock, the pins, the private apt state and the loop that builds each
# pinned library once, static, into a prefix of its own:
#   CACHE/NAME-VERSION-RECIPE
# A prefix is kept while its pin and its recipe (the script's build_NAME
# function) stay the same; a change to either builds that library anew, into
# a prefix of its own.
#
# The sourcing script sets, before it sources this file:
#   deps_tag        the name its log lines start with ("windows-deps")
#   deps_cache_var  the variable that moves the cache ("VV_WINDOWS_DEPS")
#   pins            its pin file: name, source package, Debian version a line
# and defines build_NAME (srcdir prefix) for every pinned NAME, optionally
# fetch_NAME (source version destdir) where `apt-get source` cannot serve,
# then calls deps_build_missing "$@".
#
# The sources are fetched with `apt-get source` through a private apt state in
# the cache: its deb-src entries are derived from this machine's own deb
# entries (same URIs, suites, components and keyring), so no host is written
# into the repository and the system's apt configuration is left alone.

deps_default_cache=/var/cache/verivurid/$deps_tag
if [ -z "${!deps_cache_var:-}" ]; then
  if mkdir -p "$deps_default_cache" 2>/dev/null && [ -w "$deps_default_cache" ]; then
    printf -v "$deps_cache_var" '%s' "$deps_default_cache"
  else
    printf -v "$deps_cache_var" '%s' "${XDG_CACHE_HOME:-$HOME/.cache}/verivurid/$deps_tag"
  fi
fi
cache=${!deps_cache_var}
mkdir -p "$cache"
# Build systems that take a relative path relative to the current folder
# write into the cache, never into the checkout.
cd "$cache"

log() { echo "$deps_tag: $*" >&2; }

# One run at a time per cache: a second run waits, then finds the work done.
exec 9>"$cache/.lock"
flock 9

# name source version, one line each, comments and blank lines left out.
read_pins() { grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$pins"; }

# The cache key of a library: its name, its Debian version without the epoch
# (a colon would break the search paths the prefixes go into) and a hash of
# its recipe, so a changed pin or a changed build gets a prefix of its own,
# and checkouts of different ages sharing the cache never rebuild each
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

# Each prefix keeps its source package's licence, debian/copyright, as
# PREFIX/share/doc/SOURCE/copyright: a release carries it for every library
# linked into its show.
keep_licence() { # srcdir prefix source
  mkdir -p "$2/share/doc/$3"
  cp "$1/debian/copyright" "$2/share/doc/$3/copyright"
}

# Prefixes of the libraries built before the current one, for its dependencies.
done_prefixes=()

# ---- build what is missing -----------------------------------------------------
# deps_build_missing [--prefixes]: builds every pinned library whose prefix is
# missing; with --prefixes, then prints the prefixes as a CMake list on stdout.
deps_build_missing() {
  local print_prefixes=0
  if [ "${1:-}" = "--prefixes" ]; then print_prefixes=1; fi
  local all_prefixes=() name source version prefix stamp work build_log started built fetch
  while read -r name source version; do
    prefix=$(prefix_of "$name" "$source" "$version")
    fetch=fetch_source
    if declare -F "fetch_$name" >/dev/null; then fetch=fetch_$name; fi
    # Written last: a prefix without it is a build that did not finish.
    stamp="$name $source $version"
    if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
      if [ ! -f "$prefix/share/doc/$source/copyright" ]; then
        # Built before prefixes kept their licence: the sources again, for it alone.
        log "keeping the licence of $name $version"
        work=$cache/.work/$name
        rm -rf "$work" && mkdir -p "$cache/.work"
        "$fetch" "$source" "$version" "$work"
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
      "$fetch" "$source" "$version" "$work"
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
}
