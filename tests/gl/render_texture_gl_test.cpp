// Render textures and draw nodes on the host window's GL context: what is
// visited between begin and end lands in the texture's framebuffer object,
// its sprite shows it in the scene, and a draw node draws every kind of
// primitive. Skipped, saying so, without a display.
#include <GL/glew.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "2d/DrawNode.h"
#include "2d/Layer.h"
#include "2d/RenderTexture.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "actions/ActionCatmullRom.h"
#include "game_fixture.h"
#include "gl_fixture.h"
#include "platform/Image.h"
#include "needs_gl.h"
#include "pixels.h"

using namespace cocos2d;

namespace {

// The float forms of kRed and kGreen: 1 becomes 255 in an 8-bit channel, so what is drawn with
// them can be compared exactly.
const Color4F kRedF(1, 0, 0, 1);
const Color4F kGreenF(0, 1, 0, 1);

class RenderTextureGL : public ScriptSceneTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the skip, since TearDown calls its counterpart for a
        // skipped test too.
        ScriptSceneTest::SetUp();
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: render texture pixel tests skipped");
    }
    void TearDown() override {
        // Without a context there is no GL error to ask for, so only the check is left out and the
        // base's TearDown still runs.
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        ScriptSceneTest::TearDown();
    }

    // `node` visited into a black render texture of `size` pixels; what it
    // then holds.
    static Image* drawn(Node* node, int size = 16) {
        RenderTexture* rt = RenderTexture::create(size, size);
        EXPECT_FALSE(rt->isInMemory());
        rt->beginWithClear(0, 0, 0, 1);
        // The node's commands must be queued between begin and end to land in the texture instead
        // of the window. newImage then returns the rows top to bottom, the order pixelAt expects
        // when it takes y from the bottom.
        node->visit();
        rt->end();
        return rt->newImage();
    }
};

// A texture of one colour, w x h pixels.
Texture2D* solid(const Rgba& c, int w, int h) {
    std::vector<unsigned char> pixels;
    // Alpha is written as 255 whatever c[3] says, so the texture is opaque.
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {static_cast<unsigned char>(c[0]),
                                                                static_cast<unsigned char>(c[1]),
                                                                static_cast<unsigned char>(c[2]), 255});
    Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), w, h, 8));
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(&image));
    // The pool owns the texture from here; a caller keeps it alive by giving it to a sprite or
    // retaining it.
    texture->autorelease();
    return texture;
}

}  // namespace

TEST_F(RenderTextureGL, AScriptsClearReadsBackRed) {
    ASSERT_EQ(eval("var rt = cc.RenderTexture.create(8, 4); rt.beginWithClear(1, 0, 0, 1); rt.end();"
                   "var image = rt.newImage(); image.getWidth()"),
              "8");
    auto* rt = nativeOf<RenderTexture>("rt");
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->isInMemory());
    EXPECT_NE(rt->getFramebuffer(), 0u);
    Image* image = nativeOf<Image>("image");
    ASSERT_NE(image, nullptr);
    // Both opposite corners of the 8 x 4 texture and a pixel near its middle, so a clear that
    // reached only part of it would show.
    for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {4, 2}}) EXPECT_EQ(pixelAt(image, x, y), kRed) << x << "," << y;
    // A later clear replaces it; begin alone keeps what is there.
    eval("rt.clear(0, 0, 1, 1); rt.begin(); rt.end(); image = rt.newImage();");
    // The native object is looked up again, since the script's `image` now names the new image.
    EXPECT_EQ(pixelAt(nativeOf<Image>("image"), 3, 1), kBlue);
}

// newImage's flag: rows top to bottom, or as GL keeps them.
TEST_F(RenderTextureGL, NewImageFlipsUnlessAskedNotTo) {
    Sprite* sprite = Sprite::createWithTexture(solid(kGreen, 8, 4));
    // Anchored at its lower-left corner and left at the origin, the 8 x 4 sprite covers rows 0 to
    // 3 of the 8 x 8 texture; rows 4 to 7 keep the red clear.
    sprite->setAnchorPoint(Vec2(0, 0));
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->beginWithClear(1, 0, 0, 1);
    sprite->visit();
    rt->end();
    Image* flipped = rt->newImage();
    Image* raw = rt->newImage(false);
    // pixelAt reads y = 1 from stored row 8 - 1 - 1 = 6. In the flipped image that row is GL's row
    // 1, inside the sprite.
    EXPECT_EQ(pixelAt(flipped, 2, 1), kGreen) << "the bottom half is the sprite";
    EXPECT_EQ(pixelAt(flipped, 2, 6), kRed);
    // The same stored row 6 is GL's row 6 when nothing is flipped, above the sprite, so the two
    // colours change places.
    EXPECT_EQ(pixelAt(raw, 2, 1), kRed) << "GL's first row comes first";
    EXPECT_EQ(pixelAt(raw, 2, 6), kGreen);
}

TEST_F(RenderTextureGL, AVisitedSpriteShowsInTheSavedFile) {
    Sprite* sprite = Sprite::createWithTexture(solid(kGreen, 4, 4));
    // Centred on (4, 4), the 4 x 4 sprite covers 2 to 6 on both axes: (3, 3) and (4, 4) are
    // inside, while (1, 1) and (12, 12) show the blue clear.
    sprite->setPosition(4, 4);
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 1, 1);
    sprite->visit();
    rt->end();
    const std::string path = game.path("visited.png").string();
    // The last argument leaves alpha out of the file. pixelAt gives 255 for an image of three
    // channels, so the comparisons with opaque colours still hold.
    ASSERT_TRUE(rt->saveToFile(path, Image::Format::PNG, false));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    ASSERT_EQ(image.getWidth(), 16);
    EXPECT_EQ(pixelAt(&image, 3, 3), kGreen);
    EXPECT_EQ(pixelAt(&image, 4, 4), kGreen);
    EXPECT_EQ(pixelAt(&image, 1, 1), kBlue);
    EXPECT_EQ(pixelAt(&image, 12, 12), kBlue);
}

// In the scene the texture's sprite, centred on the node, shows what was drawn
// into it; with auto-draw the node's children are drawn into it each frame.
TEST_F(RenderTextureGL, TheSpriteShowsTheTextureInTheScene) {
    // `shown` is cleared once, here, and covers 90 to 110 on both axes. `drawing` is filled anew
    // in each frame and covers 190 to 210 in x: its child is 10 wide, so 190 to 200 is green and
    // the rest shows the blue clear colour.
    eval("var scene = new cc.Scene();"
         "var shown = cc.RenderTexture.create(20, 20); shown.setPosition(100, 100); shown.clear(1, 0, 0, 1);"
         "var drawing = cc.RenderTexture.create(20, 20); drawing.setPosition(200, 100); drawing.setAutoDraw(true);"
         "drawing.setClearFlags(" + std::to_string(GL_COLOR_BUFFER_BIT) + "); drawing.setClearColor({r: 0, g: 0, b: 255, a: 255});"
         "var d = new cc.DrawNode(); d.drawSolidRect({x: 0, y: 0}, {x: 10, y: 20}, {r: 0, g: 255, b: 0, a: 255});"
         "drawing.addChild(d); scene.addChild(shown); scene.addChild(drawing);");
    runScene("scene");
    const std::filesystem::path file = game.path("frame.png");
    // This only asks for the picture; the file is written while the next frame is drawn, so it can
    // be read only after frame().
    Director::getInstance()->saveNextFrame(file.string());
    frame();
    Image image;
    ASSERT_TRUE(image.initWithImageFile(file.string()));
    EXPECT_EQ(pixelAt(&image, 100, 100), kRed);
    EXPECT_EQ(pixelAt(&image, 93, 93), kRed);
    EXPECT_EQ(pixelAt(&image, 85, 100), kBlack) << "outside the sprite";
    EXPECT_EQ(pixelAt(&image, 195, 100), kGreen) << "the child's half";
    EXPECT_EQ(pixelAt(&image, 205, 100), kBlue) << "the auto-drawn clear";
}

TEST_F(RenderTextureGL, ASolidCircleCoversItsCentreAndNotACorner) {
    DrawNode* node = DrawNode::create();
    // 32 segments of radius 10 around (16, 16). The corners are more than 20 away from the centre,
    // so they keep the black clear.
    node->drawSolidCircle(Vec2(16, 16), 10, 0, 32, kRedF);
    Image* image = drawn(node, 32);
    EXPECT_EQ(pixelAt(image, 16, 16), kRed);
    EXPECT_EQ(pixelAt(image, 0, 0), kBlack);
    EXPECT_EQ(pixelAt(image, 31, 31), kBlack);
}

// Each kind, alone in a black 16 x 16 texture: a pixel it covers, and one it
// leaves (the inside of an outline).
TEST_F(RenderTextureGL, EveryKindDraws) {
    // The control points lie on one level line, so both splines through them must stay at y = 8.5,
    // in pixel row 8, whatever their tension.
    PointArray* line = PointArray::create(3);
    for (const Vec2& p : {Vec2(0, 8.5f), Vec2(8, 8.5f), Vec2(16, 8.5f)}) line->addControlPoint(p);
    // Corners on pixel centres: 3.5 is the middle of pixel 3 and 12.5 that of pixel 12, so an
    // outline one pixel wide falls on those rows and columns and not between two.
    const Vec2 square[] = {Vec2(3.5f, 3.5f), Vec2(12.5f, 3.5f), Vec2(12.5f, 12.5f), Vec2(3.5f, 12.5f)};
    struct Case {
        const char* kind;
        std::function<void(DrawNode*)> draw;
        Vec2 covered;
        Vec2 left;
        Rgba colour = kRed;
    };
    // Some probes tell neighbouring kinds apart. "points" passes 2 of the 4 corners, so the third,
    // at (12, 12), stays black. The solid circle of radius 4 is scaled 1.5 in x: it reaches 6 to
    // the side but 4 up, so (13, 8) is covered and (8, 13) is not. The quadratic curve is at y =
    // 2/4 + 15/2 + 2/4 = 8.5 halfway, in row 8. The segment starts at x = 4 and its radius of 2
    // carries it over pixel 3.
    const Case cases[] = {
        {"point", [](DrawNode* d) { d->drawPoint(Vec2(8.5f, 8.5f), 3, kRedF); }, Vec2(8, 8), Vec2(3, 3)},
        {"points", [&](DrawNode* d) { d->drawPoints(square, 2, 3, kRedF); }, Vec2(12, 3), Vec2(12, 12)},
        {"line", [](DrawNode* d) { d->drawLine(Vec2(0, 8.5f), Vec2(16, 8.5f), kRedF); }, Vec2(8, 8), Vec2(8, 12)},
        {"rect", [](DrawNode* d) { d->drawRect(Vec2(3.5f, 3.5f), Vec2(12.5f, 12.5f), kRedF); }, Vec2(3, 8),
         Vec2(8, 8)},
        {"rect of four corners",
         [&](DrawNode* d) { d->drawRect(square[0], square[1], square[2], square[3], kRedF); }, Vec2(12, 8), Vec2(8, 8)},
        {"circle",
         [](DrawNode* d) {
             // The ring's rightmost point is x = 8.5 + 5 = 13.5, the middle of pixel 13. The
             // centre must stay black, as this form draws no radius line.
             d->setLineWidth(3);
             d->drawCircle(Vec2(8.5f, 8.5f), 5, 0, 32, false, kRedF);
         },
         Vec2(13, 8), Vec2(8, 8)},
        {"circle with its radius",
         [](DrawNode* d) { d->drawCircle(Vec2(8.5f, 8.5f), 5, 0, 32, true, kRedF); }, Vec2(11, 8), Vec2(8, 11)},
        {"solid circle", [](DrawNode* d) { d->drawSolidCircle(Vec2(8, 8), 4, 0, 16, 1.5f, 1, kRedF); }, Vec2(13, 8),
         Vec2(8, 13)},
        {"quad bezier", [](DrawNode* d) { d->drawQuadBezier(Vec2(0, 2), Vec2(8, 15), Vec2(16, 2), 16, kRedF); },
         Vec2(8, 8), Vec2(8, 3)},
        {"cubic bezier",
         [](DrawNode* d) { d->drawCubicBezier(Vec2(0, 8.5f), Vec2(5, 8.5f), Vec2(11, 8.5f), Vec2(16, 8.5f), 8, kRedF); },
         Vec2(8, 8), Vec2(8, 3)},
        {"cardinal spline", [&](DrawNode* d) { d->drawCardinalSpline(line, 0.5f, 8, kRedF); }, Vec2(8, 8), Vec2(8, 3)},
        {"catmull-rom", [&](DrawNode* d) { d->drawCatmullRom(line, 8, kRedF); }, Vec2(4, 8), Vec2(4, 13)},
        {"dot", [](DrawNode* d) { d->drawDot(Vec2(8, 8), 3, kRedF); }, Vec2(8, 8), Vec2(3, 3)},
        {"segment", [](DrawNode* d) { d->drawSegment(Vec2(4, 8), Vec2(12, 8), 2, kRedF); }, Vec2(3, 8), Vec2(8, 12)},
        {"triangle", [](DrawNode* d) { d->drawTriangle(Vec2(0, 0), Vec2(16, 0), Vec2(0, 16), kRedF); }, Vec2(3, 3),
         Vec2(13, 13)},
        {"solid rect", [](DrawNode* d) { d->drawSolidRect(Vec2(4, 4), Vec2(12, 12), kRedF); }, Vec2(8, 8), Vec2(2, 2)},
        {"solid poly", [&](DrawNode* d) { d->drawSolidPoly(square, 4, kRedF); }, Vec2(8, 8), Vec2(1, 1)},
        {"polygon filled", [&](DrawNode* d) { d->drawPolygon(square, 4, kRedF, 1, kGreenF); }, Vec2(8, 8), Vec2(1, 1)},
        {"polygon outlined", [&](DrawNode* d) { d->drawPolygon(square, 4, kRedF, 2, kGreenF); }, Vec2(12, 8),
         Vec2(1, 1), kGreen},
        {"line width",
         [](DrawNode* d) {
             // A width of 6 around y = 8 covers 5 to 11, so row 10 is red and row 13 is not. A
             // line one pixel wide would leave row 10 black.
             d->setLineWidth(6);
             d->drawLine(Vec2(0, 8), Vec2(16, 8), kRedF);
         },
         Vec2(8, 10), Vec2(8, 13)},
    };
    for (const Case& c : cases) {
        // One node for each kind, since a draw node keeps what it was given and would show the
        // earlier kinds as well.
        DrawNode* node = DrawNode::create();
        c.draw(node);
        Image* image = drawn(node);
        EXPECT_EQ(pixelAt(image, static_cast<int>(c.covered.x), static_cast<int>(c.covered.y)), c.colour) << c.kind;
        EXPECT_EQ(pixelAt(image, static_cast<int>(c.left.x), static_cast<int>(c.left.y)), kBlack) << c.kind;
    }
}

// The blend function and clear reach the pixels; the three callbacks queue
// their parts with the transform they are given.
TEST_F(RenderTextureGL, BlendClearAndTheDrawCallbacks) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(16, 16), kRedF);
    // The result is source times 0 plus destination times 1, so the rectangle is drawn and the
    // black below it stays.
    node->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE});
    EXPECT_EQ(pixelAt(drawn(node), 8, 8), kBlack) << "drawn, leaving what was there";
    node->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(pixelAt(drawn(node), 8, 8), kRed);
    // The blend function was put back and shown to give red just before, so black here can only
    // come from the primitives being gone.
    node->clear();
    EXPECT_EQ(pixelAt(drawn(node), 8, 8), kBlack) << "cleared";

    node->drawSolidRect(Vec2(0, 0), Vec2(4, 4), kRedF);
    node->drawLine(Vec2(0, 8.5f), Vec2(16, 8.5f), kGreenF);
    node->drawPoint(Vec2(12.5f, 12.5f), 3, kRedF);
    Mat4 moved;
    // Two to the right: the rectangle covers 2 to 6 instead of 0 to 4, so (5, 2) is filled and (0,
    // 2) is not, and the point moves from x = 12.5 to 14.5. An untransformed drawing would fail at
    // both (5, 2) and (0, 2).
    Mat4::createTranslation(2, 0, 0, &moved);
    struct Case {
        const char* callback;
        std::function<void()> call;
        Rgba fill, line, point;
    };
    // The node holds a fill, a line and a point at once. In each row two of the three are black,
    // which shows that a callback queues its own part and leaves the others out.
    const Case cases[] = {
        {"onDraw", [&] { node->onDraw(moved, 0); }, kRed, kBlack, kBlack},
        {"onDrawGLLine", [&] { node->onDrawGLLine(moved, 0); }, kBlack, kGreen, kBlack},
        {"onDrawGLPoint", [&] { node->onDrawGLPoint(moved, 0); }, kBlack, kBlack, kRed},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(16, 16);
        rt->beginWithClear(0, 0, 0, 1);
        // Called directly in place of a visit, but still between begin and end, so that what it
        // queues goes to this texture.
        c.call();
        rt->end();
        Image* image = rt->newImage();
        EXPECT_EQ(pixelAt(image, 5, 2), c.fill) << c.callback;
        EXPECT_EQ(pixelAt(image, 0, 2), kBlack) << c.callback << ": moved by the transform";
        EXPECT_EQ(pixelAt(image, 8, 8), c.line) << c.callback;
        EXPECT_EQ(pixelAt(image, 14, 12), c.point) << c.callback;
    }
}

// Depth and stencil buffers are cleared to the values given, and only when
// the target has them.
TEST_F(RenderTextureGL, DepthAndStencilClears) {
    RenderTexture* rt = RenderTexture::create(4, 4, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8);
    ASSERT_NE(rt, nullptr);
    EXPECT_NE(rt->getDepthStencilBuffer(), 0u);
    // After the colour come the depth, 0.25, and the stencil value, 5, that the read below looks
    // for.
    rt->beginWithClear(0, 1, 0, 1, 0.25f, 5);
    rt->end();
    // Reading the stencil needs the texture's framebuffer bound. The binding found here is put
    // back afterwards, as it need not be 0 and the drawing that follows relies on it.
    GLint savedFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->getFramebuffer());
    GLuint stencil = 0;
    glReadPixels(1, 1, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_INT, &stencil);
    // Taken right after the read, so it speaks of the read alone. Asking also resets GL's error
    // flag; otherwise a GL that refuses to read stencils would fail the check in TearDown.
    const GLenum readError = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    // Reading the stencil back is not every GL's; where it works it says 5.
    if (readError == GL_NO_ERROR) {
        // The format has 8 stencil bits, so the rest of the integer is masked off.
        EXPECT_EQ(stencil & 0xFF, 5u);
    }
    EXPECT_EQ(pixelAt(rt->newImage(), 1, 1), kGreen);
    rt->clearStencil(1);
    rt->clearDepth(1);
    EXPECT_EQ(pixelAt(rt->newImage(), 1, 1), kGreen) << "depth and stencil clears keep the colour";
    RenderTexture* plain = RenderTexture::create(4, 4);
    plain->clear(1, 0, 0, 1);
    // This texture was made without a depth buffer. The call must leave the colour alone, and also
    // raise no GL error, which TearDown would report.
    plain->clearDepth(0.5f);
    EXPECT_EQ(pixelAt(plain->newImage(), 2, 2), kRed);
}
