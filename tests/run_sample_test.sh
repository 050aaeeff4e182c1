#!/usr/bin/env bash
# Runs the bundled sample game to its own end: it must enter its scene, make
# its block a sprite of its sheet, move it to an edge, end itself with status
# 0, and open a real window when a display is there.
set -u
binary=$1
sample=$2
cd "$sample" || exit 1
# A data home of its own, left behind with nothing in the user's.
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
output=$(XDG_DATA_HOME="$data_home" timeout 60 "$binary" 2>&1)
status=$?
printf '%s\n' "$output"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
grep -q "Quillomar sample: scene entered" <<<"$output" || { echo "FAIL: the scene was not entered"; exit 1; }
grep -q "the block is a 60x60 sprite from its sheet" <<<"$output" || { echo "FAIL: the block is no sprite of its sheet"; exit 1; }
# The block's moves end in a script callback at the edge.
grep -q "reached an edge [1-9][0-9]* times" <<<"$output" || { echo "FAIL: the block never reached an edge"; exit 1; }
if [ -n "${DISPLAY:-}" ] && grep -q "running headless" <<<"$output"; then
  echo "FAIL: a display is there but no window was opened"
  exit 1
fi
echo "sample ran to its end"
