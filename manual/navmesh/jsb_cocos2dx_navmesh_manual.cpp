/*
 * Registers nothing: the call returns at once, leaving the global untouched.
 */
#include "jsb_cocos2dx_navmesh_manual.h"

void js_cocos2dx_navmesh_manual_registerAll(JSContext*, JS::HandleObject) {}
