#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual
# display (the host runs headless where none can be opened).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
run=(ctest --output-on-failure --parallel "$(nproc)" "$@")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
else
    "${run[@]}"
fi
