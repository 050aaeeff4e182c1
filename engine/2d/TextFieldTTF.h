#pragma once

#include <string>

#include "2d/Label.h"
#include "base/IMEDelegate.h"

namespace cocos2d {

class TextFieldTTF;

// Told of a text field's input, and may refuse it.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
};

// An editable system-font label. While its text is empty it shows the
// placeholder in the placeholder colour; with secure entry each character
// shows as a bullet. Attached to the text input (IMEDispatcher), typed text
// is appended and backspace removes the last character.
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

    bool attachWithIME() override;
    bool detachWithIME() override;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, std::size_t len) override;
    void deleteBackward() override;

private:
    // What the label shows, in which colour.
    void showText();

    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorText = Color4B::WHITE;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    bool _secureTextEntry = false;
    int _charCount = 0;
};

} // namespace cocos2d
