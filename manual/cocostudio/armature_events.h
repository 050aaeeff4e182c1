#pragma once

#include <jsapi.h>

#include <string>

#include "bridge/callback_holders.h"
#include "cocostudio/CocoStudio.h"

// Forwards an armature's movement events, frame events and file loading
// progress to a script function, with the stored `this` (null when it is no
// object), in the main global's realm; what the function throws is reported
// by the host. Kept alive by whoever holds it: for the event setters, the
// animation's user-object dictionary, under "moveEvent" or "frameEvent".
class JSArmatureWrapper : public JSCallbackWrapper {
public:
    void forwardMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                              const std::string& movementID);
    void forwardFrameEvent(cocostudio::Bone* bone, const std::string& eventName, int originFrameIndex,
                           int currentFrameIndex);
    void forwardLoadProgress(float progress);

    // The native that stored the function (a name of static storage): what
    // calling a stored value that is no function raises is reported as its.
    void setStoredBy(const char* native) { _storedBy = native; }

private:
    template <std::size_t N, class Fill>
    void call(Fill fill);

    const char* _storedBy = nullptr;
};

// "setMovementEventCallFunc" and "setFrameEventCallFunc" of ccs.ArmatureAnimation.
bool js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp);
