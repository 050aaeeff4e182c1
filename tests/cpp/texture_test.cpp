// The engine stand-in's textures without GL (the headless case): pixel
// format conversions, their refusals, the state the getters give, and text
// laid out and rasterised with FreeType.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "2d/Director.h"
#include "game_fixture.h"
#include "image_files.h"
#include "platform/Image.h"
#include "platform/TextRenderer.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;
using PixelFormat = Texture2D::PixelFormat;
using Bytes = std::vector<unsigned char>;

namespace {

// These are the values of the GL filter and wrap enumerants of the same names, written out as
// numbers so that the tests need no GL header.
constexpr unsigned kLinear = 0x2601, kNearest = 0x2600, kClampToEdge = 0x812F, kRepeat = 0x2901,
                   kLinearMipmapLinear = 0x2703;

// Reference counted objects of the test's scope.
template <class T>
struct Owned {
    // A new object starts with one reference, which the destructor gives back, so an ASSERT that
    // leaves the test early leaks nothing. Copying an Owned would release the same object twice;
    // keep it a plain local.
    T* p = new T();
    ~Owned() { p->release(); }
    T* operator->() const { return p; }
};

// One straight (not premultiplied) RGBA pixel and one opaque one.
void fillRaw(Image* image) {
    // Two RGBA pixels in one row, 2 x 1 x 4 = 8 bytes. The first has alpha 255 and is the one the
    // conversions are compared on; the second has alpha 0. An ASSERT that fails in here leaves
    // this helper, not the test that called it.
    const unsigned char pixels[] = {10, 20, 30, 255, 200, 100, 50, 0};
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 1, 8));
}

// A format's default restored after the test.
struct DefaultAlphaFormat {
    // Read when the object is made, so declare it before the test's first call that sets the
    // default. The default is static and would otherwise carry over into later tests of the same
    // process.
    PixelFormat saved = Texture2D::getDefaultAlphaPixelFormat();
    ~DefaultAlphaFormat() { Texture2D::setDefaultAlphaPixelFormat(saved); }
};

}  // namespace

TEST(Texture2D, ConvertsImagesToEachUncompressedFormat) {
    Owned<Image> image;
    fillRaw(image.p);
    struct Case {
        PixelFormat format;
        // Bytes in memory order on a little-endian machine. RGBA4444 keeps the top four bits of
        // each channel: 0, 1, 1, 15 pack to 0x011F, stored as 1F 01. RGB5A1 packs 1, 2, 3 and an
        // alpha bit to 0x0887. The grey 18 is the weighted sum 0.299 x 10 + 0.587 x 20 + 0.114 x
        // 30 = 18.15, not the plain average of 20.
        Bytes firstPixel;
        unsigned bitsPerPixel;
        const char* name;
    };
    // The packed formats are native-endian shorts: RGB565 of (10, 20, 30) is
    // 1 << 11 | 5 << 5 | 3.
    const Case cases[] = {
        {PixelFormat::RGBA8888, {10, 20, 30, 255}, 32, "RGBA8888"},
        {PixelFormat::BGRA8888, {30, 20, 10, 255}, 32, "BGRA8888"},
        {PixelFormat::RGB888, {10, 20, 30}, 24, "RGB888"},
        {PixelFormat::RGB565, {0xA3, 0x08}, 16, "RGB565"},
        {PixelFormat::A8, {255}, 8, "A8"},
        {PixelFormat::I8, {18}, 8, "I8"},
        {PixelFormat::AI88, {18, 255}, 16, "AI88"},
        {PixelFormat::RGBA4444, {0x1F, 0x01}, 16, "RGBA4444"},
        {PixelFormat::RGB5A1, {0x87, 0x08}, 16, "RGB5A1"},
        {PixelFormat::AUTO, {10, 20, 30, 255}, 32, "RGBA8888"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<Texture2D> texture;
        ASSERT_TRUE(texture->initWithImage(image.p, c.format));
        // The texture reports the format it ended up with, not the one asked for: the AUTO row
        // expects RGBA8888, since the image has alpha.
        EXPECT_STREQ(texture->getStringForFormat(), c.name);
        EXPECT_EQ(texture->getBitsPerPixelForFormat(), c.bitsPerPixel);
        // Rows are packed without padding: two RGB888 pixels take 2 x 24 / 8 = 6 bytes, not 8.
        // This is an ASSERT because the next check reads that far into the pixels.
        ASSERT_EQ(texture->getPixels().size(), 2 * c.bitsPerPixel / 8);
        // Just the first pixel is compared, so the colour that a fully transparent pixel converts
        // to is left open here.
        EXPECT_EQ(Bytes(texture->getPixels().begin(), texture->getPixels().begin() + c.firstPixel.size()),
                  c.firstPixel);
        EXPECT_EQ(texture->getPixelsWide(), 2);
        EXPECT_EQ(texture->getPixelsHigh(), 1);
        EXPECT_EQ(texture->getName(), 0u);  // no GL context here
    }
}

TEST(Texture2D, RefusesWhatItCannotMake) {
    // The second image is given no data at all, which is a different case from a null pointer.
    Owned<Image> image, empty;
    fillRaw(image.p);
    // Compressed formats, the format that means none, and a number outside the enumeration: a
    // conversion from RGBA pixels must refuse each of them rather than fall back to another
    // format.
    const PixelFormat refused[] = {PixelFormat::PVRTC4, PixelFormat::ETC, PixelFormat::S3TC_DXT5,
                                   PixelFormat::ATC_RGB, PixelFormat::NONE, static_cast<PixelFormat>(999)};
    for (PixelFormat format : refused) {
        SCOPED_TRACE(static_cast<int>(format));
        // A fresh texture each time round, so the missing name and zero width show that the failed
        // init left nothing behind.
        Owned<Texture2D> texture;
        EXPECT_FALSE(texture->initWithImage(image.p, format));
        EXPECT_EQ(texture->getStringForFormat(), nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 0);
    }
    Owned<Texture2D> texture;
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_FALSE(texture->initWithImage(nullptr, PixelFormat::RGBA8888));
    EXPECT_FALSE(texture->initWithImage(empty.p));

    const unsigned char four[4] = {};
    // 2 x 1 pixels of four bytes need 8 bytes, and 4 are given. A shortfall must be refused before
    // anything is read past the buffer.
    EXPECT_FALSE(texture->initWithData(four, 4, PixelFormat::RGBA8888, 2, 1, Size(2, 1)));
    EXPECT_FALSE(texture->initWithData(four, 4, PixelFormat::PVRTC4, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(four, 4, PixelFormat::A8, 0, 4, Size(0, 4)));
    // 100000 x 100000 is 10^10, which does not fit in 32 bits, so the size check has to be made in
    // a wider type.
    EXPECT_FALSE(texture->initWithData(four, 4, PixelFormat::A8, 100000, 100000, Size(1, 1)));
    // The same four bytes are taken once the size agrees, 2 x 2 x 1. This shows that the refusals
    // above came from their arguments and that the texture is still usable after them.
    EXPECT_TRUE(texture->initWithData(four, 4, PixelFormat::A8, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithMipmaps(nullptr, 1, PixelFormat::A8, 2, 2));
}

TEST(Texture2D, DefaultAlphaFormatAppliesToImagesWithAlpha) {
    // Must stand before the first change of the default, since it remembers the value it finds.
    DefaultAlphaFormat restore;
    // Holds as long as every other test that changes the default puts it back.
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
    Owned<Image> withAlpha, opaque;
    fillRaw(withAlpha.p);
    // A PNG of colour type RGB has no alpha channel, so this image takes the other path through
    // the format choice.
    Bytes rgbPng = image_files::png(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3});
    ASSERT_TRUE(opaque->initWithImageData(rgbPng.data(), static_cast<ssize_t>(rgbPng.size())));

    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Owned<Texture2D> texture;
    // The overload without a format consults the default. With RGBA4444 set, the image with alpha
    // follows it, while the opaque one below becomes RGB888 regardless.
    ASSERT_TRUE(texture->initWithImage(withAlpha.p));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    ASSERT_TRUE(texture->initWithImage(opaque.p));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGB888);

    // A default the texture cannot make fails those inits, and is kept.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::PVRTC4A);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::PVRTC4A);
    // The same texture object fails here and succeeds on the next line: the unusable default
    // affects images with alpha and leaves opaque ones alone.
    EXPECT_FALSE(texture->initWithImage(withAlpha.p));
    EXPECT_TRUE(texture->initWithImage(opaque.p));
}

TEST(Texture2D, BitsPerPixelAndNamesOfEveryFormat) {
    Owned<Texture2D> texture;
    // Asking about a given format needs no pixels and no successful init. Formats without a fixed
    // size, and numbers outside the enumeration, give 0, so a caller that divides by the result
    // has to check it first.
    const std::pair<PixelFormat, unsigned> table[] = {
        {PixelFormat::BGRA8888, 32}, {PixelFormat::RGBA8888, 32},     {PixelFormat::RGB888, 24},
        {PixelFormat::RGB565, 16},   {PixelFormat::A8, 8},            {PixelFormat::I8, 8},
        {PixelFormat::AI88, 16},     {PixelFormat::RGBA4444, 16},     {PixelFormat::RGB5A1, 16},
        {PixelFormat::PVRTC4, 4},    {PixelFormat::PVRTC4A, 4},       {PixelFormat::PVRTC2, 2},
        {PixelFormat::PVRTC2A, 2},   {PixelFormat::ETC, 4},           {PixelFormat::S3TC_DXT1, 4},
        {PixelFormat::S3TC_DXT3, 8}, {PixelFormat::S3TC_DXT5, 8},     {PixelFormat::ATC_RGB, 4},
        {PixelFormat::ATC_EXPLICIT_ALPHA, 8}, {PixelFormat::ATC_INTERPOLATED_ALPHA, 8},
        {PixelFormat::AUTO, 0},      {PixelFormat::NONE, 0},          {static_cast<PixelFormat>(12345), 0},
    };
    for (auto [format, bits] : table) EXPECT_EQ(texture->getBitsPerPixelForFormat(format), bits) << int(format);
    // Nothing made yet: no format.
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::NONE);
    // The overloads without an argument go by the texture's own format, which is NONE until an
    // init succeeds.
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 0u);
    EXPECT_EQ(texture->getStringForFormat(), nullptr);
}

TEST(Texture2D, SizesCoordinatesAndDescription) {
    Owned<Texture2D> texture;
    const unsigned char pixels[6 * 4] = {};
    // 6 x 4 pixels of one byte, of which the content covers 3 x 2. The texture coordinates of the
    // content's far corner are therefore 3 / 6 and 2 / 4, both 0.5.
    ASSERT_TRUE(texture->initWithData(pixels, sizeof pixels, PixelFormat::I8, 6, 4, Size(3, 2)));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(3, 2));
    EXPECT_FLOAT_EQ(texture->getMaxS(), 0.5f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 0.5f);
    texture->setMaxS(0.25f);
    texture->setMaxT(0.75f);
    // The dimensions are those of the pixels, 6 x 4, not of the content, and the coordinates are
    // the ones just set. The name is 0 because no GL texture exists.
    EXPECT_EQ(texture->getDescription(), "<Texture2D | Name = 0 | Dimensions = 6 x 4 | Coordinates = (0.25, 0.75)>");

    Director* director = Director::getInstance();
    // The director is shared by the whole process, so its scale is put back below. The check in
    // between is an EXPECT, which does not leave the test, so the restoring line is reached even
    // when it fails.
    float scale = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    // The scale is applied when the size is asked for, not when the texture is made: 3 / 2 and 2 /
    // 2 now, and 3 x 2 again once the scale is back.
    EXPECT_EQ(texture->getContentSize(), Size(1.5f, 1.0f));
    director->setContentScaleFactor(scale);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
}

TEST(Texture2D, TexParametersKeepOnlyWhatGLKnows) {
    Owned<Texture2D> texture;
    // Holds the state the texture should be in. Each step below edits just the slots it should
    // change, so a call that disturbs another slot shows up in the next comparison.
    Texture2D::TexParams expected{kLinear, kLinear, kClampToEdge, kClampToEdge};
    // Captures by reference, so each call compares with what is expected at that moment.
    auto same = [&](const char* what) {
        SCOPED_TRACE(what);
        const Texture2D::TexParams& p = texture->getTexParameters();
        EXPECT_EQ(p.minFilter, expected.minFilter);
        EXPECT_EQ(p.magFilter, expected.magFilter);
        EXPECT_EQ(p.wrapS, expected.wrapS);
        EXPECT_EQ(p.wrapT, expected.wrapT);
    };
    same("defaults");
    texture->setTexParameters({kLinearMipmapLinear, kNearest, kRepeat, kClampToEdge});
    expected = {kLinearMipmapLinear, kNearest, kRepeat, kClampToEdge};
    same("all four");
    // A mipmap filter cannot magnify; 7 and 0 are no modes at all.
    texture->setTexParameters({7, kLinearMipmapLinear, 0, kRepeat});
    // Slot by slot: 7 leaves the minifying filter at its mipmap mode, the mipmap mode leaves the
    // magnifying filter at nearest, 0 leaves wrapS at repeat, and the last value is valid and
    // taken.
    expected.wrapT = kRepeat;
    same("unknown values ignored slot by slot");
    texture->setAliasTexParameters();
    // Both filters change together, and the mipmap filter set earlier is dropped. The wrap modes
    // stay as they were.
    expected.minFilter = expected.magFilter = kNearest;
    same("alias");
    texture->setAntiAliasTexParameters();
    expected.minFilter = expected.magFilter = kLinear;
    same("antialias");

    // Without a GL texture nothing builds mipmaps.
    texture->generateMipmap();
    EXPECT_FALSE(texture->hasMipmaps());
}

TEST(Texture2D, UpdateWithDataStaysInside) {
    Owned<Texture2D> texture;
    Bytes pixels(4 * 3, 0);
    ASSERT_TRUE(texture->initWithData(pixels.data(), 12, PixelFormat::A8, 4, 3, Size(4, 3)));
    const unsigned char block[4] = {1, 2, 3, 4};
    // Column 2, row 1 of a texture four wide starts at byte 1 x 4 + 2 = 6, and the block's second
    // row goes one texture row further, to byte 10.
    EXPECT_TRUE(texture->updateWithData(block, 2, 1, 2, 2));
    EXPECT_EQ(texture->getPixels(), (Bytes{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4}));
    // Three ways out of the 4 x 3 texture: 3 + 2 columns pass the right edge, -1 starts before the
    // left one, and 2 + 2 rows pass the bottom.
    EXPECT_FALSE(texture->updateWithData(block, 3, 1, 2, 2));
    EXPECT_FALSE(texture->updateWithData(block, -1, 0, 2, 2));
    EXPECT_FALSE(texture->updateWithData(block, 0, 2, 1, 2));
    EXPECT_FALSE(texture->updateWithData(nullptr, 0, 0, 1, 1));
}

TEST(Texture2D, HoldsItsProgram) {
    Owned<Texture2D> texture;
    auto* program = new GLProgram();
    texture->setGLProgram(program);
    EXPECT_EQ(program->getReferenceCount(), 2u);
    // Setting the program it already holds must leave the count unchanged; a setter that released
    // first could destroy the program it is about to keep.
    texture->setGLProgram(program);
    EXPECT_EQ(program->getReferenceCount(), 2u);
    texture->setGLProgram(nullptr);
    EXPECT_EQ(program->getReferenceCount(), 1u);
    texture->setGLProgram(program);
    EXPECT_EQ(texture->getGLProgram(), program);
    program->release();  // the texture's reference keeps it
    // One reference is left, the texture's own, so the program stays valid after the test has
    // given up its reference.
    EXPECT_EQ(texture->getGLProgram()->getReferenceCount(), 1u);
}

// --- text ---

namespace {

// The columns and rows holding any ink, as [first, last].
struct Ink {
    // -1 means that no ink was found.
    int left = -1, right = -1, top = -1, bottom = -1;
};
// Reads the alpha byte of each pixel, so the texture must be RGBA8888; another format would be
// indexed wrongly.
Ink inkOf(const Texture2D* texture) {
    Ink ink;
    const Bytes& rgba = texture->getPixels();
    for (int y = 0; y < texture->getPixelsHigh(); ++y)
        for (int x = 0; x < texture->getPixelsWide(); ++x) {
            if (rgba[(y * texture->getPixelsWide() + x) * 4 + 3] == 0) continue;
            // A later row can start further left, so the left edge is a minimum over all rows.
            // Rows come in rising order, so the first inked row is the top and the latest one the
            // bottom.
            if (ink.left < 0 || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

}  // namespace

TEST(TextTexture, WidthGrowsWithTheText) {
    // Starting from 0 makes the first comparison check that even one narrow letter has a width.
    int previous = 0;
    for (const char* text : {"i", "Hi", "Hello", "Hello, world"}) {
        SCOPED_TRACE(text);
        Owned<Texture2D> texture;
        ASSERT_TRUE(texture->initWithString(text, "DejaVu Sans", 20));
        EXPECT_GT(texture->getPixelsWide(), previous);
        previous = texture->getPixelsWide();
        EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        Ink ink = inkOf(texture.p);
        EXPECT_GE(ink.left, 0);  // some pixels are drawn
    }
    // The height is whole lines of the font.
    Owned<Texture2D> one, two;
    ASSERT_TRUE(one->initWithString("Hello", "", 20));
    ASSERT_TRUE(two->initWithString("Hello\nHello", "", 20));
    // One pixel of tolerance, since each height is rounded to whole pixels separately.
    EXPECT_NEAR(two->getPixelsHigh(), 2 * one->getPixelsHigh(), 1);
}

TEST(TextTexture, RefusesWhatCannotBeDrawn) {
    Owned<Texture2D> texture;
    // NaN compares false with everything, so a bare test for sizes of zero or less would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(texture->initWithString(nullptr, "", 20));
    EXPECT_FALSE(texture->initWithString("", "", 20));
    for (float size : {0.0f, -3.0f, nan, 1e9f}) EXPECT_FALSE(texture->initWithString("a", "", size)) << size;
    // A box larger than any image is refused before its pixels exist.
    EXPECT_FALSE(texture->initWithString("a", "", 20, Size(1e6f, 1e6f)));
    // 16385 is one more than 2^14. The area is small, 163850 pixels, so it is the side that is
    // refused here.
    EXPECT_FALSE(texture->initWithString("a", "", 20, Size(16385, 10)));
    // So is a text too long to lay out, before its glyphs are placed.
    std::string huge(kMaxLayoutCharacters + 1, 'x');
    // One character over the limit. The box is an ordinary one, so the refusal can come from the
    // length alone.
    EXPECT_FALSE(texture->initWithString(huge.c_str(), "", 20, Size(100, 100)));
    // Malformed UTF-8 still draws (as replacement characters).
    EXPECT_TRUE(texture->initWithString("\xff\xfe", "", 20));
}

TEST(TextTexture, BoxAndAlignments) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Whether the ink should touch each edge. The false values are checked as well, so text
        // stretched across the box would fail.
        bool nearLeft, nearRight, nearTop, nearBottom;
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, true, false, true, false},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, false, true, false, true},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Names the case by both alignments in one number, the horizontal one in the tens.
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        Owned<Texture2D> texture;
        ASSERT_TRUE(texture->initWithString("ab", "DejaVu Sans", 16, Size(200, 100), c.h, c.v));
        EXPECT_EQ(texture->getPixelsWide(), 200);
        EXPECT_EQ(texture->getPixelsHigh(), 100);
        Ink ink = inkOf(texture.p);
        // Columns run from 0 to 199, so both side margins are five pixels wide. The vertical ones
        // are ten, because a line of text is taller than the ink of its letters.
        EXPECT_EQ(ink.left < 5, c.nearLeft);
        EXPECT_EQ(ink.right > 194, c.nearRight);
        EXPECT_EQ(ink.top < 10, c.nearTop);
        EXPECT_EQ(ink.bottom > 90, c.nearBottom);
        if (!c.nearLeft && !c.nearRight) {
            // 199 - right is the number of empty columns on the right. Ink from 90 to 109 leaves
            // 90 on both sides.
            EXPECT_NEAR(ink.left, 199 - ink.right, 3);
        }
    }
}

TEST(TextTexture, FontDefinitionColourAndWrap) {
    FontDefinition definition;
    definition._fontName = "DejaVu Sans";
    definition._fontSize = 18;
    definition._fontFillColor = Color3B(255, 0, 0);
    definition._fontAlpha = 128;
    // A height of 0 sets no limit, so the texture grows with the number of lines while its width
    // stays at 60.
    definition._dimensions = Size(60, 0);
    Owned<Texture2D> wrapped;
    ASSERT_TRUE(wrapped->initWithString("tick tock tick tock", definition));
    EXPECT_EQ(wrapped->getPixelsWide(), 60);
    // Red at half alpha, premultiplied: no green or blue, red never above alpha.
    const Bytes& rgba = wrapped->getPixels();
    int strongest = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(rgba[i + 1], 0);
        EXPECT_LE(rgba[i], rgba[i + 3]);
        strongest = std::max<int>(strongest, rgba[i + 3]);
    }
    // A fully covered pixel gets exactly the font's alpha. The check also rules out an empty
    // texture, which would pass every comparison in the loop.
    EXPECT_EQ(strongest, 128);

    definition._enableWrap = false;
    Owned<Texture2D> oneLine;
    ASSERT_TRUE(oneLine->initWithString("tick tock tick tock", definition));
    // More than twice the height of one line means that the text wrapped onto at least three.
    EXPECT_GT(wrapped->getPixelsHigh(), 2 * oneLine->getPixelsHigh());
}

TEST(TextLayout, BreaksLinesAtSpacesOrInsideLongWords) {
    auto face = FontFace::open("DejaVu Sans", 20);
    ASSERT_NE(face, nullptr);
    // The widths below are multiples of this measured one, so the expected breaks do not depend on
    // the font's exact metrics.
    float word = layoutText(face, "word", {}).lineWidths[0];
    auto lines = [&](const std::string& text, float width, bool wrap = true) {
        TextLayoutOptions options;
        options.dimensions = Size(width, 0);
        options.wrap = wrap;
        TextLayout layout = layoutText(face, text, options);
        // One string for each laid-out line, including those without glyphs, so an empty line
        // appears as an empty string. The glyphs are then sorted back into their lines; the cast
        // to char suffices because these texts are ASCII.
        std::vector<std::string> out(layout.lineWidths.size());
        for (const auto& g : layout.glyphs) out[g.line] += static_cast<char>(g.codepoint);
        return out;
    };
    using Lines = std::vector<std::string>;
    // Spaces a line breaks at stay at its end; they take no room there.
    EXPECT_EQ(lines("word word word", word * 2.2f), (Lines{"word word ", "word"}));
    EXPECT_EQ(lines("word word", word * 1.5f), (Lines{"word ", "word"}));
    float wordwo = layoutText(face, "wordwo", {}).lineWidths[0];
    // The half pixel absorbs rounding, so that six letters fit and the seventh does not. With no
    // space to break at, the word is cut there.
    EXPECT_EQ(lines("wordword", wordwo + 0.5f), (Lines{"wordwo", "rd"}));
    // A width of 0 means no wrapping: lines end at the newlines alone, and two in a row keep the
    // empty line between them.
    EXPECT_EQ(lines("a\n\nb", 0), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines("word word", word * 1.5f, false), (Lines{"word word"}));

    TextLayoutOptions options;
    options.dimensions = Size(word * 1.5f, 0);
    TextLayout layout = layoutText(face, "word word", options);
    // The line's width leaves out the space it broke at, though the space still has its glyph.
    // That is why glyph 5, after the four letters and the space, is the first of the second line.
    EXPECT_NEAR(layout.lineWidths[0], word, 0.01f);
    EXPECT_EQ(layout.glyphs[5].index, 5u);
    EXPECT_FLOAT_EQ(layout.glyphs[5].x, 0.0f);
    // The first baseline lies one ascender below the top, and each further line adds one line
    // height.
    EXPECT_FLOAT_EQ(layout.glyphs[5].baseline, face->getAscender() + face->getLineHeight());
}

TEST(FontFace, FindsFontsByNameOrFileAndSharesThem) {
    auto byName = FontFace::open("DejaVu Sans", 12);
    ASSERT_NE(byName, nullptr);
    // Equal pointers: the second call returns the face already open. The size is part of what
    // identifies a face, so 13 gives another one.
    EXPECT_EQ(FontFace::open("DejaVu Sans", 12), byName);
    EXPECT_NE(FontFace::open("DejaVu Sans", 13), byName);
    // Unknown families fall back to what fontconfig offers.
    EXPECT_NE(FontFace::open("No Such Family", 12), nullptr);

    GameFolder folder;
    std::filesystem::create_directories(folder.path("fonts"));
    // A copy of a font known to load, under a name no system font has, so finding it proves that
    // the game's folder was searched.
    std::filesystem::copy_file(byName->getFilePath(), folder.path("fonts/Mine.ttf"));
    auto byFile = FontFace::open("fonts/Mine.ttf", 12);
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->getFilePath(), folder.path("fonts/Mine.ttf").string());
    // A font file that is not there: the system font of its name.
    EXPECT_NE(FontFace::open("fonts/Missing.ttf", 12), nullptr);

    // Glyphs are made once.
    std::size_t before = byFile->getCachedGlyphCount();
    byFile->getGlyph(U'Q');
    byFile->getGlyph(U'Q');
    // Two requests for the same glyph add one entry. The count is taken relative to the earlier
    // one, so glyphs already cached do not matter.
    EXPECT_EQ(byFile->getCachedGlyphCount(), before + 1);
    EXPECT_GT(byFile->getGlyph(U'Q').advance, 0.0f);
}
