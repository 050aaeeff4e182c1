#include "extension/control_targets.h"

#include "base/Console.h"
#include "base/KeepAlive.h"
#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "bridge/callback_holders.h"
#include "bridge/function_wrapper.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "extension/extension_natives.h"

using cocos2d::KeepAlive;
using cocos2d::Ref;
using cocos2d::extension::Control;

// --- the registrations -------------------------------------------------------------

JSB_ControlButtonTarget::Table& JSB_ControlButtonTarget::table() {
    // Never destroyed: a control may free its targets after static
    // destructors ran.
    static Table* listed = new Table();
    return *listed;
}

JSB_ControlButtonTarget::JSB_ControlButtonTarget(const Control* control, void* targetKey, void* functionKey,
                                                 int mask)
    : _mask(mask), _control(control), _functionKey(functionKey) {
    // Behind the entries of the same key: they are searched in the order
    // they were added.
    _entry = table().emplace(targetKey, this);
    _listed = true;
}

JSB_ControlButtonTarget::~JSB_ControlButtonTarget() {
    unlist();
    _callback.reset();
}

void JSB_ControlButtonTarget::unlist() {
    if (!_listed) return;
    table().erase(_entry);
    _listed = false;
}

std::size_t JSB_ControlButtonTarget::listedCount() { return table().size(); }

JSB_ControlButtonTarget* JSB_ControlButtonTarget::find(const Control* control, void* targetKey, void* functionKey,
                                                       int mask) {
    auto [at, end] = table().equal_range(targetKey);
    for (; at != end; ++at) {
        JSB_ControlButtonTarget* t = at->second;
        if (t->_control == control && t->_functionKey == functionKey && t->_mask == mask) return t;
    }
    return nullptr;
}

void JSB_ControlButtonTarget::setJSCallback(JSContext* cx, JS::HandleValue function, JS::HandleObject target) {
    // The wrapper held goes first, with its roots.
    _callback.reset();
    _callback = std::make_unique<JSFunctionWrapper>(cx, target, function);
}

void JSB_ControlButtonTarget::forwardControlEvent(Ref* sender, Control::EventType event) {
    // Disarmed, or never set: the runtime it was made for is gone.
    if (!_callback || !_callback->isArmed()) return;
    JSProxyRecord* record = sender ? findProxyByNative(sender) : nullptr;
    if (!record || !record->obj.get()) {
        cocos2d::log("Failed to get proxy for control button");
        return;
    }
    // The function may remove this registration.
    KeepAlive keep(this);
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValueArray<2> args(cx);
        args[0].setObject(*record->obj.get());
        args[1].setInt32(static_cast<int32_t>(event));
        JS::RootedValue result(cx);
        // What it throws is reported as the entry ends; the control goes on.
        (void)_callback->invoke(args, &result);
    });
}

// --- the natives -------------------------------------------------------------------

namespace {

const Control::Handler kForward = static_cast<Control::Handler>(&JSB_ControlButtonTarget::forwardControlEvent);

// What both natives are given: the control, the keys of the target object
// and of the function, and the events mask.
struct Registration {
    Control* control = nullptr;
    void* targetKey = nullptr;
    void* functionKey = nullptr;
    int32_t mask = 0;
};

// Reads the call into `out`; false, with the failure raised, when it does
// not fit.
bool readRegistration(JSContext* cx, const JS::CallArgs& args, const char* native, JS::MutableHandleObject target,
                      Registration& out) {
    JS::RootedObject thisObj(cx);
    out.control = computedThisNative<Control>(cx, args, &thisObj);
    if (!out.control) return jsb::invalidNative(cx, extensionSite(native));
    if (args.length() != 3) return jsb::wrongCount(cx, jsb::quiet(), args.length(), {3});
    // The target is an object or null, the callback a function.
    const bool targetFits = args[0].isObject() || args[0].isNull();
    if (!targetFits || !args[1].isObject() || !JS::IsCallable(&args[1].toObject()))
        return jsb::argumentError(cx, extensionSite(native));
    if (!jsval_to_int32(cx, args[2], &out.mask))
        return jsb::fail(cx, extensionSite(native), "Error processing control event");
    // Reading the mask can run a script that frees the control.
    if (!jsb::stillPaired(thisObj.get(), out.control)) return jsb::invalidNative(cx, extensionSite(native));
    target.set(args[0].toObjectOrNull());
    JS::RootedObject function(cx, &args[1].toObject());
    out.functionKey = JSScheduleWrapper::keyedTargetFor(cx, function);
    out.targetKey = target ? JSScheduleWrapper::keyedTargetFor(cx, target) : nullptr;
    if (!out.functionKey || (target && !out.targetKey)) return jsb::argumentError(cx, extensionSite(native));
    return true;
}

// The native named `Name`: reads the call, then `Apply` does what it asks.
template <const char* Name,
          bool (*Apply)(JSContext* cx, const JS::CallArgs& args, JS::HandleObject target, const Registration& r)>
bool controlNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject target(cx);
    Registration r;
    if (!readRegistration(cx, args, Name, &target, r)) return false;
    return Apply(cx, args, target, r);
}

bool addTarget(JSContext* cx, const JS::CallArgs& args, JS::HandleObject target, const Registration& r) {
    args.rval().setUndefined();
    // Made once per control: the same again adds nothing.
    if (JSB_ControlButtonTarget::find(r.control, r.targetKey, r.functionKey, r.mask)) return true;
    auto* registration = new JSB_ControlButtonTarget(r.control, r.targetKey, r.functionKey, r.mask);
    registration->setJSCallback(cx, args[1], target);
    KeepAlive keep(r.control);
    // The control holds it while it dispatches to it; one it refuses goes at
    // once, and leaves the table with it.
    r.control->addTargetWithActionForControlEvents(registration, kForward, static_cast<Control::EventType>(r.mask));
    registration->release();
    return true;
}

bool removeTarget(JSContext*, const JS::CallArgs& args, JS::HandleObject, const Registration& r) {
    JSB_ControlButtonTarget* registration =
        JSB_ControlButtonTarget::find(r.control, r.targetKey, r.functionKey, r.mask);
    if (registration) registration->unlist();
    KeepAlive keep(r.control);
    // Asked also when nothing matched, with no target.
    r.control->removeTargetWithActionForControlEvents(registration, kForward, static_cast<Control::EventType>(r.mask));
    args.rval().setUndefined();
    return true;
}

constexpr char kAddTarget[] = "js_cocos2dx_CCControl_addTargetWithActionForControlEvents";
constexpr char kRemoveTarget[] = "js_cocos2dx_CCControl_removeTargetWithActionForControlEvents";

constexpr JSNative js_cocos2dx_CCControl_addTargetWithActionForControlEvents = controlNative<kAddTarget, addTarget>;
constexpr JSNative js_cocos2dx_CCControl_removeTargetWithActionForControlEvents =
    controlNative<kRemoveTarget, removeTarget>;

}  // namespace

const JSFunctionSpec kControlTargetFunctions[] = {
    JS_FN("addTargetWithActionForControlEvents", js_cocos2dx_CCControl_addTargetWithActionForControlEvents, 3, 0),
    JS_FN("removeTargetWithActionForControlEvents", js_cocos2dx_CCControl_removeTargetWithActionForControlEvents, 3,
          0),
    JS_FS_END};
