#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/Geometry.h"

namespace cocos2d {

class FontFace;
class Texture2D;

// Where a label's font keeps a glyph and how it is placed on a line.
struct LabelGlyph {
    // In the page texture, pixels, y down; an empty one draws nothing.
    Rect rect;
    // From the pen and the line's top to the rectangle's top-left corner.
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

// The glyphs of one of a label's font kinds, with the textures they sit in.
class LabelFont {
public:
    virtual ~LabelFont() = default;
    // False when the font has no glyph for the character.
    virtual bool glyph(char32_t c, LabelGlyph& out) = 0;
    virtual float kerning(char32_t, char32_t) const { return 0; }
    virtual float lineHeight() const = 0;
    // After a layout: the pages hold every glyph given out since the last
    // call. False when they could not be made (the layout is then empty).
    virtual bool commit() { return true; }
    virtual Texture2D* page(int index) const = 0;
    virtual int pageCount() const = 0;
};

// A FreeType face: glyphs rasterised by the face and packed into pages that
// every label of the same face (font and size) shares, which grow as texts
// need new glyphs.
std::unique_ptr<LabelFont> makeFreeTypeFont(const std::shared_ptr<FontFace>& face);

// A bitmap font read from a BMFont text file; null when it cannot be read.
//
// The reader takes lines of a keyword and key=value pairs (values may be
// quoted): "info" (ignored), "common" (lineHeight, base, pages; the first
// one counts), "page" (id, file: a page image beside the font file, loaded
// through the texture cache), "chars" (count), "char" (id, x, y, width,
// height, xoffset, yoffset, xadvance, page) and "kerning" (first, second,
// amount). Other lines are ignored. A char whose page image did not load or
// whose rectangle leaves its page is dropped; so are negative sizes and ids
// outside Unicode. A damaged file is refused, named in one line with why: a
// page of the common line's count without its page line, no page that
// loads, no char lines or fewer than "chars" counts, a char line without
// one of its fields up to xadvance (cut inside), or one naming a page
// outside the count.
std::unique_ptr<LabelFont> loadBMFont(const std::string& fntFile, const Vec2& imageOffset);

// Items of itemWidth x itemHeight pixels, row after row from the top-left
// of the texture, for the characters from startChar on. Null for a null
// texture or item sizes below 1.
std::unique_ptr<LabelFont> makeCharMapFont(Texture2D* texture, int itemWidth, int itemHeight, int startChar);

// The texture, item size and first character a character-map plist names;
// false when the file cannot be read or lacks them.
struct CharMapSpec {
    std::string textureFile;
    int itemWidth = 0;
    int itemHeight = 0;
    int startChar = 0;
};
bool readCharMapPlist(const std::string& plistFile, CharMapSpec& out);

} // namespace cocos2d
