#pragma once

#include "2d/Layer.h"

namespace cocos2d {
namespace extension {

// The control widgets: layers that will answer touches with control events.
// Here they are the engine's types and inheritance alone; what each control
// draws and does is not built yet.
class Control : public Layer {
public:
    Control() = default;
};

class ControlButton : public Control {};
class ControlColourPicker : public Control {};
class ControlHuePicker : public Control {};
class ControlPotentiometer : public Control {};
class ControlSaturationBrightnessPicker : public Control {};
class ControlSlider : public Control {};
class ControlStepper : public Control {};
class ControlSwitch : public Control {};

} // namespace extension
} // namespace cocos2d
