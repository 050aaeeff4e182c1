#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the project needs that are not
# installed yet. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache lld python3-minimal
    libmozjs-102-dev
    libglfw3-dev libx11-dev libxrandr-dev libglew-dev libgl1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0
    libexpat1-dev libre2-dev zlib1g-dev rapidjson-dev libutfcpp-dev
    libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libopenal-dev libsndfile1-dev
    libsqlite3-dev libcurl4-openssl-dev libwebsockets-dev libssl-dev
    python3
    libgtest-dev
    libchipmunk-dev
    libtinyobjloader-dev
    libbullet-dev
    librecast-dev
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The WebSocket and Socket.IO test peers run on Node.js: Debian's, unless the machine has
# a node and npm of its own already.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test peers' npm packages, as their lockfile pins them.
peers=$(cd "$(dirname "$0")/../tests/peers" && pwd)
# Again when the lockfile has changed since the last install.
if [ ! -d "$peers/node_modules" ] || [ "$peers/package-lock.json" -nt "$peers/node_modules/.package-lock.json" ]; then
    (cd "$peers" && npm ci --no-audit --no-fund --loglevel=error)
fi
