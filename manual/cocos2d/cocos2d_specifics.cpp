#include "cocos2d/cocos2d_specifics.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/String.h>
#include <js/WeakMap.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "cocos2d/component_js.h"
#include "host/scripting_core.h"
#include "cocos2d/action_natives.h"
#include "cocos2d/camera_scene_natives.h"
#include "cocos2d.h"
#include "cocos2d/event_console_natives.h"
#include "cocos2d/file_natives.h"
#include "bridge/type_registry.h"
#include "binder/errors.h"
#include "cocos2d/plist_natives.h"
#include "cocos2d/math_natives.h"
#include "cocos2d/node_natives.h"
#include "cocos2d/render_natives.h"
#include "cocos2d/tilemap_natives.h"
#include "cocos2d/polygon_natives.h"
#include "cocos2d/menu_natives.h"
#include "host/script_holder.h"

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
        (void)jsb::argumentError(cx, {"getObjectFromNamespace", "", kSourceFile});  // null says it
        return nullptr;
    }
    return obj;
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

namespace {

// The callbacks and targets of objects without callback slots (a script
// subclass's instances are plain objects): a WeakMap from the object to
// [callback, target], so that they live as long as the object does.
class SlotlessCallbacks : public ScriptHolder {
public:
    JSObject* map(JSContext* cx) {
        if (!_map) {
            JSObject* made = JS::NewWeakMapObject(cx);
            if (!made) return nullptr;
            _map.emplace(cx, made);
        }
        return *_map;
    }

private:
    void disarm() override { _map.reset(); }
    std::optional<JS::PersistentRootedObject> _map;
};

SlotlessCallbacks& slotlessCallbacks() {
    static SlotlessCallbacks callbacks;
    return callbacks;
}

// The [callback, target] pair kept for `obj`, made when `make` is set and
// there is none.
JSObject* slotlessPair(JSContext* cx, JS::HandleObject obj, bool make) {
    JS::RootedObject map(cx, slotlessCallbacks().map(cx));
    JS::RootedValue pair(cx);
    if (!map || !JS::GetWeakMapEntry(cx, map, obj, &pair)) return nullptr;
    if (pair.isObject()) return &pair.toObject();
    if (!make) return nullptr;
    JSObject* made = JS::NewArrayObject(cx, 2);
    if (!made) return nullptr;
    pair.setObject(*made);
    return JS::SetWeakMapEntry(cx, map, obj, pair) ? made : nullptr;
}

}  // namespace

void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!obj) return;
    // Through the checked writer: an object without the slots (a plain
    // script object) is never written past its own storage.
    if (slotInRange(obj, 1)) {
        if (!callback.isUndefined()) setReservedSlotChecked(obj, 0, callback);
        if (!thisValue.isUndefined()) setReservedSlotChecked(obj, 1, thisValue);
        return;
    }
    if (callback.isUndefined() && thisValue.isUndefined()) return;
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx) return;
    JS::RootedObject key(cx, obj);
    JS::RootedObject pair(cx, slotlessPair(cx, key, true));
    bool ok = pair && (callback.isUndefined() || JS_SetElement(cx, pair, 0, callback)) &&
              (thisValue.isUndefined() || JS_SetElement(cx, pair, 1, thisValue));
    if (!ok) JS_ClearPendingException(cx);
}

bool getCallbackReservedSlots(JSObject* obj, JS::MutableHandleValue callback, JS::MutableHandleValue thisValue) {
    callback.setUndefined();
    thisValue.setUndefined();
    if (!obj) return false;
    if (slotInRange(obj, 1)) return getReservedSlotChecked(obj, 0, callback) && getReservedSlotChecked(obj, 1, thisValue);
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx) return false;
    JS::RootedObject key(cx, obj);
    JS::RootedObject pair(cx, slotlessPair(cx, key, false));
    bool ok = pair && JS_GetElement(cx, pair, 0, callback) && JS_GetElement(cx, pair, 1, thisValue);
    if (!ok) JS_ClearPendingException(cx);
    return ok;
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

void defineRows(JSContext* cx, JS::HandleObject target, const JSFunctionSpec* rows, unsigned attrs) {
    if (!target) return;
    for (const JSFunctionSpec* row = rows; row->name.string(); ++row)
        JS_DefineFunction(cx, target, row->name.string(), row->call.op, row->nargs, attrs);
}

namespace {

// The object at a dotted path from the global, each step made when missing.
JSObject* objectAt(JSContext* cx, JS::HandleObject global, const char* path) {
    JS::RootedObject object(cx, global);
    std::string rest = path;
    while (!rest.empty() && object) {
        std::size_t dot = rest.find('.');
        std::string step = rest.substr(0, dot);
        rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        JS::RootedObject next(cx);
        getOrCreateNamespaceObject(cx, object, step.c_str(), &next);
        object = next;
    }
    return object;
}

// Static rows on the constructors of a namespace's classes. The constructor
// value is used without a type check, as the class's registration made it.
void defineStaticRows(JSContext* cx, JS::HandleObject ns, const StaticRow* rows, unsigned attrs) {
    JS::RootedValue value(cx);
    JS::RootedObject ctor(cx);
    for (const StaticRow* row = rows; row->className; ++row) {
        if (!JS_GetProperty(cx, ns, row->className, &value) || !value.isObject()) {
            JS_ClearPendingException(cx);
            continue;
        }
        ctor = &value.toObject();
        JS_DefineFunction(cx, ctor, row->function.name.string(), row->function.call.op, row->function.nargs, attrs);
    }
}

}  // namespace

void jsb::defineHandRows(JSContext* cx, JS::HandleObject global, std::span<const HandRows> list) {
    JS::RootedObject target(cx);
    for (const HandRows& entry : list) {
        if (entry.on == HandRows::On::Prototype || entry.on == HandRows::On::PrototypeProperties) {
            const JSTypeRecord* record = JSTypeRegistry::find(*entry.type);
            target = record ? record->prototype.get() : nullptr;
        } else {
            target = objectAt(cx, global, entry.path);
        }
        if (!target) continue;
        switch (entry.on) {
            case HandRows::On::Prototype:
            case HandRows::On::Object: defineRows(cx, target, entry.rows, entry.attrs); break;
            case HandRows::On::Constructors: defineStaticRows(cx, target, entry.statics, entry.attrs); break;
            case HandRows::On::Register: entry.registerOn(cx, target); break;
            // A definition that fails leaves its name out; the next one is still made.
            case HandRows::On::PrototypeProperties:
                for (const JSPropertySpec* row = entry.properties; row->name.string(); ++row) {
                    const JSPropertySpec one[] = {*row, JS_PS_END};
                    if (!JS_DefineProperties(cx, target, one)) JS_ClearPendingException(cx);
                }
                break;
        }
    }
}

// The core module's hand-written rows, in the order they are defined.
static const jsb::HandRows kCoreRows[] = {
    jsb::registering("jsb", js_cocos2dx_PolygonInfo_register),
    jsb::registering("jsb", js_cocos2dx_AutoPolygon_register),
    jsb::onConstructors(kPlistParserStatics),
    jsb::onPrototype(typeid(cocos2d::SAXParser), kPlistParserFunctions, jsb::kStaticAttrs),
    jsb::onConstructors(kLabelStatics),
    jsb::onPrototype(typeid(cocos2d::Label), kLabelFunctions),
    jsb::onPrototype(typeid(cocos2d::NodeGrid), kNodeGridFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), kNodeLifeCycle),
    jsb::onPrototype(typeid(cocos2d::Node), kSchedulingNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), kNodeSetterFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), kSchedulingNodePauseFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), kNodeTransformFunctions),
    jsb::onPrototype(typeid(cocos2d::EventListener), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::Touch), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::EventTouch), kEventTouchFunctions),
    jsb::onPrototype(typeid(cocos2d::GLProgram), kGLProgramFunctions),
    jsb::onPrototype(typeid(cocos2d::GLProgramState), kGLProgramStateFunctions),
    jsb::onPrototype(typeid(cocos2d::Scheduler), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::Scheduler), kSchedulerFunctions),
    jsb::onPrototype(typeid(cocos2d::ActionManager), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::TMXLayer), kTMXLayerFlagsFunctions),
    jsb::onPrototype(typeid(cocos2d::Texture2D), kTexture2DFunctions),
    jsb::onPrototype(typeid(cocos2d::Menu), kMenuFunctions),
    jsb::onPrototype(typeid(cocos2d::Layer), kLayerInitFunctions),
    jsb::onPrototype(typeid(cocos2d::FileUtils), kFileUtilsSearchFunctions, jsb::kPermanentAttrs),
    jsb::onPrototype(typeid(cocos2d::FileUtils), kFileUtilsDataFunctions),
    jsb::onConstructors(kListenerCreateFunctions),
    jsb::onConstructors(kCurveActionStatics),
    jsb::onPrototype(typeid(cocos2d::BezierBy), kBezierByFunctions),
    jsb::onPrototype(typeid(cocos2d::BezierTo), kBezierToFunctions),
    jsb::onPrototype(typeid(cocos2d::CardinalSplineTo), kCardinalSplineToFunctions),
    jsb::onPrototype(typeid(cocos2d::CatmullRomBy), kCatmullRomByFunctions),
    jsb::onPrototype(typeid(cocos2d::CatmullRomTo), kCatmullRomToFunctions),
    jsb::onConstructors(kSpriteStatics),
    jsb::onPrototype(typeid(cocos2d::Sprite), kSpritePolygonFunctions),
    jsb::onPrototype(typeid(cocos2d::Sprite), kSpriteFunctions),
    jsb::onPrototype(typeid(cocos2d::SpriteBatchNode), kSpriteBatchNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::RenderTexture), kRenderTextureFunctions),
    jsb::onPrototype(typeid(cocos2d::Action), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::Animation), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::SpriteFrame), kRetainRelease),
    jsb::onPrototype(typeid(cocos2d::MenuItem), kMenuItemFunctions),
    jsb::onPrototype(typeid(cocos2d::TMXLayer), kTMXLayerTilesFunctions),
    jsb::onPrototype(typeid(cocos2d::ActionInterval), kActionIntervalFunctions),
    jsb::onConstructors(kMenuStatics),
    jsb::onConstructors(kSequenceSpawnStatics),
    jsb::onPrototype(typeid(cocos2d::Scene), kSceneInitFunctions),
    jsb::onConstructors(kLayerMultiplexStatics),
    jsb::onConstructors(kCallFuncStatics),
    jsb::onPrototype(typeid(cocos2d::CallFuncN), kCallFuncFunctions),
    jsb::onConstructors(kGLProgramStatics),
    jsb::onPrototype(typeid(cocos2d::Camera), kCameraFunctions),
    jsb::onPrototype(typeid(cocos2d::ClippingNode), kClippingNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::ComponentJS), kComponentJSFunctions),
    jsb::onObject("cc", kGLFunctions, jsb::kStaticAttrs),
    jsb::onObject("cc", kPointFunctions, jsb::kStaticAttrs),
    jsb::onObject("cc", kTouchDelegateFunctions, jsb::kStaticAttrs),
    // A cc.math the game made before is kept and extended.
    jsb::onObject("cc.math", kMathFunctions, jsb::kStaticAttrs),
    jsb::registering("cc", js_cocos2dx_EventKeyboard_register),
    // A console the game made before is kept and given log.
    jsb::onObject("console", kConsoleFunctions, jsb::kStaticAttrs),
    jsb::onObject("", kGarbageCollectFunctions, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(cocos2d::Scene), kScene3DFunctions),
};

void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &ns);
    getOrCreateNamespaceObject(cx, global, "jsb", &ns);
    jsb::defineHandRows(cx, global, kCoreRows);
}
