#include "2d/LabelFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "2d/Director.h"
#include "base/Console.h"
#include "base/Value.h"
#include "platform/FileUtils.h"
#include "platform/TextRenderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// --- FreeType faces --------------------------------------------------------------

// The glyph pages of one face (a font at one pixel size), shared by every
// label that draws with it: a hundred labels of one font cost one set of
// pages. Glyphs are packed in rows into white pixels of straight alpha (the
// coverage), so that the vertex colour tints them exactly. A page grows
// downwards as glyphs come, up to kMaxHeight, then the next page starts. A
// glyph stays where it was placed for as long as the pages live, which is as
// long as a label of the face does.
//
// A page that grows is a new texture (a letter sprite of the old one keeps
// what it shows); a glyph placed in room a page has is written into its
// texture in place.
class GlyphPages {
public:
    static constexpr int kWidth = 512;
    static constexpr int kMaxHeight = 2048;

    // The pages of `face`, made on first use.
    static std::shared_ptr<GlyphPages> of(const std::shared_ptr<FontFace>& face) {
        std::weak_ptr<GlyphPages>& slot = registry()[face.get()];
        std::shared_ptr<GlyphPages> pages = slot.lock();
        if (!pages) {
            pages = std::make_shared<GlyphPages>(face);
            slot = pages;
        }
        return pages;
    }

    explicit GlyphPages(std::shared_ptr<FontFace> face) : _face(std::move(face)) {}
    ~GlyphPages() {
        registry().erase(_face.get());
        for (Page& page : _pages) safeRelease(page.texture);
    }
    GlyphPages(const GlyphPages&) = delete;
    GlyphPages& operator=(const GlyphPages&) = delete;

    FontFace& face() const { return *_face; }
    // False when the glyph could not be placed (a page could not be made or
    // written): `out` then draws nothing, and the next call tries again.
    bool glyph(char32_t c, LabelGlyph& out) {
        auto found = _placed.find(c);
        if (found != _placed.end()) {
            out = found->second;
            return true;
        }
        if (!place(_face->getGlyph(c), out)) return false;
        _placed.emplace(c, out);
        return true;
    }
    Texture2D* page(int index) const {
        return index >= 0 && index < static_cast<int>(_pages.size()) ? _pages[index].texture : nullptr;
    }
    int pageCount() const { return static_cast<int>(_pages.size()); }

private:
    static constexpr int kPadding = 1;

    struct Page {
        Texture2D* texture = nullptr;
        int height = 0;
        int penX = 0;
        int penY = 0;
        int rowHeight = 0;
    };

    // The faces alive with pages; a face's pages hold the face, so its
    // address stays its own while the entry is there. Never destroyed: a
    // label may go during the program's exit.
    static std::unordered_map<const FontFace*, std::weak_ptr<GlyphPages>>& registry() {
        static auto* pages = new std::unordered_map<const FontFace*, std::weak_ptr<GlyphPages>>();
        return *pages;
    }

    bool place(const FontFace::Glyph& g, LabelGlyph& placed) {
        placed = LabelGlyph();
        placed.xAdvance = g.advance;
        placed.xOffset = static_cast<float>(g.left);
        placed.yOffset = _face->getAscender() - static_cast<float>(g.top);
        // A glyph wider or taller than a page may be takes no room.
        if (g.width <= 0 || g.height <= 0 || g.width + kPadding > kWidth || g.height + kPadding > kMaxHeight)
            return true;
        if (_pages.empty()) _pages.emplace_back();
        Page* page = &_pages.back();
        if (page->penX + g.width + kPadding > kWidth) {
            page->penX = 0;
            page->penY += page->rowHeight + kPadding;
            page->rowHeight = 0;
        }
        if (page->penY + g.height + kPadding > kMaxHeight) {
            _pages.emplace_back();
            page = &_pages.back();
        }
        const int needed = page->penY + g.height + kPadding;
        if (needed > page->height && !grow(*page, needed)) return false;
        std::vector<unsigned char> rgba(static_cast<std::size_t>(g.width) * g.height * 4, 255);
        for (std::size_t i = 0; i < g.coverage.size(); ++i) rgba[i * 4 + 3] = g.coverage[i];
        if (!page->texture->updateWithData(rgba.data(), page->penX, page->penY, g.width, g.height)) return false;
        placed.rect = Rect(static_cast<float>(page->penX), static_cast<float>(page->penY), static_cast<float>(g.width),
                           static_cast<float>(g.height));
        placed.page = static_cast<int>(_pages.size()) - 1;
        page->penX += g.width + kPadding;
        page->rowHeight = std::max(page->rowHeight, g.height);
        return true;
    }

    // A new texture for the page, at least `needed` pixels high, holding
    // what the old one did.
    bool grow(Page& page, int needed) {
        int height = std::max(page.height, 64);
        while (height < needed) height *= 2;
        height = std::min(height, kMaxHeight);
        const std::size_t bytes = static_cast<std::size_t>(kWidth) * height * 4;
        std::vector<unsigned char> pixels;
        pixels.reserve(bytes);
        if (page.texture) pixels = page.texture->getPixels();
        pixels.resize(bytes, 0);
        auto* texture = new Texture2D();
        if (!texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                                   kWidth, height, Size(static_cast<float>(kWidth), static_cast<float>(height)))) {
            texture->release();
            return false;
        }
        safeRelease(page.texture);
        page.texture = texture;
        page.height = height;
        return true;
    }

    std::shared_ptr<FontFace> _face;
    std::unordered_map<char32_t, LabelGlyph> _placed;
    std::vector<Page> _pages;
};

// A label's view of its face's shared pages.
class FreeTypeFont final : public LabelFont {
public:
    explicit FreeTypeFont(const std::shared_ptr<FontFace>& face) : _pages(GlyphPages::of(face)) {}

    bool glyph(char32_t c, LabelGlyph& out) override {
        if (!_pages->glyph(c, out)) _unplaced = true;
        return true;
    }
    float kerning(char32_t left, char32_t right) const override { return _pages->face().getKerning(left, right); }
    float lineHeight() const override { return _pages->face().getLineHeight(); }
    bool commit() override { return !std::exchange(_unplaced, false); }
    Texture2D* page(int index) const override { return _pages->page(index); }
    int pageCount() const override { return _pages->pageCount(); }

private:
    std::shared_ptr<GlyphPages> _pages;
    // A glyph of the layout could not be placed.
    bool _unplaced = false;
};

// --- textures of equal pages -----------------------------------------------------

class PagedFont : public LabelFont {
public:
    ~PagedFont() override {
        for (Texture2D* page : _pages) safeRelease(page);
    }
    Texture2D* page(int index) const override {
        return index >= 0 && index < static_cast<int>(_pages.size()) ? _pages[index] : nullptr;
    }
    int pageCount() const override { return static_cast<int>(_pages.size()); }

protected:
    std::vector<Texture2D*> _pages;
};

class BMFont final : public PagedFont {
public:
    bool glyph(char32_t c, LabelGlyph& out) override {
        auto found = _chars.find(c);
        if (found == _chars.end()) return false;
        out = found->second;
        return true;
    }
    float kerning(char32_t left, char32_t right) const override {
        auto found = _kernings.find(pairKey(left, right));
        return found == _kernings.end() ? 0.0f : found->second;
    }
    float lineHeight() const override { return _lineHeight; }

    bool read(const std::string& fntFile, const Vec2& imageOffset);

private:
    static uint64_t pairKey(char32_t left, char32_t right) { return (uint64_t{left} << 32) | right; }

    std::unordered_map<char32_t, LabelGlyph> _chars;
    std::unordered_map<uint64_t, float> _kernings;
    float _lineHeight = 0;
};

// The key=value pairs of one line after its keyword; quoted values may hold
// spaces.
std::unordered_map<std::string, std::string> readPairs(const std::string& line, std::size_t from) {
    std::unordered_map<std::string, std::string> pairs;
    std::size_t i = from, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) pairs[key] = value;
    }
    return pairs;
}

// A whole decimal number that fits an int; anything else is `fallback`.
int intValue(const std::unordered_map<std::string, std::string>& pairs, const char* key, int fallback = 0) {
    auto found = pairs.find(key);
    if (found == pairs.end() || found->second.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(found->second.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000000) return fallback;
    return static_cast<int>(v);
}

bool BMFont::read(const std::string& fntFile, const Vec2& imageOffset) {
    static constexpr const char* kFont = "bitmap font";
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        // An empty name asks for no font.
        if (!fntFile.empty()) logUnloadable(kFont, fntFile, kFileNotFound);
        return false;
    }
    std::string content = files->getStringFromFile(fullPath);
    if (content.empty()) {
        logUnloadable(kFont, fntFile, kFileUnreadable);
        return false;
    }
    // The most pages a font may name.
    constexpr int kMaxPages = 64;
    int pageCount = 0;
    bool common = false;
    // The page ids that have a page line, and the char count the file
    // claims (-1: none), to tell a file cut short.
    std::vector<bool> pageLines;
    int charsCount = -1;
    struct CharLine {
        int number;
        std::unordered_map<std::string, std::string> pairs;
    };
    std::vector<CharLine> chars;
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::size_t end = line.find_first_of(" \t\r");
        std::string keyword = line.substr(0, end);
        if (end == std::string::npos) end = line.size();
        if (keyword == "common") {
            // The first one counts: another would drop the pages loaded
            // since, with the references they hold.
            if (common) continue;
            common = true;
            auto pairs = readPairs(line, end);
            _lineHeight = static_cast<float>(std::max(0, intValue(pairs, "lineHeight")));
            pageCount = std::clamp(intValue(pairs, "pages", 1), 0, kMaxPages);
            _pages.assign(static_cast<std::size_t>(pageCount), nullptr);
            pageLines.assign(static_cast<std::size_t>(pageCount), false);
        } else if (keyword == "page") {
            auto pairs = readPairs(line, end);
            int id = intValue(pairs, "id", -1);
            if (id < 0 || id >= pageCount || _pages[id] || pairs["file"].empty()) continue;
            pageLines[id] = true;
            // The cache logs a page it cannot load.
            const std::string page = files->fullPathFromRelativeFile(pairs["file"], fullPath);
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(page);
            if (!texture) continue;
            texture->retain();
            _pages[id] = texture;
        } else if (keyword == "chars") {
            charsCount = intValue(readPairs(line, end), "count", -1);
        } else if (keyword == "char") {
            chars.push_back(CharLine{number, readPairs(line, end)});
        } else if (keyword == "kerning") {
            auto pairs = readPairs(line, end);
            int first = intValue(pairs, "first", -1), second = intValue(pairs, "second", -1);
            if (first >= 0 && first <= 0x10FFFF && second >= 0 && second <= 0x10FFFF)
                _kernings[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                    static_cast<float>(intValue(pairs, "amount"));
        }
    }
    if (pageCount == 0) {
        logUnloadable(kFont, fntFile, "not a bitmap font (it names no pages)");
        return false;
    }
    if (auto lacking = std::find(pageLines.begin(), pageLines.end(), false); lacking != pageLines.end()) {
        logUnloadable(kFont, fntFile,
                      "it lacks page " + std::to_string(lacking - pageLines.begin()) + " (its common line names " +
                          std::to_string(pageCount) + ")");
        return false;
    }
    if (std::none_of(_pages.begin(), _pages.end(), [](Texture2D* t) { return t != nullptr; })) {
        logUnloadable(kFont, fntFile, "none of its pages loads");
        return false;
    }
    if (chars.empty() || static_cast<long long>(chars.size()) < charsCount) {
        logUnloadable(kFont, fntFile,
                      chars.empty() ? std::string("cut short (no char lines)")
                                    : "cut short (" + std::to_string(chars.size()) + " of its " +
                                          std::to_string(charsCount) + " char lines)");
        return false;
    }
    for (auto& [lineNumber, pairs] : chars) {
        // A line cut inside lacks the fields after the cut.
        for (const char* field : {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"}) {
            auto found = pairs.find(field);
            if (found != pairs.end() && !found->second.empty()) continue;
            logUnloadable(kFont, fntFile,
                          "cut short (line " + std::to_string(lineNumber) + " lacks " + field + ")");
            return false;
        }
        int id = intValue(pairs, "id", -1), page = intValue(pairs, "page");
        if (page < 0 || page >= pageCount) {
            logUnloadable(kFont, fntFile,
                          "line " + std::to_string(lineNumber) + " names page " + pairs["page"] + ", which it lacks");
            return false;
        }
        int width = intValue(pairs, "width", -1), height = intValue(pairs, "height", -1);
        // Dropped: ids outside Unicode, negative sizes, a page whose image
        // did not load (the cache said so).
        if (id < 0 || id > 0x10FFFF || width < 0 || height < 0 || !_pages[page]) continue;
        LabelGlyph g;
        g.rect = Rect(static_cast<float>(intValue(pairs, "x", -1)) + imageOffset.x,
                      static_cast<float>(intValue(pairs, "y", -1)) + imageOffset.y, static_cast<float>(width),
                      static_cast<float>(height));
        const Size& pageSize = _pages[page]->getContentSizeInPixels();
        // Written to be false for NaN too (an offset may be one).
        if (!(g.rect.origin.x >= 0 && g.rect.origin.y >= 0 && g.rect.getMaxX() <= pageSize.width &&
              g.rect.getMaxY() <= pageSize.height))
            continue;
        g.xOffset = static_cast<float>(intValue(pairs, "xoffset"));
        g.yOffset = static_cast<float>(intValue(pairs, "yoffset"));
        g.xAdvance = static_cast<float>(intValue(pairs, "xadvance"));
        g.page = page;
        _chars[static_cast<char32_t>(id)] = g;
    }
    return true;
}

class CharMapFont final : public PagedFont {
public:
    CharMapFont(Texture2D* texture, int itemWidth, int itemHeight, int startChar)
        : _itemWidth(itemWidth), _itemHeight(itemHeight), _startChar(startChar) {
        texture->retain();
        _pages.push_back(texture);
        const Size& size = texture->getContentSizeInPixels();
        _columns = static_cast<int64_t>(size.width) / itemWidth;
        _rows = static_cast<int64_t>(size.height) / itemHeight;
    }
    bool glyph(char32_t c, LabelGlyph& out) override {
        int64_t item = static_cast<int64_t>(c) - _startChar;
        if (item < 0 || item >= _columns * _rows) return false;
        out.rect = Rect(static_cast<float>(item % _columns * _itemWidth), static_cast<float>(item / _columns * _itemHeight),
                        static_cast<float>(_itemWidth), static_cast<float>(_itemHeight));
        out.xOffset = out.yOffset = 0;
        out.xAdvance = static_cast<float>(_itemWidth);
        out.page = 0;
        return true;
    }
    float lineHeight() const override { return static_cast<float>(_itemHeight); }

private:
    int _itemWidth;
    int _itemHeight;
    int _startChar;
    int64_t _columns = 0;
    int64_t _rows = 0;
};

} // namespace

std::unique_ptr<LabelFont> makeFreeTypeFont(const std::shared_ptr<FontFace>& face) {
    if (!face) return nullptr;
    return std::make_unique<FreeTypeFont>(face);
}

std::unique_ptr<LabelFont> loadBMFont(const std::string& fntFile, const Vec2& imageOffset) {
    auto font = std::make_unique<BMFont>();
    if (!font->read(fntFile, imageOffset)) return nullptr;
    return font;
}

std::unique_ptr<LabelFont> makeCharMapFont(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    if (!texture || itemWidth < 1 || itemHeight < 1) return nullptr;
    return std::make_unique<CharMapFont>(texture, itemWidth, itemHeight, startChar);
}

bool readCharMapPlist(const std::string& plistFile, CharMapSpec& out) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) return false;
    ValueMap dict = files->getValueMapFromFile(fullPath);
    auto number = [&](const char* key, int& value) {
        auto found = dict.find(key);
        if (found == dict.end() || found->second.isNull()) return false;
        value = found->second.asInt();
        return true;
    };
    auto texture = dict.find("textureFilename");
    if (texture == dict.end() || texture->second.asString().empty()) return false;
    out.textureFile = files->fullPathFromRelativeFile(texture->second.asString(), fullPath);
    return number("itemWidth", out.itemWidth) && number("itemHeight", out.itemHeight) &&
           number("firstChar", out.startChar);
}

} // namespace cocos2d
