#pragma once

// What the network tests share: the ports of the test peers (the CTest
// fixture of tests/CMakeLists.txt starts them and writes each one's port to
// a file), and frames run until a condition holds.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace test_peers {

// The port the peer `name` ("http", "ws", "sio", "closed") took when it
// started; empty when it is not running.
inline std::string port(const char* name) {
    const char* dir = std::getenv("QUILLOMAR_TEST_PEERS");
    std::string port;
    if (dir) std::ifstream(std::string(dir) + "/" + name + ".port") >> port;
    return port;
}

// Runs `frame` until `done` holds, for at most `limit` (stretched on slow
// builds); false when it never did.
inline bool framesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                        std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit * QUILLOMAR_TEST_SLOWDOWN;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test_peers
