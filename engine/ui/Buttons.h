#pragma once

#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// Pressable widgets; their images and titles come with their own bindings.
class Button : public Widget {
public:
    static Button* create() { return makeWidget<Button>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

// The common base of check boxes and radio buttons: never made on its own.
class AbstractCheckButton : public Widget {
protected:
    AbstractCheckButton() = default;
};

class CheckBox : public AbstractCheckButton {
public:
    static CheckBox* create() { return makeWidget<CheckBox>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class RadioButton : public AbstractCheckButton {
public:
    static RadioButton* create() { return makeWidget<RadioButton>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class RadioButtonGroup : public Widget {
public:
    static RadioButtonGroup* create() { return makeWidget<RadioButtonGroup>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

// Value widgets.
class Slider : public Widget {
public:
    static Slider* create() { return makeWidget<Slider>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class LoadingBar : public Widget {
public:
    static LoadingBar* create() { return makeWidget<LoadingBar>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class ImageView : public Widget {
public:
    static ImageView* create() { return makeWidget<ImageView>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

} // namespace ui
} // namespace cocos2d
