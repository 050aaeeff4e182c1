#!/usr/bin/env bash
# The test runner (tests/test_main.cpp) against tests whose outcomes are
# known (known_outcomes.cpp): a failure of any kind is counted and named,
# and fails the run; skipped tests are told apart; each test starts afresh.
#   check_runner.sh <known_outcomes program> <1 when leaks are checked>
set -u
program=$1 leaks_checked=$2
fail() {
    echo "$1"
    echo "--- output"
    echo "$out"
    exit 1
}
run() {
    out=$("$program" --fork-each=5 "$@" 2>&1)
    status=$?
}
expect() { grep -qF -- "$1" <<<"$out" || fail "missing: $1"; }

run --gtest_filter='Known.*'
[ "$status" -ne 0 ] || fail "failing tests, yet the run passed"
expect "[fork-each] 7 tests, each in its own process: 4 failed, 1 skipped"
expect "[fork-each] FAILED Known.FailsAnExpectation (exit status 1)"
expect "[fork-each] FAILED Known.Aborts (killed by Aborted)"
expect "[fork-each] FAILED Known.Hangs (still running after 5 s)"
expect "[fork-each] FAILED Known.EndsItsProcess (exit status 1)"
expect "[fork-each] the test ended its own process"

run --gtest_filter='Known.*-Known.Fails*:Known.Aborts:Known.Hangs:Known.EndsItsProcess'
[ "$status" -eq 0 ] || fail "passing and skipped tests, yet the run failed"
expect "[fork-each] 3 tests, each in its own process: 0 failed, 1 skipped"

run --gtest_filter='Known.Skips'
[ "$status" -eq 0 ] || fail "a skipped test, yet the run failed"
expect "[fork-each] all tests skipped (1)"

run --gtest_filter='Leaks.*'
if [ "$leaks_checked" = 1 ]; then
    [ "$status" -ne 0 ] || fail "a leak, yet the run passed"
    expect "[fork-each] FAILED Leaks.Leaks"
    expect "detected memory leaks"
else
    [ "$status" -eq 0 ] || fail "no leak check here, yet the run failed"
fi
echo "the runner reported every known outcome"
