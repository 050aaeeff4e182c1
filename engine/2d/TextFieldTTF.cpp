/*
 * Keeps the typed text apart from what the base Label displays. Input comes in through insertText
 * and deleteBackward, which let the delegate refuse it and then hand the new text to setString.
 * That stores the text, recounts its characters and calls showText, which picks between the
 * placeholder, the text itself and the repeated password style. The setters for colours,
 * placeholder and password style touch the label only when the part they change is on display.
 */
#include "2d/TextFieldTTF.h"

#include <cstring>

#include "base/UTF8.h"

namespace cocos2d {

namespace {

int utf8Length(const std::string& text) { return utf8::characterCount(text.data(), text.size()); }

} // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    return createAutoreleased<TextFieldTTF>([&](TextFieldTTF* field) {
        return field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    });
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return createAutoreleased<TextFieldTTF>(
        [&](TextFieldTTF* field) { return field->initWithPlaceHolder(placeholder, fontName, fontSize); });
}

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() { IMEDelegate::detachWithIME(); }

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!init()) return false;
    _placeHolder = placeholder;
    _systemFont = fontName;
    _systemFontSize = fontSize;
    _font.reset();
    _labelDimensions = dimensions;
    _hAlignment = alignment;
    // Nothing here clears typed text, so showText decides whether the placeholder or the text
    // appears.
    showText();
    updateContent();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return initWithPlaceHolder(placeholder, Size::ZERO, TextHAlignment::LEFT, fontName, fontSize);
}

std::string TextFieldTTF::getDescription() const {
    return "<TextFieldTTF | Tag = " + std::to_string(_tag) + ", Text = '" + _inputText + "'>";
}

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    // The count must be renewed before showText, which repeats the password style that many times.
    _charCount = utf8Length(text);
    showText();
}

void TextFieldTTF::setTextColor(const Color4B& textColor) {
    _colorText = textColor;
    // While the placeholder is displayed the colour is only stored; showText applies it once there
    // is text.
    if (!_inputText.empty()) Label::setTextColor(textColor);
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    if (_inputText.empty()) showText();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    // A colour without alpha keeps the placeholder's present alpha.
    setColorSpaceHolder(Color4B(color, _colorSpaceHolder.a));
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    if (_inputText.empty()) Label::setTextColor(color);
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    if (_secureTextEntry == value) return;
    _secureTextEntry = value;
    showText();
}

void TextFieldTTF::setPasswordTextStyle(const std::string& style) {
    _passwordStyle = style;
    if (_secureTextEntry) showText();
}

// The delegate answers true to refuse, so its answer is negated; without a delegate attaching is
// allowed.
bool TextFieldTTF::canAttachWithIME() { return !_delegate || !_delegate->onTextFieldAttachWithIME(this); }

bool TextFieldTTF::canDetachWithIME() { return !_delegate || !_delegate->onTextFieldDetachWithIME(this); }

bool TextFieldTTF::attachWithIME() { return IMEDelegate::attachWithIME(); }

bool TextFieldTTF::detachWithIME() { return IMEDelegate::detachWithIME(); }

void TextFieldTTF::insertText(const char* text, std::size_t len) {
    if (!text) return;
    // Only the text before the first line break is taken and the rest is dropped: "ab\ncd" inserts
    // "ab", then detaches.
    const char* end = static_cast<const char*>(std::memchr(text, '\n', len));
    std::size_t take = end ? static_cast<std::size_t>(end - text) : len;
    // A character cut by the count is not inserted.
    take = utf8::wholeCharacterBytes(text, take);
    // A lone line break leaves nothing to take, so the delegate is not asked about an insertion.
    if (take > 0 && !(_delegate && _delegate->onTextFieldInsertText(this, text, take)))
        setString(_inputText + std::string(text, take));
    if (end) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty()) return;
    // Cuts at a character's first byte, not the last byte: "aé" is 3 bytes, the cut falls at 1 and
    // "a" remains.
    std::size_t cut = utf8::lastCharacterStart(_inputText.data(), _inputText.size());
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, _inputText.data() + cut, _inputText.size() - cut))
        return;
    setString(_inputText.substr(0, cut));
}

// The calls name Label explicitly because this class overrides both setters: its own setString
// would store the bullets as typed text and call showText again without end.
void TextFieldTTF::showText() {
    if (_inputText.empty()) {
        Label::setTextColor(_colorSpaceHolder);
        Label::setString(_placeHolder);
        return;
    }
    Label::setTextColor(_colorText);
    if (!_secureTextEntry) {
        Label::setString(_inputText);
        return;
    }
    std::string bullets;
    // Counts characters, not bytes, so "aé" shows two bullets; an empty style shows nothing.
    for (int i = 0; i < _charCount; ++i) bullets += _passwordStyle;
    Label::setString(bullets);
}

} // namespace cocos2d
