#include "bridge/proxy_tables.h"

#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/Object.h>
#include <js/TracingAPI.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "bridge/native_memory.h"
#include "bridge/type_registry.h"

namespace {

// An open-addressing map from an address (a native pointer, or a JS object's
// address) to its record. Linear probing; each slot keeps its key, so probing
// never touches a record. Removal closes its gap by moving later entries of
// the run back (no tombstones), so a look-up that misses, which every new
// pairing starts with, stops at the first empty slot however many pairings
// came and went. Homes are computed from the keys as filed, so entries still
// filed under a moved JS object's old address are handled like any other.
class RecordIndex {
public:
    JSProxyRecord* find(const void* key) const {
        if (_slots.empty()) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & _mask) {
            const Slot& s = _slots[i];
            if (s.key == key) return s.record;
            if (!s.key) return nullptr;
        }
    }

    void insert(const void* key, JSProxyRecord* record) {
        if ((_count + 1) * 4 > _slots.size() * 3) rebuild();
        std::size_t i = home(key);
        while (_slots[i].key) i = (i + 1) & _mask;
        _slots[i] = {key, record};
        ++_count;
    }

    void erase(const void* key) {
        if (_slots.empty()) return;
        std::size_t gap = home(key);
        for (;; gap = (gap + 1) & _mask) {
            if (!_slots[gap].key) return;
            if (_slots[gap].key == key) break;
        }
        // An entry further on may fill the gap when the gap lies between its
        // home and where it sits.
        for (std::size_t i = (gap + 1) & _mask; _slots[i].key; i = (i + 1) & _mask) {
            if (((i - home(_slots[i].key)) & _mask) >= ((i - gap) & _mask)) {
                _slots[gap] = _slots[i];
                gap = i;
            }
        }
        _slots[gap] = {nullptr, nullptr};
        --_count;
    }

    // `f` must not change the index.
    template <typename F>
    void forEach(F&& f) const {
        for (const Slot& s : _slots)
            if (s.key) f(s.record);
    }

    std::size_t size() const { return _count; }

    void clear() {
        _slots = {};
        _count = _mask = 0;
        _shift = 64;
    }

private:
    struct Slot {
        const void* key;
        JSProxyRecord* record;
    };

    std::size_t home(const void* key) const {
        // Fibonacci hashing spreads the aligned low bits of addresses.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    void rebuild() {
        std::size_t capacity = _slots.empty() ? 32 : _slots.size();
        while ((_count + 1) * 2 > capacity) capacity *= 2;  // at most half full afterwards
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(capacity, Slot{nullptr, nullptr});
        _mask = capacity - 1;
        _shift = 64 - __builtin_ctzll(capacity);
        _count = 0;
        for (const Slot& s : old)
            if (s.key) insert(s.key, s.record);
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0, _mask = 0;
    unsigned _shift = 64;
};

// Records come from chunks so that their addresses (and their Heap fields,
// which the GC's store buffer may point at) never move.
class RecordPool {
public:
    JSProxyRecord* make() {
        if (_free.empty()) grow();
        void* slot = _free.back();
        _free.pop_back();
        return new (slot) JSProxyRecord();
    }
    void recycle(JSProxyRecord* r) {
        r->~JSProxyRecord();
        _free.push_back(r);
    }
    // Frees every chunk; only when no record is in use.
    void releaseAll() {
        _free.clear();
        _free.shrink_to_fit();
        _chunks.clear();
    }

private:
    static constexpr std::size_t kChunk = 512;
    void grow() {
        auto chunk = std::make_unique<Storage[]>(kChunk);
        for (std::size_t i = kChunk; i-- > 0;) _free.push_back(&chunk[i]);
        _chunks.push_back(std::move(chunk));
    }
    struct Storage {
        alignas(JSProxyRecord) unsigned char bytes[sizeof(JSProxyRecord)];
    };
    std::vector<std::unique_ptr<Storage[]>> _chunks;
    std::vector<void*> _free;
};

}  // namespace

static bool isBoundClassObject(JSObject* obj) { return JS::GetClass(obj)->flags & JSCLASS_USERBIT1; }

class ProxyTables {
public:
    static ProxyTables& get();

    JSProxyRecord* add(void* native, JSObject* obj, const JSTypeRecord* type, PairingStrength strength) {
        JSProxyRecord* r = make(native, obj, type);
        _byNative.insert(native, r);
        linkObject(r, obj);
        if (strength == PairingStrength::Weak) {
            r->setFlag(JSProxyRecord::kWeak, true);
            // Its native now waits for the object's collection.
            if (type) addNativeMemory(obj, type->nativeBytes);
        }
        return r;
    }

    // Only beside a strong pairing: a weak one is swept without a chance to
    // take its secondary along.
    JSProxyRecord* addSecondary(void* native, JSObject* obj, const JSTypeRecord* type) {
        JSProxyRecord* primary = _byNative.find(native);
        if (!primary || primary->isWeak()) return nullptr;
        if (JSProxyRecord* old = _secondaryByNative.find(native)) remove(old);
        JSProxyRecord* r = make(native, obj, type);
        r->setFlag(JSProxyRecord::kSecondary, true);
        _secondaryByNative.insert(native, r);
        linkObject(r, obj);
        return r;
    }

    JSProxyRecord* byNative(void* native) const { return _byNative.find(native); }
    JSProxyRecord* secondaryByNative(void* native) const { return _secondaryByNative.find(native); }

    JSProxyRecord* byObject(JSObject* obj) const {
        if (isBoundClassObject(obj)) {
            JS::Value slot = JS::GetReservedSlot(obj, kPairingSlot);
            return slot.isUndefined() ? nullptr : static_cast<JSProxyRecord*>(slot.toPrivate());
        }
        return _byObject.find(obj);
    }

    void remove(JSProxyRecord* r) {
        if (r->isSecondary()) {
            _secondaryByNative.erase(r->native);
        } else {
            _byNative.erase(r->native);
            if (JSProxyRecord* secondary = _secondaryByNative.find(r->native)) remove(secondary);
        }
        unlinkObject(r);
        forgetNativeMemory(r, r->obj.unbarrieredGet());
        recycle(r);
    }

    void removeAll() {
        std::vector<JSProxyRecord*> all;
        all.reserve(size());
        _byNative.forEach([&](JSProxyRecord* r) { all.push_back(r); });
        _secondaryByNative.forEach([&](JSProxyRecord* r) { all.push_back(r); });
        _byNative.clear();
        _secondaryByNative.clear();
        for (JSProxyRecord* r : all) {
            unlinkObject(r);
            forgetNativeMemory(r, r->obj.unbarrieredGet());
            // The runtime is going away: owned natives go with their pairing
            // here, since no sweep will find it any more.
            if (r->isWeak() && r->type() && r->type()->deleteNative) r->type()->deleteNative(r->native);
            recycle(r);
        }
        _byObject.clear();
        _young.clear();
        _serialOf.clear();
        _pool.releaseAll();
    }

    std::size_t size() const { return _byNative.size() + _secondaryByNative.size(); }

    uint64_t serialOf(const JSProxyRecord* r) {
        auto slot = serialSlot(r);
        if (slot == _serialOf.end() || slot->first != r) slot = _serialOf.insert(slot, {r, ++_serials});
        return slot->second;
    }

    bool hasSerial(const JSProxyRecord* r, uint64_t serial) {
        auto slot = serialSlot(r);
        return slot != _serialOf.end() && slot->first == r && slot->second == serial;
    }

    // --- GC integration -----------------------------------------------

    static void trace(JSTracer* trc, void*) { get().traceStrong(trc); }

    static void afterNursery(JSContext*, JS::GCNurseryProgress progress, JS::GCReason) {
        if (progress == JS::GCNurseryProgress::GC_NURSERY_COLLECTION_END) get().refileYoung();
    }

    static void sweepWeak(JSTracer* trc, void*) { get().updateWeak(trc); }

private:
    struct Moved {
        JSProxyRecord* record;
        JSObject* filedUnder;
    };
    // A weak pairing whose JS object is finalized after this sweep.
    struct Dying {
        JSProxyRecord* record;
        JSObject* obj;
    };

    JSProxyRecord* make(void* native, JSObject* obj, const JSTypeRecord* type) {
        JSProxyRecord* r = _pool.make();
        r->native = native;
        // The post barrier only files pointers to nursery objects, and bound
        // classes are never there: for them it is a call that does nothing.
        if (JS::ObjectIsTenured(obj))
            r->obj.unbarrieredSet(obj);
        else
            r->obj = obj;
        r->_typeAndFlags = reinterpret_cast<std::uintptr_t>(type);
        return r;
    }

    // Files the record under its JS object: the reserved slot, or the address
    // table.
    void linkObject(JSProxyRecord* r, JSObject* obj) {
        if (isBoundClassObject(obj)) {
            JS::SetReservedSlot(obj, kPairingSlot, JS::PrivateValue(r));
        } else {
            _byObject.insert(obj, r);
            if (js::gc::IsInsideNursery(reinterpret_cast<js::gc::Cell*>(obj))) {
                // The nursery moves it at the next minor GC without telling
                // the tracer: re-filed then.
                r->setFlag(JSProxyRecord::kYoung, true);
                _young.push_back({r, obj});
            }
        }
    }

    // Takes back the native memory a weak pairing told of its JS object `obj`
    // (its current one, or the one being finalized).
    static void forgetNativeMemory(JSProxyRecord* r, JSObject* obj) {
        if (r->isWeak() && r->type() && obj) removeNativeMemory(obj, r->type()->nativeBytes);
    }

    // Takes the record off its JS object: the reserved slot, or the address
    // table (and the list of records waiting to be re-filed).
    void unlinkObject(JSProxyRecord* r) {
        JSObject* obj = r->obj.unbarrieredGet();
        if (!obj) return;  // its object died in a sweep and is unlinked already
        if (isBoundClassObject(obj)) {
            JS::SetReservedSlot(obj, kPairingSlot, JS::UndefinedValue());
            return;
        }
        _byObject.erase(obj);
        if (r->isYoung()) {
            for (std::size_t i = _young.size(); i-- > 0;)
                if (_young[i].record == r) {
                    _young.erase(_young.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
    }

    void traceStrong(JSTracer* trc) {
        std::vector<Moved> moved;
        auto traceOne = [&](JSProxyRecord* r) {
            if (r->isWeak()) return;
            JSObject* before = r->obj.unbarrieredGet();
            JS::TraceEdge(trc, &r->obj, "paired JS object");
            if (r->obj.unbarrieredGet() != before) moved.push_back({r, before});
        };
        _byNative.forEach(traceOne);
        _secondaryByNative.forEach(traceOne);
        refile(moved);
        JSTypeRegistry::trace(trc);
    }

    void refileYoung() {
        std::vector<Moved> young;
        young.swap(_young);
        for (Moved& m : young) m.record->setFlag(JSProxyRecord::kYoung, false);
        refile(young);
    }

    void updateWeak(JSTracer* trc) {
        std::vector<Moved> moved;
        std::vector<Dying> dead;
        _byNative.forEach([&](JSProxyRecord* r) {
            if (!r->isWeak()) return;
            JSObject* before = r->obj.unbarrieredGet();
            if (!JS_UpdateWeakPointerAfterGC(trc, &r->obj)) {
                dead.push_back({r, before});
                if (!isBoundClassObject(before)) _byObject.erase(before);
            } else if (r->obj.unbarrieredGet() != before) {
                moved.push_back({r, before});
            }
        });
        refile(moved);
        // The JS objects that owned these natives are being finalized.
        for (const Dying& d : dead) {
            JSProxyRecord* r = d.record;
            void* native = r->native;
            const JSTypeRecord* type = r->type();
            forgetNativeMemory(r, d.obj);
            _byNative.erase(native);
            recycle(r);
            if (type && type->deleteNative) type->deleteNative(native);
        }
    }

    // Re-files, under their current addresses, the records of plain objects
    // that moved (objects of bound classes are found through their slot).
    // All out first, then all in, so a new address never meets another
    // record's stale one.
    void refile(std::vector<Moved>& moved) {
        std::erase_if(moved, [](const Moved& m) {
            JSObject* now = m.record->obj.unbarrieredGet();
            return now == m.filedUnder || isBoundClassObject(now);
        });
        for (const Moved& m : moved) _byObject.erase(m.filedUnder);
        for (const Moved& m : moved) _byObject.insert(m.record->obj.unbarrieredGet(), m.record);
    }

    using Serials = std::vector<std::pair<const JSProxyRecord*, uint64_t>>;

    Serials::iterator serialSlot(const JSProxyRecord* r) {
        return std::lower_bound(_serialOf.begin(), _serialOf.end(), r,
                                [](const auto& entry, const JSProxyRecord* key) { return entry.first < key; });
    }

    void recycle(JSProxyRecord* r) {
        if (!_serialOf.empty()) {
            auto slot = serialSlot(r);
            if (slot != _serialOf.end() && slot->first == r) _serialOf.erase(slot);
        }
        _pool.recycle(r);
    }

    RecordIndex _byNative;
    RecordIndex _secondaryByNative;
    RecordIndex _byObject;
    std::vector<Moved> _young;
    RecordPool _pool;
    // The serials given, by record, in address order.
    Serials _serialOf;
    uint64_t _serials = 0;
};

// Constant-initialised, so reaching it needs no guard, and destroyed after
// anything made later that may still remove its pairings at exit.
static constinit ProxyTables s_tables;
ProxyTables& ProxyTables::get() { return s_tables; }

static void noFinalize(JS::GCContext*, JSObject*) {}
const JSClassOps kBoundClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, noFinalize};

JSProxyRecord* newProxy(void* native, JSObject* obj, const JSTypeRecord* type, PairingStrength strength) {
    return ProxyTables::get().add(native, obj, type, strength);
}

JSProxyRecord* newSecondaryProxy(void* native, JSObject* obj, const JSTypeRecord* type) {
    return ProxyTables::get().addSecondary(native, obj, type);
}

JSProxyRecord* findProxyByJSObject(JSObject* obj) { return obj ? ProxyTables::get().byObject(obj) : nullptr; }

JSProxyRecord* findProxyByNative(void* native) { return ProxyTables::get().byNative(native); }

JSProxyRecord* findSecondaryProxyByNative(void* native) { return ProxyTables::get().secondaryByNative(native); }

void removeProxy(JSProxyRecord* record) {
    if (record) ProxyTables::get().remove(record);
}

void removeScriptObjectOfNative(JSContext*, void* native) { removeProxy(findProxyByNative(native)); }

void removeAllProxies(JSContext*) { ProxyTables::get().removeAll(); }

std::size_t proxyCount() { return ProxyTables::get().size(); }

uint64_t pairingSerial(const JSProxyRecord* record) { return ProxyTables::get().serialOf(record); }

bool pairingHasSerial(const JSProxyRecord* record, uint64_t serial) {
    return ProxyTables::get().hasSerial(record, serial);
}

void attachProxyTables(JSContext* cx) {
    JS_AddExtraGCRootsTracer(cx, ProxyTables::trace, nullptr);
    JS::SetGCNurseryCollectionCallback(cx, ProxyTables::afterNursery);
    JS_AddWeakPointerZonesCallback(cx, ProxyTables::sweepWeak, nullptr);
}

void detachProxyTables(JSContext* cx) {
    JS_RemoveWeakPointerZonesCallback(cx, ProxyTables::sweepWeak);
    JS::SetGCNurseryCollectionCallback(cx, nullptr);
    JS_RemoveExtraGCRootsTracer(cx, ProxyTables::trace, nullptr);
}
