/*
 * Ties the hand-written studio natives to their script classes. Function tables built here, and
 * property tables defined with the armature data natives, are paired in kStudioRows with the
 * typeid of the C++ class whose prototype receives them. Registration then hands all the rows to
 * the binder in one call. Each function table must end in JS_FS_END, since the table carries no
 * count.
 */
#include "studio_natives.h"

#include <typeinfo>

#include "armature_data_natives.h"
#include "armature_events.h"
#include "binder/binder.h"
#include "binder/hand_rows.h"
#include "ui_action_natives.h"

namespace {

constexpr JSFunctionSpec kColliderBodyFunctions[] = {
    JSB_NATIVE("getCalculatedVertexList", js_cocos2dx_studio_ColliderBody_getCalculatedVertexList, 0),
    JS_FS_END};

// The natives also accept a lone function, leaving the callback's this unset; a null first
// argument clears the slot.
constexpr JSFunctionSpec kArmatureAnimationFunctions[] = {
    JSB_NATIVE("setMovementEventCallFunc", js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc, 2),
    JSB_NATIVE("setFrameEventCallFunc", js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc, 2),
    JS_FS_END};

// The 3 does not limit calls: the native takes one path or three, then the function and its this,
// so 3 or 5 arguments.
constexpr JSFunctionSpec kArmatureDataManagerFunctions[] = {
    JSB_NATIVE("addArmatureFileInfoAsync", jsb_Animation_addArmatureFileInfoAsyncCallFunc, 3),
    JS_FS_END};

constexpr JSFunctionSpec kActionManagerFunctions[] = {
    JSB_NATIVE("initWithDictionaryEx", js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx, 3), JS_FS_END};

// Both natives check their argument count exactly, and the getter returns a new array, so editing
// it leaves the frame unchanged.
constexpr JSFunctionSpec kFrameFunctions[] = {
    JSB_NATIVE("setEasingParams", js_cocos2dx_studio_Frame_setEasingParams, 1),
    JSB_NATIVE("getEasingParams", js_cocos2dx_studio_Frame_getEasingParams, 0),
    JS_FS_END};

// In the order the natives are defined.
const jsb::HandRows kStudioRows[] = {
    jsb::onPrototype(typeid(cocostudio::ColliderBody), kColliderBodyFunctions),
    jsb::onPrototype(typeid(cocostudio::ArmatureAnimation), kArmatureAnimationFunctions),
    jsb::onPrototype(typeid(cocostudio::ArmatureDataManager), kArmatureDataManagerFunctions),
    jsb::onPrototype(typeid(cocostudio::ActionManagerEx), kActionManagerFunctions),
    jsb::onPrototype(typeid(cocostudio::timeline::Frame), kFrameFunctions),
    jsb::onPrototypeProperties(typeid(cocostudio::BaseData), kBaseDataProperties),
    jsb::onPrototypeProperties(typeid(cocostudio::AnimationData), kAnimationDataProperties),
    jsb::onPrototypeProperties(typeid(cocostudio::MovementData), kMovementDataProperties),
    jsb::onPrototypeProperties(typeid(cocostudio::ContourData), kContourDataProperties),
    jsb::onPrototypeProperties(typeid(cocostudio::TextureData), kTextureDataProperties),
};

}  // namespace

void js_cocos2dx_studio_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kStudioRows);
}
