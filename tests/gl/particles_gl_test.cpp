// Emitters on real GL: their live particles drawn as coloured quads near
// the emitter, and a batch node's emitters in one draw call. Skipped, saying
// so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "2d/ParticleBatchNode.h"
#include "2d/ParticleSystemQuad.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

using Rgba = std::array<int, 4>;
// Side of the square window, used both as points and as pixels, so a position given to a node is
// also where its pixel is read. The probes stay within 0 to 63.
constexpr int kSize = 64;

std::string show(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

// The pointers below are set only when a GL context is there. A skip in SetUp keeps the test body
// from running, but TearDown still runs, which is why it asks IsSkipped before it touches them.
class ParticlesGL : public ::testing::Test {
protected:
    void SetUp() override {
        GLViewImpl* view = GLViewImpl::createWithRect("particles_gl_test", Rect(0, 0, kSize, kSize));
        if (!view->isOpenGLReady()) GTEST_SKIP() << "no display: particle pixel tests skipped";
        director = Director::getInstance();
        director->setOpenGLView(view);
        renderer = director->getRenderer();
        const unsigned char white[4 * 4 * 4] = {
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        // 4 x 4 pixels of four 8-bit channels, 64 bytes. White leaves a particle's own colour
        // unchanged when the two are multiplied, so the probes can ask for exact colours.
        Image image;
        ASSERT_TRUE(image.initWithRawData(white, sizeof white, 4, 4, 8));
        texture = new Texture2D();
        ASSERT_TRUE(texture->initWithImage(&image));
        // The autorelease pool holds this reference, so `texture` stays usable until TearDown
        // clears the pool.
        texture->autorelease();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Nodes and textures are let go while the context still exists. The director's end only
        // asks for the shutdown, and the mainLoop after it carries it out, so clearing the pool
        // later would free GL objects too late.
        PoolManager::getInstance()->getCurrentPool()->clear();
        director->end();
        director->mainLoop();
    }

    // A red emitter at (x, y) whose particles stay near it: slow, large and
    // long-lived.
    ParticleSystemQuad* redEmitter(float x, float y) {
        ParticleSystemQuad* e = ParticleSystemQuad::createWithTotalParticles(50);
        // At 100 particles a second, five updates of 1/60 s emit about 8, well below the 50 there
        // is room for. In that twelfth of a second a particle of speed 2 moves about 0.17 points,
        // while its size of 12 reaches 6 points to each side, so the emitter's own pixel stays
        // covered.
        e->setTexture(texture);
        e->setEmissionRate(100);
        e->setLife(10);
        e->setSpeed(2);
        // A variance of 180 to either side spreads the directions over the whole circle.
        e->setAngleVar(180);
        e->setStartSize(12);
        e->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        e->setStartColor(Color4F(1, 0, 0, 1));
        e->setEndColor(Color4F(1, 0, 0, 1));
        e->setPosition(x, y);
        return e;
    }

    void frame(Node* root) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Visiting only queues the commands; the pixels change in render, so a probe must come
        // after both.
        root->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
    }

    static Rgba pixel(int x, int y) {
        // Starts as zeros, so a failed read gives alpha 0 and cannot pass for the cleared black,
        // whose alpha is 255.
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    Director* director = nullptr;
    Renderer* renderer = nullptr;
    Texture2D* texture = nullptr;
};

} // namespace

TEST_F(ParticlesGL, AnEmittersColourShowsNearItsPositionAfterAFewFrames) {
    ParticleSystemQuad* emitter = redEmitter(20, 40);
    frame(emitter);
    EXPECT_EQ(pixel(20, 40), (Rgba{0, 0, 0, 255})) << "nothing emitted yet";
    // The emitter is in no running scene, so the test moves its time on by hand.
    for (int i = 0; i < 5; ++i) emitter->update(1.0f / 60);
    frame(emitter);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(20, 40), (Rgba{255, 0, 0, 255})) << show(pixel(20, 40));
    EXPECT_EQ(pixel(50, 10), (Rgba{0, 0, 0, 255})) << "far from the emitter";
}

TEST_F(ParticlesGL, ABatchNodeDrawsAllItsEmittersInOneCall) {
    // The two emitters have about 16 live particles between them after the updates, more than the
    // 10 the node is created for, so it has to grow. Both use the batch's own texture, as one draw
    // call needs.
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 10);
    ParticleSystemQuad* left = redEmitter(12, 12);
    ParticleSystemQuad* right = redEmitter(50, 50);
    // Changed before the first update, since a particle takes its colours when it is emitted.
    right->setStartColor(Color4F(0, 0, 1, 1));
    right->setEndColor(Color4F(0, 0, 1, 1));
    batch->addChild(left);
    batch->addChild(right);
    for (int i = 0; i < 5; ++i) {
        left->update(1.0f / 60);
        right->update(1.0f / 60);
    }
    frame(batch);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(12, 12), (Rgba{255, 0, 0, 255})) << show(pixel(12, 12));
    EXPECT_EQ(pixel(50, 50), (Rgba{0, 0, 255, 255})) << show(pixel(50, 50));
}
