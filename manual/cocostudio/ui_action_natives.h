#pragma once

#include <jsapi.h>

// "initWithDictionaryEx" of ccs.ActionManager: (file name, JSON text, root
// node) loads the actions the text holds for that file.
bool js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp);
