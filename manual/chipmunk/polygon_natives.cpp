#include "chipmunk/polygon_natives.h"

#include "chipmunk/cp_binder.h"
#include "chipmunk/shape_natives.h"

namespace {

using cpb::kManualSource;

#define CP_NAME(text) jsb::Name{text, kManualSource}

using cpb::Polygon;

cpFloat areaForPoly(Polygon p) { return cp62::cpAreaForPoly(p.count, p.verts); }
cpVect centroidForPoly(Polygon p) { return cp62::cpCentroidForPoly(p.count, p.verts); }
cpFloat momentForPoly(cpFloat mass, Polygon p, cpVect offset) {
    return cp62::cpMomentForPoly(mass, p.count, p.verts, offset);
}
cpShape* polyShapeNew(cpBody* body, Polygon p, cpVect offset) {
    return cp62::cpPolyShapeNew(body, p.count, p.verts, offset);
}

constexpr char kErrorParsingArray[] = "Error parsing array";
constexpr char kErrorParsingArgs[] = "Error parsing args";

// Function N on cp: exactly F's arguments, all converted in order, then F;
// a failed conversion (or a call the 6.2 layer refuses) fails with Message.
template <jsb::Name N, auto F, const char* Message>
bool polygonFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    using P = typename cpb::FunctionSignature<decltype(F)>::Args;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != P::arity) return jsb::fail(cx, cpb::siteOf<N>, cpb::kWrongCount);
    typename P::Storage storage{};
    if (!cpb::convertAll<P>(cx, args, storage)) return jsb::fail(cx, cpb::siteOf<N>, Message);
    cp62::clearRefusal();
    JS::RootedValue result(cx, cpb::invoke<F, P>(cx, storage));
    if (cp62::takeRefusal()) return jsb::fail(cx, cpb::siteOf<N>, Message);
    // A vector result that could not be made.
    if (result.isUndefined()) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().set(result);
    return true;
}

}  // namespace

bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    return polygonFunction<CP_NAME("JSB_cpAreaForPoly"), &areaForPoly, kErrorParsingArray>(cx, argc, vp);
}

bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    return polygonFunction<CP_NAME("JSB_cpCentroidForPoly"), &centroidForPoly, kErrorParsingArgs>(cx, argc, vp);
}

bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    return polygonFunction<CP_NAME("JSB_cpMomentForPoly"), &momentForPoly, kErrorParsingArgs>(cx, argc, vp);
}

// 6.2 recentred the vertices in place, which a script's array of numbers
// cannot be: the call ends the calling script, whatever its arguments.
bool JSB_cpRecenterPoly(JSContext* cx, unsigned, JS::Value*) {
    return jsb::endScript(cx, {"JSB_cpRecenterPoly", "", kManualSource},
                          "recenterPoly cannot recentre a script's vertices");
}

bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return cpb::constructor<CP_NAME("JSB_cpPolyShape_constructor"), CPClass::PolyShape, &polyShapeNew>(cx, argc, vp);
}

#undef CP_NAME
