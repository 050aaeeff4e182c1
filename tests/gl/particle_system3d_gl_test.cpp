// 3D particles on real GL, seen by a perspective camera of a scene of their
// own, read back from the window: a running system of red particles shows
// red where it stands, with depth (a square in front hides them, one behind
// does not), and nothing once its particles have died after a stop.
// Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/Scene.h"
#include "3d/Camera.h"
#include "3d/ParticleSystem3D.h"
#include "3d/Sprite3D.h"

#include "pixels.h"
#include "scene_window_fixture.h"

using namespace cocos2d;

namespace {

class ParticleSystem3DGL : public SceneWindowGL {
protected:
    void SetUp() override { openSceneWindow("particle_system3d_gl_test", kWindow, kWindow); }

    // Red particles, standing still where the system is, a unit square,
    // each living half a second.
    ParticleSystem3D* redSystem(const Vec3& at) {
        ParticleSystem3D* s = ParticleSystem3D::create();
        ParticleEmitter3D e;
        e.rate = 40;
        e.lifetime = 0.5f;
        e.birth = e.death = Color4F(1, 0, 0, 1);
        s->setEmitter(e);
        s->setPosition3D(at);
        s->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        return s;
    }


};

TEST_F(ParticleSystem3DGL, RunningRedParticlesShowRedAtTheirPlaceAndNothingOnceDeadAfterStop) {
    makeScene();
    ParticleSystem3D* s = redSystem(Vec3(2, 0, 0));
    scene->addChild(s);
    s->startParticleSystem();
    for (int i = 0; i < 4; ++i) s->update(0.125f);
    ASSERT_GT(s->getAliveParticleCount(), 0);
    renderScene();
    // (2, 0, 0) ten units from a camera of 60 degrees on 64 pixels: about
    // 11 pixels right of the middle.
    EXPECT_EQ(rgb(43, 32), kRgbRed);
    EXPECT_EQ(rgb(20, 32), kRgbBlack);
    EXPECT_EQ(rgb(43, 55), kRgbBlack);
    s->stopParticleSystem();
    for (int i = 0; i < 5; ++i) s->update(0.125f);
    EXPECT_EQ(s->getAliveParticleCount(), 0);
    renderScene();
    EXPECT_EQ(rgb(43, 32), kRgbBlack);
}

// Depth tested: a square in front hides the particles, one behind them is
// covered by them.
TEST_F(ParticleSystem3DGL, ParticlesAreDepthTestedAgainstMeshes) {
    std::ofstream(folder / "quad.obj") << "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n";
    for (float z : {3.0f, -3.0f}) {
        makeScene();
        ParticleSystem3D* s = redSystem(Vec3::ZERO);
        s->startParticleSystem();
        s->update(0.125f);
        Sprite3D* quad = Sprite3D::create((folder / "quad.obj").string());
        ASSERT_NE(quad, nullptr);
        quad->setColor(Color3B::BLUE);
        quad->setPosition3D(Vec3(0, 0, z));
        quad->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(s);
        scene->addChild(quad);
        renderScene();
        EXPECT_EQ(rgb(32, 32), z > 0 ? kRgbBlue : kRgbRed) << "the quad at z = " << z;
        releaseScene();
    }
}

}  // namespace
