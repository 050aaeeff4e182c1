/*
 * Lets scripts load CocosBuilder documents and hear when an animation ends. Creating a reader also
 * registers a loader whose nodes are callback proxies, and a proxy answers selector look-ups with
 * its own forwarders. When a menu item or control fires, the forwarder calls the method with the
 * remembered name on the proxy's script owner. Separately, an animation manager gets a wrapper
 * that calls a script function on completion. Both routes into script do nothing without a
 * runtime, and both keep the calling object alive through the call.
 */
#include "ccbreader_natives.h"

#include <new>

#include "base/KeepAlive.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "host/scripting_core.h"

using namespace cocos2d;
using namespace cocosbuilder;

// --- the callback proxy ------------------------------------------------------------------

void ScriptValueRoot::set(JS::HandleValue value) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!host->hasRuntime()) return;
    _value.reset();
    _value.emplace(host->mainContext(), value);
}

CCBScriptCallbackProxy* CCBScriptCallbackProxy::create() {
    auto* proxy = new (std::nothrow) CCBScriptCallbackProxy();
    if (!proxy) return nullptr;
    if (!proxy->init()) {
        // A new object starts with one reference, so this release destroys it. On success that
        // same reference goes to the autorelease pool, and a caller that keeps the proxy has to
        // retain it.
        proxy->release();
        return nullptr;
    }
    proxy->autorelease();
    return proxy;
}

void CCBScriptCallbackProxy::nodeLoaded(Node*, NodeLoader*) {}

CCBSelectorResolver* CCBScriptCallbackProxy::cloneResolver() {
    auto* clone = new (std::nothrow) CCBScriptCallbackProxy();
    if (!clone) return nullptr;
    ScriptingCore* host = ScriptingCore::getInstance();
    // Rooting the copied owner needs a context. With no runtime the clone's owner stays undefined,
    // and its forwarders call nothing.
    if (host->hasRuntime()) {
        JS::RootedValue owner(host->mainContext(), getJSOwner());
        clone->setJSOwner(owner);
    }
    return clone;
}

namespace {
// The selector name with every ":" taken out.
std::string withoutColons(const char* name) {
    std::string out = name ? name : "";
    // The search starts over after each removal: "onPress:sender:" loses the colon at 7, then the
    // one at 13, and becomes "onPresssender".
    for (std::size_t at = out.find(':'); at != std::string::npos; at = out.find(':')) out.erase(at, 1);
    return out;
}
}  // namespace

// The returned handler is the same for every name; only _callbackName tells them apart. Resolving
// "onA:" and then "onB:" on one proxy makes both items call onB, and a control selector resolved
// in between or later overwrites the same field.
SEL_MenuHandler CCBScriptCallbackProxy::resolveMenuItemSelector(Ref*, const char* selectorName) {
    _callbackName = withoutColons(selectorName);
    return static_cast<SEL_MenuHandler>(&CCBScriptCallbackProxy::forwardMenuItemCallback);
}

SEL_CCControlHandler CCBScriptCallbackProxy::resolveControlSelector(Ref*, const char* selectorName) {
    _callbackName = withoutColons(selectorName);
    return static_cast<SEL_CCControlHandler>(&CCBScriptCallbackProxy::forwardControlCallback);
}

// Reports the variable as taken but keeps nothing: the node is neither stored nor retained here.
bool CCBScriptCallbackProxy::assignMemberVariable(Ref*, const char*, Node*) { return true; }

void CCBScriptCallbackProxy::setCallbackName(const char* name) { _callbackName = name ? name : ""; }

// The sender is dropped, so the script method runs without arguments; forwardControlCallback drops
// the event type as well.
void CCBScriptCallbackProxy::forwardMenuItemCallback(Ref*) { forward(); }

void CCBScriptCallbackProxy::forwardControlCallback(Ref*, extension::Control::EventType) { forward(); }

void CCBScriptCallbackProxy::forward() {
    ScriptingCore* host = ScriptingCore::getInstance();
    // An owner that is not an object is the normal state until setJSOwner is called, so it is
    // passed over without an error.
    if (!host->hasRuntime() || !getJSOwner().isObject()) return;
    // The owner's method may drop the proxy, or resolve another name.
    KeepAlive keep(this);
    // Copied because the call gets a pointer into the string, and resolving a selector meanwhile
    // would overwrite the member.
    const std::string name = _callbackName;
    AutoEngineEntry entry(host);
    JS::RootedValue owner(host->mainContext(), getJSOwner());
    host->callFunctionOnOwner(owner, name.c_str(), JS::HandleValueArray::empty());
}

// --- the layer loader ----------------------------------------------------------------------

JSLayerLoader* JSLayerLoader::create() {
    auto* loader = new (std::nothrow) JSLayerLoader();
    if (loader) loader->autorelease();
    return loader;
}

Node* JSLayerLoader::createNode(Node*, CCBReader*) { return CCBScriptCallbackProxy::create(); }

// --- the completion callback ------------------------------------------------------------------

void JSCCBAnimationWrapper::forwardAnimationCompleted() {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!host->hasRuntime()) return;
    const JS::Value function = getCallbackFunction(), thisValue = getCallbackThis();
    // Null counts as unset too, so a script can pass null as the function to have completion call
    // nothing.
    if (function.isNullOrUndefined() || thisValue.isNullOrUndefined()) return;
    // The function may set another callback, which lets this one go.
    KeepAlive keep(this);
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    JS::RootedValue f(cx, function), self(cx, thisValue), result(cx);
    (void)JS::Call(cx, self, f, JS::HandleValueArray::empty(), &result);
}

// --- the natives ----------------------------------------------------------------------------------

namespace {

constexpr jsb::Site kCreateSite{"js_cocos2dx_CCBReader_create", "", kBuilderManualSource};
constexpr jsb::Site kLoadSite{"js_cocos2dx_CCBReader_readNodeGraphFromFile", "", kBuilderManualSource};
constexpr jsb::Site kLoadSceneSite{"js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile", "",
                                   kBuilderManualSource};
constexpr jsb::Site kCompletedSite{"js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback", "",
                                   kBuilderManualSource};

// "Invalid Native Object" without log lines, whatever was pending.
bool noNative(JSContext* cx) {
    JS_ClearPendingException(cx);
    return jsb::invalidNative(cx, jsb::quiet());
}

bool js_cocos2dx_CCBReader_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    // Every reader registers a loader of its own for "" (the library keeps it).
    if (JSLayerLoader* loader = JSLayerLoader::create()) library->registerNodeLoader("", loader);
    auto* reader = new (std::nothrow) CCBReader(library, nullptr, nullptr, nullptr);
    if (!reader) {
        args.rval().setNull();
        return true;
    }
    reader->autorelease();
    args.rval().set(native_to_jsval(cx, reader));
    return true;
}

// What "load" and "loadScene" share: `this` a reader; (file[, owner[, parent size]]).
// A scene read needs an owner with a native object when one is given.
template <class Result>
bool readDocument(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site, bool ownerRequired,
                  Result* (*read)(CCBReader*, const char*, Ref*, const Size*)) {
    // The order matters: `this` and the argument count are checked before anything is converted,
    // and the size comes last because converting it can run script. Every native pointer found
    // before that step is looked up again after it.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx);
    CCBReader* reader = computedThisNative<CCBReader>(cx, args, &self);
    if (!reader) return noNative(cx);
    if (argc < 1 || argc > 3) return jsb::endScript(cx, site, "it takes 1 to 3 arguments, not " + std::to_string(argc));
    std::string file;
    if (!jsval_to_std_string(cx, args[0], &file)) return jsb::argumentError(cx, site);
    auto ownerOf = [&]() -> Ref* {
        return argc >= 2 && args[1].isObject() ? jsb::pairedNative<Ref>(&args[1].toObject()) : nullptr;
    };
    // Refuses early, before the size is converted. loadScene(file, null) ends here, while
    // load(file, null) goes on with a null owner; loadScene(file) passes too, as no owner was
    // given.
    if (ownerRequired && argc >= 2 && !ownerOf()) return noNative(cx);
    Size size;
    if (argc == 3 && !jsval_to_Size(cx, args[2], &size)) return jsb::argumentError(cx, site);
    // Reading the size may have run a script that freed the reader or the owner.
    if (computedThisNative<CCBReader>(cx, args) != reader) return noNative(cx);
    Ref* owner = ownerOf();
    if (ownerRequired && argc >= 2 && !owner) return noNative(cx);
    // Both are held until the function returns, which covers the read and the conversion of its
    // result.
    KeepAlive keepReader(reader);
    KeepAlive keepOwner(owner);
    Result* result = read(reader, file.c_str(), owner, argc == 3 ? &size : nullptr);
    args.rval().set(native_to_jsval(cx, result));
    return true;
}

// Folds the overloads with and without a parent size into one signature, so that readDocument can
// take either kind of read as a plain function pointer; a null size selects the shorter overload.
Node* readNode(CCBReader* reader, const char* file, Ref* owner, const Size* size) {
    return size ? reader->readNodeGraphFromFile(file, owner, *size) : reader->readNodeGraphFromFile(file, owner);
}

Scene* readScene(CCBReader* reader, const char* file, Ref* owner, const Size* size) {
    return size ? reader->createSceneWithNodeGraphFromFile(file, owner, *size)
                : reader->createSceneWithNodeGraphFromFile(file, owner);
}

bool js_cocos2dx_CCBReader_readNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    return readDocument<Node>(cx, argc, vp, kLoadSite, false, &readNode);
}

bool js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    return readDocument<Scene>(cx, argc, vp, kLoadSceneSite, true, &readScene);
}

bool js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Checked before `this`, so a call without arguments gets this error even on an object that
    // has no native.
    if (argc == 0) return jsb::endScript(cx, kCompletedSite, "it takes a this-object and a function, and got none");
    JS::RootedObject self(cx);
    CCBAnimationManager* manager = computedThisNative<CCBAnimationManager>(cx, args, &self);
    if (!manager) return noNative(cx);
    // Each call makes a new wrapper instead of changing the one in use, so a completion already
    // running keeps its own function and target.
    auto* wrapper = new JSCCBAnimationWrapper();
    wrapper->autorelease();
    wrapper->setCallbackThis(args[0]);
    if (argc >= 2) wrapper->setCallbackFunction(args[1]);
    // The manager holds its completion target, and so the wrapper.
    manager->setAnimationCompletedCallback(wrapper,
                                           static_cast<SEL_CallFunc>(&JSCCBAnimationWrapper::forwardAnimationCompleted));
    // The this-object first, then the function: the order of the arguments,
    // not that of setCallbackReservedSlots. Undefined is written too.
    JS::RootedValue function(cx, argc >= 2 ? args[1] : JS::UndefinedValue());
    (void)setReservedSlotChecked(self, 0, args[0]);
    (void)setReservedSlotChecked(self, 1, function);
    args.rval().setUndefined();
    return true;
}

// The 2 only sets each function's script-visible `length`. The natives count their own arguments:
// loadScene takes 1 to 3, and create reads none. The row with a null class name ends the table.
constexpr StaticRow kReaderStatics[] = {
    {"_Reader", JS_FN("create", js_cocos2dx_CCBReader_create, 2, 0)},
    {"_Reader", JS_FN("loadScene", js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile, 2, 0)},
    {nullptr, JS_FS_END}};
constexpr JSFunctionSpec kReaderFunctions[] = {
    JS_FN("load", js_cocos2dx_CCBReader_readNodeGraphFromFile, 2, 0),
    JS_FS_END};
constexpr JSFunctionSpec kAnimationManagerFunctions[] = {
    JS_FN("setCompletedAnimationCallback", js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback, 2, 0),
    JS_FS_END};

// In the order they are defined; all read-only and permanent.
const jsb::HandRows kBuilderRows[] = {
    jsb::onConstructors(kReaderStatics, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(CCBReader), kReaderFunctions, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(CCBAnimationManager), kAnimationManagerFunctions, jsb::kStaticAttrs),
};

}  // namespace

// Belongs after the registration of the classes themselves, since the rows go onto their
// constructors and prototypes.
void js_cocos2dx_builder_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kBuilderRows);
}
