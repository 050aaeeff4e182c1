#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "2d/Label.h"
#include "2d/TextFieldTTF.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// Whether a font name is that of a TrueType file that exists.
bool isFontFile(const std::string& name);

// The text widgets show their text through a label they hold as a protected
// child, centred in the widget. A widget that ignores its custom size (the
// default) takes the label's size, which follows the text.
class Text : public Widget {
public:
    // SYSTEM for a font found by name, TTF for a font file that exists.
    enum class Type { SYSTEM, TTF };

    static Text* create();
    // Null when `init` fails.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    static Ref* createInstance();

    Text();

    using Widget::init;
    virtual bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return _labelRenderer->getString(); }
    // In characters, not bytes.
    int getStringLength() const { return _labelRenderer->getStringLength(); }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // A name ending in ".ttf" that names an existing file is used as a font
    // file; any other name is a system font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }
    // Pressed, the text grows by a tenth while this is on.
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    // The box the text is laid out in; zero lays it out on its own size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _labelRenderer->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }
    void setTextColor(const Color4B color) { _labelRenderer->setTextColor(color); }
    const Color4B& getTextColor() const { return _labelRenderer->getTextColor(); }

    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    void disableEffect(LabelEffect effect);

    // The size the text takes as laid out.
    virtual Size getAutoRenderSize();
    Size getVirtualRendererSize() const override { return _labelRenderer->getContentSize(); }
    Node* getVirtualRenderer() override { return _labelRenderer; }
    Label* getLabelRenderer() const { return _labelRenderer; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    // The text changed: the widget's size follows it where it ignores its own.
    void labelChanged();

    Label* _labelRenderer = nullptr;
    std::string _fontName;
    float _fontSize = Label::kDefaultFontSize;
    Type _type = Type::SYSTEM;
    bool _touchScaleChangeEnabled = false;
};

// Text drawn from a character map: a texture of equal items, the first of
// which shows a given character.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    static Ref* createInstance();

    TextAtlas();

    // The first character of `startCharMap` is the map's first item. A map
    // that cannot be loaded leaves the previous one; the text is kept.
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    int getStringLength() const { return _labelRenderer->getStringLength(); }
    // Fits the widget to the map's text (or the text to the custom size).
    virtual void adaptRenderers();

    Size getVirtualRendererSize() const override { return _labelRenderer->getContentSize(); }
    Node* getVirtualRenderer() override { return _labelRenderer; }
    const std::string& getCharMapFile() const { return _charMapFile; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void onSizeChanged() override { adaptRenderers(); }

    Label* _labelRenderer = nullptr;
    std::string _stringValue;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startCharMap;
};

// Text in a bitmap font file (the BMFont text format).
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    static Ref* createInstance();

    TextBMFont();

    // A file that cannot be read leaves the previous font.
    void setFntFile(const std::string& fileName);
    const std::string& getFntFile() const { return _fntFileName; }
    void setString(const std::string& value);
    const std::string& getString() const { return _labelRenderer->getString(); }
    int getStringLength() const { return _labelRenderer->getStringLength(); }

    Size getVirtualRendererSize() const override { return _labelRenderer->getContentSize(); }
    Node* getVirtualRenderer() override { return _labelRenderer; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void onSizeChanged() override;

    Label* _labelRenderer = nullptr;
    std::string _fntFileName;
};

// The text-field node inside a TextField: a text field that is its own
// delegate. Four switches say whether it takes being attached, detached,
// typed text and backspace; a maximum length, when enabled, caps its text in
// characters; password mode shows each character as the style text. Its
// input events go to one engine-side listener (its TextField).
class UICCTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    enum class Event { ATTACH, DETACH, INSERT, DELETE };

    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    UICCTextField();
    ~UICCTextField() override;

    void openIME() { attachWithIME(); }
    void closeIME() { detachWithIME(); }

    // The input side, public here so that its owner can type into it.
    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;

    bool onTextFieldAttachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(TextFieldTTF* sender) override;
    // Refused when typing is switched off, when the field is full, or when
    // the bytes hold no whole character.
    bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, std::size_t len) override;
    bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, std::size_t len) override;

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enable) { setSecureTextEntry(enable); }
    bool isPasswordEnabled() const { return isSecureTextEntry(); }
    void setPasswordStyleText(const std::string& styleText) { setPasswordTextStyle(styleText); }
    // Sets the text, shown as style text when password mode is on.
    void setPasswordText(const std::string& text) { setString(text); }

    void setAttachWithIME(bool attach) { _attachWithIME = attach; }
    bool getAttachWithIME() const { return _attachWithIME; }
    void setDetachWithIME(bool detach) { _detachWithIME = detach; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setInsertText(bool insert) { _insertText = insert; }
    bool getInsertText() const { return _insertText; }
    void setDeleteBackward(bool deleteBackward) { _deleteBackward = deleteBackward; }
    bool getDeleteBackward() const { return _deleteBackward; }

    void setEventListener(std::function<void(Event)> listener) { _listener = std::move(listener); }

protected:
    void didAttachWithIME() override { tell(Event::ATTACH); }
    void didDetachWithIME() override { tell(Event::DETACH); }

private:
    void tell(Event event) {
        if (_listener) _listener(event);
    }

    bool _maxLengthEnabled = false;
    int _maxLength = 0;
    bool _attachWithIME = true;
    bool _detachWithIME = true;
    bool _insertText = true;
    bool _deleteBackward = true;
    std::function<void(Event)> _listener;
};

enum TextFiledEventType {
    TEXTFIELD_EVENT_ATTACH_WITH_IME,
    TEXTFIELD_EVENT_DETACH_WITH_IME,
    TEXTFIELD_EVENT_INSERT_TEXT,
    TEXTFIELD_EVENT_DELETE_BACKWARD
};
using SEL_TextFieldEvent = void (Ref::*)(Ref*, TextFiledEventType);

// An editable text widget around a UICCTextField: a click on it attaches the
// text input when attaching is on; typed text, backspace and Enter then act
// on it, and each event reaches the listener.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    static Ref* createInstance();

    TextField();
    ~TextField() override;

    // A new listener replaces the previous one.
    void addEventListener(const ccTextFieldCallback& callback) { _eventCallback = callback; }
    // Beside the callback; null clears it.
    void addEventListenerTextField(Ref* target, SEL_TextFieldEvent selector) {
        _textFieldSelector.set(target, selector);
    }

    void attachWithIME() { _textFieldRenderer->attachWithIME(); }
    // A touch went elsewhere: the input is let go.
    virtual void didNotSelectSelf() { _textFieldRenderer->detachWithIME(); }

    void setString(const std::string& text);
    const std::string& getString() const { return _textFieldRenderer->getString(); }
    int getStringLength() const { return _textFieldRenderer->getCharCount(); }
    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const { return _textFieldRenderer->getPlaceHolder(); }
    void setPlaceHolderColor(const Color3B& color) { _textFieldRenderer->setColorSpaceHolder(color); }
    void setPlaceHolderColor(const Color4B& color) { _textFieldRenderer->setColorSpaceHolder(color); }
    const Color4B& getPlaceHolderColor() const { return _textFieldRenderer->getColorSpaceHolder(); }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _textFieldRenderer->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _textFieldRenderer->getVerticalAlignment(); }

    void setMaxLengthEnabled(bool enable) { _textFieldRenderer->setMaxLengthEnabled(enable); }
    bool isMaxLengthEnabled() const { return _textFieldRenderer->isMaxLengthEnabled(); }
    void setMaxLength(int length) { _textFieldRenderer->setMaxLength(length); }
    int getMaxLength() const { return _textFieldRenderer->getMaxLength(); }
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const { return _textFieldRenderer->isPasswordEnabled(); }
    // What shows each character in password mode; null leaves it as it is.
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return _passwordStyleText.c_str(); }

    void setAttachWithIME(bool attach) { _textFieldRenderer->setAttachWithIME(attach); }
    bool getAttachWithIME() const { return _textFieldRenderer->getAttachWithIME(); }
    void setDetachWithIME(bool detach) { _textFieldRenderer->setDetachWithIME(detach); }
    bool getDetachWithIME() const { return _textFieldRenderer->getDetachWithIME(); }
    void setInsertText(bool insert) { _textFieldRenderer->setInsertText(insert); }
    bool getInsertText() const { return _textFieldRenderer->getInsertText(); }
    void setDeleteBackward(bool deleteBackward) { _textFieldRenderer->setDeleteBackward(deleteBackward); }
    bool getDeleteBackward() const { return _textFieldRenderer->getDeleteBackward(); }

    // With the touch area on, touches hit a box of the touch size centred on
    // the widget instead of the widget's own.
    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    void setTouchSize(const Size& size) { _touchSize = size; }
    Size getTouchSize() const { return _touchSize; }
    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* nodePoint) const override;
    void onTouchEnded(Touch* touch, Event* event) override;

    virtual Size getAutoRenderSize() { return _textFieldRenderer->getContentSize(); }
    Size getVirtualRendererSize() const override { return _textFieldRenderer->getContentSize(); }
    Node* getVirtualRenderer() override { return _textFieldRenderer; }
    UICCTextField* getTextFieldRenderer() const { return _textFieldRenderer; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void onSizeChanged() override;
    void rendererChanged();
    void tell(UICCTextField::Event event);

    UICCTextField* _textFieldRenderer = nullptr;
    std::string _fontName;
    int _fontSize = Label::kDefaultFontSize;
    Color4B _textColor = Color4B::WHITE;
    std::string _passwordStyleText = "*";
    bool _useTouchArea = false;
    Size _touchSize;
    ccTextFieldCallback _eventCallback;
    SelectorListener<TextFiledEventType> _textFieldSelector;
};

} // namespace ui
} // namespace cocos2d
