#!/usr/bin/env bash
# The show binary as a person meets it:
#  1. no data.zip, no display: exit 1 at once, the message on stderr, after
#     a line naming the places looked at; started from a folder that holds
#     someone else's (damaged) data.zip, the show opens its own, beside it;
#  2. no data.zip (and a damaged one) under X: the message box appears, no show
#     window opens, OK ends the program with exit 1;
#  3. with data.zip: the settings dialog (if shown) is accepted with Return, the
#     show window opens with its caption, Esc ends it with exit 0;
#  4. with one item of data.zip damaged: its box names the item, OK ends the
#     program with exit 1;
#  5. with an undamaged data.zip holding an effect that no GLSL compiler
#     takes: one "Demo::init" box names the file and the step, its one stderr
#     line says the same, OK ends the program with exit 1.
# Each case runs under an Xvfb of its own.
set -u
bin_dir=$1
show="$bin_dir/verivurid"
work=$(mktemp -d /tmp/vv-spine-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
own_xvfb="$(cd "$(dirname "$0")/../../scripts" && pwd)/own-xvfb.sh"

caption='Quib#35 Verivurid v1.0.0.15 (2008/10/19 00:05:19)'
# The show opens the data.zip beside itself first, and the build puts one
# there: the cases with no data.zip or another one run a copy of the show
# standing alone.
mkdir -p "$work/alone"
cp "$show" "$work/alone/verivurid"
alone="$work/alone/verivurid"

# --- 1. no display ----------------------------------------------------------
mkdir -p "$work/empty"
(cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$alone" >"$work/out1" 2>"$work/err1")
rc=$?
[ "$rc" = 1 ] || fail "no data.zip, no display: exit code $rc, expected 1"
grep -q '^Loader::loader: Data file not found\.$' "$work/err1" || fail "no data.zip: message missing on stderr"
grep -qxF "data.zip: none found at $work/alone/data.zip, $work/empty/data.zip, $work/alone/../share/verivurid/data.zip" \
  "$work/err1" || { fail "no data.zip: the places looked at are not named on stderr"; cat "$work/err1"; }
# Beside the show is its own data.zip: it is opened, and the show goes on to
# the display (there is none) instead of reporting the other one.
mkdir -p "$work/foreign"
head -c 5000 /dev/urandom >"$work/foreign/data.zip"
(cd "$work/foreign" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$show" >"$work/out1b" 2>"$work/err1b")
grep -q 'Loader::loader' "$work/err1b" && fail "a data.zip in the current folder was opened before the show's own"
grep -q . "$work/err1b" || fail "no display: the show said nothing on stderr"

# --- 2. under X: the box, and no show window ----------------------------------
# The driver (tests/support/start_show.sh) accepts the settings dialog if it
# comes, waits for the box, presses Return in it and reports the exit code,
# and whether a show window was ever on screen.
driver="$(cd "$(dirname "$0")/../support" && pwd)/start_show.sh"
# The outer limit is always the longer one (start_show.sh --limit), so a slow
# run ends with the driver's report, exit code included.
box() (  # box FOLDER CAPTION: the driver's report; OK ends the program at once
  export WINDOW="^$2\$" KEY=Return PLAY=0 FINISH=60
  timeout "$(bash "$driver" --limit)" bash "$own_xvfb" 1920x1080x24 bash "$driver" "$1" "${3:-$show}"
)
for variant in missing damaged; do
  dir="$work/$variant"
  mkdir -p "$dir"
  [ "$variant" = damaged ] && head -c 5000 /dev/urandom >"$dir/data.zip"
  out=$(box "$dir" "Loader::loader" "$alone")
  echo "$out" | grep -q 'SHOW_WINDOW_SEEN' && fail "$variant data.zip: a show window opened"
  echo "$out" | grep -q 'NO_WINDOW' && { fail "$variant data.zip: no message box appeared"; cat "$dir/show-err"; }
  echo "$out" | grep -qx 'EXIT=1' || fail "$variant data.zip: expected exit 1, got: $out"
  grep -q 'Data file not found\.' "$dir/show-err" || fail "$variant data.zip: message missing on stderr"
done

# --- 3. with data.zip: the show window and Esc --------------------------------
mkdir -p "$work/show"
cp "$bin_dir/data.zip" "$work/show/"
out=$(timeout "$(bash "$driver" --limit)" bash "$own_xvfb" 1920x1080x24 bash "$driver" "$work/show" "$show")
echo "$out" | grep -qx 'EXIT=0' || { fail "with data.zip: expected the show window and exit 0 on Esc, got: $out"; cat "$work/show/show-err"; }

# --- 4. a damaged item: its box, then exit 1 ----------------------------------
# One effect's deflate data is scrambled in a copy of data.zip; loading must
# stop with the item's "decompressing file error" box, never crash.
mkdir -p "$work/broken"
perl -e '
  local $/; open(my $in, "<:raw", $ARGV[0]) or die; my $zip = <$in>;
  my $name = "shaders/bloom-final.cgfx";
  my $at = index($zip, $name); die "item not found\n" if $at < 30;
  my $extra = unpack("v", substr($zip, $at - 2, 2));
  my $data = $at + length($name) + $extra;
  substr($zip, $data + 5 + $_, 1) ^= "\x5A" for 0 .. 39;
  open(my $out, ">:raw", $ARGV[1]) or die; print $out $zip;
' "$bin_dir/data.zip" "$work/broken/data.zip" || fail "could not build the damaged data.zip"
out=$(box "$work/broken" "decompressing file error" "$alone")
echo "$out" | grep -q 'NO_WINDOW' && fail "damaged item: no \"decompressing file error\" box"
echo "$out" | grep -qx 'EXIT=1' || { fail "damaged item: expected exit 1, got: $out"; cat "$work/broken/show-err"; }
grep -q '^decompressing file error: shaders/bloom-final.cgfx$' "$work/broken/show-err" || fail "damaged item: message missing on stderr"

# --- 5. an effect the compiler refuses: the box names it, then exit 1 --------
# Every program of the environment effect gets a type error; the archive is
# rewritten whole, so it is sound and only the effect's GLSL is wrong.
mkdir -p "$work/refused"
python3 - "$bin_dir/data.zip" "$work/refused/data.zip" <<'PY' || fail "could not build the archive with a refused effect"
import sys, zipfile
name = 'shaders/cube_env.cgfx'
with zipfile.ZipFile(sys.argv[1]) as source, zipfile.ZipFile(sys.argv[2], 'w') as target:
    for info in source.infolist():
        data = source.read(info)
        if info.filename == name:
            text = data.decode()
            assert text.count('void main() {') >= 2
            data = text.replace('void main() {', 'void main() { float refused = vec2(1.0);').encode()
        target.writestr(info, data)
PY
out=$(box "$work/refused" "Demo::init" "$alone")
echo "$out" | grep -q 'NO_WINDOW' && fail "refused effect: no \"Demo::init\" box"
echo "$out" | grep -qx 'EXIT=1' || { fail "refused effect: expected exit 1, got: $out"; cat "$work/refused/show-err"; }
[ "$(grep -c '^Demo::init: ' "$work/refused/show-err")" = 1 ] &&
  grep -qx 'Demo::init: shaders/cube_env.cgfx: compile failed.' "$work/refused/show-err" ||
  { fail "refused effect: not one line naming the file and the step on stderr"; cat "$work/refused/show-err"; }

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "spine process test passed"
