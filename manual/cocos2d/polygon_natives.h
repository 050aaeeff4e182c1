#pragma once

// jsb.PolygonInfo and jsb.AutoPolygon, whose script objects own their
// natives, and the sprite natives that take a polygon.

#include <jsapi.h>

#include "cocos2d/cocos2d_specifics.h"

// Register the classes in `ns` (jsb).
void js_cocos2dx_PolygonInfo_register(JSContext* cx, JS::HandleObject ns);
void js_cocos2dx_AutoPolygon_register(JSContext* cx, JS::HandleObject ns);
