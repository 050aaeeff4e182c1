// Labels where a script alone cannot tell: the defaults the bindings pass to
// the engine, the TrueType configuration a label keeps, the pixels a
// system-font label rasterises, and typed text reaching a text field through
// the view.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "2d/TextFieldTTF.h"
#include "base/AutoreleasePool.h"
#include "game_fixture.h"
#include "image_files.h"
#include "platform/GLViewImpl.h"
#include "platform/IMEDispatcher.h"
#include "renderer/Texture2D.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "ui/Helper.h"

using namespace cocos2d;

namespace {

class LabelBindingsTest : public ScriptSceneTest {};

TEST_F(LabelBindingsTest, EffectsReachTheEngineWithTheirDefaults) {
    struct Row {
        const char* call;
        bool shadow;
        Color4B shadowColor;
        Size shadowOffset;
        int blur;
        LabelEffect effect;
        int outlineSize;
    };
    const Row rows[] = {
        {"l.enableShadow()", true, Color4B::BLACK, Size(2, -2), 0, LabelEffect::NORMAL, 0},
        {"l.enableShadow({r: 1, g: 2, b: 3, a: 4})", true, Color4B(1, 2, 3, 4), Size(2, -2), 0, LabelEffect::NORMAL, 0},
        {"l.enableShadow({r: 1, g: 2, b: 3, a: 4}, {width: 5, height: 6}, 7)", true, Color4B(1, 2, 3, 4), Size(5, 6), 7,
         LabelEffect::NORMAL, 0},
        {"l.enableOutline({r: 255, g: 0, b: 0, a: 255})", false, Color4B::BLACK, Size(), 0, LabelEffect::OUTLINE, -1},
        {"l.enableOutline({r: 255, g: 0, b: 0, a: 255}, 3)", false, Color4B::BLACK, Size(), 0, LabelEffect::OUTLINE, 3},
        {"l.enableShadow(); l.enableGlow({r: 0, g: 0, b: 255, a: 255}); l.disableEffect(2)", false, Color4B::BLACK,
         Size(2, -2), 0, LabelEffect::GLOW, 0},
        {"l.enableShadow(); l.enableOutline({r: 0, g: 0, b: 0, a: 255}); l.disableEffect()", false, Color4B::BLACK,
         Size(2, -2), 0, LabelEffect::NORMAL, -1},
    };
    for (const Row& row : rows) {
        eval(std::string("var l = cc.Label.createWithSystemFont('a', 'DejaVu Sans', 12); ") + row.call);
        auto* label = nativeOf<Label>("l");
        ASSERT_NE(label, nullptr) << row.call;
        EXPECT_EQ(label->isShadowEnabled(), row.shadow) << row.call;
        if (label->isShadowEnabled() || std::strstr(row.call, "enableShadow")) {
            EXPECT_EQ(label->getShadowColor(), row.shadowColor) << row.call;
            EXPECT_EQ(label->getShadowOffset().width, row.shadowOffset.width) << row.call;
            EXPECT_EQ(label->getShadowOffset().height, row.shadowOffset.height) << row.call;
            EXPECT_EQ(label->getShadowBlurRadius(), row.blur) << row.call;
        }
        EXPECT_EQ(label->getLabelEffectType(), row.effect) << row.call;
        EXPECT_EQ(label->getOutlineSize(), row.outlineSize) << row.call;
    }
}

TEST_F(LabelBindingsTest, ATrueTypeConfigurationIsKeptWithItsGlyphs) {
    eval("var config = {fontFilePath: '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', fontSize: 24.9,"
         " outlineSize: 2.5, glyphs: 3, customGlyphs: 'xyz', distanceFieldEnable: 1};"
         "var l = cc.Label.createWithTTF(config, 'xyz');");
    auto* label = nativeOf<Label>("l");
    ASSERT_NE(label, nullptr);
    const TTFConfig& config = label->getTTFConfig();
    EXPECT_EQ(config.fontSize, 24.0f);
    EXPECT_EQ(config.outlineSize, 2);
    EXPECT_EQ(config.glyphs, GlyphCollection::CUSTOM);
    ASSERT_NE(config.customGlyphs, nullptr);
    EXPECT_STREQ(config.customGlyphs, "xyz");
    EXPECT_TRUE(config.distanceFieldEnabled);
    // Without a custom collection the text is not kept.
    eval("config.glyphs = 0; l.setTTFConfig(config);");
    EXPECT_EQ(label->getTTFConfig().customGlyphs, nullptr);
    EXPECT_EQ(label->getTTFConfig().glyphs, GlyphCollection::DYNAMIC);
}

TEST_F(LabelBindingsTest, ASystemFontLabelRasterisesItsText) {
    Label* label = Label::createWithSystemFont("Quill", "DejaVu Sans", 24);
    ASSERT_NE(label, nullptr);
    Texture2D* texture = label->getFontTexture();
    ASSERT_NE(texture, nullptr);
    const auto& pixels = texture->getPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4);
    std::size_t inked = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4) inked += pixels[i] > 0;
    EXPECT_GT(inked, 50u);
    float width = label->getContentSize().width;
    label->setString("Quillomar");
    EXPECT_GT(label->getContentSize().width, width);
    // New glyphs with room left on the page are written into it.
    EXPECT_EQ(label->getFontTexture(), texture);
    std::size_t more = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4) more += texture->getPixels()[i] > 0;
    EXPECT_GT(more, inked);
}

// The pixels of `rect` (y down) of a page.
std::vector<unsigned char> pagePixels(Texture2D* page, const Rect& rect) {
    std::vector<unsigned char> out;
    const auto& pixels = page->getPixels();
    for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(rect.getMaxY()); ++y) {
        const std::size_t row = (static_cast<std::size_t>(y) * page->getPixelsWide() + static_cast<int>(rect.origin.x)) * 4;
        out.insert(out.end(), pixels.begin() + row, pixels.begin() + row + static_cast<std::size_t>(rect.size.width) * 4);
    }
    return out;
}

// Labels of one system font and size share their glyph pages: a glyph one
// of them placed is the others' too. A page that grows is a new texture in
// which every glyph stays where it was; what holds the old one (a letter
// sprite) keeps it. A full page spills over onto the next.
TEST_F(LabelBindingsTest, LabelsOfOneFontAndSizeShareTheirGlyphPages) {
    Label* first = Label::createWithSystemFont("Quill", "DejaVu Sans", 24);
    Label* second = Label::createWithSystemFont("lliuQ", "DejaVu Sans", 24);
    Label* larger = Label::createWithSystemFont("Quill", "DejaVu Sans", 30);
    ASSERT_TRUE(first && second && larger);
    Texture2D* page = first->getFontTexture();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(second->getFontTexture(), page);
    EXPECT_NE(larger->getFontTexture(), page);
    Sprite* q = first->getLetter(0);
    ASSERT_TRUE(q && second->getLetter(4));
    EXPECT_EQ(second->getLetter(4)->getTextureRect().origin, q->getTextureRect().origin);
    const Rect rect = q->getTextureRect();
    const std::vector<unsigned char> glyph = pagePixels(page, rect);

    // Hundreds of new glyphs: the page grows, the glyph stays in place.
    std::string many;  // U+0400 to U+04FF, in UTF-8
    for (int c = 0x400; c < 0x500; ++c) many += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    second->setString(many);
    Texture2D* grown = first->getFontTexture();
    EXPECT_NE(grown, page);
    EXPECT_GT(grown->getPixelsHigh(), page->getPixelsHigh());
    EXPECT_EQ(second->getFontTexture(), grown);
    EXPECT_EQ(pagePixels(grown, rect), glyph);
    EXPECT_EQ(q->getTexture(), page) << "the letter sprite keeps the page it shows";
    EXPECT_EQ(pagePixels(page, rect), glyph);

    // Glyphs of 400 pixels: one to a row, a few rows to a page.
    Label* huge = Label::createWithSystemFont("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh", "DejaVu Sans", 400);
    ASSERT_NE(huge, nullptr);
    ASSERT_TRUE(huge->getLetter(0) && huge->getLetter(33));
    EXPECT_NE(huge->getLetter(33)->getTexture(), huge->getLetter(0)->getTexture());
    EXPECT_EQ(huge->getLetter(0)->getTexture(), huge->getFontTexture());
}

TEST_F(LabelBindingsTest, TypedTextReachesAnAttachedFieldOnly) {
    auto* view = static_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    ASSERT_NE(view, nullptr);
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("name", "DejaVu Sans", 12);
    TextFieldTTF* other = TextFieldTTF::textFieldWithPlaceHolder("other", "DejaVu Sans", 12);
    ASSERT_TRUE(field && other);
    auto type = [&](const std::u32string& text) {
        for (char32_t c : text) view->handleChar(static_cast<unsigned int>(c));
    };
    type(U"lost");
    EXPECT_EQ(field->getString(), "");

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    type(U"h\u00e9\u0001y");  // a control character is passed over
    EXPECT_EQ(field->getString(), "h\u00e9y");
    EXPECT_EQ(field->getCharCount(), 3);
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_PRESS);
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_RELEASE);
    EXPECT_EQ(field->getString(), "h\u00e9");
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_REPEAT);
    EXPECT_EQ(field->getString(), "h") << "a repeat deletes a whole character";
    EXPECT_EQ(other->getString(), "");

    ASSERT_TRUE(field->detachWithIME());
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    type(U"zz");
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_PRESS);
    EXPECT_EQ(field->getString(), "h");

    // A field that goes while attached leaves nothing behind.
    auto* going = new TextFieldTTF();
    ASSERT_TRUE(going->initWithPlaceHolder("going", "DejaVu Sans", 12));
    ASSERT_TRUE(going->attachWithIME());
    going->release();
    EXPECT_FALSE(IMEDispatcher::sharedDispatcher()->isAnyDelegateAttachedWithIME());
    type(U"x");
}

// A field's count and deletion and the UI helper's substrings walk malformed
// UTF-8 alike: a byte that starts no character is one of its own, and a
// character the end cuts counts as one.
TEST_F(LabelBindingsTest, MalformedTextIsWalkedAlikeEverywhere) {
    struct Case {
        const char* text;
        int count;
        const char* second;  // the helper's one character from index 1
        const char* afterDelete;
    };
    const Case cases[] = {
        {"a\x80z", 3, "\x80", "a\x80"},
        {"\xC3\xA9\xA9", 2, "\xA9", "\xC3\xA9"},
        {"a\xE2\x82", 2, "\xE2\x82", "a"},
        {"\xF8z", 2, "z", "\xF8"},
    };
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("", "DejaVu Sans", 12);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->attachWithIME());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        field->setString(c.text);
        EXPECT_EQ(field->getCharCount(), c.count);
        EXPECT_EQ(ui::Helper::getSubStringOfUTF8String(c.text, 1, 1), c.second);
        EXPECT_EQ(ui::Helper::getSubStringOfUTF8String(c.text, 0, c.count), c.text);
        IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
        EXPECT_EQ(field->getString(), c.afterDelete);
    }
    field->detachWithIME();
}

// A bitmap font whose "common" line comes again after its "page" line: the
// first one counts, so the page stays loaded and is let go with the font.
// (Read again, the pages were dropped still retained: the leak check, and
// the reference count here, would see the page texture outlive its font.)
TEST(BitmapFontFile, ARepeatedCommonLineKeepsThePageItsFontHolds) {
    GameFolder game;
    image_files::write(game.path("page.png").string(),
                       image_files::png(16, 16, PNG_COLOR_TYPE_GRAY, image_files::Bytes(16 * 16, 200)));
    game.write("repeat.fnt",
               "common lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1\n"
               "page id=0 file=\"page.png\"\n"
               "common lineHeight=20 base=12 scaleW=16 scaleH=16 pages=1\n"
               "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0\n");
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (int i = 0; i < 50; ++i) {
        Label* label = Label::createWithBMFont("repeat.fnt", "A");
        ASSERT_NE(label, nullptr) << "load " << i;
        EXPECT_EQ(label->getLineHeight(), 14.0f) << "the first common line counts";
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Texture2D* page = cache->getTextureForKey(FileUtils::getInstance()->fullPathForFilename("page.png"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getReferenceCount(), 1u) << "held by the cache alone";
    cache->removeAllTextures();
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
}

// A font file damaged (cut short before or inside its char lines, or naming
// a page it lacks) is refused and named in one line with why, as a missing
// one is; a whole one loads without a word.
TEST(BitmapFontFile, ADamagedFileIsNamedInOneLineWithWhy) {
    GameFolder game;
    image_files::write(game.path("page.png").string(),
                       image_files::png(16, 16, PNG_COLOR_TYPE_GRAY, image_files::Bytes(16 * 16, 200)));
    const std::string head = "info face=\"Cut\" size=12\ncommon lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1\n"
                             "page id=0 file=\"page.png\"\n";
    const std::string charA = "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n";
    const std::string charB = "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n";
    const struct {
        const char* what;
        std::string text;
        // After `cocos2d: cannot load the bitmap font "font.fnt": `; empty
        // for a font that loads.
        std::string why;
    } rows[] = {
        {"whole", head + "chars count=2\n" + charA + charB, ""},
        {"whole, without a count", head + charA + charB, ""},
        {"more char lines than counted", head + "chars count=1\n" + charA + charB, ""},
        {"cut before its page line", "common lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1\n",
         "it lacks page 0 (its common line names 1)"},
        {"a second page without its line",
         "common lineHeight=14 base=12 scaleW=16 scaleH=16 pages=2\npage id=0 file=\"page.png\"\n" + charA,
         "it lacks page 1 (its common line names 2)"},
        {"cut before its char lines", head + "chars count=2\n", "cut short (no char lines)"},
        {"cut between its char lines", head + "chars count=2\n" + charA, "cut short (1 of its 2 char lines)"},
        {"cut inside a char line", head + charA + charB.substr(0, charB.find("xadvance")),
         "cut short (line 5 lacks xadvance)"},
        {"cut inside a value", head + charA + charB.substr(0, charB.find("xadvance") + 9),
         "cut short (line 5 lacks xadvance)"},
        {"cut before its first field", head + "char id=67 x=", "cut short (line 4 lacks x)"},
        {"a char naming a page it lacks", head + charA + "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=2 "
                                                         "xadvance=9 page=1\n",
         "line 5 names page 1, which it lacks"},
        {"a char naming a negative page", head + "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=2 "
                                                 "xadvance=9 page=-1\n",
         "line 4 names page -1, which it lacks"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        game.write("font.fnt", row.text);
        testing::internal::CaptureStdout();
        Label* label = Label::createWithBMFont("font.fnt", "AB");
        const std::string logged = testing::internal::GetCapturedStdout();
        if (row.why.empty()) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(logged, "");
            EXPECT_GT(label->getContentSize().width, 9.0f) << "both letters laid out";
        } else {
            EXPECT_EQ(label, nullptr);
            EXPECT_EQ(logged, "cocos2d: cannot load the bitmap font \"font.fnt\": " + row.why + "\n");
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Director::getInstance()->getTextureCache()->removeAllTextures();
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
}

}  // namespace
