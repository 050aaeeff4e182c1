#pragma once

// Plain C objects that are not engine objects (Chipmunk's spaces, bodies,
// shapes…) paired with the JS objects that wrap them.
//
// A wrapping object's class carries kCPointerClassFlags; its reserved slot 0
// holds its CPointerProxy. The table finds the wrapping object of a C pointer;
// it does not keep the object alive, and the class's finalizer takes the
// object out of the table (c_pointer_table_remove) and frees its proxy
// (free_c_pointer_proxy).

#include <jsapi.h>

constexpr uint32_t kCPointerClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_USERBIT2 | JSCLASS_FOREGROUND_FINALIZE;

struct CPointerProxy {
    // 0: the JS object owns the C object (its finalizer frees it); 1: it does not.
    int flags;
    void* handle;
    // The wrapping object; null once it is being finalized.
    JS::Heap<JSObject*> jsobj;
};

// The proxy of an object of a C-pointer class, or null.
CPointerProxy* get_c_pointer_proxy(JSObject* obj);
void set_c_pointer_proxy(JSObject* obj, void* handle, int flags);
void free_c_pointer_proxy(JSObject* obj);

// The object wrapping `handle`, or null. The first object added for a handle
// keeps it until it is removed or dies; then the next one added takes it.
JSObject* c_pointer_table_find(void* handle);
void c_pointer_table_add(JSObject* obj, void* handle);
// Removes the entry of `obj`'s proxy, if the entry of its handle is still
// that proxy's (finalizers call this).
void c_pointer_table_remove(JSObject* obj);
std::size_t c_pointer_table_size();

// The JS object wrapping a C pointer, made (not owning it) on first use.
JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* jsClass);
// The C pointer wrapped by an object of a C-pointer class.
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CPointerProxy** proxy = nullptr);

// Keeps the table current across moving GCs while `cx` lives.
void attachCPointerTable(JSContext* cx);
void detachCPointerTable(JSContext* cx);
