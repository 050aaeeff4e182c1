// The object bridge: look-ups as pairings grow, get-or-create against a bare
// object allocation, and what one pairing costs in memory.
#include <js/GCVector.h>
#include <malloc.h>

#include <cstdint>

#include <memory>
#include <vector>

#include "host/scripting_core.h"
#include "bench_util.h"
#include "bridge/object_bridge.h"

namespace bridge_bench {

namespace {

struct Thing : cocos2d::Ref {};
const JSClass thingClass = {"Thing", kBoundClassFlags, &kBoundClassOps};

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The least a pairing must do besides making the object: one reserved slot
// write and one insert into an address table. The table is the plainest
// there is (linear probing, sized for the round, never growing), so this
// floor is under what any real table costs.
class FloorTable {
public:
    void reset(std::size_t entries) {
        std::size_t capacity = 64;
        while (capacity < entries * 2) capacity *= 2;
        _slots.assign(capacity, Slot{nullptr, nullptr});
        _mask = capacity - 1;
    }
    void* find(const void* key) const {
        for (std::size_t i = home(key);; i = (i + 1) & _mask) {
            if (_slots[i].key == key) return _slots[i].value;
            if (!_slots[i].key) return nullptr;
        }
    }
    void insert(const void* key, void* value) {
        std::size_t i = home(key);
        while (_slots[i].key) i = (i + 1) & _mask;
        _slots[i] = {key, value};
    }

private:
    std::size_t home(const void* key) const {
        return (reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 40 & _mask;
    }
    struct Slot {
        const void* key;
        void* value;
    };
    std::vector<Slot> _slots;
    std::size_t _mask = 0;
};

// Looks up `hot` natives round-robin, native -> JS object -> native.
double lookupCost(const std::vector<Thing*>& hot, long iterations) {
    return bench::nsPerOp(iterations, [&](long n) {
        std::size_t i = 0;
        for (long k = 0; k < n; ++k) {
            JSProxyRecord* r = findProxyByNative(hot[i]);
            bench::keep(findProxyByJSObject(r->obj));
            if (++i == hot.size()) i = 0;
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();
    host->startRuntime();
    JSContext* cx = host->mainContext();
    bench::AtEnd end([host] { delete host; });
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &thingClass, abstract_class_constructor_cocos2dx, 0,
                                            nullptr, nullptr, nullptr, nullptr));
    const JSTypeRecord* type = registerTypeRecord<Thing>(&thingClass, proto, nullptr);

    const long kMillion = bench::count(1L << 20, 1L << 12);
    auto natives = std::make_unique<Thing[]>(kMillion);
    std::printf("Object bridge\n");

    // get-or-create of a new native against a bare allocation, and against
    // the least a pairing must do; all keep their objects alive, as a pairing
    // does. 10 k new natives at a time: a game meets new engine objects by
    // the dozen per frame, not by the hundred thousand. Between rounds the
    // pairings go one by one, as engine objects do in a game, so the tables
    // are as a running game has them (grown once, with room).
    const long creations = bench::count(10'000L, 100L);
    JS::RootedVector<JSObject*> kept(cx);
    double bare = bench::nsPerOp(
        creations,
        [&](long n) {
            for (long i = 0; i < n; ++i)
                if (!kept.append(JS_NewObjectWithGivenProto(cx, &thingClass, proto))) std::abort();
        },
        50,
        [&] {
            kept.clear();
            JS_GC(cx);
        });
    // The floor, with or without the look-up every get-or-create starts with
    // (which misses here) in front.
    FloorTable floorTable;
    auto floorCost = [&](bool lookUpFirst) {
        return bench::nsPerOp(
            creations,
            [&](long n) {
                for (long i = 0; i < n; ++i) {
                    if (lookUpFirst && floorTable.find(&natives[i])) std::abort();
                    JSObject* obj = JS_NewObjectWithGivenProto(cx, &thingClass, proto);
                    if (!obj || !kept.append(obj)) std::abort();
                    JS::SetReservedSlot(obj, kPairingSlot, JS::PrivateValue(&natives[i]));
                    floorTable.insert(&natives[i], obj);
                }
            },
            50,
            [&] {
                kept.clear();
                floorTable.reset(creations);
                JS_GC(cx);
            });
    };
    double floor = floorCost(false);
    double floorWithLookUp = floorCost(true);
    kept.clear();
    for (long i = 0; i < creations; ++i) native_to_proxy(cx, &natives[i]);  // the tables' room
    double getOrCreate = bench::nsPerOp(
        creations, [&](long n) { for (long i = 0; i < n; ++i) bench::keep(native_to_proxy(cx, &natives[i])); }, 50,
        [&] {
            for (long i = 0; i < creations; ++i) removeProxy(findProxyByNative(&natives[i]));
            JS_GC(cx);
        });
    bench::row("JS_NewObjectWithGivenProto, kept alive", bare, "ns");
    bench::row("the same, a slot write and a table insert (floor)", floor, "ns", bare);
    bench::row("the floor after a look-up that misses", floorWithLookUp, "ns", floor);
    // The goal is against the bare object; the floor shows how much of the
    // rest any pairing must pay.
    bench::report("native_to_proxy of a new native, against the bare object", getOrCreate, "ns", bare, 2);
    bench::row("native_to_proxy of a new native, against the floor", getOrCreate, "ns", floor);
    removeAllProxies(cx);

    // Memory: the JS objects exist before the pairings, so only the pairings
    // are counted.
    {
        JS::RootedVector<JSObject*> objects(cx);
        for (long i = 0; i < kMillion; ++i)
            if (!objects.append(JS_NewObjectWithGivenProto(cx, &thingClass, proto))) return 1;
        JS_GC(cx);
        std::size_t before = heapInUse();
        for (long i = 0; i < kMillion; ++i) newProxy(&natives[i], objects[i], type);
        std::size_t after = heapInUse();
        const double perPairing = double(after - before) / kMillion;
        bench::row("memory per live pairing, 1 M pairings", perPairing, "bytes");
        bench::goal("memory per live pairing, 1 M pairings, bytes", perPairing, 64);
        removeAllProxies(cx);
    }
    JS_GC(cx);

    // Look-ups of the same 1 k hot objects with 1 k and with 1 M live pairings.
    std::vector<Thing*> hot;
    for (long i = 0; i < 1024; ++i) hot.push_back(&natives[i * 997 % kMillion]);
    for (Thing* t : hot) native_to_proxy(cx, t);
    const long lookups = bench::count(5'000'000L, 10'000L);
    double lookupSmall = lookupCost(hot, lookups);
    for (long i = 0; i < kMillion; ++i) native_to_proxy(cx, &natives[i]);
    JS_GC(cx);
    double lookupLarge = lookupCost(hot, lookups);
    bench::row("look-up native->JS->native, 1 k live pairings", lookupSmall, "ns");
    bench::report("look-up native->JS->native, 1 M live pairings", lookupLarge, "ns", lookupSmall, 1.3);
    removeAllProxies(cx);
    JS_GC(cx);

    return 0;
}

}  // namespace bridge_bench
