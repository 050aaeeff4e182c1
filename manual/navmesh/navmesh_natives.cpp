#include "navmesh_natives.h"

#include <memory>

#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "bridge/function_wrapper.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "jsb_cocos2dx_navmesh_auto.h"

using cocos2d::NavMeshAgent;
using cocos2d::Vec3;

namespace {

const char kSourceFile[] = "..\\manual\\navmesh\\jsb_cocos2dx_navmesh_manual";
constexpr const char* kMove = "jsb_cocos2dx_navmesh_NavMeshAgent_move";

// The engine's move callback: calls the script function with the agent's
// object (found, or made, through the bridge at each call) and the number
// the engine passes, `this` being the object "move" was called on. The
// wrapper goes with the last copy of the callback the engine keeps.
NavMeshAgent::MoveCallback moveCallback(std::shared_ptr<JSFunctionWrapper> wrapper) {
    return [wrapper = std::move(wrapper)](NavMeshAgent* agent, float value) {
        if (!wrapper->isArmed()) return;
        // What the function throws, or calling a value that is no function,
        // is reported as the entry ends; the engine goes on.
        runAsEngineEntry([&](JSContext* cx) {
            JS::RootedValueArray<2> args(cx);
            args[0].set(agent ? native_to_jsval(cx, agent) : JS::NullValue());
            args[1].setNumber(JS::CanonicalizeNaN(static_cast<double>(value)));
            JS::RootedValue ignored(cx);
            (void)wrapper->invoke(args, &ignored);
        });
    };
}

bool jsb_cocos2dx_navmesh_NavMeshAgent_move(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    NavMeshAgent* agent = computedThisNative<NavMeshAgent>(cx, args, &thisObj);
    if (!agent) return jsb::invalidNative(cx, {kMove, "", kSourceFile});
    if (argc != 1 && argc != 2) return jsb::wrongCount(cx, jsb::quiet(kMove), argc, {1, 2});
    Vec3 destination;
    if (!jsval_to_Vec3(cx, args[0], &destination)) return jsb::argumentError(cx, {kMove, kMove, kSourceFile});
    // Reading the destination can run a script that frees the agent.
    if (!jsb::stillPaired(thisObj.get(), agent)) return jsb::invalidNative(cx, {kMove, "", kSourceFile});
    cocos2d::KeepAlive keep(agent);
    if (argc == 1) {
        agent->move(destination);
    } else {
        agent->move(destination, moveCallback(std::make_shared<JSFunctionWrapper>(cx, thisObj, args[1])));
    }
    return true;
}

constexpr JSFunctionSpec kAgentRows[] = {
    JS_FN("move", jsb_cocos2dx_navmesh_NavMeshAgent_move, 2, jsb::kMethodAttrs),
    JS_FS_END,
};

const jsb::HandRows kNavMeshRows[] = {
    jsb::onPrototype(typeid(NavMeshAgent), kAgentRows),
};

}  // namespace

void js_cocos2dx_navmesh_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kNavMeshRows);
}
