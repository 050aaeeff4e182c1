// The extension module's controls: the control base, the push button, the
// colour pickers, the potentiometer, the slider, the stepper and the switch.
#include "class_tables.h"
#include "jsb_cocos2dx_extension_auto.h"

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "ui/Scale9Sprite.h"

using namespace cocos2d::extension;
using cocos2d::Label;
using cocos2d::Node;
using cocos2d::Sprite;
using cocos2d::ui::Scale9Sprite;

namespace {

struct ControlTable : jsb::CreateTable<Control, jsb::extension::prefix<"Control">> {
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

struct ControlColourPickerTable : jsb::CreateTable<ControlColourPicker, jsb::extension::prefix<"ControlColourPicker">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(colourSliderValueChanged),
        JSB_METHOD(hueSliderValueChanged),
        JSB_METHOD(getBackground),
        JSB_METHOD(getHuePicker),
        JSB_METHOD(getcolourPicker),
        JSB_METHOD(setBackground),
        JSB_METHOD(setHuePicker),
        JSB_METHOD(setcolourPicker),
        JS_FS_END};
};

struct ControlHuePickerTable : jsb::CreateTable<ControlHuePicker, jsb::extension::prefix<"ControlHuePicker">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithTargetAndPos),
        JSB_METHOD(getBackground),
        JSB_METHOD(getHue),
        JSB_METHOD(getHuePercentage),
        JSB_METHOD(getSlider),
        JSB_METHOD(getStartPos),
        JSB_METHOD(setBackground),
        JSB_METHOD(setHue),
        JSB_METHOD(setHuePercentage),
        JSB_METHOD(setSlider),
        JS_FS_END};
};

struct ControlSaturationBrightnessPickerTable
    : jsb::CreateTable<ControlSaturationBrightnessPicker, jsb::extension::prefix<"ControlSaturationBrightnessPicker">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithTargetAndPos),
        JSB_METHOD(getBackground),
        JSB_METHOD(getBrightness),
        JSB_METHOD(getOverlay),
        JSB_METHOD(getSaturation),
        JSB_METHOD(getShadow),
        JSB_METHOD(getSlider),
        JSB_METHOD(getStartPos),
        JS_FS_END};
};

struct ControlPotentiometerTable
    : jsb::CreateTable<ControlPotentiometer, jsb::extension::prefix<"ControlPotentiometer">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint),
        JSB_METHOD(distanceBetweenPointAndPoint),
        JSB_METHOD(getMaximumValue),
        JSB_METHOD(getMinimumValue),
        JSB_METHOD(getPreviousLocation),
        JSB_METHOD(getProgressTimer),
        JSB_METHOD(getThumbSprite),
        JSB_METHOD(getValue),
        JSB_METHOD(initWithTrackSprite_ProgressTimer_ThumbSprite),
        JSB_METHOD(potentiometerBegan),
        JSB_METHOD(potentiometerMoved),
        JSB_METHOD(potentiometerEnded),
        JSB_METHOD(setMaximumValue),
        JSB_METHOD(setMinimumValue),
        JSB_METHOD(setPreviousLocation),
        JSB_METHOD(setProgressTimer),
        JSB_METHOD(setThumbSprite),
        JSB_METHOD(setValue),
        JS_FS_END};
};

struct ControlSliderTable : jsb::Table<ControlSlider, jsb::extension::prefix<"ControlSlider">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithSprites, bool(Sprite*, Sprite*, Sprite*), bool(Sprite*, Sprite*, Sprite*, Sprite*)),
        JSB_METHOD(getBackgroundSprite),
        JSB_METHOD(getMaximumAllowedValue),
        JSB_METHOD(getMaximumValue),
        JSB_METHOD(getMinimumAllowedValue),
        JSB_METHOD(getMinimumValue),
        JSB_METHOD(getProgressSprite),
        JSB_METHOD(getSelectedThumbSprite),
        JSB_METHOD(getThumbSprite),
        JSB_METHOD(getValue),
        JSB_METHOD(locationFromTouch),
        JSB_METHOD(setBackgroundSprite),
        JSB_METHOD(setMaximumAllowedValue),
        JSB_METHOD(setMaximumValue),
        JSB_METHOD(setMinimumAllowedValue),
        JSB_METHOD(setMinimumValue),
        JSB_METHOD(setProgressSprite),
        JSB_METHOD(setSelectedThumbSprite),
        JSB_METHOD(setThumbSprite),
        JSB_METHOD(setValue),
        JS_FS_END};
    // By count, then the sprites before the file names with three arguments
    // and the file names before the sprites with four.
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ControlSlider*(Sprite*, Sprite*, Sprite*),
                             ControlSlider*(const char*, const char*, const char*),
                             ControlSlider*(const char*, const char*, const char*, const char*),
                             ControlSlider*(Sprite*, Sprite*, Sprite*, Sprite*)),
        JS_FS_END};
};

struct ControlStepperTable : jsb::CreateTable<ControlStepper, jsb::extension::prefix<"ControlStepper">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getMinusLabel),
        JSB_METHOD(getMinusSprite),
        JSB_METHOD(getPlusLabel),
        JSB_METHOD(getPlusSprite),
        JSB_METHOD(getValue),
        JSB_METHOD(initWithMinusSpriteAndPlusSprite),
        JSB_METHOD(isContinuous),
        JSB_METHOD(setMaximumValue),
        JSB_METHOD(setMinimumValue),
        JSB_METHOD(setMinusLabel),
        JSB_METHOD(setMinusSprite),
        JSB_METHOD(setPlusLabel),
        JSB_METHOD(setPlusSprite),
        JSB_METHOD(setStepValue),
        JSB_METHOD(setValue),
        JSB_METHOD(setValueWithSendingEvent),
        JSB_METHOD(setWraps),
        JSB_METHOD(startAutorepeat),
        JSB_METHOD(stopAutorepeat),
        JSB_METHOD(updateLayoutUsingTouchLocation),
        JS_FS_END};
};

struct ControlSwitchTable : jsb::Table<ControlSwitch, jsb::extension::prefix<"ControlSwitch">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(hasMoved),
        JSB_OVERLOADS(initWithMaskSprite, bool(Sprite*, Sprite*, Sprite*, Sprite*),
                      bool(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)),
        JSB_METHOD(isOn),
        JSB_METHOD(locationFromTouch),
        JSB_OVERLOADS(setOn, void(bool), void(bool, bool)),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*),
                             ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_extension, Control, ControlButton, ControlColourPicker, ControlHuePicker)
const jsb::ClassTables js_cocos2dx_extension_ControlSaturationBrightnessPicker_tables =
    jsb::tablesOf<ControlSaturationBrightnessPickerTable>();
JSB_CLASS_TABLES(js_cocos2dx_extension, ControlPotentiometer, ControlSlider, ControlStepper, ControlSwitch)
