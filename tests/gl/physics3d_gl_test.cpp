// A physics sprite on real GL, seen by a perspective camera of its scene:
// as the scene's 3D physics world steps, the sprite falls, its node follows
// its body, and it is drawn lower in the window. Skipped, saying so, without
// a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>

#include "3d/Camera.h"
#include "physics3d/Physics3DComponent.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

#include "scene_window_fixture.h"

using namespace cocos2d;

namespace {

class Physics3DGL : public SceneWindowGL {
protected:
    void SetUp() override {
        makeFolder("physics3d_gl_test");
        std::ofstream(folder / "cube.obj") << kCubeObj;
        openWindow("physics3d_gl_test", kWindow, kWindow);
    }

    // The topmost window row drawn red in the middle column, or -1.
    static int topRedRow() {
        for (int y = kWindow - 1; y >= 0; --y)
            if (redAt(kWindow / 2, y)) return y;
        return -1;
    }
};

TEST_F(Physics3DGL, APhysicsSpriteFallsOverFramesAndIsDrawnLower) {
    scene = createAutoreleased<Scene>([](Scene* s) { return s->initWithPhysics(); });
    ASSERT_NE(scene, nullptr);
    scene->retain();
    // Strong enough to fall several rows in a few frames.
    scene->getPhysics3DWorld()->setGravity(Vec3(0, -200, 0));
    Camera* camera = Camera::createPerspective(60, 1, 1, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 0, 20));
    camera->lookAt(Vec3::ZERO);
    scene->addChild(camera);

    Physics3DRigidBodyDes des;
    des.mass = 1;
    des.shape = Physics3DShape::createBox(Vec3(2, 2, 2));
    Mat4::createTranslation(0, 4, 0, &des.originalTransform);
    PhysicsSprite3D* sprite = PhysicsSprite3D::create((folder / "cube.obj").string(), &des);
    ASSERT_NE(sprite, nullptr);
    sprite->setColor(Color3B::RED);
    sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(sprite);
    scene->onEnter();
    ASSERT_EQ(sprite->getPhysicsObj()->getPhysicsWorld(), scene->getPhysics3DWorld());

    renderScene();
    const int start = topRedRow();
    // The cube's top, 5 units up, 20 units from a camera of 60 degrees on
    // 64 pixels: about 14 rows above the middle.
    EXPECT_NEAR(start, 46, 2) << "drawn where its body starts";
    int previous = start;
    for (int step = 1; step <= 3; ++step) {
        for (int frame = 0; frame < 5; ++frame) scene->stepPhysicsAndNavigation(1.0f / 60);
        renderScene();
        const int now = topRedRow();
        EXPECT_LT(now, previous) << "lower after step " << step;
        previous = now;
    }
    EXPECT_LT(previous, start - 10) << "it fell by more than a few rows";
    EXPECT_LT(sprite->getPosition3D().y, 4 - 5) << "the node follows the body";
}

}  // namespace
