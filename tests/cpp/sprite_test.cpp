// The engine stand-in's sprites, sprite frames, sprite-sheet loading and
// atlas nodes, driven directly without a script runtime.
#include "2d/Sprite.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "2d/Director.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/AutoreleasePool.h"
#include "game_fixture.h"
#include "image_files.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

namespace {

// Three frames of a 64 x 32 sheet: one as it is, one stored turned, one
// trimmed from a larger image.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{16,0},{12,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{12,8}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{32,0},{10,6}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{14,12}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict></plist>)";

// A game folder with the sheet, its 64 x 32 texture and a plain image; the
// frame cache and the pool are emptied after each test.
class SpriteTest : public ::testing::Test {
protected:
    // The files are written before addImage, which reads one of them. The texture loaded here is
    // the one the tests expect back whenever art/sheet.png is named again, because the texture
    // cache hands out the same object for the same file.
    void SetUp() override {
        folder.write("art/sheet.plist", kSheet);
        image_files::write(folder.path("art/sheet.png").string(),
                           image_files::png(64, 32, PNG_COLOR_TYPE_RGBA, image_files::Bytes(64 * 32 * 4, 128)));
        image_files::write(folder.path("art/plain.png").string(),
                           image_files::png(20, 10, PNG_COLOR_TYPE_RGB, image_files::Bytes(20 * 10 * 3, 50)));
        sheetTexture = Director::getInstance()->getTextureCache()->addImage("art/sheet.png");
        ASSERT_NE(sheetTexture, nullptr);
    }
    // The frame cache, pool and texture cache are shared by the whole process, so whatever stays
    // in them would reach the next test. The content scale factor is not put back here: a test
    // that changes it must set it to 1 again itself, before its first assertion.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->getTextureCache()->removeAllTextures();
    }

    // Asks for the instance on every call, because several tests destroy it midway and a stored
    // pointer would then dangle. The next call after a destroy makes a new, empty cache.
    static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    GameFolder folder;
    // Borrowed from the texture cache and not retained here, so it is valid only until TearDown
    // empties that cache.
    Texture2D* sheetTexture = nullptr;
};

// What one frame should read as, at a content scale factor of 1, where points and pixels are the
// same numbers.
struct FrameExpected {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
};

// These must be kept in step with kSheet. The turned frame's rectangle keeps its upright 12 x 8
// size; on the sheet it covers 8 across and 12 down.
const FrameExpected kSheetFrames[] = {
    {"plain.png", Rect(0, 0, 16, 8), false, Vec2(0, 0), Size(16, 8)},
    {"turned.png", Rect(16, 0, 12, 8), true, Vec2(0, 0), Size(12, 8)},
    {"trimmed.png", Rect(32, 0, 10, 6), false, Vec2(1, -2), Size(14, 12)},
};

// Compares the rectangle in points and in pixels with the same value, so it holds only at a
// content scale factor of 1. The ASSERT leaves just this helper when the frame is null; the
// calling test goes on with its next frame.
void expectFrame(SpriteFrame* frame, const FrameExpected& e, Texture2D* texture) {
    ASSERT_NE(frame, nullptr) << e.name;
    EXPECT_EQ(frame->getRect(), e.rect) << e.name;
    EXPECT_EQ(frame->getRectInPixels(), e.rect) << e.name;
    EXPECT_EQ(frame->isRotated(), e.rotated) << e.name;
    EXPECT_EQ(frame->getOffset(), e.offset) << e.name;
    EXPECT_EQ(frame->getOriginalSize(), e.originalSize) << e.name;
    EXPECT_EQ(frame->getTexture(), texture) << e.name;
}

}  // namespace

// Sprite sheets.

TEST_F(SpriteTest, ASheetLoadsFromItsFileOrItsText) {
    // Each loader is handed the sheet's texture, but the first two ignore it: they reach it by
    // file name, from inside the sheet or from the second argument. All four must end with the
    // same texture object.
    struct Load {
        const char* how;
        std::function<void(Texture2D*)> load;
    };
    const Load loads[] = {
        {"its file, texture named inside", [](Texture2D*) { cache()->addSpriteFramesWithFile("art/sheet.plist"); }},
        {"its file and a texture file",
         [](Texture2D*) { cache()->addSpriteFramesWithFile("art/sheet.plist", "art/sheet.png"); }},
        {"its file and a texture",
         [](Texture2D* texture) { cache()->addSpriteFramesWithFile("art/sheet.plist", texture); }},
        {"its text and a texture",
         [](Texture2D* texture) { cache()->addSpriteFramesWithFileContent(kSheet, texture); }},
    };
    for (const Load& l : loads) {
        SCOPED_TRACE(l.how);
        // Without a fresh cache the later ways would pass on the frames left by the first, since a
        // name already cached keeps its frame.
        SpriteFrameCache::destroyInstance();
        l.load(sheetTexture);
        for (const FrameExpected& e : kSheetFrames) expectFrame(cache()->getSpriteFrameByName(e.name), e, sheetTexture);

        // A sprite set from a frame name shows that frame, placed in the
        // untrimmed size at the frame's offset.
        Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTextureRect(), Rect(32, 0, 10, 6));
        EXPECT_EQ(sprite->getContentSize(), Size(14, 12));
        // The frame is centred in the untrimmed size and then moved by its offset: x is (14 - 10)
        // / 2 + 1 = 3 and y is (12 - 6) / 2 - 2 = 1.
        EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1 + 2, -2 + 3));
        EXPECT_EQ(sprite->getSpriteFrame(), cache()->getSpriteFrameByName("trimmed.png"));
        EXPECT_EQ(sprite->getTexture(), sheetTexture);
    }
}

// One frame per sheet format, with what each reads.
TEST_F(SpriteTest, SheetFormats) {
    // The frameDict text is only the inside of one frame's dictionary; the loop below wraps it in
    // a sheet that names the frame "f" and states the format number.
    struct Format {
        const char* name;
        const char* frameDict;
        int format;
        FrameExpected expected;
    };
    // Each row holds something that must be read in a special way. In format 0 the original width
    // of -6 comes out as 6. In format 1 the rotated key is true but the frame is not rotated. In
    // format 3 only the origin of textureRect counts: its 99 x 99 gives way to the sprite size, so
    // {{8,9},{99,99}} with {3,4} becomes (8, 9, 3, 4).
    const Format formats[] = {
        {"0: numbers",
         "<key>x</key><integer>2</integer><key>y</key><real>3</real><key>width</key><integer>4</integer>"
         "<key>height</key><integer>5</integer><key>offsetX</key><real>0.5</real><key>offsetY</key><integer>-1</"
         "integer>"
         "<key>originalWidth</key><integer>-6</integer><key>originalHeight</key><integer>7</integer>",
         0,
         {"f", Rect(2, 3, 4, 5), false, Vec2(0.5f, -1), Size(6, 7)}},
        {"1: strings, never rotated",
         "<key>frame</key><string>{{1, 2}, {3, 4}}</string><key>offset</key><string>{-1.5,2}</string>"
         "<key>sourceSize</key><string>{5,6}</string><key>rotated</key><true/>",
         1,
         {"f", Rect(1, 2, 3, 4), false, Vec2(-1.5f, 2), Size(5, 6)}},
        {"3: texture rectangle, sprite size, aliases",
         "<key>textureRect</key><string>{{8,9},{99,99}}</string><key>spriteSize</key><string>{3,4}</string>"
         "<key>spriteOffset</key><string>{1,1}</string><key>spriteSourceSize</key><string>{5,5}</string>"
         "<key>textureRotated</key><true/><key>aliases</key><array><string>g</string></array>",
         3,
         {"f", Rect(8, 9, 3, 4), true, Vec2(1, 1), Size(5, 5)}},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        // Every format reuses the name "f", so the frame of the previous one has to go first or it
        // would be kept. The last format's frames stay in the cache after the loop for the alias
        // check.
        SpriteFrameCache::destroyInstance();
        std::string sheet = std::string("<plist><dict><key>frames</key><dict><key>f</key><dict>") + f.frameDict +
                            "</dict></dict><key>metadata</key><dict><key>format</key><integer>" +
                            std::to_string(f.format) + "</integer></dict></dict></plist>";
        cache()->addSpriteFramesWithFileContent(sheet, sheetTexture);
        expectFrame(cache()->getSpriteFrameByName("f"), f.expected, sheetTexture);
    }
    // Both names must lead to the same frame object, not to two equal ones.
    EXPECT_EQ(cache()->getSpriteFrameByName("g"), cache()->getSpriteFrameByName("f")) << "alias";

    // An unknown format loads nothing; a frame that does not read is left
    // out and the others load; a sheet without a texture loads nothing.
    SpriteFrameCache::destroyInstance();
    cache()->addSpriteFramesWithFileContent(
        "<plist><dict><key>frames</key><dict><key>f</key><dict/></dict><key>metadata</key><dict><key>format</key>"
        "<integer>7</integer></dict></dict></plist>",
        sheetTexture);
    EXPECT_EQ(cache()->getSpriteFrameByName("f"), nullptr);
    // The three entries fail in different ways: "bad" has one number where a pair belongs, "worse"
    // has a letter after its last number, and "scalar" is not a dictionary at all. None of them
    // may stop "good" from loading.
    cache()->addSpriteFramesWithFileContent(
        "<plist><dict><key>frames</key><dict>"
        "<key>bad</key><dict><key>frame</key><string>{{1,2},{3}}</string><key>offset</key><string>{0,0}</string>"
        "<key>sourceSize</key><string>{1,1}</string></dict>"
        "<key>worse</key><dict><key>frame</key><string>{{1,2},{3,4x}}</string><key>offset</key><string>{0,0}</string>"
        "<key>sourceSize</key><string>{1,1}</string></dict>"
        "<key>scalar</key><integer>3</integer>"
        "<key>good</key><dict><key>frame</key><string>{{1,2},{3,4}}</string><key>offset</key><string>{0,0}</string>"
        "<key>sourceSize</key><string>{3,4}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>",
        sheetTexture);
    for (const char* left : {"bad", "worse", "scalar"}) EXPECT_EQ(cache()->getSpriteFrameByName(left), nullptr) << left;
    EXPECT_NE(cache()->getSpriteFrameByName("good"), nullptr);
    // The first call has sound text but no texture, the second a texture but no sound text. The
    // cache still holds "good" from above, so the check looks for a name that only kSheet would
    // bring.
    cache()->addSpriteFramesWithFileContent(kSheet, nullptr);
    cache()->addSpriteFramesWithFileContent("not a plist", sheetTexture);
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), nullptr);

    // A sheet whose texture file is missing loads nothing.
    folder.write("art/lost.plist", std::string(kSheet).replace(std::string(kSheet).find("sheet.png"), 9, "lost.png"));
    // The copy differs from kSheet only in its texture name, so the missing image is the one
    // reason for it to fail.
    cache()->addSpriteFramesWithFile("art/lost.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), nullptr);
    // A sheet that brought no frames must not count as loaded either.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("art/lost.plist"));
}

// The sheet is read while one point is two pixels, so the points are half the sheet's numbers: the
// rectangle (32, 0, 10, 6) becomes (16, 0, 5, 3) and the offset (1, -2) becomes (0.5, -1). The
// values are checked after the factor is back at 1, which shows that the conversion happens when
// the frame is made and not when it is read.
TEST_F(SpriteTest, SheetGeometryIsInPixels) {
    Director::getInstance()->setContentScaleFactor(2);
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    SpriteFrame* frame = cache()->getSpriteFrameByName("trimmed.png");
    Director::getInstance()->setContentScaleFactor(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels(), Rect(32, 0, 10, 6));
    EXPECT_EQ(frame->getRect(), Rect(16, 0, 5, 3));
    EXPECT_EQ(frame->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(7, 6));
}

// The steps share one cache and build on each other, so their order matters. The frame `own` is
// never retained by the test: between its removal with the sheet and its return under the name
// "own", only the pool keeps it alive, so the pool must not be cleared in that stretch.
TEST_F(SpriteTest, TheCacheKeepsRemovesAndForgets) {
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("art/sheet.plist"));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("art/other.plist"));

    // A name already cached keeps its frame when the sheet comes again.
    SpriteFrame* own = SpriteFrame::createWithTexture(nullptr, Rect(1, 1, 1, 1));
    cache()->addSpriteFrame(own, "plain.png");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("art/sheet.plist")) << "a frame of it was replaced";
    // This load fills in the names that are missing and leaves the replaced one alone.
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), own);
    cache()->addSpriteFrame(nullptr, "plain.png");
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), own);

    // Removals by name, by sheet and by texture.
    cache()->removeSpriteFrameByName("turned.png");
    EXPECT_EQ(cache()->getSpriteFrameByName("turned.png"), nullptr);
    // Taking out a single frame by name is enough for the sheet to stop counting as loaded, which
    // is why the same call reads it again and brings the frame back.
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    EXPECT_NE(cache()->getSpriteFrameByName("turned.png"), nullptr) << "the sheet loads again";
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("art/sheet.plist"));
    cache()->removeSpriteFramesFromFile("art/sheet.plist");
    // Removal by sheet goes by the names the sheet lists: "plain.png" goes too, although it holds
    // `own`, which never came from the sheet.
    for (const FrameExpected& e : kSheetFrames) EXPECT_EQ(cache()->getSpriteFrameByName(e.name), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("art/sheet.plist"));

    cache()->addSpriteFramesWithFileContent(kSheet, sheetTexture);
    cache()->addSpriteFrame(own, "own");
    // Only frames showing this texture go. `own` was made with a null texture, so it stays.
    cache()->removeSpriteFramesFromTexture(sheetTexture);
    EXPECT_EQ(cache()->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("own"), own);
    cache()->removeSpriteFramesFromTexture(nullptr);

    cache()->addSpriteFramesWithFileContent(kSheet, sheetTexture);
    // The text is read again for its frame names, so no file needs to have been loaded.
    cache()->removeSpriteFramesFromFileContent(kSheet);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);

    // Unused: held by the cache alone.
    cache()->addSpriteFramesWithFileContent(kSheet, sheetTexture);
    // This first sprite belongs to the pool alone and goes when the pool is cleared below, so a
    // second one has to be made afterwards.
    Sprite* shown = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(shown, nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();  // `own` now only in the cache
    shown = Sprite::createWithSpriteFrameName("plain.png");
    shown->retain();
    // Use is judged by reference count, so the pool had to be cleared first: a frame it still held
    // would have looked used. "plain.png" survives because the retained sprite holds it, while
    // "trimmed.png" and "own" have no holder but the cache.
    cache()->removeUnusedSpriteFrames();
    EXPECT_NE(cache()->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("own"), nullptr);
    shown->release();
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), nullptr);

    // An alias goes with its frame, and takes its frame along.
    cache()->addSpriteFramesWithFileContent(
        "<plist><dict><key>frames</key><dict><key>f</key><dict><key>textureRect</key><string>{{0,0},{1,1}}</string>"
        "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{1,1}</string>"
        "<key>aliases</key><array><string>g</string><string>h</string></array></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>",
        sheetTexture);
    // Removing by the alias "g" takes out the frame "f" itself, and with it the other alias "h".
    cache()->removeSpriteFrameByName("g");
    EXPECT_EQ(cache()->getSpriteFrameByName("f"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("h"), nullptr);

    // One instance until destroyed.
    SpriteFrameCache* first = cache();
    EXPECT_EQ(cache(), first);
    // The second call finds no instance to destroy and must do nothing.
    SpriteFrameCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("art/sheet.plist"));
}

// Frames.

TEST_F(SpriteTest, FramesHoldTheirGeometryInPointsAndPixels) {
    // The two create forms take different units. The short one reads points, so (1, 2, 3, 4) is
    // (2, 4, 6, 8) in pixels at a factor of 2; the long one reads pixels, so (2, 4, 6, 8) is (1,
    // 2, 3, 4) in points. The setters likewise: setOffset takes points, setOriginalSizeInPixels
    // takes pixels.
    Director::getInstance()->setContentScaleFactor(2);
    SpriteFrame* frame = SpriteFrame::create("art/sheet.png", Rect(1, 2, 3, 4));
    SpriteFrame* long_ = SpriteFrame::create("art/sheet.png", Rect(2, 4, 6, 8), true, Vec2(2, -2), Size(10, 12));
    frame->setOffset(Vec2(1, 1));
    frame->setOriginalSizeInPixels(Size(8, 8));
    // From here on a conversion would change nothing, so the checks below see what each frame
    // stored while the factor was 2.
    Director::getInstance()->setContentScaleFactor(1);

    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 6, 8));
    EXPECT_EQ(frame->getOffsetInPixels(), Vec2(2, 2));
    EXPECT_EQ(frame->getOriginalSize(), Size(4, 4));
    EXPECT_EQ(long_->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(long_->getOffset(), Vec2(1, -1));
    EXPECT_EQ(long_->getOriginalSize(), Size(5, 6));
    EXPECT_TRUE(long_->isRotated());

    // The texture file loads when the texture is first asked for.
    EXPECT_EQ(frame->getTexture(), sheetTexture);
    // The copy is an object of its own with equal geometry, and it finds the same texture.
    SpriteFrame* copy = long_->clone();
    EXPECT_NE(copy, long_);
    EXPECT_EQ(copy->getRectInPixels(), long_->getRectInPixels());
    EXPECT_EQ(copy->getOffset(), long_->getOffset());
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(copy->getTexture(), sheetTexture);
    // A frame naming a missing image is still created; the failure shows only as a null texture.
    EXPECT_EQ(SpriteFrame::create("art/none.png", Rect(0, 0, 1, 1))->getTexture(), nullptr);
}

// Sprites.

TEST_F(SpriteTest, CreationForms) {
    // Whether a sprite is made and whether it has a texture are separate columns: a null texture
    // gives a sprite without one, while a missing file, a null frame or an unknown frame name
    // gives no sprite.
    struct Form {
        const char* name;
        std::function<Sprite*()> make;
        bool made;
        Rect rect;
        bool textured;
    };
    const Form forms[] = {
        {"no arguments", [] { return Sprite::create(); }, true, Rect::ZERO, false},
        {"file", [] { return Sprite::create("art/plain.png"); }, true, Rect(0, 0, 20, 10), true},
        {"file and rectangle", [] { return Sprite::create("art/plain.png", Rect(1, 1, 5, 5)); }, true, Rect(1, 1, 5, 5),
         true},
        {"missing file", [] { return Sprite::create("art/none.png"); }, false, Rect::ZERO, false},
        {"missing file and rectangle", [] { return Sprite::create("art/none.png", Rect(1, 1, 5, 5)); }, false,
         Rect::ZERO, false},
        {"null texture", [] { return Sprite::createWithTexture(nullptr); }, true, Rect::ZERO, false},
        {"null texture and rectangle", [] { return Sprite::createWithTexture(nullptr, Rect(0, 0, 3, 3)); }, true,
         Rect(0, 0, 3, 3), false},
        {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, false, Rect::ZERO, false},
        {"unknown frame name", [] { return Sprite::createWithSpriteFrameName("none"); }, false, Rect::ZERO, false},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        Sprite* sprite = f.make();
        // Stops the test on a mismatch, because the checks below would read through a null
        // pointer. A form rightly refused has nothing more to check.
        ASSERT_EQ(sprite != nullptr, f.made);
        if (!sprite) continue;
        EXPECT_EQ(sprite->getTextureRect(), f.rect);
        EXPECT_EQ(sprite->getContentSize(), f.rect.size);
        EXPECT_EQ(sprite->getTexture() != nullptr, f.textured);
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    }

    // A sprite made with `new` runs no initialiser, but is a sound sprite;
    // a failed init leaves it as it was.
    auto* bare = new Sprite();
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_EQ(bare->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    // Both failures come before a successful init of the same object, so they also show that it
    // can still be initialised afterwards. Made with `new`, it is not in the pool and the test has
    // to release it.
    EXPECT_FALSE(bare->initWithFile("art/none.png"));
    EXPECT_FALSE(bare->initWithSpriteFrame(nullptr));
    EXPECT_TRUE(bare->initWithFile("art/plain.png"));
    EXPECT_EQ(bare->getTextureRect(), Rect(0, 0, 20, 10));
    bare->release();
}

// Texture coordinates of a 64 x 32 texture, from its top-left corner.
TEST_F(SpriteTest, QuadCornersFollowTheRectangleRotationAndFlips) {
    struct Case {
        const char* name;
        Rect rect;
        bool rotated, flippedX, flippedY;
        Tex2F bl, br, tl, tr;
    };
    // The sizes 64 and 32 are powers of two, so these fractions are exact in a float and can be
    // compared for equality. v grows downwards: the rectangle's top edge is 8 / 32 and its bottom
    // edge 16 / 32.
    const float u16 = 16 / 64.0f, u32 = 32 / 64.0f, u24 = 24 / 64.0f, v8 = 8 / 32.0f, v16 = 16 / 32.0f;
    // A flip exchanges the texture coordinates of opposite corners and leaves the vertices alone:
    // with a flip in x, the left corners get u32 and the right ones u16. When the frame is stored
    // turned, width and height change places on the sheet, so it reaches 16 + 8 = 24 across and 8
    // + 16 = 24 down. Its bottom edge, from bl to br, then runs down the sheet at u16.
    const Case cases[] = {
        {"plain", Rect(16, 8, 16, 8), false, false, false, {u16, v16}, {u32, v16}, {u16, v8}, {u32, v8}},
        {"flipped x", Rect(16, 8, 16, 8), false, true, false, {u32, v16}, {u16, v16}, {u32, v8}, {u16, v8}},
        {"flipped y", Rect(16, 8, 16, 8), false, false, true, {u16, v8}, {u32, v8}, {u16, v16}, {u32, v16}},
        // 16 x 8 stored turned: 8 wide and 16 high from (16, 8).
        {"rotated", Rect(16, 8, 16, 8), true, false, false, {u16, v8}, {u16, 24 / 32.0f}, {u24, v8}, {u24, 24 / 32.0f}},
        {"rotated, flipped x",
         Rect(16, 8, 16, 8),
         true,
         true,
         false,
         {u16, 24 / 32.0f},
         {u16, v8},
         {u24, 24 / 32.0f},
         {u24, v8}},
        {"rotated, flipped y",
         Rect(16, 8, 16, 8),
         true,
         false,
         true,
         {u24, v8},
         {u24, 24 / 32.0f},
         {u16, v8},
         {u16, 24 / 32.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(sheetTexture, c.rect, c.rotated);
        sprite->setFlippedX(c.flippedX);
        sprite->setFlippedY(c.flippedY);
        const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
        EXPECT_EQ(quad.bl.texCoords, c.bl);
        EXPECT_EQ(quad.br.texCoords, c.br);
        EXPECT_EQ(quad.tl.texCoords, c.tl);
        EXPECT_EQ(quad.tr.texCoords, c.tr);
        // The corners in space are the same for every case: the sprite is always shown upright at
        // 16 x 8, however its pixels are stored.
        EXPECT_EQ(quad.bl.vertices, Vec3(0, 0, 0));
        EXPECT_EQ(quad.tr.vertices, Vec3(16, 8, 0));
    }

    // A trimmed frame sits at its offset, mirrored by a flip.
    Sprite* sprite = Sprite::createWithTexture(sheetTexture);
    // With no frame offset the rectangle is just centred: (14 - 10) / 2 = 2 and (12 - 6) / 2 = 3.
    // The top right corner follows at (2 + 10, 3 + 6).
    sprite->setTextureRect(Rect(0, 0, 10, 6), false, Size(14, 12));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(2, 3));
    EXPECT_EQ(sprite->getQuad().tr.vertices, Vec3(12, 9, 0));
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    sprite->setSpriteFrame("trimmed.png");
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 1));
    // The flip negates the frame's own offset in x but not the centring, so x goes from 1 + 2 = 3
    // to -1 + 2 = 1, and y stays 1.
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(-1 + 2, 1));
    EXPECT_EQ(sprite->getQuad().bl.vertices, Vec3(1, 1, 0));
}

// One sprite is carried through the whole test, so each step starts from what the last one left.
// It begins on plain.png, which lets the first frame show that setting a frame also changes the
// texture.
TEST_F(SpriteTest, FramesAndTexturesSetOnASprite) {
    cache()->addSpriteFramesWithFile("art/sheet.plist");
    SpriteFrame* plain = cache()->getSpriteFrameByName("plain.png");
    SpriteFrame* turned = cache()->getSpriteFrameByName("turned.png");
    Sprite* sprite = Sprite::create("art/plain.png");

    sprite->setSpriteFrame(turned);
    EXPECT_EQ(sprite->getTexture(), sheetTexture);
    EXPECT_EQ(sprite->getTextureRect(), Rect(16, 0, 12, 8));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_FALSE(sprite->isFrameDisplayed(plain));
    EXPECT_FALSE(sprite->isFrameDisplayed(nullptr));
    EXPECT_EQ(sprite->getSpriteFrame(), turned);

    // By name; an unknown name and a null frame change nothing.
    sprite->setSpriteFrame("plain.png");
    EXPECT_EQ(sprite->getSpriteFrame(), plain);
    EXPECT_FALSE(sprite->isTextureRectRotated());
    sprite->setSpriteFrame("none");
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_TRUE(sprite->isFrameDisplayed(plain));
    // No animation named "walk" has been added, so this is one more request that must leave the
    // frame as it is.
    sprite->setDisplayFrameWithAnimationName("walk", 3);
    EXPECT_TRUE(sprite->isFrameDisplayed(plain));

    // A texture keeps the rectangle; by name it shows the whole image, and
    // an image that cannot be loaded leaves none.
    Texture2D* other = Director::getInstance()->getTextureCache()->addImage("art/plain.png");
    sprite->setTexture(other);
    // The rectangle is still the frame's 16 x 8, although the new image is 20 x 10.
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
    // The rectangle still matches the frame here, so the answer has to depend on the texture as
    // well.
    EXPECT_FALSE(sprite->isFrameDisplayed(plain));
    sprite->setTexture("art/sheet.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->getTexture(), sheetTexture);
    sprite->setTexture("art/none.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect::ZERO);
    // Repeats "no texture" on a sprite that already has none; the init calls below then start from
    // that state.
    sprite->setTexture(static_cast<Texture2D*>(nullptr));

    // An init without a frame forgets the frame.
    sprite->initWithSpriteFrame(plain);
    EXPECT_EQ(sprite->getSpriteFrame(), plain);
    sprite->initWithTexture(sheetTexture);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
}

TEST_F(SpriteTest, BlendFunctionAndColourFollowTheTexturesAlpha) {
    // The sheet's PNG has alpha, which decoding premultiplies; the plain
    // image has none.
    Sprite* premultiplied = Sprite::create("art/sheet.png");
    Sprite* straight = Sprite::create("art/plain.png");
    EXPECT_EQ(premultiplied->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(premultiplied->isOpacityModifyRGB());
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(straight->isOpacityModifyRGB());

    // An opacity of 51 is a fifth of 255, which keeps the premultiplied colours whole: 200, 100
    // and 50 become 40, 20 and 10. The straight sprite stores its colour unchanged and carries the
    // opacity in alpha only.
    for (Sprite* s : {premultiplied, straight}) {
        s->setColor(Color3B(200, 100, 50));
        s->setOpacity(51);
    }
    EXPECT_EQ(premultiplied->getQuad().tr.colors, Color4B(40, 20, 10, 51));
    EXPECT_EQ(straight->getQuad().bl.colors, Color4B(200, 100, 50, 51));
    // The function chosen from the texture is only a starting value; one set by hand replaces it.
    straight->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ADDITIVE);
}

// Atlas nodes.

TEST_F(SpriteTest, AtlasNodes) {
    // 64 x 32 in items of 16 x 8: four in a row, four in a column.
    AtlasNode* node = AtlasNode::create("art/sheet.png", 16, 8, 10);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTexture(), sheetTexture);
    ASSERT_NE(node->getTextureAtlas(), nullptr);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 10);
    // The number to draw starts at the count given to create, which is also the atlas's capacity.
    EXPECT_EQ(node->getQuadsToDraw(), 10);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // The allowed range runs from 0 to the capacity, both included. 11 is the first value past it,
    // and a refused value leaves the old number standing instead of being clamped.
    for (ssize_t bad : {-1, 11, 1000}) {
        node->setQuadsToDraw(bad);
        EXPECT_EQ(node->getQuadsToDraw(), 10) << bad;
    }
    node->setQuadsToDraw(0);
    EXPECT_EQ(node->getQuadsToDraw(), 0);
    node->updateAtlasValues();

    struct Refused {
        const char* name;
        std::function<AtlasNode*()> make;
    };
    // Each row is wrong in one argument only, and create must return null for it. The width and
    // height of an item divide the texture's size, so zero cannot be accepted. The huge count is
    // still a positive int, so an upper limit has to refuse it.
    const Refused refused[] = {
        {"missing file", [] { return AtlasNode::create("art/none.png", 16, 8, 1); }},
        {"zero width", [] { return AtlasNode::create("art/sheet.png", 0, 8, 1); }},
        {"negative height", [] { return AtlasNode::create("art/sheet.png", 16, -8, 1); }},
        {"negative count", [] { return AtlasNode::create("art/sheet.png", 16, 8, -1); }},
        {"huge count", [] { return AtlasNode::create("art/sheet.png", 16, 8, 1 << 30); }},
    };
    for (const Refused& r : refused) EXPECT_EQ(r.make(), nullptr) << r.name;
    auto* bare = new AtlasNode();
    // Here the init itself fails, on a null texture, and must leave no atlas behind on the node.
    EXPECT_FALSE(bare->initWithTexture(nullptr, 16, 8, 1));
    EXPECT_EQ(bare->getTextureAtlas(), nullptr);
    bare->release();

    // Without an atlas: no texture, and no quads to draw.
    node->setQuadsToDraw(4);
    // The number to draw was just raised from 0 to 4, so the 0 read next comes from losing the
    // atlas and not from the earlier setting.
    node->setTextureAtlas(nullptr);
    EXPECT_EQ(node->getQuadsToDraw(), 0);
    // Without an atlas there is no capacity, so even 1 is out of range.
    node->setQuadsToDraw(1);
    EXPECT_EQ(node->getQuadsToDraw(), 0);
    // The node keeps its texture in the atlas, so with none there is nowhere to put this one and
    // the getter still answers null.
    node->setTexture(sheetTexture);
    EXPECT_EQ(node->getTexture(), nullptr);
    node->updateAtlasValues();
}
