// 100 agents walking across the generated floor-and-wall mesh for 600
// frames, each synced to a node, through the stand-in's NavMesh::update,
// against the floor: Detour's own crowd on the same mesh, with the same
// agents and targets, updated directly.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "build_paths.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshAgent.h"
#include "navmesh_fixture.h"

namespace navmesh_bench {

using namespace cocos2d;

namespace {

constexpr int kAgents = 100;
constexpr float kFrame = 1.0f / 60;

// Agent i starts on the left of the floor and walks to the mirror place on
// the right: through the gap, over the link or round the wall.
Vec3 startOf(int i) { return Vec3(-9 + (i % 5) * 0.7f, 0, -9 + (i / 5) * 0.9f); }
Vec3 targetOf(int i) { return Vec3(-startOf(i).x, 0, startOf(i).z); }

NavMeshAgentParam agentParam() {
    NavMeshAgentParam p;
    p.radius = 0.3f;
    p.collisionQueryRange = 3.6f;
    p.pathOptimizationRange = 9;
    // Slow enough that none arrives in the 600 frames: the crowd does the
    // same work in both rows to the end.
    p.maxSpeed = 1.0f;
    return p;
}

// The stand-in: a mesh whose agents are components of nodes under one
// parent, synced both ways.
struct StandIn {
    NavMesh* mesh = nullptr;
    Node* parent = nullptr;
    StandIn(const std::string& meshFile, const std::string& settings) {
        mesh = NavMesh::create(meshFile, settings);
        mesh->retain();
        parent = Node::create();
        parent->retain();
        for (int i = 0; i < kAgents; ++i) {
            Node* node = Node::create();
            node->setPosition3D(startOf(i));
            parent->addChild(node);
            NavMeshAgent* agent = NavMeshAgent::create(agentParam());
            node->addComponent(agent);
            mesh->addNavMeshAgent(agent);
            agent->move(targetOf(i));
        }
    }
    ~StandIn() {
        mesh->release();
        parent->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void run(int frames) {
        for (int f = 0; f < frames; ++f) mesh->update(kFrame);
    }
};

// The floor: a crowd of its own on the same Detour mesh, the positions read
// back each frame as a game would.
struct Floor {
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<float> positions = std::vector<float>(kAgents * 3);
    Floor(NavMesh* mesh) {
        crowd->init(mesh->getMaxAgents(), mesh->getMaxAgentRadius(), mesh->getDetourMesh());
        const NavMeshAgentParam a = agentParam();
        dtCrowdAgentParams p{};
        p.radius = a.radius;
        p.height = a.height;
        p.maxAcceleration = a.maxAcceleration;
        p.maxSpeed = a.maxSpeed;
        p.collisionQueryRange = a.collisionQueryRange;
        p.pathOptimizationRange = a.pathOptimizationRange;
        p.separationWeight = a.separationWeight;
        p.updateFlags = a.updateFlags;
        p.obstacleAvoidanceType = a.obstacleAvoidanceType;
        p.queryFilterType = a.queryFilterType;
        for (int i = 0; i < kAgents; ++i) {
            const Vec3 s = startOf(i);
            const float pos[3] = {s.x, s.y, s.z};
            const int idx = crowd->addAgent(pos, &p);
            unsigned int ref = 0;
            Vec3 target;
            if (idx >= 0 && mesh->nearestPoint(targetOf(i), &target, &ref)) {
                const float t[3] = {target.x, target.y, target.z};
                crowd->requestMoveTarget(idx, ref, t);
            }
        }
    }
    ~Floor() { dtFreeCrowd(crowd); }
    void run(int frames) {
        for (int f = 0; f < frames; ++f) {
            crowd->update(kFrame, nullptr);
            for (int i = 0; i < kAgents; ++i) {
                const float* p = crowd->getAgent(i)->npos;
                std::copy_n(p, 3, &positions[i * 3]);
            }
            bench::keep(positions);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("navmesh_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string meshFile = (dir / "plane.navmesh").string(), settings = (dir / "plane.json").string();
    std::string error;
    if (!writeNavMeshFixture(build_paths::navmeshObj, meshFile, settings, &error)) {
        std::fprintf(stderr, "navmesh_bench: %s\n", error.c_str());
        return 1;
    }
    NavMesh* shared = NavMesh::create(meshFile, settings);
    shared->retain();

    const int frames = bench::count(600, 20), rounds = bench::count(5, 1);
    std::unique_ptr<Floor> floor;
    std::unique_ptr<StandIn> standIn;
    const double floorMs =
        bench::medianNs(rounds, [&] { floor->run(frames); }, [&] { floor = std::make_unique<Floor>(shared); }, 1) /
        1e6 / frames;
    floor.reset();
    const double standInMs =
        bench::medianNs(rounds, [&] { standIn->run(frames); },
                        [&] {
                            standIn.reset();
                            standIn = std::make_unique<StandIn>(meshFile, settings);
                        },
                        1) /
        1e6 / frames;
    // Both rows stand for the same work only while every agent walks.
    int walking = 0;
    for (NavMeshAgent* agent : standIn->mesh->getAgents()) walking += agent->isMoving() ? 1 : 0;
    standIn.reset();

    std::printf("100 agents, each synced to a node, across the mesh for %d frames\n", frames);
    bench::row("Detour's crowd updated directly (floor), per frame", floorMs, "ms");
    bench::report("NavMesh::update with agents on nodes, per frame", standInMs, "ms", floorMs, 1.2);
    bench::row("agents still walking at the end", walking, "agents");
    if (!bench::shortRun() && walking < kAgents) {
        std::fprintf(stderr, "navmesh_bench: %d agents arrived: the rows differ in work\n", kAgents - walking);
        return 1;
    }
    shared->release();
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace navmesh_bench
