#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Types.h"
#include "math/Geometry.h"

namespace cocos2d {

// A small text renderer on FreeType: fonts found by name through fontconfig
// or as font files through FileUtils, glyphs rasterised once per face and
// size, text laid out in lines and drawn into a bitmap. Main thread only.
//
//   auto face = FontFace::open("DejaVu Sans", 24);
//   TextLayout layout = layoutText(face, "Hello", {});
//   TextBitmap bitmap = renderText(layout, Color4B::WHITE);

// One font at one pixel size, with the glyphs it has rasterised.
class FontFace {
public:
    struct Glyph {
        // The glyph's index in the font; 0 when the font lacks the character
        // (its "missing" glyph is drawn).
        unsigned int index = 0;
        // How far the pen moves, in pixels.
        float advance = 0;
        // The bitmap's offset from the pen on the baseline, y up.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        // width x height coverage bytes, row after row, top row first.
        std::vector<unsigned char> coverage;
    };

    // The largest pixel size a face may have.
    static constexpr float kMaxPixelSize = 1024.0f;

    // A font file (a name ending in .ttf, .otf, .ttc, or holding '/', that
    // FileUtils finds), else the font fontconfig matches for the name (an
    // empty name asks for its default sans-serif). Faces are shared: the same
    // file and size give the same face. Null for a size that is not above
    // 0 and at most kMaxPixelSize, or when no font can be opened.
    static std::shared_ptr<FontFace> open(const std::string& nameOrFile, float pixelSize);
    // The file fontconfig matches for a family name; "" when none.
    static std::string findSystemFont(const std::string& family);
    // Forgets the shared faces; faces still held elsewhere stay usable.
    static void purgeCachedFaces();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getFilePath() const { return _filePath; }
    float getPixelSize() const { return _pixelSize; }
    // Above the baseline; below it (a positive distance); baseline to
    // baseline.
    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }
    float getLineHeight() const { return _lineHeight; }

    // The glyph of a character, rasterised on first use. The reference stays
    // valid while the face lives.
    const Glyph& getGlyph(char32_t codepoint);
    // The pen adjustment between two characters, in pixels.
    float getKerning(char32_t left, char32_t right) const;
    std::size_t getCachedGlyphCount() const { return _glyphs.size(); }

private:
    struct Impl;
    FontFace(std::string filePath, float pixelSize, std::unique_ptr<Impl> impl);

    std::string _filePath;
    float _pixelSize;
    float _ascender = 0;
    float _descender = 0;
    float _lineHeight = 0;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

struct TextLayoutOptions {
    // The box to lay the text out in, in pixels. A zero width makes each
    // line as long as its text; a zero height gives the box the text's
    // height. Text outside a given box is cut off when drawn.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    // With a width: lines break at the last space that fits, or inside a
    // word wider than the box.
    bool wrap = true;
};

// Text placed in its box: y grows downwards from the box's top.
struct TextLayout {
    struct PlacedGlyph {
        char32_t codepoint;
        // The character's position in the text, in characters.
        std::size_t index;
        int line;
        // The pen position on the baseline.
        float x;
        float baseline;
        const FontFace::Glyph* glyph;
    };
    // Every character but line breaks, in text order; spaces included.
    std::vector<PlacedGlyph> glyphs;
    // Each line's width; the spaces a wrapped line breaks at are left out.
    std::vector<float> lineWidths;
    // The box, whole pixels.
    int width = 0;
    int height = 0;
    // The face stays alive with the layout that points into it.
    std::shared_ptr<FontFace> face;
};

// The most characters a text may have; a longer one lays out as nothing.
constexpr std::size_t kMaxLayoutCharacters = 1 << 20;

// The characters of UTF-8 text, decoded strictly (utf8::decodeAll): each
// ill-formed part becomes U+FFFD.
std::u32string decodeUTF8(const std::string& utf8);

// UTF-8 text, decoded as decodeUTF8 does. '\n' breaks the line; other
// control characters take no room.
TextLayout layoutText(const std::shared_ptr<FontFace>& face, const std::string& utf8,
                      const TextLayoutOptions& options);

// A premultiplied RGBA8888 picture of a laid-out text, rows top to bottom.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Empty when the layout is empty or larger than an image may be
// (Image::kMaxSide, Image::kMaxPixels).
TextBitmap renderText(const TextLayout& layout, const Color4B& color);

} // namespace cocos2d
