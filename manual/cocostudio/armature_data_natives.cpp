#include "armature_data_natives.h"

#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <string>
#include <type_traits>
#include <vector>

#include "armature_events.h"
#include "base/KeepAlive.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "binder/numbers.h"
#include "binder/object_vectors.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocostudio/studio_natives.h"

using namespace cocostudio;

namespace {

constexpr jsb::Site logged(const char* native) { return {native, native, kStudioManualSource}; }
// A logged site whose messages are the bare texts.
constexpr jsb::Site loggedBare(const char* native) { return {native, "", kStudioManualSource}; }
template <jsb::Name N>
constexpr jsb::Site kLogged = logged(N.text);
template <jsb::Name N>
constexpr jsb::Site kLoggedBare = loggedBare(N.text);

// What a native that fails without a script error says on standard error.
bool endQuietly(JSContext* cx, const char* native, const char* why) {
    return jsb::endScript(cx, jsb::quiet(native), why);
}

// The array a list setter walks, and its length: false when the value is no
// array object, or one longer than the conversions take (a sparse array's
// length is the script's to choose).
bool arrayToWalk(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject array, uint32_t* length) {
    if (!value.isObject()) return false;
    array.set(&value.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray || !JS::GetArrayLength(cx, array, length)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return *length <= kMaxConvertedArrayLength;
}

// --- the accessor family ------------------------------------------------------------
//
// Each getter and setter finds the record paired with the object the property
// is reached on; without one it raises "<accessor> : Invalid native object."
// and logs nothing.

bool noRecord(JSContext* cx, const char* native) {
    return jsb::fail(cx, jsb::quiet(native), "Invalid native object.");
}
template <jsb::Name N>
bool noNative(JSContext* cx) {
    return noRecord(cx, N.text);
}

JS::Value fieldValue(JSContext*, float value) { return JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(value))); }
JS::Value fieldValue(JSContext*, int value) { return JS::Int32Value(value); }
JS::Value fieldValue(JSContext*, bool value) { return JS::BooleanValue(value); }
JS::Value fieldValue(JSContext* cx, const std::string& value) { return std_string_to_jsval(cx, value); }
// Lists: an array of strings; the movements by name, a plain object of
// ccs.MovementData objects; an array of ccs.ContourData objects. The records'
// lists are taken as copies, which keep the records while their objects are
// made.
JS::Value fieldValue(JSContext* cx, const std::vector<std::string>& value) {
    return std_vector_string_to_jsval(cx, value);
}
JS::Value fieldValue(JSContext* cx, cocos2d::Map<std::string, MovementData*> value) {
    return refmap_to_jsval(cx, value);
}
JS::Value fieldValue(JSContext* cx, cocos2d::Vector<ContourData*> value) { return refvector_to_jsval(cx, value); }

// A field's value; null only for a text that is no UTF-8 or a list whose
// array or object could not be made, which ends the script with `missing`.
template <jsb::Name N, class C, auto Field, jsb::Name missing = "the field has no script value">
bool getField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* self = jsb::thisNative<C>(args);
    if (!self) return noNative<N>(cx);
    JS::Value value = fieldValue(cx, self->*Field);
    if (value.isNull()) return endQuietly(cx, N.text, missing.text);
    args.rval().set(value);
    return true;
}

// Numbers through the number rule (a string of digits is its number; what a
// valueOf throws ends the setter); an int field takes the number truncated
// toward zero, as every integer reading does (NaN gives INT32_MIN); a bool
// field the value's truth. Strings must be strings or numbers.
template <jsb::Name N, class C, auto Field>
bool setField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* self = jsb::thisNative<C>(args);
    if (!self) return noNative<N>(cx);
    using T = std::remove_cvref_t<decltype(self->*Field)>;
    T value{};
    if constexpr (std::is_same_v<T, bool>) {
        value = JS::ToBoolean(args.get(0));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!jsval_to_std_string(cx, args.get(0), &value)) return jsb::argumentError(cx, kLogged<N>);
    } else {
        double number;
        if (!jsb::readNumber(cx, args.get(0), &number)) return false;
        if constexpr (std::is_same_v<T, int>)
            value = jsb::truncateToInt32(number);
        else
            value = static_cast<T>(number);
    }
    // A valueOf may have freed the record or paired the object anew.
    if (!jsb::stillThis(args, self)) return noNative<N>(cx);
    self->*Field = value;
    args.rval().setUndefined();
    return true;
}

// An accessor named N of a C record: without a record behind `this`, the
// family's "Invalid native object."; with one, `Use` does the rest.
template <jsb::Name N, class C, bool (*Use)(JSContext* cx, const JS::CallArgs& args, C* self, const char* native)>
bool onRecord(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* self = jsb::thisNative<C>(args);
    if (!self) return noNative<N>(cx);
    return Use(cx, args, self, N.text);
}


// A method named N of the T behind `this` (computed when `Computed`):
// without one, the bare "Invalid Native Object"; with one, `Use` does the rest.
template <jsb::Name N, class T, bool Computed,
          bool (*Use)(JSContext* cx, const JS::CallArgs& args, T* self, const char* native)>
bool thisMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* self = nullptr;
    if constexpr (Computed)
        self = computedThisNative<T>(cx, args);
    else
        self = jsb::thisNative<T>(args);
    if (!self) return jsb::invalidNative(cx, kLoggedBare<N>);
    return Use(cx, args, self, N.text);
}

// A list setter's last step: the list replaced, when `this` still stands for
// the record once the value is read.
template <class C, class L>
bool replaceList(JSContext* cx, const JS::CallArgs& args, C* self, L C::*list, L value, const char* native) {
    if (!jsb::stillThis(args, self)) return noRecord(cx, native);
    self->*list = std::move(value);
    args.rval().setUndefined();
    return true;
}

// Walks the array a list setter is given, in order: an element that cannot
// be read is skipped, its exception cleared; `each` false stops the walk
// (its failure raised). A value that is no array ends the script with
// `notArray`.
template <class Each>
bool walkArray(JSContext* cx, JS::HandleValue value, const char* native, const char* notArray, Each each) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!arrayToWalk(cx, value, &array, &length)) return endQuietly(cx, native, notArray);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        if (!each(element)) return false;
    }
    return true;
}

// "movementNames" of AnimationData: an array of strings both ways.
constexpr JSNative js_get_AnimationData_movementNames =
    getField<"js_get_AnimationData_movementNames", AnimationData, &AnimationData::movementNames,
             "no array could be made">;

bool setMovementNames(JSContext* cx, const JS::CallArgs& args, AnimationData* self, const char* native) {
    cocos2d::KeepAlive<AnimationData> keep(self);
    std::vector<std::string> names;
    if (!jsval_to_std_vector_string(cx, args.get(0), &names))
        return jsb::fail(cx, logged(native), "Error processing arguments.");
    return replaceList(cx, args, self, &AnimationData::movementNames, std::move(names), native);
}

constexpr JSNative js_set_AnimationData_movementNames =
    onRecord<"js_set_AnimationData_movementNames", AnimationData, setMovementNames>;

// "movementDataDic" of AnimationData: the movements by name.
constexpr JSNative js_get_AnimationData_movementDataDic =
    getField<"js_get_AnimationData_movementDataDic", AnimationData, &AnimationData::movementDataDic,
             "no object could be made">;

// Null and undefined change nothing; otherwise the object's own string-named
// properties, each a ccs.MovementData object, replace the map whole.
bool setMovementDataDic(JSContext* cx, const JS::CallArgs& args, AnimationData* self, const char* native) {
    args.rval().setUndefined();
    JS::HandleValue value = args.get(0);
    if (value.isNullOrUndefined()) return true;
    if (!value.isObject())
        return jsb::fail(cx, loggedBare(native), "js_set_AnimationData_movementDataDic: the js value is not an object.");
    cocos2d::KeepAlive<AnimationData> keep(self);
    JS::RootedObject object(cx, &value.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, object, &ids)) return false;
    cocos2d::Map<std::string, MovementData*> movements;
    JS::RootedValue name(cx), entry(cx);
    for (std::size_t i = 0; i < ids.length(); ++i) {
        if (!ids[i].isString()) continue;  // index properties
        name.setString(ids[i].toString());
        if (!JS_GetPropertyById(cx, object, ids[i], &entry)) return false;
        if (!entry.isObject()) return jsb::fail(cx, logged(native), "Error processing arguments.");
        MovementData* movement = jsb::pairedNative<MovementData>(&entry.toObject());
        if (!movement) return jsb::fail(cx, logged(native), "Invalid Native Object.");
        JSUtf8String key(name, cx);
        movements.insert(key.get(), movement);
    }
    if (!jsb::stillThis(args, self)) return noRecord(cx, native);
    self->movementDataDic.clear();
    self->movementDataDic = std::move(movements);
    return true;
}

constexpr JSNative js_set_AnimationData_movementDataDic =
    onRecord<"js_set_AnimationData_movementDataDic", AnimationData, setMovementDataDic>;

// "vertextList" of ContourData: an array of {x, y}.
bool getVertexList(JSContext* cx, const JS::CallArgs& args, ContourData* self, const char* native) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        JS_ClearPendingException(cx);
        return endQuietly(cx, native, "no array could be made");
    }
    JS::RootedValue vertex(cx);
    uint32_t index = 0;
    for (const cocos2d::Vec2& point : self->vertexList) {
        vertex = Vec2_to_jsval(cx, point);
        if (vertex.isNull() || !JS_SetElement(cx, array, index++, vertex)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// Elements that are no points are left out, without a word; a value that is
// no array ends the script.
bool setVertexList(JSContext* cx, const JS::CallArgs& args, ContourData* self, const char* native) {
    cocos2d::KeepAlive<ContourData> keep(self);
    std::vector<cocos2d::Vec2> vertices;
    bool walked = walkArray(cx, args.get(0), native, "the value is not an array of points", [&](JS::HandleValue element) {
        cocos2d::Vec2 point;
        if (jsval_to_Vec2(cx, element, &point))
            vertices.push_back(point);
        else
            JS_ClearPendingException(cx);
        return true;
    });
    if (!walked) return false;
    return replaceList(cx, args, self, &ContourData::vertexList, std::move(vertices), native);
}

constexpr JSNative js_get_ContourData_vertexList = onRecord<"js_get_ContourData_vertexList", ContourData, getVertexList>;
constexpr JSNative js_set_ContourData_vertexList = onRecord<"js_set_ContourData_vertexList", ContourData, setVertexList>;

// "contourDataList" of TextureData.
constexpr JSNative js_get_TextureData_contourDataList =
    getField<"js_get_TextureData_contourDataList", TextureData, &TextureData::contourDataList,
             "no array could be made">;

// The list is replaced whole, or not at all.
bool setContourDataList(JSContext* cx, const JS::CallArgs& args, TextureData* self, const char* native) {
    cocos2d::KeepAlive<TextureData> keep(self);
    cocos2d::Vector<ContourData*> contours;
    bool walked = walkArray(cx, args.get(0), native, "the value is not an array of contour data", [&](JS::HandleValue element) {
        if (!element.isObject()) return jsb::argumentError(cx, logged(native));
        ContourData* contour = jsb::pairedNative<ContourData>(&element.toObject());
        if (!contour) return jsb::invalidNative(cx, loggedBare(native));
        contours.pushBack(contour);
        return true;
    });
    if (!walked) return false;
    return replaceList(cx, args, self, &TextureData::contourDataList, std::move(contours), native);
}

constexpr JSNative js_set_TextureData_contourDataList =
    onRecord<"js_set_TextureData_contourDataList", TextureData, setContourDataList>;

}  // namespace

#define JSB_FIELD_(Class, field, script)                                                                   \
    JS_PSGS(script, (getField<"js_get_" #Class "_" #field, Class, &Class::field>),                         \
            (setField<"js_set_" #Class "_" #field, Class, &Class::field>), JSPROP_ENUMERATE | JSPROP_PERMANENT)
#define JSB_FIELD(Class, field) JSB_FIELD_(Class, field, #field)
#define JSB_LIST_FIELD(Class, field, script) \
    JS_PSGS(script, js_get_##Class##_##field, js_set_##Class##_##field, JSPROP_ENUMERATE | JSPROP_PERMANENT)

const JSPropertySpec kBaseDataProperties[] = {
    JSB_FIELD(BaseData, x),      JSB_FIELD(BaseData, y),           JSB_FIELD(BaseData, zOrder),
    JSB_FIELD(BaseData, skewX),  JSB_FIELD(BaseData, skewY),       JSB_FIELD(BaseData, scaleX),
    JSB_FIELD(BaseData, scaleY), JSB_FIELD(BaseData, tweenRotate), JSB_FIELD(BaseData, isUseColorInfo),
    JSB_FIELD(BaseData, a),      JSB_FIELD(BaseData, r),           JSB_FIELD(BaseData, g),
    JSB_FIELD(BaseData, b),      JS_PS_END,
};

const JSPropertySpec kAnimationDataProperties[] = {
    JSB_FIELD(AnimationData, name),
    JSB_LIST_FIELD(AnimationData, movementNames, "movementNames"),
    JSB_LIST_FIELD(AnimationData, movementDataDic, "movementDataDic"),
    JS_PS_END,
};

const JSPropertySpec kMovementDataProperties[] = {
    JSB_FIELD(MovementData, name),          JSB_FIELD(MovementData, duration), JSB_FIELD(MovementData, scale),
    JSB_FIELD(MovementData, durationTo),    JSB_FIELD(MovementData, durationTween),
    JSB_FIELD(MovementData, loop),          JSB_FIELD(MovementData, tweenEasing),
    JS_PS_END,
};

// The script name has an extra t; the field and its accessors do not.
const JSPropertySpec kContourDataProperties[] = {
    JSB_LIST_FIELD(ContourData, vertexList, "vertextList"),
    JS_PS_END,
};

const JSPropertySpec kTextureDataProperties[] = {
    JSB_LIST_FIELD(TextureData, contourDataList, "contourDataList"),
    JSB_FIELD(TextureData, name),
    JSB_FIELD(TextureData, width),
    JSB_FIELD(TextureData, height),
    JSB_FIELD(TextureData, pivotX),
    JSB_FIELD(TextureData, pivotY),
    JS_PS_END,
};

// --- the methods --------------------------------------------------------------------

namespace {

bool addFileInfoAsync(JSContext* cx, const JS::CallArgs& args, ArmatureDataManager* manager, const char* native) {
    const unsigned argc = args.length();
    if (argc != 3 && argc != 5) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    auto* wrapper = new JSArmatureWrapper();
    wrapper->autorelease();
    wrapper->setStoredBy(native);
    wrapper->setCallbackFunction(args[argc - 2]);
    wrapper->setCallbackThis(args[argc - 1]);
    // A path that is no string or number is the empty one.
    std::string paths[3];
    const unsigned count = argc - 2;
    for (unsigned i = 0; i < count; ++i)
        if (!jsval_to_std_string(cx, args[i], &paths[i])) JS_ClearPendingException(cx);
    // The paths' conversion runs no script: the manager is the one found.
    // The engine keeps the wrapper until its progress call.
    const auto progress = CC_SCHEDULE_SELECTOR(JSArmatureWrapper::forwardLoadProgress);
    if (argc == 3)
        manager->addArmatureFileInfoAsync(paths[0], wrapper, progress);
    else
        manager->addArmatureFileInfoAsync(paths[0], paths[1], paths[2], wrapper, progress);
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    return thisMethod<"jsb_Animation_addArmatureFileInfoAsyncCallFunc", ArmatureDataManager, true, addFileInfoAsync>(cx, argc, vp);
}

namespace {

bool getCalculatedVertexList(JSContext* cx, const JS::CallArgs& args, ColliderBody* body, const char* native) {
    const unsigned argc = args.length();
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), argc, {0});
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        JS_ClearPendingException(cx);
        args.rval().setNull();
        return true;
    }
    // A copy: making the objects runs no script, but the list is the body's.
    const std::vector<cocos2d::Vec2> vertices = body->getCalculatedVertexList();
    JS::RootedObject point(cx);
    JS::RootedValue element(cx);
    constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    for (uint32_t i = 0; i < vertices.size(); ++i) {
        point = JS_NewPlainObject(cx);
        if (!point || !JS_DefineProperty(cx, point, "x", static_cast<double>(vertices[i].x), kFlags) ||
            !JS_DefineProperty(cx, point, "y", static_cast<double>(vertices[i].y), kFlags)) {
            JS_ClearPendingException(cx);
            break;
        }
        element.setObject(*point);
        if (!JS_SetElement(cx, array, i, element)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    args.rval().setObject(*array);
    return true;
}

}  // namespace

bool js_cocos2dx_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    return thisMethod<"js_cocos2dx_studio_ColliderBody_getCalculatedVertexList", ColliderBody, true, getCalculatedVertexList>(cx, argc, vp);
}

namespace {

bool getEasingParams(JSContext* cx, const JS::CallArgs& args, timeline::Frame* frame, const char* native) {
    const unsigned argc = args.length();
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), argc, {0});
    const std::vector<float> params = frame->getEasingParams();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, params.size()));
    bool stored = array != nullptr;
    for (uint32_t i = 0; stored && i < params.size(); ++i)
        stored = JS_SetElement(cx, array, i, JS::CanonicalizeNaN(static_cast<double>(params[i])));
    if (!stored) {
        JS_ClearPendingException(cx);
        return jsb::argumentError(cx, logged(native));
    }
    args.rval().setObject(*array);
    return true;
}

}  // namespace

bool js_cocos2dx_studio_Frame_getEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    return thisMethod<"js_cocos2dx_studio_Frame_getEasingParams", timeline::Frame, false, getEasingParams>(cx, argc, vp);
}

// Elements are read by the number rule (NaN kept); an array that cannot be
// read fails, a value that is no array ends the script.
namespace {

bool setEasingParams(JSContext* cx, const JS::CallArgs& args, timeline::Frame* frame, const char* native) {
    const unsigned argc = args.length();
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(), argc, {1});
    if (!args[0].isObject()) return endQuietly(cx, native, "the easing parameters are not an array");
    JS::RootedObject array(cx, &args[0].toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) {
        JS_ClearPendingException(cx);
        return endQuietly(cx, native, "the easing parameters are not an array");
    }
    cocos2d::KeepAlive<timeline::Frame> keep(frame);
    uint32_t length = 0;
    bool ok = JS::GetArrayLength(cx, array, &length) && length <= kMaxConvertedArrayLength;
    std::vector<float> params;
    if (ok) params.reserve(length);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; ok && i < length; ++i) {
        double number;
        ok = JS_GetElement(cx, array, i, &element) && jsb::readNumber(cx, element, &number);
        if (ok) params.push_back(static_cast<float>(number));
    }
    if (!ok) return jsb::argumentError(cx, logged(native));
    if (!jsb::stillThis(args, frame)) return jsb::invalidNative(cx, loggedBare(native));
    frame->setEasingParams(params);
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_cocos2dx_studio_Frame_setEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    return thisMethod<"js_cocos2dx_studio_Frame_setEasingParams", timeline::Frame, false, setEasingParams>(cx, argc, vp);
}

#undef JSB_FIELD_
#undef JSB_FIELD
#undef JSB_LIST_FIELD
