// 3D sprites on real GL, seen by a perspective camera of a scene of their
// own, read back from the window: depth decides which cube shows where two
// overlap, whatever their order in the tree; sprites in the 2D queue draw in
// tree order; a camera draws only the nodes its flag is in the mask of; the
// scene's 2D content still draws through its default camera. Skipped,
// saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/Layer.h"
#include "2d/Scene.h"
#include "3d/Camera.h"
#include "3d/Sprite3D.h"

#include "pixels.h"
#include "scene_window_fixture.h"

using namespace cocos2d;

namespace {

class Sprite3DGL : public SceneWindowGL {
protected:
    void SetUp() override {
        makeFolder("sprite3d_gl_test");
        std::ofstream(folder / "cube.obj") << kCubeObj;
        openWindow("sprite3d_gl_test", kWindow, kWindow);
    }

    // A cube of the colour at (x, y, z), seen by the USER1 camera.
    Sprite3D* cube(const Color3B& color, float x, float z) {
        Sprite3D* sprite = Sprite3D::create((folder / "cube.obj").string());
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setColor(color);
        sprite->setPosition3D(Vec3(x, 0, z));
        sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        return sprite;
    }


};

// A red cube at z = 2 in front of a blue one at z = -2 moved right: where
// they overlap the red one shows, right of it the blue one.
TEST_F(Sprite3DGL, TheNearerCubeShowsWhereTwoOverlapWhateverTheirOrder) {
    for (bool redFirst : {true, false}) {
        makeScene();
        Sprite3D* red = cube(Color3B::RED, 0, 2);
        Sprite3D* blue = cube(Color3B::BLUE, 1.5f, -2);
        ASSERT_TRUE(red && blue);
        scene->addChild(redFirst ? red : blue);
        scene->addChild(redFirst ? blue : red);
        renderScene();
        EXPECT_EQ(rgb(32, 32), kRgbRed) << "red first: " << redFirst;
        EXPECT_EQ(rgb(37, 32), kRgbRed) << "the overlap, red first: " << redFirst;
        EXPECT_EQ(rgb(43, 32), kRgbBlue) << "red first: " << redFirst;
        EXPECT_EQ(rgb(10, 32), kRgbBlack) << "red first: " << redFirst;
        releaseScene();
    }
}

// In the 2D queue there is no depth test: the later in the tree covers the
// earlier, near or far.
TEST_F(Sprite3DGL, SpritesInThe2DQueueDrawInTreeOrder) {
    for (bool redFirst : {true, false}) {
        makeScene();
        Sprite3D* red = cube(Color3B::RED, 0, 2);
        Sprite3D* blue = cube(Color3B::BLUE, 1.5f, -2);
        ASSERT_TRUE(red && blue);
        red->setForce2DQueue(true);
        blue->setForce2DQueue(true);
        scene->addChild(redFirst ? red : blue);
        scene->addChild(redFirst ? blue : red);
        renderScene();
        EXPECT_EQ(rgb(37, 32), redFirst ? kRgbBlue : kRgbRed) << "red first: " << redFirst;
        EXPECT_EQ(rgb(30, 32), kRgbRed) << "red first: " << redFirst;
        releaseScene();
    }
}

// A cube whose mask holds another flag than the camera's is not drawn; the
// green layer behind, seen by the default camera, is.
TEST_F(Sprite3DGL, ACameraDrawsOnlyTheNodesOfItsFlag) {
    makeScene();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), kWindow, kWindow));
    Sprite3D* seen = cube(Color3B::RED, 0, 0);
    Sprite3D* unseen = cube(Color3B::BLUE, 0, 3);
    ASSERT_TRUE(seen && unseen);
    unseen->setCameraMask(static_cast<unsigned short>(CameraFlag::USER2));
    scene->addChild(seen);
    scene->addChild(unseen);
    renderScene();
    EXPECT_EQ(rgb(32, 32), kRgbRed);
    EXPECT_EQ(rgb(2, 2), kRgbGreen);
    EXPECT_EQ(rgb(60, 60), kRgbGreen);
    // Both flags in its mask: the nearer cube is drawn too.
    unseen->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1) | static_cast<unsigned short>(CameraFlag::USER2));
    renderScene();
    EXPECT_EQ(rgb(32, 32), kRgbBlue);
}

// The depth buffer is cleared for each camera: a cube drawn by a later
// camera is not hidden by a nearer one drawn by an earlier camera.
TEST_F(Sprite3DGL, EachCameraDrawsOnAClearedDepthBuffer) {
    makeScene();
    Camera* later = Camera::createPerspective(60, 1, 1, 100);
    later->setCameraFlag(CameraFlag::USER2);
    later->setPosition3D(Vec3(0, 0, 10));
    later->lookAt(Vec3::ZERO);
    later->setDepth(5);
    scene->addChild(later);
    Sprite3D* nearer = cube(Color3B::RED, 0, 3);
    Sprite3D* farther = cube(Color3B::BLUE, 0, -3);
    ASSERT_TRUE(nearer && farther);
    farther->setCameraMask(static_cast<unsigned short>(CameraFlag::USER2));
    scene->addChild(nearer);
    scene->addChild(farther);
    renderScene();
    EXPECT_EQ(rgb(32, 32), kRgbBlue);
    // Ordered by depth: the later camera first now.
    later->setDepth(-5);
    renderScene();
    EXPECT_EQ(rgb(32, 32), kRgbRed);
}

}  // namespace
