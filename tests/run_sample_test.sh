#!/usr/bin/env bash
# Runs the bundled sample game to its own end: it must enter its scene, make
# its block a sprite of its sheet, move it to an edge, drop a physics sprite
# onto a floor, end itself with status 0, and open a real window when a
# display is there.
#   run_sample_test.sh binary sample [offscreen]
# With "offscreen" it runs without a display: it must then draw offscreen
# (Mesa's surfaceless EGL) and save a frame read back from there.
set -u
binary=$1
sample=$2
mode=${3:-}
cd "$sample" || exit 1
# A data home of its own, left behind with nothing in the user's.
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
frame="$data_home/frame.png"
if [ "$mode" = offscreen ]; then
  # Mesa's EGL driver is unloaded at exit, leaving allocations the leak check
  # cannot place in any module, so no suppression can name them; the windowed
  # run (sample.runs) keeps the leak check on the host.
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$data_home" QUILLOMAR_SCREENSHOT="$frame" \
           ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$binary" 2>&1)
else
  output=$(XDG_DATA_HOME="$data_home" timeout 60 "$binary" 2>&1)
fi
status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
grep -q "Quillomar sample: scene entered" <<<"$output" || { echo "FAIL: the scene was not entered"; exit 1; }
grep -q "the block is a 60x60 sprite from its sheet" <<<"$output" || { echo "FAIL: the block is no sprite of its sheet"; exit 1; }
grep -q "the block glows with a sun of [1-9][0-9]* particles" <<<"$output" || { echo "FAIL: no particle sun"; exit 1; }
grep -q "the caption reads Quillomar at the top left" <<<"$output" || { echo "FAIL: no caption"; exit 1; }
# A physics sprite falls onto a Chipmunk floor, which stops it.
grep -q "the crate landed on the floor at y = 1[0-9][0-9]$" <<<"$output" || { echo "FAIL: the crate never landed"; exit 1; }
# A skeleton plays its walk; its listeners hear it start, step and loop.
grep -q "the walker started walking on track 0" <<<"$output" || { echo "FAIL: the walker never started"; exit 1; }
grep -q "the walker stepped left" <<<"$output" || { echo "FAIL: the walker never stepped"; exit 1; }
grep -q "the walker completed pass [1-9]" <<<"$output" || { echo "FAIL: the walker never completed a pass"; exit 1; }
# The block's moves end in a script callback at the edge.
grep -q "reached an edge [1-9][0-9]* times" <<<"$output" || { echo "FAIL: the block never reached an edge"; exit 1; }
# The GL node's "draw" runs wherever there is GL to draw with.
if [ "$mode" = offscreen ] || { [ -n "${DISPLAY:-}" ] && ! grep -q "running headless" <<<"$output"; }; then
  grep -q "the GL node drew its triangle" <<<"$output" || { echo "FAIL: the GL node drew nothing"; exit 1; }
fi
if [ "$mode" = offscreen ]; then
  grep -q "drawing offscreen" <<<"$output" || { echo "FAIL: no offscreen context"; exit 1; }
  grep -q "saved the frame to $frame" <<<"$output" || { echo "FAIL: no frame saved"; exit 1; }
  [ -s "$frame" ] || { echo "FAIL: the frame's file is empty"; exit 1; }
elif [ -n "${DISPLAY:-}" ] && grep -q "running headless" <<<"$output"; then
  echo "FAIL: a display is there but no window was opened"
  exit 1
fi
echo "sample ran to its end"
