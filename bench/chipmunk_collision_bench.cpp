// The cost of one collision callback: a step of a space whose every contact
// is new (balls overlapping a floor), with a begin handler minus the same
// step without one, per begin call; against its floor row, the same script
// work done from C++ for each contact of such a step: finding or making the
// arbiter's cp.Arbiter object and calling the same function with it and the
// space's object.

#include <js/CallAndConstruct.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_script.h"
#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/cp_binder.h"
#include "chipmunk/registration.h"
#include "chipmunk/space_natives.h"

namespace chipmunk_collision_bench {

namespace {

constexpr int kBalls = 400;
constexpr cp62::cpCollisionType kBall{1}, kFloor{2};

// A space of cp.Space with a floor and kBalls balls apart from each other,
// each overlapping the floor: its first step begins kBalls contacts.
struct Scene {
    JS::PersistentRootedObject object;
    cpSpace* space = nullptr;
    cpBody* ground = nullptr;
    cpShape* floor = nullptr;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;

    Scene(JSContext* cx, bool withHandler) : object(cx) {
        object = &bench::evalOrAbort(cx, withHandler ? "var space = new cp.Space();"
                                                       "space.addCollisionHandler(1, 2, onBegin, null, null, null);"
                                                       "space"
                                                     : "new cp.Space()")
                      .toObject();
        space = static_cast<cpSpace*>(get_c_pointer_proxy(object)->live(cpKindBit(CPKind::Space)));
        ground = cp62::cpBodyNewStatic();
        floor = cp62::cpSegmentShapeNew(ground, {-1e6, 0}, {1e6, 0}, 1);
        cp62::cpShapeSetCollisionType(floor, kFloor);
        cp62::cpSpaceAddStaticShape(space, floor);
        for (int i = 0; i < kBalls; ++i) {
            cpBody* body = cp62::cpBodyNew(1, 1);
            cp62::cpBodySetPos(body, {i * 10.0, 1});
            cpShape* shape = cp62::cpCircleShapeNew(body, 2, {0, 0});
            cp62::cpShapeSetCollisionType(shape, kBall);
            cp62::cpSpaceAddBody(space, body);
            cp62::cpSpaceAddShape(space, shape);
            bodies.push_back(body);
            shapes.push_back(shape);
        }
    }
    ~Scene() {
        for (cpShape* shape : shapes) cp62::cpShapeFree(shape);
        for (cpBody* body : bodies) cp62::cpBodyFree(body);
        cp62::cpShapeFree(floor);
        cp62::cpBodyFree(ground);
    }

    // One step, as the step native makes it.
    void step(JSContext* cx) {
        cpb::ScriptCalls calls(cx);
        cp62::cpSpaceStep(space, 1.0 / 60);
        if (!calls.finish()) {
            reportPendingException(cx);
            std::abort();
        }
    }

    // The contacts of the last step, each with its handle as a begin
    // callback would have given it one.
    std::vector<cpArbiter*> arbiters() {
        std::vector<cpArbiter*> found;
        for (cpBody* body : bodies)
            cp62::cpBodyEachArbiter(
                body, [](cpBody*, cpArbiter* arb, void* out) { static_cast<std::vector<cpArbiter*>*>(out)->push_back(arb); },
                &found);
        for (cpArbiter* arb : found) cpHandles::add(arb, CPKind::Arbiter);
        return found;
    }
};

double timed(const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        JSB_cp_registerAll(cx, global);
        bench::evalOrAbort(cx, "var calls = 0; function onBegin(arb, space) { ++calls; return true; }");
        JS::RootedValue onBegin(cx, bench::evalOrAbort(cx, "onBegin"));

        const int rounds = bench::count(40, 1);
        std::vector<double> without, with, floor;
        for (int r = 0; r < rounds + 2; ++r) {
            double plain = 0, handled = 0, direct = 0;
            // Which scene comes first alternates: the second reuses the
            // memory the first freed.
            auto withHandler = [&] {
                bench::evalOrAbort(cx, "calls = 0");
                Scene scene(cx, true);
                handled = timed([&] { scene.step(cx); });
                if (bench::evalOrAbort(cx, "calls").toInt32() != kBalls) {
                    std::fprintf(stderr, "begin ran %d times, not %d\n", bench::evalOrAbort(cx, "calls").toInt32(),
                                 kBalls);
                    std::exit(1);
                }
            };
            if (r % 2) withHandler();
            {
                Scene scene(cx, false);
                plain = timed([&] { scene.step(cx); });
                // The floor: what the begin callback does for each contact.
                std::vector<cpArbiter*> arbiters = scene.arbiters();
                JS::RootedValue spaceValue(cx, JS::ObjectValue(*scene.object));
                direct = timed([&] {
                    JS::RootedValueArray<2> args(cx);
                    JS::RootedValue rval(cx);
                    for (cpArbiter* arb : arbiters) {
                        args[0].set(cpb::objectResult(cx, arb));
                        args[1].set(cpb::objectResult(cx, scene.space));
                        if (!JS::Call(cx, spaceValue, onBegin, args, &rval)) std::abort();
                    }
                });
                if (arbiters.size() != kBalls) {
                    std::fprintf(stderr, "%zu contacts, not %d\n", arbiters.size(), kBalls);
                    return 1;
                }
            }
            if (r % 2 == 0) withHandler();
            JS_GC(cx);
            if (r < 2) continue;  // warming up
            without.push_back(plain);
            with.push_back(handled);
            floor.push_back(direct);
        }
        std::printf("One begin callback (%d new contacts per step, median of %d steps)\n", kBalls, rounds);
        double floorNs = median(floor) / kBalls;
        double callbackNs = (median(with) - median(without)) / kBalls;
        bench::row("the same call made from C++ with the cp.Arbiter and the space (floor)", floorNs, "ns");
        bench::row("a step without the handler, per contact", median(without) / kBalls, "ns");
        bench::report("one begin callback (a step with the handler minus one without)", callbackNs, "ns", floorNs, 1.5);
    }
    bench::stopCoreScripts();
    return 0;
}

}  // namespace chipmunk_collision_bench
