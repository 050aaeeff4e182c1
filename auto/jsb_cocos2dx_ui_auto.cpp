#include "jsb_cocos2dx_ui_auto.h"

#include "cocos2d.h"
#include "ui/CocosGUI.h"

// The UI module: its widget classes on `ccui`.
#define JSB_MODULE_ID js_cocos2dx_ui
#define JSB_MODULE_CLASSES "ui_classes.inc"
#define JSB_UI_CLASS JSB_CLASS
#define JSB_UI_FURTHER_BASE JSB_FURTHER_BASE
#include "register_module.inc"
#undef JSB_UI_CLASS
#undef JSB_UI_FURTHER_BASE
