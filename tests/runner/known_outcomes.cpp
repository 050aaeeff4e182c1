// Tests whose outcomes are known, for the check of the test runner
// (check_runner.sh): most of them fail on purpose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int runs = 0;

TEST(Known, Passes) { EXPECT_EQ(runs++, 0); }
// In a process of its own, it never sees what the previous test changed.
TEST(Known, PassesInAFreshProcess) { EXPECT_EQ(runs++, 0); }
TEST(Known, Skips) { GTEST_SKIP() << "on purpose"; }
TEST(Known, FailsAnExpectation) { EXPECT_EQ(1, 2); }
TEST(Known, Aborts) { std::abort(); }
TEST(Known, Hangs) { sleep(600); }
TEST(Known, EndsItsProcess) { std::exit(0); }
// Fails only where leaks are checked (the sanitized build).
TEST(Leaks, Leaks) { EXPECT_NE(new int[4], nullptr); }

}  // namespace
