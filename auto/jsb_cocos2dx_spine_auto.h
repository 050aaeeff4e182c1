#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "module_registration.h"
#include "spine/SkeletonAnimation.h"
#include "spine/spine_natives.h"

// The spine module: its classes on `sp`.
#define JSB_MODULE_ID js_cocos2dx_spine
#define JSB_MODULE_CLASSES "spine_classes.inc"
#define JSB_MODULE_NAMESPACE sp
#include "declare_module.inc"

namespace jsb {

// Runtime records scripts cannot hand back: skeleton data, the event a
// state reports and a track entry reach scripts only as plain copies, so the
// rows taking them always fail and never reach the runtime.
JSB_NO_CONVERSION(spine::SkeletonData*)
JSB_NO_CONVERSION(spine::Event*)
JSB_NO_CONVERSION(spine::TrackEntry*)

// Runtime records given to scripts: plain copies, made afresh each time.
template <>
struct Result<spine::Skeleton*> {
    static JS::Value to(JSContext* cx, spine::Skeleton* skeleton) { return SpineSkeleton_to_jsval(cx, skeleton); }
};
template <>
struct Result<spine::AnimationState*> {
    static JS::Value to(JSContext* cx, spine::AnimationState* state) { return SpineAnimationState_to_jsval(cx, state); }
};
// The event listener's second argument.
template <>
struct Result<spine::Event*> {
    static JS::Value to(JSContext* cx, spine::Event* event) { return SpineEvent_to_jsval(cx, event); }
};

}  // namespace jsb
