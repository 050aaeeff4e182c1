// The 3d module's scene parts on real GL: a billboard seen from the side by
// a perspective camera turns to face it, where a sprite shows its edge; a
// cube texture is a cube map of its six faces in order, with its texture
// parameters applied and its files read again on reload. Skipped, saying
// so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "3d/BillBoard.h"
#include "3d/Camera.h"
#include "platform/Image.h"
#include "renderer/TextureCube.h"

#include "scene_window_fixture.h"

using namespace cocos2d;

namespace {

// A side x side image file of one colour.
void writeImage(const std::filesystem::path& path, int side, const std::array<unsigned char, 4>& rgba) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < side * side; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), side, side, 8));
    ASSERT_TRUE(image.saveToFile(path.string(), false));
}

class Scene3DGL : public SceneWindowGL {
protected:
    void SetUp() override { openSceneWindow("scene3d_gl_test", kWindow, kWindow); }
};

// A red 8 x 8 square at the origin in the z = 0 plane, seen from x = 10: a
// sprite shows its edge (nothing), a billboard of either mode its whole face.
TEST_F(Scene3DGL, ABillboardSeenFromTheSideShowsItsWholeSprite) {
    std::vector<unsigned char> red(4 * 4 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(red.data(), static_cast<ssize_t>(red.size()), Texture2D::PixelFormat::RGBA8888,
                                      4, 4, Size(4, 4)));
    // A billboard's mode, or -1 for a plain sprite.
    for (int mode : {-1, 0, 1}) {
        scene = Scene::create();
        scene->retain();
        Camera* camera = Camera::createPerspective(60, 1, 1, 100);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(10, 0, 0));
        camera->lookAt(Vec3::ZERO);
        scene->addChild(camera);
        Sprite* sprite = mode < 0 ? Sprite::createWithTexture(texture)
                                  : BillBoard::createWithTexture(texture, static_cast<BillBoard::Mode>(mode));
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(2);
        sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(sprite);
        scene->onEnter();

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        scene->render(renderer);
        renderer->render();
        // The square spans about 44 pixels about the middle.
        const std::pair<int, int> inside[] = {{32, 32}, {24, 24}, {40, 40}, {24, 40}, {40, 24}};
        for (auto [x, y] : inside) {
            if (mode < 0)
                EXPECT_TRUE(blackAt(x, y)) << "a sprite edge on, at " << x << ", " << y;
            else
                EXPECT_TRUE(redAt(x, y)) << "mode " << mode << " at " << x << ", " << y;
        }
        EXPECT_TRUE(blackAt(4, 32)) << "mode " << mode;
        releaseScene();
    }
    texture->release();
}

// The colour of each face of the cube map bound as `name`.
std::array<std::array<int, 4>, 6> faceColours(GLuint name) {
    std::array<std::array<int, 4>, 6> colours{};
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (int face = 0; face < 6; ++face) {
        unsigned char pixels[2 * 2 * 4] = {};
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        colours[face] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return colours;
}

GLint cubeParameter(GLuint name, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, parameter, &value);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return value;
}

TEST_F(Scene3DGL, ACubeTextureIsACubeMapOfItsSixFacesInOrder) {
    // +X, -X, +Y, -Y, +Z, -Z
    const std::array<std::array<unsigned char, 4>, 6> colours{{{255, 0, 0, 255},
                                                                {0, 255, 0, 255},
                                                                {0, 0, 255, 255},
                                                                {255, 255, 0, 255},
                                                                {0, 255, 255, 255},
                                                                {255, 0, 255, 255}}};
    std::array<std::string, 6> paths;
    for (int face = 0; face < 6; ++face) {
        paths[face] = (folder / ("face" + std::to_string(face) + ".png")).string();
        writeImage(paths[face], 2, colours[face]);
    }
    TextureCube* cube = TextureCube::create(paths[0], paths[1], paths[2], paths[3], paths[4], paths[5]);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->getName(), 0u);
    const Texture2D* asTexture = cube;
    EXPECT_EQ(asTexture->getName(), cube->getName()) << "through Texture2D too";
    auto read = faceColours(cube->getName());
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(read[face], (std::array<int, 4>{colours[face][0], colours[face][1], colours[face][2], 255}))
            << "face " << face;

    // [parameter, its value once set]
    cube->setTexParameters({GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT});
    const std::array<std::array<GLint, 2>, 5> parameters{{{GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                                           {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                                           {GL_TEXTURE_WRAP_S, GL_REPEAT},
                                                           {GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT},
                                                           {GL_TEXTURE_WRAP_R, GL_MIRRORED_REPEAT}}};
    for (const auto& [parameter, value] : parameters)
        EXPECT_EQ(cubeParameter(cube->getName(), static_cast<GLenum>(parameter)), value) << parameter;
    // Values GL does not know leave a slot as it was.
    cube->setTexParameters({GL_REPEAT, 12345, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    EXPECT_EQ(cubeParameter(cube->getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(cubeParameter(cube->getName(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    // Reloading reads the files again and keeps the parameters.
    writeImage(paths[0], 2, {255, 255, 255, 255});
    ASSERT_TRUE(cube->reloadTexture());
    EXPECT_EQ(faceColours(cube->getName())[0], (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(cubeParameter(cube->getName(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    std::filesystem::remove(paths[3]);
    EXPECT_FALSE(cube->reloadTexture());
    EXPECT_EQ(faceColours(cube->getName())[3], (std::array<int, 4>{255, 255, 0, 255})) << "kept as it was";
}

}  // namespace
