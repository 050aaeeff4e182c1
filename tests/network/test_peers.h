#pragma once

// What the network tests share: the ports of the test peers (the CTest
// fixture of tests/CMakeLists.txt starts them and writes each one's port to
// a file), the engine's frames, marked so that a delegate can check it is
// called inside one, and frames run until a condition holds.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "2d/Director.h"

namespace test_peers {

// The port the peer `name` ("http", "ws", "sio", "closed") took when it
// started; empty when it is not running.
inline std::string port(const char* name) {
    const char* dir = std::getenv("QUILLOMAR_TEST_PEERS");
    std::string port;
    if (dir) std::ifstream(std::string(dir) + "/" + name + ".port") >> port;
    return port;
}

// Set while frame() runs the engine's frame.
inline bool insideFrame = false;
// The thread the tests run on (the process's main thread).
inline const std::thread::id mainThread = std::this_thread::get_id();

inline void frame() {
    insideFrame = true;
    cocos2d::Director::getInstance()->mainLoop();
    insideFrame = false;
}

// A delegate's call `what` came on the main thread inside a frame, and for
// the `expected` client when one is named.
template <class Client>
void expectDelivered(const std::string& what, const Client* client, const Client* expected) {
    EXPECT_TRUE(insideFrame) << what << " outside a frame";
    EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " off the main thread";
    if (expected) {
        EXPECT_EQ(client, expected) << what;
    }
}

// How many times longer the waits are on slow (sanitized) builds.
constexpr int kSlowdown = QUILLOMAR_TEST_SLOWDOWN;

// Runs `frame` until `done` holds, for at most `limit` (stretched on slow
// builds); false when it never did.
inline bool framesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                        std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit * kSlowdown;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the engine's frames until `done` holds, for at most 20 s (stretched).
inline bool framesUntil(const std::function<bool()>& done) {
    return framesUntil(done, frame, std::chrono::seconds(20));
}

}  // namespace test_peers
