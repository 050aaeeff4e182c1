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

// Glyphs packed in rows into white pixels of straight alpha (the coverage),
// so that the vertex colour tints them exactly. The pixels grow downwards;
// when they would pass kMaxHeight they are cleared and packing restarts.
class FreeTypeFont final : public LabelFont {
public:
    explicit FreeTypeFont(std::shared_ptr<FontFace> face) : _face(std::move(face)) {}
    ~FreeTypeFont() override { safeRelease(_texture); }

    bool glyph(char32_t c, LabelGlyph& out) override {
        auto found = _placed.find(c);
        if (found == _placed.end()) found = _placed.emplace(c, place(_face->getGlyph(c))).first;
        out = found->second;
        return true;
    }
    float kerning(char32_t left, char32_t right) const override { return _face->getKerning(left, right); }
    float lineHeight() const override { return _face->getLineHeight(); }
    bool restarted() override { return std::exchange(_restarted, false); }
    bool commit() override {
        if (!_dirty) return _texture != nullptr || _height == 0;
        auto* texture = new Texture2D();
        bool made = texture->initWithData(_pixels.data(), static_cast<ssize_t>(_pixels.size()),
                                          Texture2D::PixelFormat::RGBA8888, kWidth, _height,
                                          Size(static_cast<float>(kWidth), static_cast<float>(_height)));
        if (made) {
            safeRelease(_texture);
            _texture = texture;
            _dirty = false;
        } else {
            texture->release();
        }
        return made;
    }
    Texture2D* page(int index) const override { return index == 0 ? _texture : nullptr; }
    int pageCount() const override { return 1; }

private:
    static constexpr int kWidth = 512;
    static constexpr int kMaxHeight = 2048;
    static constexpr int kPadding = 1;

    LabelGlyph place(const FontFace::Glyph& g) {
        LabelGlyph placed;
        placed.xAdvance = g.advance;
        placed.xOffset = static_cast<float>(g.left);
        placed.yOffset = _face->getAscender() - static_cast<float>(g.top);
        // A glyph wider or taller than the pixels may be takes no room.
        if (g.width <= 0 || g.height <= 0 || g.width + kPadding > kWidth || g.height + kPadding > kMaxHeight)
            return placed;
        if (_penX + g.width + kPadding > kWidth) {
            _penX = 0;
            _penY += _rowHeight + kPadding;
            _rowHeight = 0;
        }
        if (_penY + g.height + kPadding > kMaxHeight) {
            _placed.clear();
            _pixels.clear();
            _height = _penX = _penY = _rowHeight = 0;
            _restarted = true;
        }
        int needed = _penY + g.height + kPadding;
        if (needed > _height) {
            int height = std::max(_height, 64);
            while (height < needed) height *= 2;
            _height = std::min(height, kMaxHeight);
            _pixels.resize(static_cast<std::size_t>(kWidth) * _height * 4, 0);
        }
        for (int row = 0; row < g.height; ++row) {
            unsigned char* dst = &_pixels[(static_cast<std::size_t>(_penY + row) * kWidth + _penX) * 4];
            for (int col = 0; col < g.width; ++col, dst += 4) {
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = g.coverage[static_cast<std::size_t>(row) * g.width + col];
            }
        }
        placed.rect = Rect(static_cast<float>(_penX), static_cast<float>(_penY), static_cast<float>(g.width),
                           static_cast<float>(g.height));
        _penX += g.width + kPadding;
        _rowHeight = std::max(_rowHeight, g.height);
        _dirty = true;
        return placed;
    }

    std::shared_ptr<FontFace> _face;
    std::unordered_map<char32_t, LabelGlyph> _placed;
    std::vector<unsigned char> _pixels;
    int _height = 0;
    int _penX = 0;
    int _penY = 0;
    int _rowHeight = 0;
    bool _dirty = false;
    bool _restarted = false;
    Texture2D* _texture = nullptr;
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
    std::vector<std::unordered_map<std::string, std::string>> chars;
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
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
        } else if (keyword == "page") {
            auto pairs = readPairs(line, end);
            int id = intValue(pairs, "id", -1);
            if (id < 0 || id >= pageCount || _pages[id] || pairs["file"].empty()) continue;
            // The cache logs a page it cannot load.
            const std::string page = files->fullPathFromRelativeFile(pairs["file"], fullPath);
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(page);
            if (!texture) continue;
            texture->retain();
            _pages[id] = texture;
        } else if (keyword == "char") {
            chars.push_back(readPairs(line, end));
        } else if (keyword == "kerning") {
            auto pairs = readPairs(line, end);
            int first = intValue(pairs, "first", -1), second = intValue(pairs, "second", -1);
            if (first >= 0 && first <= 0x10FFFF && second >= 0 && second <= 0x10FFFF)
                _kernings[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                    static_cast<float>(intValue(pairs, "amount"));
        }
    }
    if (std::none_of(_pages.begin(), _pages.end(), [](Texture2D* t) { return t != nullptr; })) {
        logUnloadable(kFont, fntFile, pageCount == 0 ? "not a bitmap font (it names no pages)" : "none of its pages loads");
        return false;
    }
    for (auto& pairs : chars) {
        int id = intValue(pairs, "id", -1), page = intValue(pairs, "page");
        int width = intValue(pairs, "width", -1), height = intValue(pairs, "height", -1);
        if (id < 0 || id > 0x10FFFF || width < 0 || height < 0 || page < 0 || page >= pageCount || !_pages[page])
            continue;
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
