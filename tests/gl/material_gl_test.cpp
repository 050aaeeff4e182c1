// A material file read on the host's GL context: its pass's program compiles,
// and binding the pass from a script sets the uniform values the file gives
// and the render state it asks for, read back from GL.
#include "game_fixture.h"
#include "gl_fixture.h"
#include "needs_gl.h"

using namespace cocos2d;

namespace {

// Each uniform feeds v_sum because a linker may drop unused ones, which could then not be read
// back. One component is enough to keep a whole vector, hence u_vec2.x and u_vec3.x; u_mat4[3] is
// the matrix's fourth column.
const char* const kVertex = R"(attribute vec4 a_position;
uniform float u_float;
uniform int u_int;
uniform vec2 u_vec2;
uniform vec3 u_vec3;
uniform vec4 u_vec4;
uniform mat4 u_mat4;
varying vec4 v_sum;
void main() {
    v_sum = vec4(u_float + float(u_int) + u_vec2.x + u_vec3.x) + u_vec4 + u_mat4[3];
    gl_Position = CC_MVPMatrix * a_position;
}
)";
// Writing v_sum to the output keeps the varying, and with it the uniforms it sums, in use.
const char* const kFragment = R"(varying vec4 v_sum;
void main() {
    gl_FragColor = v_sum;
}
)";
// The float uniforms count up from 0.5 in steps of 1, so firstFloats(n) can give the expected
// values of each. Halves are exact in binary, which allows comparing without a tolerance. The
// shader names must match the files that SetUp() writes.
const char* const kMaterial = R"(material lit {
    technique only {
        pass {
            shader {
                vertexShader = lit.vsh
                fragmentShader = lit.fsh
                u_float = 0.5
                u_int = -7
                u_vec2 = 0.5, 1.5
                u_vec3 = 0.5, 1.5, 2.5
                u_vec4 = 0.5, 1.5, 2.5, 3.5
                u_mat4 = 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5
            }
            renderState {
                blend = true
                blendSrc = GL_SRC_ALPHA
                blendDst = GL_ONE_MINUS_SRC_ALPHA
                depthTest = true
            }
        }
    }
}
)";

class MaterialGL : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        // The macro returns from SetUp(), and gtest then leaves out the test body, so no GL call
        // below is made without a context.
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: material tests skipped");
        game.write("lit.vsh", kVertex);
        game.write("lit.fsh", kFragment);
        game.write("lit.material", kMaterial);
    }
};

TEST_F(MaterialGL, BindingThePassSetsTheFilesUniformsAndState) {
    // `m`, `t` and `p` are script globals: the later eval() calls reach the same pass through `p`.
    // The array is joined so that one string carries the technique count, the technique's name and
    // the pass count.
    ASSERT_EQ(eval("var m = cc.Material.createWithFilename('lit.material');"
                   "var t = m.getTechnique(); var p = t.getPassByIndex(0);"
                   "[m.getTechniqueCount(), t.getName(), t.getPassCount()].join()"),
              "1,only,1");
    // The script's result arrives as text, so the program's number is parsed before use; GL never
    // gives 0 to a real program.
    std::string name = eval("p.getGLProgramState().getGLProgram().getProgram()");
    GLuint program = static_cast<GLuint>(std::stoul(name));
    ASSERT_GT(program, 0u) << "the program compiled and linked";
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    // Both states start off, so finding them on later shows that bind() enabled them. These calls
    // go past the engine's state cache, which is therefore invalidated; otherwise bind() could
    // trust stale entries and leave out a change.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    GL::invalidateStateCache();
    // The argument is the identity matrix as 16 numbers. Binding comes before any read-back
    // because it is the step under test that sends the uniforms to the program.
    EXPECT_EQ(eval("p.bind([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])"), "undefined");
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program);
    // `integers` is set for u_int alone, yet its expected value is kept as a float like the rest;
    // -7 is exact in either form.
    struct Case {
        const char* uniform;
        int components;
        bool integers;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"u_float", 1, false, firstFloats(1)}, {"u_int", 1, true, {-7}},
        {"u_vec2", 2, false, firstFloats(2)},  {"u_vec3", 3, false, firstFloats(3)},
        {"u_vec4", 4, false, firstFloats(4)},  {"u_mat4", 16, false, firstFloats(16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readUniform(program, c.uniform, c.components, 1, c.integers), c.expected) << c.uniform;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);

    // Unbinding returns to the default settings.
    EXPECT_EQ(eval("p.unbind()"), "undefined");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // GL keeps an error flag until it is read, so this one check at the end also covers the
    // earlier calls of the test, the uniform reads included.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
