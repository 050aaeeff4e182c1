// Textures that scripts make, on the host window's GL context: their names
// are GL's, and setTexParameters reaches GL.
#include "game_fixture.h"
#include "gl_fixture.h"
#include "renderer/Texture2D.h"
#include "needs_gl.h"

using namespace cocos2d;

namespace {

// Each test starts from one text texture held twice: as `t` in the script and as `texture` here. A
// test changes it through `eval` and reads the result back with `parameter`, which asks GL and not
// the engine's object.
class ScriptTexturesGL : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: script texture tests skipped");
        ASSERT_EQ(eval("var t = new cc.Texture2D(); t.initWithString('GL', 'DejaVu Sans', 16)"), "true");
        texture = nativeOf<Texture2D>("t");
        // The GL constants go into the script as decimal numbers, so a call and its expected
        // values use the same names.
        eval("var GLC = {NEAREST: " + std::to_string(GL_NEAREST) + ", LINEAR: " + std::to_string(GL_LINEAR) +
             ", REPEAT: " + std::to_string(GL_REPEAT) + ", MIRRORED_REPEAT: " + std::to_string(GL_MIRRORED_REPEAT) +
             ", CLAMP_TO_EDGE: " + std::to_string(GL_CLAMP_TO_EDGE) + "};");
        ASSERT_NE(texture, nullptr);
    }
    // Binds the texture to read it, then leaves 0 bound on the active unit.
    GLint parameter(GLenum which) const {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
    Texture2D* texture = nullptr;
};

TEST_F(ScriptTexturesGL, TheNameIsGLs) {
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(eval("t.getName()"), std::to_string(texture->getName()));
    // GL answers true only once a name has been bound; a name merely generated would fail here.
    EXPECT_EQ(glIsTexture(texture->getName()), GL_TRUE);
}

TEST_F(ScriptTexturesGL, SetTexParametersReachesGL) {
    struct Case {
        const char* call;
        GLint minFilter, magFilter, wrapS, wrapT;
    };
    // A value GL does not take for a slot leaves that slot as it was.
    const Case cases[] = {
        {"t.setTexParameters(GLC.NEAREST, GLC.NEAREST, GLC.REPEAT, GLC.MIRRORED_REPEAT)", GL_NEAREST, GL_NEAREST,
         GL_REPEAT, GL_MIRRORED_REPEAT},
        {"t.setTexParameters(GLC.LINEAR, GLC.LINEAR, GLC.CLAMP_TO_EDGE, GLC.CLAMP_TO_EDGE)", GL_LINEAR, GL_LINEAR,
         GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {"t.setTexParameters(GLC.NEAREST, 12345, String(GLC.REPEAT), GLC.LINEAR)", GL_NEAREST, GL_LINEAR, GL_REPEAT,
         GL_CLAMP_TO_EDGE},
    };
    // The cases share one texture, so their order matters. The third passes 12345 as mag filter
    // and LINEAR as wrap T: both slots keep the LINEAR and CLAMP_TO_EDGE of the second case, while
    // the REPEAT given as a string is taken.
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.call), "undefined") << c.call;
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), c.minFilter) << c.call;
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), c.magFilter) << c.call;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), c.wrapS) << c.call;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), c.wrapT) << c.call;
    }
    // A refused value handed on to GL would have raised GL_INVALID_ENUM.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
