/*
 * Builds the script namespace cp, then adds the physics nodes to cc. JSB_cp_registerAll goes
 * through the class rows, and initCPClass makes each prototype and files it in JSTypeRegistry
 * under a key derived from the CPClass value. A class finds its parent through that registry, so a
 * parent's row has to come before its children's. The extra methods of Space are added last on cp,
 * since they need its record. A class or function table that fails has its exception cleared, and
 * the rest is still registered.
 */
#include "registration.h"

#include <js/Realm.h>

#include <typeinfo>
#include <utility>

#include "chipmunk/function_natives.h"
#include "chipmunk/chipmunk_natives.h"
#include "chipmunk/physics_node_natives.h"
#include "chipmunk/polygon_natives.h"
#include "chipmunk/query_natives.h"
#include "chipmunk/space_natives.h"
#include "cocos2d/cocos2d_specifics.h"

namespace {

// The key of a cp class's record in the JSTypeRegistry.
template <CPClass C>
struct CPClassKey {};

// The registry is keyed by C++ type while classes are known here by a runtime value, so the pack
// expands to one distinct type per value: entry 3 is the typeid of CPClassKey for the CPClass of
// value 3. There is no range check; c must lie below kCPClassCount.
template <std::size_t... I>
const std::type_info& keyOf(CPClass c, std::index_sequence<I...>) {
    static const std::type_info* const keys[] = {&typeid(CPClassKey<static_cast<CPClass>(I)>)...};
    return *keys[static_cast<int>(c)];
}
const std::type_info& keyOf(CPClass c) { return keyOf(c, std::make_index_sequence<kCPClassCount>()); }

// Scripts see these in for-in loops and cannot delete them, but without JSPROP_READONLY they can
// still assign over them.
constexpr unsigned kFunctionFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The functions on cp, each enumerable and permanent: the flat natives in the
// ASCII order of their C names
// ("arbiterGetCount" ... "vunrotate"), then the hand-written ones
// ("spaceAddCollisionHandler" ... "recenterPoly"). Each joins in its place.
const JSFunctionSpec kFunctions[] = {
    JS_FN("spaceAddCollisionHandler", JSB_cpSpaceAddCollisionHandler, 8, kFunctionFlags),
    JS_FN("spaceRemoveCollisionHandler", JSB_cpSpaceRemoveCollisionHandler, 3, kFunctionFlags),
    JS_FN("arbiterGetBodies", JSB_cpArbiterGetBodies, 1, kFunctionFlags),
    JS_FN("arbiterGetShapes", JSB_cpArbiterGetShapes, 1, kFunctionFlags),
    JS_FN("bodyGetUserData", JSB_cpBodyGetUserData, 1, kFunctionFlags),
    JS_FN("bodySetUserData", JSB_cpBodySetUserData, 2, kFunctionFlags),
    JS_FN("areaForPoly", JSB_cpAreaForPoly, 1, kFunctionFlags),
    JS_FN("momentForPoly", JSB_cpMomentForPoly, 3, kFunctionFlags),
    JS_FN("centroidForPoly", JSB_cpCentroidForPoly, 1, kFunctionFlags),
    JS_FN("recenterPoly", JSB_cpRecenterPoly, 1, kFunctionFlags),
    JS_FS_END,
};

// What cp.Space's prototype gets besides its class's methods.
const JSFunctionSpec kSpacePrototypeFunctions[] = {
    JS_FN("segmentQueryFirst", JSB_cpSpace_segmentQueryFirst, 4, kFunctionFlags),
    JS_FN("nearestPointQueryNearest", JSB_cpSpace_nearestPointQueryNearest, 4, kFunctionFlags),
    CP_SPACE_WALK(eachShape, spaceEachShape),
    CP_SPACE_WALK(eachBody, spaceEachBody),
    CP_SPACE_WALK(eachConstraint, spaceEachConstraint),
    JS_FS_END,
};

// The physics nodes of cc, registered after cp, each in a "cc" got again.
void (*const kPhysicsNodes[])(JSContext* cx, JS::HandleObject cc) = {
    JSPROXY_CCPhysicsSprite_register,
    [](JSContext* cx, JS::HandleObject cc) { JSB_CCPhysicsDebugNode_register(cx, cc, "PhysicsDebugNode"); },
};

}  // namespace

// The value is used as an index, so the rows must stand in the order of the enum.
CPClass cpParentClass(CPClass c) { return cpClassRows()[static_cast<int>(c)].parent; }

const JSTypeRecord* cpClassRecord(CPClass c) { return JSTypeRegistry::find(keyOf(c)); }

JSObject* initCPClass(JSContext* cx, JS::HandleObject cp, CPClass c, const char* name, const JSClass* jsClass,
                      JSNative constructor, const JSPropertySpec* properties, const JSFunctionSpec* methods) {
    CPClass parent = cpParentClass(c);
    // A class that is its own parent is a root. Roots, and classes whose parent has no record,
    // inherit from Object.prototype instead.
    const JSTypeRecord* parentRecord = parent == c ? nullptr : cpClassRecord(parent);
    JS::RootedObject parentProto(cx, parentRecord ? parentRecord->prototype.get() : JS::GetRealmObjectPrototype(cx));
    if (!parentProto) return nullptr;
    // Also defines the constructor on cp. The 0 is the constructor's length as scripts see it, and
    // the two nulls mean no static properties or functions.
    JS::RootedObject proto(cx, JS_InitClass(cx, cp, parentProto, jsClass, constructor, 0, properties, methods,
                                            nullptr, nullptr));
    if (!proto) return nullptr;
    auto record = std::make_unique<JSTypeRecord>();
    record->jsClass = jsClass;
    record->prototype = proto;
    // Stays null for a root even though its prototype does inherit from Object.prototype, so the
    // record names cp parents only.
    record->parentPrototype = parentRecord ? parentProto.get() : nullptr;
    record->parent = parentRecord;
    // Reached only once the prototype exists, so a failed class files no record here.
    JSTypeRegistry::insertIfAbsent(keyOf(c), std::move(record));
    return proto;
}

void JSB_cp_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cp(cx);
    createNamespaceObject(cx, global, "cp", &cp);
    if (!cp) return;
    for (const CPClassRow& row : cpClassRows())
        if (!initCPClass(cx, cp, row.cls, row.jsClass->name, row.jsClass, row.constructor, row.properties,
                         row.methods))
            JS_ClearPendingException(cx);
    // Properties enumerate in the order they are defined, so the flat functions must come before
    // the hand-written ones.
    if (!JS_DefineFunctions(cx, cp, cpFlatFunctions())) JS_ClearPendingException(cx);
    if (!JS_DefineFunctions(cx, cp, kFunctions)) JS_ClearPendingException(cx);
    // Without a record for Space there is no prototype to extend, and only these methods are left
    // out.
    if (const JSTypeRecord* space = cpClassRecord(CPClass::Space)) {
        JS::RootedObject proto(cx, space->prototype);
        if (!JS_DefineFunctions(cx, proto, kSpacePrototypeFunctions)) JS_ClearPendingException(cx);
    }
    for (auto registerNode : kPhysicsNodes) {
        if (!registerNode) continue;
        JS::RootedObject cc(cx);
        getOrCreateNamespaceObject(cx, global, "cc", &cc);
        if (cc) registerNode(cx, cc);
    }
}
