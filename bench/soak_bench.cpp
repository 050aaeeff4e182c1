// A long game that makes and drops engine objects every frame: a 3D sprite
// (an OBJ model), an armature playing, a Chipmunk body added to and removed
// from a space, a Bullet body added to and removed from the scene's 3D world,
// and an XMLHttpRequest (opened, never sent). What resident memory grows by
// over 12 000 frames, after a warm-up, against the floor: the same frames
// with nothing made. The script engine collects when it decides to, as in a
// game; a full collection at the end then shows what no collection gives
// back (a leak), with the C++ heap in use beside it.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <js/GCAPI.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "2d/Director.h"
#include "bench_game.h"
#include "bench_util.h"
#include "build_paths.h"
#include "host/scripting_core.h"

namespace soak_bench {

namespace {

const char* const kMain = R"(
var scene = new cc.Scene();
scene.initWithPhysics();
var world = scene.getPhysics3DWorld();
var space = new cp.Space();
ccs.ArmatureDataManager.getInstance().addArmatureFileInfo("armature/hero.json");
var making = false, made = 0;
function makeAndDrop() {
    var sprite = new jsb.Sprite3D("cube.obj");
    scene.addChild(sprite);
    scene.removeChild(sprite);
    var armature = ccs.Armature.create("hero");
    armature.getAnimation().play("walk");
    scene.addChild(armature);
    scene.removeChild(armature);
    var body = new cp.Body(1, 1);
    space.addBody(body);
    space.removeBody(body);
    var rigid = jsb.Physics3DRigidBody.create({ mass: 1, shape: jsb.Physics3DShape.createBox({ x: 1, y: 1, z: 1 }) });
    world.addPhysics3DObject(rigid);
    world.removePhysics3DObject(rigid);
    var xhr = new XMLHttpRequest();
    xhr.open("GET", "http://127.0.0.1:9/");
    xhr.onload = function () {};
    ++made;
}
scene.schedule(function () { if (making) makeAndDrop(); }, 0);
cc.director.runWithScene(scene);
)";

double heapInUseMiB() {
    struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Without the allocator's slack.
double residentMiB() {
    malloc_trim(0);
    return bench::residentMiB();
}

// Standard output goes nowhere while it lives: each request logs a line.
class Quiet {
public:
    Quiet() {
        std::fflush(stdout);
        _saved = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~Quiet() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int _saved = -1;
};

void frames(int n) {
    Quiet quiet;
    for (int i = 0; i < n; ++i) cocos2d::Director::getInstance()->mainLoop();
}

void fullCollection() {
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}

struct Growth {
    double resident, residentCollected, heapCollected;
};

// What `n` frames that make objects (or not) grow memory by, after `warmUp`
// frames of the same.
Growth run(bool making, int warmUp, int n) {
    bench::Game::eval(making ? "making = true; made = 0;" : "making = false; made = 0;");
    frames(warmUp);
    fullCollection();
    const double resident = residentMiB(), heap = heapInUseMiB();
    frames(n);
    // Every frame made its objects (one whose script threw did not).
    const std::string check =
        "if (made !== " + std::to_string(making ? warmUp + n : 0) + ") throw new Error(made + ' frames made objects');";
    bench::Game::eval(check.c_str());
    Growth g;
    g.resident = residentMiB() - resident;
    fullCollection();
    g.residentCollected = residentMiB() - resident;
    g.heapCollected = heapInUseMiB() - heap;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const std::filesystem::path models = build_paths::sprite3dFixtureDir;
    const std::filesystem::path armatures = build_paths::armatureFixtureDir;
    bench::Game game(bench::Game::Files{
        {"main.js", kMain},
        {"cube.obj", bench::fileText(models / "cube.obj")},
        {"armature/hero.json", bench::fileText(armatures / "armature/hero.json")},
        {"armature/arm.png", bench::fileText(armatures / "armature/arm.png")},
        {"armature/body.png", bench::fileText(armatures / "armature/body.png")},
    });
    const int warmUp = bench::count(600, 10), n = bench::count(12'000, 20);
    const Growth floor = run(false, warmUp, n);
    const Growth soak = run(true, warmUp, n);
    std::printf("%d frames after %d to warm up\n", n, warmUp);
    bench::row("nothing made: resident memory growth (floor)", floor.resident, "MiB");
    bench::row("five objects a frame: resident memory growth", soak.resident, "MiB");
    bench::row("five objects a frame: the same after a full collection", soak.residentCollected, "MiB");
    bench::row("five objects a frame: C++ heap growth after a full collection", soak.heapCollected, "MiB");
    bench::goal("resident memory growth over the floor's, MiB", soak.resident - floor.resident, 5);
    return 0;
}

}  // namespace soak_bench
