/*
 * The registration function defined here has an empty body, so calling it publishes nothing.
 */
#include "jsb_cocos2dx_3d_manual.h"

void js_cocos2dx_3d_manual_registerAll(JSContext*, JS::HandleObject) {}
