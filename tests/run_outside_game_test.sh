#!/usr/bin/env bash
# Started in a folder that is no game folder, the host says so in one line on
# standard error, writes nothing else, and ends with a failure status.
set -u
binary=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
XDG_DATA_HOME="$folder/.data-home" timeout 30 "$binary" >stdout.txt 2>stderr.txt
status=$?
cat stdout.txt stderr.txt
[ "$status" -ne 0 ] || { echo "FAIL: exit status 0"; exit 1; }
[ "$status" -ne 124 ] || { echo "FAIL: still running"; exit 1; }
[ ! -s stdout.txt ] || { echo "FAIL: standard output is not empty"; exit 1; }
[ "$(wc -l < stderr.txt)" -eq 1 ] || { echo "FAIL: not exactly one line on standard error"; exit 1; }
grep -q "script/jsb_prepare.js" stderr.txt || { echo "FAIL: the line does not name script/jsb_prepare.js"; exit 1; }
echo "refused outside a game folder"
