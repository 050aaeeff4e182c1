#pragma once

#include <string>

#include "2d/Label.h"
#include "platform/IMEDelegate.h"

namespace cocos2d {

class TextFieldTTF;

// Told of a text field's input before it happens; each answer is whether
// the delegate refuses it, which leaves the field as it is.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) { return (void)sender, false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) { return (void)sender, false; }
    // `len` bytes of UTF-8 text about to be inserted.
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, std::size_t len) {
        return (void)sender, (void)text, (void)len, false;
    }
    // The `len` bytes of the character about to be deleted.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, std::size_t len) {
        return (void)sender, (void)delText, (void)len, false;
    }
};

// An editable system-font label. While its text is empty it shows the
// placeholder in the placeholder colour; with secure entry each character
// shows as the password style text (a bullet unless set). Attached to the
// text input (IMEDispatcher), typed text is appended (only whole UTF-8
// characters), backspace removes the last character and a line break
// detaches the field. A delegate, when set, may refuse each of these.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    TextFieldTTF();
    ~TextFieldTTF() override;

    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    std::string getDescription() const override;

    // The typed text; the label shows it (or the placeholder, or bullets).
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _inputText; }
    // The colour of typed text.
    void setTextColor(const Color4B& textColor) override;
    // In UTF-8 characters.
    int getCharCount() const { return _charCount; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setColorSpaceHolder(const Color3B& color);
    void setColorSpaceHolder(const Color4B& color);
    const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    void setSecureTextEntry(bool value);
    bool isSecureTextEntry() const { return _secureTextEntry; }
    // What secure entry shows for each character.
    void setPasswordTextStyle(const std::string& style);
    const std::string& getPasswordTextStyle() const { return _passwordStyle; }
    // Not retained; null for none.
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return _delegate; }

    bool attachWithIME() override;
    bool detachWithIME() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;

    // What the label shows, in which colour.
    void showText();

private:

    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorText = Color4B::WHITE;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    bool _secureTextEntry = false;
    std::string _passwordStyle = "\u25CF";
    TextFieldDelegate* _delegate = nullptr;
    int _charCount = 0;
};

} // namespace cocos2d
