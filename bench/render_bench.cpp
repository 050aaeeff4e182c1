// Drawing: frames of 1 000, 10 000 and 100 000 moving sprites of one texture
// (the visit, the renderer's sorting, batching and upload, and the draw,
// finished on the GPU) against a hand-written GL loop that moves as many
// quads in one buffer and draws them in one call, and against the frame of
// 1 000 sprites, per sprite; and the engine's share alone. Needs a display
// (Xvfb will do).
#include <GL/glew.h>

#include <cstdio>
#include <vector>

#include "2d/Director.h"
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace render_bench {

using namespace cocos2d;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kFrames = 10;

Texture2D* makeTexture() {
    std::vector<unsigned char> pixels(8 * 8 * 4, 200);
    Image image;
    image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 8, 8, 8);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    return texture;
}

float xAt(int i, int frame) { return static_cast<float>((i * 37 + frame * 3) % kWidth); }
float yAt(int i) { return static_cast<float>((i * 53) % kHeight); }

// `count` sprites of one texture under one node.
struct Sprites {
    Sprites(Texture2D* texture, int count) : root(Node::create()) {
        root->retain();
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            root->addChild(sprite);
            sprites.push_back(sprite);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~Sprites() { root->release(); }
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    // Nanoseconds a frame of them, moving, takes to the GPU's finish; with
    // `drawn` false, only the moving, the visit and the queueing: what the
    // engine does before GL does anything.
    double frame(bool drawn) {
        Renderer* renderer = Director::getInstance()->getRenderer();
        const int count = static_cast<int>(sprites.size());
        return bench::nsPerOp(kFrames, [&](long frames) {
            for (long f = 0; f < frames; ++f, ++moves) {
                for (int i = 0; i < count; ++i) sprites[static_cast<std::size_t>(i)]->setPosition(xAt(i, moves), yAt(i));
                if (drawn) glClear(GL_COLOR_BUFFER_BIT);
                root->visit(renderer, Mat4::IDENTITY, 0);
                if (!drawn) {
                    renderer->clear();
                    continue;
                }
                renderer->render();
                glFinish();
            }
        });
    }

    Node* root;
    std::vector<Sprite*> sprites;
    int moves = 0;
};

// The same quads by hand: moved in place, uploaded, drawn in one call.
double handWrittenFrame(Texture2D* texture, int count) {
    std::vector<V3F_C4B_T2F_Quad> quads(static_cast<std::size_t>(count));
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < static_cast<uint32_t>(count); ++q)
        for (uint32_t k : {0u, 1u, 2u, 3u, 2u, 1u}) indices.push_back(q * 4 + k);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    const Color4B white(255, 255, 255, 255);
    int frame = 0;
    double ns = bench::nsPerOp(kFrames, [&](long frames) {
        for (long f = 0; f < frames; ++f, ++frame) {
            for (int i = 0; i < count; ++i) {
                V3F_C4B_T2F_Quad& quad = quads[static_cast<std::size_t>(i)];
                const float x = xAt(i, frame) - 4, y = yAt(i) - 4;
                quad.bl = {Vec3(x, y, 0), white, Tex2F(0, 1)};
                quad.br = {Vec3(x + 8, y, 0), white, Tex2F(1, 1)};
                quad.tl = {Vec3(x, y + 8, 0), white, Tex2F(0, 0)};
                quad.tr = {Vec3(x + 8, y + 8, 0), white, Tex2F(1, 0)};
            }
            glClear(GL_COLOR_BUFFER_BIT);
            program->use();
            program->setUniformsForBuiltins(Mat4::IDENTITY);
            GL::bindTexture2DN(0, texture->getName());
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(V3F_C4B_T2F_Quad)),
                         quads.data(), GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            constexpr GLsizei stride = sizeof(V3F_C4B_T2F);
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(12));
            glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(16));
            GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
            glFinish();
        }
    });
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    return ns;
}

} // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    GLViewImpl* view = GLViewImpl::createWithRect("render_bench", Rect(0, 0, kWidth, kHeight));
    if (!view->isOpenGLReady()) {
        std::printf("render_bench: no GL context (run it under a display or Xvfb); nothing measured\n");
        return 0;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setProjection(Director::Projection::_2D);
    Texture2D* texture = makeTexture();

    const std::vector<int> counts = bench::count(std::vector<int>{1000, 10000, 100000}, std::vector<int>{1000, 10000});
    std::vector<double> perQuad, perSprite, perQueued;
    for (int count : counts) {
        perQuad.push_back(handWrittenFrame(texture, count) / count);
        Sprites scene(texture, count);
        perSprite.push_back(scene.frame(true) / count);
        perQueued.push_back(scene.frame(false) / count);
    }
    std::printf("Frames of moving sprites of one texture, per sprite (best of %d rounds of %d frames)\n",
                bench::count(5, 1), kFrames);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        char name[96];
        // GL's own share grows with the count on a software rasterizer:
        // the floor of the growth.
        std::snprintf(name, sizeof name, "the hand-written loop, %d quads, against 1 000", counts[i]);
        bench::row(name, perQuad[i], "ns", perQuad[0]);
        std::snprintf(name, sizeof name, "%d sprites against the hand-written loop", counts[i]);
        bench::report(name, perSprite[i], "ns", perQuad[i], 2);
        if (i == 0) continue;
        std::snprintf(name, sizeof name, "%d sprites against 1 000", counts[i]);
        bench::report(name, perSprite[i], "ns", perSprite[0], 1.3);
    }
    // The engine's own share of it, without GL: whether anything the engine
    // does per sprite grows with the count.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "%d sprites moved, visited and queued, not drawn, against 1 000", counts[i]);
        bench::row(name, perQueued[i], "ns", perQueued[0]);
    }
    texture->release();
    director->end();
    director->mainLoop();
    return 0;
}

}  // namespace render_bench
