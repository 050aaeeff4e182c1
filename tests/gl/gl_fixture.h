#pragma once

// Tests that read GL's own state back: they need a window with a GL context
// (Xvfb will do) and skip, saying so, when none opens.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "needs_gl.h"

// Every kind of uniform the setters reach, all of them in use.
inline const char* const kAllUniformsVertex = R"(attribute vec4 a_position;
attribute vec2 a_extra;
uniform float u_float;
uniform int u_int;
uniform vec2 u_vec2;
uniform vec3 u_vec3;
uniform vec4 u_vec4;
uniform ivec2 u_ivec2;
uniform ivec3 u_ivec3;
uniform ivec4 u_ivec4;
uniform ivec2 u_ivec2s[2];
uniform ivec3 u_ivec3s[2];
uniform ivec4 u_ivec4s[2];
uniform float u_floats[3];
uniform vec2 u_vec2s[3];
uniform vec3 u_vec3s[2];
uniform vec4 u_vec4s[2];
uniform mat2 u_mat2;
uniform mat3 u_mat3;
uniform mat4 u_mat4;
varying vec4 v_sum;
void main() {
    float s = u_float + float(u_int) + u_vec2.x + u_vec3.x + u_vec4.x
            + float(u_ivec2.x + u_ivec3.x + u_ivec4.x)
            + float(u_ivec2s[1].x + u_ivec3s[1].x + u_ivec4s[1].x)
            + u_floats[2] + u_vec2s[2].x + u_vec3s[1].x + u_vec4s[1].x
            + u_mat2[1].x + u_mat3[2].x + u_mat4[3].x + a_extra.x;
    v_sum = vec4(s) + CC_PMatrix[0] + CC_MVMatrix[0] + CC_NormalMatrix[0].xyzx;
    gl_Position = CC_MVPMatrix * a_position;
}
)";
inline const char* const kAllUniformsFragment = R"(varying vec4 v_sum;
uniform sampler2D u_texture;
uniform sampler2D u_other;
void main() {
    gl_FragColor = v_sum + texture2D(u_texture, vec2(0.0)) + texture2D(u_other, vec2(0.0))
                 + texture2D(CC_Texture0, vec2(0.0)) + texture2D(CC_Texture1, vec2(0.0));
}
)";

// Distinct values for the setters to set.
inline const float kFloats[] = {0.5f, 1.5f, 2.5f,  3.5f,  4.5f,  5.5f,  6.5f,  7.5f,
                                8.5f, 9.5f, 10.5f, 11.5f, 12.5f, 13.5f, 14.5f, 15.5f};
inline std::vector<float> firstFloats(int n) { return std::vector<float>(kFloats, kFloats + n); }

// The floats (or ints, as floats) of `components` per element of a uniform,
// read from GL element by element.
inline std::vector<float> readUniform(GLuint program, const std::string& name, int components, int elements,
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

class ProgramGL : public ::testing::Test {
protected:
    static constexpr int kWindowSize = 64;

    void SetUp() override {
        cocos2d::GLViewImpl* view =
            cocos2d::GLViewImpl::createWithRect("program_gl_test", cocos2d::Rect(0, 0, kWindowSize, kWindowSize));
        if (!view->isOpenGLReady()) SKIP_WITHOUT_GL("no display: GL program tests skipped");
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->setOpenGLView(view);
        director->resetMatrixStack();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        cocos2d::GLProgramStateCache::destroyInstance();
        cocos2d::GLProgramCache::destroyInstance();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        cocos2d::GL::invalidateStateCache();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A linked program with its uniforms updated, held by the test's pool.
    static cocos2d::GLProgram* program(const char* vertex, const char* fragment) {
        cocos2d::GLProgram* p = cocos2d::GLProgram::createWithByteArrays(vertex, fragment);
        EXPECT_NE(p, nullptr) << "does not compile or link";
        return p;
    }

    // The colour at the window's centre after a draw.
    static std::vector<int> centrePixel() {
        unsigned char rgba[4] = {};
        glReadPixels(kWindowSize / 2, kWindowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};
