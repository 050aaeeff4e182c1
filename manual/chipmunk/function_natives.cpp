// The flat functions on cp: one pattern, and one table of the Chipmunk
// functions of the 6.2 layer (chipmunk62.h) it is applied to. A row names the
// function; its parameter types pick the conversions (objects by handle,
// the rest as the cp class methods read them, cp_binder.h), and its C name
// gives the script name and the native's ("cpBodyGetMass": "bodyGetMass",
// JSB_cpBodyGetMass).

#include "chipmunk/function_natives.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "chipmunk/cp_binder.h"
#include "chipmunk/space_natives.h"

namespace cpf {

// A Chipmunk object read from its handle. The free functions' (`Released`)
// take a destroyed object too: destroying leaves it to be freed.
template <class T, bool Released>
struct Handle {};

}  // namespace cpf

namespace cpb {

template <class T, bool Released>
struct Arg<cpf::Handle<T, Released>> {
    struct Storage {
        T* object = nullptr;
        int32_t id = 0;
    };
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) {
        T* object = nullptr;
        if (!jsval_to_opaque(cx, v, &object)) return false;
        // The id, to find the object again once every argument is read: the
        // number itself when it is an int32 (the usual case), else the
        // object's own.
        out = {object, v.isInt32() ? v.toInt32() : cpHandles::idOf(object)};
        return true;
    }
    // Still the live object it named (a later argument's valueOf may have
    // freed it), and not destroyed.
    static bool unchanged(JS::HandleValue, const Storage& s) {
        if (!s.id) return true;
        return cpHandles::find(s.id, CPKindsOf<T>::value) == s.object && (Released || !cpHandles::isDestroyed(s.id));
    }
    static T* pass(Storage& s) { return s.object; }
};

}  // namespace cpb

namespace cpf {
namespace {

constexpr char kSource[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_functions";

// --- signatures ---------------------------------------------------------------------

template <class T>
concept CPObject = requires { cpb::ClassOf<std::remove_const_t<T>>::value; };

// What a flat function reads for each parameter type: objects by handle.
template <class A, bool Released>
struct FlatParam {
    using type = A;
};
template <CPObject T, bool Released>
struct FlatParam<T*, Released> {
    using type = Handle<std::remove_const_t<T>, Released>;
};

template <class A>
constexpr bool writesThrough = std::is_pointer_v<A> && !std::is_const_v<std::remove_pointer_t<A>>;

template <class F, bool Released = false>
struct Signature;
template <class R, class... A, bool Released>
struct Signature<R (*)(A...), Released> {
    using Ret = R;
    using Args = cpb::Params<typename FlatParam<A, Released>::type...>;
    // A function that takes all its objects const only reads them: it
    // neither steps, locks nor frees anything, so it calls no script.
    static constexpr bool readsOnly = (!writesThrough<A> && ...);
};

template <auto F>
constexpr unsigned arity = Signature<decltype(F)>::Args::arity;

// What a row does besides the pattern.
enum class Rule {
    Plain,
    // Hands its object back to Chipmunk, and takes a destroyed one.
    Free,
    // Marks its object destroyed.
    Destroy,
    // Takes its second argument out of the space that is its first.
    Removal,
    // Gives null, not 0, for no object.
    NullIfNone,
};

// --- what may be handed back ----------------------------------------------------------
//
// Only what nothing else holds: no cp class object owns it (its finalizer
// would free it again), no space holds it, and no shape or constraint is
// attached to a body.

bool releasable(cpBody* body) {
    return body && !c_pointer_table_owner(body) && !cp62::cpBodyGetSpace(body) &&
           cp62::bodyAttachmentCount(body) == 0;
}
bool releasable(cpShape* shape) { return shape && !c_pointer_table_owner(shape) && !cp62::cpShapeGetSpace(shape); }
bool releasable(cpConstraint* constraint) {
    return constraint && !c_pointer_table_owner(constraint) && !cp62::cpConstraintGetSpace(constraint);
}
// Its members are taken out first (by the 6.2 layer's free).
bool releasable(cpSpace* space) { return space && !c_pointer_table_owner(space); }

// --- the pattern ---------------------------------------------------------------------

template <class R>
JS::Value resultOf(JSContext* cx, R value) {
    if constexpr (std::is_pointer_v<R>)
        return opaque_to_jsval(cx, value);
    else
        return cpb::Result<R>::to(cx, value);
}

template <auto F, class P, Rule R>
JS::Value invoke(JSContext* cx, typename P::Storage& storage) {
    if constexpr (std::is_void_v<decltype(cpb::call<F, P>(storage))>) {
        cpb::call<F, P>(storage);
        return JS::UndefinedValue();
    } else {
        auto value = cpb::call<F, P>(storage);
        if constexpr (R == Rule::NullIfNone)
            if (!value) return JS::NullValue();
        return resultOf(cx, value);
    }
}

// Converts the arguments, calls F and converts its result (the count is
// checked).
template <jsb::Name N, auto F, Rule R>
bool run(JSContext* cx, const JS::CallArgs& args) {
    using S = Signature<decltype(F), R == Rule::Free>;
    using P = typename S::Args;
    typename P::Storage storage{};
    if (!cpb::convertAll<P>(cx, args, storage)) return jsb::argumentError(cx, cpb::siteOf<N>);
    cp62::clearRefusal();
    if constexpr (R == Rule::Free || R == Rule::Destroy)
        if (!releasable(std::get<0>(storage).object)) return jsb::argumentError(cx, cpb::siteOf<N>);
    // Chipmunk may call scripts (a step's collision handlers, the post-step
    // callbacks an unlock runs, a removal's "separate"): the first exception
    // they throw is this call's failure.
    std::optional<cpb::ScriptCalls> scriptCalls;
    if constexpr (!S::readsOnly) scriptCalls.emplace(cx);
    JS::RootedValue result(cx, invoke<F, P, R>(cx, storage));
    bool refused = cp62::takeRefusal() != nullptr;
    // A member a cp.Space method added had its JS object kept alive there.
    if constexpr (R == Rule::Removal)
        if (!refused) cpSpaceMemberLeft(std::get<1>(storage).object);
    if (scriptCalls && !scriptCalls->finish()) return false;
    if (refused) return jsb::argumentError(cx, cpb::siteOf<N>);
    args.rval().set(result);
    return true;
}

template <jsb::Name N, auto F, Rule R>
bool flat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != arity<F>) return jsb::fail(cx, cpb::siteOf<N>, cpb::kWrongCount);
    return run<N, F, R>(cx, args);
}

// F with its own count, G with another ("pivotJointNew": 3 or 4).
template <jsb::Name N, auto F, auto G>
bool flatEither(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == arity<F>) return run<N, F, Rule::Plain>(cx, args);
    if (argc == arity<G>) return run<N, G, Rule::Plain>(cx, args);
    return jsb::fail(cx, cpb::siteOf<N>, cpb::kWrongCount);
}

// --- the table --------------------------------------------------------------------------

// "cpBodyGetMass" -> "bodyGetMass".
template <std::size_t N>
struct ScriptName {
    char text[N - 2]{};
};
template <jsb::Name C>
inline constexpr auto kScriptName = [] {
    constexpr std::size_t n = sizeof(C.text);
    ScriptName<n> name;
    for (std::size_t i = 2; i < n; ++i) name.text[i - 2] = C.text[i];
    if (name.text[0] >= 'A' && name.text[0] <= 'Z') name.text[0] = static_cast<char>(name.text[0] - 'A' + 'a');
    return name;
}();

struct Row {
    std::string_view cName;
    JSFunctionSpec spec;
};

constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

#define CP_FLAT_NATIVE(fn) jsb::Name{"JSB_" #fn, kSource}
#define CP_FLAT_AS(fn, rule)                                                                                    \
    Row {                                                                                                       \
        #fn, JS_FN(kScriptName<#fn>.text, (flat<CP_FLAT_NATIVE(fn), &cp62::fn, Rule::rule>), arity<&cp62::fn>, \
                   kFlags)                                                                                      \
    }
#define CP_FLAT(fn) CP_FLAT_AS(fn, Plain)
// Declared with fn's count; with fn2's it calls fn2.
#define CP_FLAT_EITHER(fn, fn2)                                                                                     \
    Row {                                                                                                           \
        #fn, JS_FN(kScriptName<#fn>.text, (flatEither<CP_FLAT_NATIVE(fn), &cp62::fn, &cp62::fn2>), arity<&cp62::fn>, \
                   kFlags)                                                                                          \
    }

// In the ASCII order of the C names (capitals first: the cpf and cpv math
// comes last).
// clang-format off
constexpr Row kRows[] = {
    CP_FLAT(cpArbiterGetCount),
    CP_FLAT(cpArbiterGetDepth),
    CP_FLAT(cpArbiterGetElasticity),
    CP_FLAT(cpArbiterGetFriction),
    CP_FLAT(cpArbiterGetNormal),
    CP_FLAT(cpArbiterGetPoint),
    CP_FLAT(cpArbiterGetSurfaceVelocity),
    CP_FLAT(cpArbiterIgnore),
    CP_FLAT(cpArbiterIsFirstContact),
    CP_FLAT(cpArbiterSetElasticity),
    CP_FLAT(cpArbiterSetFriction),
    CP_FLAT(cpArbiterSetSurfaceVelocity),
    CP_FLAT(cpArbiterTotalImpulse),
    CP_FLAT(cpArbiterTotalImpulseWithFriction),
    CP_FLAT(cpArbiterTotalKE),

    CP_FLAT(cpAreaForCircle),
    CP_FLAT(cpAreaForSegment),

    CP_FLAT(cpBBArea),
    CP_FLAT(cpBBClampVect),
    CP_FLAT(cpBBContainsBB),
    CP_FLAT(cpBBContainsVect),
    CP_FLAT(cpBBExpand),
    CP_FLAT(cpBBIntersects),
    CP_FLAT(cpBBIntersectsSegment),
    CP_FLAT(cpBBMerge),
    CP_FLAT(cpBBMergedArea),
    CP_FLAT(cpBBNew),
    CP_FLAT(cpBBNewForCircle),
    CP_FLAT(cpBBSegmentQuery),
    CP_FLAT(cpBBWrapVect),

    CP_FLAT(cpBodyActivate),
    CP_FLAT(cpBodyActivateStatic),
    CP_FLAT(cpBodyApplyForce),
    CP_FLAT(cpBodyApplyImpulse),
    CP_FLAT_AS(cpBodyDestroy, Destroy),
    CP_FLAT_AS(cpBodyFree, Free),
    CP_FLAT(cpBodyGetAngVel),
    CP_FLAT(cpBodyGetAngVelLimit),
    CP_FLAT(cpBodyGetAngle),
    CP_FLAT(cpBodyGetForce),
    CP_FLAT(cpBodyGetMass),
    CP_FLAT(cpBodyGetMoment),
    CP_FLAT(cpBodyGetPos),
    CP_FLAT(cpBodyGetRot),
    CP_FLAT(cpBodyGetSpace),
    CP_FLAT(cpBodyGetTorque),
    CP_FLAT(cpBodyGetVel),
    CP_FLAT(cpBodyGetVelAtLocalPoint),
    CP_FLAT(cpBodyGetVelAtWorldPoint),
    CP_FLAT(cpBodyGetVelLimit),
    CP_FLAT(cpBodyInit),
    CP_FLAT(cpBodyInitStatic),
    CP_FLAT(cpBodyIsRogue),
    CP_FLAT(cpBodyIsSleeping),
    CP_FLAT(cpBodyIsStatic),
    CP_FLAT(cpBodyKineticEnergy),
    CP_FLAT(cpBodyLocal2World),
    CP_FLAT(cpBodyNew),
    CP_FLAT(cpBodyNewStatic),
    CP_FLAT(cpBodyResetForces),
    CP_FLAT(cpBodySetAngVel),
    CP_FLAT(cpBodySetAngVelLimit),
    CP_FLAT(cpBodySetAngle),
    CP_FLAT(cpBodySetForce),
    CP_FLAT(cpBodySetMass),
    CP_FLAT(cpBodySetMoment),
    CP_FLAT(cpBodySetPos),
    CP_FLAT(cpBodySetTorque),
    CP_FLAT(cpBodySetVel),
    CP_FLAT(cpBodySetVelLimit),
    CP_FLAT(cpBodySleep),
    CP_FLAT(cpBodySleepWithGroup),
    CP_FLAT(cpBodyUpdatePosition),
    CP_FLAT(cpBodyUpdateVelocity),
    CP_FLAT(cpBodyWorld2Local),

    CP_FLAT(cpBoxShapeNew),
    CP_FLAT(cpBoxShapeNew2),

    CP_FLAT(cpCircleShapeGetOffset),
    CP_FLAT(cpCircleShapeGetRadius),
    CP_FLAT(cpCircleShapeNew),

    CP_FLAT(cpConstraintActivateBodies),
    CP_FLAT_AS(cpConstraintDestroy, Destroy),
    CP_FLAT_AS(cpConstraintFree, Free),
    CP_FLAT(cpConstraintGetA),
    CP_FLAT(cpConstraintGetB),
    CP_FLAT(cpConstraintGetErrorBias),
    CP_FLAT(cpConstraintGetImpulse),
    CP_FLAT(cpConstraintGetMaxBias),
    CP_FLAT(cpConstraintGetMaxForce),
    CP_FLAT(cpConstraintGetSpace),
    CP_FLAT(cpConstraintSetErrorBias),
    CP_FLAT(cpConstraintSetMaxBias),
    CP_FLAT(cpConstraintSetMaxForce),

    CP_FLAT(cpDampedRotarySpringGetDamping),
    CP_FLAT(cpDampedRotarySpringGetRestAngle),
    CP_FLAT(cpDampedRotarySpringGetStiffness),
    CP_FLAT(cpDampedRotarySpringNew),
    CP_FLAT(cpDampedRotarySpringSetDamping),
    CP_FLAT(cpDampedRotarySpringSetRestAngle),
    CP_FLAT(cpDampedRotarySpringSetStiffness),

    CP_FLAT(cpDampedSpringGetAnchr1),
    CP_FLAT(cpDampedSpringGetAnchr2),
    CP_FLAT(cpDampedSpringGetDamping),
    CP_FLAT(cpDampedSpringGetRestLength),
    CP_FLAT(cpDampedSpringGetStiffness),
    CP_FLAT(cpDampedSpringNew),
    CP_FLAT(cpDampedSpringSetAnchr1),
    CP_FLAT(cpDampedSpringSetAnchr2),
    CP_FLAT(cpDampedSpringSetDamping),
    CP_FLAT(cpDampedSpringSetRestLength),
    CP_FLAT(cpDampedSpringSetStiffness),

    CP_FLAT(cpGearJointGetPhase),
    CP_FLAT(cpGearJointGetRatio),
    CP_FLAT(cpGearJointNew),
    CP_FLAT(cpGearJointSetPhase),
    CP_FLAT(cpGearJointSetRatio),

    CP_FLAT(cpGrooveJointGetAnchr2),
    CP_FLAT(cpGrooveJointGetGrooveA),
    CP_FLAT(cpGrooveJointGetGrooveB),
    CP_FLAT(cpGrooveJointNew),
    CP_FLAT(cpGrooveJointSetAnchr2),
    CP_FLAT(cpGrooveJointSetGrooveA),
    CP_FLAT(cpGrooveJointSetGrooveB),

    CP_FLAT(cpInitChipmunk),

    CP_FLAT(cpMomentForBox),
    CP_FLAT(cpMomentForBox2),
    CP_FLAT(cpMomentForCircle),
    CP_FLAT(cpMomentForSegment),

    CP_FLAT(cpPinJointGetAnchr1),
    CP_FLAT(cpPinJointGetAnchr2),
    CP_FLAT(cpPinJointGetDist),
    CP_FLAT(cpPinJointNew),
    CP_FLAT(cpPinJointSetAnchr1),
    CP_FLAT(cpPinJointSetAnchr2),
    CP_FLAT(cpPinJointSetDist),

    CP_FLAT(cpPivotJointGetAnchr1),
    CP_FLAT(cpPivotJointGetAnchr2),
    CP_FLAT_EITHER(cpPivotJointNew, cpPivotJointNew2),
    CP_FLAT(cpPivotJointNew2),
    CP_FLAT(cpPivotJointSetAnchr1),
    CP_FLAT(cpPivotJointSetAnchr2),

    CP_FLAT(cpPolyShapeGetNumVerts),
    CP_FLAT(cpPolyShapeGetVert),

    CP_FLAT(cpRatchetJointGetAngle),
    CP_FLAT(cpRatchetJointGetPhase),
    CP_FLAT(cpRatchetJointGetRatchet),
    CP_FLAT(cpRatchetJointNew),
    CP_FLAT(cpRatchetJointSetAngle),
    CP_FLAT(cpRatchetJointSetPhase),
    CP_FLAT(cpRatchetJointSetRatchet),

    CP_FLAT(cpResetShapeIdCounter),

    CP_FLAT(cpRotaryLimitJointGetMax),
    CP_FLAT(cpRotaryLimitJointGetMin),
    CP_FLAT(cpRotaryLimitJointNew),
    CP_FLAT(cpRotaryLimitJointSetMax),
    CP_FLAT(cpRotaryLimitJointSetMin),

    CP_FLAT(cpSegmentShapeGetA),
    CP_FLAT(cpSegmentShapeGetB),
    CP_FLAT(cpSegmentShapeGetNormal),
    CP_FLAT(cpSegmentShapeGetRadius),
    CP_FLAT(cpSegmentShapeNew),
    CP_FLAT(cpSegmentShapeSetNeighbors),

    CP_FLAT(cpShapeCacheBB),
    CP_FLAT_AS(cpShapeDestroy, Destroy),
    CP_FLAT_AS(cpShapeFree, Free),
    CP_FLAT(cpShapeGetBB),
    CP_FLAT(cpShapeGetBody),
    CP_FLAT(cpShapeGetCollisionType),
    CP_FLAT(cpShapeGetElasticity),
    CP_FLAT(cpShapeGetFriction),
    CP_FLAT(cpShapeGetGroup),
    CP_FLAT(cpShapeGetLayers),
    CP_FLAT(cpShapeGetSensor),
    CP_FLAT(cpShapeGetSpace),
    CP_FLAT(cpShapeGetSurfaceVelocity),
    CP_FLAT(cpShapePointQuery),
    CP_FLAT(cpShapeSetBody),
    CP_FLAT(cpShapeSetCollisionType),
    CP_FLAT(cpShapeSetElasticity),
    CP_FLAT(cpShapeSetFriction),
    CP_FLAT(cpShapeSetGroup),
    CP_FLAT(cpShapeSetLayers),
    CP_FLAT(cpShapeSetSensor),
    CP_FLAT(cpShapeSetSurfaceVelocity),
    CP_FLAT(cpShapeUpdate),

    CP_FLAT(cpSimpleMotorGetRate),
    CP_FLAT(cpSimpleMotorNew),
    CP_FLAT(cpSimpleMotorSetRate),

    CP_FLAT(cpSlideJointGetAnchr1),
    CP_FLAT(cpSlideJointGetAnchr2),
    CP_FLAT(cpSlideJointGetMax),
    CP_FLAT(cpSlideJointGetMin),
    CP_FLAT(cpSlideJointNew),
    CP_FLAT(cpSlideJointSetAnchr1),
    CP_FLAT(cpSlideJointSetAnchr2),
    CP_FLAT(cpSlideJointSetMax),
    CP_FLAT(cpSlideJointSetMin),

    CP_FLAT(cpSpaceActivateShapesTouchingShape),
    CP_FLAT(cpSpaceAddBody),
    CP_FLAT(cpSpaceAddConstraint),
    CP_FLAT(cpSpaceAddShape),
    CP_FLAT(cpSpaceAddStaticShape),
    CP_FLAT(cpSpaceContainsBody),
    CP_FLAT(cpSpaceContainsConstraint),
    CP_FLAT(cpSpaceContainsShape),
    CP_FLAT_AS(cpSpaceDestroy, Destroy),
    CP_FLAT_AS(cpSpaceFree, Free),
    CP_FLAT(cpSpaceGetCollisionBias),
    CP_FLAT(cpSpaceGetCollisionPersistence),
    CP_FLAT(cpSpaceGetCollisionSlop),
    CP_FLAT(cpSpaceGetCurrentTimeStep),
    CP_FLAT(cpSpaceGetDamping),
    CP_FLAT(cpSpaceGetEnableContactGraph),
    CP_FLAT(cpSpaceGetGravity),
    CP_FLAT(cpSpaceGetIdleSpeedThreshold),
    CP_FLAT(cpSpaceGetIterations),
    CP_FLAT(cpSpaceGetSleepTimeThreshold),
    CP_FLAT(cpSpaceGetStaticBody),
    CP_FLAT(cpSpaceInit),
    CP_FLAT(cpSpaceIsLocked),
    CP_FLAT(cpSpaceNew),
    CP_FLAT_AS(cpSpacePointQueryFirst, NullIfNone),
    CP_FLAT(cpSpaceReindexShape),
    CP_FLAT(cpSpaceReindexShapesForBody),
    CP_FLAT(cpSpaceReindexStatic),
    CP_FLAT_AS(cpSpaceRemoveBody, Removal),
    CP_FLAT_AS(cpSpaceRemoveConstraint, Removal),
    CP_FLAT_AS(cpSpaceRemoveShape, Removal),
    CP_FLAT_AS(cpSpaceRemoveStaticShape, Removal),
    CP_FLAT(cpSpaceSetCollisionBias),
    CP_FLAT(cpSpaceSetCollisionPersistence),
    CP_FLAT(cpSpaceSetCollisionSlop),
    CP_FLAT(cpSpaceSetDamping),
    CP_FLAT(cpSpaceSetEnableContactGraph),
    CP_FLAT(cpSpaceSetGravity),
    CP_FLAT(cpSpaceSetIdleSpeedThreshold),
    CP_FLAT(cpSpaceSetIterations),
    CP_FLAT(cpSpaceSetSleepTimeThreshold),
    CP_FLAT(cpSpaceStep),
    CP_FLAT(cpSpaceUseSpatialHash),

    CP_FLAT(cpfabs),
    CP_FLAT(cpfclamp),
    CP_FLAT(cpfclamp01),
    CP_FLAT(cpflerp),
    CP_FLAT(cpflerpconst),
    CP_FLAT(cpfmax),
    CP_FLAT(cpfmin),

    CP_FLAT(cpvadd),
    CP_FLAT(cpvclamp),
    CP_FLAT(cpvcross),
    CP_FLAT(cpvdist),
    CP_FLAT(cpvdistsq),
    CP_FLAT(cpvdot),
    CP_FLAT(cpveql),
    CP_FLAT(cpvforangle),
    CP_FLAT(cpvlength),
    CP_FLAT(cpvlengthsq),
    CP_FLAT(cpvlerp),
    CP_FLAT(cpvlerpconst),
    CP_FLAT(cpvmult),
    CP_FLAT(cpvnear),
    CP_FLAT(cpvneg),
    CP_FLAT(cpvnormalize),
    CP_FLAT(cpvnormalize_safe),
    CP_FLAT(cpvperp),
    CP_FLAT(cpvproject),
    CP_FLAT(cpvrotate),
    CP_FLAT(cpvrperp),
    CP_FLAT(cpvslerp),
    CP_FLAT(cpvslerpconst),
    CP_FLAT(cpvsub),
    CP_FLAT(cpvtoangle),
    CP_FLAT(cpvunrotate),
};
// clang-format on

#undef CP_FLAT
#undef CP_FLAT_AS
#undef CP_FLAT_EITHER
#undef CP_FLAT_NATIVE

static_assert(std::size(kRows) == 273);
static_assert(
    [] {
        for (std::size_t i = 1; i < std::size(kRows); ++i)
            if (!(kRows[i - 1].cName < kRows[i].cName)) return false;
        return true;
    }(),
    "the rows stand in the ASCII order of their C names");

constexpr auto kSpecs = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<JSFunctionSpec, sizeof...(I) + 1>{kRows[I].spec..., JS_FS_END};
}(std::make_index_sequence<std::size(kRows)>());

}  // namespace
}  // namespace cpf

const JSFunctionSpec* cpFlatFunctions() { return cpf::kSpecs.data(); }

std::size_t cpFlatFunctionCount() { return std::size(cpf::kRows); }
