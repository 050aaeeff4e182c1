#pragma once

// cc.EventKeyboard (scripts make key events with `new`), the touches of
// cc.EventTouch, console.log and the global garbageCollect.

#include <jsapi.h>

#include "cocos2d/cocos2d_specifics.h"

// Registers cc.EventKeyboard in `ns` (cc), after cc.Event.
void js_cocos2dx_EventKeyboard_register(JSContext* cx, JS::HandleObject ns);
