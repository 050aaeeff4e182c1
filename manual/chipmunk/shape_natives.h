#pragma once

// What the shape, query-record and polygon members need beyond the wrapper
// pattern's conversions (cp_binder.h): query records handed to scripts as
// objects that own them, a polygon's vertices read from one flat array, and
// the adapters that the method rows of cp.Shape and cp.SegmentQueryInfo
// name where no Chipmunk function has the script method's shape.

#include <jsapi.h>

#include <span>
#include <vector>

#include "chipmunk/cp_binder.h"

namespace cpb {

// A query record for a script to own: a new object of the record's class
// holding it (its finalizer frees it); null for no record.
template <class Info>
struct Owned {
    Info* record;
};

template <class Info>
struct RecordClass;
template <>
struct RecordClass<cp62::cpSegmentQueryInfo> {
    static constexpr CPClass value = CPClass::SegmentQueryInfo;
    static void release(cp62::cpSegmentQueryInfo* info) { cp62::segmentQueryInfoFree(info); }
};
template <>
struct RecordClass<cp62::cpNearestPointQueryInfo> {
    static constexpr CPClass value = CPClass::NearestPointQueryInfo;
    static void release(cp62::cpNearestPointQueryInfo* info) { cp62::nearestPointQueryInfoFree(info); }
};

template <class Info>
struct Result<Owned<Info>> {
    static JS::Value to(JSContext* cx, Owned<Info> owned) {
        if (!owned.record) return JS::NullValue();
        JS::RootedObject obj(cx, newObjectOf(cx, RecordClass<Info>::value));
        if (!obj) {
            RecordClass<Info>::release(owned.record);
            return JS::NullValue();
        }
        set_c_pointer_proxy(obj, owned.record, 0);
        c_pointer_table_add(obj, owned.record);
        return JS::ObjectValue(*obj);
    }
};

// A polygon's vertices, from a flat array [x0, y0, x1, y1, ...]
// (jsval_to_array_of_cpvect).
struct Polygon {
    int count;
    const cpVect* verts;
};
template <>
struct Arg<Polygon> {
    using Storage = std::vector<cpVect>;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_array_of_cpvect(cx, v, &out); }
    static Polygon pass(Storage& s) { return {static_cast<int>(s.size()), s.data()}; }
};

// Vertices to scripts: a new flat array of their coordinates.
template <>
struct Result<std::vector<cpVect>> {
    static JS::Value to(JSContext* cx, const std::vector<cpVect>& verts);
};

// Splitting planes to scripts: a new array of their cp.SplittingPlane
// objects, each the plane's own while it lives (made, borrowing the plane,
// when it has none).
template <>
struct Result<std::span<const cp62::cpSplittingPlane>> {
    static JS::Value to(JSContext* cx, std::span<const cp62::cpSplittingPlane> planes);
};

// The shape a query record holds: its object (the shape's own, else a new
// borrowed cp.Shape), undefined when the record holds none.
struct RecordShape {
    cpShape* shape;
};
template <>
struct Result<RecordShape> {
    static JS::Value to(JSContext* cx, RecordShape s) {
        return s.shape ? objectResult(cx, s.shape) : JS::UndefinedValue();
    }
};

}  // namespace cpb

namespace cps {

// In a space's index: the one flag that reaches scripts as a boolean.
bool shapeActive(const cpShape* shape);
// A new record of the point nearest to `point` on the shape.
cpb::Owned<cp62::cpNearestPointQueryInfo> shapeNearestPointQuery(cpShape* shape, cpVect point);
// A new record of where the segment enters the shape; none (nothing left
// allocated) when it misses.
cpb::Owned<cp62::cpSegmentQueryInfo> shapeSegmentQuery(cpShape* shape, cpVect start, cpVect end);
// The point at the record's fraction between start and end, and its
// distance from start, in single precision.
cpVect segmentQueryHitPoint(const cp62::cpSegmentQueryInfo* info, cpVect start, cpVect end);
float segmentQueryHitDist(const cp62::cpSegmentQueryInfo* info, cpVect start, cpVect end);

// A poly shape's vertices and planes, untransformed, in 6.2's order (the
// order the script gave); refused for another kind of shape.
std::vector<cpVect> polyShapeVerts(const cpShape* shape);
std::span<const cp62::cpSplittingPlane> polyShapePlanes(const cpShape* shape);

}  // namespace cps
