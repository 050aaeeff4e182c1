#include "cocos2d_specifics.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/String.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ScriptingCore.h"
#include "cocos2d.h"
#include "type_registry.h"
#include "jsb_errors.h"
#include "js_plist_delegator.h"
#include "node_natives.h"

static const char kSourceFile[] = "..\\manual\\cocos2d_specifics";

JS::Value evaluateScriptSnippet(JSContext* cx, JS::HandleObject object, const char* source) {
    JS::RootedValue result(cx);
    bool ok;
    {
        JSAutoRealm realm(cx, object);
        JS::CompileOptions options(cx);
        options.setFileAndLine("(string)", 1);
        if (JS_IsGlobalObject(object)) {
            JS::SourceText<mozilla::Utf8Unit> text;
            ok = text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) &&
                 JS::Evaluate(cx, options, text, &result);
        } else {
            // A scope other than the global goes on the environment chain,
            // which only takes UTF-16 text.
            JS::RootedString string(cx, JS_NewStringCopyUTF8Z(cx, JS::ConstUTF8CharsZ(source, std::strlen(source))));
            std::u16string wide(string ? JS_GetStringLength(string) : 0, u'\0');
            JS::SourceText<char16_t> text;
            JS::RootedObjectVector chain(cx);
            ok = string && JS_CopyStringChars(cx, mozilla::Range<char16_t>(wide.data(), wide.size()), string) &&
                 text.init(cx, wide.data(), wide.size(), JS::SourceOwnership::Borrowed) && chain.append(object) &&
                 JS::Evaluate(cx, chain, options, text, &result);
        }
        if (!ok) reportPendingException(cx);
    }
    if (!ok || !JS_WrapValue(cx, &result)) return JS::UndefinedValue();
    return result;
}

void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject result) {
    JS::RootedValue value(cx);
    if (JS_GetProperty(cx, parent, name, &value) && value.isObject()) {
        result.set(&value.toObject());
        return;
    }
    JS_ClearPendingException(cx);
    createNamespaceObject(cx, parent, name, result);
}

void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result) {
    result.set(JS_NewPlainObject(cx));
    JS::RootedValue value(cx, result ? JS::ObjectValue(*result) : JS::NullValue());
    if (!JS_SetProperty(cx, parent, name, value)) JS_ClearPendingException(cx);
}

JSObject* getObjectFromNamespace(JSContext* cx, JS::HandleObject ns, const char* name) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, ns, name, &value)) return nullptr;
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, value, &obj) || !obj) {
        JSB_ERROR(cx, kSourceFile, "getObjectFromNamespace", "Error processing arguments");
        return nullptr;
    }
    return obj;
}

void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!callback.isUndefined()) ScriptingCore::getInstance()->storeInReservedSlot(0, obj, callback);
    if (!thisValue.isUndefined()) ScriptingCore::getInstance()->storeInReservedSlot(1, obj, thisValue);
}

// The slots these accessors reach: never one that holds a native pointer (a
// bound class's pairing slot, a C-pointer class's proxy slot), which a write
// would make a later look-up read as a pointer.
static bool slotInRange(JSObject* obj, uint32_t index) {
    if (!obj) return false;
    const JSClass* cls = JS::GetClass(obj);
    uint32_t slots = JSCLASS_RESERVED_SLOTS(cls);
    if (cls->flags & JSCLASS_USERBIT1) slots = std::min(slots, kPairingSlot);  // bound classes
    if (cls->flags & JSCLASS_USERBIT2) slots = 0;                             // C-pointer classes
    return index < slots;
}

bool getReservedSlotChecked(JSObject* obj, uint32_t index, JS::MutableHandleValue value) {
    if (!slotInRange(obj, index)) return false;
    value.set(JS::GetReservedSlot(obj, index));
    return true;
}

bool setReservedSlotChecked(JSObject* obj, uint32_t index, JS::HandleValue value) {
    if (!slotInRange(obj, index)) return false;
    JS::SetReservedSlot(obj, index, value);
    return true;
}

namespace {

constexpr unsigned kStaticAttrs = JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kMethodAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The prototype of a registered class (its first registration's).
JSObject* prototypeOf(const std::type_info& type) {
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    return record ? record->prototype.get() : nullptr;
}

void define(JSContext* cx, JS::HandleObject target, const ManualFunction* functions, unsigned attrs) {
    if (!target) return;
    for (const ManualFunction* f = functions; f->name; ++f) JS_DefineFunction(cx, target, f->name, f->native, f->nargs, attrs);
}

void defineOnPrototype(JSContext* cx, const std::type_info& type, const ManualFunction* functions,
                       unsigned attrs = kMethodAttrs) {
    JS::RootedObject proto(cx, prototypeOf(type));
    define(cx, proto, functions, attrs);
}

// Statics on the constructors found on cc; the constructor value is used
// without a type check, as the core registration made it.
void defineOnConstructors(JSContext* cx, JS::HandleObject cc, const ManualStatic* statics) {
    JS::RootedValue value(cx);
    JS::RootedObject ctor(cx);
    for (const ManualStatic* s = statics; s->className; ++s) {
        if (!JS_GetProperty(cx, cc, s->className, &value) || !value.isObject()) {
            JS_ClearPendingException(cx);
            continue;
        }
        ctor = &value.toObject();
        JS_DefineFunction(cx, ctor, s->function.name, s->function.native, s->function.nargs, kStaticAttrs);
    }
}

const ManualFunction kRetainRelease[] = {
    {"retain", js_cocos2dx_retain, 0},
    {"release", js_cocos2dx_release, 0},
    {nullptr, nullptr, 0},
};

const ManualFunction kNodeLifeCycle[] = {
    {"retain", js_cocos2dx_retain, 0},
    {"release", js_cocos2dx_release, 0},
    {"onEnter", js_cocos2dx_Node_onEnter, 0},
    {"onExit", js_cocos2dx_Node_onExit, 0},
    {"onEnterTransitionDidFinish", js_cocos2dx_Node_onEnterTransitionDidFinish, 0},
    {"onExitTransitionDidStart", js_cocos2dx_Node_onExitTransitionDidStart, 0},
    {"cleanup", js_cocos2dx_Node_cleanup, 0},
    {nullptr, nullptr, 0},
};

}  // namespace

void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    using namespace cocos2d;
    JS::RootedObject cc(cx), jsb(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);

    defineOnConstructors(cx, cc, kPlistParserStatics);
    defineOnPrototype(cx, typeid(SAXParser), kPlistParserFunctions, kStaticAttrs);

    defineOnPrototype(cx, typeid(Node), kNodeLifeCycle);
    defineOnPrototype(cx, typeid(Node), kSchedulingNodeFunctions);
    defineOnPrototype(cx, typeid(Node), kNodeSetterFunctions);
    defineOnPrototype(cx, typeid(Node), kSchedulingNodePauseFunctions);
    defineOnPrototype(cx, typeid(Node), kNodeTransformFunctions);
    defineOnPrototype(cx, typeid(EventListener), kRetainRelease);
    defineOnPrototype(cx, typeid(Touch), kRetainRelease);
    defineOnPrototype(cx, typeid(GLProgram), kRetainRelease);
    defineOnPrototype(cx, typeid(Scheduler), kRetainRelease);
    defineOnPrototype(cx, typeid(Scheduler), kSchedulerFunctions);
    defineOnPrototype(cx, typeid(ActionManager), kRetainRelease);
    defineOnPrototype(cx, typeid(Texture2D), kRetainRelease);
    defineOnPrototype(cx, typeid(Layer), kLayerInitFunctions);
    defineOnConstructors(cx, cc, kListenerCreateFunctions);
    defineOnPrototype(cx, typeid(Action), kRetainRelease);
    defineOnPrototype(cx, typeid(Animation), kRetainRelease);
    defineOnPrototype(cx, typeid(SpriteFrame), kRetainRelease);
    defineOnPrototype(cx, typeid(Scene), kSceneInitFunctions);
    defineOnConstructors(cx, cc, kLayerMultiplexStatics);
    define(cx, cc, kTouchDelegateFunctions, kStaticAttrs);
}
