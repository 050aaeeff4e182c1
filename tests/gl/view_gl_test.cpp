// The view's viewport and scissor reach GL through the design resolution's
// scale, the viewport's offset and the zoom; the configuration reads the
// window's context.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "needs_gl.h"
#include "renderer/Configuration.h"

using namespace cocos2d;

namespace {

// Sets state through the engine, then asks GL itself what arrived, so that the engine's own
// records are never the only evidence. SetUp opens a 200 x 100 window for each test and hands it
// to the director; its context has to exist before any GL query. When no display can open it, the
// test is skipped and TearDown returns before touching GL.
class ViewGL : public ::testing::Test {
protected:
    void SetUp() override {
        view = GLViewImpl::createWithRect("view_gl_test", Rect(0, 0, 200, 100));
        if (!view->isOpenGLReady()) SKIP_WITHOUT_GL("no display: view GL tests skipped");
        Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        // Drops the configuration singleton, so what it read from this window's context is not
        // carried into the next test.
        Configuration::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    static std::array<GLint, 4> read(GLenum what) {
        std::array<GLint, 4> box{};
        glGetIntegerv(what, box.data());
        return box;
    }
    GLViewImpl* view = nullptr;
};

TEST_F(ViewGL, ViewportAndScissorInPointsReachGLScaled) {
    // 50 x 50 points shown all in 200 x 100 pixels: scale 2, centred at x 50.
    view->setDesignResolutionSize(50, 50, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(read(GL_VIEWPORT), (std::array<GLint, 4>{50, 0, 100, 100})) << "the director's viewport";
    view->setScissorInPoints(10, 5, 20, 10);
    // x = 10 * 2 + 50 = 70 and y = 5 * 2 + 0 = 10; the offset moves the corner only, while the
    // size is just doubled.
    EXPECT_EQ(read(GL_SCISSOR_BOX), (std::array<GLint, 4>{70, 10, 40, 20}));
    view->setViewPortInPoints(0, 25, 25, 25);
    EXPECT_EQ(read(GL_VIEWPORT), (std::array<GLint, 4>{50, 50, 50, 50}));

    view->setFrameZoomFactor(0.5f);
    // The zoom halves the offset as well as the size, and setting it replaces the 25 x 25 point
    // viewport set above.
    EXPECT_EQ(read(GL_VIEWPORT), (std::array<GLint, 4>{25, 0, 50, 50})) << "the director's viewport, zoomed";
    view->setScissorInPoints(10, 5, 20, 10);
    EXPECT_EQ(read(GL_SCISSOR_BOX), (std::array<GLint, 4>{35, 5, 20, 10}));

    EXPECT_FALSE(view->isScissorEnabled());
    // Switched on by a direct GL call, so the view can only answer correctly by asking GL.
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view->isScissorEnabled());
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(ViewGL, ConfigurationReadsTheContext) {
    Configuration* config = Configuration::getInstance();
    config->gatherGPUInfo();
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    EXPECT_EQ(config->getMaxTextureSize(), maxTextureSize);
    EXPECT_GT(config->getMaxTextureUnits(), 0);
    EXPECT_EQ(config->getValue("gl.max_texture_size").asInt(), maxTextureSize);
    EXPECT_FALSE(config->getValue("gl.version").asString().empty());

    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Index 0 is valid only when there is at least one extension; otherwise glGetStringi returns
    // null, which std::string cannot take.
    ASSERT_GT(count, 0);
    std::string name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, 0));
    EXPECT_TRUE(config->checkForGLExtension(name)) << name;
    EXPECT_FALSE(config->checkForGLExtension(name.substr(0, name.size() - 1))) << "a whole name, not a part";
    EXPECT_FALSE(config->checkForGLExtension("GL_QUILLOMAR_no_such_extension"));
    EXPECT_EQ(config->supportsNPOT(), config->checkForGLExtension("GL_ARB_texture_non_power_of_two"));
    EXPECT_EQ(config->supportsS3TC(), config->checkForGLExtension("GL_EXT_texture_compression_s3tc"));
}

}  // namespace
