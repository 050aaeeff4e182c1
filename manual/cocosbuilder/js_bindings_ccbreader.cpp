/*
 * Keeps the CocosBuilder registration entry point callable while its empty body defines nothing.
 */
#include "js_bindings_ccbreader.h"

void js_cocos2dx_builder_manual_registerAll(JSContext*, JS::HandleObject) {}
