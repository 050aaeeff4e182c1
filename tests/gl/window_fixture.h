#pragma once

// Tests that draw scenes into a window of their own size and read its pixels
// back: the window is the director's view, and the test skips, saying so,
// when no display can open one.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "2d/Node.h"
#include "renderer/Renderer.h"
#include "needs_gl.h"

// The side of most tests' square window, in pixels.
constexpr int kWindow = 64;

class WindowGL : public ::testing::Test {
protected:
    // Call last in SetUp: it may skip the test.
    void openWindow(const char* name, int wide, int high) {
        cocos2d::GLViewImpl* view = cocos2d::GLViewImpl::createWithRect(name, cocos2d::Rect(0, 0, wide, high));
        if (!view->isOpenGLReady()) SKIP_WITHOUT_GL("no display: " << name << " skipped");
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(view);
        renderer = director->getRenderer();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        director->end();
        director->mainLoop();
    }

    // Draws `root` alone, on black, through the director's renderer.
    void draw(cocos2d::Node* root) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        root->visit(renderer, cocos2d::Mat4::IDENTITY, 0);
        renderer->render();
    }

    // The window's pixel (x, y), from the bottom left: RGBA, or RGB alone.
    static std::array<int, 4> pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    static std::array<int, 3> rgb(int x, int y) {
        const std::array<int, 4> p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Whether pixel (x, y) is the colour (r, g, b), each channel within 30.
    static bool pixelIs(int x, int y, int r, int g, int b) {
        const std::array<int, 4> p = pixel(x, y);
        auto near = [](int value, int wanted) { return value > wanted - 30 && value < wanted + 30; };
        return near(p[0], r) && near(p[1], g) && near(p[2], b);
    }
    static bool redAt(int x, int y) { return pixelIs(x, y, 255, 0, 0); }
    static bool greenAt(int x, int y) { return pixelIs(x, y, 0, 255, 0); }
    static bool blackAt(int x, int y) { return pixelIs(x, y, 0, 0, 0); }

    cocos2d::Director* director = nullptr;
    cocos2d::Renderer* renderer = nullptr;
};
