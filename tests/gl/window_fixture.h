#pragma once

// Tests that draw scenes into a window of their own size and read its pixels
// back: the window is the director's view, and the test skips, saying so,
// when no display can open one.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"
#include "needs_gl.h"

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

    cocos2d::Director* director = nullptr;
    cocos2d::Renderer* renderer = nullptr;
};
