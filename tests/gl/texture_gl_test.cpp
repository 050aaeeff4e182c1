// Textures on real GL: under a display (Xvfb in the test run) the pixels,
// parameters and names reach GL; without one every test is skipped, saying so.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "2d/Director.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "needs_gl.h"

using namespace cocos2d;
using PixelFormat = Texture2D::PixelFormat;
using Bytes = std::vector<unsigned char>;

namespace {

// Each test gets its own window and a 2 x 2 image to build textures from. The helpers ask GL
// itself by texture name rather than the Texture2D, so a value the object merely remembers cannot
// pass for one that was uploaded.
class TextureGL : public ::testing::Test {
protected:
    void SetUp() override {
        GLViewImpl* view = GLViewImpl::createWithRect("texture_gl_test", Rect(0, 0, 64, 64));
        if (!view->isOpenGLReady()) SKIP_WITHOUT_GL("no display: GL texture tests skipped");
        Director::getInstance()->setOpenGLView(view);
        image = new Image();
        // Red, green, blue, white, four bytes each. Every channel is 0 or 255, so the first pixel
        // comes through the 4, 5 and 6 bit formats unchanged.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 2, 8));
    }
    // gtest runs this after a skipped SetUp too, when image is still null.
    void TearDown() override { safeRelease(image); }

    // GL answers for the bound texture, so the name is bound for the query; afterwards the binding
    // is 0, not what it was before.
    static GLint parameter(GLuint name, GLenum which) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
    // `pixels` must be the texture's full width times height: glGetTexImage writes the whole of
    // level 0, and a smaller count would overrun the buffer.
    static Bytes readBack(GLuint name, int pixels) {
        Bytes rgba(static_cast<std::size_t>(pixels) * 4);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return rgba;
    }

    Image* image = nullptr;
};

}  // namespace

TEST_F(TextureGL, PixelsOfEachFormatReachGL) {
    struct Case {
        PixelFormat format;
        Bytes firstPixel;  // read back as RGBA
    };
    // The grey formats expect the red pixel's luminance: 0.299 * 255 = 76.2, stored as 76.
    const Case cases[] = {
        {PixelFormat::RGBA8888, {255, 0, 0, 255}}, {PixelFormat::BGRA8888, {255, 0, 0, 255}},
        {PixelFormat::RGB888, {255, 0, 0, 255}},   {PixelFormat::RGB565, {255, 0, 0, 255}},
        {PixelFormat::RGBA4444, {255, 0, 0, 255}}, {PixelFormat::RGB5A1, {255, 0, 0, 255}},
        // GL reads luminance back into red alone.
        {PixelFormat::A8, {0, 0, 0, 255}},         {PixelFormat::I8, {76, 0, 0, 255}},
        {PixelFormat::AI88, {76, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        auto* texture = new Texture2D();
        // Starts at a value other than the expected 0, so a query that wrote nothing would fail
        // the check below.
        GLint bound = 7;
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_TRUE(texture->initWithImage(image, c.format));
        // Kept apart from the texture, as it is still needed after the release to ask GL whether
        // the name is gone.
        GLuint name = texture->getName();
        ASSERT_NE(name, 0u);
        EXPECT_TRUE(glIsTexture(name));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "the upload leaves the binding as it was";
        Bytes rgba = readBack(name, 4);
        EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 4), c.firstPixel);
        texture->release();
        EXPECT_FALSE(glIsTexture(name)) << "the texture's end deletes its GL texture";
    }
}

TEST_F(TextureGL, ParametersReachGL) {
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    GLuint name = texture->getName();
    EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    // The two wraps differ, so swapping S and T would show.
    texture->setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT});
    EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(name, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    // With mipmaps the minifying filter has to be a mipmap one to use them; magnifying has no such
    // modes and stays plain GL_NEAREST.
    texture->setAliasTexParameters();
    EXPECT_EQ(parameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(parameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // GL holds an error until it is asked for, so this one query covers the calls above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Only the GL side goes: the 2 x 2 x 4 = 16 bytes in memory remain.
    texture->releaseGLTexture();
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(texture->getPixels().size(), 16u) << "the pixels stay";
    texture->release();
}

TEST_F(TextureGL, TextAndAsyncLoadsAreUploaded) {
    auto* text = new Texture2D();
    ASSERT_TRUE(text->initWithString("GL", "", 24));
    EXPECT_NE(text->getName(), 0u);
    text->release();

    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/texture-gl-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/red.png";
    ASSERT_TRUE(image->saveToFile(path));
    auto* cache = new TextureCache();
    Texture2D* loaded = nullptr;
    // Tells a load that ended with a null texture from one still pending; either way the null
    // `loaded` fails the assertion after the loop.
    bool called = false;
    cache->addImageAsync(path, [&](Texture2D* texture) {
        called = true;
        loaded = texture;
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames are drawn while waiting so that the director can deliver the callback; the deadline
    // keeps a lost one from hanging the run.
    while (!called && std::chrono::steady_clock::now() < deadline) {
        Director::getInstance()->drawScene();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->getName(), 0u);
    EXPECT_EQ(readBack(loaded->getName(), 4)[0], 255);
    // The test takes no reference to `loaded`, so its pixels are read before the cache goes.
    cache->release();
    std::remove(path.c_str());
    // rmdir removes only an empty folder, hence the file first.
    rmdir(folder);
}
