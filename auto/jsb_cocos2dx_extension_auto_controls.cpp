// The extension module's controls. The control base and the push button
// have their methods; the other controls are published with their parents,
// constructors and `extend`, and their methods and static functions are not
// bound yet.
#include "jsb_cocos2dx_extension_auto.h"

#include "ui/Scale9Sprite.h"

using namespace cocos2d::extension;
using cocos2d::Node;
using cocos2d::ui::Scale9Sprite;

namespace {

struct ControlTable : jsb::Table<Control, jsb::extension::prefix<"Control">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getState),
        JSB_METHOD(getTouchLocation),
        JSB_METHOD(hasVisibleParents),
        JSB_METHOD(isEnabled),
        JSB_METHOD(isHighlighted),
        JSB_METHOD(isSelected),
        JSB_METHOD(isTouchInside),
        JSB_METHOD(needsLayout),
        JSB_METHOD(sendActionsForControlEvents),
        JSB_METHOD(setEnabled),
        JSB_METHOD(setHighlighted),
        JSB_METHOD(setSelected),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ControlButtonTable : jsb::Table<ControlButton, jsb::extension::prefix<"ControlButton">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(doesAdjustBackgroundImage),
        JSB_METHOD(getBackgroundSprite),
        JSB_METHOD(getBackgroundSpriteForState),
        // Counted as an overloaded method: any other count gets the short message.
        JSB_OVERLOADS(getCurrentTitle, std::string() const),
        JSB_METHOD(getCurrentTitleColor),
        JSB_METHOD(getHorizontalOrigin),
        JSB_METHOD(getLabelAnchorPoint),
        JSB_METHOD(getPreferredSize),
        JSB_METHOD(getScaleRatio),
        JSB_METHOD(getTitleBMFontForState),
        JSB_METHOD(getTitleColorForState),
        JSB_METHOD(getTitleForState),
        JSB_METHOD(getTitleLabel),
        JSB_METHOD(getTitleLabelForState),
        JSB_METHOD(getTitleTTFForState),
        JSB_METHOD(getTitleTTFSizeForState),
        JSB_METHOD(getVerticalMargin),
        JSB_METHOD(getZoomOnTouchDown),
        JSB_METHOD(initWithBackgroundSprite),
        JSB_METHOD(initWithLabelAndBackgroundSprite),
        JSB_METHOD(initWithTitleAndFontNameAndFontSize),
        JSB_METHOD(isPushed),
        JSB_METHOD(setAdjustBackgroundImage),
        JSB_METHOD(setBackgroundSprite),
        JSB_METHOD(setBackgroundSpriteForState),
        JSB_METHOD(setBackgroundSpriteFrameForState),
        JSB_METHOD(setLabelAnchorPoint),
        JSB_METHOD(setMargins),
        JSB_METHOD(setPreferredSize),
        JSB_METHOD(setScaleRatio),
        JSB_METHOD(setTitleBMFontForState),
        JSB_METHOD(setTitleColorForState),
        JSB_METHOD(setTitleForState),
        JSB_METHOD(setTitleLabel),
        JSB_METHOD(setTitleLabelForState),
        JSB_METHOD(setTitleTTFForState),
        JSB_METHOD(setTitleTTFSizeForState),
        JSB_METHOD(setZoomOnTouchDown),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ControlButton*(), ControlButton*(Scale9Sprite*),
                             ControlButton*(Node*, Scale9Sprite*),
                             ControlButton*(const std::string&, const std::string&, float)),
        JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_extension_Control_tables = jsb::tablesOf<ControlTable>();
const jsb::ClassTables js_cocos2dx_extension_ControlButton_tables = jsb::tablesOf<ControlButtonTable>();

#define JSB_EXTENSION_NO_ROWS(Class) const jsb::ClassTables js_cocos2dx_extension_##Class##_tables = {jsb::kNoFunctions, nullptr};
JSB_EXTENSION_NO_ROWS(ControlColourPicker)
JSB_EXTENSION_NO_ROWS(ControlHuePicker)
JSB_EXTENSION_NO_ROWS(ControlPotentiometer)
JSB_EXTENSION_NO_ROWS(ControlSaturationBrightnessPicker)
JSB_EXTENSION_NO_ROWS(ControlSlider)
JSB_EXTENSION_NO_ROWS(ControlStepper)
JSB_EXTENSION_NO_ROWS(ControlSwitch)
#undef JSB_EXTENSION_NO_ROWS
