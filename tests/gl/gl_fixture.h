#pragma once

// Tests that read GL's own state back: they need a window with a GL context
// (Xvfb will do) and skip, saying so, when none opens.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "platform/GLViewImpl.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"

class GLTest : public ::testing::Test {
protected:
    static constexpr int kWindowSize = 64;

    void SetUp() override {
        if (!window()) GTEST_SKIP() << "no window with a GL context could be opened (no display?): GL read-back skipped";
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->resetMatrixStack();
        glViewport(0, 0, kWindowSize, kWindowSize);
    }

    void TearDown() override {
        if (!window()) return;
        cocos2d::GLProgramStateCache::destroyInstance();
        cocos2d::GLProgramCache::destroyInstance();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        cocos2d::GL::invalidateStateCache();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // One window for the whole process, kept to its end.
    static cocos2d::GLViewImpl* window() {
        static cocos2d::GLViewImpl* view = [] {
            auto* v = cocos2d::GLViewImpl::createWithRect("gl_tests", cocos2d::Rect(0, 0, kWindowSize, kWindowSize));
            v->retain();
            return v;
        }();
        return view->isHeadless() ? nullptr : view;
    }

    // A linked program with its uniforms updated, held by the test's pool.
    static cocos2d::GLProgram* program(const char* vertex, const char* fragment) {
        cocos2d::GLProgram* p = cocos2d::GLProgram::createWithByteArrays(vertex, fragment);
        EXPECT_NE(p, nullptr) << "does not compile or link";
        return p;
    }

    // The floats (or ints, as floats) of `components` per element of a
    // uniform, read from GL element by element.
    static std::vector<float> readUniform(GLuint program, const std::string& name, int components, int elements,
                                          bool integers) {
        std::vector<float> values;
        for (int e = 0; e < elements; ++e) {
            std::string element = elements > 1 ? name + "[" + std::to_string(e) + "]" : name;
            GLint location = glGetUniformLocation(program, element.c_str());
            EXPECT_GE(location, 0) << element;
            if (integers) {
                GLint buffer[16] = {};
                glGetUniformiv(program, location, buffer);
                values.insert(values.end(), buffer, buffer + components);
            } else {
                GLfloat buffer[16] = {};
                glGetUniformfv(program, location, buffer);
                values.insert(values.end(), buffer, buffer + components);
            }
        }
        return values;
    }

    // The colour at the window's centre after a draw.
    static std::vector<int> centrePixel() {
        unsigned char rgba[4] = {};
        glReadPixels(kWindowSize / 2, kWindowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};
