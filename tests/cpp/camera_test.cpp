// Cameras, frusta, lights and the scene's 3D state in the engine stand-in:
// what scripts cannot observe directly (the frustum's three answers, the
// visiting camera during a visit, what the scene keeps and releases).
#include <gtest/gtest.h>

#include <vector>

#include "2d/Scene.h"
#include "3d/Camera.h"
#include "3d/CameraBackgroundBrush.h"
#include "engine_fixture.h"
#include "math/Frustum.h"
#include "physics/PhysicsWorld.h"
#include "physics3d/Physics3DWorld.h"

using namespace cocos2d;

namespace {

using CameraTest = EngineTest;

// The frustum is built from a matrix alone, so a plain TEST without the engine fixture is enough.
TEST(Frustum, BoxesInsideAcrossAndOutside) {
    // A box of view: x and y in [0, 10], z in [-10, 10] (orthographic).
    Mat4 vp;
    Mat4::createOrthographicOffCenter(0, 10, 0, 10, -10, 10, &vp);
    Frustum frustum(vp);
    using C = Frustum::Containment;
    struct Row {
        AABB box;
        C expected;
    };
    // Two crossing boxes cut one plane each, x = 0 and z = 10, and the outside ones miss on a
    // single axis: x starts at 11, y ends at -1, z starts at 11. The box from -20 to 20 has all
    // its corners outside the view, so a test of corners alone would get it wrong.
    const std::vector<Row> rows = {
        {AABB(Vec3(1, 1, -1), Vec3(9, 9, 1)), C::Inside},
        {AABB(Vec3(-5, 1, -1), Vec3(5, 9, 1)), C::Intersects},
        {AABB(Vec3(1, 1, 5), Vec3(9, 9, 15)), C::Intersects},
        {AABB(Vec3(-20, -20, -20), Vec3(20, 20, 20)), C::Intersects},  // around the whole view
        {AABB(Vec3(11, 1, -1), Vec3(12, 9, 1)), C::Outside},
        {AABB(Vec3(1, -9, -1), Vec3(9, -1, 1)), C::Outside},
        {AABB(Vec3(1, 1, 11), Vec3(9, 9, 12)), C::Outside},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(frustum.classify(rows[i].box), rows[i].expected) << "row " << i;
        // A box that merely crosses the view must not count as out, or objects at its edge would
        // vanish when culled.
        EXPECT_EQ(frustum.isOutOfFrustum(rows[i].box), rows[i].expected == C::Outside) << "row " << i;
    }
    // Planes are unit normals pointing in: the left one is x >= 0.
    EXPECT_NEAR(frustum.getPlane(0).x, 1, 1e-6);
    EXPECT_NEAR(frustum.getPlane(0).w, 0, 1e-6);
}

TEST_F(CameraTest, TheVisitingCameraIsSetOnlyWhileTheSceneIsVisited) {
    struct Probe : Node {
        // Starts null, so a draw that never ran fails the comparison with the default camera.
        const Camera* seen = nullptr;
        void draw(Renderer*, const Mat4&, uint32_t) override { seen = Camera::getVisitingCamera(); }
    };
    Scene* scene = Scene::create();
    auto* probe = new Probe();
    probe->autorelease();
    scene->addChild(probe);
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    scene->render(nullptr);
    EXPECT_EQ(probe->seen, scene->getDefaultCamera());
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
}

TEST_F(CameraTest, TheViewFollowsTheWorldTransformAndTheVisitSeesTheChange) {
    Scene* scene = Scene::create();
    Camera* camera = Camera::createOrthographic(100, 100, -1, 1);
    Node* parent = Node::create();
    parent->addChild(camera);
    scene->addChild(parent);
    parent->setPosition(Vec2(10, 20));
    // The view is the inverse of the camera's world transform: the parent stands at (10, 20) and
    // the camera at its origin, hence (-10, -20). No render has run yet, so the getter has to work
    // from the current transforms.
    EXPECT_EQ(camera->getViewMatrix().getTranslation(), Vec3(-10, -20, 0));
    scene->render(nullptr);
    EXPECT_TRUE(camera->isViewProjectionUpdated());
    scene->render(nullptr);
    EXPECT_FALSE(camera->isViewProjectionUpdated()) << "nothing moved since";
    camera->setPosition(Vec2(5, 0));
    scene->render(nullptr);
    EXPECT_TRUE(camera->isViewProjectionUpdated());
    // World position (10, 20) + (5, 0) = (15, 20), negated.
    EXPECT_EQ(camera->getViewMatrix().getTranslation(), Vec3(-15, -20, 0));
}

TEST_F(CameraTest, TheSceneKeepsWhatItIsGivenAndLetsItGo) {
    Scene* scene = Scene::create();
    scene->retain();
    Camera* camera = Camera::create();
    camera->retain();
    // Clearing drops the pool's references, so the counts below are exact. Without the two retains
    // above, both objects would be destroyed here.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned before = camera->getReferenceCount();
    scene->setNavMeshDebugCamera(camera);
    scene->setPhysics3DDebugCamera(camera);
    EXPECT_EQ(camera->getReferenceCount(), before + 2);
    EXPECT_EQ(scene->getNavMeshDebugCamera(), camera);
    scene->setNavMeshDebugCamera(nullptr);
    EXPECT_EQ(camera->getReferenceCount(), before + 1);
    EXPECT_EQ(scene->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(scene->initWithPhysics());
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_EQ(scene->getPhysicsWorld()->getScene(), scene);
    Physics3DWorld* world3D = scene->getPhysics3DWorld();
    ASSERT_NE(world3D, nullptr) << "and a 3D one";
    EXPECT_TRUE(scene->initWithPhysics());
    EXPECT_EQ(scene->getPhysics3DWorld(), world3D) << "made once";
    // The test's reference is the last one, so the scene is destroyed and gives up the camera
    // still set for 3D physics debugging.
    scene->release();
    EXPECT_EQ(camera->getReferenceCount(), before) << "the scene let its camera go";
    camera->release();
}

TEST_F(CameraTest, ACameraHoldsItsBrushAndReordersItsScene) {
    Camera* camera = Camera::create();
    auto* brush = CameraBackgroundBrush::createColorBrush(Color4F(1, 0, 0, 1), 0.5f);
    camera->setBackgroundBrush(brush);
    // One reference is the pool's, the other the camera's.
    EXPECT_EQ(brush->getReferenceCount(), 2u);
    EXPECT_EQ(brush->getBrushType(), CameraBackgroundBrush::BrushType::COLOR);
    camera->clearBackground();  // no GL context: nothing to clear, nothing fails
    camera->setBackgroundBrush(nullptr);
    EXPECT_EQ(brush->getReferenceCount(), 1u);
    camera->setDepth(static_cast<int8_t>(-3));
    // The order is a target number shifted left by 8 bits plus the depth: 32512 - 3 = 32509
    // without a frame buffer, 512 - 3 = 509 with frame buffer 2 below.
    EXPECT_EQ(camera->getRenderOrder(), (127 << 8) - 3);
    camera->setFrameBufferObject(experimental::FrameBuffer::create(2, 64, 64));
    EXPECT_EQ(camera->getRenderOrder(), (2 << 8) - 3) << "cameras drawing into a frame buffer come first";
}

}  // namespace
