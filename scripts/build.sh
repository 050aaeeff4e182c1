#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR).
# $CMAKE_EXTRA_ARGS is passed to the configure step (scripts/test.sh
# --sanitize sets -DQUILLOMAR_SANITIZE=ON there); $BUILD_JOBS caps the
# compile jobs on a shared machine (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}" "$@"
