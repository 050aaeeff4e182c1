#pragma once

// The offscreen runs of the GL tests (CTest's offscreen.*) set
// QUILLOMAR_TEST_OFFSCREEN=1: the tests then find no display (see
// offscreen_environment.cpp) and draw through Mesa's surfaceless EGL, and a
// test that finds no GL fails instead of skipping, since the runs exist to
// draw what a window does and a skip would hide a difference between them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool offscreenRun() {
    const char* offscreen = std::getenv("QUILLOMAR_TEST_OFFSCREEN");
    return offscreen && std::strcmp(offscreen, "1") == 0;
}

// Skips (or fails, in an offscreen run) the test, saying why.
#define SKIP_WITHOUT_GL(why)                                                    \
    do {                                                                        \
        if (offscreenRun()) FAIL() << why << ", though the offscreen run draws"; \
        GTEST_SKIP() << why;                                                    \
    } while (0)
