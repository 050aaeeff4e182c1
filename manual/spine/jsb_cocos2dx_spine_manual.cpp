/*
 * A registration function with an empty body, leaving the global object untouched.
 */
#include "jsb_cocos2dx_spine_manual.h"

void js_cocos2dx_spine_manual_registerAll(JSContext*, JS::HandleObject) {}
