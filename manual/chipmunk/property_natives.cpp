#include "chipmunk/property_natives.h"

#include "chipmunk/cp_binder.h"
#include "chipmunk/shape_natives.h"

namespace {

// Chipmunk's own types of these names are another layout.
using SegmentInfo = cp62::cpSegmentQueryInfo;
using NearestInfo = cp62::cpNearestPointQueryInfo;
using Plane = cp62::cpSplittingPlane;

// Accessors fail as the class family's wrappers do, from its source.
using cpb::kClassesSource;

#define CP_NAME(text) jsb::Name{text, kClassesSource}

// The live, undestroyed C object of `kinds` behind the object in the
// this-slot; null after a failure, which it reports.
void* accessorThis(JSContext* cx, const JS::CallArgs& args, const jsb::Site& site, CPKinds kinds,
                   JS::MutableHandleObject obj, jsb::Where at = jsb::Where::current()) {
    if (!args.thisv().isObject()) {
        (void)jsb::fail(cx, site, cpb::kNoThis, at);
        return nullptr;
    }
    obj.set(&args.thisv().toObject());
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    void* object = proxy ? proxy->live(kinds) : nullptr;
    if (!object) {
        (void)jsb::fail(cx, site, cpb::kNoObject, at);
        return nullptr;
    }
    if (cpHandles::isDestroyed(proxy->id)) {
        (void)jsb::argumentError(cx, site, at);
        return nullptr;
    }
    return object;
}

// What an accessor of F takes: the object's class, F's other parameters
// (Arity of them) and the kinds of C object that may stand behind `this`.
template <auto F, std::size_t Arity>
struct AccessorOf {
    using Self = typename cpb::MethodSignature<decltype(F)>::Self;
    using P = typename cpb::MethodSignature<decltype(F)>::Args;
    static_assert(P::arity == Arity);
    static constexpr CPKinds kinds = cpb::kindsOf<Self>;
};

// The getter of native N: F of the object, converted as a wrapper's result.
template <jsb::Name N, auto F>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp) {
    using A = AccessorOf<F, 0>;
    using P = typename A::P;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx);
    auto* self = static_cast<typename A::Self*>(accessorThis(cx, args, cpb::siteOf<N>, A::kinds, &obj));
    if (!self) return false;
    typename P::Storage none{};
    cp62::clearRefusal();
    JS::RootedValue result(cx, cpb::invoke<F, P>(cx, none, self));
    if (cp62::takeRefusal()) return jsb::argumentError(cx, cpb::siteOf<N>);
    // Only results that allocate can fail.
    if (JS_IsExceptionPending(cx)) return false;
    args.rval().set(result);
    return true;
}

// The setter of native N: F of the object and the value (argument 0).
template <jsb::Name N, auto F>
bool setter(JSContext* cx, unsigned argc, JS::Value* vp) {
    using A = AccessorOf<F, 1>;
    using P = typename A::P;
    constexpr CPKinds kinds = A::kinds;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx);
    auto* self = static_cast<typename A::Self*>(accessorThis(cx, args, cpb::siteOf<N>, kinds, &obj));
    if (!self) return false;
    JS::RootedValueArray<1> value(cx);
    value[0].set(args.get(0));
    typename P::Storage storage{};
    bool ok = cpb::convertAll<P>(cx, value, storage);
    // Reading the value may have run a script that freed or destroyed the object.
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy || proxy->live(kinds) != self) return jsb::fail(cx, cpb::siteOf<N>, cpb::kNoObject);
    if (!ok || cpHandles::isDestroyed(proxy->id)) return jsb::argumentError(cx, cpb::siteOf<N>);
    cp62::clearRefusal();
    cpb::call<F, P>(storage, self);
    if (cp62::takeRefusal()) return jsb::argumentError(cx, cpb::siteOf<N>);
    return true;
}

// An arbiter's shape or body: the object paired with it, else the end of
// the reading script (nothing is made).
template <jsb::Name N, auto F>
bool pairedGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx);
    auto* arb = static_cast<cpArbiter*>(accessorThis(cx, args, cpb::siteOf<N>, cpb::kindsOf<cpArbiter>, &obj));
    if (!arb) return false;
    void* member = F(arb);
    JSObject* paired = member ? c_pointer_table_find(member) : nullptr;
    if (!paired) return jsb::endScript(cx, cpb::siteOf<N>, "no script object stands for it");
    args.rval().setObject(*paired);
    return true;
}

// A field of a record read and written as it is.
template <auto Field>
struct FieldOf;
template <class T, class V, V T::*Field>
struct FieldOf<Field> {
    static V get(const T* record) { return record->*Field; }
    static void set(T* record, V value) { record->*Field = value; }
};

// The fields of a body and a shape that have no accessor of their own.
cpFloat bodyVelX(const cpBody* body) { return cp62::cpBodyGetVel(body).x; }
cpFloat bodyVelY(const cpBody* body) { return cp62::cpBodyGetVel(body).y; }

template <cpFloat cpBB::*Side>
cpFloat shapeBBSide(const cpShape* shape) {
    return cp62::cpShapeGetBB(shape).*Side;
}
template <cpFloat cpBB::*Side>
void setShapeBBSide(cpShape* shape, cpFloat value) {
    cpBB bb = cp62::cpShapeGetBB(shape);
    bb.*Side = value;
    cp62::shapeSetCachedBB(shape, bb);
}

template <class Info>
cpb::RecordShape recordShape(const Info* info) {
    return {info->shape};
}
// A record may hold a shape that is not its query's: scripts set it.
template <class Info>
void setRecordShape(Info* info, cpShape* shape) {
    info->shape = shape;
}

constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

#define CP_GET(Class, property, f) \
    JS_PSG(#property, (getter<CP_NAME("JSB_cp" #Class "_get_" #property), f>), kFlags)
#define CP_GETSET(Class, property, get, set)                                           \
    JS_PSGS(#property, (getter<CP_NAME("JSB_cp" #Class "_get_" #property), get>), \
            (setter<CP_NAME("JSB_cp" #Class "_set_" #property), set>), kFlags)
#define CP_PAIRED(property, f) \
    JS_PSG(#property, (pairedGetter<CP_NAME("JSB_cpArbiter_get_" #property), f>), kFlags)

}  // namespace

// In the order each class declares them.

const JSPropertySpec JSB_cpArbiter_properties[] = {
    CP_PAIRED(a, &cp62::arbiterShapeA),
    CP_PAIRED(b, &cp62::arbiterShapeB),
    CP_PAIRED(body_a, &cp62::arbiterBodyA),
    CP_PAIRED(body_b, &cp62::arbiterBodyB),
    JS_PS_END,
};

const JSPropertySpec JSB_cpBody_properties[] = {
    CP_GET(Body, vx, &bodyVelX),
    CP_GET(Body, vy, &bodyVelY),
    CP_GET(Body, m_inv, &cp62::bodyMassInverse),
    CP_GET(Body, i_inv, &cp62::bodyMomentInverse),
    JS_PS_END,
};

const JSPropertySpec JSB_cpShape_properties[] = {
    CP_GETSET(Shape, bb_l, &shapeBBSide<&cpBB::l>, &setShapeBBSide<&cpBB::l>),
    CP_GETSET(Shape, bb_b, &shapeBBSide<&cpBB::b>, &setShapeBBSide<&cpBB::b>),
    CP_GETSET(Shape, bb_r, &shapeBBSide<&cpBB::r>, &setShapeBBSide<&cpBB::r>),
    CP_GETSET(Shape, bb_t, &shapeBBSide<&cpBB::t>, &setShapeBBSide<&cpBB::t>),
    JS_PS_END,
};

const JSPropertySpec JSB_cpSegmentShape_properties[] = {
    CP_GET(SegmentShape, a_tangent, &cp62::segmentShapeTangentA),
    CP_GET(SegmentShape, b_tangent, &cp62::segmentShapeTangentB),
    JS_PS_END,
};

const JSPropertySpec JSB_cpPolyShape_properties[] = {
    CP_GET(PolyShape, verts, &cps::polyShapeVerts),
    CP_GET(PolyShape, planes, &cps::polyShapePlanes),
    JS_PS_END,
};

const JSPropertySpec JSB_cpSegmentQueryInfo_properties[] = {
    CP_GETSET(SegmentQueryInfo, shape, &recordShape<SegmentInfo>, &setRecordShape<SegmentInfo>),
    CP_GETSET(SegmentQueryInfo, t, &FieldOf<&SegmentInfo::t>::get, &FieldOf<&SegmentInfo::t>::set),
    CP_GETSET(SegmentQueryInfo, n, &FieldOf<&SegmentInfo::n>::get, &FieldOf<&SegmentInfo::n>::set),
    JS_PS_END,
};

const JSPropertySpec JSB_cpNearestPointQueryInfo_properties[] = {
    CP_GETSET(NearestPointQueryInfo, shape, &recordShape<NearestInfo>, &setRecordShape<NearestInfo>),
    CP_GETSET(NearestPointQueryInfo, p, &FieldOf<&NearestInfo::p>::get, &FieldOf<&NearestInfo::p>::set),
    CP_GETSET(NearestPointQueryInfo, d, &FieldOf<&NearestInfo::d>::get, &FieldOf<&NearestInfo::d>::set),
    JS_PS_END,
};

const JSPropertySpec JSB_cpSplittingPlane_properties[] = {
    CP_GET(SplittingPlane, n, &FieldOf<&Plane::n>::get),
    CP_GET(SplittingPlane, d, &FieldOf<&Plane::d>::get),
    JS_PS_END,
};

#undef CP_NAME
#undef CP_GET
#undef CP_GETSET
#undef CP_PAIRED
