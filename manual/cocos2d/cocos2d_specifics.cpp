/*
 * Puts the hand-written natives onto the script objects and supplies the helpers they share for
 * evaluating snippets, finding namespaces and keeping callbacks. js_cocos2dx_manual_registerAll
 * passes an ordered list of entries and the per-source row tables to jsb::defineHandRows, which
 * finds each entry's target, a registered prototype or an object at a path, and defines the rows
 * there. Targets that cannot be found are skipped, so the classes must be registered first.
 * Callbacks go into an object's reserved slots when it has them, and otherwise into one weak map
 * shared through slotlessCallbacks.
 */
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

#include "cocos2d/component_natives.h"
#include "cocos2d/core_rows.h"
#include "host/scripting_core.h"
#include "cocos2d/action_natives.h"
#include "cocos2d.h"
#include "cocos2d/event_console_natives.h"
#include "bridge/type_registry.h"
#include "binder/errors.h"
#include "cocos2d/plist_natives.h"
#include "cocos2d/node_natives.h"
#include "cocos2d/polygon_natives.h"
#include "cocos2d/menu_natives.h"
#include "host/script_holder.h"

using core::kSourceFile;

// Evaluates null-terminated UTF-8 source in the realm of `object` and returns the result wrapped
// for the caller's realm, or undefined on failure. The returned value is not rooted, so a caller
// that keeps it past a possible garbage collection has to root it.
JS::Value evaluateScriptSnippet(JSContext* cx, JS::HandleObject object, const char* source) {
    JS::RootedValue result(cx);
    bool ok;
    {
        // Limited to this block: evaluation and error reporting happen in the object's realm, and
        // the caller's realm is back before the result is wrapped.
        JSAutoRealm realm(cx, object);
        JS::CompileOptions options(cx);
        options.setFileAndLine("(string)", 1);
        if (JS_IsGlobalObject(object)) {
            JS::SourceText<mozilla::Utf8Unit> text;
            // Borrowed means the engine neither copies nor frees `source`; the buffer has to stay
            // alive until Evaluate returns.
            ok = text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) &&
                 JS::Evaluate(cx, options, text, &result);
        } else {
            // A scope other than the global goes on the environment chain,
            // which only takes UTF-16 text.
            JS::RootedString string(cx, JS_NewStringCopyUTF8Z(cx, JS::ConstUTF8CharsZ(source, std::strlen(source))));
            // Sized in UTF-16 units, not bytes: an "é" takes two bytes in `source` but one unit
            // here. A failed string gives length 0 and is caught by the test of `string` below.
            std::u16string wide(string ? JS_GetStringLength(string) : 0, u'\0');
            JS::SourceText<char16_t> text;
            JS::RootedObjectVector chain(cx);
            // `string` is tested first so that a failed allocation never reaches
            // JS_CopyStringChars. `wide` owns the characters that `text` borrows, so it must
            // outlive the evaluation.
            ok = string && JS_CopyStringChars(cx, mozilla::Range<char16_t>(wide.data(), wide.size()), string) &&
                 text.init(cx, wide.data(), wide.size(), JS::SourceOwnership::Borrowed) && chain.append(object) &&
                 JS::Evaluate(cx, chain, options, text, &result);
        }
        if (!ok) reportPendingException(cx);
    }
    // An object from another compartment must not be handed out bare; wrapping gives the caller a
    // proxy it may use.
    if (!ok || !JS_WrapValue(cx, &result)) return JS::UndefinedValue();
    return result;
}

// Keeps an object already stored under `name`, with whatever the game put in it. Any other value,
// such as undefined, null or a number, is replaced by a new plain object.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject result) {
    JS::RootedValue value(cx);
    if (JS_GetProperty(cx, parent, name, &value) && value.isObject()) {
        result.set(&value.toObject());
        return;
    }
    // A read that threw counts as a missing namespace, and its exception must not stay pending
    // while the new object is made.
    JS_ClearPendingException(cx);
    createNamespaceObject(cx, parent, name, result);
}

// Replaces whatever `name` held, without looking. If the allocation fails, `result` is null and
// the property is set to null.
void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result) {
    result.set(JS_NewPlainObject(cx));
    JS::RootedValue value(cx, result ? JS::ObjectValue(*result) : JS::NullValue());
    // A refused store, for example on a frozen parent, is dropped; `result` still holds the new
    // object although the parent does not refer to it.
    if (!JS_SetProperty(cx, parent, name, value)) JS_ClearPendingException(cx);
}

// Looks a name up without ever creating it. The pointer returned is not rooted, so the caller
// roots it before doing anything that can collect garbage.
JSObject* getObjectFromNamespace(JSContext* cx, JS::HandleObject ns, const char* name) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, ns, name, &value)) return nullptr;
    JS::RootedObject obj(cx);
    // JS_ValueToObject boxes primitives, so a number comes back as a Number object. For null and
    // undefined it succeeds with a null object, which is why `obj` is tested as well.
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
    // Lowers the limit to kPairingSlot, so the pairing slot and any slot after it are refused,
    // while a class with fewer slots keeps its own smaller count.
    if (cls->flags & JSCLASS_USERBIT1) slots = std::min(slots, kPairingSlot);  // bound classes
    // With a limit of 0 even index 0 fails the test below.
    if (cls->flags & JSCLASS_USERBIT2) slots = 0;                             // C-pointer classes
    return index < slots;
}

namespace {

// The callbacks and targets of objects without callback slots (a script
// subclass's instances are plain objects): a WeakMap from the object to
// [callback, target], so that they live as long as the object does.
class SlotlessCallbacks : public ScriptHolder {
public:
    // Makes the map on first use and returns the same one afterwards. A failed allocation leaves
    // _map empty, so the next call tries again.
    JSObject* map(JSContext* cx) {
        if (!_map) {
            JSObject* made = JS::NewWeakMapObject(cx);
            if (!made) return nullptr;
            _map.emplace(cx, made);
        }
        return *_map;
    }

private:
    // The static instance below lives until the process exits, but a persistent root must be gone
    // before its context is destroyed, so the root is released here and not left to the
    // destructor.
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
    // The map is made even for a pure look-up. A key without an entry reads as undefined, which
    // the isObject test below tells apart from a stored pair.
    JS::RootedObject map(cx, slotlessCallbacks().map(cx));
    JS::RootedValue pair(cx);
    if (!map || !JS::GetWeakMapEntry(cx, map, obj, &pair)) return nullptr;
    if (pair.isObject()) return &pair.toObject();
    if (!make) return nullptr;
    // Both elements start as holes, so a callback stored without a target later reads back with an
    // undefined target.
    JSObject* made = JS::NewArrayObject(cx, 2);
    if (!made) return nullptr;
    pair.setObject(*made);
    return JS::SetWeakMapEntry(cx, map, obj, pair) ? made : nullptr;
}

}  // namespace

// Stores a callback and its target, where undefined means "leave what is there": passing a new
// callback with an undefined target keeps the earlier target. Null is an ordinary value and does
// overwrite.
void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!obj) return;
    // Through the checked writer: an object without the slots (a plain
    // script object) is never written past its own storage.
    if (slotInRange(obj, 1)) {
        if (!callback.isUndefined()) setReservedSlotChecked(obj, 0, callback);
        if (!thisValue.isUndefined()) setReservedSlotChecked(obj, 1, thisValue);
        return;
    }
    // Nothing to store, so no pair is made for the object.
    if (callback.isUndefined() && thisValue.isUndefined()) return;
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx) return;
    // `obj` arrives as a bare pointer, and making the map or the pair can collect garbage; from
    // here on the rooted `key` is used.
    JS::RootedObject key(cx, obj);
    JS::RootedObject pair(cx, slotlessPair(cx, key, true));
    bool ok = pair && (callback.isUndefined() || JS_SetElement(cx, pair, 0, callback)) &&
              (thisValue.isUndefined() || JS_SetElement(cx, pair, 1, thisValue));
    // The function returns nothing, so a failed store goes unreported; clearing keeps the
    // exception from surfacing in some unrelated later call.
    if (!ok) JS_ClearPendingException(cx);
}

// Reads what setCallbackReservedSlots stored, choosing between slots and map by the same test.
// True does not promise a callback: an object with slots gives true even while they hold
// undefined, so callers look at the value itself. An object without slots gives false until
// something is stored for it.
bool getCallbackReservedSlots(JSObject* obj, JS::MutableHandleValue callback, JS::MutableHandleValue thisValue) {
    callback.setUndefined();
    thisValue.setUndefined();
    if (!obj) return false;
    if (slotInRange(obj, 1)) return getReservedSlotChecked(obj, 0, callback) && getReservedSlotChecked(obj, 1, thisValue);
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx) return false;
    JS::RootedObject key(cx, obj);
    // Passing false keeps a look-up from adding an empty pair for each object asked about.
    JS::RootedObject pair(cx, slotlessPair(cx, key, false));
    bool ok = pair && JS_GetElement(cx, pair, 0, callback) && JS_GetElement(cx, pair, 1, thisValue);
    if (!ok) JS_ClearPendingException(cx);
    return ok;
}

// Leaves `value` untouched when it returns false, so a caller that ignores the result must have
// set it beforehand.
bool getReservedSlotChecked(JSObject* obj, uint32_t index, JS::MutableHandleValue value) {
    if (!slotInRange(obj, index)) return false;
    value.set(JS::GetReservedSlot(obj, index));
    return true;
}

// The range test has to come before the write, since SetReservedSlot takes the index on trust;
// false means nothing was written.
bool setReservedSlotChecked(JSObject* obj, uint32_t index, JS::HandleValue value) {
    if (!slotInRange(obj, index)) return false;
    JS::SetReservedSlot(obj, index, value);
    return true;
}

// Walks the rows up to the first one without a name, so every array passed in must end with
// JS_FS_END. A null target defines nothing.
void defineRows(JSContext* cx, JS::HandleObject target, const JSFunctionSpec* rows, unsigned attrs) {
    if (!target) return;
    for (const JSFunctionSpec* row = rows; row->name.string(); ++row)
        JS_DefineFunction(cx, target, row->name.string(), row->call.op, row->nargs, attrs);
}

namespace {

// The object at a dotted path from the global, each step made when missing.
JSObject* objectAt(JSContext* cx, JS::HandleObject global, const char* path) {
    // An empty path never enters the loop and gives the global itself, which is how the
    // garbage-collection rows with path "" land there.
    JS::RootedObject object(cx, global);
    std::string rest = path;
    while (!rest.empty() && object) {
        // For "cc.math" the first pass takes "cc" and leaves "math"; the second finds no dot,
        // takes "math" whole and leaves nothing, which ends the loop.
        std::size_t dot = rest.find('.');
        std::string step = rest.substr(0, dot);
        rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        JS::RootedObject next(cx);
        getOrCreateNamespaceObject(cx, object, step.c_str(), &next);
        // Each step becomes the parent of the next. A step that could not be made is null and ends
        // the loop, so the caller gets null.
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
        // A class absent from this namespace loses only its own rows; the exception is cleared so
        // that the remaining rows can still be defined.
        if (!JS_GetProperty(cx, ns, row->className, &value) || !value.isObject()) {
            JS_ClearPendingException(cx);
            continue;
        }
        ctor = &value.toObject();
        JS_DefineFunction(cx, ctor, row->function.name.string(), row->function.call.op, row->function.nargs, attrs);
    }
}

// A group's rows of the module's tables, in table order: the functions on
// `target`, or with a class name on that class's constructor in `target`.
void defineGroup(JSContext* cx, JS::HandleObject target, std::span<const jsb::GroupTable> tables, int group,
                 unsigned attrs) {
    for (const jsb::GroupTable& table : tables)
        for (const jsb::GroupRow& row : table) {
            // One table can mix the rows of several groups, so every table is scanned in full for
            // each entry.
            if (row.group != group) continue;
            if (!row.className) {
                // defineRows expects a terminated array, so the single row is copied in front of
                // an end marker.
                const JSFunctionSpec one[] = {row.function, JS_FS_END};
                defineRows(cx, target, one, attrs);
                continue;
            }
            // The same wrapping for a static row; here the null class name is what stops
            // defineStaticRows.
            const StaticRow one[] = {{row.className, row.function}, {nullptr, JS_FS_END}};
            defineStaticRows(cx, target, one, attrs);
        }
}

}  // namespace

// Handles the entries strictly in list order, each in two steps: find the target, then define
// either a group's rows from `tables` or the rows the entry points to itself.
void jsb::defineHandRows(JSContext* cx, JS::HandleObject global, std::span<const HandRows> list,
                         std::span<const GroupTable> tables) {
    JS::RootedObject target(cx);
    for (const HandRows& entry : list) {
        if (entry.on == HandRows::On::Prototype || entry.on == HandRows::On::PrototypeProperties) {
            // A type the registry does not know has no prototype to extend; its target becomes
            // null and the entry is skipped below.
            const JSTypeRecord* record = JSTypeRegistry::find(*entry.type);
            target = record ? record->prototype.get() : nullptr;
        } else {
            // The path names the object that receives functions, holds the constructors or is
            // handed to registerOn. Namespaces missing on the way are created, so this seldom
            // gives null.
            target = objectAt(cx, global, entry.path);
        }
        if (!target) continue;
        // A group number of 0 or more selects rows from the tables, and the entry's own row
        // pointers are not read. Whether a row lands on the target or on a constructor inside it
        // then depends on the row's className, not on entry.on.
        if (entry.group >= 0) {
            defineGroup(cx, target, tables, entry.group, entry.attrs);
            continue;
        }
        switch (entry.on) {
            case HandRows::On::Prototype:
            case HandRows::On::Object: defineRows(cx, target, entry.rows, entry.attrs); break;
            case HandRows::On::Constructors: defineStaticRows(cx, target, entry.statics, entry.attrs); break;
            case HandRows::On::Register: entry.registerOn(cx, target); break;
            // A definition that fails leaves its name out; the next one is still made.
            case HandRows::On::PrototypeProperties:
                for (const JSPropertySpec* row = entry.properties; row->name.string(); ++row) {
                    // JS_DefineProperties stops at the first failure in the array it is given, so
                    // each property goes in alone with its own end marker.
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
    jsb::onConstructors(core::PlistParserStatics),
    jsb::onPrototype(typeid(cocos2d::SAXParser), core::PlistParserFunctions, jsb::kStaticAttrs),
    jsb::onConstructors(core::LabelStatics),
    jsb::onPrototype(typeid(cocos2d::Label), core::LabelFunctions),
    jsb::onPrototype(typeid(cocos2d::NodeGrid), core::NodeGridFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), core::NodeLifeCycle),
    jsb::onPrototype(typeid(cocos2d::Node), core::SchedulingNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), core::NodeSetterFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), core::SchedulingNodePauseFunctions),
    jsb::onPrototype(typeid(cocos2d::Node), core::NodeTransformFunctions),
    jsb::onPrototype(typeid(cocos2d::EventListener), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::Touch), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::EventTouch), core::EventTouchFunctions),
    jsb::onPrototype(typeid(cocos2d::GLProgram), core::GLProgramFunctions),
    jsb::onPrototype(typeid(cocos2d::GLProgramState), core::GLProgramStateFunctions),
    jsb::onPrototype(typeid(cocos2d::Scheduler), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::Scheduler), core::SchedulerFunctions),
    jsb::onPrototype(typeid(cocos2d::ActionManager), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::TMXLayer), core::TMXLayerFlagsFunctions),
    jsb::onPrototype(typeid(cocos2d::Texture2D), core::Texture2DFunctions),
    jsb::onPrototype(typeid(cocos2d::Menu), core::MenuFunctions),
    jsb::onPrototype(typeid(cocos2d::Layer), core::LayerInitFunctions),
    jsb::onPrototype(typeid(cocos2d::FileUtils), core::FileUtilsSearchFunctions, jsb::kPermanentAttrs),
    jsb::onPrototype(typeid(cocos2d::FileUtils), core::FileUtilsDataFunctions),
    jsb::onConstructors(core::ListenerCreateFunctions),
    jsb::onConstructors(core::CurveActionStatics),
    jsb::onPrototype(typeid(cocos2d::BezierBy), core::BezierByFunctions),
    jsb::onPrototype(typeid(cocos2d::BezierTo), core::BezierToFunctions),
    jsb::onPrototype(typeid(cocos2d::CardinalSplineTo), core::CardinalSplineToFunctions),
    jsb::onPrototype(typeid(cocos2d::CatmullRomBy), core::CatmullRomByFunctions),
    jsb::onPrototype(typeid(cocos2d::CatmullRomTo), core::CatmullRomToFunctions),
    jsb::onConstructors(core::SpriteStatics),
    jsb::onPrototype(typeid(cocos2d::Sprite), core::SpritePolygonFunctions),
    jsb::onPrototype(typeid(cocos2d::Sprite), core::SpriteFunctions),
    jsb::onPrototype(typeid(cocos2d::SpriteBatchNode), core::SpriteBatchNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::RenderTexture), core::RenderTextureFunctions),
    jsb::onPrototype(typeid(cocos2d::Action), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::Animation), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::SpriteFrame), core::RetainRelease),
    jsb::onPrototype(typeid(cocos2d::MenuItem), core::MenuItemFunctions),
    jsb::onPrototype(typeid(cocos2d::TMXLayer), core::TMXLayerTilesFunctions),
    jsb::onPrototype(typeid(cocos2d::ActionInterval), core::ActionIntervalFunctions),
    jsb::onConstructors(core::MenuStatics),
    jsb::onConstructors(core::SequenceSpawnStatics),
    jsb::onPrototype(typeid(cocos2d::Scene), core::SceneInitFunctions),
    jsb::onConstructors(core::LayerMultiplexStatics),
    jsb::onConstructors(core::CallFuncStatics),
    jsb::onPrototype(typeid(cocos2d::CallFuncN), core::CallFuncFunctions),
    jsb::onConstructors(core::GLProgramStatics),
    jsb::onPrototype(typeid(cocos2d::Camera), core::CameraFunctions),
    jsb::onPrototype(typeid(cocos2d::ClippingNode), core::ClippingNodeFunctions),
    jsb::onPrototype(typeid(cocos2d::ComponentJS), core::ComponentJSFunctions),
    jsb::onObject("cc", core::GLFunctions, jsb::kStaticAttrs),
    jsb::onObject("cc", core::PointFunctions, jsb::kStaticAttrs),
    jsb::onObject("cc", core::TouchDelegateFunctions, jsb::kStaticAttrs),
    // A cc.math the game made before is kept and extended.
    jsb::onObject("cc.math", core::MathFunctions, jsb::kStaticAttrs),
    jsb::registering("cc", js_cocos2dx_EventKeyboard_register),
    // A console the game made before is kept and given log.
    jsb::onObject("console", core::ConsoleFunctions, jsb::kStaticAttrs),
    jsb::onObject("", core::GarbageCollectFunctions, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(cocos2d::Scene), core::Scene3DFunctions),
};

// Run this after the classes are registered: prototype entries look their types up in the registry
// and static rows need existing constructors, and both are passed over silently when absent.
void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    // Called for the effect on the global; `ns` is overwritten at once and not used further. Both
    // namespaces exist before any row is defined.
    getOrCreateNamespaceObject(cx, global, "cc", &ns);
    getOrCreateNamespaceObject(cx, global, "jsb", &ns);
    // Table order matters only for a group whose rows are spread over several tables; the order
    // between groups comes from kCoreRows.
    const jsb::GroupTable tables[] = {kActionRows,  kCameraSceneRows, kEventConsoleRows, kFileRows,
                                      kLabelRows,   kMathRows,        kMenuRows,         kNodeRows,
                                      kPlistRows,   kPolygonRows,     kRenderRows,       kSchedulingRows,
                                      kShaderRows,  kTextureRows,     kTilemapRows,      kTouchRows};
    jsb::defineHandRows(cx, global, kCoreRows, tables);
}
