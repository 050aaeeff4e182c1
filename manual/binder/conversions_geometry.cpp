// Geometry, colour and font conversions.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyDescriptor.h>
#include <js/Realm.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "2d/Label.h"
#include "base/Console.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/property_keys.h"
#include "host/script_context.h"

using namespace cocos2d;

using jsb::kConversionsSource;
// Converts engine geometry, colour, vertex, animation and font structs to script values and back.
// Toward native, properties are read from an object, converted and narrowed into the struct; the
// bool result must be checked before the output is used. Toward script, a new object or array is
// built and returned directly, with JS null when it cannot be created. These converters can report
// a failure only through that value, so they clear the exception raised by a failed creation or
// property definition. Getters and valueOf may run script during a read, so the order of reads and
// conversions is observable and has to be kept.
static constexpr unsigned kStructAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

namespace {

using jsb::colourByte;
using jsb::NaNs;
using jsb::truncateToInt32;
using jsb::truncateToUint32;

// Reads the named properties of an object value, all of them first and in
// order, then converts each by the number rule. Fails for a value that is no
// object, a read or ToNumber that fails, and a NaN the policy refuses.
template <jsb::Name... Names>
bool readNumbers(JSContext* cx, JS::HandleValue v, NaNs nans, double (&out)[sizeof...(Names)]) {
    constexpr std::size_t N = sizeof...(Names);
    // Returns false without raising an error here, so a caller that needs a message has to add its
    // own.
    if (!v.isObject()) return false;
    // The keys are not rooted. Passing them through fromMarkedLocation below is valid only for
    // keys the collector neither moves nor frees, which is why they come from pinnedKey.
    JS::PropertyKey keys[N];
    std::size_t k = 0;
    // The fold runs left to right, so k++ puts each key at the index of its name, and it stops at
    // the first key that fails.
    if (!(jsb::pinnedKey<Names>(cx, &keys[k++]) && ...)) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValueArray<N> properties(cx);
    // The values stay rooted because a later getter can run script and trigger a collection while
    // earlier results are still waiting to be converted.
    for (std::size_t i = 0; i < N; ++i)
        if (!JS_GetPropertyById(cx, obj, JS::HandleId::fromMarkedLocation(&keys[i]), properties[i])) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (!jsb::readNumber(cx, properties[i], &out[i], nans)) return false;
    return true;
}

// The same, as floats handed to `store` in order.
template <jsb::Name... Names, class Store>
bool readFloats(JSContext* cx, JS::HandleValue v, NaNs nans, Store store) {
    double d[sizeof...(Names)];
    // A failed read returns before `store` is called, so the caller's struct keeps its old
    // contents.
    if (!readNumbers<Names...>(cx, v, nans, d)) return false;
    // Expands the array into separate arguments: for "x" and "y" the call becomes
    // store(float(d[0]), float(d[1])).
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        store(static_cast<float>(d[I])...);
    }(std::make_index_sequence<sizeof...(Names)>());
    return true;
}

// The object that `v` converts to, for the conversions that take primitives
// through their wrapper objects. Null (and true) for null and undefined;
// false when the conversion itself fails.
bool valueToObject(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject obj) {
    // Null and undefined have no wrapper object. Reporting them as success with a null object lets
    // each caller decide whether that is an error and which message it deserves.
    if (v.isNullOrUndefined()) {
        obj.set(nullptr);
        return true;
    }
    return JS_ValueToObject(cx, v, obj);
}

// A plain object holding the named numeric properties in order; JS null
// when it cannot be made. Numbers need no rooting.
template <jsb::Name... Names>
JS::Value makeObject(JSContext* cx, const JS::Value (&values)[sizeof...(Names)]) {
    constexpr std::size_t N = sizeof...(Names);
    JS::PropertyKey keys[N];
    std::size_t k = 0;
    JS::RootedObject obj(cx);
    // If a key fails, obj stays null and the branch below handles it together with a failed
    // allocation.
    if ((jsb::pinnedKey<Names>(cx, &keys[k++]) && ...)) obj = JS_NewPlainObject(cx);
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue value(cx);
    for (std::size_t i = 0; i < N; ++i) {
        // Each value is copied into a rooted slot because the define call takes a handle.
        value = values[i];
        // A failure part way drops the partly filled object, so a caller gets either the complete
        // set of properties or null.
        if (!JS_DefinePropertyById(cx, obj, JS::HandleId::fromMarkedLocation(&keys[i]), value, kStructAttrs)) {
            JS_ClearPendingException(cx);
            return JS::NullValue();
        }
    }
    return JS::ObjectValue(*obj);
}

// NumberValue stores a double that is exactly an int32 as an int32 and any other as a double, so
// 3.0 is boxed as an integer and 0.5 as a double.
JS::Value number(double d) { return JS::NumberValue(d); }

}  // namespace

// --- points, vectors, sizes, rectangles ------------------------------------

bool readPoint(JSContext* cx, JS::HandleValue v, Vec2* ret, PointReading reading) {
    double d[2];
    // This reading also accepts primitives: the number 5 becomes a Number object, whose x and y
    // are normally undefined and so turn into NaN, which is kept. The other readings demand a real
    // object.
    if (reading == PointReading::AnyValue) {
        JS::RootedObject obj(cx);
        if (!valueToObject(cx, v, &obj)) return false;
        // Only null and undefined get here. This is the one failure in this function that reports
        // a message of its own.
        if (!obj) return jsb::fail(cx, {"jsval_to_CCPoint", "", kConversionsSource}, "Not a valid JS object");
        // readNumbers takes a value handle, so the wrapper is boxed again and rooted for the
        // length of the read.
        JS::RootedValue object(cx, JS::ObjectValue(*obj));
        if (!readNumbers<"x", "y">(cx, object, NaNs::Kept, d)) return false;
    } else if (!readNumbers<"x", "y">(cx, v, reading == PointReading::Strict ? NaNs::Refused : NaNs::Kept, d)) {
        return false;
    }
    // Written only after both coordinates have converted, so a failure leaves *ret unchanged.
    ret->set(static_cast<float>(d[0]), static_cast<float>(d[1]));
    return true;
}

// A missing property reads as undefined and converts to NaN, so refusing NaN makes both
// coordinates mandatory: {x: 1} fails.
bool jsval_to_Tex2F(JSContext* cx, JS::HandleValue v, Tex2F* ret) {
    return readFloats<"x", "y">(cx, v, NaNs::Refused, [ret](auto... f) { *ret = Tex2F(f...); });
}

// All three components are mandatory, because NaN is refused. readStruct callers rely on this to
// reject incomplete vectors inside larger structs.
bool jsval_to_Vec3(JSContext* cx, JS::HandleValue v, Vec3* ret) {
    return readFloats<"x", "y", "z">(cx, v, NaNs::Refused, [ret](auto... f) { ret->set(f...); });
}

bool jsval_to_Vec4(JSContext* cx, JS::HandleValue v, Vec4* ret) {
    return readFloats<"x", "y", "z", "w">(cx, v, NaNs::Refused, [ret](auto... f) { ret->set(f...); });
}

// The components are stored as given; nothing here normalises the quaternion.
bool jsval_to_Quaternion(JSContext* cx, JS::HandleValue v, Quaternion* ret) {
    return readFloats<"x", "y", "z", "w">(cx, v, NaNs::Refused, [ret](auto... f) { ret->set(f...); });
}

// Unlike the vector readers this one keeps NaN, so {width: 10} succeeds and gives a size whose
// height is NaN. Callers cannot take success to mean that both dimensions were present.
bool jsval_to_Size(JSContext* cx, JS::HandleValue v, Size* ret) {
    return readFloats<"width", "height">(cx, v, NaNs::Kept, [ret](auto... f) { ret->setSize(f...); });
}

// Takes the flat form with four properties side by side, the same shape that Rect_to_jsval
// produces, and keeps NaN for missing ones.
bool jsval_to_Rect(JSContext* cx, JS::HandleValue v, Rect* ret) {
    return readFloats<"x", "y", "width", "height">(cx, v, NaNs::Kept, [ret](auto... f) { ret->setRect(f...); });
}

// --- colours and blending -----------------------------------------------------

bool jsval_to_Color3B(JSContext* cx, JS::HandleValue v, Color3B* ret) {
    double d[3];
    // NaN is kept, so a missing component does not fail the conversion. It goes to colourByte
    // instead of a plain cast, because casting NaN or an out-of-range double to an integer is
    // undefined in C++.
    if (!readNumbers<"r", "g", "b">(cx, v, NaNs::Kept, d)) return false;
    *ret = Color3B(colourByte(d[0]), colourByte(d[1]), colourByte(d[2]));
    return true;
}

bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, Color4B* ret) {
    double d[4];
    // The alpha is read like the other components: leaving it out does not fail, and it reaches
    // colourByte as NaN.
    if (!readNumbers<"r", "g", "b", "a">(cx, v, NaNs::Kept, d)) return false;
    *ret = Color4B(colourByte(d[0]), colourByte(d[1]), colourByte(d[2]), colourByte(d[3]));
    return true;
}

// Script colours use the 0 to 255 scale while Color4F holds fractions, so 255 becomes 1.0 and 51
// becomes 0.2. Nothing is clamped: 510 gives 2.0.
bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, Color4F* ret) {
    double d[4];
    if (!readNumbers<"r", "g", "b", "a">(cx, v, NaNs::Kept, d)) return false;
    *ret = Color4F(static_cast<float>(d[0]) / 255, static_cast<float>(d[1]) / 255, static_cast<float>(d[2]) / 255,
                   static_cast<float>(d[3]) / 255);
    return true;
}

// Takes an object that is already resolved and must not be null; FontReader::readColour checks
// this before calling.
bool jsobject_to_Color3B(JSContext* cx, JS::HandleObject obj, Color3B* ret) {
    // Components that are no numbers read as 0; a script error, though, ends
    // the reading with nothing written.
    JS::RootedValue property(cx);
    double d[3];
    const char* names[] = {"r", "g", "b"};
    // Each component is read and converted before the next is read, so a valueOf on r runs before
    // a getter on g. readNumbers would run both getters first.
    for (int i = 0; i < 3; ++i) {
        if (!JS_GetProperty(cx, obj, names[i], &property) || !jsb::readNumber(cx, property, &d[i])) return false;
    }
    *ret = Color3B(colourByte(d[0]), colourByte(d[1]), colourByte(d[2]));
    return true;
}

bool jsval_to_opacity(JSContext* cx, JS::HandleValue v, int32_t* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // Looked up, not got: an accessor is not run, and counts as no value.
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    // The lookup follows the prototype chain and reports where the property was found. The holder
    // is required by the call but not used afterwards, so an inherited "a" counts like an own one.
    JS::RootedObject holder(cx);
    if (!JS_GetPropertyDescriptor(cx, obj, "a", &desc, &holder)) return false;
    if (desc.isNothing() || !desc->isDataDescriptor()) return false;
    JS::RootedValue alpha(cx, desc->value());
    // An undefined alpha means that no opacity was given, which callers can then tell apart from
    // an explicit 0.
    if (alpha.isUndefined()) return false;
    double d;
    if (!jsb::readNumber(cx, alpha, &d)) return false;
    *ret = truncateToInt32(d);
    return true;
}

bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue v, BlendFunc* ret) {
    double d[2];
    if (!readNumbers<"src", "dst">(cx, v, NaNs::Kept, d)) return false;
    // The fields are unsigned, hence the unsigned truncation; BlendFunc_to_jsval is the reverse.
    ret->src = truncateToUint32(d[0]);
    ret->dst = truncateToUint32(d[1]);
    return true;
}

// --- transforms -----------------------------------------------------------------

bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue v, Acceleration* ret) {
    double d[4];
    if (!readNumbers<"x", "y", "z", "timestamp">(cx, v, NaNs::Kept, d)) return false;
    // The doubles are assigned without an explicit narrowing, and NaN is kept, so a missing
    // timestamp arrives as NaN instead of failing the read.
    ret->x = d[0];
    ret->y = d[1];
    ret->z = d[2];
    ret->timestamp = d[3];
    return true;
}

bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue v, AffineTransform* ret) {
    JS::RootedObject obj(cx);
    // Primitives are accepted through their wrappers, as in the AnyValue reading of a point. Null
    // and undefined fail as well, but without a message of their own.
    if (!valueToObject(cx, v, &obj) || !obj) return false;
    JS::RootedValue objectValue(cx, JS::ObjectValue(*obj));
    double d[6];
    if (!readNumbers<"a", "b", "c", "d", "tx", "ty">(cx, objectValue, NaNs::Kept, d)) return false;
    *ret = __CCAffineTransformMake(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                                   static_cast<float>(d[3]), static_cast<float>(d[4]), static_cast<float>(d[5]));
    return true;
}

bool jsval_to_Mat4(JSContext* cx, JS::HandleValue v, Mat4* ret) {
    if (!v.isObject()) return false;
    bool isArray = false;
    // A failed check and a value that is no array both end here with false; only the failed check
    // may have left an exception pending.
    if (!JS::IsArrayObject(cx, v, &isArray) || !isArray) return false;
    JS::RootedObject array(cx, &v.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // A short or long array still converts, as far as it goes; the complaint
    // is only logged, so that no error is left pending behind a success.
    if (length != 16) log("array length error: %d, was expecting 16", static_cast<int>(length));
    JS::RootedValue element(cx);
    // Bounded by both the array and the matrix: a length of 9 fills m[0] to m[8] and leaves the
    // rest as they were, while a length of 20 uses the first 16 elements.
    for (uint32_t i = 0; i < length && i < 16; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return false;
        // Elements are not coerced, so the string "1" is refused. A hole normally reads as
        // undefined and is refused too.
        if (!element.isNumber()) return jsb::fail(cx, jsb::quiet(), "not supported type in matrix");
        // Writes directly into the caller's matrix. If element 5 fails, m[0] to m[4] have already
        // changed, so the matrix must not be used after a false result.
        ret->m[i] = static_cast<float>(element.toNumber());
    }
    return true;
}

// --- bounding volumes and vertices ------------------------------------------------

// Reads an object-valued property through `convert`.
template <typename T, typename F>
static bool readStruct(JSContext* cx, JS::HandleObject obj, const char* name, F convert, T* out) {
    // A missing property is not caught here: it reads as undefined and goes to `convert`, which
    // decides. The object readers used below all refuse it.
    JS::RootedValue property(cx);
    return JS_GetProperty(cx, obj, name, &property) && convert(cx, property, out);
}

// A property of a struct: its name, its conversion and the member it fills.
template <class S, class M, class Convert>
struct Field {
    // Only the pointer is kept, so the text must outlive the read; the callers pass string
    // literals.
    const char* name;
    Convert convert;
    // A pointer to member lets readFields aim the conversion at its own local struct instead of at
    // the caller's.
    M S::*member;
};
// Deduces the three template arguments, so the field lists below need not spell out the converter
// and member types.
template <class S, class M, class Convert>
Field<S, M, Convert> field(const char* name, Convert convert, M S::*member) {
    return {name, convert, member};
}

// A struct read from an object's properties, field by field in order (each
// through readStruct); false for a value that is no object or at the first
// field that fails, `ret` left as it was.
template <class S, class... Fields>
static bool readFields(JSContext* cx, JS::HandleValue v, S* ret, Fields... fields) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // Filling a local copy is what keeps a half-read struct from reaching the caller. It requires
    // S to be default constructible and copy assignable.
    S value;
    // The fold reads and converts one field completely before it touches the next, and stops at
    // the first failure.
    if (!(readStruct(cx, obj, fields.name, fields.convert, &(value.*fields.member)) && ...)) return false;
    *ret = value;
    return true;
}

// All eight vectors are mandatory. The extentX, extentY and extentZ vectors are taken as given,
// not computed from the axes and extents, so the script has to supply values that agree.
bool jsval_to_OBB(JSContext* cx, JS::HandleValue v, OBB* ret) {
    return readFields(cx, v, ret, field("center", jsval_to_Vec3, &OBB::_center),
                      field("xAxis", jsval_to_Vec3, &OBB::_xAxis), field("yAxis", jsval_to_Vec3, &OBB::_yAxis),
                      field("zAxis", jsval_to_Vec3, &OBB::_zAxis), field("extents", jsval_to_Vec3, &OBB::_extents),
                      field("extentX", jsval_to_Vec3, &OBB::_extentX), field("extentY", jsval_to_Vec3, &OBB::_extentY),
                      field("extentZ", jsval_to_Vec3, &OBB::_extentZ));
}

bool jsval_to_Ray(JSContext* cx, JS::HandleValue v, Ray* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // Both vectors are read into locals because the ray is filled through set(), which needs them
    // together; a bad direction therefore leaves the ray untouched.
    Vec3 origin, direction;
    if (!readStruct(cx, obj, "origin", jsval_to_Vec3, &origin) ||
        !readStruct(cx, obj, "direction", jsval_to_Vec3, &direction))
        return false;
    ret->set(origin, direction);
    return true;
}

// The parts follow their own NaN rules: an incomplete v3f or t2f fails the vertex, while a c4b
// object with a missing component does not.
bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleValue v, V3F_C4B_T2F* ret) {
    return readFields(cx, v, ret, field("v3f", jsval_to_Vec3, &V3F_C4B_T2F::vertices),
                      field("c4b", jsval_to_Color4B, &V3F_C4B_T2F::colors),
                      field("t2f", jsval_to_Tex2F, &V3F_C4B_T2F::texCoords));
}

bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleValue v, V3F_C4B_T2F_Quad* ret) {
    using Q = V3F_C4B_T2F_Quad;
    // Each corner is a complete vertex object. With br missing, its value is undefined, the nested
    // reader returns false, and *ret keeps all four old corners.
    return readFields(cx, v, ret, field("tl", jsval_to_V3F_C4B_T2F, &Q::tl), field("bl", jsval_to_V3F_C4B_T2F, &Q::bl),
                      field("tr", jsval_to_V3F_C4B_T2F, &Q::tr), field("br", jsval_to_V3F_C4B_T2F, &Q::br));
}

bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, cocostudio::timeline::AnimationInfo* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // All three are read before any is converted.
    JS::RootedValueArray<3> properties(cx);
    // This order fixes the slots used below: 0 is the name, 1 and 2 are the indices.
    const char* names[] = {"name", "startIndex", "endIndex"};
    for (int i = 0; i < 3; ++i)
        if (!JS_GetProperty(cx, obj, names[i], properties[i])) return false;
    // Then converted: the indices before the name, and NaN refused only
    // once all three converted (a valueOf or toString may have effects).
    std::string name;
    double indices[2];
    if (!jsb::readNumber(cx, properties[1], &indices[0]) || !jsb::readNumber(cx, properties[2], &indices[1]) ||
        !jsval_to_std_string(cx, properties[0], &name) || std::isnan(indices[0]) || std::isnan(indices[1]))
        return false;
    // Nothing is written before this point, so a failure at any earlier step leaves the whole
    // struct as it was. An infinite index passes the NaN test and is left to truncateToInt32.
    ret->name = name;
    ret->startIndex = truncateToInt32(indices[0]);
    ret->endIndex = truncateToInt32(indices[1]);
    return true;
}

// --- font definitions ---------------------------------------------------------

namespace {

// The optional properties of a font definition object. Each read reports
// whether it succeeded; a property that is absent leaves its output alone.
class FontReader {
public:
    // Stores the handle and not a root of its own, so the rooted object that it refers to must
    // outlive the reader.
    FontReader(JSContext* cx, JS::HandleObject obj) : _cx(cx), _obj(obj), _value(cx) {}

    // Whether `name` is present (an own or inherited property, even one
    // holding undefined), with its value in value().
    bool lookUp(const char* name, bool* present) {
        // Asking for presence first separates an absent property from one that holds undefined; a
        // plain get returns undefined for both.
        if (!JS_HasProperty(_cx, _obj, name, present)) return false;
        // Each successful lookup replaces the shared value. When the property is absent the
        // earlier value stays, so value() is meaningful only after `present` came back true and
        // before the next lookup.
        if (*present) return JS_GetProperty(_cx, _obj, name, &_value);
        return true;
    }
    JS::HandleValue value() const { return _value; }

    bool readNumber(const char* name, bool* present, double* out) {
        // An absent property counts as success and skips the conversion, so callers must consult
        // `present` or give `out` a default beforehand.
        return lookUp(name, present) && (!*present || jsb::readNumber(_cx, _value, out));
    }
    bool readInt(const char* name, bool* present, int* out) {
        double d;
        if (!readNumber(name, present, &d)) return false;
        // The local double is set only when the property is present, so it must not be read
        // otherwise.
        if (*present) *out = truncateToInt32(d);
        return true;
    }
    // Offers no presence flag: the caller stores the default in `out` first, and an absent
    // property leaves it there.
    bool readFloat(const char* name, float* out) {
        bool present;
        double d;
        if (!readNumber(name, &present, &d)) return false;
        if (present) *out = static_cast<float>(d);
        return true;
    }
    // A present colour must be an object; its components that are no numbers
    // read as 0.
    bool readColour(const char* name, Color3B* out) {
        bool present;
        if (!lookUp(name, &present)) return false;
        if (!present) return true;
        JS::RootedObject colour(_cx);
        // Primitives are wrapped first, so only null, undefined and a failed conversion are turned
        // away here. A string gives a String object, whose r, g and b are normally undefined.
        if (!valueToObject(_cx, _value, &colour) || !colour) return false;
        return jsobject_to_Color3B(_cx, colour, out);
    }

private:
    JSContext* _cx;
    JS::HandleObject _obj;
    // A Rooted must be released in stack order, so a FontReader has to be a local variable and
    // must not be placed on the heap.
    JS::RootedValue _value;
};

}  // namespace

bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, FontDefinition* ret) {
    JS::RootedObject obj(cx);
    if (!valueToObject(cx, v, &obj)) return false;
    if (!obj) return jsb::fail(cx, {"jsval_to_FontDefinition", "", kConversionsSource}, "Not a valid JS object");

    // Works on a copy of the caller's definition. Failures leave *ret untouched, and settings the
    // script does not mention, such as the dimensions, keep their earlier values unless they are
    // reset below.
    FontDefinition font = *ret;
    // These three do not carry over from the copy: without the matching properties, shadow and
    // stroke are off and the fill is white.
    font._shadow._shadowEnabled = false;
    font._stroke._strokeEnabled = false;
    font._fontFillColor = Color3B::WHITE;

    FontReader reader(cx, obj);
    bool present = false;

    if (!reader.lookUp("fontName", &present)) return false;
    std::string fontName;
    // A name that is not a string is ignored, not refused, so 42, an empty string and an absent
    // name all end up as "Arial".
    if (present && reader.value().isString() && !jsval_to_std_string(cx, reader.value(), &fontName)) return false;
    font._fontName = fontName.empty() ? "Arial" : fontName;

    if (!reader.readInt("fontSize", &present, &font._fontSize)) return false;
    // The default must be assigned explicitly, because readInt leaves the size copied from *ret in
    // place when the property is absent.
    if (!present) font._fontSize = 32;
    int alignment = 0;
    if (!reader.readInt("textAlign", &present, &alignment)) return false;
    font._alignment = static_cast<TextHAlignment>(present ? alignment : 0);
    if (!reader.readInt("verticalAlign", &present, &alignment)) return false;
    // The variable still holds textAlign when verticalAlign is absent, so the presence test is
    // needed: textAlign 1 alone gives a vertical alignment of 0, not 1.
    font._vertAlignment = static_cast<TextVAlignment>(present ? alignment : 0);

    if (!reader.readColour("fillStyle", &font._fontFillColor)) return false;

    // The dimensions change only when both are given.
    bool hasWidth, hasHeight;
    double width = 0, height = 0;
    // Both are read even though one alone has no effect, so an error in either still fails the
    // conversion.
    if (!reader.readNumber("boundingWidth", &hasWidth, &width) ||
        !reader.readNumber("boundingHeight", &hasHeight, &height))
        return false;
    if (hasWidth && hasHeight) font._dimensions.setSize(static_cast<float>(width), static_cast<float>(height));

    if (!reader.lookUp("shadowEnabled", &present)) return false;
    if (present) {
        // Uses script truthiness, so the string "false" enables the shadow while 0 and an empty
        // string do not.
        font._shadow._shadowEnabled = JS::ToBoolean(reader.value());
        if (font._shadow._shadowEnabled) {
            // Defaults for an enabled shadow, set before the optional reads so that these replace
            // only what the script supplies. With a falsy shadowEnabled the detail properties are
            // not read at all.
            font._shadow._shadowOffset.setSize(5, 5);
            font._shadow._shadowBlur = 1;
            font._shadow._shadowOpacity = 1;
            bool hasX, hasY;
            double x = 0, y = 0;
            if (!reader.readNumber("shadowOffsetX", &hasX, &x) || !reader.readNumber("shadowOffsetY", &hasY, &y))
                return false;
            // The offset changes only as a pair: shadowOffsetX 8 without shadowOffsetY leaves it
            // at 5 by 5.
            if (hasX && hasY) font._shadow._shadowOffset.setSize(static_cast<float>(x), static_cast<float>(y));
            if (!reader.readFloat("shadowBlur", &font._shadow._shadowBlur) ||
                !reader.readFloat("shadowOpacity", &font._shadow._shadowOpacity))
                return false;
        }
    }

    if (!reader.lookUp("strokeEnabled", &present)) return false;
    if (present) {
        font._stroke._strokeEnabled = JS::ToBoolean(reader.value());
        if (font._stroke._strokeEnabled) {
            // As with the shadow, the size of 1 and the blue colour go in first and stay unless
            // lineWidth or strokeStyle is present.
            font._stroke._strokeSize = 1;
            font._stroke._strokeColor = Color3B::BLUE;
            if (!reader.readColour("strokeStyle", &font._stroke._strokeColor) ||
                !reader.readFloat("lineWidth", &font._stroke._strokeSize))
                return false;
        }
    }

    *ret = font;
    return true;
}

// --- native to script ---------------------------------------------------------

JS::Value Vec2_to_jsval(JSContext* cx, const Vec2& v) { return makeObject<"x", "y">(cx, {number(v.x), number(v.y)}); }

JS::Value Point_to_jsval(JSContext* cx, const Point& v) { return Vec2_to_jsval(cx, v); }

JS::Value Vec3_to_jsval(JSContext* cx, const Vec3& v) {
    return makeObject<"x", "y", "z">(cx, {number(v.x), number(v.y), number(v.z)});
}

JS::Value Vec4_to_jsval(JSContext* cx, const Vec4& v) {
    return makeObject<"x", "y", "z", "w">(cx, {number(v.x), number(v.y), number(v.z), number(v.w)});
}

JS::Value Quaternion_to_jsval(JSContext* cx, const Quaternion& q) {
    return makeObject<"x", "y", "z", "w">(cx, {number(q.x), number(q.y), number(q.z), number(q.w)});
}

JS::Value Size_to_jsval(JSContext* cx, const Size& v) {
    return makeObject<"width", "height">(cx, {number(v.width), number(v.height)});
}

// Flattens the nested origin and size into four sibling properties.
JS::Value Rect_to_jsval(JSContext* cx, const Rect& v) {
    return makeObject<"x", "y", "width", "height">(
        cx, {number(v.origin.x), number(v.origin.y), number(v.size.width), number(v.size.height)});
}

JS::Value Color3B_to_jsval(JSContext* cx, const Color3B& v) {
    // The components are boxed as int32 explicitly so that they appear as numbers.
    return makeObject<"r", "g", "b">(cx, {JS::Int32Value(v.r), JS::Int32Value(v.g), JS::Int32Value(v.b)});
}

JS::Value Color4B_to_jsval(JSContext* cx, const Color4B& v) {
    return makeObject<"r", "g", "b", "a">(
        cx, {JS::Int32Value(v.r), JS::Int32Value(v.g), JS::Int32Value(v.b), JS::Int32Value(v.a)});
}

JS::Value Color4F_to_jsval(JSContext* cx, const Color4F& v) {
    // The reverse of the division in jsval_to_Color4F, but truncating instead of rounding: 0.5
    // gives 127.5 and then 127. Values above 1 are not clamped, so 2.0 gives 510.
    auto byte = [](float component) { return JS::Int32Value(truncateToInt32(component * 255.0f)); };
    return makeObject<"r", "g", "b", "a">(cx, {byte(v.r), byte(v.g), byte(v.b), byte(v.a)});
}

JS::Value BlendFunc_to_jsval(JSContext* cx, const BlendFunc& v) {
    // NumberValue is used because the fields are unsigned, and a value above the int32 range would
    // not survive Int32Value.
    return makeObject<"src", "dst">(cx, {JS::NumberValue(v.src), JS::NumberValue(v.dst)});
}

JS::Value Acceleration_to_jsval(JSContext* cx, const Acceleration& v) {
    // Must come before makeObject, because a new object belongs to the realm that is current when
    // it is allocated.
    jsb::AutoHostRealm realm(cx);
    return makeObject<"x", "y", "z", "timestamp">(cx,
                                                  {number(v.x), number(v.y), number(v.z), number(v.timestamp)});
}

JS::Value AffineTransform_to_jsval(JSContext* cx, const AffineTransform& t) {
    return makeObject<"a", "b", "c", "d", "tx", "ty">(
        cx, {number(t.a), number(t.b), number(t.c), number(t.d), number(t.tx), number(t.ty)});
}

JS::Value Mat4_to_jsval(JSContext* cx, const Mat4& v) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 16));
    if (!array) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    for (uint32_t i = 0; i < 16; ++i) {
        // The same flat order that jsval_to_Mat4 reads. Unlike the struct properties, these
        // elements are not permanent, so script can delete them.
        if (!JS_DefineElement(cx, array, i, static_cast<double>(v.m[i]), JSPROP_ENUMERATE)) {
            JS_ClearPendingException(cx);
            // The array is still returned after a failure. Its length is already 16, so if index
            // 10 fails, 0 to 9 are set and the rest remain holes.
            break;
        }
    }
    return JS::ObjectValue(*array);
}

JS::Value MeshVertexAttrib_to_jsval(JSContext* cx, const MeshVertexAttrib& attrib) {
    return makeObject<"size", "type", "vertexAttrib", "attribSizeBytes">(
        cx, {JS::Int32Value(attrib.size), JS::NumberValue(attrib.type), JS::Int32Value(attrib.vertexAttrib),
             JS::Int32Value(attrib.attribSizeBytes)});
}

JS::Value Uniform_to_jsval(JSContext* cx, const Uniform& uniform) {
    // Only the numbers go through makeObject, whose values are unrooted. The name is a string that
    // the collector manages, so it is added separately from a rooted value.
    JS::RootedValue object(cx, makeObject<"location", "size", "type">(cx, {JS::Int32Value(uniform.location),
                                                                           JS::Int32Value(uniform.size),
                                                                           JS::NumberValue(uniform.type)}));
    // Has to be tested before toObject(), which requires a value that is an object.
    if (object.isNull()) return object;
    JS::RootedObject obj(cx, &object.toObject());
    JS::RootedValue name(cx, std_string_to_jsval(cx, uniform.name));
    if (!JS_DefineProperty(cx, obj, "name", name, kStructAttrs)) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return object;
}

JS::Value AnimationInfo_to_jsval(JSContext* cx, const cocostudio::timeline::AnimationInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    // The name is rooted because defining a property can allocate and so start a collection.
    JS::RootedValue name(cx, std_string_to_jsval(cx, info.name));
    if (!JS_DefineProperty(cx, obj, "name", name, kStructAttrs) ||
        !JS_DefineProperty(cx, obj, "startIndex", info.startIndex, kStructAttrs) ||
        !JS_DefineProperty(cx, obj, "endIndex", info.endIndex, kStructAttrs)) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::ObjectValue(*obj);
}

JS::Value FontDefinition_to_jsval(JSContext* cx, const FontDefinition& t) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    // All three values are made and rooted before the first define. A colour that cannot be built
    // comes back as null and is stored as null, without failing the whole object.
    JS::RootedValue fontName(cx, std_string_to_jsval(cx, t._fontName));
    JS::RootedValue fillStyle(cx, Color3B_to_jsval(cx, t._fontFillColor));
    JS::RootedValue strokeStyle(cx, Color3B_to_jsval(cx, t._stroke._strokeColor));
    // The property names match those that jsval_to_FontDefinition reads. Shadow and stroke details
    // are written even when disabled, though reading the object back ignores them in that case.
    // The chain stops at the first define that fails.
    bool ok = JS_DefineProperty(cx, obj, "fontName", fontName, kStructAttrs) &&
              JS_DefineProperty(cx, obj, "fontSize", t._fontSize, kStructAttrs) &&
              JS_DefineProperty(cx, obj, "textAlign", static_cast<int32_t>(t._alignment), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "verticalAlign", static_cast<int32_t>(t._vertAlignment), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "fillStyle", fillStyle, kStructAttrs) &&
              JS_DefineProperty(cx, obj, "boundingWidth", static_cast<double>(t._dimensions.width), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "boundingHeight", static_cast<double>(t._dimensions.height), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "shadowEnabled", t._shadow._shadowEnabled ? JS::TrueHandleValue
                                                                                   : JS::FalseHandleValue,
                                kStructAttrs) &&
              JS_DefineProperty(cx, obj, "shadowOffsetX", static_cast<double>(t._shadow._shadowOffset.width),
                                kStructAttrs) &&
              JS_DefineProperty(cx, obj, "shadowOffsetY", static_cast<double>(t._shadow._shadowOffset.height),
                                kStructAttrs) &&
              JS_DefineProperty(cx, obj, "shadowBlur", static_cast<double>(t._shadow._shadowBlur), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "shadowOpacity", static_cast<double>(t._shadow._shadowOpacity), kStructAttrs) &&
              JS_DefineProperty(cx, obj, "strokeEnabled", t._stroke._strokeEnabled ? JS::TrueHandleValue
                                                                                   : JS::FalseHandleValue,
                                kStructAttrs) &&
              JS_DefineProperty(cx, obj, "strokeStyle", strokeStyle, kStructAttrs) &&
              JS_DefineProperty(cx, obj, "lineWidth", static_cast<double>(t._stroke._strokeSize), kStructAttrs);
    if (!ok) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::ObjectValue(*obj);
}

// Sizes and the collection are truncated as the x86 conversion truncates.
bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, cocos2d::TTFConfig* ret, std::string* customGlyphs) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue path(cx), size(cx), outline(cx), glyphs(cx), custom(cx), distance(cx);
    // All six properties are read before any is converted, so no valueOf or toString can affect a
    // later read.
    if (!JS_GetProperty(cx, obj, "fontFilePath", &path) || !JS_GetProperty(cx, obj, "fontSize", &size) ||
        !JS_GetProperty(cx, obj, "outlineSize", &outline) || !JS_GetProperty(cx, obj, "glyphs", &glyphs) ||
        !JS_GetProperty(cx, obj, "customGlyphs", &custom) || !JS_GetProperty(cx, obj, "distanceFieldEnable", &distance))
        return false;
    double fontSize = 0, outlineSize = 0, collection = 0;
    std::string fontFilePath, glyphText;
    // Numbers are converted before strings. An absent size becomes NaN and does not fail here; it
    // is left to truncateToInt32.
    if (!JS::ToNumber(cx, size, &fontSize) || !JS::ToNumber(cx, outline, &outlineSize) ||
        !JS::ToNumber(cx, glyphs, &collection) || !jsval_to_std_string(cx, path, &fontFilePath) ||
        !jsval_to_std_string(cx, custom, &glyphText))
        return false;
    ret->fontFilePath = fontFilePath;
    // The member is a float but receives a whole number: 12.7 becomes 12.
    ret->fontSize = static_cast<float>(truncateToInt32(fontSize));
    ret->outlineSize = truncateToInt32(outlineSize);
    ret->glyphs = static_cast<GlyphCollection>(truncateToInt32(collection));
    if (ret->glyphs == GlyphCollection::CUSTOM && !glyphText.empty()) {
        *customGlyphs = std::move(glyphText);
        // The config only borrows this pointer. The string behind customGlyphs belongs to the
        // caller and must stay alive and unmodified for as long as the config is used.
        ret->customGlyphs = customGlyphs->c_str();
    } else {
        // Clears any pointer left from earlier use. This also covers the custom collection with
        // empty text, and *customGlyphs is not touched.
        ret->customGlyphs = nullptr;
    }
    ret->distanceFieldEnabled = JS::ToBoolean(distance);
    return true;
}
