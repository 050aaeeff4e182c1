// 3D particles: frames of a system of 10 000 living particles (stepped,
// sorted back to front, made into camera-facing quads, uploaded and drawn
// through the renderer's 3D command kind under a perspective camera,
// finished on the GPU) against the floor, frames of the 2D ParticleSystemQuad
// of the same count, rate and lifetime drawn by its default camera, in the
// same run. Needs a GL context (a display, Xvfb, or offscreen EGL).
#include <GL/glew.h>

#include <cstdio>

#include "2d/Director.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "3d/Camera.h"
#include "3d/PUParticleSystem3D.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"

namespace particle3d_bench {

using namespace cocos2d;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kParticles = 10000;
constexpr float kLifetime = 5;
// A tenth more than the lifetime replaces: both stay at their quota.
constexpr float kRate = 1.1f * kParticles / kLifetime;
constexpr float kDt = 1.0f / 60;

// A scene drawing one system, stepped and drawn a frame at a time.
struct Frames {
    Scene* scene = Scene::create();
    Node* system = nullptr;
    Frames() {
        scene->retain();
        scene->onEnter();
    }
    ~Frames() {
        scene->onExit();
        scene->release();
    }
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    // Steps until the system holds all its particles.
    void fill() {
        for (int i = 0; i < static_cast<int>(kLifetime / kDt) + 30; ++i) system->update(kDt);
    }
    double frame(int frames) {
        Renderer* renderer = Director::getInstance()->getRenderer();
        // Best of two rounds: a round is 600 frames of GL work.
        return bench::nsPerOp(frames, [&](long n) {
            for (long f = 0; f < n; ++f) {
                system->update(kDt);
                glDepthMask(GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                scene->render(renderer);
                renderer->render();
                glFinish();
            }
        }, 2);
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    GLViewImpl* view = GLViewImpl::createWithRect("particle3d_bench", Rect(0, 0, kWidth, kHeight));
    if (!view->isOpenGLReady()) {
        std::printf("particle3d_bench: no GL context; nothing measured\n");
        return 0;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    const int frames = bench::count(600, 20);

    double flat = 0, deep = 0;
    int flatCount = 0, deepCount = 0;
    {
        Frames two;
        ParticleSystemQuad* quads = ParticleSystemQuad::createWithTotalParticles(kParticles);
        quads->setEmissionRate(kRate);
        quads->setLife(kLifetime);
        quads->setSpeed(10);
        quads->setAngleVar(180);
        quads->setStartSize(4);
        quads->setEndSize(4);
        quads->setStartColor(Color4F(1, 0.5f, 0, 1));
        quads->setEndColor(Color4F(1, 0, 0, 0));
        quads->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        two.scene->addChild(quads);
        two.system = quads;
        two.fill();
        flat = two.frame(frames);
        flatCount = static_cast<int>(quads->getParticleCount());
    }
    {
        Frames three;
        Camera* camera = Camera::createPerspective(60, static_cast<float>(kWidth) / kHeight, 1, 1000);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 0, 40));
        camera->lookAt(Vec3::ZERO);
        three.scene->addChild(camera);
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        ParticleEmitter3D e;
        e.rate = kRate;
        e.lifetime = kLifetime;
        e.minSpeed = 0;
        e.maxSpeed = 2;
        e.direction = Vec3(0, 1, 0);
        e.gravity = Vec3(0, -0.5f, 0);
        e.birth = Color4F(1, 0.5f, 0, 1);
        e.death = Color4F(1, 0, 0, 0);
        system->setEmitter(e);
        system->setParticleQuota(kParticles);
        system->setDefaultWidth(0.2f);
        system->setDefaultHeight(0.2f);
        system->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        system->startParticleSystem();
        three.scene->addChild(system);
        three.system = system;
        three.fill();
        deep = three.frame(frames);
        deepCount = system->getAliveParticleCount();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::printf("Frames of 10 000 living particles (%d frames: stepped, drawn, finished)\n", frames);
    bench::row("2D ParticleSystemQuad, per frame", flat / 1000, "us");
    bench::report("3D PUParticleSystem3D under a perspective camera, per frame", deep / 1000, "us", flat / 1000, 2);
    // The 2D emitter ends its dead after emitting: a step leaves it a
    // frame's deaths short of its total.
    if (flatCount < kParticles * 99 / 100 || deepCount != kParticles) {
        std::printf("particle3d_bench: %d and %d particles alive, not %d\n", flatCount, deepCount, kParticles);
        return 1;
    }
    director->end();
    director->mainLoop();
    return 0;
}

}  // namespace particle3d_bench
