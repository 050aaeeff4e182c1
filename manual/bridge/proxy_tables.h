#pragma once

#include <jsapi.h>

#include <cstddef>
#include <cstdint>

struct JSTypeRecord;

// One pairing of an engine object with its JS object. A native address has at
// most one pairing and so has a JS object. While the pairing lives its JS
// object is kept alive (a strong pairing), except where the JS object owns the
// native object (a weak pairing): then collecting the JS object deletes the
// native object and removes the pairing.
//
// A native may have one secondary pairing beside it: a second JS object that
// reaches the native (found by findProxyByJSObject) while the engine's side
// (findProxyByNative) keeps the first. It is strong, and it goes with the
// native's pairing.
class JSProxyRecord {
public:
    void* native = nullptr;
    JS::Heap<JSObject*> obj;
    // References of a reference-counted native that scripts hold: taken with
    // retain(), or handed to them with an object made for them, and not yet
    // released. Kept in the native's (primary) pairing.
    uint32_t scriptReferences = 0;

    // The registered class the native object was paired as: what bound
    // natives check `this` and object arguments against. May be null.
    const JSTypeRecord* type() const { return reinterpret_cast<const JSTypeRecord*>(_typeAndFlags & ~kFlagMask); }
    bool isWeak() const { return _typeAndFlags & kWeak; }
    bool isSecondary() const { return _typeAndFlags & kSecondary; }

private:
    friend class ProxyTables;
    static constexpr std::uintptr_t kWeak = 1, kYoung = 2, kSecondary = 4, kFlagMask = 7;
    bool isYoung() const { return _typeAndFlags & kYoung; }
    void setFlag(std::uintptr_t flag, bool on) { _typeAndFlags = on ? (_typeAndFlags | flag) : (_typeAndFlags & ~flag); }
    std::uintptr_t _typeAndFlags = 0;
};

enum class PairingStrength { Strong, Weak };

// Objects of bound classes carry their pairing in a reserved slot after the
// two that script callbacks use, so finding the pairing of `this` reads the
// object itself. Other objects (script subclass instances are plain objects)
// are found through a table keyed by address.
constexpr uint32_t kPairingSlot = 2;
constexpr uint32_t kBoundClassFlags = JSCLASS_HAS_RESERVED_SLOTS(3) | JSCLASS_USERBIT1;
// Every bound class has this finalizer: it does nothing, and a class with a
// finalizer is never allocated in the nursery, which weak pairings rely on.
extern const JSClassOps kBoundClassOps;

// Pairs `native` with `obj`. Neither may be paired already (callers look
// first). A weak pairing is for classes whose JS object owns its native object
// (their type record has a deleter, and their objects are never nursery
// allocated).
JSProxyRecord* newProxy(void* native, JSObject* obj, const JSTypeRecord* type,
                        PairingStrength strength = PairingStrength::Strong);
// Pairs `obj` (not paired yet) as the secondary JS object of `native`, which
// must have a strong pairing (else null: nothing is paired); a secondary
// pairing it had goes.
JSProxyRecord* newSecondaryProxy(void* native, JSObject* obj, const JSTypeRecord* type);
// Finds primary and secondary pairings alike.
JSProxyRecord* findProxyByJSObject(JSObject* obj);
// The native's pairing, never a secondary one.
JSProxyRecord* findProxyByNative(void* native);
JSProxyRecord* findSecondaryProxyByNative(void* native);
// Removes a pairing (null does nothing), and with a native's pairing its
// secondary one. A weak pairing's native object is not deleted: whoever
// removes it takes it over.
void removeProxy(JSProxyRecord* record);
// The pairing's number, never given to another in the process: a holder
// that keeps a native's address keeps this too, so that a later pairing at
// that address (a new object where a freed one was) is not taken for the one
// it saw. Given on the first ask and kept beside the record (few pairings are
// held so), which stays small.
uint64_t pairingSerial(const JSProxyRecord* record);
// Whether `record` is the pairing given `serial`; it gives none.
bool pairingHasSerial(const JSProxyRecord* record, uint64_t serial);
// Drops the pairings of `native`, if any: their JS objects live on unpaired.
void removeScriptObjectOfNative(JSContext* cx, void* native);
// Drops every pairing; the native objects of weak pairings are deleted.
void removeAllProxies(JSContext* cx);
// Pairings of both kinds.
std::size_t proxyCount();

// Keeps the tables current while `cx` lives: the pairings' JS objects are
// traced (and found again after they move), weak ones are swept.
void attachProxyTables(JSContext* cx);
void detachProxyTables(JSContext* cx);
