// Render textures without GL, through their memory buffer, and what draw
// nodes record. The pixels GL draws are tests/gl's.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "2d/DrawNode.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "actions/ActionCatmullRom.h"
#include "game_fixture.h"
#include "platform/Image.h"

using namespace cocos2d;

namespace {

using Rgba = std::array<int, 4>;

// Every pixel of an image, when they are all alike; else (-1, ...).
Rgba uniformColour(Image* image) {
    // A missing image, or one of less than a pixel, gives the same (-1, ...) as a mixed one. No
    // byte can equal -1, so a comparison with a real colour fails instead of reading through null.
    if (!image || image->getDataLen() < 4) return {-1, -1, -1, -1};
    const unsigned char* p = image->getData();
    // Each later pixel is compared with the first. The step of 4 needs four bytes per pixel and a
    // length that is a multiple of four, or the last comparison would read past the end.
    for (ssize_t i = 4; i < image->getDataLen(); i += 4)
        if (std::memcmp(p, p + i, 4) != 0) return {-1, -1, -1, -1};
    return {p[0], p[1], p[2], p[3]};
}

class RenderTextureMemory : public ScriptSceneTest {};

}  // namespace

// Headless, the target is a buffer in memory that the clears fill and
// newImage reads.
TEST_F(RenderTextureMemory, ClearsFillTheBufferThatNewImageReads) {
    // Context id 0 means no GL context here. This stops the test at once, since all that follows
    // depends on the target being kept in memory.
    ASSERT_EQ(GL::contextId(), 0u);
    // `rt` and `red` become script globals, so the native lookups and the later scripts work on
    // the same two objects.
    ASSERT_EQ(eval("var rt = cc.RenderTexture.create(4, 2); rt.beginWithClear(1, 0, 0, 1); rt.end();"
                   "var red = rt.newImage(); red.getWidth() + 'x' + red.getHeight()"),
              "4x2");
    auto* rt = nativeOf<RenderTexture>("rt");
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(rt->isInMemory());
    EXPECT_EQ(uniformColour(nativeOf<Image>("red")), (Rgba{255, 0, 0, 255}));
    // The rows share one target and run in order: each starts from the colour the row before left,
    // so moving a row changes what its neighbours must expect. Scaling to bytes rounds: 0.5 * 255
    // = 127.5 gives 128, and 0.2 * 255 gives 51. A begin without a clear keeps the old pixels.
    struct Case {
        const char* script;
        Rgba colour;
    };
    // Only colour clears change it; components are clamped to 0..1.
    const Case cases[] = {
        {"rt.clear(0, 1, 0, 0.5)", {0, 255, 0, 128}},
        {"rt.begin(); rt.end()", {0, 255, 0, 128}},
        {"rt.clearDepth(0.5); rt.clearStencil(3)", {0, 255, 0, 128}},
        {"rt.beginWithClear(2, -1, 0.2, 1, 0.5, 1); rt.end()", {255, 0, 51, 255}},
        {"rt.beginWithClear(0, 0, 1, 1, 0.5); rt.end()", {0, 0, 255, 255}},
        {"rt.beginWithClear(1, 1, 1, 1)", {255, 255, 255, 255}},  // cleared at begin
        {"rt.end(); rt.end()", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        // Each pass replaces the global `image` with a new one, and `instanceof` also fails on
        // null. The row that begins with white and has no end is read while still open; the row
        // after it closes it, then calls end once more with nothing open.
        ASSERT_EQ(eval(std::string(c.script) + "; var image = rt.newImage(false); image instanceof cc.Image"), "true")
            << c.script;
        EXPECT_EQ(uniformColour(nativeOf<Image>("image")), c.colour) << c.script;
    }
}

TEST_F(RenderTextureMemory, InitRefusesWhatTheStandInDoesNotMake) {
    using F = Texture2D::PixelFormat;
    // `made` says whether create must return a target; a refused init shows up as a null result.
    struct Case {
        int w, h;
        F format;
        GLuint depth;
        bool made;
    };
    // The side limit is tried from both sides: kMaxSide passes and one more is refused. The other
    // side stays 1, which keeps the largest buffer to a single row or column.
    const Case cases[] = {
        {1, 1, F::RGBA8888, 0, true},
        {RenderTexture::kMaxSide, 1, F::RGB888, GL_DEPTH24_STENCIL8, true},
        {3, 5, F::RGBA8888, GL_DEPTH_COMPONENT16, true},
        {0, 5, F::RGBA8888, 0, false},
        {5, -1, F::RGBA8888, 0, false},
        {RenderTexture::kMaxSide + 1, 1, F::RGBA8888, 0, false},
        {4, 4, F::AUTO, 0, false},
        {4, 4, F::PVRTC4, 0, false},
        {4, 4, static_cast<F>(1000), 0, false},
        {4, 4, F::RGBA8888, 1234, false},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(c.w, c.h, c.format, c.depth);
        EXPECT_EQ(rt != nullptr, c.made) << c.w << "x" << c.h << " format " << static_cast<int>(c.format);
        if (!rt) continue;
        EXPECT_EQ(rt->getPixelsWide(), c.w);
        ASSERT_NE(rt->getSprite(), nullptr);
        // Width is read from the target and height from the sprite's texture, so both must carry
        // the size asked for. The sprite is flipped because GL keeps the bottom row of a render
        // target first.
        EXPECT_EQ(rt->getSprite()->getTexture()->getPixelsHigh(), c.h);
        EXPECT_TRUE(rt->getSprite()->isFlippedY());
    }
    // A refused init leaves the target as it was.
    RenderTexture* rt = RenderTexture::create(2, 3);
    // Keeping the pointer shows that the refused call did not replace the sprite; an equal-looking
    // new one would fail. The height must still be 3, not the 0 just asked for.
    Sprite* sprite = rt->getSprite();
    EXPECT_FALSE(rt->initWithWidthAndHeight(0, 0, F::RGBA8888));
    EXPECT_EQ(rt->getSprite(), sprite);
    EXPECT_EQ(rt->getPixelsHigh(), 3);
}

// The file is there when saveToFile returns; the callback comes in a later
// frame, once, holding the render texture alive until then.
TEST_F(RenderTextureMemory, SavedFilesAndTheirCallbacks) {
    eval("var stage = new cc.Scene();");
    runScene("stage");
    const std::string path = game.path("saved.png").string();
    // The callback stores whether its first argument and its `this` are the render texture, with
    // the path between them, which later joins to "true,<path>,true". The path is pasted into a
    // quoted script string, so it must hold no quote or backslash.
    ASSERT_EQ(eval("var calls = []; var rt = cc.RenderTexture.create(3, 2); rt.clear(0, 0, 1, 1);"
                   "rt.saveToFile('" + path + "', 1, true, function (t, p) { calls.push([t === rt, p, this === rt]); })"),
              "true");
    Image image;
    // No frame has run yet, so a successful load proves the file was written inside the call,
    // while `calls` is still empty below.
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(uniformColour(&image), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(eval("calls.length"), "0");
    // The script's texture loses its last reference before the callback.
    frame();
    frame();
    EXPECT_EQ(eval("calls.join(';')"), "true," + path + ",true");
    // A further frame would show a callback that was left queued and ran twice.
    frame();
    EXPECT_EQ(eval("calls.length"), "1");

    // A relative name goes under the writable path; one that leaves it is
    // refused, and its callback never comes.
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    // A file left by an earlier run would let the load below succeed even if nothing was saved.
    std::filesystem::remove(writable + "relative.jpg");
    // This form passes no format number, and the .jpg name must give a JPG. A non-boolean such as
    // 'yes' is accepted where the next call passes true.
    EXPECT_EQ(eval("rt = cc.RenderTexture.create(2, 2); rt.saveToFile('relative.jpg', 'yes', function () { calls.push(1); })"),
              "true");
    EXPECT_TRUE(image.initWithImageFile(writable + "relative.jpg"));
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    std::filesystem::remove(writable + "relative.jpg");
    // "a/.." cancels out and the second ".." then climbs above the writable path, so a check of
    // the leading characters alone would miss it.
    EXPECT_EQ(eval("rt.saveToFile('a/../../out.png', true, function () { calls.push(2); })"), "false");
    frame();
    frame();
    // The first callback's entry and the 1 are there; a missing 2 after two frames shows the
    // refused save queued nothing.
    EXPECT_EQ(eval("calls.join(';')"), "true," + path + ",true;1");
}

// What a draw node records: kinds, points (curves sampled into their
// segments), sizes and colours, in the order asked.
TEST_F(RenderTextureMemory, DrawNodesRecordTheirPrimitives) {
    DrawNode* node = DrawNode::create();
    const Color4F red(1, 0, 0, 1), green(0, 1, 0, 1);
    const Vec2 three[] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)};
    PointArray* control = PointArray::create(3);
    for (const Vec2& p : three) control->addControlPoint(p);
    // Set once before the table, because the loop expects width 3 on every primitive, filled ones
    // included.
    node->setLineWidth(3);
    struct Case {
        // The calls are wrapped so that each runs inside the loop, between the two counts, and not
        // while the table is built.
        std::function<void()> draw;
        DrawNode::Kind kind;
        uint32_t points;
        bool filled, outlined;
        Vec2 first, last;
    };
    using K = DrawNode::Kind;
    // Open curves of n segments record n + 1 points, so 4 give 5. A circle does not repeat its
    // start: 12 segments give 12 points, the last at 11 * 30 degrees. Its centre line adds a
    // thirteenth point, the centre, and a horizontal scale of 2 moves the first point from x = 2
    // to x = 4.
    const Case cases[] = {
        {[&] { node->drawPoint(Vec2(1, 2), 4, red); }, K::Point, 1, false, false, Vec2(1, 2), Vec2(1, 2)},
        {[&] { node->drawPoints(three, 2, red); }, K::Points, 2, false, false, three[0], three[1]},
        {[&] { node->drawLine(Vec2(1, 1), Vec2(5, 5), red); }, K::Line, 2, false, true, Vec2(1, 1), Vec2(5, 5)},
        {[&] { node->drawRect(Vec2(0, 0), Vec2(4, 2), red); }, K::Rect, 4, false, true, Vec2(0, 0), Vec2(0, 2)},
        {[&] { node->drawCircle(Vec2(0, 0), 2, 0, 12, false, red); }, K::Circle, 12, false, true, Vec2(2, 0),
         Vec2(2 * std::cos(11 * M_PI / 6), 2 * std::sin(11 * M_PI / 6))},
        {[&] { node->drawCircle(Vec2(0, 0), 2, 0, 12, true, 2, 1, red); }, K::Circle, 13, false, true, Vec2(4, 0),
         Vec2(0, 0)},
        {[&] { node->drawSolidCircle(Vec2(1, 1), 1, 0, 8, red); }, K::SolidCircle, 8, true, false, Vec2(2, 1),
         Vec2(1 + std::cos(7 * M_PI / 4), 1 + std::sin(7 * M_PI / 4))},
        {[&] { node->drawQuadBezier(Vec2(0, 0), Vec2(5, 10), Vec2(10, 0), 4, red); }, K::QuadBezier, 5, false, true,
         Vec2(0, 0), Vec2(10, 0)},
        {[&] { node->drawCubicBezier(Vec2(0, 0), Vec2(1, 5), Vec2(9, 5), Vec2(10, 0), 10, red); }, K::CubicBezier, 11,
         false, true, Vec2(0, 0), Vec2(10, 0)},
        {[&] { node->drawCardinalSpline(control, 1, 6, red); }, K::CardinalSpline, 7, false, true, three[0], three[2]},
        {[&] { node->drawCatmullRom(control, 4, red); }, K::CatmullRom, 5, false, true, three[0], three[2]},
        {[&] { node->drawDot(Vec2(3, 3), 2, red); }, K::Dot, 1, true, false, Vec2(3, 3), Vec2(3, 3)},
        {[&] { node->drawSegment(Vec2(0, 0), Vec2(3, 4), 1, red); }, K::Segment, 2, true, false, Vec2(0, 0), Vec2(3, 4)},
        {[&] { node->drawTriangle(three[0], three[1], three[2], red); }, K::Triangle, 3, true, false, three[0], three[2]},
        {[&] { node->drawSolidRect(Vec2(1, 1), Vec2(2, 2), red); }, K::SolidRect, 4, true, false, Vec2(1, 1),
         Vec2(1, 2)},
        {[&] { node->drawSolidPoly(three, 3, red); }, K::SolidPoly, 3, true, false, three[0], three[2]},
        {[&] { node->drawPolygon(three, 3, red, 2, green); }, K::Polygon, 3, true, true, three[0], three[2]},
        {[&] { node->drawPolygon(three, 2, red, 0, green); }, K::Polygon, 2, true, false, three[0], three[1]},
    };
    for (const Case& c : cases) {
        const std::size_t before = node->getPrimitives().size();
        c.draw();
        ASSERT_EQ(node->getPrimitives().size(), before + 1) << static_cast<int>(c.kind);
        const DrawNode::Primitive& p = node->getPrimitives().back();
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.count, c.points) << static_cast<int>(c.kind);
        EXPECT_EQ(p.filled, c.filled) << static_cast<int>(c.kind);
        EXPECT_EQ(p.outlined, c.outlined) << static_cast<int>(c.kind);
        EXPECT_EQ(p.lineWidth, 3.0f);
        // `first` indexes the point list that all primitives share. The end index needs a count of
        // at least one, which every row has.
        const Vec2& first = node->getPoints()[p.first];
        const Vec2& last = node->getPoints()[p.first + p.count - 1];
        EXPECT_NEAR(first.x, c.first.x, 1e-4) << static_cast<int>(c.kind);
        EXPECT_NEAR(first.y, c.first.y, 1e-4) << static_cast<int>(c.kind);
        EXPECT_NEAR(last.x, c.last.x, 1e-4) << static_cast<int>(c.kind);
        EXPECT_NEAR(last.y, c.last.y, 1e-4) << static_cast<int>(c.kind);
    }
    // These read the table's last row: a border of width 0 turns the outline off but its colour is
    // still recorded.
    EXPECT_EQ(node->getPrimitives().back().line, green);
    EXPECT_EQ(node->getPrimitives().back().size, 0.0f);

    // Refused: too many segments, sizes that are negative or not finite, no
    // points; nothing is recorded for them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::size_t recorded = node->getPrimitives().size();
    testing::internal::CaptureStdout();
    node->drawCircle(Vec2(0, 0), 1, 0, DrawNode::kMaxSegments + 1, false, red);
    node->drawSolidCircle(Vec2(0, 0), 1, 0, 0, red);
    // With this count, n + 1 points would wrap to 0 in 32 bits, so the limit has to be tested
    // before the addition.
    node->drawQuadBezier(Vec2(0, 0), Vec2(0, 0), Vec2(0, 0), 0xFFFFFFFFu, red);
    node->drawDot(Vec2(0, 0), -1, red);
    node->drawSegment(Vec2(0, 0), Vec2(1, 1), nan, red);
    node->drawPoint(Vec2(0, 0), std::numeric_limits<float>::infinity(), red);
    node->drawPoints(nullptr, 5, red);
    node->drawPolygon(three, -3, red, 1, red);
    node->drawCatmullRom(nullptr, 4, red);
    node->drawCardinalSpline(PointArray::create(0), 0.5f, 4, red);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(node->getPrimitives().size(), recorded);
    EXPECT_NE(logged.find("DrawNode: a primitive of more than 65536 segments"), std::string::npos) << logged;
    // Searching again from just past the first hit must find nothing: the two oversized calls
    // share one message, and the other refusals print none with that name.
    EXPECT_EQ(logged.find("DrawNode", logged.find("DrawNode") + 1), std::string::npos) << "logged once: " << logged;

    node->clear();
    EXPECT_TRUE(node->getPrimitives().empty());
    EXPECT_TRUE(node->getPoints().empty());
}

// From scripts: the line width truncates, and point runs record exactly the
// count given.
TEST_F(RenderTextureMemory, ScriptsRecordPointRunsOfTheirCount) {
    ASSERT_EQ(eval("var d = new cc.DrawNode(); d.setLineWidth(2.7); var R = {r: 255, g: 0, b: 0, a: 255};"
                   "var P = [{x: 1, y: 2}, {x: 3, y: 4}, {x: 5, y: 6}]; 0"),
              "0");
    auto* node = nativeOf<DrawNode>("d");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getLineWidth(), 2.0f);
    // Rows build on one node, so the expected values are running totals. A refused row repeats the
    // values of the row before it.
    struct Case {
        const char* script;
        std::size_t primitives;  // after the call
        uint32_t points;         // of the last primitive
        float size;
    };
    const Case cases[] = {
        {"d.drawPoints(P, 0, R)", 0, 0, 0},
        {"d.drawPoints(P, 2, R)", 1, 2, 1},
        {"d.drawPoints(P, 3, 5, R)", 2, 3, 5},
        {"try { d.drawPoints(P, 4, R) } catch (e) {}", 2, 3, 5},
        {"d.drawSolidPoly(P, 3, R)", 3, 3, 0},
        {"try { d.drawSolidPoly(P, 4, R) } catch (e) {}", 3, 3, 0},
        {"d.drawPolygon(P, 1, R, 2, R)", 4, 1, 2},
        {"try { d.drawPolygon(P, -1, R, 2, R) } catch (e) {}", 4, 1, 2},
        {"d.drawPolygon(P, 0, R, 2, R)", 4, 1, 2},
    };
    for (const Case& c : cases) {
        // The scripts swallow their own exceptions, so what is checked is that asking for 4 of 3
        // points, or for -1, records nothing.
        eval(c.script);
        ASSERT_EQ(node->getPrimitives().size(), c.primitives) << c.script;
        // Nothing has been recorded yet, and back() on an empty vector is undefined.
        if (c.primitives == 0) continue;
        EXPECT_EQ(node->getPrimitives().back().count, c.points) << c.script;
        EXPECT_EQ(node->getPrimitives().back().size, c.size) << c.script;
    }
    // The last primitive kept is the one-point polygon, so the list must end with P[0]; points
    // left behind by the refused calls after it would show here.
    EXPECT_EQ(node->getPoints().back(), Vec2(1, 2));
}
