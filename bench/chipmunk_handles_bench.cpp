// Handle look-ups: the cost of turning a script's number into a Chipmunk
// object should not grow with the number of live objects.
//
// The floor row looks the ids of 1,000 live objects up while only they are
// live; the goal row looks the same ids up while 1,000,000 are. Objects are
// stand-in addresses: the registry never reads them.

#include <cstdio>
#include <vector>

#include "bench_util.h"
#include "chipmunk/chipmunk_handles.h"
#include "binder/conversions.h"
#include "bridge/c_pointer_table.h"

namespace chipmunk_handles_bench {

namespace {

constexpr std::size_t kLooked = 1000;
constexpr std::size_t kLive = 1000000;
long kRounds = 2000;

// Converts each handle as a binding's argument conversion does.
double lookUps(const std::vector<JS::Value>& handles) {
    return bench::nsPerOp(static_cast<long>(handles.size()) * kRounds, [&](long) {
        cpBody* sum = nullptr;
        for (long r = 0; r < kRounds; ++r)
            for (const JS::Value& v : handles) {
                cpBody* body = nullptr;
                jsval_to_opaque(nullptr, JS::HandleValue::fromMarkedLocation(&v), &body);
                sum = reinterpret_cast<cpBody*>(reinterpret_cast<uintptr_t>(sum) ^ reinterpret_cast<uintptr_t>(body));
            }
        bench::keep(sum);
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    kRounds = bench::count(2000L, 2L);
    std::vector<char> objects(kLive);
    std::vector<JS::Value> first, spread;
    for (std::size_t i = 0; i < kLooked; ++i)
        first.push_back(JS::Int32Value(cpHandles::add(&objects[i], CPKind::Body)));
    double floor = lookUps(first);
    bench::row("1,000 handles, 1,000 live objects (floor)", floor, "ns");

    for (std::size_t i = kLooked; i < kLive; ++i) cpHandles::add(&objects[i], CPKind::Body);
    for (std::size_t i = 0; i < kLooked; ++i) spread.push_back(JS::Int32Value(cpHandles::idOf(&objects[i * (kLive / kLooked)])));
    bench::report("the same 1,000 handles, 1,000,000 live objects", lookUps(first), "ns", floor, 1.5);
    bench::row("1,000 handles spread over 1,000,000 live objects", lookUps(spread), "ns", floor);

    // The other way, a Chipmunk object to its number, as results are made.
    double toScript = bench::nsPerOp(static_cast<long>(kLooked) * kRounds, [&](long) {
        int32_t sum = 0;
        for (long r = 0; r < kRounds; ++r)
            for (std::size_t i = 0; i < kLooked; ++i) sum ^= opaque_to_jsval(nullptr, &objects[i]).toInt32();
        bench::keep(sum);
    });
    bench::row("object to handle, 1,000,000 live objects", toScript, "ns", floor);
    for (char& o : objects) cpHandles::remove(&o);
    return 0;
}

}  // namespace chipmunk_handles_bench
