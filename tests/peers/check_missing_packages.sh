#!/usr/bin/env bash
# A peer whose npm packages are not installed fails to start with one line
# that names the step that installs them (copies of the Node.js peers, in a
# folder without node_modules).
#   check_missing_packages.sh <node>
set -u
node=$1
peers=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$peers"/ws_peer.js "$peers"/sio_peer.js "$peers"/require_package.js "$dir/"
status=0
for peer in ws sio; do
    out=$("$peers/start_peer.sh" "$dir/state" "$peer" X 0 "$node" "$dir/${peer}_peer.js" 2>&1)
    code=$?
    echo "$out"
    if [ $code = 0 ]; then
        echo "FAILED: peer $peer started without its packages"
        status=1
    elif ! grep -q 'run "npm ci" there' <<<"$out"; then
        echo "FAILED: peer $peer did not name the missing step"
        status=1
    fi
done
exit $status
