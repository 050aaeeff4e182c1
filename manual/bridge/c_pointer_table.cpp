/*
 * Keeps a process-wide map from each wrapped C pointer to the proxies of its JS wrappers, and
 * converts between the two sides. The map only refers to proxies: each belongs to its object
 * through reserved slot 0, so an object must leave the map before its proxy is deleted. Entries
 * change from three directions: wrappers being added or removed, the collector updating weak
 * pointers, and Chipmunk reporting a freed object. attachCPointerTable must run first for the last
 * two to reach the map.
 */
#include "bridge/c_pointer_table.h"

#include <js/GCAPI.h>
#include <js/Object.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "binder/errors.h"
#include "bridge/native_memory.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/space_natives.h"

namespace {

// Per pointer, its wrappers' proxies, the newest last.
std::unordered_map<void*, std::vector<CPointerProxy*>> table;


// Follows wrapping objects that moved; those being finalized drop out of the
// look-ups here and out of the table in their finalizer.
void sweepTable(JSTracer* trc, void*) {
    // Only the weak pointers change here. Entries stay in place, so look-ups must expect a null
    // jsobj.
    for (auto& [handle, proxies] : table)
        for (CPointerProxy* proxy : proxies)
            if (proxy->jsobj) JS_UpdateWeakPointerAfterGC(trc, &proxy->jsobj);
}

// A freed Chipmunk object's wrappers leave the table, so that an object made
// later at the same address is not taken for it.
void forgetFreed(const void* object, CPKind) { table.erase(const_cast<void*>(object)); }

}  // namespace

bool is_c_pointer_object(JSObject* obj) { return obj && (JS::GetClass(obj)->flags & JSCLASS_USERBIT2); }

// Also null for an object of such a class whose slot holds no pointer, as before
// set_c_pointer_proxy or after free_c_pointer_proxy.
CPointerProxy* get_c_pointer_proxy(JSObject* obj) {
    if (!is_c_pointer_object(obj)) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<CPointerProxy>(obj, 0);
}

// The table is not touched: an object that already has an entry must leave it before this call,
// since c_pointer_table_remove finds the entry through the proxy in slot 0.
void set_c_pointer_proxy(JSObject* obj, void* handle, int flags) {
    auto* proxy = new CPointerProxy{flags, 0, handle, {}, cpHandles::idOf(handle)};
    proxy->jsobj = obj;
    JS::SetReservedSlot(obj, 0, JS::PrivateValue(proxy));
    // Only an owner is charged for the C object; a borrowing wrapper (flags 1) counts its proxy
    // alone, so shared memory is not counted once per wrapper.
    const std::size_t owned = flags == 0 ? cp62::objectBytes(handle) : 0;
    proxy->memory = static_cast<uint32_t>(addNativeMemory(obj, sizeof(CPointerProxy) + owned));
}

// Call c_pointer_table_remove first: with the slot cleared it finds no proxy and would leave a
// deleted one in the table.
void free_c_pointer_proxy(JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    JS::SetReservedSlot(obj, 0, JS::UndefinedValue());
    free_replaced_c_pointer_proxy(obj, proxy);
}

// The amount comes from the proxy, not from measuring again, so it matches what was added even
// when the C object is already gone.
void free_replaced_c_pointer_proxy(JSObject* obj, CPointerProxy* proxy) {
    removeNativeMemory(obj, proxy->memory);
    delete proxy;
}

JSObject* c_pointer_table_find(void* handle) {
    auto found = table.find(handle);
    if (found == table.end()) return nullptr;
    // An incremental collection clears a dying object's weak pointer some
    // slices before its finalizer runs: in between, the next one answers.
    for (auto p = found->second.rbegin(); p != found->second.rend(); ++p)
        if (JSObject* obj = (*p)->jsobj.get()) return obj;
    return nullptr;
}

// The handle should be the proxy's own, as removal looks it up there. Adding an object twice
// changes nothing, and does not make it the newest again.
void c_pointer_table_add(JSObject* obj, void* handle) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    std::vector<CPointerProxy*>& proxies = table[handle];
    if (std::find(proxies.begin(), proxies.end(), proxy) == proxies.end()) proxies.push_back(proxy);
}

void c_pointer_table_remove(JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    // After a free, the address may have an entry for a newer object. Only this proxy is erased
    // from it, so the newer wrappers stay.
    auto found = table.find(proxy->handle);
    if (found == table.end()) return;
    std::vector<CPointerProxy*>& proxies = found->second;
    proxies.erase(std::remove(proxies.begin(), proxies.end(), proxy), proxies.end());
    // No entry is left with an empty list, which lets c_pointer_table_wraps test the key alone.
    if (proxies.empty()) table.erase(found);
}

// Counts wrappers, not pointers: two objects wrapping one body add 2.
std::size_t c_pointer_table_size() {
    std::size_t size = 0;
    for (const auto& [handle, proxies] : table) size += proxies.size();
    return size;
}

bool c_pointer_table_wraps(const void* handle) { return table.count(const_cast<void*>(handle)) != 0; }

JSObject* c_pointer_table_owner(void* handle) {
    auto found = table.find(handle);
    if (found == table.end()) return nullptr;
    for (CPointerProxy* proxy : found->second)
        if (proxy->flags == 0)
            if (JSObject* obj = proxy->jsobj.get()) return obj;
    return nullptr;
}

// Lists each pointer at most once. The result is a copy, so freeing the listed objects, which
// erases table entries, does not disturb a walk over it.
std::vector<void*> c_pointer_table_owned(CPKinds kinds) {
    std::vector<void*> owned;
    // The wrapper is only tested for null, so the unbarriered read is enough and does not mark it
    // as in use for the collector.
    for (const auto& [handle, proxies] : table)
        for (CPointerProxy* proxy : proxies)
            if (proxy->flags == 0 && proxy->jsobj.unbarrieredGet() && proxy->live(kinds)) {
                owned.push_back(handle);
                break;
            }
    return owned;
}

JS::Value c_class_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* jsClass,
                           CPKinds kinds) {
    if (!(cpKindBit(cpHandles::kindOf(handle)) & kinds)) return JS::NullValue();
    // An existing wrapper is returned with the class and prototype it has; proto and jsClass
    // matter only for a new one.
    if (JSObject* existing = c_pointer_table_find(handle)) return JS::ObjectValue(*existing);
    JSObject* obj = JS_NewObjectWithGivenProto(cx, jsClass, proto);
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    // The proxy must come before the table entry, because c_pointer_table_add reads it from the
    // slot and does nothing without one.
    set_c_pointer_proxy(obj, handle, 1);
    c_pointer_table_add(obj, handle);
    return JS::ObjectValue(*obj);
}

static bool notAWrapper(JSContext* cx) {
    return jsb::fail(cx, {"jsval_to_c_class", "", "js_manual_conversions"}, "Error converting jsval to object");
}

// Gives the pointer as the proxy stores it, without consulting the handle id or kind; the overload
// taking kinds does both.
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CPointerProxy** proxyOut) {
    CPointerProxy* proxy = v.isObject() ? get_c_pointer_proxy(&v.toObject()) : nullptr;
    if (!proxy) return notAWrapper(cx);
    *handle = proxy->handle;
    if (proxyOut) *proxyOut = proxy;
    return true;
}

bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, CPKinds kinds, void** handle, CPointerProxy** proxyOut) {
    CPointerProxy* proxy = v.isObject() ? get_c_pointer_proxy(&v.toObject()) : nullptr;
    // A proxy made for a pointer without a handle has id 0 and is refused here whatever kinds are
    // asked for.
    void* live = proxy ? proxy->live(kinds) : nullptr;
    if (!live) return notAWrapper(cx);
    *handle = live;
    if (proxyOut) *proxyOut = proxy;
    return true;
}

void attachCPointerTable(JSContext* cx) {
    JS_AddWeakPointerZonesCallback(cx, sweepTable, nullptr);
    cpHandles::addObserver(forgetFreed);
}

// Clearing drops pointers only; the proxies are still held by their objects' slots and are left
// for the finalizers to free.
void detachCPointerTable(JSContext* cx) {
    JS_RemoveWeakPointerZonesCallback(cx, sweepTable);
    cpHandles::removeObserver(forgetFreed);
    // The objects die with the context; their finalizers run during its
    // destruction and find no entries.
    table.clear();
}
