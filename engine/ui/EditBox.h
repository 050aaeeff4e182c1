#pragma once

#include <string>

#include "base/Types.h"
#include "platform/IMEDelegate.h"
#include "ui/Widget.h"

namespace cocos2d {

class Label;

namespace ui {

class EditBox;
class Scale9Sprite;

// Told of an edit box's editing. Not retained by the edit box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) { (void)editBox, (void)text; }
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A one-line text input over a nine-slice background. A click attaches it to
// the text input (IMEDispatcher): editing begins; each typed piece of text or
// backspace that changes the text is one text change; a line break (Enter)
// returns and ends the editing. The delegate hears each of these. The text
// is UTF-8; a positive maximum length caps it in characters.
class EditBox : public Widget, public IMEDelegate {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    static EditBox* create() { return makeWidget<EditBox>(); }
    // Null when the background image cannot be loaded.
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType type = TextureResType::LOCAL);
    // Sprites may be null; the normal one is the background shown.
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);

    EditBox();
    ~EditBox() override;

    bool init() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);
    // False when the image cannot be loaded.
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                         TextureResType type = TextureResType::LOCAL);

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // Null sets the empty text. Not cut to the maximum length.
    void setText(const char* text);
    const char* getText() const { return _text.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return _placeHolder.c_str(); }

    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    const std::string& getFontName() const { return _fontName; }
    int getFontSize() const { return _fontSize; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }

    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    const std::string& getPlaceholderFontName() const { return _placeholderFontName; }
    int getPlaceholderFontSize() const { return _placeholderFontSize; }
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return _placeholderFontColor; }

    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    // PASSWORD shows each character as a bullet.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    // Characters; zero or less leaves the text uncapped.
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    int getMaxLength() const { return _maxLength; }

    // Attaches to the text input: editing begins.
    void openKeyboard() { attachWithIME(); }
    bool isEditing() const { return _editing; }

    void setContentSize(const Size& size) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // The normal background, or the box itself without one.
    Node* getVirtualRenderer() override;
    Label* getTextRenderer() const { return _label; }

    // The text input's side, public so that a test can type as the view does.
    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;

protected:
    Widget* createCloneInstance() override { return create(); }
    bool canAttachWithIME() override { return isEnabled(); }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void onPressStateChangedToNormal() override { showBackground(); }
    void onPressStateChangedToPressed() override { showBackground(); }
    void onPressStateChangedToDisabled() override { showBackground(); }

private:
    bool initWithBackgrounds(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled);
    void setBackgrounds(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled);
    // The background of the widget's state, sized to it; the others hidden.
    void showBackground();
    // The text, or the placeholder while it is empty, in its font and colour.
    void showText();
    void textChanged(std::string text);

    EditBoxDelegate* _delegate = nullptr;
    Scale9Sprite* _background = nullptr;
    Scale9Sprite* _pressedBackground = nullptr;
    Scale9Sprite* _disabledBackground = nullptr;
    Label* _label = nullptr;
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    int _fontSize = 20;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholderFontName;
    int _placeholderFontSize = 20;
    Color4B _placeholderFontColor = Color4B(127, 127, 127, 255);
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    int _maxLength = -1;
    bool _editing = false;
};

} // namespace ui
} // namespace cocos2d
