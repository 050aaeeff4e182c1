// Container and engine-value conversions.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCVector.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCScalars.h"
#include "base/CCString.h"
#include "base/Console.h"
#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "bridge/object_bridge.h"

using namespace cocos2d;

namespace {

using jsb::kConversionsSource;

// Deeper nesting is not followed (it is no data a game keeps); it also keeps
// the native stack bounded.
constexpr int kMaxDepth = 128;
// Elements one conversion may make in all: shared sub-objects are converted
// once per reference, so a small script object can stand for a huge tree.
constexpr std::size_t kMaxElements = kMaxConvertedElements;

using jsb::truncateToInt32;

// What became of one element.
enum class Outcome {
    Converted,
    Skipped,  // nothing to store (null, undefined, a cycle, an empty dictionary ...)
    Failed,   // a script error is pending, or the data is too large: stop everything
};

// One conversion from script values, however deeply it recurses: the objects
// being converted (outermost first, to refuse cycles) and what is left of the
// element budget.
class Walk {
public:
    explicit Walk(JSContext* cx) : cx(cx), _path(cx) {}

    JSContext* const cx;

    // Enters `obj`; false (and nothing entered) for an object already being
    // converted further out, or nesting too deep.
    bool enter(JSObject* obj) {
        if (_path.length() >= kMaxDepth) return false;
        for (JSObject* outer : _path)
            if (outer == obj) return false;
        return _path.append(obj);
    }
    void leave() { _path.popBack(); }

    // Accounts for one more element; false once the budget is spent.
    bool take() { return _made++ < kMaxElements; }

private:
    JS::RootedVector<JSObject*> _path;
    std::size_t _made = 0;
};

// Leaves the entered object at scope exit.
class Entered {
public:
    Entered(Walk& walk, JSObject* obj) : _walk(walk), _entered(walk.enter(obj)) {}
    ~Entered() {
        if (_entered) _walk.leave();
    }
    explicit operator bool() const { return _entered; }

private:
    Walk& _walk;
    bool _entered;
};

// The length of an array object, refusing arrays too long to convert.
bool arrayLength(JSContext* cx, JS::HandleObject array, uint32_t* length) {
    if (!JS::GetArrayLength(cx, array, length)) return false;
    return *length <= kMaxConvertedArrayLength;
}

// The same inside a walk: an array too long to convert is an element left
// out, a failed read an error.
Outcome walkLength(JSContext* cx, JS::HandleObject array, uint32_t* length) {
    if (!JS::GetArrayLength(cx, array, length)) return Outcome::Failed;
    return *length <= kMaxConvertedArrayLength ? Outcome::Converted : Outcome::Skipped;
}

// `v` as an array object, or null (with true) when it is none.
bool asArray(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject array) {
    array.set(nullptr);
    if (!v.isObject()) return true;
    bool isArray = false;
    if (!JS::IsArrayObject(cx, v, &isArray)) return false;
    if (isArray) array.set(&v.toObject());
    return true;
}

// The engine object paired with `obj`, if it is one that containers can hold.
Ref* pairedRef(JSObject* obj) {
    JSProxyRecord* record = findProxyByJSObject(obj);
    if (!record || !record->native) return nullptr;
    return jsb::nativeAs<Ref>(record);
}

// The int that a property name spells in canonical decimal, if any.
bool intKeyOf(JSContext* cx, JS::HandleId id, int* key) {
    if (id.isInt()) {
        *key = id.toInt();
        return true;
    }
    if (!id.isString()) return false;
    JSUtf8String text(id.toString(), cx);
    const char* s = text.get();
    if (!*s) return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(s, &end, 10);
    if (errno || *end || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    if (std::to_string(parsed) != s) return false;  // "007", "+1", " 1" name no int key
    *key = static_cast<int>(parsed);
    return true;
}

// --- into engine values ---------------------------------------------------------

Outcome toValue(Walk& walk, JS::HandleValue v, Value* out);

Outcome fillVector(Walk& walk, JS::HandleObject array, ValueVector* out) {
    JSContext* cx = walk.cx;
    uint32_t length;
    if (Outcome outcome = walkLength(cx, array, &length); outcome != Outcome::Converted) return outcome;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return Outcome::Failed;
        Value value;
        Outcome outcome = toValue(walk, element, &value);
        if (outcome == Outcome::Failed) return outcome;
        if (outcome == Outcome::Converted) out->push_back(std::move(value));
    }
    return Outcome::Converted;
}

// Calls `visit(id, value)` for each own enumerable property whose name
// `wanted(id)` accepts, in the engine's order (integer names ascending, then
// the others as they were added).
template <typename Wanted, typename Visit>
Outcome forEachProperty(Walk& walk, JS::HandleObject obj, Wanted wanted, Visit visit) {
    JSContext* cx = walk.cx;
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, obj, &ids)) return Outcome::Failed;
    JS::RootedId id(cx);
    JS::RootedValue value(cx);
    for (std::size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        if (!wanted(id)) continue;
        if (!JS_GetPropertyById(cx, obj, id, &value)) return Outcome::Failed;
        if (visit(id, value) == Outcome::Failed) return Outcome::Failed;
    }
    return Outcome::Converted;
}

Outcome fillMap(Walk& walk, JS::HandleObject obj, ValueMap* out) {
    return forEachProperty(
        walk, obj, [](JS::HandleId id) { return id.isString(); },
        [&](JS::HandleId id, JS::HandleValue v) {
            Value value;
            Outcome outcome = toValue(walk, v, &value);
            if (outcome == Outcome::Converted) {
                JSUtf8String key(id.toString(), walk.cx);
                out->emplace(key.get(), std::move(value));
            }
            return outcome;
        });
}

Outcome fillIntKeyMap(Walk& walk, JS::HandleObject obj, ValueMapIntKey* out) {
    int key = 0;
    return forEachProperty(
        walk, obj, [&](JS::HandleId id) { return intKeyOf(walk.cx, id, &key); },
        [&](JS::HandleId, JS::HandleValue v) {
            Value value;
            Outcome outcome = toValue(walk, v, &value);
            if (outcome == Outcome::Converted) out->emplace(key, std::move(value));
            return outcome;
        });
}

// Takes one step into the object `v` and converts it as an array or as a
// map by `fill(obj, isArray)`, while the walk has it entered; an object the
// walk is already inside (a cycle) or one nested too deep is left out.
template <class Fill>
Outcome intoObject(Walk& walk, JS::HandleValue v, Fill fill) {
    if (!walk.take()) return Outcome::Failed;
    JS::RootedObject obj(walk.cx);
    if (!asArray(walk.cx, v, &obj)) return Outcome::Failed;
    bool isArray = obj != nullptr;
    obj = &v.toObject();
    Entered entered(walk, obj);
    if (!entered) return Outcome::Skipped;
    return fill(obj, isArray);
}

Outcome toValue(Walk& walk, JS::HandleValue v, Value* out) {
    JSContext* cx = walk.cx;
    if (v.isString()) {
        std::string text;
        jsval_to_std_string(cx, v, &text);
        *out = std::move(text);
    } else if (v.isNumber()) {
        *out = v.toNumber();
    } else if (v.isBoolean()) {
        *out = v.toBoolean();
    } else if (v.isObject()) {
        return intoObject(walk, v, [&](JS::HandleObject obj, bool isArray) {
            Outcome outcome;
            if (isArray) {
                ValueVector vector;
                outcome = fillVector(walk, obj, &vector);
                if (outcome == Outcome::Converted) *out = std::move(vector);
            } else {
                ValueMap map;
                outcome = fillMap(walk, obj, &map);
                if (outcome == Outcome::Converted) *out = std::move(map);
            }
            return outcome;
        });
    } else {
        return Outcome::Skipped;  // null, undefined, symbols, big integers
    }
    return walk.take() ? Outcome::Converted : Outcome::Failed;
}

// --- into the older engine containers ---------------------------------------------

// Holds a container made during a walk and hands it to the autorelease pool
// when done, so that it survives whatever scripts run while it is filled.
class Building {
public:
    explicit Building(Ref* object) : _object(object) {
        if (_object) _object->retain();
    }
    ~Building() {
        if (_object) _object->autorelease();
    }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    void reset(Ref* object) {
        object->retain();
        if (_object) _object->autorelease();
        _object = object;
    }

private:
    Ref* _object;
};

Outcome toRef(Walk& walk, JS::HandleValue v, Ref** out);

Outcome fillArray(Walk& walk, JS::HandleObject array, __Array** out) {
    JSContext* cx = walk.cx;
    uint32_t length;
    if (Outcome outcome = walkLength(cx, array, &length); outcome != Outcome::Converted) return outcome;
    __Array* result = __Array::createWithCapacity(std::min<std::size_t>(length, kMaxElements));
    Building keep(result);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return Outcome::Failed;
        Ref* object = nullptr;
        Outcome outcome = toRef(walk, element, &object);
        if (outcome == Outcome::Failed) return outcome;
        if (outcome == Outcome::Converted) result->addObject(object);
    }
    *out = result;
    return Outcome::Converted;
}

// The dictionary is made at the first string-named property; an object with
// none gives no dictionary.
Outcome fillDictionary(Walk& walk, JS::HandleObject obj, __Dictionary** out) {
    __Dictionary* result = nullptr;
    Building keep(nullptr);
    Outcome outcome = forEachProperty(
        walk, obj, [](JS::HandleId id) { return id.isString(); },
        [&](JS::HandleId id, JS::HandleValue v) {
            if (!result) {
                result = __Dictionary::create();
                keep.reset(result);
            }
            Ref* object = nullptr;
            Outcome elementOutcome = toRef(walk, v, &object);
            if (elementOutcome == Outcome::Converted) {
                JSUtf8String key(id.toString(), walk.cx);
                result->setObject(object, key.get());
            }
            return elementOutcome;
        });
    if (outcome != Outcome::Converted) return outcome;
    *out = result;
    return Outcome::Converted;
}

Outcome toRef(Walk& walk, JS::HandleValue v, Ref** out) {
    JSContext* cx = walk.cx;
    if (v.isString()) {
        JSUtf8String text(v, cx);
        *out = __String::create(text.get());
    } else if (v.isNumber()) {
        *out = __Double::create(v.toNumber());
    } else if (v.isBoolean()) {
        *out = __Bool::create(v.toBoolean());
    } else if (v.isObject()) {
        if (JSProxyRecord* record = findProxyByJSObject(&v.toObject()); record && record->native) {
            // A paired object stands for its engine object, unconverted; one
            // that no container can hold is left out.
            Ref* paired = jsb::nativeAs<Ref>(record);
            if (!paired) return Outcome::Skipped;
            *out = paired;
            return walk.take() ? Outcome::Converted : Outcome::Failed;
        }
        return intoObject(walk, v, [&](JS::HandleObject obj, bool isArray) {
            if (isArray) {
                __Array* array = nullptr;
                Outcome outcome = fillArray(walk, obj, &array);
                if (outcome != Outcome::Converted) return outcome;
                *out = array;
            } else {
                __Dictionary* dictionary = nullptr;
                Outcome outcome = fillDictionary(walk, obj, &dictionary);
                if (outcome != Outcome::Converted) return outcome;
                // A null element is never stored: an object without string-named
                // properties is left out.
                if (!dictionary) return Outcome::Skipped;
                *out = dictionary;
            }
            return Outcome::Converted;
        });
    } else {
        return Outcome::Skipped;
    }
    return walk.take() ? Outcome::Converted : Outcome::Failed;
}

// --- element-wise array conversions -------------------------------------------------

// What a walk does with an element it cannot read (a getter or proxy trap
// threw): fail with the script error pending, or skip it.
enum class Unreadable { Fails, Skipped };

// Calls `convert(element)` for each element of an array value, in order, after
// reserving room in `out`. `convert` returns false to stop with failure.
template <Unreadable U = Unreadable::Fails, typename T, typename F>
bool forEachElement(JSContext* cx, JS::HandleValue v, std::vector<T>* out, F convert) {
    JS::RootedObject array(cx);
    if (!asArray(cx, v, &array) || !array) return false;
    uint32_t length;
    if (!arrayLength(cx, array, &length)) return false;
    // Room for what a sound array holds; a sparse one may stop at its first
    // hole, so its length is no reason to allocate.
    out->reserve(out->size() + std::min<uint32_t>(length, 1u << 16));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            // An uncatchable end (nothing pending) ends the walk either way.
            if (U == Unreadable::Fails || !JS_IsExceptionPending(cx)) return false;
            JS_ClearPendingException(cx);
            continue;
        }
        if (!convert(element)) return false;
    }
    return true;
}

bool notSupportedInArray(JSContext* cx) { return jsb::fail(cx, jsb::quiet(), "not supported type in array"); }

// Converts each element with `convert`, appending a default element where
// that fails; false when any failed. A script error stops the walk.
template <typename T, typename F>
bool appendEach(JSContext* cx, JS::HandleValue v, std::vector<T>* out, F convert) {
    bool all = true;
    bool ok = forEachElement(cx, v, out, [&](JS::HandleValue element) {
        T item{};
        if (!convert(cx, element, &item)) {
            if (JS_IsExceptionPending(cx)) return false;
            all = false;
            item = T{};
        }
        out->push_back(item);
        return true;
    });
    return ok && all;
}

// --- to scripts -----------------------------------------------------------------------

// An engine value inside a container: none and byte values become undefined.
JS::Value elementToJS(JSContext* cx, const Value& v) {
    if (v.getType() == Value::Type::NONE || v.getType() == Value::Type::BYTE) return JS::UndefinedValue();
    return Value_to_jsval(cx, v);
}

// The property id of a key: its UTF-8 text, or its bytes as Latin-1 when they
// are not UTF-8. Index-like keys give element ids.
bool keyToId(JSContext* cx, const std::string& key, JS::MutableHandleId id) {
    JS::RootedString name(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(key.data(), key.size())));
    if (!name) {
        JS_ClearPendingException(cx);
        name = JS_NewStringCopyN(cx, key.data(), key.size());
    }
    return name && JS_StringToId(cx, name, id);
}

// Makes `value` the own data property `key` of `obj`: defined, not
// assigned, so that keys read from a file ("__proto__", a setter's name on
// the prototype) change nothing but that property. A key that cannot be
// defined is left out.
void defineByKey(JSContext* cx, JS::HandleObject obj, const std::string& key, JS::HandleValue value) {
    JS::RootedId id(cx);
    if (!keyToId(cx, key, &id) || !JS_DefinePropertyById(cx, obj, id, value, JSPROP_ENUMERATE))
        JS_ClearPendingException(cx);
}

JSObject* newArray(JSContext* cx, std::size_t length) {
    JSObject* array = JS::NewArrayObject(cx, length);
    if (!array) JS_ClearPendingException(cx);
    return array;
}

// A new array of `items`, each made by `toJS`; it stops at the first element
// that cannot be stored.
template <typename C, typename F>
JS::Value arrayOf(JSContext* cx, const C& items, F toJS) {
    JS::RootedObject array(cx, newArray(cx, items.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (const auto& item : items) {
        element = toJS(item);
        if (!JS_DefineElement(cx, array, index++, element, JSPROP_ENUMERATE)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*array);
}

JS::Value refToJS(JSContext* cx, Ref* object, int depth);

JS::Value arrayToJS(JSContext* cx, __Array* array, int depth) {
    JS::RootedObject result(cx, newArray(cx, 0));
    if (!result) return JS::NullValue();
    if (!array) return JS::ObjectValue(*result);
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (Ref* object : *array) {
        if (!object) break;
        element = refToJS(cx, object, depth + 1);
        if (!JS_DefineElement(cx, result, index++, element, JSPROP_ENUMERATE)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*result);
}

JS::Value dictionaryToJS(JSContext* cx, __Dictionary* dictionary, int depth) {
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    if (!dictionary) return JS::ObjectValue(*result);
    JS::RootedValue element(cx);
    for (const DictElement* entry : *dictionary) {
        std::string key = entry->getStrKey();
        if (key.empty()) continue;  // integer-keyed entries have no name here
        element = refToJS(cx, entry->getObject(), depth + 1);
        defineByKey(cx, result, key, element);
    }
    return JS::ObjectValue(*result);
}

// An engine object inside an older container: its paired JS object when its
// class is bound, else the boxed value or container it is.
JS::Value refToJS(JSContext* cx, Ref* object, int depth) {
    if (JSProxyRecord* record = native_to_proxy<Ref>(cx, object); record && record->obj)
        return JS::ObjectValue(*record->obj);
    // An engine container that holds itself is not followed for ever.
    if (depth > kMaxDepth) return JS::UndefinedValue();
    if (auto* string = dynamic_cast<__String*>(object)) return c_string_to_jsval(cx, string->getCString());
    if (auto* dictionary = dynamic_cast<__Dictionary*>(object)) return dictionaryToJS(cx, dictionary, depth);
    if (auto* array = dynamic_cast<__Array*>(object)) return arrayToJS(cx, array, depth);
    if (auto* number = dynamic_cast<__Double*>(object)) return JS::NumberValue(number->getValue());
    if (auto* number = dynamic_cast<__Float*>(object)) return JS::NumberValue(number->getValue());
    if (auto* number = dynamic_cast<__Integer*>(object)) return JS::Int32Value(number->getValue());
    if (auto* boolean = dynamic_cast<__Bool*>(object)) return JS::BooleanValue(boolean->getValue());
    return JS::UndefinedValue();
}

}  // namespace

// --- script to native ---------------------------------------------------------------

bool jsval_to_Value(JSContext* cx, JS::HandleValue v, Value* ret) {
    Walk walk(cx);
    Value value;
    Outcome outcome = toValue(walk, v, &value);
    if (outcome == Outcome::Converted) *ret = std::move(value);
    return outcome != Outcome::Failed;
}

namespace {
// A map from a script object; null and undefined leave `ret` as it is.
template <class Map>
bool objectToMap(JSContext* cx, JS::HandleValue v, Map* ret, Outcome (*fill)(Walk&, JS::HandleObject, Map*)) {
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    Walk walk(cx);
    JS::RootedObject obj(cx, &v.toObject());
    Entered entered(walk, obj);
    return fill(walk, obj, ret) == Outcome::Converted;
}
}  // namespace

bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, ValueMap* ret) { return objectToMap(cx, v, ret, fillMap); }

bool jsval_to_ValueMapIntKey(JSContext* cx, JS::HandleValue v, ValueMapIntKey* ret) {
    return objectToMap(cx, v, ret, fillIntKeyMap);
}

bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, ValueVector* ret) {
    JS::RootedObject array(cx);
    if (!asArray(cx, v, &array) || !array) return false;
    Walk walk(cx);
    Entered entered(walk, array);
    return fillVector(walk, array, ret) == Outcome::Converted;
}

bool jsvals_to_ValueVector(JSContext* cx, const JS::HandleValueArray& args, ValueVector* ret) {
    Walk walk(cx);
    for (std::size_t i = 0; i < args.length(); ++i) {
        Value value;
        Outcome outcome = toValue(walk, args[i], &value);
        if (outcome == Outcome::Failed) return false;
        if (outcome == Outcome::Converted) ret->push_back(std::move(value));
    }
    return true;
}

bool jsval_to_CCArray(JSContext* cx, JS::HandleValue v, __Array** ret) {
    JS::RootedObject array(cx);
    if (!asArray(cx, v, &array) || !array) return false;
    Walk walk(cx);
    Entered entered(walk, array);
    __Array* result = nullptr;
    if (fillArray(walk, array, &result) != Outcome::Converted) return false;
    *ret = result;
    return true;
}

bool jsval_to_CCDictionary(JSContext* cx, JS::HandleValue v, __Dictionary** ret) {
    if (v.isNullOrUndefined()) {
        *ret = nullptr;
        return true;
    }
    if (!v.isObject()) return false;
    Walk walk(cx);
    JS::RootedObject obj(cx, &v.toObject());
    Entered entered(walk, obj);
    __Dictionary* result = nullptr;
    if (fillDictionary(walk, obj, &result) != Outcome::Converted) return false;
    *ret = result;
    return true;
}

bool jsvals_to_CCArray(JSContext* cx, const JS::HandleValueArray& args, __Array** ret) {
    __Array* result = __Array::create();
    for (std::size_t i = 0; i < args.length(); ++i) {
        JS::HandleValue arg = args[i];
        if (arg.isNumber()) {
            result->addObject(__Integer::create(truncateToInt32(arg.toNumber())));
        } else if (arg.isString()) {
            JSUtf8String text(arg, cx);
            result->addObject(__String::create(text.get()));
        } else if (arg.isObject()) {
            if (Ref* paired = pairedRef(&arg.toObject())) result->addObject(paired);
        }
    }
    *ret = result;
    return true;
}

bool jsval_to_std_vector_string(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    return forEachElement(cx, v, ret, [&](JS::HandleValue element) {
        if (!element.isString()) return notSupportedInArray(cx);
        JSUtf8String text(element, cx);
        ret->push_back(text.get());
        return true;
    });
}

bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    static const char name[] = "jsval_to_string_vector";
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj))
        return jsb::fail(cx, {name, "", kConversionsSource}, "Error converting value to object");
    bool isArray = false;
    if (!obj || !JS::IsArrayObject(cx, obj, &isArray) || !isArray)
        return jsb::fail(cx, {name, "", kConversionsSource}, "Object must be an array");
    return forEachElement<Unreadable::Skipped>(cx, v, ret, [&](JS::HandleValue element) {
        if (element.isString()) {
            JSUtf8String text(element, cx);
            ret->push_back(text.get());
        }
        return true;
    });
}

bool jsval_to_std_vector_int(JSContext* cx, JS::HandleValue v, std::vector<int>* ret) {
    return forEachElement(cx, v, ret, [&](JS::HandleValue element) {
        if (!element.isNumber()) return notSupportedInArray(cx);
        ret->push_back(truncateToInt32(element.toNumber()));
        return true;
    });
}

bool jsval_to_std_vector_float(JSContext* cx, JS::HandleValue v, std::vector<float>* ret) {
    return forEachElement(cx, v, ret, [&](JS::HandleValue element) {
        if (!element.isNumber()) return notSupportedInArray(cx);
        ret->push_back(static_cast<float>(element.toNumber()));
        return true;
    });
}

bool jsval_to_std_vector_Vec2(JSContext* cx, JS::HandleValue v, std::vector<Vec2>* ret) {
    return appendEach(cx, v, ret, jsval_to_Vec2);
}

bool jsval_to_std_vector_Vec3(JSContext* cx, JS::HandleValue v, std::vector<Vec3>* ret) {
    return appendEach(cx, v, ret, jsval_to_Vec3);
}

bool jsval_to_std_vector_V3F_C4B_T2F(JSContext* cx, JS::HandleValue v, std::vector<V3F_C4B_T2F>* ret) {
    return appendEach(cx, v, ret, jsval_to_V3F_C4B_T2F);
}

bool jsval_to_array_of_Vec2(JSContext* cx, JS::HandleValue v, Vec2** points, int* numPoints) {
    JS::RootedObject array(cx);
    if (!asArray(cx, v, &array) || !array) return false;
    uint32_t length;
    if (!arrayLength(cx, array, &length)) return false;
    std::unique_ptr<Vec2[]> result(new (std::nothrow) Vec2[length]);
    if (!result) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element) || !jsval_to_Point(cx, element, &result[i])) return false;
    }
    *points = result.release();
    *numPoints = static_cast<int>(length);
    return true;
}

bool jsval_to_std_map_string_string(JSContext* cx, JS::HandleValue v, std::map<std::string, std::string>* ret) {
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    Walk walk(cx);
    JS::RootedObject obj(cx, &v.toObject());
    Outcome outcome = forEachProperty(
        walk, obj, [](JS::HandleId id) { return id.isString(); },
        [&](JS::HandleId id, JS::HandleValue value) {
            if (value.isString()) {
                JSUtf8String key(id.toString(), cx);
                JSUtf8String text(value, cx);
                (*ret)[key.get()] = text.get();
            }
            return Outcome::Converted;
        });
    return outcome == Outcome::Converted;
}

// --- native to script ------------------------------------------------------------------

JS::Value Value_to_jsval(JSContext* cx, const Value& v) {
    switch (v.getType()) {
        case Value::Type::INTEGER: return JS::Int32Value(v.asInt());
        case Value::Type::UNSIGNED: return JS::NumberValue(v.asUnsignedInt());
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: return JS::NumberValue(v.asDouble());
        case Value::Type::BOOLEAN: return JS::BooleanValue(v.asBool());
        case Value::Type::STRING: return std_string_to_jsval(cx, v.asString());
        case Value::Type::VECTOR: return ValueVector_to_jsval(cx, v.asValueVector());
        case Value::Type::MAP: return ValueMap_to_jsval(cx, v.asValueMap());
        case Value::Type::INT_KEY_MAP: return ValueMapIntKey_to_jsval(cx, v.asIntKeyMap());
        case Value::Type::NONE:
        case Value::Type::BYTE: break;
    }
    return JS::NullValue();
}

JS::Value ValueVector_to_jsval(JSContext* cx, const ValueVector& v) {
    JS::RootedObject array(cx, newArray(cx, 0));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (const Value& item : v) {
        element = elementToJS(cx, item);
        if (!JS_DefineElement(cx, array, index++, element, JSPROP_ENUMERATE)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*array);
}

// Both value maps: an array carrying one own property per entry (an index
// key is an element); a key whose text is empty is left out, and so, with
// one log line, is "length", which no property of an array can be without
// resizing it.
template <class Map>
JS::Value valueMapToJS(JSContext* cx, const Map& v) {
    JS::RootedObject array(cx, newArray(cx, 0));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (const auto& [key, item] : v) {
        std::string text;
        if constexpr (std::is_same_v<std::decay_t<decltype(key)>, std::string>)
            text = key;
        else
            text = std::to_string(key);
        if (text.empty()) continue;
        if (text == "length") {
            cocos2d::log("ValueMap_to_jsval: the key \"length\" is left out: the array it becomes has a length of "
                         "its own");
            continue;
        }
        element = elementToJS(cx, item);
        defineByKey(cx, array, text, element);
    }
    return JS::ObjectValue(*array);
}

JS::Value ValueMap_to_jsval(JSContext* cx, const ValueMap& v) { return valueMapToJS(cx, v); }

JS::Value ValueMapIntKey_to_jsval(JSContext* cx, const ValueMapIntKey& v) { return valueMapToJS(cx, v); }

JS::Value CCArray_to_jsval(JSContext* cx, __Array* array) { return arrayToJS(cx, array, 0); }

JS::Value CCDictionary_to_jsval(JSContext* cx, __Dictionary* dict) { return dictionaryToJS(cx, dict, 0); }

JS::Value std_vector_string_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    return arrayOf(cx, v, [cx](const std::string& s) { return std_string_to_jsval(cx, s); });
}

JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    return std_vector_string_to_jsval(cx, v);
}

JS::Value std_vector_int_to_jsval(JSContext* cx, const std::vector<int>& v) {
    return arrayOf(cx, v, [](int n) { return JS::Int32Value(n); });
}

JS::Value std_vector_float_to_jsval(JSContext* cx, const std::vector<float>& v) {
    return arrayOf(cx, v, [](float f) { return JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(f))); });
}

JS::Value std_vector_Vec2_to_jsval(JSContext* cx, const std::vector<Vec2>& v) {
    return arrayOf(cx, v, [cx](const Vec2& p) { return Vec2_to_jsval(cx, p); });
}

JS::Value std_vector_Vec3_to_jsval(JSContext* cx, const std::vector<Vec3>& v) {
    return arrayOf(cx, v, [cx](const Vec3& p) { return Vec3_to_jsval(cx, p); });
}

JS::Value std_map_string_string_to_jsval(JSContext* cx, const std::map<std::string, std::string>& v) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue text(cx);
    for (const auto& [key, value] : v) {
        if (key.empty()) continue;
        text = std_string_to_jsval(cx, value);
        defineByKey(cx, obj, key, text);
    }
    return JS::ObjectValue(*obj);
}
