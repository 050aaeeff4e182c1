#include "jsb_cocos2dx_studio_manual.h"

#include <typeinfo>

#include "armature_events.h"
#include "binder/binder.h"
#include "binder/hand_rows.h"
#include "ui_action_natives.h"

namespace {

constexpr JSFunctionSpec kArmatureAnimationFunctions[] = {
    JSB_NATIVE("setMovementEventCallFunc", js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc, 2),
    JSB_NATIVE("setFrameEventCallFunc", js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc, 2),
    JS_FS_END};

constexpr JSFunctionSpec kActionManagerFunctions[] = {
    JSB_NATIVE("initWithDictionaryEx", js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx, 3), JS_FS_END};

// In the order the natives are defined; those of the collider body, the
// data manager's asynchronous loading, the action manager, the timeline
// frame's easing and the data records' properties join in their places.
const jsb::HandRows kStudioRows[] = {
    jsb::onPrototype(typeid(cocostudio::ArmatureAnimation), kArmatureAnimationFunctions),
    jsb::onPrototype(typeid(cocostudio::ActionManagerEx), kActionManagerFunctions),
};

}  // namespace

void js_cocos2dx_studio_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kStudioRows);
}
