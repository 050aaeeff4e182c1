#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR).
# $CMAKE_EXTRA_ARGS is passed to the configure step (scripts/test.sh
# --sanitize sets -DQUILLOMAR_SANITIZE=ON there); $BUILD_JOBS caps the
# compile jobs on a shared machine (all cores by default). --sanitize, as
# the first argument, builds with AddressSanitizer and UBSan into
# build-sanitize/ (or $BUILD_DIR), as scripts/test.sh --sanitize does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    export BUILD_DIR=${BUILD_DIR:-$root/build-sanitize}
    export CMAKE_EXTRA_ARGS="${CMAKE_EXTRA_ARGS:-} -DQUILLOMAR_SANITIZE=ON"
fi
build=${BUILD_DIR:-$root/build}
# One compiler cache for every checkout of the project: paths are hashed
# relative to the checkout, so a clone in another folder (CI's) reuses what
# this one compiled; precompiled headers are cacheable.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A cached compile is looked up by the hashes of every header it read; the
# inode cache hashes each header once per build rather than once per file
# that includes it (a fifth of the time, with the same hits).
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-1}
# A normal and a sanitized build of every checkout outgrow ccache's 5 GB
# default, which then evicts what the next run needs.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}" "$@"
