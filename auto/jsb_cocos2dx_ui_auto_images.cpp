// The image widgets of ccui: the nine-slice sprite, the button, the check and
// radio buttons with their group, the slider, the loading bar and the image
// view.
#include <optional>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

using ResType = Widget::TextureResType;
using OptionalPath = std::optional<std::string>;
using OptionalResType = std::optional<ResType>;
using jsb::ui::withResType;

// --- ccui.Scale9Sprite ---

void setSpriteFrame(Scale9Sprite* self, SpriteFrame* frame, std::optional<Rect> capInsets) {
    // Leaving out the cap insets hands the engine Rect::ZERO, so a call with only a frame and a
    // call with an explicit zero rectangle end up the same.
    self->setSpriteFrame(frame, capInsets.value_or(Rect::ZERO));
}

// Where a method has several C++ forms, its row lists each signature in the order it is tried, and
// the first form that accepts the script's arguments is called. Reordering the signatures can
// therefore change which form a script call reaches.
struct Scale9SpriteTable : jsb::Table<Scale9Sprite, jsb::ui::prefix<"Scale9Sprite">> {
    // The forms of updateWithSprite (six or four arguments) and of init (three, four or six)
    // differ in argument count. Two forms of initWithFile both take two arguments and differ only
    // in whether the path or the rectangle comes first, so there the argument types must decide.
    // The setSpriteFrame row binds the free function above, which is what makes its cap insets
    // optional.
    JSB_METHOD_ROWS(
        JSB_METHOD(disableCascadeColor),
        JSB_OVERLOADS(updateWithSprite, bool(Sprite*, const Rect&, bool, const Vec2&, const Size&, const Rect&),
                      bool(Sprite*, const Rect&, bool, const Rect&)),
        JSB_METHODS(isFlippedX, setScale9Enabled, setFlippedY, setFlippedX, resizableSpriteWithCapInsets,
                    disableCascadeOpacity, getState, setState, setInsetBottom),
        JSB_OVERLOADS(initWithSpriteFrameName, bool(const std::string&), bool(const std::string&, const Rect&)),
        JSB_METHODS(getSprite, setInsetTop),
        JSB_OVERLOADS(init, bool(Sprite*, const Rect&, const Rect&), bool(Sprite*, const Rect&, bool, const Rect&),
                      bool(Sprite*, const Rect&, bool, const Vec2&, const Size&, const Rect&)),
        JSB_METHOD(setPreferredSize),
        JSB_METHOD(setSpriteFrame, &setSpriteFrame),
        // Through the sprite's blend-function side.
        JSB_METHOD(getBlendFunc, &BlendProtocol::getBlendFunc),
        JSB_METHODS(getInsetBottom, getCapInsets, isScale9Enabled, getInsetRight, getOriginalSize),
        JSB_OVERLOADS(initWithFile, bool(const std::string&, const Rect&), bool(const Rect&, const std::string&),
                      bool(const std::string&, const Rect&, const Rect&), bool(const std::string&)),
        JSB_METHOD(setBlendFunc, &BlendProtocol::setBlendFunc),
        JSB_METHODS(getInsetTop, setInsetLeft),
        JSB_OVERLOADS(initWithSpriteFrame, bool(SpriteFrame*), bool(SpriteFrame*, const Rect&)),
        JSB_METHODS(getPreferredSize, setCapInsets, isFlippedY, getInsetLeft, setInsetRight),
        JSB_CTOR());
    // The create forms take three, none, two, two and one argument. The two-argument pair holds
    // the same types in opposite order, as initWithFile does. The two sprite-frame factories need
    // no such care, since their forms differ by the presence of the rectangle.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Scale9Sprite*(const std::string&, const Rect&, const Rect&), Scale9Sprite*(),
                             Scale9Sprite*(const Rect&, const std::string&),
                             Scale9Sprite*(const std::string&, const Rect&), Scale9Sprite*(const std::string&)),
        JSB_STATIC_OVERLOADS(createWithSpriteFrameName, Scale9Sprite*(const std::string&, const Rect&),
                             Scale9Sprite*(const std::string&)),
        JSB_STATIC_OVERLOADS(createWithSpriteFrame, Scale9Sprite*(SpriteFrame*, const Rect&),
                             Scale9Sprite*(SpriteFrame*)));
};

// --- ccui.Button ---

// No argument: a button without images; else the images given, the others
// empty.
Button* createButton(OptionalPath normal, OptionalPath pressed, OptionalPath disabled, OptionalResType type) {
    // This test has to come before the next line, because dereferencing an empty optional is
    // undefined behaviour. Without a normal image the other three parameters are not looked at.
    if (!normal) return Button::create();
    // With one path, create("n.png") becomes Button::create("n.png", "", "", LOCAL). An empty
    // string stands for each image that was left out.
    return Button::create(*normal, pressed.value_or(""), disabled.value_or(""), type.value_or(ResType::LOCAL));
}

// Unlike createButton, this needs the normal image: it is a plain string, not an optional, so init
// has no form without arguments.
bool initButton(Button* self, const std::string& normal, OptionalPath pressed, OptionalPath disabled,
                OptionalResType type) {
    return self->init(normal, pressed.value_or(""), disabled.value_or(""), type.value_or(ResType::LOCAL));
}

// Both the normal and the pressed image are required here, and only the disabled one may be
// missing. A call with two paths "n.png" and "p.png" reaches the engine as ("n.png", "p.png", "",
// LOCAL).
void loadButtonTextures(Button* self, const std::string& normal, const std::string& pressed, OptionalPath disabled,
                        OptionalResType type) {
    self->loadTextures(normal, pressed, disabled.value_or(""), type.value_or(ResType::LOCAL));
}

// A row that gives a function after the name binds that function in place of the plain Button
// member. The rows for init and loadTextures use the free functions above, and the loaders of a
// single image use withResType, instantiated on the member pointer it is to call.
struct ButtonTable : jsb::Table<Button, jsb::ui::prefix<"Button">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getNormalTextureSize, getTitleText, setTitleFontSize, setScale9Enabled, getTitleRenderer,
                    getRendererClicked, getZoomScale, getCapInsetsDisabledRenderer, setTitleColor,
                    getRendererDisabled, setCapInsetsDisabledRenderer, setCapInsets),
        JSB_METHOD(loadTextureDisabled, &withResType<&Button::loadTextureDisabled>),
        JSB_METHOD(init, &initButton),
        JSB_METHODS(setTitleText, setCapInsetsNormalRenderer),
        JSB_METHOD(loadTexturePressed, &withResType<&Button::loadTexturePressed>),
        JSB_METHODS(setTitleFontName, getCapInsetsNormalRenderer),
        JSB_OVERLOADS(setTitleAlignment, void(TextHAlignment, TextVAlignment), void(TextHAlignment)),
        JSB_METHOD(getCapInsetsPressedRenderer),
        JSB_METHOD(loadTextures, &loadButtonTextures),
        JSB_METHOD(isScale9Enabled),
        JSB_METHOD(loadTextureNormal, &withResType<&Button::loadTextureNormal>),
        JSB_METHODS(setCapInsetsPressedRenderer, getTitleFontSize, getRendererNormal, getTitleFontName, getTitleColor,
                    setPressedActionEnabled, setZoomScale),
        JSB_CTOR());
    // One function is enough for create, since all four parameters of createButton are optional
    // and it picks the engine's form itself. It covers calls with none to four arguments.
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS_OF("create", create, &createButton), JSB_STATIC(createInstance));
};

// --- ccui.AbstractCheckButton, ccui.CheckBox, ccui.RadioButton ---

bool initCheckButton(AbstractCheckButton* self, const std::string& backGround, const std::string& selected,
                     const std::string& cross, const std::string& backGroundDisabled,
                     const std::string& crossDisabled, OptionalResType type) {
    // All five image paths are required and only the resource type may be left out, so a call
    // carries five or six arguments. The order is background, selected background, cross, disabled
    // background, disabled cross. All five are strings, so swapping two of them still compiles.
    return self->init(backGround, selected, cross, backGroundDisabled, crossDisabled, type.value_or(ResType::LOCAL));
}

// The parameters and the default match initCheckButton. Keep the two in step, so that a script can
// pass the same list to init and to loadTextures.
void loadCheckButtonTextures(AbstractCheckButton* self, const std::string& backGround, const std::string& selected,
                             const std::string& cross, const std::string& backGroundDisabled,
                             const std::string& crossDisabled, OptionalResType type) {
    self->loadTextures(backGround, selected, cross, backGroundDisabled, crossDisabled,
                       type.value_or(ResType::LOCAL));
}

// This table has neither a constructor row nor static rows: creation is offered by
// CheckButtonTable below, for CheckBox and RadioButton. That table in turn lists none of the
// loaders and getters gathered here.
struct AbstractCheckButtonTable : jsb::Table<AbstractCheckButton, jsb::ui::prefix<"AbstractCheckButton">> {
    using B = AbstractCheckButton;
    JSB_METHOD_ROWS(
        JSB_METHOD(loadTextureBackGroundSelected, &withResType<&B::loadTextureBackGroundSelected>),
        JSB_METHOD(loadTextureBackGroundDisabled, &withResType<&B::loadTextureBackGroundDisabled>),
        JSB_METHODS(setSelected, getRendererFrontCrossDisabled, getRendererBackground),
        JSB_METHOD(loadTextureFrontCross, &withResType<&B::loadTextureFrontCross>),
        JSB_METHODS(getRendererBackgroundDisabled, isSelected),
        JSB_METHOD(init, &initCheckButton),
        JSB_METHOD(loadTextures, &loadCheckButtonTextures),
        JSB_METHODS(getZoomScale, getRendererFrontCross, getRendererBackgroundSelected),
        JSB_METHOD(loadTextureBackGround, &withResType<&B::loadTextureBackGround>),
        JSB_METHOD(setZoomScale),
        JSB_METHOD(loadTextureFrontCrossDisabled, &withResType<&B::loadTextureFrontCrossDisabled>));
};

// The create forms of a check box or radio button, by count: five images
// (with or without a resource type), none, two images (with or without one).
template <class B>
B* createWithFive(const std::string& backGround, const std::string& selected, const std::string& cross,
                  const std::string& backGroundDisabled, const std::string& crossDisabled) {
    // The resource type is spelled out because this form has no parameter for it. A sixth argument
    // selects createWithFiveOfType instead.
    return B::create(backGround, selected, cross, backGroundDisabled, crossDisabled, ResType::LOCAL);
}
template <class B>
B* createWithFiveOfType(const std::string& backGround, const std::string& selected, const std::string& cross,
                        const std::string& backGroundDisabled, const std::string& crossDisabled, ResType type) {
    return B::create(backGround, selected, cross, backGroundDisabled, crossDisabled, type);
}
// The templates in this group work for any B whose static create accepts these argument lists and
// returns a B pointer, so the check box and the radio button share one set.
template <class B>
B* createEmpty() {
    return B::create();
}
template <class B>
B* createWithTwo(const std::string& backGround, const std::string& cross) {
    // Only the background and the cross are given here; the selected and disabled images are not
    // passed at all, rather than passed as empty strings. A third argument selects
    // createWithTwoOfType.
    return B::create(backGround, cross, ResType::LOCAL);
}
template <class B>
B* createWithTwoOfType(const std::string& backGround, const std::string& cross, ResType type) {
    return B::create(backGround, cross, type);
}

// The base class depends on B and Prefix, so the compiler does not look into it for unqualified
// names. That is why the rows below go through the alias T, and why the word template stands
// before each member template: without it the following < would be parsed as less-than.
template <class B, jsb::Name Prefix>
struct CheckButtonTable : jsb::Table<B, Prefix> {
    using T = jsb::Table<B, Prefix>;
    JSB_METHOD_ROWS(T::template ctor<>());
    // The five forms take five, six, none, two and three arguments, so the count alone tells them
    // apart, and no form takes one or four. Each script name is written twice, as a template
    // argument and as an ordinary one; a rename has to change both.
    JSB_STATIC_ROWS(
        T::template staticOverloads<"create", &createWithFive<B>, &createWithFiveOfType<B>, &createEmpty<B>,
                                    &createWithTwo<B>, &createWithTwoOfType<B>>("create"),
        T::template staticFunction<"createInstance", &B::createInstance>("createInstance"));
};
using CheckBoxTable = CheckButtonTable<CheckBox, jsb::ui::prefix<"CheckBox">>;
using RadioButtonTable = CheckButtonTable<RadioButton, jsb::ui::prefix<"RadioButton">>;

// The base is CreateTable rather than Table, and no static rows are written here.
struct RadioButtonGroupTable : jsb::CreateTable<RadioButtonGroup, jsb::ui::prefix<"RadioButtonGroup">> {
    // Both selection methods list the button form before the index form, and the order should stay
    // the same in the two rows. For example, setSelectedButton(2) is refused by the button form,
    // since 2 is no object, and then selects by index 2.
    JSB_METHOD_ROWS(
        JSB_METHODS(removeRadioButton, isAllowedNoSelection, getSelectedButtonIndex, setAllowedNoSelection),
        // A button first; any value that is no object, an index.
        JSB_OVERLOADS(setSelectedButtonWithoutEvent, void(RadioButton*), void(int)),
        JSB_METHODS(removeAllRadioButtons, getRadioButtonByIndex, getNumberOfRadioButtons, addRadioButton),
        JSB_OVERLOADS(setSelectedButton, void(RadioButton*), void(int)),
        JSB_CTOR());
};

// --- ccui.Slider, ccui.LoadingBar, ccui.ImageView ---

Slider* createSlider(const std::string& bar, const std::string& ball, OptionalResType type) {
    // Both paths are required. A slider without images comes from the engine's own create without
    // arguments, listed as a second form in the static rows.
    return Slider::create(bar, ball, type.value_or(ResType::LOCAL));
}

void loadSlidBallTextures(Slider* self, const std::string& normal, OptionalPath pressed, OptionalPath disabled,
                          OptionalResType type) {
    // The call goes to the Slider member, not back to this function of the same name. Only the
    // normal ball image is required: one path "b.png" becomes ("b.png", "", "", LOCAL).
    self->loadSlidBallTextures(normal, pressed.value_or(""), disabled.value_or(""), type.value_or(ResType::LOCAL));
}

struct SliderTable : jsb::Table<Slider, jsb::ui::prefix<"Slider">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setMaxPercent, setPercent),
        JSB_METHOD(loadSlidBallTextureDisabled, &withResType<&Slider::loadSlidBallTextureDisabled>),
        JSB_METHOD(getMaxPercent),
        JSB_METHOD(loadSlidBallTextureNormal, &withResType<&Slider::loadSlidBallTextureNormal>),
        JSB_METHOD(loadBarTexture, &withResType<&Slider::loadBarTexture>),
        JSB_METHOD(loadProgressBarTexture, &withResType<&Slider::loadProgressBarTexture>),
        JSB_METHOD(loadSlidBallTextures, &loadSlidBallTextures),
        JSB_METHODS(setCapInsetProgressBarRebderer, setCapInsetsBarRenderer, getCapInsetsProgressBarRebderer,
                    setScale9Enabled, setZoomScale, setCapInsets, getZoomScale),
        JSB_METHOD(loadSlidBallTexturePressed, &withResType<&Slider::loadSlidBallTexturePressed>),
        JSB_METHODS(isScale9Enabled, getCapInsetsBarRenderer, getPercent),
        JSB_CTOR());
    // The name Slider::create alone stands for several overloads, so jsb::sig names the signature
    // whose address is wanted. createSlider answers two or three arguments, the engine's form
    // answers none.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, &createSlider, jsb::sig<Slider*()>(&Slider::create)),
        JSB_STATIC(createInstance));
};

// Two arguments are a path and a percentage: the resource-type form after it
// takes nothing the percentage form refuses.
LoadingBar* createBar(const std::string& texture, std::optional<float> percentage) {
    // A missing percentage starts the bar at 0. A number in second place is read as the
    // percentage, not as a resource type: create("bar.png", 1) gives a bar at 1 percent with the
    // engine's default type.
    return LoadingBar::create(texture, percentage.value_or(0));
}
LoadingBar* createBarOfType(const std::string& texture, ResType type) { return LoadingBar::create(texture, type, 0); }

struct LoadingBarTable : jsb::Table<LoadingBar, jsb::ui::prefix<"LoadingBar">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(setPercent),
        JSB_METHOD(loadTexture, &withResType<&LoadingBar::loadTexture>),
        JSB_METHODS(setDirection, setScale9Enabled, setCapInsets, getDirection, getCapInsets, isScale9Enabled,
                    getPercent),
        JSB_CTOR());
    // To choose the resource type a script passes all three arguments: path, type, percentage.
    // createBar stays first because it also serves the call with a path alone. The last form,
    // without arguments, gives a bar with no texture.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, &createBar, &createBarOfType,
                                jsb::sig<LoadingBar*(const std::string&, ResType, float)>(&LoadingBar::create),
                                jsb::sig<LoadingBar*()>(&LoadingBar::create)),
        JSB_STATIC(createInstance));
};

ImageView* createImageView(const std::string& file, OptionalResType type) {
    return ImageView::create(file, type.value_or(ResType::LOCAL));
}

// The file is required, while the resource type falls back to a local file. The table binds this
// under the script name `_init`, not `init`.
bool initImageView(ImageView* self, const std::string& file, OptionalResType type) {
    return self->init(file, type.value_or(ResType::LOCAL));
}

struct ImageViewTable : jsb::Table<ImageView, jsb::ui::prefix<"ImageView">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(loadTexture, &withResType<&ImageView::loadTexture>),
        // Hides the widget's `_init`.
        JSB_METHOD_AS("_init", init, &initImageView),
        JSB_METHODS(setScale9Enabled, setTextureRect, setCapInsets, getCapInsets, isScale9Enabled),
        JSB_CTOR());
    // createImageView takes one or two arguments, so the call without any needs the engine's empty
    // form as its own entry.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, &createImageView, jsb::sig<ImageView*()>(&ImageView::create)),
        JSB_STATIC(createInstance));
};

}  // namespace

// Each name listed here goes with a type above called by that name plus Table. That is why the two
// instantiations of CheckButtonTable are given the aliases CheckBoxTable and RadioButtonTable. A
// new class needs both its table type and an entry in this list.
JSB_CLASS_TABLES(js_cocos2dx_ui, Scale9Sprite, Button, AbstractCheckButton, CheckBox, RadioButton, RadioButtonGroup,
                 Slider, LoadingBar, ImageView)
