#!/usr/bin/env bash
# Takes the README's picture: builds the host, runs the bundled sample under
# a virtual display (or the one there is) and saves the frame drawn a second
# into the game to docs/sample.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target quillomar
mkdir -p "$root/docs"
rm -f "$root/docs/sample.png"
cd "$root/sample"
run=(env QUILLOMAR_SCREENSHOT="$root/docs/sample.png" "$build/quillomar")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
else
    "${run[@]}"
fi
[ -s "$root/docs/sample.png" ] || { echo "screenshot.sh: no picture was saved" >&2; exit 1; }
echo "screenshot.sh: wrote docs/sample.png"
