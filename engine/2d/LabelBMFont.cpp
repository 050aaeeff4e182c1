/*
 * Wraps a child Label that does the text layout and drawing. Setters that can change the layout
 * forward to the child and then call fit, which copies the child's size to this node and centres
 * the child in it. The text lives only in the child; the font file name is kept here.
 */
#include "2d/LabelBMFont.h"

#include "2d/Label.h"
#include "2d/Sprite.h"

namespace cocos2d {

LabelBMFont* LabelBMFont::create() {
    return createAutoreleased<LabelBMFont>([](LabelBMFont* label) { return label->init(); });
}

LabelBMFont* LabelBMFont::create(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    return createAutoreleased<LabelBMFont>([&](LabelBMFont* label) {
        return label->initWithString(str, fntFile, width, alignment, imageOffset);
    });
}

// The child exists from construction on, so the setters can be used before initWithString.
LabelBMFont::LabelBMFont() {
    _label = new Label();
    _label->init();
    addChild(_label);
    // addChild holds its own reference, so this drops the one from new; _label stays valid only
    // while it remains a child.
    _label->release();
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::initWithString(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    if (!fntFile.empty()) {
        // Loading the font comes first, so a failure returns before the width, alignment or text
        // change.
        if (!_label->setBMFontFilePath(fntFile, imageOffset)) return false;
        _fntFile = fntFile;
    }
    _label->setMaxLineWidth(width);
    _label->setAlignment(alignment);
    _label->setString(str);
    fit();
    return true;
}

std::string LabelBMFont::getDescription() const {
    return "<LabelBMFont | Tag = " + std::to_string(_tag) + ", Label = '" + getString() + "'>";
}

void LabelBMFont::setString(const std::string& newString) {
    _label->setString(newString);
    fit();
}

const std::string& LabelBMFont::getString() const { return _label->getString(); }

void LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    // The name changes only on success, so getFntFile keeps naming the last font that loaded.
    if (_label->setBMFontFilePath(fntFile, imageOffset)) _fntFile = fntFile;
    fit();
}

void LabelBMFont::setWidth(float width) {
    _label->setMaxLineWidth(width);
    fit();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _label->setAlignment(alignment);
    fit();
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
    fit();
}

// Blending does not affect the size, so no fit is needed.
void LabelBMFont::setBlendFunc(const BlendFunc& blendFunc) { _label->setBlendFunc(blendFunc); }

const BlendFunc& LabelBMFont::getBlendFunc() const { return _label->getBlendFunc(); }

Sprite* LabelBMFont::getLetter(int index) { return _label->getLetter(index); }

void LabelBMFont::fit() {
    const Size& size = _label->getContentSize();
    setContentSize(size);
    // A 120 x 40 child goes to (60, 20), the middle of the resized node.
    _label->setPosition(Vec2(size.width / 2, size.height / 2));
}

} // namespace cocos2d
