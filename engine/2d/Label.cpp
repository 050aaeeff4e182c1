/*
 * Turns a string into positioned rectangles of font textures and queues them as coloured quads.
 * The font, text and layout setters store their values and end in updateContent, which drops the
 * handed-out letter sprites, opens a system font if one is due, runs layOut to fill _letters and
 * marks the per-page lists as out of date. draw rebuilds those lists only when needed and then
 * queues each page's letters once per copy: shadow, effect ring and text. Colours and effects are
 * read only while drawing, so changing them costs no layout.
 */
#include "2d/Label.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "2d/Director.h"
#include "2d/LabelFonts.h"
#include "2d/Sprite.h"
#include "base/ContentScale.h"
#include "platform/FileUtils.h"
#include "platform/TextRenderer.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// --- making labels ---------------------------------------------------------------

Label* Label::create() {
    return createAutoreleased<Label>([](Label* label) { return label->init(); });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleased<Label>([&](Label* label) {
        // The fields are written directly instead of through the setters, so the text is laid out
        // once, by the updateContent below.
        if (!label->init()) return false;
        label->_systemFont = font;
        label->_systemFontSize = fontSize;
        label->_labelDimensions = dimensions;
        label->_hAlignment = hAlignment;
        label->_vAlignment = vAlignment;
        label->storeText(text);
        label->updateContent();
        // A system font that cannot be opened still gives a label, just one without letters.
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    return createAutoreleased<Label>([&](Label* label) {
        // The text is stored before the font arrives, because setTTFConfig ends in useFont, which
        // lays out whatever text the label holds by then.
        return label->initWithTextSettings(text, hAlignment, maxLineWidth) && label->setTTFConfig(ttfConfig);
    });
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    return createAutoreleased<Label>([&](Label* label) {
        return label->initWithTextSettings(text, hAlignment, maxLineWidth) &&
               label->setBMFontFilePath(bmfontPath, imageOffset);
    });
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return createAutoreleased<Label>([&](Label* label) {
        // The text is still empty here, so this first layout makes no letters; they come with the
        // first setString.
        return label->init() && label->setCharMap(texture, itemWidth, itemHeight, startCharMap);
    });
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return createAutoreleased<Label>([&](Label* label) {
        return label->init() && label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    return createAutoreleased<Label>([&](Label* label) { return label->init() && label->setCharMap(plistFile); });
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _hAlignment(hAlignment), _vAlignment(vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The map holds a reference to each letter sprite, which has to be given back here.
Label::~Label() { releaseLetterSprites(); }

std::string Label::getDescription() const {
    return "<Label | Tag = " + std::to_string(_tag) + ", Label = '" + _utf8Text + "'>";
}

// --- fonts -----------------------------------------------------------------------

bool Label::useFont(std::unique_ptr<LabelFont> font, LabelType type) {
    // The check comes before any field changes, so setCharMap can pass the result of
    // makeCharMapFont straight in.
    if (!font) return false;
    _font = std::move(font);
    _currentLabelType = type;
    updateContent();
    return true;
}

// Reached from updateContent while there is text but no font. If opening fails, _font stays null
// and the next updateContent tries again.
void Label::openSystemFont() {
    _font = makeFreeTypeFont(FontFace::open(_systemFont, _systemFontSize));
    _currentLabelType = LabelType::SYSTEM_FONT;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    // A configuration names a font file: no family is looked up for it.
    if (ttfConfig.fontFilePath.empty() || !FileUtils::getInstance()->isFileExist(ttfConfig.fontFilePath))
        return false;
    // The font is opened before the stored configuration is touched, so after a failure
    // getTTFConfig still describes the earlier one.
    auto font = makeFreeTypeFont(FontFace::open(ttfConfig.fontFilePath, ttfConfig.fontSize));
    if (!font) return false;
    // The caller's glyph text lives only for its call: keep a copy.
    _customGlyphs = ttfConfig.customGlyphs ? ttfConfig.customGlyphs : "";
    _ttfConfig = ttfConfig;
    // The struct copy above also took the caller's pointer, which is replaced here by one into
    // _customGlyphs. Null stays null, so "no glyph text" remains distinct from an empty one.
    _ttfConfig.customGlyphs = ttfConfig.customGlyphs ? _customGlyphs.c_str() : nullptr;
    return useFont(std::move(font), LabelType::TTF);
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset) {
    auto font = loadBMFont(bmfontFilePath, imageOffset);
    if (!font) return false;
    // Recorded only once the font has loaded. It is not cleared when the label later takes another
    // kind of font.
    _bmFontPath = bmfontFilePath;
    return useFont(std::move(font), LabelType::BMFONT);
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return useFont(makeCharMapFont(texture, itemWidth, itemHeight, startCharMap), LabelType::CHARMAP);
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    // The three overloads form a chain: the plist one reads a file name and sizes, this one loads
    // the texture, and the texture one builds the font.
    return texture && setCharMap(texture, itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(const std::string& plistFile) {
    CharMapSpec spec;
    return readCharMapPlist(plistFile, spec) &&
           setCharMap(spec.textureFile, spec.itemWidth, spec.itemHeight, spec.startChar);
}

void Label::setSystemFontName(const std::string& font) {
    _systemFont = font;
    // updateContent opens a system font only when _font is null and the type is SYSTEM_FONT, so
    // both are set first. With empty text the font stays unopened until text arrives.
    _font.reset();
    _currentLabelType = LabelType::SYSTEM_FONT;
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    _systemFontSize = fontSize;
    // With a file font in use the size is only remembered; it takes effect once setSystemFontName
    // makes this a system-font label.
    if (_currentLabelType != LabelType::SYSTEM_FONT) return;
    _font.reset();
    updateContent();
}

void Label::setSystemFontAndBox(const std::string& font, float fontSize, const Size& dimensions,
                                TextHAlignment hAlignment, TextVAlignment vAlignment) {
    bool changed = false;
    if (font != _systemFont) {
        _systemFont = font;
        _font.reset();
        _currentLabelType = LabelType::SYSTEM_FONT;
        changed = true;
    }
    if (fontSize != _systemFontSize) {
        _systemFontSize = fontSize;
        // This runs after the name check, so it sees the type that check may just have set. A file
        // font is kept, since the system size does not concern it.
        if (_currentLabelType == LabelType::SYSTEM_FONT) _font.reset();
        changed = true;
    }
    if (dimensions.width != _labelDimensions.width || dimensions.height != _labelDimensions.height ||
        hAlignment != _hAlignment || vAlignment != _vAlignment) {
        _labelDimensions = dimensions;
        _hAlignment = hAlignment;
        _vAlignment = vAlignment;
        changed = true;
    }
    if (changed) updateContent();
}

void Label::requestSystemFontRefresh() {
    if (_currentLabelType != LabelType::SYSTEM_FONT) return;
    // Without the reset updateContent would keep using the font that is already open.
    _font.reset();
    updateContent();
}

// --- text and layout -------------------------------------------------------------

void Label::setString(const std::string& text) {
    // Equal text returns early, so sprites from getLetter stay valid in that case.
    if (text == _utf8Text) return;
    storeText(text);
    updateContent();
}

void Label::storeText(const std::string& text) {
    _utf8Text = text;
    // Layout and letter indices count decoded characters, not bytes: "é" takes two bytes in UTF-8
    // but is one element here.
    _utf32Text = decodeUTF8(text);
}

bool Label::initWithTextSettings(const std::string& text, TextHAlignment hAlignment, int maxLineWidth) {
    if (!init()) return false;
    _hAlignment = hAlignment;
    _maxLineWidth = static_cast<float>(maxLineWidth);
    storeText(text);
    return true;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

// layOutWith does not compare old and new values, so even an unchanged setting repeats the layout
// and drops the letter sprites.
void Label::setDimensions(float width, float height) { layOutWith(_labelDimensions, Size(width, height)); }

void Label::setMaxLineWidth(float maxLineWidth) { layOutWith(_maxLineWidth, maxLineWidth); }

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) { layOutWith(_lineBreakWithoutSpaces, breakWithoutSpace); }

void Label::setLineHeight(float height) { layOutWith(_lineHeight, height); }

float Label::getLineHeight() const {
    // Zero and negative heights fall back to the font's own, and without a font the result is 0.
    if (_lineHeight > 0) return _lineHeight;
    return _font ? _font->lineHeight() : 0.0f;
}

void Label::setLineSpacing(float height) { layOutWith(_lineSpacing, height); }

void Label::setAdditionalKerning(float space) { layOutWith(_additionalKerning, space); }

void Label::setClipMarginEnabled(bool clipEnabled) { layOutWith(_clipEnabled, clipEnabled); }

void Label::updateContent() {
    // The sprites were cut from the old letters, so they go before the layout replaces these.
    releaseLetterSprites();
    if (!_font && _currentLabelType == LabelType::SYSTEM_FONT && !_utf32Text.empty()) openSystemFont();
    layOut();
    // commit comes after layOut has asked for each glyph. When it fails no letters remain to draw,
    // but the content size and line count stay as laid out.
    if (_font && !_font->commit()) _letters.clear();
    // The font's texture picks the blend function only until setBlendFunc clears _blendFromFont.
    if (_font && _blendFromFont && _font->page(0)) _blendFunc = blendFuncFor(_font->page(0));
    _pageLettersDirty = true;
}

namespace {

bool finite(float v) { return std::isfinite(v); }

} // namespace

void Label::layOut() {
    _letters.clear();
    const std::u32string& text = _utf32Text;
    // Counts the text's own line breaks, for the early return below: "a\nb" gives 2. A full layout
    // replaces it with the count after wrapping.
    _numberOfLines = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
    if (!_font || text.empty() || text.size() > kMaxLayoutCharacters) {
        // Without a layout the box alone gives the size. Negative dimensions become 0, as does
        // NaN, because std::max returns its first argument when the comparison is false.
        setContentSize(Size(std::max(0.0f, _labelDimensions.width), std::max(0.0f, _labelDimensions.height)));
        return;
    }
    const float lineHeight = getLineHeight();
    const float kerning = finite(_additionalKerning) ? _additionalKerning : 0.0f;
    const float spacing = finite(_lineSpacing) ? _lineSpacing : 0.0f;
    float wrapWidth = _labelDimensions.width > 0 ? _labelDimensions.width : _maxLineWidth;
    // The negated comparison also catches NaN. A width of 0 turns wrapping off.
    if (!(wrapWidth > 0) || !finite(wrapWidth)) wrapWidth = 0;

    // A glyph on its line; x counts from the line's start, and alignment is added only when the
    // letters are made.
    struct Placed {
        int index;
        char32_t c;
        LabelGlyph glyph;
        float x;
    };
    std::vector<std::vector<Placed>> lines(1);
    float pen = 0;
    // The right edge is the further of advance and image: at x 10 with advance 8, offset 1 and
    // image width 9 it is 20, not 18.
    auto right = [](const Placed& p) { return p.x + std::max(p.glyph.xAdvance, p.glyph.xOffset + p.glyph.rect.size.width); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            lines.emplace_back();
            pen = 0;
            continue;
        }
        LabelGlyph glyph;
        // A character without a glyph takes no room, and the next one is kerned against the
        // character before it.
        if (!_font->glyph(c, glyph)) continue;
        auto penFor = [&](const std::vector<Placed>& line) {
            return line.empty() ? 0.0f : pen + _font->kerning(line.back().c, c);
        };
        float x = penFor(lines.back());
        // Spaces never cause a break and may hang past the edge. The empty-line test ends the loop
        // for a glyph wider than the limit, which then gets a line to itself. With advances of 10
        // and a limit of 50, "aaa bbb" breaks at the second b (50 + 10 > 50): the first b moves
        // from 40 to 0 on a new line and the second lands at 10.
        while (wrapWidth > 0 && c != U' ' && !lines.back().empty() &&
               x + std::max(glyph.xAdvance, glyph.xOffset + glyph.rect.size.width) > wrapWidth) {
            std::vector<Placed>& line = lines.back();
            // The word after the last space moves down; without spaces (or
            // when breaking anywhere) the break comes before this character.
            std::size_t next = line.size();
            if (!_lineBreakWithoutSpaces) {
                for (std::size_t k = line.size(); k-- > 0;) {
                    if (line[k].c == U' ') {
                        next = k + 1;
                        break;
                    }
                }
            }
            std::vector<Placed> moved(line.begin() + static_cast<std::ptrdiff_t>(next), line.end());
            line.resize(next);
            // The moved word keeps its inner spacing and slides left so that its first glyph
            // starts at 0.
            float shift = moved.empty() ? 0.0f : moved.front().x;
            for (Placed& p : moved) p.x -= shift;
            pen = moved.empty() ? 0.0f : moved.back().x + moved.back().glyph.xAdvance + kerning;
            // push_back may reallocate lines, which would leave the reference `line` dangling, so
            // the next step goes through lines.back(). The moved part holds no space, so a second
            // pass can only open an empty line.
            lines.push_back(std::move(moved));
            x = penFor(lines.back());
        }
        // The index is the place in the text, so line breaks and skipped characters leave gaps in
        // the numbering.
        lines.back().push_back({static_cast<int>(i), c, glyph, x});
        pen = x + glyph.xAdvance + kerning;
    }
    _numberOfLines = static_cast<int>(lines.size());

    std::vector<float> widths;
    for (const auto& line : lines) {
        // Spaces do not count towards the width, so trailing ones do not push centred or
        // right-aligned lines aside.
        float w = 0;
        for (const Placed& p : line)
            if (p.c != U' ') w = std::max(w, right(p));
        widths.push_back(w);
    }
    const float count = static_cast<float>(lines.size());
    const float textWidth = *std::max_element(widths.begin(), widths.end());
    // Spacing lies only between lines: three lines of 20 with spacing 4 make 68. Strongly negative
    // spacing is held at 0.
    const float textHeight = std::max(0.0f, count * lineHeight + (count - 1) * spacing);
    const float boxWidth = _labelDimensions.width > 0 ? _labelDimensions.width : textWidth;
    const float boxHeight = _labelDimensions.height > 0 ? _labelDimensions.height : textHeight;
    setContentSize(Size(boxWidth, boxHeight));

    // Text taller than its box gives a negative top: 68 in a box of 40 starts at -14 when centred
    // and at -28 at the bottom.
    float top = 0;
    if (_vAlignment == TextVAlignment::CENTER)
        top = (boxHeight - textHeight) / 2;
    else if (_vAlignment == TextVAlignment::BOTTOM)
        top = boxHeight - textHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float left = 0;
        if (_hAlignment == TextHAlignment::CENTER)
            left = (boxWidth - widths[l]) / 2;
        else if (_hAlignment == TextHAlignment::RIGHT)
            left = boxWidth - widths[l];
        float lineTop = top + static_cast<float>(l) * (lineHeight + spacing);
        for (const Placed& p : lines[l]) {
            const Rect& r = p.glyph.rect;
            // Line tops and glyph offsets run downwards while node y runs upwards. In a box of
            // height 40, a line top of 20, offset 3 and glyph height 12 put the bottom edge at 5.
            Vec2 position(left + p.x + p.glyph.xOffset, boxHeight - (lineTop + p.glyph.yOffset + r.size.height));
            // Letters with an empty rectangle, such as spaces, stay in the list but are not drawn,
            // and getLetter returns null for them.
            bool visible = r.size.width > 0 && r.size.height > 0 && finite(position.x) && finite(position.y);
            if (_clipEnabled && (position.x < 0 || position.y < 0 || position.x + r.size.width > boxWidth ||
                                 position.y + r.size.height > boxHeight))
                visible = false;
            _letters.push_back({p.index, p.glyph.page, r, position, visible});
        }
    }
}

// --- look ------------------------------------------------------------------------

void Label::setTextColor(const Color4B& color) { _textColor = color; }

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    _shadowBlurRadius = blurRadius;
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // Outline and glow share this field and the colour, so enabling one replaces the other. The
    // shadow has its own flag and combines with either.
    _currLabelEffect = LabelEffect::OUTLINE;
    _effectColor = outlineColor;
    _outlineSize = outlineSize;
}

void Label::enableGlow(const Color4B& glowColor) {
    _currLabelEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
    switch (effect) {
    case LabelEffect::SHADOW: _shadowEnabled = false; break;
    case LabelEffect::OUTLINE:
    case LabelEffect::GLOW:
        // Disabling the effect that is not active changes nothing: turning off the glow leaves an
        // outline in place.
        if (_currLabelEffect == effect) _currLabelEffect = LabelEffect::NORMAL;
        break;
    case LabelEffect::ALL:
        _shadowEnabled = false;
        _currLabelEffect = LabelEffect::NORMAL;
        break;
    default: break;
    }
}

// --- letters ---------------------------------------------------------------------

Texture2D* Label::getFontTexture() const { return _font && !_letters.empty() ? _font->page(0) : nullptr; }

Sprite* Label::getLetter(int letterIndex) {
    // Asking twice for an index gives the same sprite until the next layout.
    auto held = _letterSprites.find(letterIndex);
    if (held != _letterSprites.end()) return held->second;
    // The index cannot be used as a position in _letters: in "a\nb" the b has index 2 but is the
    // second entry.
    auto letter = std::find_if(_letters.begin(), _letters.end(), [&](const Letter& l) { return l.index == letterIndex; });
    if (letter == _letters.end() || !letter->visible || !_font) return nullptr;
    // The rectangle is kept in texture pixels and divided by the content scale for the sprite: 64
    // pixels at a scale of 2 become 32.
    float scale = contentScaleFactor();
    const Rect& r = letter->textureRect;
    Sprite* sprite = Sprite::createWithTexture(
        _font->page(letter->page),
        Rect(r.origin.x / scale, r.origin.y / scale, r.size.width / scale, r.size.height / scale));
    if (!sprite) return nullptr;
    // The letter stores its bottom-left corner but a sprite is placed by its centre, so a letter
    // of 8 x 12 at (10, 5) goes to (14, 11).
    sprite->setPosition(letter->position + Vec2(r.size.width / 2, r.size.height / 2));
    // The new sprite is autoreleased; this reference keeps it alive for the map until
    // releaseLetterSprites gives it back.
    sprite->retain();
    _letterSprites[letterIndex] = sprite;
    return sprite;
}

void Label::releaseLetterSprites() {
    for (auto& [index, sprite] : _letterSprites) sprite->release();
    _letterSprites.clear();
}

// --- drawing ---------------------------------------------------------------------

void Label::updatePageLetters() {
    // _font must not be null here; draw checks that before calling.
    const int pages = _font->pageCount();
    // A missing texture counts as 0 x 0, so its later arrival shows up as a change of size.
    auto sizeOf = [&](int page) {
        Texture2D* texture = _font->page(page);
        return texture ? std::make_pair(texture->getPixelsWide(), texture->getPixelsHigh()) : std::make_pair(0, 0);
    };
    // Texture coordinates are fractions of the page size: when a page grows from 256 to 512
    // pixels, pixel 128 moves from 0.5 to 0.25. A differing page count sets stale first, which
    // keeps the loop below from indexing past the old list.
    bool stale = _pageLettersDirty || static_cast<int>(_pageLetters.size()) != pages;
    for (int page = 0; !stale && page < pages; ++page)
        stale = sizeOf(page) != std::make_pair(_pageLetters[page].wide, _pageLetters[page].high);
    if (!stale) return;
    _pageLettersDirty = false;
    _pageLetters.assign(pages, PageLetters{});
    for (int page = 0; page < pages; ++page)
        std::tie(_pageLetters[page].wide, _pageLetters[page].high) = sizeOf(page);
    for (const Letter& l : _letters) {
        if (!l.visible || l.page < 0 || l.page >= pages) continue;
        PageLetters& on = _pageLetters[l.page];
        // A page without a size has nothing to draw and would make the divisions below divide by
        // zero.
        if (on.wide <= 0 || on.high <= 0) continue;
        const float wide = static_cast<float>(on.wide), high = static_cast<float>(on.high);
        const Rect& r = l.textureRect;
        on.letters.push_back({l.position.x, l.position.y, r.size.width, r.size.height, r.origin.x / wide,
                              r.origin.y / high, r.getMaxX() / wide, r.getMaxY() / high});
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!drawsInto(renderer) || _letters.empty() || !_font) return;
    updatePageLetters();
    const bool premultiply = _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED;
    auto finalColor = [&](const Color4B& c) {
        // Integer scaling that rounds down: 200 at opacity 128 gives 100.
        auto scale = [](int a, int b) { return static_cast<GLubyte>(a * b / 255); };
        Color4B out(scale(c.r, _displayedColor.r), scale(c.g, _displayedColor.g), scale(c.b, _displayedColor.b),
                    scale(c.a, _displayedOpacity));
        // Premultiplied blending expects colours already multiplied by alpha, and it must be the
        // final alpha, after the node's opacity. White at opacity 128 becomes 128 in all four
        // channels.
        if (premultiply) {
            out.r = scale(out.r, out.a);
            out.g = scale(out.g, out.a);
            out.b = scale(out.b, out.a);
        }
        return out;
    };
    std::vector<V3F_C4B_T2F_Quad>& quads = _drawQuads;
    // Every letter of every page once, moved by `offset`, in `color`.
    auto queue = [&](const Color4B& color, const Vec2& offset) {
        Color4B c = finalColor(color);
        for (int page = 0; page < static_cast<int>(_pageLetters.size()); ++page) {
            Texture2D* texture = _font->page(page);
            if (!texture || _pageLetters[page].letters.empty()) continue;
            // The buffer is shared by all pages and copies, so its contents last only until the
            // next page is filled; reusing it saves an allocation per draw.
            quads.clear();
            for (const LetterQuad& l : _pageLetters[page].letters) {
                float x0 = l.x + offset.x, y0 = l.y + offset.y;
                float x1 = x0 + l.w, y1 = y0 + l.h;
                V3F_C4B_T2F_Quad q;
                // Texture y runs down and node y up, so the top corners take v0 and the bottom
                // ones v1.
                q.tl = {Vec3(x0, y1, 0), c, Tex2F(l.u0, l.v0)};
                q.bl = {Vec3(x0, y0, 0), c, Tex2F(l.u0, l.v1)};
                q.tr = {Vec3(x1, y1, 0), c, Tex2F(l.u1, l.v0)};
                q.br = {Vec3(x1, y0, 0), c, Tex2F(l.u1, l.v1)};
                quads.push_back(q);
            }
            renderer->addQuads(_globalZOrder,
                               drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture, _blendFunc),
                               quads.data(), quads.size(), transform);
        }
    };
    // Around the text: eight copies at a distance.
    auto ring = [&](const Color4B& color, float distance) {
        static const Vec2 directions[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        // The distance applies to each axis, so diagonal copies lie further out: a distance of 2
        // puts one at (2, 2).
        for (const Vec2& d : directions) queue(color, d * distance);
    };
    if (_shadowEnabled) queue(_shadowColor, Vec2(_shadowOffset.width, _shadowOffset.height));
    if (_currLabelEffect == LabelEffect::OUTLINE) {
        // The size is stored as given and limited only here: the default of -1 draws at 1 and 40
        // draws at 16.
        ring(_effectColor, static_cast<float>(std::clamp(_outlineSize, 1, 16)));
    } else if (_currLabelEffect == LabelEffect::GLOW) {
        // The glow is two rings: an outer one at 2 with half the alpha (255 becomes 127), then an
        // inner one at 1 with the full colour. Each ring queues eight copies per page, so a glow
        // costs sixteen on top of the text.
        Color4B halo = _effectColor;
        halo.a = static_cast<GLubyte>(halo.a / 2);
        ring(halo, 2);
        ring(_effectColor, 1);
    }
    // Queued last and without an offset, so the text lies over its shadow and effect.
    queue(_textColor, Vec2::ZERO);
}

} // namespace cocos2d
