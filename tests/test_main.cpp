// The test programs' main. Run as CTest runs them, with --fork-each=SECONDS,
// each selected test runs in a child process of its own, forked once the
// program has started: no test sees what another left behind (singletons,
// caches, the working directory), as with a process per test, but the
// program is loaded, relocated and initialised once. That start is most of
// a short test's time, above all under the sanitizers. A test still running
// after SECONDS is killed and fails. Without the option, gtest's own main.
#include <fnmatch.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A child whose one test was skipped ends with this status.
constexpr int kSkipped = 77;

// gtest's filter: positive patterns, then after a '-' negative ones, each
// list separated by ':'; '*' and '?' match any characters.
bool matchesAny(const std::string& patterns, const std::string& name) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool selected(const std::string& filter, const std::string& name) {
    const std::size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
    return matchesAny(positive.empty() ? "*" : positive, name) && !matchesAny(negative, name);
}

std::vector<std::string> selectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool disabledToo = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            const std::string name = std::string(suite.name()) + "." + test.name();
            const bool disabled = std::strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                                  std::strncmp(test.name(), "DISABLED_", 9) == 0;
            if ((!disabled || disabledToo) && selected(filter, name)) names.push_back(name);
        }
    }
    return names;
}

// Set once the child's test has returned.
bool testReturned = false;
int childStatus = 0;

// The child's last exit handler. A test that ended its process from inside
// (exit, from the code it runs) has not passed, whatever its status. Under
// the sanitizers it runs after what the test started was shut down (the JS
// engine, singletons made during the test: their exit handlers came later,
// so they run first), checks for leaks and ends the process: what the
// sanitizer would do next (unregister the globals of every object file,
// writing their shadow, which the fork shares) was half of a child's time.
void endChild() {
    if (!testReturned) {
        std::fflush(nullptr);
        std::fprintf(stderr, "[fork-each] the test ended its own process\n");
        _exit(1);
    }
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();  // with leaks found it ends the process, failing
    std::fflush(nullptr);
    _exit(childStatus);
#endif
}

[[noreturn]] void runInChild(const std::string& name) {
    // Nothing outlives a runner that CTest kills.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::atexit(endChild);
    GTEST_FLAG_SET(filter, name);
    const int failed = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    childStatus = failed ? 1 : unit.skipped_test_count() > 0 ? kSkipped : 0;
    testReturned = true;
    // exit, not _exit: what the test started shuts down, and is checked for
    // leaks, at exit.
    std::exit(childStatus);
}

// The child's wait status, or -1 when it ran past `seconds` (it is killed).
int waitFor(pid_t child, int seconds) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        int polled;
        while ((polled = poll(&ready, 1, seconds * 1000)) < 0 && errno == EINTR) {
        }
        close(pidfd);
        if (polled == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return -1;
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string describe(int status, int seconds) {
    if (status == -1) return "still running after " + std::to_string(seconds) + " s";
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

int runEachInItsOwnProcess(int seconds) {
    const std::vector<std::string> names = selectedTests();
    std::vector<std::string> failures;
    int skipped = 0;
    for (const std::string& name : names) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) runInChild(name);
        const int status = waitFor(child, seconds);
        if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
            ++skipped;
        } else if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failures.push_back(name + " (" + describe(status, seconds) + ")");
        }
    }
    if (failures.empty() && !names.empty() && skipped == static_cast<int>(names.size())) {
        std::printf("[fork-each] all tests skipped (%zu)\n", names.size());
        return 0;
    }
    std::printf("[fork-each] %zu %s, each in its own process: %zu failed, %d skipped\n", names.size(),
                names.size() == 1 ? "test" : "tests", failures.size(), skipped);
    for (const std::string& failure : failures) std::printf("[fork-each] FAILED %s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fork-each=", 12) == 0) {
            seconds = std::atoi(argv[i] + 12);
            for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    if (seconds <= 0 || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    return runEachInItsOwnProcess(seconds);
}
