#!/usr/bin/env bash
# The greetings' letters are the same on a machine without a face of Arial's
# metrics: the render tool draws frames full of letters once with the
# machine's fonts (fontconfig's "Arial" is Liberation Sans) and once with a
# fontconfig that offers only DejaVu, where the show falls back to the
# Liberation Sans that data.zip carries. The same outlines give the same
# pixels, so the PNGs must be identical, byte for byte.
set -u
bin_dir=$1
work=$(mktemp -d /tmp/vv-font-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Show times in the greetings with letters large on screen.
times=(--time 141 --time 146.7)

family=$(fc-match -f '%{family}' Arial) || fail "fc-match failed"
[ "$family" = "Liberation Sans" ] || fail "this machine's \"Arial\" is \"$family\", not Liberation Sans (package fonts-liberation2)"

cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
CONF
family=$(FONTCONFIG_FILE="$work/fonts.conf" fc-match -f '%{family}' Arial) || fail "fc-match failed"
case "$family" in
  DejaVu*) ;;
  *) fail "the DejaVu-only fontconfig offers \"$family\" for Arial (package fonts-dejavu-core)" ;;
esac

render() {  # render OUT [env...]
  local out=$1
  shift
  mkdir -p "$out"
  (cd "$bin_dir" && env "$@" ./verivurid-render --size 640x360 --out "$out" "${times[@]}" >"$out.log" 2>&1) ||
    { cat "$out.log"; fail "verivurid-render failed ($*)"; }
}
render "$work/system"
render "$work/bundled" FONTCONFIG_FILE="$work/fonts.conf"

compared=0
for frame in "$work"/system/frame_*.png; do
  name=$(basename "$frame")
  [ -s "$work/bundled/$name" ] || fail "$name was not written with the DejaVu-only fontconfig"
  cmp -s "$frame" "$work/bundled/$name" || fail "$name differs between the system's Liberation Sans and the bundled one"
  compared=$((compared + 1))
done
[ "$compared" = 2 ] || fail "expected 2 frames, compared $compared"
echo "bundled font test passed: $compared frames identical"
