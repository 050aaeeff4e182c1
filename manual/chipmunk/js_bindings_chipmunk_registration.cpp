#include "js_bindings_chipmunk_registration.h"

#include <typeinfo>
#include <utility>

#include "cocos2d/cocos2d_specifics.h"

namespace {

// The key of a cp class's record in the JSTypeRegistry.
template <CPClass C>
struct CPClassKey {};

template <std::size_t... I>
const std::type_info& keyOf(CPClass c, std::index_sequence<I...>) {
    static const std::type_info* const keys[] = {&typeid(CPClassKey<static_cast<CPClass>(I)>)...};
    return *keys[static_cast<int>(c)];
}
const std::type_info& keyOf(CPClass c) { return keyOf(c, std::make_index_sequence<kCPClassCount>()); }

// One class of cp: its script name and its registration, which calls
// initCPClass. A class joins here, in its place, once it is built.
struct ClassRow {
    CPClass cls;
    const char* name;
    void (*registerClass)(JSContext* cx, JS::HandleObject cp, const char* name);
};

constexpr ClassRow kClasses[] = {
    {CPClass::Base, "Base", nullptr},
    {CPClass::Constraint, "Constraint", nullptr},
    {CPClass::GrooveJoint, "GrooveJoint", nullptr},
    {CPClass::SimpleMotor, "SimpleMotor", nullptr},
    {CPClass::PivotJoint, "PivotJoint", nullptr},
    {CPClass::PinJoint, "PinJoint", nullptr},
    {CPClass::SlideJoint, "SlideJoint", nullptr},
    {CPClass::GearJoint, "GearJoint", nullptr},
    {CPClass::DampedRotarySpring, "DampedRotarySpring", nullptr},
    {CPClass::DampedSpring, "DampedSpring", nullptr},
    {CPClass::RatchetJoint, "RatchetJoint", nullptr},
    {CPClass::RotaryLimitJoint, "RotaryLimitJoint", nullptr},
    {CPClass::Arbiter, "Arbiter", nullptr},
    {CPClass::Space, "Space", nullptr},
    {CPClass::Body, "Body", nullptr},
    {CPClass::Shape, "Shape", nullptr},
    {CPClass::CircleShape, "CircleShape", nullptr},
    {CPClass::SegmentShape, "SegmentShape", nullptr},
    {CPClass::PolyShape, "PolyShape", nullptr},
    {CPClass::SegmentQueryInfo, "SegmentQueryInfo", nullptr},
    {CPClass::NearestPointQueryInfo, "NearestPointQueryInfo", nullptr},
    {CPClass::SplittingPlane, "SplittingPlane", nullptr},
};
static_assert(std::size(kClasses) == kCPClassCount);


// The functions on cp, each enumerable and permanent: the flat natives in the
// ASCII order of their C names
// ("arbiterGetCount" ... "vunrotate"), then the hand-written ones
// ("spaceAddCollisionHandler" ... "recenterPoly"). Each joins in its place.
const JSFunctionSpec kFunctions[] = {
    JS_FS_END,
};

// What cp.Space's prototype gets besides its class's methods
// ("segmentQueryFirst", "nearestPointQueryNearest", "eachShape", "eachBody",
// "eachConstraint").
const JSFunctionSpec kSpacePrototypeFunctions[] = {
    JS_FS_END,
};

// The physics nodes of cc, registered after cp. Each joins once it is built.
void (*const kPhysicsNodes[])(JSContext* cx, JS::HandleObject cc) = {
    nullptr,  // cc.PhysicsSprite
    nullptr,  // cc.PhysicsDebugNode
};

}  // namespace

CPClass cpParentClass(CPClass c) {
    switch (c) {
        case CPClass::Base:
        case CPClass::SegmentQueryInfo:
        case CPClass::NearestPointQueryInfo:
        case CPClass::SplittingPlane:
            return c;
        case CPClass::Arbiter:
        case CPClass::Space:
        case CPClass::Body:
        case CPClass::Shape:
        case CPClass::Constraint:
            return CPClass::Base;
        case CPClass::CircleShape:
        case CPClass::SegmentShape:
        case CPClass::PolyShape:
            return CPClass::Shape;
        default:
            return CPClass::Constraint;
    }
}

const JSTypeRecord* cpClassRecord(CPClass c) { return JSTypeRegistry::find(keyOf(c)); }

JSObject* initCPClass(JSContext* cx, JS::HandleObject cp, CPClass c, const char* name, const JSClass* jsClass,
                      JSNative constructor, const JSPropertySpec* properties, const JSFunctionSpec* methods) {
    CPClass parent = cpParentClass(c);
    const JSTypeRecord* parentRecord = parent == c ? nullptr : cpClassRecord(parent);
    JS::RootedObject parentProto(cx, parentRecord ? parentRecord->prototype.get() : nullptr);
    JS::RootedObject proto(cx, JS_InitClass(cx, cp, parentProto, jsClass, constructor, 0, properties, methods,
                                            nullptr, nullptr));
    if (!proto) return nullptr;
    auto record = std::make_unique<JSTypeRecord>();
    record->jsClass = jsClass;
    record->prototype = proto;
    record->parentPrototype = parentProto;
    record->parent = parentRecord;
    JSTypeRegistry::insertIfAbsent(keyOf(c), std::move(record));
    return proto;
}

void JSB_cp_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cp(cx);
    createNamespaceObject(cx, global, "cp", &cp);
    if (!cp) return;
    for (const ClassRow& row : kClasses)
        if (row.registerClass) row.registerClass(cx, cp, row.name);
    if (!JS_DefineFunctions(cx, cp, kFunctions)) JS_ClearPendingException(cx);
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
