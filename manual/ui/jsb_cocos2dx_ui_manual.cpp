/*
 * Defines a registration entry point that publishes nothing to script.
 */
#include "jsb_cocos2dx_ui_manual.h"

void js_cocos2dx_ui_manual_registerAll(JSContext*, JS::HandleObject) {}
