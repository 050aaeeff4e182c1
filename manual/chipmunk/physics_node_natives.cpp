/*
 * Carries script calls on a physics sprite and a physics debug node over to their C++ objects. An
 * instance method first resolves the native behind `this`, then reads its arguments, calls the
 * node and sets the return value; a static skips the first step and hands its new node to
 * newNodeResult. Bodies and spaces arrive as handles and become raw pointers that are passed on at
 * once. Reading a handle can run script, so the setters that take one look up `this` a second time
 * before they use the node. The two register functions at the end tie the tables to their classes,
 * under cocos2d::Sprite and cocos2d::DrawNode.
 */
#include "chipmunk/physics_node_natives.h"

#include <js/Conversions.h>

#include <string>

#include "binder/binder.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "bridge/c_pointer_table.h"
#include "bridge/object_bridge.h"
#include "chipmunk/cp_binder.h"
#include "chipmunk/physics_nodes.h"

using cocos2d::Rect;
using cocos2d::SpriteFrame;
using cocos2d::extension::PhysicsDebugNode;
using cocos2d::extension::PhysicsSprite;

namespace {

using cpb::kManualSource;
// A failure that logs its two lines and raises the bare text.
using cpb::manualSite;
// "Invalid Native Object" and the count texts, raised without log lines.
constexpr jsb::Site kQuiet = jsb::quiet();

// The engine's answer for a new sprite or node: its JS object, or null.
template <class T>
bool newNodeResult(JSContext* cx, const JS::CallArgs& args, T* node) {
    // The conversion can itself throw, so the exception test comes after it. Returning true with
    // an exception pending would break the engine's rule for natives.
    args.rval().set(native_to_jsval(cx, node));
    return !JS_IsExceptionPending(cx);
}

// --- cc.PhysicsSprite -----------------------------------------------------------

struct PhysicsSpriteTable : jsb::Table<PhysicsSprite, jsb::Name{"JSPROXY_CCPhysicsSprite", kManualSource}> {};

// A method of the sprite behind `this` ("Invalid Native Object" without
// one); `Use` does the rest.
template <bool (*Use)(JSContext* cx, const JS::CallArgs& args, PhysicsSprite* sprite)>
bool spriteMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The lookup runs before `Use`, so the functions given as `Use` may dereference `sprite`
    // without a null test of their own.
    PhysicsSprite* sprite = jsb::thisNative<PhysicsSprite>(args);
    if (!sprite) return jsb::invalidNative(cx, kQuiet);
    return Use(cx, args, sprite);
}

bool getCPBody(JSContext* cx, const JS::CallArgs& args, PhysicsSprite* sprite) {
    // The body's own cp.Body object, else a borrowed one; null without a body.
    args.rval().set(cpb::objectResult(cx, sprite->getCPBody()));
    return !JS_IsExceptionPending(cx);
}

// args.get(0) yields undefined when the argument is missing, so no count check is needed before
// the conversion. The order matters: convert, look up `this` again, then store.
bool setCPBody(JSContext* cx, const JS::CallArgs& args, PhysicsSprite* sprite) {
    cpBody* body = nullptr;
    if (!jsval_to_opaque(cx, args.get(0), &body))
        return jsb::endScript(cx, manualSite("JSPROXY_CCPhysicsSprite_setCPBody"),
                              "the argument is no handle of a live body (it takes body.getHandle())");
    // Reading the handle may have run a script that unpaired `this`.
    if (jsb::thisNative<PhysicsSprite>(args) != sprite) return jsb::invalidNative(cx, kQuiet);
    // This also moves the sprite: PhysicsSprite::setCPBody copies the body's position at once, and
    // its angle unless rotation is ignored.
    sprite->setCPBody(body);
    args.rval().setUndefined();
    return true;
}

bool getIgnoreBodyRotation(JSContext*, const JS::CallArgs& args, PhysicsSprite* sprite) {
    args.rval().setBoolean(sprite->isIgnoreBodyRotation());
    return true;
}

bool setIgnoreBodyRotation(JSContext*, const JS::CallArgs& args, PhysicsSprite* sprite) {
    // ToBoolean cannot fail or run script, so `sprite` needs no second lookup here, unlike in
    // setCPBody. A missing argument reads as undefined and so turns the flag off.
    sprite->setIgnoreBodyRotation(JS::ToBoolean(args.get(0)));
    args.rval().setUndefined();
    return true;
}

bool isDirty(JSContext*, const JS::CallArgs& args, PhysicsSprite* sprite) {
    args.rval().setBoolean(sprite->isDirty());
    return true;
}

// Each constant is one instantiation of spriteMethod. The function is a template argument, not
// captured state, so the result is a plain function pointer that the method table can hold.
constexpr JSNative JSPROXY_CCPhysicsSprite_getCPBody = spriteMethod<getCPBody>;
constexpr JSNative JSPROXY_CCPhysicsSprite_setCPBody = spriteMethod<setCPBody>;
constexpr JSNative JSPROXY_CCPhysicsSprite_getIgnoreBodyRotation = spriteMethod<getIgnoreBodyRotation>;
constexpr JSNative JSPROXY_CCPhysicsSprite_setIgnoreBodyRotation = spriteMethod<setIgnoreBodyRotation>;
constexpr JSNative JSPROXY_CCPhysicsSprite_isDirty = spriteMethod<isDirty>;

// create(file) and create(file, rect); another count ends the script.
bool JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site kSite = manualSite("JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is settled before args[0] and args[1] are read, since args[i] requires an index
    // below the count.
    if (argc != 1 && argc != 2)
        return jsb::endScript(cx, kSite, "wrong number of arguments: " + std::to_string(argc) + ", was expecting 1 or 2");
    std::string file;
    Rect rect;
    // Both are read, whatever the first gives.
    bool ok = jsval_to_std_string(cx, args[0], &file);
    // `&=` keeps an earlier failure: a bad file name followed by a good rectangle gives false &
    // true, which is false. `&&` would skip the second conversion.
    if (argc == 2) ok &= jsval_to_Rect(cx, args[1], &rect);
    if (!ok) return jsb::argumentError(cx, kSite);
    return newNodeResult(cx, args, argc == 2 ? PhysicsSprite::create(file, rect) : PhysicsSprite::create(file));
}

// No argument and a null argument differ. A call with none passes a null frame on to the engine,
// while an explicit null is no object, so it is reported as an invalid native, as is an object
// paired with no SpriteFrame.
bool JSPROXY_CCPhysicsSprite_createWithSpriteFrame__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SpriteFrame* frame = nullptr;
    if (argc > 0) {
        frame = args[0].isObject() ? jsb::pairedNative<SpriteFrame>(&args[0].toObject()) : nullptr;
        if (!frame) return jsb::invalidNative(cx, kQuiet);
    }
    return newNodeResult(cx, args, PhysicsSprite::createWithSpriteFrame(frame));
}

bool JSPROXY_CCPhysicsSprite_createWithSpriteFrameName__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, kQuiet, argc, {1});
    // A value that is no string or number leaves the name empty: no frame.
    std::string name;
    (void)jsval_to_std_string(cx, args[0], &name);
    // The conversion's result is dropped on purpose, but an exception it raised still has to end
    // the call before the engine is asked for a sprite.
    if (JS_IsExceptionPending(cx)) return false;
    return newNodeResult(cx, args, PhysicsSprite::createWithSpriteFrameName(name));
}

// JSAPI reads such a table up to JS_FS_END, so new rows go above it. The leading underscore in
// `_setCPBody`, and in `_setSpace` and `_create` below, marks a function that takes a handle.
const JSFunctionSpec kSpriteMethods[] = {
    PhysicsSpriteTable::ctor(),
    JSB_NATIVE("getCPBody", JSPROXY_CCPhysicsSprite_getCPBody, 0),
    JSB_NATIVE("_setCPBody", JSPROXY_CCPhysicsSprite_setCPBody, 1),
    JSB_NATIVE("getIgnoreBodyRotation", JSPROXY_CCPhysicsSprite_getIgnoreBodyRotation, 0),
    JSB_NATIVE("setIgnoreBodyRotation", JSPROXY_CCPhysicsSprite_setIgnoreBodyRotation, 1),
    JSB_NATIVE("isDirty", JSPROXY_CCPhysicsSprite_isDirty, 0),
    JS_FS_END,
};

// The number in a row is the declared argument count and does not replace the check in the native:
// `create` declares 2 and accepts 1 or 2.
const JSFunctionSpec kSpriteStatics[] = {
    JSB_NATIVE("create", JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static, 2),
    JSB_NATIVE("createWithSpriteFrame", JSPROXY_CCPhysicsSprite_createWithSpriteFrame__static, 1),
    JSB_NATIVE("createWithSpriteFrameName", JSPROXY_CCPhysicsSprite_createWithSpriteFrameName__static, 1),
    JS_FS_END,
};

// --- cc.PhysicsDebugNode --------------------------------------------------------

struct DebugNodeTable : jsb::Table<PhysicsDebugNode, jsb::Name{"JSB_CCPhysicsDebugNode", kManualSource}> {};

// The space a handle argument names; false, with the failure reported, for a
// wrong count or a value that names no live space.
bool spaceArgument(JSContext* cx, const JS::CallArgs& args, const jsb::Site& s, cpSpace** space,
                   jsb::Where at = jsb::Where::current()) {
    // `at` is a default argument, so it is evaluated at the call. Passing it on makes the failure
    // carry the caller's place instead of this helper's. The count is tested first because args[0]
    // needs one argument to be there.
    if (args.length() != 1) return jsb::fail(cx, s, cpb::kWrongCount, at);
    if (!jsval_to_opaque(cx, args[0], space)) return jsb::argumentError(cx, s, at);
    return true;
}

bool JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSpace* space = nullptr;
    if (!spaceArgument(cx, args, manualSite("JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static"), &space))
        return false;
    // PhysicsDebugNode::create returns null for a null space, and newNodeResult takes that case
    // too.
    return newNodeResult(cx, args, PhysicsDebugNode::create(space));
}

bool JSB_CCPhysicsDebugNode_setSpace_(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = jsb::thisNative<PhysicsDebugNode>(args);
    if (!node) return jsb::invalidNative(cx, kQuiet);
    cpSpace* space = nullptr;
    if (!spaceArgument(cx, args, manualSite("JSB_CCPhysicsDebugNode_setSpace_"), &space)) return false;
    // Reading the handle may have run script that unpaired this node. The old pointer is compared
    // here, not dereferenced, so the test works even when the node is gone, and it also rejects a
    // `this` now paired with another node.
    if (jsb::thisNative<PhysicsDebugNode>(args) != node) return jsb::invalidNative(cx, kQuiet);
    node->setSpace(space);
    args.rval().setUndefined();
    return true;
}

// The receiver is tested before the count, so a bad `this` is the error reported when both are
// wrong. Extra arguments fail here, whereas the sprite's getters ignore them.
bool JSB_CCPhysicsDebugNode_space(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = jsb::thisNative<PhysicsDebugNode>(args);
    if (!node) return jsb::invalidNative(cx, kQuiet);
    if (argc != 0) return jsb::fail(cx, manualSite("JSB_CCPhysicsDebugNode_space"), cpb::kWrongCount);
    args.rval().set(opaque_to_jsval(cx, node->getSpace()));
    return true;
}

// There is no ctor row here, unlike in kSpriteMethods.
const JSFunctionSpec kDebugNodeMethods[] = {
    JSB_NATIVE("_setSpace", JSB_CCPhysicsDebugNode_setSpace_, 1),
    JSB_NATIVE("getSpace", JSB_CCPhysicsDebugNode_space, 0),
    JS_FS_END,
};

const JSFunctionSpec kDebugNodeStatics[] = {
    JSB_NATIVE("_create", JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static, 1),
    JS_FS_END,
};

}  // namespace

void JSPROXY_CCPhysicsSprite_register(JSContext* cx, JS::HandleObject cc) {
    // Static because the engine keeps a pointer to the JSClass for as long as objects of the class
    // exist; a local one would dangle after this function returns.
    static const JSClass jsClass = {"PhysicsSprite", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<PhysicsSprite, cocos2d::Sprite>(
        cx, cc, {&jsClass, PhysicsSpriteTable::constructor<>, kSpriteMethods, kSpriteStatics, "cc", nullptr});
}

void JSB_CCPhysicsDebugNode_register(JSContext* cx, JS::HandleObject cc, const char* name) {
    // One class for the process, named by the first registration.
    static const JSClass jsClass = {name, kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<PhysicsDebugNode, cocos2d::DrawNode>(
        cx, cc, {&jsClass, DebugNodeTable::constructor<>, kDebugNodeMethods, kDebugNodeStatics, nullptr, nullptr});
}
