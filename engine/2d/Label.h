#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/LabelFonts.h"
#include "2d/Node.h"
#include "base/Protocols.h"
#include "base/Types.h"

namespace cocos2d {

class Sprite;
class Texture2D;

// Which glyphs a TrueType label's font prepares; the label rasterises what
// its text needs in any case, so the collection is only kept.
enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

// A TrueType font file at a size, for Label::createWithTTF.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    // The characters of a CUSTOM collection; null for none. Only read during
    // the call the configuration is passed to: the label keeps a copy.
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
};

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ALL };

// A text node: a system font (found by name through fontconfig), a TrueType
// file (through FileUtils), a bitmap font (the BMFont text format) or a
// character map (a texture of equal items from a start character).
//
// The text is laid out whenever it or its look changes: lines break at '\n'
// and, with a maximum line width (the dimensions' width when set), at the
// last space that fits, or at any character when breaking without spaces.
// The content size is the dimensions where set, else the laid-out text's.
// Alignment values outside the engine's enumerations are kept as given and
// laid out as LEFT and TOP.
//
// Each visible character is a letter: a rectangle of a font texture placed
// in the node. getLetter gives a sprite showing one, made on request and
// owned by the label until the text is laid out again. Drawing queues the
// letters' quads: shadow, then outline or glow, then the text.
class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    static constexpr int kDefaultFontSize = 12;

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file cannot be opened at that size.
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the font file cannot be read.
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // Null for a null texture, an image that cannot be loaded, an unreadable
    // plist or item sizes below 1.
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startCharMap);
    static Label* createWithCharMap(const std::string& plistFile);

    explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    std::string getDescription() const override;

    // --- fonts: each returns whether the font could be had; a failed one
    // leaves the label's font as it was.
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    // The configuration given last; its customGlyphs points into the label.
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    // A plist of "textureFilename", "itemWidth", "itemHeight" and "firstChar".
    virtual bool setCharMap(const std::string& plistFile);
    // A system font name makes the label a system-font one.
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    // Sizes not above 0 are kept but lay out nothing.
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    // Opens the system font again (fontconfig may know new fonts).
    virtual void requestSystemFontRefresh();

    // --- text
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _utf8Text; }
    // In characters, line breaks included.
    int getStringLength() const { return static_cast<int>(_utf32Text.size()); }
    int getStringNumLines() const { return _numberOfLines; }

    // --- layout
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setWidth(float width) { setDimensions(width, _labelDimensions.height); }
    float getWidth() const { return _labelDimensions.width; }
    void setHeight(float height) { setDimensions(_labelDimensions.width, height); }
    float getHeight() const { return _labelDimensions.height; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    // Baseline to baseline; the font's until set.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float height);
    float getLineSpacing() const { return _lineSpacing; }
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    // Letters not wholly inside the content box are not drawn.
    void setClipMarginEnabled(bool clipEnabled);
    bool isClipMarginEnabled() const { return _clipEnabled; }
    // Lays the text out now.
    void updateContent();
    // The system font by name and size, the box and both alignments at once:
    // the text is laid out once, and only when one of them changed.
    void setSystemFontAndBox(const std::string& font, float fontSize, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment);

    // --- look
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    // A size not above 0 draws a one-pixel outline.
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlurRadius; }
    // NORMAL, OUTLINE or GLOW.
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    const Color4B& getEffectColor() const { return _effectColor; }
    int getOutlineSize() const { return _outlineSize; }
    void setBlendFunc(const BlendFunc& blendFunc) override {
        _blendFunc = blendFunc;
        _blendFromFont = false;
    }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // A sprite of the letter at a character index; null out of range and
    // for characters without a glyph (spaces, line breaks).
    virtual Sprite* getLetter(int letterIndex);
    // The texture holding the letters (the first page); null without text.
    Texture2D* getFontTexture() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    enum class LabelType { SYSTEM_FONT, TTF, BMFONT, CHARMAP };

    // One laid-out character with a glyph.
    struct Letter {
        int index;  // in the text, in characters
        int page;
        Rect textureRect;  // in the page, pixels, y down
        Vec2 position;     // the rectangle's bottom-left corner in the node
        bool visible;
    };

    // Keeps the text in both encodings, not laid out yet.
    void storeText(const std::string& text);
    // The settings a file-font creator starts from, before its font comes.
    bool initWithTextSettings(const std::string& text, TextHAlignment hAlignment, int maxLineWidth);
    // Takes a font of a kind and lays the text out with it; a null font is
    // refused, leaving the label as it was.
    bool useFont(std::unique_ptr<LabelFont> font, LabelType type);
    // The system font at its size (none when it cannot be opened).
    void openSystemFont();
    // Line breaking and placing.
    void layOut();
    void releaseLetterSprites();
    // A layout setting changed: the text is laid out again.
    template <class T>
    void layOutWith(T& setting, const T& value) {
        setting = value;
        updateContent();
    }

    std::string _utf8Text;
    std::u32string _utf32Text;
    LabelType _currentLabelType = LabelType::SYSTEM_FONT;
    std::unique_ptr<LabelFont> _font;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = kDefaultFontSize;
    TTFConfig _ttfConfig;
    std::string _customGlyphs;
    std::string _bmFontPath;

    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    Size _labelDimensions;
    float _maxLineWidth = 0;
    bool _lineBreakWithoutSpaces = false;
    float _lineHeight = 0;  // 0: the font's
    float _lineSpacing = 0;
    float _additionalKerning = 0;
    bool _clipEnabled = false;

    Color4B _textColor = Color4B::WHITE;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset;
    int _shadowBlurRadius = 0;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4B _effectColor = Color4B::WHITE;
    int _outlineSize = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // The blend function follows the font's texture until set.
    bool _blendFromFont = true;

    std::vector<Letter> _letters;
    int _numberOfLines = 0;

    // What a draw needs of a visible letter: its box in the node and its
    // texture coordinates.
    struct LetterQuad {
        float x, y, w, h;
        float u0, v0, u1, v1;
    };
    // The visible letters of one page, for a texture of wide x high pixels.
    struct PageLetters {
        int wide = 0, high = 0;
        std::vector<LetterQuad> letters;
    };
    // Sorts the letters by page again after a layout, or when a page's
    // texture changed size; draws then only move and colour them.
    void updatePageLetters();
    std::vector<PageLetters> _pageLetters;
    bool _pageLettersDirty = true;
    // Reused by every draw.
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
    // Letter sprites handed out, by character index; each holds a reference.
    std::map<int, Sprite*> _letterSprites;
};

} // namespace cocos2d
