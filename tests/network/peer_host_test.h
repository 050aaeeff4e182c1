#pragma once

// A host launched on a test game whose scripts talk to one of the test
// peers: the peer's URL, frames until a script condition holds, and the
// check that the scripts' objects left no pairing or script holder behind.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "conversion_test_fixture.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "test_peers.h"

class PeerHostTest : public LaunchedHostTest {
protected:
    // The peer `name` (as test_peers::port knows it), reached as `scheme`.
    PeerHostTest(const char* name, const char* scheme) : name(name), scheme(scheme) {}

    void SetUp() override {
        LaunchedHostTest::SetUp();
        const std::string port = test_peers::port(name);
        ASSERT_FALSE(port.empty()) << "the " << name << " peer is not running (ctest starts it)";
        peer = std::string(scheme) + "://127.0.0.1:" + port;
        pairings = proxyCount();
        holders = ScriptHolder::liveCount();
    }

    // Runs frames until `done` evaluates to true (or a generous while).
    bool framesUntil(const std::string& done) {
        return test_peers::framesUntil([&] { return eval(done) == "true"; }, [&] { frame(); },
                                       std::chrono::seconds(60));
    }

    // No pairing or script holder is left beyond those at the start.
    void expectNoScriptObjectLeft() {
        EXPECT_EQ(proxyCount(), pairings);
        EXPECT_EQ(ScriptHolder::liveCount(), holders);
    }

    std::string peer;
    std::size_t pairings = 0, holders = 0;

private:
    const char* name;
    const char* scheme;
};
