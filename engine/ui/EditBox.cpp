/*
 * Shows one line of editable text, or a placeholder while it is empty, over one of up to three
 * nine-slice sprites. A click attaches the box to the text input, whose callbacks switch _editing
 * on and off; insertText and deleteBackward do nothing outside that span. Typed changes pass
 * through textChanged, which stores, redraws and tells the delegate, whereas setText only stores
 * and redraws. Changes of text, font or input flag end in showText, and changes of sprites, size
 * or press state end in showBackground.
 */
#include "ui/EditBox.h"

#include <cstring>

#include "2d/Label.h"
#include "base/KeepAlive.h"
#include "base/UTF8.h"
#include "ui/Scale9Sprite.h"

namespace cocos2d {
namespace ui {

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType type) {
    return createAutoreleased<EditBox>(
        [&](EditBox* box) { return box->initWithSizeAndBackgroundSprite(size, normalImage, type); });
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
    return createAutoreleased<EditBox>(
        [&](EditBox* box) { return box->initWithBackgrounds(size, normalSprite, pressedSprite, disabledSprite); });
}

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // Nothing is told from here on; the text input forgets the box when its
    // input side goes.
    _delegate = nullptr;
    _editing = false;
    // The user object goes while the box is whole: a delegate kept there may
    // still look at the box as it dies.
    setUserObject(nullptr);
    // These are the box's own references, taken in setBackgrounds beside the one a parent holds,
    // so they are given back even for a sprite that was never a child here.
    for (Scale9Sprite* sprite : {_background, _pressedBackground, _disabledBackground})
        if (sprite) sprite->release();
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    _label = Label::create();
    // With the anchor at the left middle, setContentSize only has to put the label at half the
    // height to centre the text vertically.
    _label->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_label, 1);
    setTouchEnabled(true);
    showText();
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    return initWithBackgrounds(size, normalSprite, nullptr, nullptr);
}

bool EditBox::initWithBackgrounds(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                  Scale9Sprite* disabled) {
    // The label doubles as the sign that init has run, so a box that is already set up does not
    // gain a second one.
    if (!_label && !init()) return false;
    setBackgrounds(normal, pressed, disabled);
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                              TextureResType type) {
    Scale9Sprite* sprite = type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(normalImage)
                                                         : Scale9Sprite::create(normalImage);
    return sprite && initWithSizeAndBackgroundSprite(size, sprite);
}

void EditBox::setBackgrounds(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
    Scale9Sprite* const wanted[] = {normal, pressed, disabled};
    Scale9Sprite** const held[] = {&_background, &_pressedBackground, &_disabledBackground};
    for (int i = 0; i < 3; ++i) {
        // Skipping an unchanged slot keeps its single reference and its place in the tree.
        if (*held[i] == wanted[i]) continue;
        if (wanted[i]) {
            // The reference is taken whether or not the sprite becomes a child. One that already
            // sits under another parent stays there, and showBackground passes over it.
            wanted[i]->retain();
            if (!wanted[i]->getParent()) addProtectedChild(wanted[i], 0);
        }
        if (*held[i]) {
            if ((*held[i])->getParent() == this) removeProtectedChild(*held[i]);
            (*held[i])->release();
        }
        *held[i] = wanted[i];
    }
    showBackground();
}

// Disabled is asked before highlighted, and a state without a sprite of its own falls through. A
// disabled box with no disabled sprite therefore shows the pressed one while highlighted, and
// otherwise the normal one.
void EditBox::showBackground() {
    Scale9Sprite* shown = _background;
    if (!isEnabled() && _disabledBackground)
        shown = _disabledBackground;
    else if (isHighlighted() && _pressedBackground)
        shown = _pressedBackground;
    for (Scale9Sprite* sprite : {_background, _pressedBackground, _disabledBackground}) {
        if (!sprite || sprite->getParent() != this) continue;
        sprite->setVisible(sprite == shown);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(Vec2::ZERO);
        sprite->setPreferredSize(_contentSize);
    }
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    showBackground();
    // The size can be set before init has made the label.
    if (_label) _label->setPosition(Vec2(0.0f, _contentSize.height / 2));
}

Node* EditBox::getVirtualRenderer() {
    if (_background) return _background;
    return this;
}

void EditBox::setText(const char* text) {
    _text = text ? text : "";
    showText();
}

void EditBox::setPlaceHolder(const char* text) {
    _placeHolder = text ? text : "";
    showText();
}

void EditBox::setFont(const char* fontName, int fontSize) {
    // A null name keeps the current font, which is how setFontSize changes the size alone.
    if (fontName) _fontName = fontName;
    _fontSize = fontSize;
    showText();
}

void EditBox::setFontName(const char* fontName) { setFont(fontName, _fontSize); }

void EditBox::setFontSize(int fontSize) { setFont(nullptr, fontSize); }

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    showText();
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    if (fontName) _placeholderFontName = fontName;
    _placeholderFontSize = fontSize;
    showText();
}

void EditBox::setPlaceholderFontName(const char* fontName) { setPlaceholderFont(fontName, _placeholderFontSize); }

void EditBox::setPlaceholderFontSize(int fontSize) { setPlaceholderFont(nullptr, fontSize); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderFontColor = color;
    showText();
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    showText();
}

void EditBox::showText() {
    if (!_label) return;
    // Only the stored text decides, so the placeholder also stays up during editing until
    // something is typed.
    const bool placeholder = _text.empty();
    const std::string& font = placeholder ? _placeholderFontName : _fontName;
    _label->setSystemFontName(font);
    _label->setSystemFontSize(static_cast<float>(placeholder ? _placeholderFontSize : _fontSize));
    _label->setTextColor(placeholder ? _placeholderFontColor : _fontColor);
    if (placeholder) {
        _label->setString(_placeHolder);
    } else if (_inputFlag == InputFlag::PASSWORD) {
        std::string bullets;
        // Counts characters, not bytes: "añb" takes four bytes in UTF-8 but shows three bullets.
        for (int i = utf8::characterCount(_text.data(), _text.size()); i > 0; --i) bullets += "\u25CF";
        _label->setString(bullets);
    } else {
        _label->setString(_text);
    }
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // A touch that ends where it was pressed is a click: editing begins.
    bool clicked = isHighlighted();
    KeepAlive hold(this);
    Widget::onTouchEnded(touch, event);
    if (clicked && isEnabled()) openKeyboard();
}

// Each event may reach a script that drops the box's last reference: the
// box holds itself while it tells its delegate.
void EditBox::didAttachWithIME() {
    // Set before the delegate is told, so that isEditing already answers true inside the callback.
    _editing = true;
    KeepAlive hold(this);
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    _editing = false;
    KeepAlive hold(this);
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

// Does not hold the box itself: a caller must keep it alive, as insertText and deleteBackward do,
// because the delegate may drop it.
void EditBox::textChanged(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    showText();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::insertText(const char* text, std::size_t len) {
    if (!text || !_editing) return;
    KeepAlive hold(this);
    // Only what precedes the first line break is inserted: "ab\ncd" adds "ab", then returns, and
    // "cd" is dropped.
    const char* end = static_cast<const char*>(std::memchr(text, '\n', len));
    std::size_t take = utf8::wholeCharacterBytes(text, end ? static_cast<std::size_t>(end - text) : len);
    if (_maxLength > 0) {
        // With a maximum of 5 and 3 characters present, two more fit. Since setText does not cut,
        // room can be negative; nothing is then inserted, but a line break still returns.
        int room = _maxLength - utf8::characterCount(_text.data(), _text.size());
        take = room > 0 ? utf8::bytesOfCharacters(text, take, room) : 0;
    }
    if (take > 0) textChanged(_text + std::string(text, take));
    // The delegate may have ended the editing while hearing of the text change, so the flag is
    // asked again.
    if (!end || !_editing) return;
    // Enter: the box returns and the editing ends.
    if (_delegate) _delegate->editBoxReturn(this);
    detachWithIME();
}

void EditBox::deleteBackward() {
    if (!_editing || _text.empty()) return;
    KeepAlive hold(this);
    // Cuts at the start of the last character, so a character of several bytes goes as a whole.
    textChanged(_text.substr(0, utf8::lastCharacterStart(_text.data(), _text.size())));
}

} // namespace ui
} // namespace cocos2d
