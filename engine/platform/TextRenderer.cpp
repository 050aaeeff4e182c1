/*
 * Turns a font name and UTF-8 text into a premultiplied bitmap in three steps: open a face, lay
 * the text out, draw the layout. Faces and name lookups sit in two process-wide maps until
 * purgeCachedFaces, while each face holds the glyphs it has rasterised. Layout asks the face for
 * advances and kerning and stores pointers to its glyphs, so the layout also holds the face.
 * Drawing needs nothing but the layout and a colour: it merges glyph coverage first and applies
 * the colour afterwards.
 */
#include "platform/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "base/UTF8.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"

namespace cocos2d {

namespace {

// One FreeType library for the process; never freed.
FT_Library library() {
    // The initialiser runs once, so a failed start leaves null for the whole process and open then
    // returns null for each request.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

using FaceKey = std::pair<std::string, long>;
// Keyed by file path and size in 1/64 pixel, so two names that resolve to one file share a face.
std::map<FaceKey, std::shared_ptr<FontFace>>& sharedFaces() {
    static std::map<FaceKey, std::shared_ptr<FontFace>> faces;
    return faces;
}

// Maps a family name to its file. An empty string records a lookup that found nothing, which
// spares a repeated search until the purge.
std::map<std::string, std::string>& systemFonts() {
    static std::map<std::string, std::string> files;
    return files;
}

bool looksLikeFontFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return true;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The length test keeps the subtraction from wrapping and means a bare ".ttf" counts as a
    // family name.
    for (const char* ext : {".ttf", ".otf", ".ttc"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
    return false;
}

// "fonts/Marker Felt.ttf" -> "Marker Felt".
std::string familyOfFile(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

// Owns the FreeType face, so each early return in open releases it. The null check covers a face
// that did not open.
struct FontFace::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

// The face in `impl` must already be open and sized, because the metrics come from its current
// size. FreeType gives them in 1/64 pixel with the descender negative below the baseline: 1216
// becomes an ascender of 19, -320 a descender of 5.
FontFace::FontFace(std::string filePath, float pixelSize, std::unique_ptr<Impl> impl)
    : _filePath(std::move(filePath)), _pixelSize(pixelSize), _impl(std::move(impl)) {
    const FT_Size_Metrics& metrics = _impl->face->size->metrics;
    _ascender = metrics.ascender / 64.0f;
    _descender = -metrics.descender / 64.0f;
    _lineHeight = metrics.height / 64.0f;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
FontFace::~FontFace() = default;

std::string FontFace::findSystemFont(const std::string& family) {
    auto found = systemFonts().find(family);
    if (found != systemFonts().end()) return found->second;
    static bool ready = FcInit() == FcTrue;
    std::string file;
    if (ready) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions have to come before FcFontMatch: they add the configured aliases and
        // fill in the defaults that matching relies on.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path belongs to `match`, so it is copied into `file` before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    systemFonts().emplace(family, file);
    return file;
}

std::shared_ptr<FontFace> FontFace::open(const std::string& nameOrFile, float pixelSize) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(pixelSize > 0.0f && pixelSize <= kMaxPixelSize) || !library()) return nullptr;
    std::string path;
    if (looksLikeFontFile(nameOrFile)) {
        path = FileUtils::getInstance()->fullPathForFilename(nameOrFile);
        // A font file that is not found falls back to an installed font named like it.
        if (path.empty()) path = findSystemFont(familyOfFile(nameOrFile));
    } else {
        path = findSystemFont(nameOrFile);
    }
    if (path.empty()) return nullptr;

    // Sizes are rounded to 1/64 pixel: 24 and 24.005 both give 1536 and share one face, whose
    // getPixelSize reports the size asked for first.
    FaceKey key{path, std::lround(pixelSize * 64.0f)};
    auto& faces = sharedFaces();
    if (auto found = faces.find(key); found != faces.end()) return found->second;

    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(library(), path.c_str(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    // At 72 dpi a point equals a pixel, so the key's 1/64 units serve directly as the character
    // size; the zero width means the same as the height.
    if (FT_Set_Char_Size(impl->face, 0, static_cast<FT_F26Dot6>(key.second), 72, 72) != 0) return nullptr;
    std::shared_ptr<FontFace> face(new FontFace(path, pixelSize, std::move(impl)));
    faces.emplace(key, face);
    return face;
}

void FontFace::purgeCachedFaces() {
    sharedFaces().clear();
    systemFonts().clear();
}

// The entry is inserted before loading, so a glyph that fails is cached as well: blank with no
// advance if loading fails, blank but with its advance if rendering does. References survive later
// insertions because unordered_map does not move its elements when it rehashes.
const FontFace::Glyph& FontFace::getGlyph(char32_t codepoint) {
    auto found = _glyphs.find(codepoint);
    if (found != _glyphs.end()) return found->second;
    Glyph& glyph = _glyphs[codepoint];
    FT_Face face = _impl->face;
    glyph.index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = slot->advance.x / 64.0f;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are stepped by pitch, not width, since FreeType may pad them.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        unsigned char* out = &glyph.coverage[static_cast<std::size_t>(y) * glyph.width];
        for (int x = 0; x < glyph.width; ++x) {
            // Grey levels are stretched to 0..255. Mono bitmaps pack eight pixels a byte, leftmost
            // in the highest bit: x = 10 reads byte 1 with mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = static_cast<unsigned char>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
            else
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
    }
    return glyph;
}

float FontFace::getKerning(char32_t left, char32_t right) const {
    FT_Face face = _impl->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) != 0)
        return 0.0f;
    return delta.x / 64.0f;
}

// --- layout ---

std::u32string decodeUTF8(const std::string& text) { return utf8::decodeAll(text.data(), text.size()); }

TextLayout layoutText(const std::shared_ptr<FontFace>& face, const std::string& utf8,
                      const TextLayoutOptions& options) {
    TextLayout layout;
    // Even an empty layout has one line.
    layout.lineWidths.push_back(0.0f);
    // A UTF-8 character takes at most four bytes, so a longer text is over the limit without
    // decoding it. The count is checked again after decoding, as ill-formed bytes can yield more
    // characters per byte.
    if (!face || utf8.size() > 4 * kMaxLayoutCharacters) return layout;
    layout.face = face;
    const float wrapWidth = options.wrap ? std::max(0.0f, options.dimensions.width) : 0.0f;

    // Lines of glyphs, x from each line's start; a line's width.
    std::vector<std::vector<TextLayout::PlacedGlyph>> lines(1);
    std::vector<float> widths(1, 0.0f);
    // The width of the first `count` glyphs, taken as the furthest right edge because kerning can
    // leave the last glyph short of an earlier one.
    auto extent = [](const std::vector<TextLayout::PlacedGlyph>& line, std::size_t count) {
        float w = 0.0f;
        for (std::size_t k = 0; k < count; ++k) w = std::max(w, line[k].x + line[k].glyph->advance);
        return w;
    };
    float pen = 0.0f;
    std::u32string text = decodeUTF8(utf8);
    if (text.size() > kMaxLayoutCharacters) return layout;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp == U'\n') {
            widths.back() = extent(lines.back(), lines.back().size());
            lines.emplace_back();
            widths.push_back(0.0f);
            pen = 0.0f;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) continue;
        const FontFace::Glyph& glyph = face->getGlyph(cp);
        // Reads `pen` by reference, so calling it again after a break gives the position on the
        // new line, kerned against the glyph now last there.
        auto penFor = [&](const std::vector<TextLayout::PlacedGlyph>& line) {
            return line.empty() ? 0.0f : pen + face->getKerning(line.back().codepoint, cp);
        };
        float x = penFor(lines.back());
        // A word carried to the next line may still not fit: then the break
        // comes before this character.
        while (wrapWidth > 0.0f && cp != U' ' && !lines.back().empty() && x + glyph.advance > wrapWidth) {
            // Example without kerning: wrap width 50, advances of 10, text "ab cdef". At 'e', x is
            // 50 and 60 exceeds the width; the space at 2 gives keep 2 and next 3. The line's
            // width becomes 20, 'c' and 'd' move to x 0 and 10, and 'e' lands at 20. A carried
            // word holds no space, so a second pass breaks before the character and leaves an
            // empty line, which ends the loop even for a glyph wider than the box.
            std::vector<TextLayout::PlacedGlyph>& line = lines.back();
            // Break after the last space run, or before this character.
            std::size_t keep = line.size(), next = line.size();
            for (std::size_t k = line.size(); k-- > 0;) {
                if (line[k].codepoint == U' ') {
                    next = k + 1;
                    keep = k;
                    while (keep > 0 && line[keep - 1].codepoint == U' ') --keep;
                    break;
                }
            }
            // Only spaces before the word: the word stays, broken here.
            if (keep == 0) keep = next = line.size();
            std::vector<TextLayout::PlacedGlyph> moved(line.begin() + static_cast<std::ptrdiff_t>(next), line.end());
            widths.back() = extent(line, keep);
            // The break's spaces stay in the line's glyphs though its width leaves them out.
            line.resize(next);
            float shift = moved.empty() ? 0.0f : moved.front().x;
            for (TextLayout::PlacedGlyph& g : moved) g.x -= shift;
            pen = moved.empty() ? 0.0f : moved.back().x + moved.back().glyph->advance;
            // Adding a line may reallocate `lines`, so `line` must not be used after this point.
            lines.push_back(std::move(moved));
            widths.push_back(0.0f);
            x = penFor(lines.back());
        }
        lines.back().push_back({cp, i, 0, x, 0.0f, &glyph});
        pen = x + glyph.advance;
    }
    widths.back() = extent(lines.back(), lines.back().size());

    float textWidth = *std::max_element(widths.begin(), widths.end());
    float textHeight = face->getLineHeight() * static_cast<float>(lines.size());
    float boxWidth = options.dimensions.width > 0 ? options.dimensions.width : textWidth;
    float boxHeight = options.dimensions.height > 0 ? options.dimensions.height : textHeight;
    // The cap keeps the conversion to int in range; rounding up keeps a fractional last pixel
    // inside the box.
    layout.width = static_cast<int>(std::ceil(std::min(boxWidth, 1e9f)));
    layout.height = static_cast<int>(std::ceil(std::min(boxHeight, 1e9f)));

    // Text taller than its box gets a negative top: centred text then overflows at both ends,
    // bottom-aligned text at the top.
    float top = 0.0f;
    if (options.vAlignment == TextVAlignment::CENTER)
        top = (layout.height - textHeight) / 2;
    else if (options.vAlignment == TextVAlignment::BOTTOM)
        top = layout.height - textHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float left = 0.0f;
        if (options.hAlignment == TextHAlignment::CENTER)
            left = (layout.width - widths[l]) / 2;
        else if (options.hAlignment == TextHAlignment::RIGHT)
            left = layout.width - widths[l];
        // With an ascender of 19 and a line height of 24, the second line's baseline lies 43 below
        // `top`.
        float baseline = top + face->getAscender() + face->getLineHeight() * static_cast<float>(l);
        for (TextLayout::PlacedGlyph& g : lines[l]) {
            g.line = static_cast<int>(l);
            g.x += left;
            g.baseline = baseline;
            layout.glyphs.push_back(g);
        }
    }
    layout.lineWidths = std::move(widths);
    return layout;
}

// --- drawing ---

TextBitmap renderText(const TextLayout& layout, const Color4B& color) {
    TextBitmap bitmap;
    // Held as long long so that the area can be compared with the limit without overflowing int.
    long long w = layout.width, h = layout.height;
    if (w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide || w * h > Image::kMaxPixels) return bitmap;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w * h), 0);
    for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
        const FontFace::Glyph& glyph = *g.glyph;
        // Pen positions are rounded to whole pixels because glyph bitmaps are not resampled. `top`
        // counts upwards from the baseline while rows run down, hence the subtraction.
        long long gx = std::lround(g.x) + glyph.left;
        long long gy = std::lround(g.baseline) - glyph.top;
        for (int y = 0; y < glyph.height; ++y) {
            long long py = gy + y;
            if (py < 0 || py >= h) continue;
            for (int x = 0; x < glyph.width; ++x) {
                long long px = gx + x;
                if (px < 0 || px >= w) continue;
                unsigned char& dst = coverage[static_cast<std::size_t>(py * w + px)];
                // Taking the larger coverage keeps overlapping glyphs from adding up, so a
                // translucent colour does not grow denser where they meet.
                dst = std::max(dst, glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x]);
            }
        }
    }
    bitmap.width = static_cast<int>(w);
    bitmap.height = static_cast<int>(h);
    bitmap.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Alpha comes first because the colour channels are scaled by it: coverage 128 with an
        // opaque colour of red 200 gives alpha 128 and red 100.
        unsigned a = coverage[i] * color.a / 255;
        unsigned char* p = &bitmap.rgba[i * 4];
        p[0] = static_cast<unsigned char>(color.r * a / 255);
        p[1] = static_cast<unsigned char>(color.g * a / 255);
        p[2] = static_cast<unsigned char>(color.b * a / 255);
        p[3] = static_cast<unsigned char>(a);
    }
    return bitmap;
}

} // namespace cocos2d
