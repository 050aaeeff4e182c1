#!/usr/bin/env bash
# Installs what is missing, builds the host and runs the bundled sample game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target quillomar
cd "$root/sample"
exec "$build/quillomar"
