#pragma once

// The engine's extension module in one include.
#include "extension/AssetsManagerEx.h"
#include "extension/Control.h"
#include "extension/ControlButton.h"
#include "extension/ControlPickers.h"
#include "extension/ControlPotentiometer.h"
#include "extension/ControlSlider.h"
#include "extension/ControlStepper.h"
#include "extension/ControlSwitch.h"
#include "extension/ScrollView.h"
#include "extension/TableView.h"
