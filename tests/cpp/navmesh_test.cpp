// The navigation mesh on the generated floor-and-wall mesh: agents walking,
// round obstacles, to places they cannot reach and over the off-mesh link;
// the mesh file's checks; the move callback's wrapper across restarts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <recastnavigation/DetourCrowd.h>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "build_paths.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "jsb_cocos2dx_navmesh_auto.h"
#include "live_counts.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshAgent.h"
#include "navmesh/NavMeshFile.h"
#include "navmesh/NavMeshObstacle.h"
#include "navmesh_fixture.h"

using namespace cocos2d;

namespace {

namespace fs = std::filesystem;

// The mesh and settings files, written once for the suite.
struct GeneratedMesh {
    fs::path dir;
    std::string mesh, settings;
    GeneratedMesh() {
        dir = fs::temp_directory_path() / ("navmesh_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        mesh = (dir / "plane.navmesh").string();
        settings = (dir / "plane.json").string();
        std::string error;
        if (!writeNavMeshFixture(build_paths::navmeshObj, mesh, settings, &error)) ADD_FAILURE() << error;
    }
    ~GeneratedMesh() { fs::remove_all(dir); }
};

const GeneratedMesh& generated() {
    static GeneratedMesh files;
    return files;
}

constexpr float kFrame = 1.0f / 60;

struct Walk {
    std::vector<float> reported;  // what the callback was told, call by call
    std::vector<Vec3> path;       // where the node was, frame by frame
    bool sawLink = false;
    OffMeshLinkData link;
};

class NavMeshTest : public EngineTest {
protected:
    void SetUp() override {
        mesh = NavMesh::create(generated().mesh, generated().settings);
        ASSERT_NE(mesh, nullptr);
        mesh->retain();
    }
    void TearDown() override {
        if (mesh) mesh->release();
        for (Node* n : nodes) n->release();
        EngineTest::TearDown();
    }

    NavMeshAgent* addAgent(const Vec3& at, const NavMeshAgentParam& param = {}) {
        Node* node = Node::create();
        node->retain();
        nodes.push_back(node);
        node->setPosition3D(at);
        NavMeshAgent* agent = NavMeshAgent::create(param);
        node->addComponent(agent);
        mesh->addNavMeshAgent(agent);
        return agent;
    }
    NavMeshObstacle* addObstacle(const Vec3& at, float radius) {
        Node* node = Node::create();
        node->retain();
        nodes.push_back(node);
        node->setPosition3D(at);
        NavMeshObstacle* obstacle = NavMeshObstacle::create(radius, 2);
        node->addComponent(obstacle);
        mesh->addNavMeshObstacle(obstacle);
        return obstacle;
    }
    // Moves the agent and runs frames until the move ends or `seconds` pass.
    Walk walk(NavMeshAgent* agent, const Vec3& to, float seconds = 20) {
        Walk w;
        bool ended = false;
        agent->move(to, [&](NavMeshAgent* a, float remaining) {
            EXPECT_EQ(a, agent);
            w.reported.push_back(remaining);
        });
        for (int i = 0; i < seconds / kFrame && agent->isMoving(); ++i) {
            mesh->update(kFrame);
            w.path.push_back(agent->getOwner()->getPosition3D());
            if (agent->isOnOffMeshLink() && !w.sawLink) {
                w.sawLink = true;
                w.link = agent->getCurrentOffMeshLinkData();
            }
        }
        ended = !agent->isMoving();
        EXPECT_TRUE(ended) << "the move did not end in " << seconds << " s";
        return w;
    }

    NavMesh* mesh = nullptr;
    std::vector<Node*> nodes;
};

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The crowd's agent of an engine agent; null while it is out of the crowd.
const dtCrowdAgent* crowdAgentOf(NavMesh* mesh, const NavMeshAgent* agent) {
    dtCrowd* crowd = mesh->getCrowd();
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        if (ag->active && ag->params.userData == agent) return ag;
    }
    return nullptr;
}

std::vector<unsigned char> generatedMeshBytes() {
    std::ifstream in(generated().mesh, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes with their last four replaced by the checksum of the rest.
std::vector<unsigned char> resealed(std::vector<unsigned char> bytes) {
    bytes.erase(bytes.end() - std::min<std::size_t>(bytes.size(), 4), bytes.end());
    uint32_t h = 2166136261u;
    for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
    bytes.insert(bytes.end(), reinterpret_cast<unsigned char*>(&h), reinterpret_cast<unsigned char*>(&h) + 4);
    return bytes;
}

// The generated mesh with four bytes at `at` replaced, resealed.
template <class T>
std::vector<unsigned char> patchedMesh(std::size_t at, T value) {
    static_assert(sizeof(T) == 4);
    std::vector<unsigned char> bytes = generatedMeshBytes();
    std::memcpy(bytes.data() + at, &value, 4);
    return resealed(bytes);
}

// Writes a file into the suite's folder; its path.
std::string writeMeshTestFile(const std::string& name, const std::string& bytes) {
    const std::string path = (generated().dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string writeMeshTestFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    return writeMeshTestFile(name, std::string(bytes.begin(), bytes.end()));
}

TEST_F(NavMeshTest, AnAgentReachesAReachableDestinationAndStopsThere) {
    NavMeshAgent* agent = addAgent({-5, 0, 7});
    const Vec3 to(5, 0, 8);
    Walk w = walk(agent, to);
    ASSERT_GE(w.reported.size(), 60u) << "called while it walks, frame by frame";
    EXPECT_EQ(w.reported.back(), 0.0f) << "0 on arrival";
    EXPECT_GT(w.reported.front(), 9.0f);
    for (std::size_t i = 0; i + 1 < w.reported.size(); ++i) EXPECT_GT(w.reported[i], 0.0f) << i;
    const Vec3 there = agent->getOwner()->getPosition3D();
    EXPECT_LT(flatDistance(there, to), 0.15f);
    // It stays there, and the callback is gone.
    const std::size_t calls = w.reported.size();
    for (int i = 0; i < 60; ++i) mesh->update(kFrame);
    EXPECT_LT(flatDistance(agent->getOwner()->getPosition3D(), there), 0.01f);
    EXPECT_EQ(w.reported.size(), calls);
}

// Straight across the gap in the wall, and round an obstacle standing there.
TEST_F(NavMeshTest, AnAgentWalksRoundAnObstacleOnItsPath) {
    struct Case {
        const char* what;
        bool obstacle;
    } cases[] = {{"no obstacle", false}, {"an obstacle on the line", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = addAgent({-6, 0, 7});
        NavMeshObstacle* obstacle = c.obstacle ? addObstacle({0, 0, 7}, 1.0f) : nullptr;
        if (obstacle) {
            EXPECT_TRUE(obstacle->isInTileCache());
        }
        mesh->update(kFrame);  // the tile cache cuts it in
        Walk w = walk(agent, {6, 0, 7});
        ASSERT_FALSE(w.reported.empty());
        EXPECT_EQ(w.reported.back(), 0.0f);
        float widest = 0, nearest = INFINITY;
        for (const Vec3& p : w.path) {
            widest = std::max(widest, std::abs(p.z - 7));
            nearest = std::min(nearest, flatDistance(p, {0, 0, 7}));
        }
        if (c.obstacle) {
            EXPECT_GT(widest, 1.0f) << "it went round";
            // Detour cuts the cylinder into its cells, and keeps the
            // agent's centre out of it, up to a cell.
            EXPECT_GT(nearest, 1.0f - 0.3f) << "never into the obstacle";
        } else {
            EXPECT_LT(widest, 0.3f) << "straight on";
        }
        mesh->removeNavMeshAgent(agent);
        if (obstacle) mesh->removeNavMeshObstacle(obstacle);
        mesh->update(kFrame);
    }
}

// A destination no path reaches ends the move where the agent gets no
// nearer, with the distance left; one off the mesh ends it at once.
TEST_F(NavMeshTest, AnUnreachableDestinationEndsTheMove) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 to;
        bool walks;
    } cases[] = {
        {"on the block nobody climbs", {6.5f, 1.5f, -6.5f}, true},
        {"far off the mesh", {100, 0, 100}, false},
        {"not a number", {nan, 0, 0}, false},
        {"infinite as a float (1e39)", {std::numeric_limits<float>::infinity(), 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = addAgent({-5, 0, 7});
        Walk w = walk(agent, c.to);
        ASSERT_FALSE(w.reported.empty());
        EXPECT_TRUE(w.reported.back() > 0 || std::isnan(w.reported.back()));
        const float moved = flatDistance(agent->getOwner()->getPosition3D(), {-5, 0, 7});
        if (c.walks) {
            EXPECT_GT(moved, 5.0f) << "it walked up to the block";
            EXPECT_LT(flatDistance(agent->getOwner()->getPosition3D(), c.to), 3.0f);
        } else {
            EXPECT_EQ(w.reported.size(), 1u);
            EXPECT_LT(moved, 0.01f);
        }
        mesh->removeNavMeshAgent(agent);
    }
}

TEST_F(NavMeshTest, AnAgentCrossingTheOffMeshLinkReportsIt) {
    const Vec3 start(navmesh_fixture::kLinkStart[0], navmesh_fixture::kLinkStart[1], navmesh_fixture::kLinkStart[2]);
    const Vec3 end(navmesh_fixture::kLinkEnd[0], navmesh_fixture::kLinkEnd[1], navmesh_fixture::kLinkEnd[2]);
    NavMeshAgent* agent = addAgent({-5, 0, -6});
    Walk w = walk(agent, {5, 0, -6});
    ASSERT_TRUE(w.sawLink) << "it went over the wall";
    EXPECT_LT(w.link.startPosition.distance(start), 0.01f);
    EXPECT_LT(w.link.endPosition.distance(end), 0.01f);
    EXPECT_EQ(w.reported.back(), 0.0f);
    EXPECT_LT(w.path.size(), 8u * 60) << "the link, not the way round the wall";
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_EQ(agent->getCurrentOffMeshLinkData().startPosition, Vec3::ZERO);

    // Back, by itself no more: it waits at the link's start until told.
    agent->setAutoTraverseOffMeshLink(false);
    std::vector<float> reported;
    agent->move({-5, 0, -6}, [&](NavMeshAgent*, float remaining) { reported.push_back(remaining); });
    int frames = 0;
    while (!agent->isOnOffMeshLink() && frames++ < 600) mesh->update(kFrame);
    ASSERT_TRUE(agent->isOnOffMeshLink());
    EXPECT_LT(agent->getCurrentOffMeshLinkData().startPosition.distance(end), 0.01f);
    const std::size_t calls = reported.size();
    for (int i = 0; i < 60; ++i) mesh->update(kFrame);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    EXPECT_EQ(reported.size(), calls) << "no progress while it waits";
    EXPECT_LT(flatDistance(agent->getOwner()->getPosition3D(), end), 0.01f);
    agent->completeOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_LT(flatDistance(agent->getOwner()->getPosition3D(), start), 0.01f);
    for (int i = 0; i < 600 && agent->isMoving(); ++i) mesh->update(kFrame);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 0.0f);
}

TEST_F(NavMeshTest, PauseResumeAndStop) {
    NavMeshAgent* agent = addAgent({-5, 0, 7});
    int calls = 0;
    agent->move({5, 0, 7}, [&](NavMeshAgent*, float) { ++calls; });
    for (int i = 0; i < 30; ++i) mesh->update(kFrame);
    agent->pause();
    for (int i = 0; i < 60; ++i) mesh->update(kFrame);  // it slows to a halt
    const Vec3 halted = agent->getOwner()->getPosition3D();
    const int before = calls;
    for (int i = 0; i < 30; ++i) mesh->update(kFrame);
    EXPECT_EQ(calls, before) << "no calls while paused";
    EXPECT_LT(flatDistance(agent->getOwner()->getPosition3D(), halted), 0.01f);
    agent->resume();
    for (int i = 0; i < 30; ++i) mesh->update(kFrame);
    EXPECT_GT(calls, before);
    EXPECT_GT(agent->getOwner()->getPosition3D().x, halted.x + 0.5f);
    agent->stop();
    const int stopped = calls;
    for (int i = 0; i < 30; ++i) mesh->update(kFrame);
    EXPECT_EQ(calls, stopped) << "stop drops the callback uncalled";
    EXPECT_FALSE(agent->isMoving());
}

// The node and the agent follow each other as the sync flag says.
TEST_F(NavMeshTest, TheSyncFlagSaysWhoFollowsWhom) {
    struct Case {
        NavMeshAgent::NavMeshAgentSyncFlag flag;
        bool nodeFollows, agentFollows;
    } cases[] = {
        {NavMeshAgent::NONE, false, false},
        {NavMeshAgent::NODE_TO_AGENT, false, true},
        {NavMeshAgent::AGENT_TO_NODE, true, false},
        {NavMeshAgent::NODE_AND_AGENT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        NavMeshAgent* agent = addAgent({-5, 0, 7});
        agent->setSyncFlag(c.flag);
        agent->move({5, 0, 7});
        for (int i = 0; i < 60; ++i) mesh->update(kFrame);
        Node* node = agent->getOwner();
        EXPECT_EQ(node->getPosition3D().x > -4.5f, c.nodeFollows);
        // The game puts the node elsewhere: does the agent go there?
        node->setPosition3D({-5, 0, 2});
        agent->stop();
        mesh->update(kFrame);
        agent->syncToNode();
        EXPECT_EQ(flatDistance(node->getPosition3D(), {-5, 0, 2}) < 0.1f, c.agentFollows);
        mesh->removeNavMeshAgent(agent);
    }
}

TEST_F(NavMeshTest, AgentsAndObstaclesLeaveTheirMesh) {
    NavMeshAgent* agent = addAgent({-5, 0, 7});
    NavMeshObstacle* obstacle = addObstacle({3, 0, 0}, 0.5f);
    EXPECT_EQ(agent->getNavMesh(), mesh);
    // Taking the component off its node takes it off the mesh.
    agent->getOwner()->removeComponent(agent);
    obstacle->getOwner()->removeComponent(obstacle);
    EXPECT_EQ(agent->getNavMesh(), nullptr);
    EXPECT_EQ(obstacle->getNavMesh(), nullptr);
    EXPECT_FALSE(obstacle->isInTileCache());
    EXPECT_TRUE(mesh->getAgents().empty());
    EXPECT_TRUE(mesh->getObstacles().empty());
    // An agent added to another mesh leaves its first; a mesh that goes
    // first lets go of what it holds.
    NavMeshAgent* kept = addAgent({-5, 0, 7});
    auto* other = new NavMesh();
    other->addNavMeshAgent(kept);
    EXPECT_TRUE(mesh->getAgents().empty());
    EXPECT_EQ(kept->getNavMesh(), other);
    other->release();
    EXPECT_EQ(kept->getNavMesh(), nullptr);
    kept->move({0, 0, 0});  // nothing to walk on: kept for a later mesh
    mesh->addNavMeshAgent(kept);
    mesh->update(kFrame);
    EXPECT_TRUE(kept->isMoving());
}

// The mesh file is outside input: a file cut short, flipped or out of range
// is refused with its reason, as is a settings file without its limits.
TEST_F(NavMeshTest, BrokenFilesAreRefused) {
    const std::vector<unsigned char> good = generatedMeshBytes();
    navmesh::MeshFile file;
    std::string error;
    ASSERT_TRUE(navmesh::decodeMeshFile(good.data(), good.size(), &file, &error)) << error;
    EXPECT_GT(file.layers.size(), 1u) << "tiles of the floor";

    auto withChecksum = resealed;
    auto patched = [](std::size_t at, int32_t value) { return patchedMesh(at, value); };
    // Offsets: magic 0, version 4, origin 8, cell sizes 20, tile size 28,
    // agent sizes 36, maxTiles 52, maxObstacles 56, layer count 60, layers 64.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* error;
    } cases[] = {
        {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + 40), "its checksum does not match"},
        {"a flipped byte", [&] { auto b = good; b[100] ^= 1; return b; }(), "its checksum does not match"},
        {"not one", {'P', 'N', 'G', 0, 0, 0, 0, 0}, "not a navigation mesh file"},
        {"version 2", patched(4, 2), "its version is not 1"},
        {"tiles 0 cells wide", patched(28, 0), "its parameters are out of range"},
        {"2^30 tiles", patched(52, 1 << 30), "its parameters are out of range"},
        {"more layers than tiles", patched(60, 100000), "its parameters are out of range"},
        {"a layer past the end", patched(64, 1 << 30), "it is cut short"},
        {"a layer of another size", patched(64, 100), "it holds a layer that is not one"},
        {"trailing bytes", withChecksum([&] { auto b = good; b.insert(b.end() - 4, 8, 0); return b; }()),
         "it has bytes past its layers"},
        {"cells of 1e-6", patchedMesh(20, 1e-6f), "its cells are too small for its bounds: they span more than 16384 tiles"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(navmesh::decodeMeshFile(c.bytes.data(), c.bytes.size(), &file, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }

    const fs::path dir = generated().dir;
    struct Settings {
        const char* text;
        bool loads;
    } settings[] = {
        {R"({"maxAgents": 4, "maxAgentRadius": 1})", true},
        {R"({"maxAgents": 0, "maxAgentRadius": 1})", false},
        {R"({"maxAgents": 4.5, "maxAgentRadius": 1})", false},
        {R"({"maxAgents": 4})", false},
        {R"({"maxAgents": 4, "maxAgentRadius": -1})", false},
        {R"({"maxAgents": 4, "maxAgentRadius": 1, "offMeshLinks": [{"start": {"x": 0, "y": 0, "z": 0}}]})", false},
        {R"({"maxAgents": 4, "maxAgentRadius": 1, "offMeshLinks": {}})", false},
        {R"([1, 2])", false},
        {"{", false},
    };
    for (const Settings& s : settings) {
        std::ofstream(dir / "s.json") << s.text;
        NavMesh* loaded = NavMesh::create(generated().mesh, (dir / "s.json").string());
        EXPECT_EQ(loaded != nullptr, s.loads) << s.text;
    }
    EXPECT_EQ(NavMesh::create((dir / "missing").string(), generated().settings), nullptr);
}

// Numbers of the settings file are checked as the floats Detour gets: 1e-320
// and 1e-46 are 0 as floats (a maximum agent radius of 0 aborted the
// process on Detour's assertion), 1e39 is infinite. Each is refused with one
// line, or taken as the settings say (a radius wider than a tile is a tile);
// a mesh that loads has agents walk on it.
TEST_F(NavMeshTest, SettingsNumbersAreCheckedAsTheFloatsDetourGets) {
    const std::string radius = "\"maxAgentRadius\" is not a number above 0 as a 32-bit float";
    const std::string linkRadius = "an off-mesh link's \"radius\" is not a finite number above 0 as a 32-bit float";
    const std::string linkEnd =
        "an off-mesh link lacks its \"start\" or \"end\" {x, y, z} of numbers finite as 32-bit floats";
    auto withLink = [](const char* start, const char* radius) {
        return std::string(R"({"maxAgents": 8, "maxAgentRadius": 1, "offMeshLinks": [{"start": )") + start +
               R"(, "end": {"x": 1.5, "y": 0, "z": -6}, "radius": )" + radius + "}]}";
    };
    const std::string start = R"({"x": -1.5, "y": 0, "z": -6})";
    struct Case {
        std::string settings;
        std::string refusal;  // empty: it loads
        float maxAgentRadius;
    } cases[] = {
        {R"({"maxAgents": 128, "maxAgentRadius": 1e-320})", radius, 0},
        {R"({"maxAgents": 128, "maxAgentRadius": 1e-46})", radius, 0},
        {R"({"maxAgents": 128, "maxAgentRadius": -1e-320})", radius, 0},
        {R"({"maxAgents": 128, "maxAgentRadius": 1e-40})", "", 1e-40f},
        {R"({"maxAgents": 128, "maxAgentRadius": 1e39})", "", 48 * 0.3f},
        {withLink(start.c_str(), "1e-320"), linkRadius, 1},
        {withLink(start.c_str(), "1e-46"), linkRadius, 1},
        {withLink(start.c_str(), "1e39"), linkRadius, 1},
        {withLink(start.c_str(), "1e30"), "", 1},
        {withLink(R"({"x": 1e39, "y": 0, "z": -6})", "0.5"), linkEnd, 1},
        {withLink(R"({"x": -1.5, "y": -1e39, "z": -6})", "0.5"), linkEnd, 1},
        {withLink(R"({"x": -1.5, "y": 1e-320, "z": -6})", "0.5"), "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        const std::string path = writeMeshTestFile("numbers.json", c.settings);
        testing::internal::CaptureStdout();
        NavMesh* loaded = NavMesh::create(generated().mesh, path);
        const std::string logged = testing::internal::GetCapturedStdout();
        if (!c.refusal.empty()) {
            EXPECT_EQ(loaded, nullptr);
            EXPECT_EQ(logged, "NavMesh: cannot load \"" + generated().mesh + "\" with \"" + path + "\": " + c.refusal +
                                  "\n");
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(logged, "");
        EXPECT_FLOAT_EQ(loaded->getMaxAgentRadius(), c.maxAgentRadius);
        Node* node = Node::create();
        node->retain();
        nodes.push_back(node);
        node->setPosition3D({-5, 0, 7});
        NavMeshAgent* agent = NavMeshAgent::create({});
        node->addComponent(agent);
        loaded->addNavMeshAgent(agent);
        agent->move({5, 0, 7});
        for (int i = 0; i < 10; ++i) loaded->update(kFrame);
        loaded->removeNavMeshAgent(agent);
    }
}

// A file that is not there is said once, by the mesh, naming both files.
TEST_F(NavMeshTest, AMissingFileIsOneLogLine) {
    const std::string missing = (generated().dir / "missing").string();
    struct Case {
        std::string mesh, settings;
        const char* why;
    } cases[] = {
        {missing, generated().settings, "the mesh file is missing"},
        {generated().mesh, missing, "the settings file is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        testing::internal::CaptureStdout();
        EXPECT_EQ(NavMesh::create(c.mesh, c.settings), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "NavMesh: cannot load \"" + c.mesh + "\" with \"" + c.settings + "\": " + c.why + "\n");
    }
}

// Parameters a script may give: the crowd is never handed a NaN, a huge
// range or a type past Detour's tables, and such agents still step.
TEST_F(NavMeshTest, AgentsWithWildParametersStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    NavMeshAgentParam wild;
    wild.radius = nan;
    wild.maxSpeed = inf;
    wild.collisionQueryRange = 1e30f;
    wild.pathOptimizationRange = -5;
    wild.separationWeight = nan;
    wild.obstacleAvoidanceType = 255;
    wild.queryFilterType = 200;
    NavMeshAgent* agent = addAgent({-5, 0, 7}, wild);
    EXPECT_TRUE(std::isnan(agent->getRadius())) << "kept as given";
    EXPECT_EQ(agent->getObstacleAvoidanceType(), 255);
    addAgent({-4, 0, 7});
    agent->move({5, 0, 7});
    for (int i = 0; i < 120; ++i) mesh->update(kFrame);
    const Vec3 p = agent->getOwner()->getPosition3D();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

// What the crowd gets of each float parameter: NaN and what is not above 0
// (1e-46 as a float) give 0; more than the crowd's cap, infinity included
// (1e39 as a float), the cap. An infinite radius or speed gave 0 before: the
// agent stood still.
TEST_F(NavMeshTest, TheCrowdGetsEachParameterWithinItsRange) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float NavMeshAgentParam::*given;
        float dtCrowdAgentParams::*gets;
        float value, expected;
    } cases[] = {
        // The settings' maximum radius is 1: ranges are 32 and 64 of it.
        {"radius", &NavMeshAgentParam::radius, &dtCrowdAgentParams::radius, inf, 1},
        {"radius", &NavMeshAgentParam::radius, &dtCrowdAgentParams::radius, -inf, 0},
        {"radius", &NavMeshAgentParam::radius, &dtCrowdAgentParams::radius, 0, 0},
        {"height", &NavMeshAgentParam::height, &dtCrowdAgentParams::height, inf, 1e4f},
        {"maxAcceleration", &NavMeshAgentParam::maxAcceleration, &dtCrowdAgentParams::maxAcceleration, inf, 1e6f},
        {"maxSpeed", &NavMeshAgentParam::maxSpeed, &dtCrowdAgentParams::maxSpeed, inf, 1e6f},
        {"maxSpeed", &NavMeshAgentParam::maxSpeed, &dtCrowdAgentParams::maxSpeed, nan, 0},
        {"collisionQueryRange", &NavMeshAgentParam::collisionQueryRange, &dtCrowdAgentParams::collisionQueryRange, inf,
         32},
        {"pathOptimizationRange", &NavMeshAgentParam::pathOptimizationRange,
         &dtCrowdAgentParams::pathOptimizationRange, inf, 64},
        {"separationWeight", &NavMeshAgentParam::separationWeight, &dtCrowdAgentParams::separationWeight, inf, 0},
        {"separationWeight", &NavMeshAgentParam::separationWeight, &dtCrowdAgentParams::separationWeight, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        NavMeshAgentParam param;
        param.*c.given = c.value;
        NavMeshAgent* agent = addAgent({-5, 0, 7}, param);
        const dtCrowdAgent* ag = crowdAgentOf(mesh, agent);
        ASSERT_NE(ag, nullptr);
        EXPECT_EQ(ag->params.*c.gets, c.expected);
        mesh->removeNavMeshAgent(agent);
    }
}

// An agent whose node stands at no finite place (1e39 is infinite as a
// float, and a parent's transform makes NaN of it) stays out of the crowd,
// with one log line, its node left where it is: in the crowd it held every
// other agent still. Once its node stands on the mesh it joins and walks.
TEST_F(NavMeshTest, AnAgentAtNoFinitePlaceStaysOutAndTheOthersWalk) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 at;
        bool parented;
    } cases[] = {
        {"x 1e39", {inf, 0, 0}, false},
        {"x 1e39 under a parent", {inf, 0, 0}, true},
        {"y -1e39 under a parent", {0, -inf, 0}, true},
        {"z NaN", {0, 0, nan}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->retain();
        nodes.push_back(parent);
        NavMeshAgent* walker = addAgent({-5, 0, 7});
        testing::internal::CaptureStdout();
        Node* node = Node::create();
        node->retain();
        nodes.push_back(node);
        if (c.parented) parent->addChild(node);
        node->setPosition3D(c.at);
        NavMeshAgent* stray = NavMeshAgent::create({});
        node->addComponent(stray);
        mesh->addNavMeshAgent(stray);
        stray->move({-2, 0, 1});
        Walk w = walk(walker, {5, 0, 7});
        walker->stop();  // its callback holds `w`
        const std::string logged = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(w.reported.empty());
        EXPECT_EQ(w.reported.back(), 0.0f) << "the other agent got there";
        EXPECT_EQ(crowdAgentOf(mesh, stray), nullptr);
        const Vec3 stood = node->getPosition3D();
        EXPECT_EQ(std::memcmp(&stood, &c.at, sizeof stood), 0) << "the node stays where it is";
        EXPECT_EQ(logged.rfind("NavMeshAgent: the agent's node stands at (", 0), 0u) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;

        node->setPosition3D({-5, 0, 0});
        for (int i = 0; i < 10 * 60 && stray->isMoving(); ++i) mesh->update(kFrame);
        EXPECT_FALSE(stray->isMoving());
        EXPECT_LT(flatDistance(node->getPosition3D(), {-2, 0, 1}), 0.15f);
        mesh->removeNavMeshAgent(walker);
        mesh->removeNavMeshAgent(stray);
    }
}

// An obstacle or agent of any size, anywhere: what reaches the tile cache
// and the crowd is clipped to the mesh, so that Detour's tile-by-tile walks
// stay within it and an update returns at once (before, an obstacle of
// radius 1e6 held one for seconds, 1e8 for ever).
TEST_F(NavMeshTest, ObstaclesAndAgentsOfAnyReachUpdateWithinAFrame) {
    // What the obstacle does to the floor: `at` (none: every point) is no
    // longer on the mesh, or the mesh is as it was.
    enum Effect { BLOCKS_ALL, CUTS_AROUND, NONE, REFUSED };
    struct Case {
        const char* what;
        Vec3 position;
        float radius, height;
        Effect effect;
    };
    std::vector<Case> cases;
    for (float r : {1e4f, 1e6f, 1e8f, 1e30f}) {
        cases.push_back({"centred on the floor", {0, 0, 7}, r, 2, BLOCKS_ALL});
        cases.push_back({"far off it", {3 * r, 0, 0}, r, 2, NONE});
        cases.push_back({"from far below it to far above", {0, -r, 7}, 1, 2 * r, CUTS_AROUND});
        cases.push_back({"as tall", {0, 0, 7}, 1, r, CUTS_AROUND});
        cases.push_back({"far off it, as tall", {0, 0, 3 * r}, 1, r, NONE});
        cases.push_back({"above the floor", {0, r, 7}, 1, 2, NONE});
        // Float spacing at 1e30 puts its edge anywhere near the floor.
        if (r < 1e9f) cases.push_back({"its edge across the floor", {r, 0, 7}, r, 2, REFUSED});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", radius " + std::to_string(c.radius) + ", height " +
                     std::to_string(c.height));
        testing::internal::CaptureStdout();
        const auto start = std::chrono::steady_clock::now();
        NavMeshObstacle* obstacle = nullptr;
        {
            Node* node = Node::create();
            node->retain();
            nodes.push_back(node);
            node->setPosition3D(c.position);
            obstacle = NavMeshObstacle::create(c.radius, c.height);
            ASSERT_NE(obstacle, nullptr);
            node->addComponent(obstacle);
            mesh->addNavMeshObstacle(obstacle);
        }
        // The cache rebuilds a tile an update: enough for every tile.
        for (int i = 0; i < 20; ++i) mesh->update(kFrame);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_LT(seconds, 5.0) << "a sanity bound, not a speed goal";
        EXPECT_EQ(obstacle->isInTileCache(), c.effect == BLOCKS_ALL || c.effect == CUTS_AROUND);
        Vec3 point;
        unsigned int polygon = 0;
        const bool onMesh = mesh->nearestPoint({-5, 0, -2}, &point, &polygon);
        EXPECT_EQ(onMesh, c.effect != BLOCKS_ALL) << "a point away from the obstacle";
        const bool nearCentre = mesh->nearestPoint({0, 0, 7}, &point, &polygon) && flatDistance(point, {0, 0, 7}) < 0.5f;
        EXPECT_EQ(nearCentre, c.effect == NONE || c.effect == REFUSED) << "the floor at (0, 0, 7)";
        // Said once, however many updates it stays refused.
        char refusal[200];
        std::snprintf(refusal, sizeof refusal,
                      "NavMeshObstacle: an obstacle of radius %g at (%g, 0, 7) covers part of its mesh and is wider "
                      "than 128 tiles: it is not cut in\n",
                      double(c.radius), double(c.position.x));
        EXPECT_EQ(logged, c.effect == REFUSED ? refusal : "");
        mesh->removeNavMeshObstacle(obstacle);
        for (int i = 0; i < 20; ++i) mesh->update(kFrame);
        ASSERT_TRUE(mesh->nearestPoint({0, 0, 7}, &point, &polygon)) << "the floor is back";
    }

    // Agents as wide as the settings allow: the crowd's search box is cut to
    // the tiles.
    for (float r : {1e4f, 1e6f, 1e8f, 1e30f}) {
        SCOPED_TRACE("agents of radius " + std::to_string(r));
        char text[128];
        std::snprintf(text, sizeof text, R"({"maxAgents": 8, "maxAgentRadius": %g})", double(r));
        NavMesh* wide = NavMesh::create(generated().mesh, writeMeshTestFile("wide.json", std::string(text)));
        ASSERT_NE(wide, nullptr);
        const auto start = std::chrono::steady_clock::now();
        NavMeshAgentParam param;
        param.radius = r;
        param.collisionQueryRange = r;
        param.pathOptimizationRange = r;
        std::vector<NavMeshAgent*> agents;
        for (const Vec3& at : {Vec3(-5, 0, 7), Vec3(-5, 0, 3), Vec3(r, 0, r)}) {
            Node* node = Node::create();
            node->retain();
            nodes.push_back(node);
            node->setPosition3D(at);
            agents.push_back(NavMeshAgent::create(param));
            node->addComponent(agents.back());
            wide->addNavMeshAgent(agents.back());
            agents.back()->move({5, 0, 7});
        }
        for (int i = 0; i < 20; ++i) wide->update(kFrame);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0) << "a sanity bound, not a speed goal";
        EXPECT_LE(wide->getMaxAgentRadius(), 48 * 0.3f + 1e-4f) << "a tile";
        for (NavMeshAgent* agent : agents) {
            const Vec3 p = agent->getOwner()->getPosition3D();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        }
        for (NavMeshAgent* agent : agents) wide->removeNavMeshAgent(agent);
    }
}

// A mesh whose cells are too small for its bounds would have Detour walk
// millions of tiles for each agent it places (1e-6 took half a minute for
// the second one): refused with one line.
TEST_F(NavMeshTest, ATinyCellSizeIsRefused) {
    struct Case {
        float cellSize;
        bool loads;
    } cases[] = {{0.3f, true}, {0.01f, true}, {1e-3f, false}, {1e-6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellSize);
        const std::string path = writeMeshTestFile("cells.navmesh", patchedMesh(20, c.cellSize));
        testing::internal::CaptureStdout();
        NavMesh* loaded = NavMesh::create(path, generated().settings);
        const std::string logged = testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded != nullptr, c.loads);
        if (!loaded) {
            EXPECT_EQ(logged, "NavMesh: cannot load \"" + path + "\" with \"" + generated().settings +
                                  "\": the mesh file: its cells are too small for its bounds: they span more than "
                                  "16384 tiles\n");
            continue;
        }
        EXPECT_EQ(logged, "");
        loaded->retain();
        std::vector<NavMeshAgent*> agents;
        for (const Vec3& at : {Vec3(-5, 0, 7), Vec3(-5, 0, 3)}) {
            Node* node = Node::create();
            node->retain();
            nodes.push_back(node);
            node->setPosition3D(at);
            agents.push_back(NavMeshAgent::create({}));
            node->addComponent(agents.back());
            loaded->addNavMeshAgent(agents.back());
            agents.back()->move({5, 0, 7});
        }
        for (int i = 0; i < 10; ++i) loaded->update(kFrame);
        loaded->release();
    }
}

// The scene steps its mesh every frame.
TEST_F(NavMeshTest, TheSceneStepsItsMesh) {
    Scene* scene = Scene::create();
    scene->setNavMesh(mesh);
    NavMeshAgent* agent = addAgent({-5, 0, 7});
    agent->move({5, 0, 7});
    for (int i = 0; i < 60; ++i) scene->stepPhysicsAndNavigation(kFrame);
    EXPECT_GT(agent->getOwner()->getPosition3D().x, -4.0f);
    scene->setNavMesh(nullptr);
}

// Move callbacks alive at a restart: their wrappers are disarmed and call
// nothing, and round after round leaves no holders or pairings behind.
class NavMeshScriptTest : public ScriptSceneTest {};

// Each byte field gets its own key's value, cut to its low 8 bits.
TEST_F(NavMeshScriptTest, ParameterBytesGoEachToItsOwnField) {
    struct Case {
        const char* object;
        int flags, avoidance, filter;
    } cases[] = {
        {"({updateFlags: 257, obstacleAvoidanceType: 2, queryFilterType: 5})", 1, 2, 5},
        {"({updateFlags: -1, obstacleAvoidanceType: 2.9, queryFilterType: -2147483648})", 255, 2, 0},
        {"({updateFlags: 2147483648, obstacleAvoidanceType: NaN, queryFilterType: '12'})", 0, 0, 12},
        {"({updateFlags: -2147483649, obstacleAvoidanceType: Infinity, queryFilterType: true})", 0, 0, 1},
        {"({})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(c.object, &v)) << c.object;
        NavMeshAgentParam p;
        ASSERT_TRUE(jsval_to_NavMeshAgentParam(cx(), v, &p)) << c.object;
        EXPECT_EQ(p.updateFlags, c.flags) << c.object;
        EXPECT_EQ(p.obstacleAvoidanceType, c.avoidance) << c.object;
        EXPECT_EQ(p.queryFilterType, c.filter) << c.object;
    }
}

TEST_F(NavMeshScriptTest, RestartsWithLiveMoveCallbacks) {
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        eval("var heard = 0; var mesh = jsb.NavMesh.create('" + generated().mesh + "', '" + generated().settings +
             "'); var agents = [];"
             "for (var i = 0; i < 3; ++i) { var n = new cc.Node(); n.setPosition3D({x: -5, y: 0, z: i});"
             "  var a = jsb.NavMeshAgent.create({radius: 0.5, height: 2, maxAcceleration: 8, maxSpeed: 3,"
             "    collisionQueryRange: 6, pathOptimizationRange: 15, separationWeight: 2, updateFlags: 31,"
             "    obstacleAvoidanceType: 3, queryFilterType: 0});"
             "  n.addComponent(a); mesh.addNavMeshAgent(a);"
             "  a.move({x: 5, y: 0, z: i}, function (agent, d) { heard++; }); agents.push(n); }"
             "mesh.update(1 / 60); forceGC(); mesh.update(1 / 60);");
        EXPECT_EQ(eval("heard"), "6") << round;
        auto* mesh = nativeOf<NavMesh>("mesh");
        ASSERT_NE(mesh, nullptr);
        mesh->retain();
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old callbacks are disarmed: nothing reaches the new runtime.
        mesh->update(kFrame);
        EXPECT_EQ(eval("typeof heard"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        mesh->release();
        frame();
        counts.checkRound(round);
    }
}

}  // namespace
