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

// The rows here are not repeated in the tables of the other controls below. Where a derived
// control overrides one of these methods, as the button does with setEnabled, the engine method is
// virtual, so a call through a Control pointer still runs the derived version.
struct ControlTable : jsb::CreateTable<Control, jsb::extension::prefix<"Control">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getState, getTouchLocation, hasVisibleParents, isEnabled, isHighlighted, isSelected,
                    isTouchInside, needsLayout, sendActionsForControlEvents, setEnabled, setHighlighted, setSelected));
};

// The const in getCurrentTitle's signature is part of the member function's type, so it selects
// the const form of the method. Dropping it would ask for a different overload.
struct ControlButtonTable : jsb::Table<ControlButton, jsb::extension::prefix<"ControlButton">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(doesAdjustBackgroundImage, getBackgroundSprite, getBackgroundSpriteForState),
        // Counted as an overloaded method: any other count gets the short message.
        JSB_OVERLOADS(getCurrentTitle, std::string() const),
        JSB_METHODS(getCurrentTitleColor, getHorizontalOrigin, getLabelAnchorPoint, getPreferredSize, getScaleRatio,
                    getTitleBMFontForState, getTitleColorForState, getTitleForState, getTitleLabel,
                    getTitleLabelForState, getTitleTTFForState, getTitleTTFSizeForState, getVerticalMargin,
                    getZoomOnTouchDown, initWithBackgroundSprite, initWithLabelAndBackgroundSprite,
                    initWithTitleAndFontNameAndFontSize, isPushed, setAdjustBackgroundImage, setBackgroundSprite,
                    setBackgroundSpriteForState, setBackgroundSpriteFrameForState, setLabelAnchorPoint, setMargins,
                    setPreferredSize, setScaleRatio, setTitleBMFontForState, setTitleColorForState, setTitleForState,
                    setTitleLabel, setTitleLabelForState, setTitleTTFForState, setTitleTTFSizeForState,
                    setZoomOnTouchDown));
    // The four signatures take 0, 1, 2 and 3 arguments, so the count alone decides and the order
    // of the list does not matter. Two arguments are a label node and a background, three are a
    // title, a font name and a font size. A further form with one of these counts would make the
    // order significant.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ControlButton*(), ControlButton*(Scale9Sprite*),
                             ControlButton*(Node*, Scale9Sprite*),
                             ControlButton*(const std::string&, const std::string&, float)));
};

struct ControlColourPickerTable : jsb::CreateTable<ControlColourPicker, jsb::extension::prefix<"ControlColourPicker">> {
    // The lower-case c in getcolourPicker and setcolourPicker is the engine's spelling. A row's
    // identifier names the C++ method, so correcting the case here would not compile.
    JSB_METHOD_ROWS(
        JSB_METHODS(colourSliderValueChanged, hueSliderValueChanged, getBackground, getHuePicker, getcolourPicker,
                    setBackground, setHuePicker, setcolourPicker));
};

// Hue can be written as well as read, both as a hue and as a percentage, and the background and
// slider can be replaced. The start position is fixed by initWithTargetAndPos and has a getter
// only.
struct ControlHuePickerTable : jsb::CreateTable<ControlHuePicker, jsb::extension::prefix<"ControlHuePicker">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(initWithTargetAndPos, getBackground, getHue, getHuePercentage, getSlider, getStartPos,
                    setBackground, setHue, setHuePercentage, setSlider));
};

// Apart from initWithTargetAndPos these rows are getters. Unlike the hue picker's table, this one
// gives a script no setter for its values, so saturation and brightness can be read here but not
// assigned.
struct ControlSaturationBrightnessPickerTable
    : jsb::CreateTable<ControlSaturationBrightnessPicker, jsb::extension::prefix<"ControlSaturationBrightnessPicker">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(initWithTargetAndPos, getBackground, getBrightness, getOverlay, getSaturation, getShadow,
                    getSlider, getStartPos));
};

struct ControlPotentiometerTable
    : jsb::CreateTable<ControlPotentiometer, jsb::extension::prefix<"ControlPotentiometer">> {
    // The underscores in the two long names belong to the engine's method names and have to stay,
    // since each identifier is also the C++ name being bound.
    JSB_METHOD_ROWS(
        JSB_METHODS(angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint, distanceBetweenPointAndPoint,
                    getMaximumValue, getMinimumValue, getPreviousLocation, getProgressTimer, getThumbSprite, getValue,
                    initWithTrackSprite_ProgressTimer_ThumbSprite, potentiometerBegan, potentiometerMoved,
                    potentiometerEnded, setMaximumValue, setMinimumValue, setPreviousLocation, setProgressTimer,
                    setThumbSprite, setValue));
};

// The two forms of initWithSprites differ in count, three sprites or four, the fourth being the
// selected thumb. The forms of create cannot be told apart that way: three and four arguments each
// have a sprite form and a file-name form, so there the order of the signatures matters and must
// be kept.
struct ControlSliderTable : jsb::Table<ControlSlider, jsb::extension::prefix<"ControlSlider">> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(initWithSprites, bool(Sprite*, Sprite*, Sprite*), bool(Sprite*, Sprite*, Sprite*, Sprite*)),
        JSB_METHODS(getBackgroundSprite, getMaximumAllowedValue, getMaximumValue, getMinimumAllowedValue,
                    getMinimumValue, getProgressSprite, getSelectedThumbSprite, getThumbSprite, getValue,
                    locationFromTouch, setBackgroundSprite, setMaximumAllowedValue, setMaximumValue,
                    setMinimumAllowedValue, setMinimumValue, setProgressSprite, setSelectedThumbSprite,
                    setThumbSprite, setValue));
    // By count, then the sprites before the file names with three arguments
    // and the file names before the sprites with four.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ControlSlider*(Sprite*, Sprite*, Sprite*),
                             ControlSlider*(const char*, const char*, const char*),
                             ControlSlider*(const char*, const char*, const char*, const char*),
                             ControlSlider*(Sprite*, Sprite*, Sprite*, Sprite*)));
};

// The limits, the step and the wrap flag have setters but no getters in these rows, so a script
// that needs them later has to remember what it set. Only the value and the continuous flag can be
// read back. setValueWithSendingEvent takes a second argument that says whether the change event
// is sent.
struct ControlStepperTable : jsb::CreateTable<ControlStepper, jsb::extension::prefix<"ControlStepper">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getMinusLabel, getMinusSprite, getPlusLabel, getPlusSprite, getValue,
                    initWithMinusSpriteAndPlusSprite, isContinuous, setMaximumValue, setMinimumValue, setMinusLabel,
                    setMinusSprite, setPlusLabel, setPlusSprite, setStepValue, setValue, setValueWithSendingEvent,
                    setWraps, startAutorepeat, stopAutorepeat, updateLayoutUsingTouchLocation));
};

// Both overloaded methods are settled by count. initWithMaskSprite takes four sprites, or the same
// four followed by two labels; five arguments, one label without the other, match neither
// signature. setOn takes the state, and optionally a second flag that asks for animation.
struct ControlSwitchTable : jsb::Table<ControlSwitch, jsb::extension::prefix<"ControlSwitch">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(hasMoved),
        JSB_OVERLOADS(initWithMaskSprite, bool(Sprite*, Sprite*, Sprite*, Sprite*),
                      bool(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)),
        JSB_METHODS(isOn, locationFromTouch),
        JSB_OVERLOADS(setOn, void(bool), void(bool, bool)));
    // The same two shapes as initWithMaskSprite, so a change to one list usually calls for the
    // same change in the other.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*),
                             ControlSwitch*(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)));
};

}  // namespace

// A table struct added above also needs its name in one of these lines or a constant written out
// like the next one, because nothing outside this file can name the struct.
JSB_CLASS_TABLES(js_cocos2dx_extension, Control, ControlButton, ControlColourPicker, ControlHuePicker)
const jsb::ClassTables js_cocos2dx_extension_ControlSaturationBrightnessPicker_tables =
    jsb::tablesOf<ControlSaturationBrightnessPickerTable>();
JSB_CLASS_TABLES(js_cocos2dx_extension, ControlPotentiometer, ControlSlider, ControlStepper, ControlSwitch)
