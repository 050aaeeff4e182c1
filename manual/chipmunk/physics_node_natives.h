#pragma once

// cc.PhysicsSprite and cc.PhysicsDebugNode: the engine's physics nodes,
// paired with their JS objects as every engine object is. Their body and
// space cross over as cp.Body objects or as handles.

#include <jsapi.h>

// Publishes cc.PhysicsSprite (a cc.Sprite that scripts may extend) on `cc`.
void JSPROXY_CCPhysicsSprite_register(JSContext* cx, JS::HandleObject cc);
// Publishes the debug node (a cc.DrawNode) on `cc` under `name`, a string of
// static storage.
void JSB_CCPhysicsDebugNode_register(JSContext* cx, JS::HandleObject cc, const char* name);
