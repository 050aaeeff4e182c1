/*
 * Attaches the hand-written natives to the script engine's cc, jsb, console and global objects,
 * and holds the helpers they share. js_cocos2dx_manual_registerAll drives it: it finds or makes
 * the namespaces, then passes table after table to helpers that look up a constructor by name on
 * cc or a prototype by C++ type, and define functions there. A target that is not found is skipped
 * silently, so the classes have to be registered first. The rest evaluates script text and keeps a
 * callback and its target for a script object, in reserved slots or, without them, in a shared
 * weak map.
 */
#include "cocos2d_specifics.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/String.h>
#include <js/WeakMap.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "ComponentJS.h"
#include "ScriptingCore.h"
#include "action_natives.h"
#include "camera_scene_natives.h"
#include "cocos2d.h"
#include "event_console_natives.h"
#include "file_natives.h"
#include "type_registry.h"
#include "jsb_errors.h"
#include "js_plist_delegator.h"
#include "math_natives.h"
#include "node_natives.h"
#include "render_natives.h"
#include "tilemap_natives.h"
#include "polygon_natives.h"
#include "menu_natives.h"
#include "script_holder.h"

static const char kSourceFile[] = "..\\manual\\cocos2d_specifics";

// Runs the text in the realm of `object`, whichever realm the caller is in. A global is evaluated
// directly from UTF-8; another object becomes the innermost scope, so a bare name is looked up on
// it before the global.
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
            // Sized in UTF-16 units, not bytes, because the copy fills that many: "é" is two bytes
            // in `source` and one unit here. After a failed conversion the && chain stops at the
            // null string.
            std::u16string wide(string ? JS_GetStringLength(string) : 0, u'\0');
            JS::SourceText<char16_t> text;
            JS::RootedObjectVector chain(cx);
            ok = string && JS_CopyStringChars(cx, mozilla::Range<char16_t>(wide.data(), wide.size()), string) &&
                 text.init(cx, wide.data(), wide.size(), JS::SourceOwnership::Borrowed) && chain.append(object) &&
                 JS::Evaluate(cx, chain, options, text, &result);
        }
        if (!ok) reportPendingException(cx);
    }
    // The realm has been left by now, so a result from another compartment must be wrapped before
    // the caller can use it.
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
    // A getter that threw leaves its exception pending; it is dropped so that the replacement is
    // made without one.
    JS_ClearPendingException(cx);
    createNamespaceObject(cx, parent, name, result);
}

// A failed property write is swallowed and `result` still holds the new object, which scripts then
// cannot reach by name. `result` is null when the object itself cannot be made.
void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result) {
    result.set(JS_NewPlainObject(cx));
    JS::RootedValue value(cx, result ? JS::ObjectValue(*result) : JS::NullValue());
    if (!JS_SetProperty(cx, parent, name, value)) JS_ClearPendingException(cx);
}

// The failures differ: a getter that throws leaves its own exception, while a missing or null
// property raises the argument error. Other primitives are boxed by the conversion, so a property
// holding 5 comes back as a Number object.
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

// The slots these accessors reach: never one that holds a native pointer (a
// bound class's pairing slot, a C-pointer class's proxy slot), which a write
// would make a later look-up read as a pointer.
static bool slotInRange(JSObject* obj, uint32_t index) {
    if (!obj) return false;
    const JSClass* cls = JS::GetClass(obj);
    // A plain script object reserves no slots, so even index 0 is refused. With one reserved slot,
    // index 0 passes and 1 does not.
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
    // Made on first use, and again after disarm has dropped it. The persistent root keeps the map
    // itself alive, since no script object refers to it; its entries still go when their keys do.
    JSObject* map(JSContext* cx) {
        if (!_map) {
            JSObject* made = JS::NewWeakMapObject(cx);
            if (!made) return nullptr;
            _map.emplace(cx, made);
        }
        return *_map;
    }

private:
    // The holder is a static and can outlast a runtime, but a persistent root must not, so the
    // root is released here.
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
    // Both elements start as holes that read as undefined, so a pair given only a callback returns
    // an undefined target.
    JSObject* made = JS::NewArrayObject(cx, 2);
    if (!made) return nullptr;
    pair.setObject(*made);
    return JS::SetWeakMapEntry(cx, map, obj, pair) ? made : nullptr;
}

}  // namespace

// Either half can be set on its own: (f, undefined) followed by (undefined, t) leaves f and t
// together, in the slots and in the pair alike.
void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!obj) return;
    // Through the checked writer: an object without the slots (a plain
    // script object) is never written past its own storage.
    if (slotInRange(obj, 1)) {
        if (!callback.isUndefined()) setReservedSlotChecked(obj, 0, callback);
        if (!thisValue.isUndefined()) setReservedSlotChecked(obj, 1, thisValue);
        return;
    }
    // Without this, a call that sets nothing would create an empty pair, and
    // getCallbackReservedSlots would then return true for the object.
    if (callback.isUndefined() && thisValue.isUndefined()) return;
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx) return;
    // Creating the map or the pair can trigger a collection, which may move the object, so the raw
    // pointer is rooted first.
    JS::RootedObject key(cx, obj);
    JS::RootedObject pair(cx, slotlessPair(cx, key, true));
    bool ok = pair && (callback.isUndefined() || JS_SetElement(cx, pair, 0, callback)) &&
              (thisValue.isUndefined() || JS_SetElement(cx, pair, 1, thisValue));
    if (!ok) JS_ClearPendingException(cx);
}

// The result tells whether there is somewhere to read from, not whether a callback was set: an
// object with the slots gives true even while they hold undefined, one without them gives false
// until a pair exists.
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

// The row with a null name ends the table, so each table needs one. A null target is accepted
// because defineOnPrototype passes one for a type without a record.
void defineRows(JSContext* cx, JS::HandleObject target, const JSFunctionSpec* rows, unsigned attrs) {
    if (!target) return;
    for (const JSFunctionSpec* row = rows; row->name.string(); ++row)
        JS_DefineFunction(cx, target, row->name.string(), row->call.op, row->nargs, attrs);
}

// The constructor value is used without a type check, as the core
// registration made it.
void defineStaticRows(JSContext* cx, JS::HandleObject cc, const StaticRow* rows, unsigned attrs) {
    JS::RootedValue value(cx);
    JS::RootedObject ctor(cx);
    for (const StaticRow* row = rows; row->className; ++row) {
        if (!JS_GetProperty(cx, cc, row->className, &value) || !value.isObject()) {
            // A class absent from cc costs only its own rows: the exception of a failed read is
            // cleared and the loop goes on.
            JS_ClearPendingException(cx);
            continue;
        }
        ctor = &value.toObject();
        JS_DefineFunction(cx, ctor, row->function.name.string(), row->function.call.op, row->function.nargs, attrs);
    }
}

namespace {

// Scripts can neither assign to such a function nor delete it, and without JSPROP_ENUMERATE it
// does not show up in for-in loops.
constexpr unsigned kStaticAttrs = JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kPermanentAttrs = JSPROP_PERMANENT;

}  // namespace

void defineOnPrototype(JSContext* cx, const std::type_info& type, const JSFunctionSpec* rows, unsigned attrs) {
    // The record is found by C++ type, not by script name. An unregistered type has none, so its
    // rows are left out.
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    JS::RootedObject proto(cx, record ? record->prototype.get() : nullptr);
    defineRows(cx, proto, rows, attrs);
}

// A class may have several tables, applied in turn. A name repeated in a later one meets the
// property the earlier one defined, whose attributes then decide whether it can be redefined, so
// moving a table can change the outcome.
void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    using namespace cocos2d;
    JS::RootedObject cc(cx), jsb(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);
    js_cocos2dx_PolygonInfo_register(cx, jsb);
    js_cocos2dx_AutoPolygon_register(cx, jsb);

    defineStaticRows(cx, cc, kPlistParserStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(SAXParser), kPlistParserFunctions, kStaticAttrs);
    defineStaticRows(cx, cc, kLabelStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(Label), kLabelFunctions);
    defineOnPrototype(cx, typeid(NodeGrid), kNodeGridFunctions);

    defineOnPrototype(cx, typeid(Node), kNodeLifeCycle);
    defineOnPrototype(cx, typeid(Node), kSchedulingNodeFunctions);
    defineOnPrototype(cx, typeid(Node), kNodeSetterFunctions);
    defineOnPrototype(cx, typeid(Node), kSchedulingNodePauseFunctions);
    defineOnPrototype(cx, typeid(Node), kNodeTransformFunctions);
    defineOnPrototype(cx, typeid(EventListener), kRetainRelease);
    defineOnPrototype(cx, typeid(Touch), kRetainRelease);
    defineOnPrototype(cx, typeid(EventTouch), kEventTouchFunctions);
    defineOnPrototype(cx, typeid(GLProgram), kGLProgramFunctions);
    defineOnPrototype(cx, typeid(GLProgramState), kGLProgramStateFunctions);
    defineOnPrototype(cx, typeid(Scheduler), kRetainRelease);
    defineOnPrototype(cx, typeid(Scheduler), kSchedulerFunctions);
    defineOnPrototype(cx, typeid(ActionManager), kRetainRelease);
    defineOnPrototype(cx, typeid(TMXLayer), kTMXLayerFlagsFunctions);
    defineOnPrototype(cx, typeid(Texture2D), kTexture2DFunctions);
    defineOnPrototype(cx, typeid(Menu), kMenuFunctions);
    defineOnPrototype(cx, typeid(Layer), kLayerInitFunctions);
    // Writable, unlike the tables that use kStaticAttrs: a script may assign its own function over
    // one of these, but cannot delete it.
    defineOnPrototype(cx, typeid(FileUtils), kFileUtilsSearchFunctions, kPermanentAttrs);
    defineOnPrototype(cx, typeid(FileUtils), kFileUtilsDataFunctions);
    defineStaticRows(cx, cc, kListenerCreateFunctions, kStaticAttrs);
    defineStaticRows(cx, cc, kCurveActionStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(BezierBy), kBezierByFunctions);
    defineOnPrototype(cx, typeid(BezierTo), kBezierToFunctions);
    defineOnPrototype(cx, typeid(CardinalSplineTo), kCardinalSplineToFunctions);
    defineOnPrototype(cx, typeid(CatmullRomBy), kCatmullRomByFunctions);
    defineOnPrototype(cx, typeid(CatmullRomTo), kCatmullRomToFunctions);
    defineStaticRows(cx, cc, kSpriteStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(Sprite), kSpritePolygonFunctions);
    defineOnPrototype(cx, typeid(Sprite), kSpriteFunctions);
    defineOnPrototype(cx, typeid(SpriteBatchNode), kSpriteBatchNodeFunctions);
    defineOnPrototype(cx, typeid(RenderTexture), kRenderTextureFunctions);
    defineOnPrototype(cx, typeid(Action), kRetainRelease);
    defineOnPrototype(cx, typeid(Animation), kRetainRelease);
    defineOnPrototype(cx, typeid(SpriteFrame), kRetainRelease);
    defineOnPrototype(cx, typeid(MenuItem), kMenuItemFunctions);
    defineOnPrototype(cx, typeid(TMXLayer), kTMXLayerTilesFunctions);
    defineOnPrototype(cx, typeid(ActionInterval), kActionIntervalFunctions);
    defineStaticRows(cx, cc, kMenuStatics, kStaticAttrs);
    defineStaticRows(cx, cc, kSequenceSpawnStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(Scene), kSceneInitFunctions);
    defineStaticRows(cx, cc, kLayerMultiplexStatics, kStaticAttrs);
    defineStaticRows(cx, cc, kCallFuncStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(CallFuncN), kCallFuncFunctions);
    defineStaticRows(cx, cc, kGLProgramStatics, kStaticAttrs);
    defineOnPrototype(cx, typeid(Camera), kCameraFunctions);
    defineOnPrototype(cx, typeid(ClippingNode), kClippingNodeFunctions);
    defineOnPrototype(cx, typeid(ComponentJS), kComponentJSFunctions);
    defineRows(cx, cc, kGLFunctions, kStaticAttrs);
    defineRows(cx, cc, kPointFunctions, kStaticAttrs);
    defineRows(cx, cc, kTouchDelegateFunctions, kStaticAttrs);
    // A cc.math the game made before is kept and extended.
    JS::RootedObject math(cx);
    getOrCreateNamespaceObject(cx, cc, "math", &math);
    defineRows(cx, math, kMathFunctions, kStaticAttrs);

    js_cocos2dx_EventKeyboard_register(cx, cc);
    // A console the game made before is kept and given log.
    JS::RootedObject console(cx);
    getOrCreateNamespaceObject(cx, global, "console", &console);
    defineRows(cx, console, kConsoleFunctions, kStaticAttrs);
    defineRows(cx, global, kGarbageCollectFunctions, kStaticAttrs);
    defineOnPrototype(cx, typeid(Scene), kScene3DFunctions);
}
