/*
 * Turns shape and polygon data into values for scripts, and adapts Chipmunk queries whose
 * signatures differ from the script methods'. The cps functions gather plain data from a shape or
 * record; the Result conversions in cpb then build the JS arrays from it. Query records are
 * allocated here and leave in an Owned, whose conversion passes them to a script object or frees
 * them.
 */
#include "chipmunk/shape_natives.h"

#include <js/Array.h>
#include <js/GCVector.h>

namespace cpb {

JS::Value Result<std::vector<cpVect>>::to(JSContext* cx, const std::vector<cpVect>& verts) {
    JS::RootedValueVector numbers(cx);
    // Two numbers per vertex, so 3 vertices reserve 6 slots; the infallible appends below rely on
    // this.
    if (!numbers.reserve(2 * verts.size())) return JS::NullValue();
    for (const cpVect& v : verts) {
        // A NaN with arbitrary bits could be read as another kind of JS value, so it is made
        // canonical first.
        numbers.infallibleAppend(JS::NumberValue(JS::CanonicalizeNaN(v.x)));
        numbers.infallibleAppend(JS::NumberValue(JS::CanonicalizeNaN(v.y)));
    }
    JSObject* array = JS::NewArrayObject(cx, numbers);
    return array ? JS::ObjectValue(*array) : JS::NullValue();
}

JS::Value Result<std::span<const cp62::cpSplittingPlane>>::to(JSContext* cx,
                                                              std::span<const cp62::cpSplittingPlane> planes) {
    const JSTypeRecord* record = cpClassRecord(CPClass::SplittingPlane);
    if (!record) return JS::NullValue();
    JS::RootedObject proto(cx, record->prototype);
    // Rooted because making a later plane's object can start a collection while earlier ones are
    // held only here.
    JS::RootedValueVector objects(cx);
    if (!objects.reserve(planes.size())) return JS::NullValue();
    for (const cp62::cpSplittingPlane& plane : planes) {
        JS::Value obj = c_class_to_jsval(cx, const_cast<cp62::cpSplittingPlane*>(&plane), proto, record->jsClass,
                                         kindsOf<cp62::cpSplittingPlane>);
        if (obj.isNull()) {
            JS_ReportOutOfMemory(cx);
            return JS::NullValue();
        }
        objects.infallibleAppend(obj);
    }
    JSObject* array = JS::NewArrayObject(cx, objects);
    return array ? JS::ObjectValue(*array) : JS::NullValue();
}

}  // namespace cpb

namespace cps {

bool shapeActive(const cpShape* shape) { return cp62::cpShapeActive(shape) != 0; }

cpb::Owned<cp62::cpNearestPointQueryInfo> shapeNearestPointQuery(cpShape* shape, cpVect point) {
    cp62::cpNearestPointQueryInfo* info = cp62::nearestPointQueryInfoNew();
    // The distance is the record's too.
    (void)cp62::cpShapeNearestPointQuery(shape, point, info);
    return {info};
}

cpb::Owned<cp62::cpSegmentQueryInfo> shapeSegmentQuery(cpShape* shape, cpVect start, cpVect end) {
    cp62::cpSegmentQueryInfo* info = cp62::segmentQueryInfoNew();
    if (cp62::cpShapeSegmentQuery(shape, start, end, info)) return {info};
    // On a miss nobody takes the record, so it is freed here.
    cp62::segmentQueryInfoFree(info);
    return {nullptr};
}

cpVect segmentQueryHitPoint(const cp62::cpSegmentQueryInfo* info, cpVect start, cpVect end) {
    return cp62::cpSegmentQueryHitPoint(start, end, *info);
}

float segmentQueryHitDist(const cp62::cpSegmentQueryInfo* info, cpVect start, cpVect end) {
    return static_cast<float>(cp62::cpSegmentQueryHitDist(start, end, *info));
}

std::vector<cpVect> polyShapeVerts(const cpShape* shape) {
    std::vector<cpVect> verts(static_cast<std::size_t>(cp62::cpPolyShapeGetNumVerts(shape)));
    for (std::size_t i = 0; i < verts.size(); ++i) verts[i] = cp62::cpPolyShapeGetVert(shape, static_cast<int>(i));
    return verts;
}

std::span<const cp62::cpSplittingPlane> polyShapePlanes(const cpShape* shape) {
    const cp62::cpSplittingPlane* planes = cp62::polyShapePlanes(shape);
    // Without planes the vertex count is not read and the span is empty.
    if (!planes) return {};
    // One plane per vertex; the span borrows the shape's memory and must not outlive it.
    return {planes, static_cast<std::size_t>(cp62::cpPolyShapeGetNumVerts(shape))};
}

}  // namespace cps
