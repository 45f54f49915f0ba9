# shellcheck shell=bash
# Sourced by scripts/package-release.sh and scripts/package-windows-release.sh:
# what both releases hold alike. Needs $root (the repository) and $dir (the
# release folder being filled).

# Show seconds of the screenshot: the title over the intro.
release_screenshot_time=35

# licence COPYRIGHT_FILE SOURCE VERSION WHAT: the licence of the Debian source
# package SOURCE at VERSION into licenses/SOURCE/ (once per source package),
# and WHAT on its line in the .nfo, with the version, so the exact sources can
# be fetched from Debian. A second WHAT for the same package joins the first.
declare -A licence_what=() licence_source=()
licence() {
  local file=$1 source=$2 version=$3 what=$4
  if [ -z "${licence_what[$source]:-}" ]; then
    [ -f "$file" ] || { echo "${0##*/}: no licence for $source $version at $file" >&2; exit 1; }
    mkdir -p "$dir/licenses/$source"
    cp -L "$file" "$dir/licenses/$source/copyright"
    licence_what[$source]=$what
    licence_source[$source]="$source $version"
  else
    licence_what[$source]+=", $what"
  fi
}

# The .nfo's licence list: two lines a package, sorted by package.
licence_lines() {
  local source
  for source in "${!licence_what[@]}"; do
    printf '   %-18s %s\n   %-18s from Debian: %s\n' "$source" "${licence_what[$source]}" "" "${licence_source[$source]}"
  done | paste - - | sort | tr '\t' '\n'
}

# screenshot RENDER_TOOL FOLDER OUT.png: the show at the screenshot's time,
# 1280x720, by the render tool started in FOLDER (where it finds its
# data.zip); under an Xvfb of its own when there is no display.
screenshot() {
  local tool=$1 folder=$2 png=$3 shot
  shot=$(mktemp -d /tmp/vv-shot-XXXXXX)
  local render=("$tool" --size 1280x720 --out "$shot" --time "$release_screenshot_time")
  if [ -n "${DISPLAY:-}" ]; then
    (cd "$folder" && "${render[@]}" >/dev/null)
  else
    (cd "$folder" && bash "$root/scripts/own-xvfb.sh" 1280x720x24 "${render[@]}" >/dev/null)
  fi
  mv "$shot"/frame_*.png "$png"
  rm -rf "$shot"
}
