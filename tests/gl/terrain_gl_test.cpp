// A height-map terrain on real GL, seen from above by a perspective camera:
// its ramp draws as grey rising with its heights, and it hides what lies
// below its surface, while what stands above it shows. Skipped, saying so,
// without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "3d/Camera.h"
#include "3d/Sprite3D.h"
#include "3d/Terrain.h"
#include "platform/Image.h"

#include "scene_window_fixture.h"

using namespace cocos2d;

namespace {

class TerrainGL : public SceneWindowGL {
protected:
    void SetUp() override {
        makeFolder("terrain_gl_test");
        std::ofstream(folder / "cube.obj") << kCubeObj;
        // A 5 x 5 ramp rising along x: grey 0, 50, 100, 150, 200.
        std::vector<unsigned char> rgba;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column)
                for (int channel = 0; channel < 4; ++channel)
                    rgba.push_back(channel == 3 ? 255 : static_cast<unsigned char>(column * 50));
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 5, 5, 8));
        ASSERT_TRUE(image.saveToFile((folder / "ramp.png").string(), true));
        openWindow("terrain_gl_test", kWindow, kWindow);
    }

    // A scene whose USER1 camera looks straight down at the origin from ten
    // units up, -z being the top of the window; the terrain spans x and z
    // from -2 to 2 (scale 1), its heights x / 2 + 1.
    Terrain* makeScene() {
        scene = Scene::create();
        scene->retain();
        Camera* camera = Camera::createPerspective(60, 1, 1, 100);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 10, 0));
        camera->lookAt(Vec3::ZERO, Vec3(0, 0, -1));
        scene->addChild(camera);
        Terrain::TerrainData data;
        data._heightMapSrc = (folder / "ramp.png").string();
        data._mapHeight = 2.55f;
        data._mapScale = 1.0f;
        Terrain* terrain = Terrain::create(data);
        EXPECT_NE(terrain, nullptr);
        if (!terrain) return nullptr;
        terrain->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(terrain);
        scene->onEnter();
        return terrain;
    }

    Sprite3D* redCube(float y) {
        Sprite3D* cube = Sprite3D::create((folder / "cube.obj").string());
        EXPECT_NE(cube, nullptr);
        if (!cube) return nullptr;
        cube->setColor(Color3B::RED);
        cube->setScale(0.25f);
        cube->setPosition3D(Vec3(0, y, 0));
        cube->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(cube);
        return cube;
    }

};

TEST_F(TerrainGL, TheRampDrawsAsGreyRisingWithItsHeights) {
    ASSERT_NE(makeScene(), nullptr);
    renderScene();
    const std::array<int, 3> low = rgb(24, 32), middle = rgb(32, 32), high = rgb(40, 32);
    EXPECT_TRUE(low[0] == low[1] && low[1] == low[2]) << "grey: " << low[0] << " " << low[1] << " " << low[2];
    EXPECT_LT(low[0], middle[0]);
    EXPECT_LT(middle[0], high[0]);
    EXPECT_TRUE(pixelIs(32, 32, 128, 128, 128)) << "half way up: " << middle[0];
    EXPECT_TRUE(blackAt(4, 32)) << "beyond its edge";
    EXPECT_TRUE(blackAt(32, 60));
}

TEST_F(TerrainGL, ItHidesWhatLiesBelowItsSurface) {
    // [the cube's height, whether it shows]: the surface is at 1 under it.
    for (auto [y, shows] : {std::pair{-0.5f, false}, std::pair{0.5f, false}, std::pair{2.0f, true}}) {
        ASSERT_NE(makeScene(), nullptr);
        ASSERT_NE(redCube(y), nullptr);
        renderScene();
        EXPECT_EQ(redAt(32, 32), shows) << "a cube at " << y;
        EXPECT_FALSE(redAt(44, 32)) << "beside it the terrain, at " << y;
        releaseScene();
    }
}

TEST_F(TerrainGL, TheWireFlagDrawsLinesAlongTheGrid) {
    Terrain* terrain = makeScene();
    ASSERT_NE(terrain, nullptr);
    terrain->setDrawWire(true);
    renderScene();
    // Between the lines of a cell the background shows.
    int black = 0, lit = 0;
    for (int x = 22; x <= 42; ++x) (blackAt(x, 30) ? black : lit)++;
    EXPECT_GT(black, 0);
    EXPECT_GT(lit, 0);
}

}  // namespace
