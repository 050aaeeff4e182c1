// Drawing: a frame of 10 000 moving sprites of one texture (visit, the
// renderer's sorting, batching and upload, and the draw, finished on the GPU)
// against a hand-written GL loop that moves the same 10 000 quads in one
// buffer and draws them in one call; and the frame at 1 000, 10 000 and
// 100 000 sprites, per sprite. Needs a display (Xvfb will do).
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

// Nanoseconds a frame of `count` moving sprites takes, to the GPU's finish.
double spriteFrame(Texture2D* texture, int count) {
    Node* root = Node::create();
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    root->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Renderer* renderer = Director::getInstance()->getRenderer();
    int frame = 0;
    double ns = bench::nsPerOp(kFrames, [&](long frames) {
        for (long f = 0; f < frames; ++f, ++frame) {
            for (int i = 0; i < count; ++i) sprites[static_cast<std::size_t>(i)]->setPosition(xAt(i, frame), yAt(i));
            glClear(GL_COLOR_BUFFER_BIT);
            root->visit(renderer, Mat4::IDENTITY, 0);
            renderer->render();
            glFinish();
        }
    });
    root->release();
    return ns;
}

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

int main() {
    GLViewImpl* view = GLViewImpl::createWithRect("render_bench", Rect(0, 0, kWidth, kHeight));
    if (!view->isOpenGLReady()) {
        std::printf("render_bench: no GL context (run it under a display or Xvfb); nothing measured\n");
        return 0;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    director->setProjection(Director::Projection::_2D);
    Texture2D* texture = makeTexture();

    const double byHand = handWrittenFrame(texture, 10000);
    const double sprites = spriteFrame(texture, 10000);
    bench::report("frame of 10 000 moving sprites vs one hand-written draw", sprites / 1e6, "ms", byHand / 1e6,
                  "<= 2");
    const double perSprite1k = spriteFrame(texture, 1000) / 1000;
    const double perQuad1k = handWrittenFrame(texture, 1000) / 1000;
    for (int count : {1000, 10000, 100000}) {
        const double frame = count == 10000 ? sprites : spriteFrame(texture, count);
        char name[96];
        std::snprintf(name, sizeof name, "frame of %d sprites, per sprite, vs 1 000", count);
        bench::report(name, frame / count, "ns", perSprite1k, "about 1 (linear)");
        // GL's own share: a software rasterizer is itself far from linear
        // past the caches, which the engine cannot help.
        const double quads = count == 10000 ? byHand : handWrittenFrame(texture, count);
        std::snprintf(name, sizeof name, "  the hand-written loop's %d quads, per quad, vs 1 000", count);
        bench::report(name, quads / count, "ns", perQuad1k, "-");
        std::snprintf(name, sizeof name, "  %d sprites vs the hand-written loop's quads", count);
        bench::report(name, frame / count, "ns", quads / count, "<= 2");
    }
    texture->release();
    director->end();
    director->mainLoop();
    return 0;
}
