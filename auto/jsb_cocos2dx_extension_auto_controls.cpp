// The extension module's control and assets-manager classes: published with
// their parents, constructors and `extend`; their methods and static
// functions are not bound yet.
#include "jsb_cocos2dx_extension_auto.h"

#define JSB_EXTENSION_NO_ROWS(Class) const jsb::ClassTables js_cocos2dx_extension_##Class##_tables = {jsb::kNoFunctions, nullptr};
JSB_EXTENSION_NO_ROWS(AssetsManagerEx)
JSB_EXTENSION_NO_ROWS(Manifest)
JSB_EXTENSION_NO_ROWS(EventAssetsManagerEx)
JSB_EXTENSION_NO_ROWS(EventListenerAssetsManagerEx)
JSB_EXTENSION_NO_ROWS(Control)
JSB_EXTENSION_NO_ROWS(ControlButton)
JSB_EXTENSION_NO_ROWS(ControlColourPicker)
JSB_EXTENSION_NO_ROWS(ControlHuePicker)
JSB_EXTENSION_NO_ROWS(ControlPotentiometer)
JSB_EXTENSION_NO_ROWS(ControlSaturationBrightnessPicker)
JSB_EXTENSION_NO_ROWS(ControlSlider)
JSB_EXTENSION_NO_ROWS(ControlStepper)
JSB_EXTENSION_NO_ROWS(ControlSwitch)
#undef JSB_EXTENSION_NO_ROWS
