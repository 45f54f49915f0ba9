#!/usr/bin/env bash
# The offline tools run from scripts: under a display, a message the show
# would put in a box is one stderr line and the tool ends with exit 1 at once,
# never waiting for a click. Each case runs under a time limit; a hang fails.
set -u
bin_dir=$(cd "$1" && pwd)
own_xvfb="$(cd "$(dirname "$0")/../../scripts" && pwd)/own-xvfb.sh"
work=$(mktemp -d /tmp/vv-unattended-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# damage ZIP NAME OUT: a copy of ZIP with 40 bytes of NAME's compressed data
# scrambled, so its inflation fails.
damage() {
  perl -e '
    local $/; open(my $in, "<:raw", $ARGV[0]) or die; my $zip = <$in>;
    my $name = $ARGV[1];
    my $at = index($zip, $name); die "item not found\n" if $at < 30;
    my $extra = unpack("v", substr($zip, $at - 2, 2));
    my $data = $at + length($name) + $extra;
    substr($zip, $data + 5 + $_, 1) ^= "\x5A" for 0 .. 39;
    open(my $out, ">:raw", $ARGV[2]) or die; print $out $zip;
  ' "$1" "$2" "$3"
}

# expect CASE DIR EXPECTED_LINE COMMAND...: runs COMMAND in DIR under Xvfb with
# a time limit; exit 1 and exactly the expected line on stderr.
expect() {
  local name=$1 dir=$2 line=$3
  shift 3
  (cd "$dir" && timeout 120 bash "$own_xvfb" 1280x1024x24 "$@" >"$dir/out" 2>"$dir/err")
  local rc=$?
  if [ "$rc" = 124 ]; then
    fail "$name: still running after 120 s"
    return
  fi
  [ "$rc" = 1 ] || fail "$name: exit code $rc, expected 1"
  grep -qxF "$line" "$dir/err" || { fail "$name: no line \"$line\" on stderr"; cat "$dir/err"; }
}

# The tools also read the data.zip beside them, and build/bin holds one: the
# cases without a usable archive run a copy of the renderer standing alone.
mkdir -p "$work/missing" "$work/effect" "$work/track" "$work/frames" "$work/alone"
cp "$bin_dir/verivurid-render" "$work/alone/"
render="$work/alone/verivurid-render"
expect "render without data.zip" "$work/missing" "Loader::loader: Data file not found." \
  "$render" --size 64x36 --out "$work/frames" --time 10

damage "$bin_dir/data.zip" shaders/bloom-final.cgfx "$work/effect/data.zip" || fail "cannot damage the effect"
expect "render with a damaged effect" "$work/effect" "decompressing file error: shaders/bloom-final.cgfx" \
  "$render" --size 64x36 --out "$work/frames" --time 10
[ -z "$(ls "$work/frames")" ] || fail "a frame was written from a damaged archive"

# Cut in half, the archive has no directory left.
head -c "$(($(stat -c %s "$bin_dir/data.zip") / 2))" "$bin_dir/data.zip" >"$work/track/data.zip"
expect "track report with a cut archive" "$work/track" "Loader::loader: Data file not found." \
  "$bin_dir/track-report" --track "$work/track/data.zip" --out "$work/track"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "unattended tools test passed"
