#pragma once

#include "2d/TextFieldTTF.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// Text widgets; their fonts and strings come with their own bindings.
class Text : public Widget {
public:
    static Text* create() { return makeWidget<Text>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class TextAtlas : public Widget {
public:
    static TextAtlas* create() { return makeWidget<TextAtlas>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class TextBMFont : public Widget {
public:
    static TextBMFont* create() { return makeWidget<TextBMFont>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class TextField : public Widget {
public:
    static TextField* create() { return makeWidget<TextField>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class EditBox : public Widget {
public:
    static EditBox* create() { return makeWidget<EditBox>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

// The text-field node inside a TextField: a text field that is also its own
// delegate.
class UICCTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    static UICCTextField* create() {
        auto* field = new UICCTextField();
        field->autorelease();
        return field;
    }
};

} // namespace ui
} // namespace cocos2d
