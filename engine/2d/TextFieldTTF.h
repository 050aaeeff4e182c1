#pragma once

#include "2d/Label.h"
#include "base/IMEDelegate.h"

namespace cocos2d {

// Told of a text field's input, and may refuse it.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
};

// An editable text label attached to the platform's text input.
class TextFieldTTF : public Label, public IMEDelegate {};

} // namespace cocos2d
