#include "bridge/c_pointer_table.h"

#include <js/GCAPI.h>
#include <js/Object.h>

#include <unordered_map>

#include "binder/errors.h"

namespace {

std::unordered_map<void*, CPointerProxy*> table;

bool isCPointerObject(JSObject* obj) { return JS::GetClass(obj)->flags & JSCLASS_USERBIT2; }

// Follows wrapping objects that moved; those being finalized drop out of the
// look-ups here and out of the table in their finalizer.
void sweepTable(JSTracer* trc, void*) {
    for (auto& [handle, proxy] : table)
        if (proxy->jsobj) JS_UpdateWeakPointerAfterGC(trc, &proxy->jsobj);
}

}  // namespace

CPointerProxy* get_c_pointer_proxy(JSObject* obj) {
    if (!obj || !isCPointerObject(obj)) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<CPointerProxy>(obj, 0);
}

void set_c_pointer_proxy(JSObject* obj, void* handle, int flags) {
    auto* proxy = new CPointerProxy{flags, handle, {}};
    proxy->jsobj = obj;
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(proxy));
}

void free_c_pointer_proxy(JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    JS::SetReservedSlot(obj, 0, JS::UndefinedValue());
    delete proxy;
}

JSObject* c_pointer_table_find(void* handle) {
    auto found = table.find(handle);
    return found == table.end() ? nullptr : found->second->jsobj.get();
}

void c_pointer_table_add(JSObject* obj, void* handle) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    // An incremental collection clears a dead object's weak pointer some
    // slices before its finalizer runs: in between, its entry gives way to
    // the new object, and the finalizer then finds the entry no longer its own.
    auto [entry, added] = table.try_emplace(handle, proxy);
    if (!added && !entry->second->jsobj.unbarrieredGet()) entry->second = proxy;
}

void c_pointer_table_remove(JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    // Only its own entry: a newer object may have taken the handle over.
    auto found = table.find(proxy->handle);
    if (found != table.end() && found->second == proxy) table.erase(found);
}

std::size_t c_pointer_table_size() { return table.size(); }

JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* jsClass) {
    if (JSObject* existing = c_pointer_table_find(handle)) return JS::ObjectValue(*existing);
    JSObject* obj = JS_NewObjectWithGivenProto(cx, jsClass, proto);
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    set_c_pointer_proxy(obj, handle, 1);
    c_pointer_table_add(obj, handle);
    return JS::ObjectValue(*obj);
}

bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CPointerProxy** proxyOut) {
    CPointerProxy* proxy = v.isObject() ? get_c_pointer_proxy(&v.toObject()) : nullptr;
    if (!proxy)
        return jsb::fail(cx, {"jsval_to_c_class", "", "js_manual_conversions"}, "Error converting jsval to object");
    *handle = proxy->handle;
    if (proxyOut) *proxyOut = proxy;
    return true;
}

void attachCPointerTable(JSContext* cx) { JS_AddWeakPointerZonesCallback(cx, sweepTable, nullptr); }

void detachCPointerTable(JSContext* cx) {
    JS_RemoveWeakPointerZonesCallback(cx, sweepTable);
    // The objects die with the context; their finalizers run during its
    // destruction and find no entries.
    table.clear();
}
