// Obstacles of any size on the generated floor-and-wall mesh: each round
// cuts one in, updates until its tiles are rebuilt, takes it out and
// updates again. The floor is an obstacle of radius 1 in the floor's
// middle; obstacles far larger than the mesh cost about as much, since what
// reaches the tile cache is clipped to the mesh (unclipped, a radius of 1e8
// held an update for ever).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "build_paths.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshObstacle.h"
#include "navmesh_fixture.h"

namespace navmesh_obstacles_bench {

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60;
// The cache rebuilds a tile an update; the floor has four.
constexpr int kUpdates = 8;

// Microseconds of `rounds` cut-ins and take-outs of one obstacle.
double roundUs(NavMesh* mesh, const Vec3& at, float radius, float height, int rounds) {
    Node* node = Node::create();
    node->retain();
    node->setPosition3D(at);
    NavMeshObstacle* obstacle = NavMeshObstacle::create(radius, height);
    node->addComponent(obstacle);
    const double ns = bench::medianNs(rounds, [&] {
        mesh->addNavMeshObstacle(obstacle);
        for (int i = 0; i < kUpdates; ++i) mesh->update(kFrame);
        mesh->removeNavMeshObstacle(obstacle);
        for (int i = 0; i < kUpdates; ++i) mesh->update(kFrame);
    });
    node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return ns / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("navmesh_obstacles_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string meshFile = (dir / "plane.navmesh").string(), settings = (dir / "plane.json").string();
    std::string error;
    if (!writeNavMeshFixture(build_paths::navmeshObj, meshFile, settings, &error)) {
        std::fprintf(stderr, "navmesh_obstacles_bench: %s\n", error.c_str());
        return 1;
    }
    NavMesh* mesh = NavMesh::create(meshFile, settings);
    mesh->retain();
    const int rounds = bench::count(200, 2);

    std::printf("an obstacle cut into the floor and taken out, %d updates each way\n", kUpdates);
    const double floorUs = roundUs(mesh, {0, 0, 7}, 1, 2, rounds);
    bench::row("radius 1 in the floor's middle (floor), per round", floorUs, "us");
    bench::report("radius 1e8 over the whole floor, per round", roundUs(mesh, {0, 0, 7}, 1e8f, 2, rounds), "us",
                  floorUs, 4);
    bench::report("radius 1e8 far off the floor, per round", roundUs(mesh, {3e8f, 0, 0}, 1e8f, 2, rounds), "us",
                  floorUs, 1.5);
    bench::report("radius 1, 1e30 tall, per round", roundUs(mesh, {0, 0, 7}, 1, 1e30f, rounds), "us", floorUs, 1.5);
    mesh->release();
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace navmesh_obstacles_bench
