#pragma once

// Hand-written natives of cc.Node, cc.Layer, cc.Scene, cc.LayerMultiplex,
// cc.Sprite, cc.SpriteBatchNode, cc.NodeGrid, cc.ClippingNode and cc.ComponentJS and
// the retain/release pair, in the groups the manual registration defines them in.

#include "2d/Node.h"
#include "base/Ref.h"
#include "cocos2d/cocos2d_specifics.h"

// Sets the host's inside-script-call flag: the engine reads (and resets) it
// as it sends the event that the call about to be made causes.
void markInsideScriptCall();

// Whether the stack has room for a life-cycle hook called from a script: its
// walk reaches the children's script overrides from inside this call, one
// nested call per level. Else "too much recursion" is pending, raised in the
// calling script before any work is done rather than inside the next
// override, where the script could not catch it.
bool roomForLifeCycleCall();

// A node life-cycle hook called from a script (usually through _super).
template <void (cocos2d::Node::*Hook)()>
void lifeCycleFromScript(cocos2d::Node* node) {
    if (!roomForLifeCycleCall()) return;
    markInsideScriptCall();
    (node->*Hook)();
}

// cleanup called from a script: the node's script schedules go too.
void cleanupFromScript(cocos2d::Node* node);

using NodeRows = jsb::Table<cocos2d::Node, "js_cocos2dx_Node">;

// The life-cycle methods: the host's event dispatch compares against them to
// see whether a script class overrides a hook. Arguments are ignored.
inline constexpr JSNative js_cocos2dx_Node_onEnter =
    NodeRows::native<"onEnter", &lifeCycleFromScript<&cocos2d::Node::onEnter>, jsb::Count::Ignored>;
inline constexpr JSNative js_cocos2dx_Node_onExit =
    NodeRows::native<"onExit", &lifeCycleFromScript<&cocos2d::Node::onExit>, jsb::Count::Ignored>;
inline constexpr JSNative js_cocos2dx_Node_onEnterTransitionDidFinish =
    NodeRows::native<"onEnterTransitionDidFinish", &lifeCycleFromScript<&cocos2d::Node::onEnterTransitionDidFinish>,
                     jsb::Count::Ignored>;
inline constexpr JSNative js_cocos2dx_Node_onExitTransitionDidStart =
    NodeRows::native<"onExitTransitionDidStart", &lifeCycleFromScript<&cocos2d::Node::onExitTransitionDidStart>,
                     jsb::Count::Ignored>;
inline constexpr JSNative js_cocos2dx_Node_cleanup =
    NodeRows::native<"cleanup", &cleanupFromScript, jsb::Count::Ignored>;

// retain and release from scripts, which count the references they take in
// the object's pairing: a release beyond them would take a reference the
// engine holds (a parent's, a cache's) and leave it pointing at a freed
// object, so it logs one line and does nothing.
void retainFromScript(cocos2d::Ref* object);
void releaseFromScript(cocos2d::Ref* object);
// Counts one reference of `object`, which must be paired, as the scripts':
// the one reference of an object made for them and not autoreleased.
void handToScripts(cocos2d::Ref* object);

// retain and release, on the prototypes of ten classes; arguments ignored.
inline constexpr JSNative js_cocos2dx_retain =
    jsb::method<"js_cocos2dx_retain", cocos2d::Ref, &retainFromScript, jsb::Count::Ignored>;
inline constexpr JSNative js_cocos2dx_release =
    jsb::method<"js_cocos2dx_release", cocos2d::Ref, &releaseFromScript, jsb::Count::Ignored>;
