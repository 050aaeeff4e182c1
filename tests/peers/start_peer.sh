#!/usr/bin/env bash
# Starts one test peer on 127.0.0.1 and leaves it running (a CTest fixture's
# setup; stop_peer.sh is its cleanup).
#   start_peer.sh <state dir> <name> <global> <value> <command...>
# The peer's first line of output is its port. Into the state dir go
# <name>.port (the port), <name>.js ("var <global> = <value>;", @PORT@ in the
# value standing for the port, appended to every script test's boot script),
# <name>.pid, and the peer's further output in <name>.log.
set -u
dir=$1 name=$2 global=$3 value=$4
shift 4
mkdir -p "$dir"
# A peer left by a run that was cut short goes first (only ours: the same
# command under the recorded id).
"$(dirname "$0")/stop_peer.sh" "$dir" "$name"

"$@" </dev/null >"$dir/$name.out" 2>"$dir/$name.log" &
pid=$!
echo "$pid" >"$dir/$name.pid"
echo "$*" >"$dir/$name.cmd"

deadline=$((SECONDS + 30 * ${QUILLOMAR_SLOWDOWN:-1}))
port=
while [ -z "$port" ]; do
    port=$(head -n 1 "$dir/$name.out" | tr -d '\r')
    [ -n "$port" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "peer $name ended before it gave its port"
        cat "$dir/$name.log"
        exit 1
    fi
    if [ $SECONDS -ge $deadline ]; then
        echo "peer $name gave no port in time"
        "$(dirname "$0")/stop_peer.sh" "$dir" "$name"
        exit 1
    fi
    sleep 0.05
done
if ! [[ $port =~ ^[0-9]+$ ]]; then
    echo "peer $name said \"$port\" where its port should be"
    "$(dirname "$0")/stop_peer.sh" "$dir" "$name"
    exit 1
fi
echo "$port" >"$dir/$name.port"
echo "var $global = ${value//@PORT@/$port};" >"$dir/$name.js"
echo "peer $name: port $port (pid $pid)"
