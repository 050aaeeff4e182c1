/*
 * Supplies the extension registration entry point as an empty function, so calling it changes
 * nothing.
 */
#include "jsb_cocos2dx_extension_manual.h"

void js_cocos2dx_extension_manual_registerAll(JSContext*, JS::HandleObject) {}
