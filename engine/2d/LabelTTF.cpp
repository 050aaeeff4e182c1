#include "2d/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "2d/Label.h"

namespace cocos2d {

LabelTTF* LabelTTF::create() {
    return createAutoreleased<LabelTTF>([](LabelTTF* label) { return label->init(); });
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createAutoreleased<LabelTTF>([&](LabelTTF* label) {
        return label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

LabelTTF* LabelTTF::createWithFontDefinition(const std::string& string, const FontDefinition& textDefinition) {
    return createAutoreleased<LabelTTF>(
        [&](LabelTTF* label) { return label->initWithStringAndTextDefinition(string, textDefinition); });
}

LabelTTF::LabelTTF() {
    _renderLabel = new Label();
    _renderLabel->init();
    addChild(_renderLabel);
    _renderLabel->release();
    _definition._fontName = "Helvetica";
    _definition._fontSize = 12;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    apply();
}

LabelTTF::~LabelTTF() = default;

bool LabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    FontDefinition definition;
    definition._fontName = fontName;
    definition._fontSize = std::isfinite(fontSize) ? static_cast<int>(fontSize) : 0;
    definition._dimensions = dimensions;
    definition._alignment = hAlignment;
    definition._vertAlignment = vAlignment;
    return initWithStringAndTextDefinition(string, definition);
}

bool LabelTTF::initWithStringAndTextDefinition(const std::string& string, const FontDefinition& textDefinition) {
    _definition = textDefinition;
    _renderLabel->setString(string);
    apply();
    return true;
}

std::string LabelTTF::getDescription() const {
    return "<LabelTTF | FontName = " + _definition._fontName + ", FontSize = " + std::to_string(_definition._fontSize) +
           ", Label = '" + getString() + "'>";
}

void LabelTTF::setTextDefinition(const FontDefinition& theDefinition) {
    _definition = theDefinition;
    apply();
}

void LabelTTF::setString(const std::string& label) {
    _renderLabel->setString(label);
    apply();
}

const std::string& LabelTTF::getString() const { return _renderLabel->getString(); }

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool) {
    _definition._shadow = {true, shadowOffset, shadowBlur, shadowOpacity};
    apply();
}

void LabelTTF::disableShadow(bool) {
    _definition._shadow._shadowEnabled = false;
    apply();
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool) {
    _definition._stroke._strokeEnabled = true;
    _definition._stroke._strokeColor = strokeColor;
    _definition._stroke._strokeSize = strokeSize;
    apply();
}

void LabelTTF::disableStroke(bool) {
    _definition._stroke._strokeEnabled = false;
    apply();
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool) {
    _definition._fontFillColor = tintColor;
    apply();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    _definition._alignment = alignment;
    apply();
}

void LabelTTF::setVerticalAlignment(TextVAlignment verticalAlignment) {
    _definition._vertAlignment = verticalAlignment;
    apply();
}

void LabelTTF::setDimensions(const Size& dim) {
    _definition._dimensions = dim;
    apply();
}

void LabelTTF::setFontSize(float fontSize) {
    _definition._fontSize = std::isfinite(fontSize) ? static_cast<int>(fontSize) : 0;
    apply();
}

void LabelTTF::setFontName(const std::string& fontName) {
    _definition._fontName = fontName;
    apply();
}

void LabelTTF::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    _renderLabel->setScaleX(flippedX ? -1.0f : 1.0f);
}

void LabelTTF::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    _renderLabel->setScaleY(flippedY ? -1.0f : 1.0f);
}

void LabelTTF::setBlendFunc(const BlendFunc& blendFunc) { _renderLabel->setBlendFunc(blendFunc); }

const BlendFunc& LabelTTF::getBlendFunc() const { return _renderLabel->getBlendFunc(); }

void LabelTTF::apply() {
    const FontDefinition& d = _definition;
    Label* label = _renderLabel;
    label->setSystemFontAndBox(d._fontName, static_cast<float>(d._fontSize), d._dimensions, d._alignment,
                               d._vertAlignment);
    label->setTextColor(Color4B(d._fontFillColor, d._fontAlpha));
    label->disableEffect();
    if (d._stroke._strokeEnabled)
        label->enableOutline(Color4B(d._stroke._strokeColor, d._stroke._strokeAlpha),
                             static_cast<int>(std::isfinite(d._stroke._strokeSize)
                                                  ? std::clamp(d._stroke._strokeSize, -1.0f, 1024.0f)
                                                  : 0.0f));
    if (d._shadow._shadowEnabled) {
        float opacity = std::isfinite(d._shadow._shadowOpacity) ? d._shadow._shadowOpacity : 0.0f;
        auto alpha = static_cast<GLubyte>(std::clamp(opacity, 0.0f, 1.0f) * 255);
        label->enableShadow(Color4B(0, 0, 0, alpha), d._shadow._shadowOffset,
                            static_cast<int>(std::isfinite(d._shadow._shadowBlur)
                                                             ? std::clamp(d._shadow._shadowBlur, 0.0f, 1024.0f)
                                                             : 0.0f));
    }
    const Size& size = label->getContentSize();
    setContentSize(size);
    label->setPosition(Vec2(size.width / 2, size.height / 2));
}

} // namespace cocos2d
