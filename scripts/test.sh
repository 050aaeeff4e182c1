#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual
# display (the host runs headless where none can be opened).
#   scripts/test.sh [--sanitize] [--one-process] [ctest arguments...]
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $BUILD_DIR) and runs the suite there; any report fails
# the test that made it.
# --one-process runs only the C++ test programs, each whole in one process
# (no test in a process of its own), so that a test that leaves the process
# changed fails the tests after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
one_process=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) sanitize=1 ;;
        --one-process) export QUILLOMAR_TEST_ONE_PROCESS=1; one_process=(-L one_process) ;;
        *) break ;;
    esac
    shift
done
if [ $sanitize = 1 ]; then
    export BUILD_DIR=${BUILD_DIR:-$root/build-sanitize}
    export CMAKE_EXTRA_ARGS="-DQUILLOMAR_SANITIZE=ON"
    # Reports end the process with a failure; leaks are reported at exit.
    # intercept_tls_get_addr=0: GCC 12's runtime guesses a dynamic TLS
    # block's bounds from the bytes before it, and a wrong guess (a range of
    # terabytes) crashes the leak check at exit. The blocks are still
    # scanned: the leak check takes the dynamic linker's allocations as roots.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
fi
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
run=(ctest --output-on-failure --parallel "$(nproc)" "${one_process[@]}" "$@")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}")
fi
log=$build/Testing/last-run.log
mkdir -p "$(dirname "$log")"
if "${run[@]}" 2>&1 | tee "$log"; then
    exit 0
fi
# The failed cases, last, where a log's tail shows them.
grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sed -E 's/ \([0-9]+ ms\)$//' | sort -u || true
# LeakSanitizer's thread-stopping tracer can still crash at exit (rarely,
# while the GL driver's threads are suspended); the test then fails without
# any report. Such tests, and only they, run once more.
failed=$(wc -l < Testing/Temporary/LastTestsFailed.log 2>/dev/null || echo 0)
internal=$(grep -c "LeakSanitizer has encountered a fatal error" "$log" || true)
if [ $sanitize = 1 ] && [ "$failed" -gt 0 ] && [ "$failed" -le "$internal" ]; then
    echo "Running again the $failed test(s) whose leak check crashed without a report"
    "${run[@]}" --rerun-failed
else
    exit 1
fi
