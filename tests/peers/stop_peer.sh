#!/usr/bin/env bash
# Stops the test peer that start_peer.sh started (a CTest fixture's cleanup).
#   stop_peer.sh <state dir> <name>
# Only the process recorded under that name, and only while it still runs the
# recorded command, is signalled.
set -u
dir=$1 name=$2
pid=$(cat "$dir/$name.pid" 2>/dev/null)
command=$(cat "$dir/$name.cmd" 2>/dev/null)
rm -f "$dir/$name.pid" "$dir/$name.cmd" "$dir/$name.port" "$dir/$name.js" "$dir/$name.out"
[ -n "$pid" ] || exit 0
running=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
[ "${running% }" = "$command" ] || exit 0
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.05
done
kill -KILL "$pid" 2>/dev/null
exit 0
