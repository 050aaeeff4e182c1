/*
 * Converts Chipmunk's vectors, boxes and vertex lists between C structs and script values. Reading
 * goes in stages: the value becomes an object, its properties or elements are fetched, and each is
 * turned into a double; the output is assigned only after the last stage succeeds. Writing builds
 * a plain object and defines its number fields. Reading can run script through getters and
 * valueOf, so callers must expect objects to change or be freed meanwhile.
 */
#include "conversions.h"

#include <js/Array.h>
#include <js/Conversions.h>

#include "binder/errors.h"
#include "binder/typed_arrays.h"

static const char kSourceFile[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_manual";

namespace {

// The engine's value-to-object conversion as scripts know it: null and
// undefined give no object (and no error); a primitive gives its wrapper.
bool valueToObject(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject obj) {
    // JS::ToObject would throw a TypeError here; returning true with a null object lets each
    // caller raise its own message, so callers must test the object as well as the result.
    if (v.isNullOrUndefined()) {
        obj.set(nullptr);
        return true;
    }
    JSObject* made = JS::ToObject(cx, v);
    if (!made) return false;
    obj.set(made);
    return true;
}

bool toNumber(JSContext* cx, JS::HandleValue v, double* out) {
    // Numbers skip the engine call; other values go through ToNumber, which may run script or
    // throw, as it does for a symbol.
    if (v.isNumber()) {
        *out = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, out);
}

// Permanent but not read-only: scripts can assign to the fields but not delete them. A failure
// midway leaves the object partly filled, so callers drop it.
bool defineNumbers(JSContext* cx, JS::HandleObject obj, std::initializer_list<std::pair<const char*, double>> fields) {
    for (const auto& [name, number] : fields)
        if (!JS_DefineProperty(cx, obj, name, number, JSPROP_ENUMERATE | JSPROP_PERMANENT)) return false;
    return true;
}

}  // namespace

bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* ret) {
    JS::RootedObject obj(cx);
    if (!valueToObject(cx, v, &obj)) return false;
    if (!obj) return jsb::fail(cx, {"jsval_to_cpVect", "", kSourceFile}, "Not a valid JS object");
    // Rooted because the second getter, or either number conversion, may trigger a collection.
    JS::RootedValue x(cx), y(cx);
    if (!JS_GetProperty(cx, obj, "x", &x) || !JS_GetProperty(cx, obj, "y", &y)) return false;
    double numbers[2];
    if (!toNumber(cx, x, &numbers[0]) || !toNumber(cx, y, &numbers[1])) return false;
    *ret = cpv(numbers[0], numbers[1]);
    return true;
}

bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* ret) {
    JS::RootedObject obj(cx);
    if (!valueToObject(cx, v, &obj)) return jsb::fail(cx, {"jsval_to_cpBB", "", kSourceFile}, "Error converting value to object");
    if (!obj) return jsb::fail(cx, {"jsval_to_cpBB", "", kSourceFile}, "Not a valid JS object");
    JS::RootedValue l(cx), b(cx), r(cx), t(cx);
    if (!JS_GetProperty(cx, obj, "l", &l) || !JS_GetProperty(cx, obj, "b", &b) || !JS_GetProperty(cx, obj, "r", &r) ||
        !JS_GetProperty(cx, obj, "t", &t))
        return jsb::fail(cx, {"jsval_to_cpBB", "", kSourceFile}, "Error obtaining point properties");
    double n[4];
    if (!toNumber(cx, l, &n[0]) || !toNumber(cx, b, &n[1]) || !toNumber(cx, r, &n[2]) || !toNumber(cx, t, &n[3]))
        return jsb::fail(cx, {"jsval_to_cpBB", "", kSourceFile}, "Error converting value to numbers");
    *ret = cpBBNew(n[0], n[1], n[2], n[3]);
    return true;
}

bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, std::vector<cpVect>* verts) {
    static const char kName[] = "jsval_to_array_of_cpvect";
    JS::RootedObject obj(cx);
    if (!valueToObject(cx, v, &obj)) return jsb::fail(cx, {kName, "", kSourceFile}, "Error converting value to object");
    bool isArray = false;
    // A null object skips both engine queries, leaving isArray false, so null and undefined end in
    // "Object must be an array".
    if (obj && !JS::IsArrayObject(cx, obj, &isArray)) return false;
    uint32_t length = 0;
    if (isArray && !JS::GetArrayLength(cx, obj, &length)) return false;
    // Past the longest sequence any conversion takes, before any allocation.
    if (!isArray || length > kMaxTypedArraySequenceLength)
        return jsb::fail(cx, {kName, "", kSourceFile}, "Object must be an array");
    if (length % 2) return jsb::fail(cx, {kName, "", kSourceFile}, "Array lenght should be even");
    // Sized from the length read once; if a conversion shrinks the array, later elements read as
    // undefined and become NaN. An empty array gives an empty list.
    std::vector<cpVect> read(length / 2);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        double number;
        if (!JS_GetElement(cx, obj, i, &element) || !toNumber(cx, element, &number))
            return jsb::fail(cx, {kName, "", kSourceFile}, "Error converting value to nsobject");
        (i % 2 ? read[i / 2].y : read[i / 2].x) = number;
    }
    *verts = std::move(read);
    return true;
}

JS::Value cpVect_to_jsval(JSContext* cx, cpVect v) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj || !defineNumbers(cx, obj, {{"x", v.x}, {"y", v.y}})) {
        // Failure is told by undefined alone, with no exception left pending for the caller.
        JS_ClearPendingException(cx);
        return JS::UndefinedValue();
    }
    return JS::ObjectValue(*obj);
}

JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj || !defineNumbers(cx, obj, {{"l", bb.l}, {"b", bb.b}, {"r", bb.r}, {"t", bb.t}})) {
        JS_ClearPendingException(cx);
        return JS::UndefinedValue();
    }
    return JS::ObjectValue(*obj);
}
