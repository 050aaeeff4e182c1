// The 3D physics stand-in against Bullet itself: 1 000 boxes falling in a
// stack of layers onto a ground box, stepped 600 times (ten seconds at 60
// steps a second) through Physics3DWorld as a scene steps it (the step, then
// the collision checking, with no callback set), against its floor, the same
// scene built and stepped directly on Bullet's discrete dynamics world. Both
// rows time the steps alone, the median of seven whole runs taken by turns.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_util.h"
#include "base/AutoreleasePool.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

namespace physics3d_bench {

namespace {

using namespace cocos2d;

constexpr float kStep = 1.0f / 60.0f;

// Box i: layers of 10 x 10, 2 apart, the lowest at y = 2.
btVector3 boxPosition(int i) {
    return btVector3((i % 10) * 2.0f - 9.0f, 2.0f + (i / 100) * 2.0f, ((i / 10) % 10) * 2.0f - 9.0f);
}

struct StandIn {
    Physics3DWorld* world = nullptr;

    explicit StandIn(int boxes) {
        world = Physics3DWorld::create(nullptr);
        world->retain();
        Physics3DRigidBodyDes des;
        des.shape = Physics3DShape::createBox(Vec3(200, 1, 200));
        world->addPhysics3DObject(Physics3DRigidBody::create(&des));
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        des.mass = 1;
        for (int i = 0; i < boxes; ++i) {
            const btVector3 p = boxPosition(i);
            Mat4::createTranslation(p.x(), p.y(), p.z(), &des.originalTransform);
            world->addPhysics3DObject(Physics3DRigidBody::create(&des));
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~StandIn() { world->release(); }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world->stepSimulate(kStep);
            if (world->needCollisionChecking()) world->collisionChecking();
        }
    }
};

struct Direct {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Direct(int boxes) {
        world.setGravity(btVector3(0, -9.8f, 0));
        add(0, &groundShape, btVector3(0, 0, 0));
        for (int i = 0; i < boxes; ++i) add(1, &boxShape, boxPosition(i));
    }
    ~Direct() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void add(float mass, btCollisionShape* shape, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        if (mass != 0) shape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
        world.addRigidBody(bodies.back().get());
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.stepSimulation(kStep);
    }
};

// Milliseconds of `steps` steps of a fresh scene of `boxes` boxes.
template <class SceneKind>
double runMs(int boxes, int steps) {
    SceneKind scene(boxes);
    const auto start = std::chrono::steady_clock::now();
    scene.run(steps);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int boxes = bench::count(1000, 50);
    const int steps = bench::count(600, 10);
    // The two kinds by turns, so that both meet the same machine.
    std::vector<double> directRuns, standInRuns;
    for (int round = 0; round < bench::count(7, 1); ++round) {
        directRuns.push_back(runMs<Direct>(boxes, steps));
        standInRuns.push_back(runMs<StandIn>(boxes, steps));
    }
    const double direct = bench::median(directRuns);
    const double standIn = bench::median(standInRuns);
    bench::row("Bullet discrete world: 1000 boxes, 600 steps (floor)", direct, "ms");
    bench::report("Physics3DWorld: 1000 boxes, 600 steps", standIn, "ms", direct, 1.2);
    return 0;
}

}  // namespace physics3d_bench
