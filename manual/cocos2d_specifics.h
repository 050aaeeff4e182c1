#pragma once

#include <jsapi.h>

// Evaluates `source` with `object` as its scope; undefined when it fails (the
// error is reported).
JS::Value evaluateScriptSnippet(JSContext* cx, JS::HandleObject object, const char* source);

// The namespace object `name` of `parent`, created as a plain object when the
// property is missing or holds no object.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject result);

// A fresh namespace object `name` on `parent`, replacing any earlier value.
void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result);

void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global);
