#pragma once

#include <jsapi.h>

#include <memory>
#include <typeinfo>

// The JS class, prototype and parent prototype of one bound native class,
// plus what the bridge needs to check that a paired native really is of the
// class a native function expects.
struct JSTypeRecord {
    const JSClass* jsClass = nullptr;
    JS::Heap<JSObject*> prototype;
    JS::Heap<JSObject*> parentPrototype;
    // The record of the bound parent class, or null.
    const JSTypeRecord* parent = nullptr;
    // For classes whose JS object owns its native object: deletes it.
    void (*deleteNative)(void* native) = nullptr;
    // Throws the native as a pointer to this record's C++ class, so that a
    // handler for any base class catches it with the right address.
    void (*throwNative)(void* native) = nullptr;

    // Whether this class is `other` or derives from it.
    bool isA(const JSTypeRecord* other) const {
        for (const JSTypeRecord* r = this; r; r = r->parent)
            if (r == other) return true;
        return false;
    }
};

// Map from a native class's run-time type name (always taken from typeid,
// never written as a literal) to its record. Emptied at every runtime
// shutdown; the first registration of a name wins.
namespace JSTypeRegistry {

JSTypeRecord* find(const std::type_info& type);
JSTypeRecord* find(const char* typeName);
// Inserts a record for `type` unless one exists; returns the record that is
// in the registry afterwards.
JSTypeRecord* insertIfAbsent(const std::type_info& type, std::unique_ptr<JSTypeRecord> record);
std::size_t size();
void clear();
// Changes whenever the registry does, so look-ups can be cached.
extern unsigned currentVersion;
inline unsigned version() { return currentVersion; }
// Keeps the prototypes of every record current across moving GCs.
void trace(JSTracer* trc);

}  // namespace JSTypeRegistry

// Enters the class `T` made by JS_InitClass unless `T` is registered already;
// the record that is in the registry afterwards.
template <typename T>
JSTypeRecord* registerTypeRecord(const JSClass* jsClass, JSObject* prototype, const JSTypeRecord* parent,
                                 void (*deleteNative)(void*) = nullptr) {
    auto record = std::make_unique<JSTypeRecord>();
    record->jsClass = jsClass;
    record->prototype = prototype;
    record->parentPrototype = parent ? parent->prototype.get() : nullptr;
    record->parent = parent;
    record->deleteNative = deleteNative;
    record->throwNative = [](void* native) { throw static_cast<T*>(native); };
    return JSTypeRegistry::insertIfAbsent(typeid(T), std::move(record));
}

// The registry key of a class.
template <typename T>
const char* class_type_name() {
    return typeid(T).name();
}

// The record for a native object: its dynamic type's, else its static type's;
// no class in between is consulted.
template <typename T>
const JSTypeRecord* native_to_type_record(T* native) {
    if constexpr (std::is_polymorphic_v<T>) {
        // Objects met through one static type are mostly of one dynamic type:
        // remember the last answer until the registry changes.
        static const std::type_info* lastType = nullptr;
        static const JSTypeRecord* lastRecord = nullptr;
        static unsigned lastVersion = 0;
        const std::type_info& dynamicType = typeid(*native);
        if (&dynamicType == lastType && lastVersion == JSTypeRegistry::version()) return lastRecord;
        const JSTypeRecord* record = JSTypeRegistry::find(dynamicType);
        if (!record) record = JSTypeRegistry::find(typeid(T));
        lastType = &dynamicType;
        lastRecord = record;
        lastVersion = JSTypeRegistry::version();
        return record;
    } else {
        return JSTypeRegistry::find(typeid(T));
    }
}
