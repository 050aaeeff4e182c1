#pragma once

// A loopback peer (tests/peers/) as a child process of a test or benchmark:
// started with the object, it prints its port on its first line; stopped
// with the object, or when the process that started it dies.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "build_paths.h"

class StartedPeer {
public:
    // `interpreter` runs `script` (under tests/peers/); the peer's address is
    // `scheme`://127.0.0.1:<port>. `quiet` sends its request log to
    // /dev/null.
    StartedPeer(const char* interpreter, const char* script, const char* scheme, bool quiet = false) {
        int out[2];
        if (pipe(out) != 0) std::abort();
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid < 0) std::abort();
        if (_pid == 0) {
            // A test that crashes leaves no peer behind.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(0);
            dup2(out[1], STDOUT_FILENO);
            if (int null = quiet ? open("/dev/null", O_WRONLY) : -1; null >= 0) dup2(null, STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string path = std::string(build_paths::peersDir) + "/" + script;
            execl(interpreter, interpreter, path.c_str(), "--lifetime", "900", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[32] = {};
        if (!lines || !std::fgets(line, sizeof line, lines) || std::atoi(line) <= 0) {
            std::fprintf(stderr, "the peer %s gave no port (scripts/setup.sh installs what it needs)\n", script);
            std::exit(1);
        }
        std::fclose(lines);
        _url = std::string(scheme) + "://127.0.0.1:" + std::to_string(std::atoi(line));
    }
    ~StartedPeer() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    StartedPeer(const StartedPeer&) = delete;
    StartedPeer& operator=(const StartedPeer&) = delete;

    const std::string& url() const { return _url; }

private:
    pid_t _pid = -1;
    std::string _url;
};
