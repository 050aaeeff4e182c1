#include "jsb_cocos2dx_studio_manual.h"

void js_cocos2dx_studio_manual_registerAll(JSContext*, JS::HandleObject) {}
