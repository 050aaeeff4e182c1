#pragma once

// Chipmunk's objects (spaces, bodies, shapes…), which are not engine
// objects, paired with the JS objects that wrap them.
//
// A wrapping object's class carries kCPointerClassFlags; its reserved slot 0
// holds its CPointerProxy. The table finds the wrapping object of a C pointer,
// the newest first when several wrap one; it does not keep the objects alive,
// and a class's finalizer takes its object out of the table
// (c_pointer_table_remove) and frees its proxy (free_c_pointer_proxy).
//
// A proxy remembers the handle id (chipmunk/chipmunk_handles.h) its pointer
// had when it was made: once the object is freed that id is gone, and a
// conversion that asks for a kind of object refuses the proxy, whatever now
// lives at that address. The table lets go of a freed object's wrappers.

#include <jsapi.h>

#include "chipmunk/chipmunk_handles.h"

constexpr uint32_t kCPointerClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_USERBIT2 | JSCLASS_FOREGROUND_FINALIZE;

struct CPointerProxy {
    // 0: the JS object owns the C object (its finalizer frees it); 1: it does not.
    int flags;
    // The native memory told of the JS object (bridge/native_memory.h): the
    // proxy, and an owned C object.
    uint32_t memory;
    void* handle;
    // The wrapping object; null once it is being finalized.
    JS::Heap<JSObject*> jsobj;
    // The handle's id when the proxy was made; 0 when it had none.
    int32_t id;

    // The C object, while it lives and is of one of `kinds`; else null.
    void* live(CPKinds kinds) const { return id && cpHandles::find(id, kinds) == handle ? handle : nullptr; }
};

// Whether `obj` is of a C-pointer class (and so may hold a proxy).
bool is_c_pointer_object(JSObject* obj);
// The proxy of an object of a C-pointer class, or null.
CPointerProxy* get_c_pointer_proxy(JSObject* obj);
// Gives `obj` a new proxy (replacing, not freeing, one it had), and tells
// the script engine of the memory that waits for its collection: the proxy's,
// and with flags 0 the C object's.
void set_c_pointer_proxy(JSObject* obj, void* handle, int flags);
// Frees the proxy and takes that memory back.
void free_c_pointer_proxy(JSObject* obj);
// The same for a proxy of `obj` that set_c_pointer_proxy has replaced.
void free_replaced_c_pointer_proxy(JSObject* obj, CPointerProxy* proxy);

// The object wrapping `handle`, or null: the one added last of those that
// are still there.
JSObject* c_pointer_table_find(void* handle);
void c_pointer_table_add(JSObject* obj, void* handle);
// Takes `obj`'s own entry out (finalizers call this); an older object
// wrapping the same pointer is then found again.
void c_pointer_table_remove(JSObject* obj);
std::size_t c_pointer_table_size();
// Whether any object wraps `handle`, one being collected included (until
// its finalizer has run).
bool c_pointer_table_wraps(const void* handle);
// The live object that owns `handle` (its proxy's flags are 0), or null.
// A C object has at most one owner: the object its constructor made.
JSObject* c_pointer_table_owner(void* handle);

// The JS object wrapping a Chipmunk object that has a handle: the one in the
// table, else a new one (borrowing the C object) entered there. JS null for a
// null pointer, a pointer without a handle or one of none of `kinds`, or
// when no object can be made.
JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* jsClass,
                           CPKinds kinds = kCPAnyKind);

// The C pointer wrapped by an object of a C-pointer class (and its proxy).
// The typed forms take only a live object of T's kinds; otherwise, and for
// any value that is no such object, the conversion logs and raises "Error
// converting jsval to object" and fails.
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CPointerProxy** proxy = nullptr);
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, CPKinds kinds, void** handle, CPointerProxy** proxy = nullptr);
template <class T>
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, T** handle, CPointerProxy** proxy = nullptr) {
    void* pointer = nullptr;
    if (!jsval_to_c_class(cx, v, CPKindsOf<T>::value, &pointer, proxy)) return false;
    *handle = static_cast<T*>(pointer);
    return true;
}

// A Chipmunk object's handle read as jsval_to_opaque (binder/conversions.h)
// reads it: the value as jsval_to_int32 reads it, 0 giving the null pointer
// and any other id the live object it names when that is of one of `kinds`
// (the typed form: of T's kinds). An id of no live object, or of one of
// another kind, fails with no error, as does a value that is no number.
bool jsval_to_opaque(JSContext* cx, JS::HandleValue v, CPKinds kinds, void** ret);
template <class T>
bool jsval_to_opaque(JSContext* cx, JS::HandleValue v, T** ret) {
    void* pointer = nullptr;
    if (!jsval_to_opaque(cx, v, CPKindsOf<T>::value, &pointer)) return false;
    *ret = static_cast<T*>(pointer);
    return true;
}

// Keeps the table current across moving GCs while `cx` lives.
void attachCPointerTable(JSContext* cx);
void detachCPointerTable(JSContext* cx);
