#include "armature_events.h"

#include "base/CCDictionary.h"
#include "base/KeepAlive.h"
#include "binder/errors.h"
#include "bridge/function_wrapper.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocostudio/studio_natives.h"
#include "host/scripting_core.h"

using namespace cocostudio;

template <std::size_t N, class Fill>
void JSArmatureWrapper::call(Fill fill) {
    if (!isArmed()) return;
    // The function may replace this holder, which frees it.
    cocos2d::KeepAlive<JSArmatureWrapper> keep(this);
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValue function(cx, getCallbackFunction());
        if (function.isNullOrUndefined()) return;
        JS::RootedValue thisValue(cx, getCallbackThis());
        if (!thisValue.isObject()) thisValue.setNull();
        JS::RootedValueArray<N> arguments(cx);
        fill(cx, arguments);
        JS::RootedValue ignored(cx);
        if (JS::Call(cx, thisValue, function, arguments, &ignored)) return;
        // The setters store whatever they are given. Calling what is no
        // function fails with no script line to blame, whatever runs the
        // engine: the native that stored it is named instead.
        if (!function.isObject() || !JS::IsCallable(&function.toObject())) reportPendingException(cx, _storedBy);
    });
}

void JSArmatureWrapper::forwardMovementEvent(Armature* armature, MovementEventType type,
                                             const std::string& movementID) {
    call<3>([&](JSContext* cx, JS::RootedValueArray<3>& arguments) {
        arguments[0].set(native_to_jsval(cx, armature));
        arguments[1].setInt32(static_cast<int32_t>(type));
        arguments[2].set(std_string_to_jsval(cx, movementID));
    });
}

void JSArmatureWrapper::forwardFrameEvent(Bone* bone, const std::string& eventName, int originFrameIndex,
                                          int currentFrameIndex) {
    call<4>([&](JSContext* cx, JS::RootedValueArray<4>& arguments) {
        arguments[0].set(native_to_jsval(cx, bone));
        arguments[1].set(std_string_to_jsval(cx, eventName));
        arguments[2].setInt32(originFrameIndex);
        arguments[3].setInt32(currentFrameIndex);
    });
}

void JSArmatureWrapper::forwardLoadProgress(float progress) {
    call<1>([&](JSContext*, JS::RootedValueArray<1>& arguments) {
        arguments[0].set(JS::CanonicalizedDoubleValue(static_cast<double>(progress)));
    });
}

namespace {

// The two setters differ in their slot, key and forwarding operation.
template <jsb::Name Native, jsb::Name Key, auto SetSlot, auto Forward>
bool setEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* animation = computedThisNative<ArmatureAnimation>(cx, args);
    if (!animation) return jsb::invalidNative(cx, {Native.text, "", kStudioManualSource});
    if (argc == 0) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    args.rval().setUndefined();
    // Null clears the slot, whatever follows it; the holder stays.
    if (args[0].isNull()) {
        (animation->*SetSlot)(nullptr);
        return true;
    }
    if (argc > 2) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    auto* wrapper = new JSArmatureWrapper();
    wrapper->autorelease();
    // A user object that is no dictionary (the engine's own use) is replaced:
    // the holder must be kept by something this native knows.
    auto* callbacks = dynamic_cast<cocos2d::__Dictionary*>(animation->getUserObject());
    if (!callbacks) {
        callbacks = cocos2d::__Dictionary::create();
        animation->setUserObject(callbacks);
    }
    // Releases the holder this one replaces; the slot holds that one only
    // until it is set below, and no script runs in between.
    callbacks->setObject(wrapper, Key.text);
    wrapper->setStoredBy(Native.text);
    wrapper->setCallbackFunction(args[0]);
    if (argc == 2) wrapper->setCallbackThis(args[1]);
    (animation->*SetSlot)([wrapper](auto&&... event) { (wrapper->*Forward)(event...); });
    return true;
}

}  // namespace

bool js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setEventCallFunc<"js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc", "moveEvent",
                            &ArmatureAnimation::setMovementEventCallFunc, &JSArmatureWrapper::forwardMovementEvent>(
        cx, argc, vp);
}

bool js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setEventCallFunc<"js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc", "frameEvent",
                            &ArmatureAnimation::setFrameEventCallFunc, &JSArmatureWrapper::forwardFrameEvent>(
        cx, argc, vp);
}
