// Polygons of images (AutoPolygon), sprites drawn from them, the ownership of
// jsb.PolygonInfo objects, and keyboard events made by scripts.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "2d/AutoPolygon.h"
#include "2d/Sprite.h"
#include "base/EventKeyboard.h"
#include "game_fixture.h"
#include "image_files.h"
#include "bridge/type_registry.h"

using namespace cocos2d;
using image_files::Bytes;

namespace {

// A w x h RGBA image whose alpha is alpha(x, y), row 0 at the top.
Bytes rgbaImage(int w, int h, const std::function<int(int, int)>& alpha) {
    // Four bytes a pixel, row by row. The colour is the same everywhere, so alpha alone decides
    // the shape.
    Bytes pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.insert(pixels.end(), {200, 100, 50, static_cast<unsigned char>(alpha(x, y))});
    return image_files::png(w, h, PNG_COLOR_TYPE_RGBA, pixels);
}

// The far edges are excluded: a box at 8 of size 16 covers pixels 8 to 23, which makes its area
// exactly size squared.
bool inBox(int x, int y, int x0, int y0, int size) { return x >= x0 && y >= y0 && x < x0 + size && y < y0 + size; }

// The area of the triangles, recomputed from the vertices.
double areaOf(const PolygonInfo& info) {
    // Worked out from the vertices and indices, so it can be held against what getArea() reports.
    // An index outside the vertices makes at() throw.
    double sum = 0;
    const auto& v = info.triangles.verts;
    // Adding 2 to t, instead of subtracting 2 from the unsigned size, keeps the loop from running
    // on an empty index list.
    for (std::size_t t = 0; t + 2 < info.triangles.indices.size(); t += 3) {
        const Vec3 &a = v.at(info.triangles.indices[t]).vertices, &b = v.at(info.triangles.indices[t + 1]).vertices,
                   &c = v.at(info.triangles.indices[t + 2]).vertices;
        // The cross product of two edges is twice the signed area, positive for a
        // counter-clockwise turn with y up. For (0,0), (4,0), (0,4) it is 4 * 4 - 0 = 16, an area
        // of 8.
        double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(turn, 0) << "triangles turn counter-clockwise";
        sum += std::abs(turn) / 2;
    }
    return sum;
}

// Images are written into the game folder, so the tests can hand AutoPolygon and the scripts a
// bare file name.
class PolygonTest : public ScriptSceneTest {
protected:
    void writeImage(const std::string& name, const Bytes& bytes) { image_files::write(game.path(name).string(), bytes); }
};

TEST_F(PolygonTest, OutlinesOfShapes) {
    struct Case {
        const char* name;
        std::function<int(int, int)> alpha;
        double area;      // expected, points squared
        double tolerance;
        int triangles;    // -1: not checked
    };
    // The disc's area is about 452, and the tolerance of 15 percent allows about 68 either way.
    const int r = 12;
    // Some areas differ from the number of opaque pixels. The ring counts its hole, 20 * 20 = 400.
    // The two squares span x 2 to 26 and y 2 to 30, so their box is 24 * 28 = 672. The diagonal
    // pair gives 8 * 8 = 64 though 32 pixels are set. The L is 400 - 100 = 300, and its 6 corners
    // make 4 triangles. Alpha 12 yields nothing and 13 a full square, which pins the default
    // threshold between those two values of 255.
    const Case cases[] = {
        {"square", [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 255 : 0; }, 256, 1e-3, 2},
        {"L shape", [](int x, int y) { return inBox(x, y, 4, 4, 20) && !inBox(x, y, 14, 4, 10) ? 255 : 0; }, 300, 1e-3, 4},
        // Holes are inside the outline.
        {"ring", [](int x, int y) { return inBox(x, y, 4, 4, 20) && !inBox(x, y, 9, 9, 10) ? 255 : 0; }, 400, 1e-3, 2},
        // Two regions: the box around both.
        {"two squares", [](int x, int y) { return inBox(x, y, 2, 2, 6) || inBox(x, y, 20, 24, 6) ? 255 : 0; },
         24.0 * 28, 1e-3, 2},
        // Pixels touching at a corner only are two regions.
        {"diagonal", [](int x, int y) { return inBox(x, y, 4, 4, 4) || inBox(x, y, 8, 8, 4) ? 255 : 0; }, 64, 1e-3, 2},
        // About the disc: the outline is straightened by up to 2 points.
        {"disc", [=](int x, int y) { return std::hypot(x + 0.5 - 16, y + 0.5 - 16) < r ? 255 : 0; },
         M_PI * r * r, 0.15 * M_PI * r * r, -1},
        {"faint pixels", [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 12 : 0; }, 0, 0, 0},
        {"barely there", [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 13 : 0; }, 256, 1e-3, 2},
        {"transparent", [](int, int) { return 0; }, 0, 0, 0},
        {"opaque", [](int, int) { return 255; }, 32 * 32, 1e-3, 2},
    };
    for (const Case& c : cases) {
        std::string file = std::string(c.name) + ".png";
        writeImage(file, rgbaImage(32, 32, c.alpha));
        PolygonInfo info = AutoPolygon::generatePolygon(file);
        EXPECT_EQ(info.filename, file);
        // The rectangle is the whole image in every case, even where no pixel is opaque enough and
        // there are no triangles.
        EXPECT_TRUE(info.rect.equals(Rect(0, 0, 32, 32))) << c.name;
        EXPECT_NEAR(info.getArea(), c.area, c.tolerance) << c.name;
        EXPECT_NEAR(areaOf(info), info.getArea(), 1e-3) << c.name;
        if (c.triangles >= 0) {
            EXPECT_EQ(info.getTriaglesCount(), unsigned(c.triangles)) << c.name;
        }
        EXPECT_EQ(info.triangles.indices.size(), 3 * info.getTriaglesCount()) << c.name;
        for (uint32_t index : info.triangles.indices) ASSERT_LT(index, info.getVertCount()) << c.name;
    }
}

TEST_F(PolygonTest, VerticesAndTextureCoordinatesOfARectangle) {
    writeImage("square.png", rgbaImage(32, 32, [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 255 : 0; }));
    struct Case {
        Rect rect;
        Rect expectedRect;
        float left, bottom;  // of the square, from the rectangle's bottom-left corner
    };
    // The rectangle is given from the image's top-left corner, but vertices are measured upwards
    // from the rectangle's bottom-left. The square covers 8 to 24 both ways. In the second case
    // the rectangle starts at x 4 and ends at y 2 + 26 = 28, so left is 8 - 4 = 4 and bottom is 28
    // - 24 = 4. Rect::ZERO asks for the whole image.
    const Case cases[] = {
        {Rect::ZERO, Rect(0, 0, 32, 32), 8, 8},
        {Rect(4, 2, 24, 26), Rect(4, 2, 24, 26), 4, 4},
        // Clipped to the image.
        {Rect(8, 8, 100, 100), Rect(8, 8, 24, 24), 0, 8},
    };
    for (const Case& c : cases) {
        PolygonInfo info = AutoPolygon::generatePolygon("square.png", c.rect);
        EXPECT_TRUE(info.rect.equals(c.expectedRect)) << c.expectedRect.origin.x;
        ASSERT_EQ(info.getVertCount(), 4u);
        for (const V3F_C4B_T2F& v : info.triangles.verts) {
            // Exact comparison works because these small whole numbers have exact float values.
            EXPECT_TRUE(v.vertices.x == c.left || v.vertices.x == c.left + 16) << v.vertices.x;
            EXPECT_TRUE(v.vertices.y == c.bottom || v.vertices.y == c.bottom + 16) << v.vertices.y;
            // Texture coordinates run from the image's top-left corner.
            EXPECT_FLOAT_EQ(v.texCoords.u, (c.expectedRect.origin.x + v.vertices.x) / 32);
            // The y axis is flipped here. In the second case the lower vertices have y 4, so v is
            // (2 + 26 - 4) / 32 = 0.75, which is the square's lower edge at row 24 of 32.
            EXPECT_FLOAT_EQ(v.texCoords.v,
                            (c.expectedRect.origin.y + c.expectedRect.size.height - v.vertices.y) / 32);
            EXPECT_EQ(v.colors, Color4B(255, 255, 255, 255));
        }
    }
}

TEST_F(PolygonTest, ToleranceAndThreshold) {
    // A staircase: each step 2 pixels; a tolerance of 3 straightens it.
    auto stairs = [](int x, int y) { return y >= 4 && x >= 4 && x < 28 && y < 28 && (x - 4) / 2 <= (27 - y) / 2 ? 255 : 0; };
    writeImage("stairs.png", rgbaImage(32, 32, stairs));
    PolygonInfo exact = AutoPolygon::generatePolygon("stairs.png", Rect::ZERO, 0);
    PolygonInfo coarse = AutoPolygon::generatePolygon("stairs.png", Rect::ZERO, 3);
    // Twelve steps have 26 corners, so a tolerance of 0 must keep nearly all of them.
    EXPECT_GT(exact.getVertCount(), 20u);
    EXPECT_LE(coarse.getVertCount(), 4u);
    EXPECT_NEAR(exact.getArea(), 12 * 13 * 2, 1e-3) << "every pixel of the staircase";

    writeImage("faint.png", rgbaImage(32, 32, [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 100 : 0; }));
    // Alpha 100 is about 0.39 of 255: below 0.5 and 1.0, above the 0.3 tried next. A NaN threshold
    // selects nothing.
    for (float threshold : {0.5f, 1.0f, NAN}) EXPECT_EQ(AutoPolygon::generatePolygon("faint.png", Rect::ZERO, 2, threshold).getTriaglesCount(), 0u) << threshold;
    EXPECT_EQ(AutoPolygon::generatePolygon("faint.png", Rect::ZERO, 2, 0.3f).getTriaglesCount(), 2u);
    // A rectangle with NaN in it gives an empty polygon, and so does a missing file on the next
    // line; neither is reported by an exception.
    EXPECT_EQ(AutoPolygon::generatePolygon("faint.png", Rect(NAN, 0, 5, 5)).getTriaglesCount(), 0u);
    EXPECT_EQ(AutoPolygon::generatePolygon("no-such.png").getTriaglesCount(), 0u);
}

TEST_F(PolygonTest, ASpriteInitialisedWithAPolygonReportsIt) {
    writeImage("square.png", rgbaImage(32, 32, [](int x, int y) { return inBox(x, y, 8, 8, 16) ? 255 : 0; }));
    // The script variables are globals because nativeOf and later eval calls look them up by name.
    eval("var info = jsb.AutoPolygon.generatePolygon('square.png', {x: 4, y: 4, width: 24, height: 24});"
         "var sprite = new cc.Sprite(); var ok = sprite.initWithPolygon(info);");
    EXPECT_EQ(eval("ok"), "true");
    auto* sprite = nativeOf<Sprite>("sprite");
    auto* info = nativeOf<PolygonInfo>("info");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(info, nullptr);
    const PolygonInfo& kept = sprite->getPolygonInfo();
    EXPECT_NE(&kept, info) << "the sprite keeps a copy";
    EXPECT_EQ(kept.filename, "square.png");
    EXPECT_TRUE(kept.rect.equals(Rect(4, 4, 24, 24)));
    EXPECT_EQ(kept.getTriaglesCount(), 2u);
    EXPECT_FLOAT_EQ(kept.getArea(), 256);
    EXPECT_EQ(kept.triangles.indices, info->triangles.indices);
    // The polygon's rectangle also becomes the sprite's texture rectangle; the sprite is not given
    // the whole 32 x 32 image.
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(4, 4, 24, 24)));
    ASSERT_NE(sprite->getTexture(), nullptr);

    // The sprite's colour reaches the triangles; another init drops them.
    eval("sprite.setOpacity(128);");
    // The opacity is written into the alpha of the sprite's own vertices, so setting it changes
    // the stored polygon and not just the drawing.
    EXPECT_EQ(sprite->getPolygonInfo().triangles.verts.at(0).colors.a, 128);
    eval("sprite.setPolygonInfo(new jsb.PolygonInfo());");
    EXPECT_EQ(sprite->getPolygonInfo().getTriaglesCount(), 0u);
    eval("sprite.setPolygonInfo(info); sprite.initWithFile('square.png');");
    EXPECT_EQ(sprite->getPolygonInfo().getTriaglesCount(), 0u);
}

TEST_F(PolygonTest, KeyboardEventsCarryTheParsedKeyAndFlag) {
    // Three ways to build the event: a key name with a flag, a name alone, which leaves pressed
    // false, and a numeric key code with 1 taken as true.
    eval("var a = new cc.EventKeyboard('a', true), esc = new cc.EventKeyboard('escape'), n = new cc.EventKeyboard(3, 1);");
    struct Case {
        const char* global;
        EventKeyboard::KeyCode key;
        bool pressed;
    };
    const Case cases[] = {
        {"a", EventKeyboard::KeyCode::KEY_A, true},
        {"esc", EventKeyboard::KeyCode::KEY_ESCAPE, false},
        {"n", EventKeyboard::KeyCode::KEY_PRINT, true},
    };
    for (const Case& c : cases) {
        auto* event = nativeOf<EventKeyboard>(c.global);
        ASSERT_NE(event, nullptr) << c.global;
        EXPECT_EQ(event->getKeyCode(), c.key) << c.global;
        EXPECT_EQ(event->isPressed(), c.pressed) << c.global;
        EXPECT_EQ(event->getType(), Event::Type::KEYBOARD);
        // The pairing of an event is strong, unlike that of a PolygonInfo, which the ownership
        // tests below expect to be weak.
        EXPECT_FALSE(findProxyByNative(event)->isWeak());
    }
}

// A console the game makes before the registration is kept and given log.
TEST_F(HostTest, AnExistingConsoleIsKept) {
    std::ifstream sample(game.path("script/jsb_prepare.js"));
    std::string prepare((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    // The line is appended to the script already there, so its own setup still runs. It has to be
    // written before launch() to be in place when the scripts start.
    game.write("script/jsb_prepare.js", prepare + "var console = {mine: true}; var before = console;\n");
    launch();
    // The && chain gives its last operand if the earlier ones hold, so "function" proves all three
    // conditions at once.
    EXPECT_EQ(eval("console === before && console.mine && typeof console.log"), "function");
}

// Deletions of polygon natives, noted on the way to the real deleter.
class PolygonOwnershipTest : public ScriptSceneTest {
protected:
    // The base class comes first because it starts the runtime, and hook() needs the type record
    // made by that start. The list is static and would otherwise carry over from the previous
    // test.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        deleted.clear();
        hook();
        writeSquare();
    }
    // The real deleter goes back before the base class tears the runtime down, so deletions during
    // teardown are not noted.
    void TearDown() override {
        unhook();
        ScriptSceneTest::TearDown();
    }
    void writeSquare() {
        image_files::write(game.path("square.png").string(),
                           rgbaImage(8, 8, [](int x, int y) { return inBox(x, y, 2, 2, 4) ? 255 : 0; }));
    }
    // The records are made afresh at each runtime start.
    void hook() {
        record = JSTypeRegistry::find(typeid(PolygonInfo));
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->deleteNative, nullptr) << "the script object owns its native";
        realDelete = record->deleteNative;
        // The deleter is a plain function pointer, so the lambda can capture nothing and reaches
        // its state through static members. Hooking the same record twice would store this lambda
        // as realDelete, and it would then call itself without end.
        record->deleteNative = [](void* native) {
            deleted.push_back(native);
            realDelete(native);
        };
    }
    void unhook() {
        // The record is touched only if the registry still hands out the same one. After a restart
        // the old pointer may refer to a record that is gone.
        if (record && JSTypeRegistry::find(typeid(PolygonInfo)) == record) record->deleteNative = realDelete;
        record = nullptr;
    }
    // The collection covers all zones and is not incremental, so it has finished when the call
    // returns and the tests can look at the list at once.
    void collect() {
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }

    JSTypeRecord* record = nullptr;
    static inline std::vector<void*> deleted;
    static inline void (*realDelete)(void*) = nullptr;
};

TEST_F(PolygonOwnershipTest, AnUnreferencedPolygonInfoIsFreedByACollection) {
    eval("var info = new jsb.PolygonInfo(); var made = jsb.AutoPolygon.generatePolygon('square.png');");
    // Both pointers are fetched while the objects are alive. Once an object is collected, its
    // pointer serves as an address to compare and is not dereferenced.
    auto* info = nativeOf<PolygonInfo>("info");
    auto* made = nativeOf<PolygonInfo>("made");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(made, nullptr);
    for (void* native : {static_cast<void*>(info), static_cast<void*>(made)})
        EXPECT_TRUE(findProxyByNative(native)->isWeak()) << "the pairing does not keep the object alive";

    // A first collection with both globals still set must free nothing; without it, the later
    // deletions could not be tied to clearing a variable.
    collect();
    EXPECT_TRUE(deleted.empty()) << "both still reachable";
    eval("info = null;");
    collect();
    EXPECT_EQ(deleted, std::vector<void*>{info});
    // The pairing has to go along with the native, or a new object at the same address could be
    // matched to a dead script object.
    EXPECT_EQ(findProxyByNative(info), nullptr);
    eval("made = null;");
    collect();
    EXPECT_EQ(deleted, (std::vector<void*>{info, made})) << "a generated polygon goes the same way";
}

TEST_F(PolygonOwnershipTest, GeneratedPolygonsAliveAtShutdownAreFreedOnceEachRestart) {
    constexpr int kRestarts = 100;
    for (int i = 0; i < kRestarts; ++i) {
        deleted.clear();
        // Four natives are made but three deletions are expected, because the hook sits on the
        // PolygonInfo record and does not see the AutoPolygon.
        eval("var kept = [jsb.AutoPolygon.generatePolygon('square.png'), jsb.AutoPolygon.generatePolygon('square.png'),"
             " new jsb.PolygonInfo(), new jsb.AutoPolygon('square.png')];");
        ASSERT_EQ(eval("kept.map(function (p) { return p.__nativeObj; }).join()"), "true,true,true,true");
        // The realm belongs to the runtime about to be shut down, so it is left first and entered
        // again for the new global after launch().
        realm.reset();
        host()->shutdownRuntime();
        // An exact count catches both a leaked polygon and one deleted twice.
        ASSERT_EQ(deleted.size(), 3u) << "restart " << i << ": each polygon, once";
        ASSERT_EQ(proxyCount(), 0u) << "restart " << i;
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The restart made a new record with the real deleter in it, so the hook has to be set
        // again for the next round.
        hook();
    }
}

}  // namespace
