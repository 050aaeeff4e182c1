#pragma once

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/Ref.h"

namespace jsb {

// A class's identity in the cast tables: the address of a variable of its
// own (writable, so that no linker folds two of them into one).
template <class T>
const void* typeKey() {
    static char key;
    return &key;
}

// Further bases of a bound class besides its bound parent, whose casts its
// type record also keeps (a transition is a scene and, from a second base,
// an easing transition). Declared by specialising for the class.
template <class... B>
struct Bases {};
template <class C>
struct FurtherBases {
    using type = Bases<>;
};

}  // namespace jsb

// The JS class, prototype and parent prototype of one bound native class,
// plus what the bridge needs to reach, from a native object paired as this
// class, each class that object also is.
struct JSTypeRecord {
    const JSClass* jsClass = nullptr;
    JS::Heap<JSObject*> prototype;
    JS::Heap<JSObject*> parentPrototype;
    // The record of the bound parent class, or null.
    const JSTypeRecord* parent = nullptr;
    // For classes whose JS object owns its native object: deletes it.
    void (*deleteNative)(void* native) = nullptr;
    // The size of the class: the native memory an object that owns its native
    // holds until it is collected (bridge/native_memory.h).
    std::size_t nativeBytes = 0;

    // Where a native of this class finds each class it is: itself, its bound
    // ancestors, its further declared bases and cocos2d::Ref, each as the
    // offset to add to its address. Made once at registration and never
    // changed, so a cast on a call path is a short scan.
    struct Cast {
        const void* type;
        std::ptrdiff_t offset;
    };
    std::vector<Cast> casts;

    // The address of `native`'s T part, null when this class is no T.
    template <class T>
    T* cast(void* native) const {
        const void* key = jsb::typeKey<std::remove_cv_t<T>>();
        for (const Cast& c : casts)
            if (c.type == key) return reinterpret_cast<T*>(static_cast<char*>(native) + c.offset);
        return nullptr;
    }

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

namespace detail {
// The last types met, direct-mapped: every new pairing looks its type up,
// and a game pairs a few classes over and over. A hit is read inline.
struct RecentType {
    const std::type_info* type = nullptr;
    JSTypeRecord* record = nullptr;
};
inline constexpr std::size_t kRecentTypes = 64;
extern RecentType recent[kRecentTypes];
inline RecentType& recentSlot(const std::type_info& type) {
    return recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % kRecentTypes];
}
JSTypeRecord* findAndRemember(const std::type_info& type);
}  // namespace detail

inline JSTypeRecord* find(const std::type_info& type) {
    const detail::RecentType& slot = detail::recentSlot(type);
    return slot.type == &type ? slot.record : detail::findAndRemember(type);
}
JSTypeRecord* find(const char* typeName);
// Inserts a record for `type` unless one exists; returns the record that is
// in the registry afterwards.
JSTypeRecord* insertIfAbsent(const std::type_info& type, std::unique_ptr<JSTypeRecord> record);
std::size_t size();
void clear();
// Keeps the prototypes of every record current across moving GCs.
void trace(JSTracer* trc);

}  // namespace JSTypeRegistry

namespace jsb {

// Storage the size of a C, never written: the address that base offsets of C
// are measured from.
template <class C>
unsigned char* offsetProbe() {
    alignas(C) static unsigned char probe[sizeof(C)];
    return probe;
}

// The offset of the B part of a C. Only addresses are computed, nothing is
// read (bound classes have no virtual bases).
template <class C, class B>
std::ptrdiff_t baseOffset() {
    static_assert(std::is_base_of_v<B, C>, "a declared base must be a base of the class");
    unsigned char* probe = offsetProbe<C>();
    return reinterpret_cast<unsigned char*>(static_cast<B*>(reinterpret_cast<C*>(probe))) - probe;
}

// Adds the casts of base B (and, when B is registered, all of B's own) at
// B's offset in C; a class reached twice keeps its first offset.
void addBaseCasts(JSTypeRecord& record, const void* base, std::ptrdiff_t offset, const JSTypeRecord* baseRecord);

template <class C, class... B>
void addDeclaredBases(JSTypeRecord& record, Bases<B...>) {
    (addBaseCasts(record, typeKey<B>(), baseOffset<C, B>(), JSTypeRegistry::find(typeid(B))), ...);
}

}  // namespace jsb

// Enters the class `C` made by JS_InitClass unless `C` is registered already;
// the record that is in the registry afterwards. `Parent` is its bound parent
// (void for none); the casts come from it, from C's further bases and from
// cocos2d::Ref.
template <class C, class Parent = void>
JSTypeRecord* registerTypeRecord(const JSClass* jsClass, JSObject* prototype, const JSTypeRecord* parent,
                                 void (*deleteNative)(void*) = nullptr) {
    auto record = std::make_unique<JSTypeRecord>();
    record->jsClass = jsClass;
    record->prototype = prototype;
    record->parentPrototype = parent ? parent->prototype.get() : nullptr;
    record->parent = parent;
    record->deleteNative = deleteNative;
    record->nativeBytes = sizeof(C);
    record->casts.push_back({jsb::typeKey<C>(), 0});
    if constexpr (!std::is_void_v<Parent>)
        jsb::addBaseCasts(*record, jsb::typeKey<Parent>(), jsb::baseOffset<C, Parent>(), parent);
    jsb::addDeclaredBases<C>(*record, typename jsb::FurtherBases<C>::type{});
    if constexpr (std::is_base_of_v<cocos2d::Ref, C>)
        jsb::addBaseCasts(*record, jsb::typeKey<cocos2d::Ref>(), jsb::baseOffset<C, cocos2d::Ref>(), nullptr);
    return JSTypeRegistry::insertIfAbsent(typeid(C), std::move(record));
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
        const JSTypeRecord* record = JSTypeRegistry::find(typeid(*native));
        return record ? record : JSTypeRegistry::find(typeid(T));
    } else {
        return JSTypeRegistry::find(typeid(T));
    }
}
