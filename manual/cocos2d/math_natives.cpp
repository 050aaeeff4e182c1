// The point helpers on cc (cc.pAdd ...) and the 3D math of cc.math: matrices,
// quaternions, oriented boxes and rays, computed by the engine's math.
#include "cocos2d/core_rows.h"
#include "cocos2d/cocos2d_specifics.h"

#include <tuple>
#include <utility>

#include "binder/binder.h"
#include "binder/errors.h"
#include "math/Ray.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// How each argument is read. Points take no NaN test (a missing coordinate
// travels into the arithmetic), except where a native asks for ReadStrictPoint.
template <class V, bool (*Read)(JSContext*, JS::HandleValue, V*)>
struct Reader {
    using Value = V;
    // Gives every converter the same name and shape, so mathNative can call R::read without
    // knowing which conversion is behind it.
    static bool read(JSContext* cx, JS::HandleValue v, V* out) { return Read(cx, v, out); }
};
using ReadPoint = Reader<Vec2, jsval_to_Point>;
using ReadStrictPoint = Reader<Vec2, jsval_to_Vec2>;
using ReadVec3 = Reader<Vec3, jsval_to_Vec3>;
using ReadVec4 = Reader<Vec4, jsval_to_Vec4>;
using ReadMat4 = Reader<Mat4, jsval_to_Mat4>;
using ReadQuat = Reader<Quaternion, jsval_to_Quaternion>;
using ReadOBB = Reader<OBB, jsval_to_OBB>;
using ReadRay = Reader<Ray, jsval_to_Ray>;
// A scale factor: the number rule, NaN kept.
struct ReadScalar {
    using Value = float;
    // On failure the output is left as it was. Success narrows the script's double to the float
    // the engine computes with, so 0.1 becomes the nearest float.
    static bool read(JSContext* cx, JS::HandleValue v, float* out) {
        double d;
        if (!jsb::readNumber(cx, v, &d, jsb::NaNs::Kept)) return false;
        *out = static_cast<float>(d);
        return true;
    }
};

// Exact refuses surplus arguments; AtLeast lets them pass unread. The two mat4Transform natives
// use AtLeast: their rows declare three arguments, but only the first two are read.
enum class Arity { Exact, AtLeast };

// Checks the count, reads every argument (each one, even after a failure,
// unless one threw) and hands them to F; its result goes back by the one
// writer of its type.
template <jsb::Name N, auto F, Arity A, class... R>
bool mathNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The readers set the count: one per parameter of F, in the same order.
    constexpr unsigned expected = sizeof...(R);
    constexpr jsb::Site site{N.text, "", kSourceFile};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // With two readers, Exact refuses 1 and 3 arguments, while AtLeast refuses 1 and accepts 3.
    // Passing this test is also what keeps args[I] below within the arguments given.
    if (A == Arity::Exact ? argc != expected : argc < expected) return jsb::wrongCount(cx, site, argc, {expected});
    std::tuple<typename R::Value...> values;
    bool ok = true;
    // A fold over the comma operator runs strictly left to right, so arguments are read in script
    // order. The read stands before "&& ok" on purpose: if argument 0 fails without throwing,
    // argument 1 is still read, and true && false keeps ok false. A pending exception stops the
    // chain before the read and makes ok false too.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((ok = !JS_IsExceptionPending(cx) &&
               std::tuple_element_t<I, std::tuple<R...>>::read(cx, args[I], &std::get<I>(values)) && ok),
         ...);
    }(std::index_sequence_for<R...>());
    if (!ok) return jsb::argumentError(cx, site);
    // F runs only once every value has been read. The values are native copies, so no script
    // object is touched during the computation, and the type F returns selects the jsb::Result
    // that writes it back.
    auto result = std::apply(F, values);
    args.rval().set(jsb::Result<decltype(result)>::to(cx, result));
    return true;
}

// Shorthand for the usual case. Its uses in the rows are wrapped in parentheses because the commas
// between template arguments would otherwise split the macro's arguments.
template <jsb::Name N, auto F, class... R>
constexpr JSNative exact = mathNative<N, F, Arity::Exact, R...>;

// The functions from here on give each engine operator or method one plain signature, which F
// needs: an overloaded name alone could not be a template argument. Their parameters follow the
// order of the readers in the rows.
Vec2 add(const Vec2& a, const Vec2& b) { return a + b; }
Vec2 subtract(const Vec2& a, const Vec2& b) { return a - b; }
Vec2 negate(const Vec2& p) { return -p; }
Vec2 multiply(const Vec2& p, float s) { return p * s; }
Vec2 midpoint(const Vec2& a, const Vec2& b) { return a.getMidpoint(b); }
float dot(const Vec2& a, const Vec2& b) { return a.dot(b); }
// The z part of the 3D cross product, a.x * b.y - a.y * b.x, so the order matters: (1, 0) with (0,
// 1) gives 1, swapped it gives -1.
float cross(const Vec2& a, const Vec2& b) { return a.cross(b); }
// A quarter turn counterclockwise, (x, y) to (-y, x); rperp turns the other way. (1, 0) becomes
// (0, 1) here and (0, -1) there.
Vec2 perp(const Vec2& p) { return p.getPerp(); }
Vec2 rperp(const Vec2& p) { return p.getRPerp(); }
// The part of a that lies along b: (3, 4) on (1, 0) gives (3, 0). It divides by b's squared
// length, so b must not be zero.
Vec2 project(const Vec2& a, const Vec2& b) { return a.project(b); }
// Multiplies the points as complex numbers: b's angle is added to a's, and b's length scales the
// result. Only a b of length 1 gives a pure rotation.
Vec2 rotate(const Vec2& a, const Vec2& b) { return a.rotate(b); }
Vec2 normalize(const Vec2& p) { return p.getNormalized(); }
// Each coordinate is limited on its own: (5, -2) between (0, 0) and (3, 3) gives (3, 0).
Vec2 clamp(const Vec2& p, const Vec2& min, const Vec2& max) { return p.getClampPoint(min, max); }
// Saves the square root when lengths are only compared: (3, 4) gives 25 here and 5 from length.
float lengthSquared(const Vec2& p) { return p.lengthSquared(); }
float length(const Vec2& p) { return p.getLength(); }
float distance(const Vec2& a, const Vec2& b) { return a.getDistance(b); }
float distanceSquared(const Vec2& a, const Vec2& b) { return a.getDistanceSq(b); }

Mat4 translation(const Vec3& v) {
    Mat4 m;
    Mat4::createTranslation(v, &m);
    return m;
}
// The quaternion is used as it comes, without being normalized, so it should have length 1 for the
// matrix to be a pure rotation.
Mat4 rotation(const Quaternion& q) {
    Mat4 m;
    Mat4::createRotation(q, &m);
    return m;
}
// Matrices act on column vectors, so the product applies b first and then a.
Mat4 product(const Mat4& a, const Mat4& b) { return a * b; }
// A direction: w = 0.
Vec3 transformDirection(const Mat4& m, const Vec3& v) {
    Vec3 out;
    m.transformVector(v, &out);
    return out;
}
// A matrix with no inverse, its determinant being about zero, raises no error: the engine leaves
// its copy as it was, and the script gets the input matrix back.
Mat4 inversed(const Mat4& m) { return m.getInversed(); }
// A position: w = 1, so translation counts. Under a translation by (5, 0, 0), (1, 2, 3) becomes
// (6, 2, 3), while transformDirection leaves it unchanged. The result is not divided by w.
Vec3 transformPoint(const Mat4& m, const Vec3& v) {
    Vec3 out;
    m.transformPoint(v, &out);
    return out;
}
// Takes w from the script's vector and returns the resulting w as well, so the caller chooses
// between point and direction.
Vec4 transformVector(const Mat4& m, const Vec4& v) {
    Vec4 out;
    m.transformVector(v, &out);
    return out;
}
// Not commutative: the combined rotation applies b first, then a.
Quaternion quatProduct(const Quaternion& a, const Quaternion& b) { return a * b; }
bool boxesIntersect(const OBB& a, const OBB& b) { return a.intersects(b); }
bool rayHitsBox(const Ray& ray, const OBB& box) { return ray.intersects(box); }

// The eight corners, in the engine's order, as {x, y, z} objects.
bool js_cocos2dx_ccobbGetCorners(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Written by hand because its result is filled into a plain array and then turned into a
    // script array, where mathNative expects a function that returns its result.
    static constexpr jsb::Site site{"js_cocos2dx_ccobbGetCorners", "", kSourceFile};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, site, argc, {1});
    OBB box;
    if (!jsval_to_OBB(cx, args[0], &box)) return jsb::argumentError(cx, site);
    Vec3 corners[8];
    box.getCorners(corners);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 8));
    // The exception of the failed allocation is left to reach the script, unlike the failures
    // reported as argument errors.
    if (!array) return false;
    JS::RootedValue corner(cx);
    for (uint32_t i = 0; i < 8; ++i) {
        // Making the corner's object can start a collection, so both the array and the current
        // corner are held in rooted variables.
        corner = Vec3_to_jsval(cx, corners[i]);
        if (!JS_SetElement(cx, array, i, corner)) return jsb::argumentError(cx, site);
    }
    args.rval().setObject(*array);
    return true;
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kMathRowArray[] = {
    {core::PointFunctions, JSB_NATIVE("pAdd", (exact<"js_cocos2dx_ccpAdd", &add, ReadPoint, ReadPoint>), 1)},
    {core::PointFunctions,
     JSB_NATIVE("pDistanceSQ", (exact<"js_cocos2dx_ccpDistanceSQ", &distanceSquared, ReadPoint, ReadPoint>), 1)},
    {core::PointFunctions,
     JSB_NATIVE("pDistance", (exact<"js_cocos2dx_ccpDistance", &distance, ReadPoint, ReadPoint>), 1)},
    {core::PointFunctions, JSB_NATIVE("pSub", (exact<"js_cocos2dx_ccpSub", &subtract, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pNeg", (exact<"js_cocos2dx_ccpNeg", &negate, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pMult", (exact<"js_cocos2dx_ccpMult", &multiply, ReadPoint, ReadScalar>), 0)},
    {core::PointFunctions,
     JSB_NATIVE("pMidpoint", (exact<"js_cocos2dx_ccpMidpoint", &midpoint, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pDot", (exact<"js_cocos2dx_ccpDot", &dot, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pCross", (exact<"js_cocos2dx_ccpCross", &cross, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pPerp", (exact<"js_cocos2dx_ccpPerp", &perp, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pRPerp", (exact<"js_cocos2dx_ccpRPerp", &rperp, ReadPoint>), 0)},
    {core::PointFunctions,
     JSB_NATIVE("pProject", (exact<"js_cocos2dx_ccpProject", &project, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions, JSB_NATIVE("pRotate", (exact<"js_cocos2dx_ccpRotate", &rotate, ReadPoint, ReadPoint>), 0)},
    {core::PointFunctions,
     JSB_NATIVE("pNormalize", (exact<"js_cocos2dx_ccpNormalize", &normalize, ReadStrictPoint>), 0)},
    {core::PointFunctions,
     JSB_NATIVE("pClamp", (exact<"js_cocos2dx_ccpClamp", &clamp, ReadPoint, ReadPoint, ReadPoint>), 2)},
    {core::PointFunctions, JSB_NATIVE("pLengthSQ", (exact<"js_cocos2dx_ccpLengthSQ", &lengthSquared, ReadPoint>), 1)},
    {core::PointFunctions, JSB_NATIVE("pLength", (exact<"js_cocos2dx_ccpLength", &length, ReadPoint>), 1)},
    {core::MathFunctions, JSB_NATIVE("obbGetCorners", js_cocos2dx_ccobbGetCorners, 1)},
    {core::MathFunctions,
     JSB_NATIVE("obbIntersectsObb", (exact<"js_cocos2dx_ccobbIntersects", &boxesIntersect, ReadOBB, ReadOBB>), 1)},
    {core::MathFunctions,
     JSB_NATIVE("rayIntersectsObb", (exact<"js_cocos2dx_ccrayIntersectsObb", &rayHitsBox, ReadRay, ReadOBB>), 1)},
    {core::MathFunctions,
     JSB_NATIVE("mat4CreateTranslation", (exact<"js_cocos2dx_ccmat4CreateTranslation", &translation, ReadVec3>), 1)},
    {core::MathFunctions,
     JSB_NATIVE("mat4CreateRotation", (exact<"js_cocos2dx_ccmat4CreateRotation", &rotation, ReadQuat>), 1)},
    {core::MathFunctions,
     JSB_NATIVE("mat4Multiply", (exact<"js_cocos2dx_ccmat4Multiply", &product, ReadMat4, ReadMat4>), 2)},
    {core::MathFunctions,
     JSB_NATIVE("mat4MultiplyVec3",
                (exact<"js_cocos2dx_ccmat4MultiplyVec3", &transformDirection, ReadMat4, ReadVec3>), 2)},
    {core::MathFunctions,
     JSB_NATIVE("mat4GetInversed", (exact<"js_cocos2dx_ccmat4GetInversed", &inversed, ReadMat4>), 1)},
    {core::MathFunctions,
     JSB_NATIVE("mat4TransformVector",
                (mathNative<"js_cocos2dx_ccmat4TransformVector", &transformVector, Arity::AtLeast, ReadMat4,
                            ReadVec4>),
                3)},
    {core::MathFunctions,
     JSB_NATIVE("mat4TransformPoint",
                (mathNative<"js_cocos2dx_ccmat4TransformPoint", &transformPoint, Arity::AtLeast, ReadMat4,
                            ReadVec3>),
                3)},
    {core::MathFunctions,
     JSB_NATIVE("quatMultiply", (exact<"js_cocos2dx_ccquatMultiply", &quatProduct, ReadQuat, ReadQuat>), 2)},
};

}  // namespace

const jsb::GroupTable kMathRows = kMathRowArray;
