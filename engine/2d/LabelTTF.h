#pragma once

#include <string>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class Label;

// The older system-font label: a font definition (font, size, box,
// alignments, fill colour, stroke and shadow) shown by a Label child that
// fills the node. The definition is kept as given; the child draws its font,
// size, box, alignments, fill colour, an outline for the stroke and a
// shadow, and the node's content size follows the child's.
class LabelTTF : public Node {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    static LabelTTF* createWithFontDefinition(const std::string& string, const FontDefinition& textDefinition);

    LabelTTF();
    ~LabelTTF() override;

    bool init() override;
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& string, const FontDefinition& textDefinition);

    std::string getDescription() const override;

    void setTextDefinition(const FontDefinition& theDefinition);
    // A copy of the definition.
    FontDefinition getTextDefinition() const { return _definition; }

    virtual void setString(const std::string& label);
    virtual const std::string& getString() const;

    void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);

    TextHAlignment getHorizontalAlignment() const { return _definition._alignment; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _definition._vertAlignment; }
    void setVerticalAlignment(TextVAlignment verticalAlignment);
    const Size& getDimensions() const { return _definition._dimensions; }
    void setDimensions(const Size& dim);
    float getFontSize() const { return static_cast<float>(_definition._fontSize); }
    // Truncated to whole pixels, as the definition keeps sizes.
    void setFontSize(float fontSize);
    const std::string& getFontName() const { return _definition._fontName; }
    void setFontName(const std::string& fontName);

    // The child is drawn mirrored.
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;

    // The label that draws the text.
    Label* getRenderLabel() const { return _renderLabel; }

private:
    // The definition onto the child, and the child's size onto the node.
    void apply();

    FontDefinition _definition;
    Label* _renderLabel = nullptr;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace cocos2d
