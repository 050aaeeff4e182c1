#pragma once

#include <jsapi.h>

// The hand-written natives of the armature data: the data manager's
// asynchronous loading, the records' fields as accessor properties, a
// collider body's vertices and a timeline frame's easing parameters.

// "addArmatureFileInfoAsync" of ccs.ArmatureDataManager.
bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
// "getCalculatedVertexList" of ccs.ColliderBody.
bool js_cocos2dx_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp);
// "getEasingParams" and "setEasingParams" of ccs.Frame.
bool js_cocos2dx_studio_Frame_getEasingParams(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_studio_Frame_setEasingParams(JSContext* cx, unsigned argc, JS::Value* vp);

// The accessor properties of ccs.BaseData, ccs.AnimationData,
// ccs.MovementData, ccs.ContourData and ccs.TextureData.
extern const JSPropertySpec kBaseDataProperties[];
extern const JSPropertySpec kAnimationDataProperties[];
extern const JSPropertySpec kMovementDataProperties[];
extern const JSPropertySpec kContourDataProperties[];
extern const JSPropertySpec kTextureDataProperties[];
