// Uniform values a script sets through every setter form of cc.GLProgram and
// cc.GLProgramState, read back from GL: the host's window gives the context.
#include "base/AutoreleasePool.h"
#include "game_fixture.h"
#include "gl_fixture.h"
#include "needs_gl.h"

using namespace cocos2d;

namespace {

// Builds one program from shader files and keeps it in the script as `p`, with helpers for the
// cases. The tests that set values replace `p` for each case through `freshProgram`, run the
// case's script and compare what `readUniform` finds in GL with the expected numbers.
class ScriptUniformsGL : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: script uniform tests skipped");
        // The sources must be written before the script below loads them by file name.
        game.write("all.vsh", kAllUniformsVertex);
        game.write("all.fsh", kAllUniformsFragment);
        // The retain keeps `p` alive between evals; it is paired with the release in TearDown or
        // in `freshProgram`.
        ASSERT_EQ(eval("var p = cc.GLProgram.create('all.vsh', 'all.fsh'); p.retain();"
                       "[p.link(), p.getProgram() > 0].join()"),
                  "true,true");
        // `I` is the identity matrix that `apply` is given. `M` counts up from 0.5 in steps of 1,
        // so its first n numbers are what `firstFloats(n)` expects. `loc` looks `p` up at each
        // call, so it follows the program when `freshProgram` replaces it.
        eval("p.updateUniforms(); var I = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];"
             "var M = [0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5];"
             "function loc(name) { return p.getUniformLocation(name); }");
        program = static_cast<GLuint>(std::stoul(eval("p.getProgram()")));
    }
    void TearDown() override {
        // After a skip there may be no `p` in the script to release.
        if (!IsSkipped()) eval("p.release()");
        LaunchedHostTest::TearDown();
    }
    // `p` made anew, so that GL holds each of its uniforms at zero: a case
    // shows its own write.
    GLuint freshProgram() {
        // Linking sets uniforms to zero. The old program is released first and the new one
        // retained, so exactly one retain is left for TearDown. The `program` field is not
        // updated: read back through the returned name.
        eval("p.release(); p = cc.GLProgram.create('all.vsh', 'all.fsh'); p.retain(); p.link(); p.updateUniforms();");
        return static_cast<GLuint>(std::stoul(eval("p.getProgram()")));
    }
    // The GL name of the program SetUp made; it no longer names `p` once `freshProgram` has run.
    GLuint program = 0;
};

// One script call and the uniform it should change. `expected` holds `components` times `elements`
// numbers, as floats even when `integers` selects an integer read: three vec2 elements make six.
struct ScriptCase {
    const char* script;
    const char* uniform;
    int components;
    int elements;
    bool integers;
    std::vector<float> expected;
};

TEST_F(ScriptUniformsGL, UniformLocationsAreGLs) {
    // Compares both script routes to a location, `getUniformLocation` and the `location` of
    // `getUniform`, with GL's own answer.
    for (const char* name : {"u_float", "u_vec4", "u_vec2s", "u_mat4", "u_texture"}) {
        std::string script = std::string("loc('") + name + "')";
        EXPECT_EQ(eval(script), std::to_string(glGetUniformLocation(program, name))) << name;
        EXPECT_EQ(eval(std::string("p.getUniform('") + name + "').location"), eval(script)) << name;
    }
}

// The program's setters set GL at once; each case on a new program.
TEST_F(ScriptUniformsGL, ProgramSettersReadBack) {
    // The quoted numbers check that strings are converted. In the matrix calls the last argument
    // is the side of the matrix: 2 takes the first 4 numbers of `M`, 3 takes 9 and 4 takes 16.
    const ScriptCase cases[] = {
        {"p.setUniformLocationWith1f(loc('u_float'), 0.5)", "u_float", 1, 1, false, firstFloats(1)},
        {"p.setUniformLocationF32(loc('u_float'), '0.5')", "u_float", 1, 1, false, firstFloats(1)},
        {"p.setUniformLocationWith2f(loc('u_vec2'), 0.5, 1.5)", "u_vec2", 2, 1, false, firstFloats(2)},
        {"p.setUniformLocationF32(loc('u_vec2'), 0.5, 1.5)", "u_vec2", 2, 1, false, firstFloats(2)},
        {"p.setUniformLocationWith3f(loc('u_vec3'), 0.5, 1.5, 2.5)", "u_vec3", 3, 1, false, firstFloats(3)},
        {"p.setUniformLocationF32(loc('u_vec3'), 0.5, 1.5, 2.5)", "u_vec3", 3, 1, false, firstFloats(3)},
        {"p.setUniformLocationWith4f(loc('u_vec4'), 0.5, 1.5, 2.5, 3.5)", "u_vec4", 4, 1, false, firstFloats(4)},
        {"p.setUniformLocationF32(loc('u_vec4'), 0.5, 1.5, 2.5, 3.5)", "u_vec4", 4, 1, false, firstFloats(4)},
        {"p.setUniformLocationI32(loc('u_int'), -7)", "u_int", 1, 1, true, {-7}},
        {"p.setUniformLocationWith2i(loc('u_ivec2'), 1, 2)", "u_ivec2", 2, 1, true, {1, 2}},
        {"p.setUniformLocationWith3i(loc('u_ivec3'), 1, 2, 3)", "u_ivec3", 3, 1, true, {1, 2, 3}},
        {"p.setUniformLocationWith4i(loc('u_ivec4'), 1, 2, 3, '4')", "u_ivec4", 4, 1, true, {1, 2, 3, 4}},
        {"p.setUniformLocationWithMatrixfvUnion(loc('u_mat2'), M, 1, 2)", "u_mat2", 4, 1, false, firstFloats(4)},
        {"p.setUniformLocationWithMatrixfvUnion(loc('u_mat3'), M, 1, 3)", "u_mat3", 9, 1, false, firstFloats(9)},
        {"p.setUniformLocationWithMatrixfvUnion(loc('u_mat4'), M, 1, 4)", "u_mat4", 16, 1, false, firstFloats(16)},
    };
    for (const ScriptCase& c : cases) {
        // Must come before the case's script, whose `loc` calls need the new `p`.
        GLuint fresh = freshProgram();
        EXPECT_EQ(eval(c.script), "undefined") << c.script;
        EXPECT_EQ(readUniform(fresh, c.uniform, c.components, c.elements, c.integers), c.expected) << c.script;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A state's values reach GL when it is applied; each case on a new program
// and state, so that array elements nothing set read as zero.
TEST_F(ScriptUniformsGL, ProgramStateSettersReadBackAfterApply) {
    // The array cases read the whole uniform, so elements left alone show as zeros. Count 10 with
    // two points writes four floats and leaves the third vec2 at zero; count 1 with two points
    // writes only the first. In the last case `u_other` takes unit 1, so `u_texture` gets 2.
    const ScriptCase cases[] = {
        {"s.setUniformFloat(loc('u_float'), 0.5)", "u_float", 1, 1, false, firstFloats(1)},
        {"s.setUniformFloat(String(loc('u_float')), 0.5)", "u_float", 1, 1, false, firstFloats(1)},
        {"s.setUniformFloat('u_float', '0.5')", "u_float", 1, 1, false, firstFloats(1)},
        {"s.setUniformInt(loc('u_int'), -7)", "u_int", 1, 1, true, {-7}},
        {"s.setUniformInt('u_int', -7)", "u_int", 1, 1, true, {-7}},
        {"s.setUniformVec2('u_vec2', {x: 0.5, y: 1.5})", "u_vec2", 2, 1, false, firstFloats(2)},
        {"s.setUniformVec3(loc('u_vec3'), {x: 0.5, y: 1.5, z: 2.5})", "u_vec3", 3, 1, false, firstFloats(3)},
        {"s.setUniformVec4('u_vec4', {x: 0.5, y: 1.5, z: 2.5, w: 3.5})", "u_vec4", 4, 1, false, firstFloats(4)},
        {"s.setUniformMat4(loc('u_mat4'), M)", "u_mat4", 16, 1, false, firstFloats(16)},
        {"s.setUniformMat4('u_mat4', M)", "u_mat4", 16, 1, false, firstFloats(16)},
        // Counts above the points given reach GL as the points given.
        {"s.setUniformVec2v(loc('u_vec2s'), 10, [{x: 0.5, y: 1.5}, {x: 2.5, y: 3.5}])", "u_vec2s", 2, 3, false,
         {0.5f, 1.5f, 2.5f, 3.5f, 0, 0}},
        {"s.setUniformVec2v('u_vec2s', 1, [{x: 0.5, y: 1.5}, {x: 2.5, y: 3.5}])", "u_vec2s", 2, 3, false,
         {0.5f, 1.5f, 0, 0, 0, 0}},
        {"s.setUniformVec3v('u_vec3s', 2, [{x: 0.5, y: 1.5, z: 2.5}])", "u_vec3s", 3, 2, false,
         {0.5f, 1.5f, 2.5f, 0, 0, 0}},
        {"s.setUniformVec3v(loc('u_vec3s'), 2, [{x: 0.5, y: 1.5, z: 2.5}, {x: 3.5, y: 4.5, z: 5.5}])", "u_vec3s", 3, 2,
         false, firstFloats(6)},
        // Sampler units are handed out from 1 in the order of first use.
        {"s.setUniformTexture('u_texture', 0)", "u_texture", 1, 1, true, {1}},
        {"s.setUniformTexture('u_other', new cc.Texture2D()); s.setUniformTexture('u_texture', null)", "u_texture", 1, 1,
         true, {2}},
    };
    for (const ScriptCase& c : cases) {
        GLuint fresh = freshProgram();
        // The state is made from the new `p` in the same eval, ahead of the setter, so each case
        // starts with a state that holds no values from the case before.
        eval(std::string("var s = cc.GLProgramState.create(p);") + c.script);
        EXPECT_EQ(eval("s.apply(I)"), "undefined") << c.script;
        EXPECT_EQ(readUniform(fresh, c.uniform, c.components, c.elements, c.integers), c.expected) << c.script;
    }
    // GL keeps an error until it is read, so one check after the loop can answer for the cases
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
