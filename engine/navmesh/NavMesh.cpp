#include "navmesh/NavMesh.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include "base/Console.h"
#include "base/JsonText.h"
#include "base/KeepAlive.h"
#include "math/FiniteFloats.h"
#include "navmesh/NavMeshAgent.h"
#include "navmesh/NavMeshFile.h"
#include "navmesh/NavMeshNodes.h"
#include "navmesh/NavMeshObstacle.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

constexpr int kMaxLinks = 256;
constexpr int kMaxCount = 4096;
// The widest obstacle, in tiles, cut in over part of the mesh: Detour walks
// its box, (2 x 64 + 1)^2 tiles, as it does a box over the largest mesh.
constexpr double kMaxObstacleRadiusTiles = 64;
// Polygons walkable as built; what the mesh's polygons and links carry.
constexpr unsigned short kWalkFlag = 1;

int log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

bool readVec3(const rapidjson::Value& v, Vec3* out) {
    if (!v.IsObject()) return false;
    float* fields[] = {&out->x, &out->y, &out->z};
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto m = v.FindMember(keys[i]);
        if (m == v.MemberEnd() || !m->value.IsNumber() || !toFloat(m->value.GetDouble(), fields[i])) return false;
    }
    return true;
}

}  // namespace

// What the tile cache needs to build a tile: the layers as stored, each
// polygon made walkable, the off-mesh links of the settings.
struct NavMesh::Builder final : dtTileCacheMeshProcess {
    dtTileCacheAlloc alloc;
    navmesh::StoredLayers layers;
    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> dirs;
    std::vector<unsigned int> ids;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = kWalkFlag;
        }
        // Detour keeps the links whose start lies in the tile being built.
        params->offMeshConVerts = verts.data();
        params->offMeshConRad = radii.data();
        params->offMeshConFlags = flags.data();
        params->offMeshConAreas = areas.data();
        params->offMeshConDir = dirs.data();
        params->offMeshConUserID = ids.data();
        params->offMeshConCount = static_cast<int>(radii.size());
    }
};

NavMesh* NavMesh::create(const std::string& meshFile, const std::string& settingsFile) {
    auto* mesh = new NavMesh();
    if (!mesh->load(meshFile, settingsFile)) {
        delete mesh;
        return nullptr;
    }
    mesh->autorelease();
    return mesh;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    for (NavMeshAgent* agent : _agents) {
        agent->leaveCrowd();
        agent->_navMesh = nullptr;
        agent->release();
    }
    for (NavMeshObstacle* obstacle : _obstacles) {
        obstacle->_navMesh = nullptr;
        obstacle->_ref = 0;
        obstacle->_waiting = obstacle->_refused = false;
        obstacle->release();
    }
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeTileCache(_tileCache);
    dtFreeNavMesh(_mesh);
}

bool NavMesh::load(const std::string& meshFile, const std::string& settingsFile) {
    auto refuse = [&](const std::string& why) {
        log("NavMesh: cannot load \"%s\" with \"%s\": %s", meshFile.c_str(), settingsFile.c_str(), why.c_str());
        return false;
    };
    FileUtils* files = FileUtils::getInstance();
    // Looked for first, so that a missing file is said once, here, and not
    // by the reading too.
    if (!files->isFileExist(meshFile)) return refuse("the mesh file is missing");
    Data bytes = files->getDataFromFile(meshFile);
    if (bytes.getSize() == 0) return refuse("the mesh file is missing or empty");
    navmesh::MeshFile file;
    std::string error;
    if (!navmesh::decodeMeshFile(bytes.getBytes(), bytes.getSize(), &file, &error))
        return refuse("the mesh file: " + error);

    if (!files->isFileExist(settingsFile)) return refuse("the settings file is missing");
    std::string text = files->getStringFromFile(settingsFile);
    rapidjson::Document settings;
    if (text.empty() || !parseJson(settings, text) || !settings.IsObject())
        return refuse("the settings file is missing or not a JSON object");
    auto maxAgents = settings.FindMember("maxAgents");
    auto maxRadius = settings.FindMember("maxAgentRadius");
    if (maxAgents == settings.MemberEnd() || !maxAgents->value.IsInt() || maxAgents->value.GetInt() < 1 ||
        maxAgents->value.GetInt() > kMaxCount)
        return refuse("\"maxAgents\" is not a whole number from 1 to 4096");
    _maxAgents = maxAgents->value.GetInt();
    _cellSize = file.params.cs;
    _cellHeight = file.params.ch;
    _tileWidth = file.params.width * file.params.cs;
    _tileDepth = file.params.height * file.params.cs;
    _boundsMin = Vec3(file.bmin[0], file.bmin[1], file.bmin[2]);
    _boundsMax = Vec3(file.bmax[0], file.bmax[1], file.bmax[2]);
    // The crowd's search box is four radii wide: within five tiles. Cut to
    // a tile as a double, so that a radius past the float range is as wide
    // as any; the crowd asserts that the float it gets is above 0 (1e-46 is
    // 0 as a float).
    if (maxRadius == settings.MemberEnd() || !maxRadius->value.IsNumber() ||
        !toFloat(std::min({maxRadius->value.GetDouble(), double(_tileWidth), double(_tileDepth)}), &_maxAgentRadius,
                 FloatRange::Positive))
        return refuse("\"maxAgentRadius\" is not a number above 0 as a 32-bit float");

    auto builder = std::make_unique<Builder>();
    auto links = settings.FindMember("offMeshLinks");
    if (links != settings.MemberEnd()) {
        if (!links->value.IsArray() || links->value.Size() > kMaxLinks)
            return refuse("\"offMeshLinks\" is not an array of at most 256 links");
        for (const auto& l : links->value.GetArray()) {
            OffMeshLink link;
            if (!l.IsObject() || !l.HasMember("start") || !l.HasMember("end") || !readVec3(l["start"], &link.start) ||
                !readVec3(l["end"], &link.end))
                return refuse("an off-mesh link lacks its \"start\" or \"end\" {x, y, z} of numbers finite as "
                              "32-bit floats");
            // Detour joins a link's ends to the polygons within its radius:
            // 0 joins none, an infinite radius anything in the tile.
            if (l.HasMember("radius") &&
                (!l["radius"].IsNumber() || !toFloat(l["radius"].GetDouble(), &link.radius, FloatRange::Positive)))
                return refuse("an off-mesh link's \"radius\" is not a finite number above 0 as a 32-bit float");
            if (l.HasMember("bidirectional")) {
                if (!l["bidirectional"].IsBool()) return refuse("an off-mesh link's \"bidirectional\" is not a boolean");
                link.bidirectional = l["bidirectional"].GetBool();
            }
            _links.push_back(link);
            for (const Vec3& p : {link.start, link.end}) builder->verts.insert(builder->verts.end(), {p.x, p.y, p.z});
            builder->radii.push_back(link.radius);
            builder->flags.push_back(kWalkFlag);
            builder->areas.push_back(0);
            builder->dirs.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            builder->ids.push_back(static_cast<unsigned int>(_links.size()));
        }
    }

    // The mesh's tiles are the cache's: as wide, as many.
    dtNavMeshParams params{};
    std::copy_n(file.params.orig, 3, params.orig);
    params.tileWidth = file.params.width * file.params.cs;
    params.tileHeight = file.params.height * file.params.cs;
    const int tileBits = std::min(log2Ceil(file.params.maxTiles), 14);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    _mesh = dtAllocNavMesh();
    _tileCache = dtAllocTileCache();
    _query = dtAllocNavMeshQuery();
    _crowd = dtAllocCrowd();
    if (!_mesh || !_tileCache || !_query || !_crowd) return refuse("out of memory");
    if (dtStatusFailed(_mesh->init(&params))) return refuse("Detour refuses its tile parameters");
    if (dtStatusFailed(_tileCache->init(&file.params, &builder->alloc, &builder->layers, builder.get())))
        return refuse("Detour refuses its tile-cache parameters");
    for (auto& layer : file.layers) {
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (!data) return refuse("out of memory");
        std::copy(layer.begin(), layer.end(), data);
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(_tileCache->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            dtFree(data);
            return refuse("it holds a layer twice, or more than the cache takes");
        }
        if (dtStatusFailed(_tileCache->buildNavMeshTile(ref, _mesh))) return refuse("a tile does not build");
    }
    if (dtStatusFailed(_query->init(_mesh, 2048))) return refuse("out of memory");
    if (!_crowd->init(_maxAgents, _maxAgentRadius, _mesh)) return refuse("out of memory");
    _builder = std::move(builder);
    return true;
}

bool NavMesh::nearestPoint(const Vec3& position, Vec3* point, unsigned int* polygon) const {
    // Detour's tile arithmetic casts the position to int: it must be finite.
    if (!_crowd || !finiteFloats(position)) return false;
    const float p[3] = {position.x, position.y, position.z};
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(_query->findNearestPoly(p, _crowd->getQueryHalfExtents(), _crowd->getFilter(0), &ref, nearest)) ||
        !ref)
        return false;
    *point = Vec3(nearest[0], nearest[1], nearest[2]);
    *polygon = ref;
    return true;
}

NavMesh::Cut NavMesh::cutObstacle(const Vec3& position, float radius, float height, unsigned int* ref) {
    *ref = 0;
    // In double: a far position's squares overflow a float.
    const double px = position.x, py = position.y, pz = position.z, r = radius;
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pz) || !(r > 0) || !(height > 0))
        return Cut::NOTHING;
    // The mesh's box, a cell wider all round: Detour marks a cell whose
    // centre lies within the radius and half a cell.
    const double x0 = _boundsMin.x - _cellSize, x1 = _boundsMax.x + _cellSize;
    const double z0 = _boundsMin.z - _cellSize, z1 = _boundsMax.z + _cellSize;
    // Heights outside the cells' cut nothing; Detour's cell arithmetic
    // overflows on them.
    const double y0 = std::max(py, double(_boundsMin.y) - _cellHeight);
    const double y1 = std::min(py + double(height), double(_boundsMax.y) + _cellHeight);
    if (!(y0 < y1)) return Cut::NOTHING;
    const double nearX = std::clamp(px, x0, x1) - px, nearZ = std::clamp(pz, z0, z1) - pz;
    if (nearX * nearX + nearZ * nearZ > r * r) return Cut::NOTHING;
    const double farX = std::max(std::abs(px - x0), std::abs(px - x1));
    const double farZ = std::max(std::abs(pz - z0), std::abs(pz - z1));
    dtStatus status;
    if (farX * farX + farZ * farZ <= r * r) {
        // Over every cell: the same cut as a box over the mesh.
        const float bmin[3] = {float(x0), float(y0), float(z0)}, bmax[3] = {float(x1), float(y1), float(z1)};
        status = _tileCache->addBoxObstacle(bmin, bmax, ref);
    } else if (r > kMaxObstacleRadiusTiles * std::min(_tileWidth, _tileDepth)) {
        return Cut::TOO_WIDE;
    } else {
        const float p[3] = {float(px), float(y0), float(pz)};
        status = _tileCache->addObstacle(p, radius, float(y1 - y0), ref);
    }
    if (dtStatusFailed(status)) {
        *ref = 0;
        return Cut::CACHE_FULL;
    }
    return Cut::IN;
}

void NavMesh::addNavMeshAgent(NavMeshAgent* agent) {
    if (!agent || agent->_navMesh == this) return;
    KeepAlive keep(agent);
    if (agent->_navMesh) agent->_navMesh->removeNavMeshAgent(agent);
    agent->retain();
    _agents.push_back(agent);
    agent->joinCrowd(this, agent->_owner ? navmesh::worldPositionOf(agent->_owner) : Vec3::ZERO);
}

void NavMesh::removeNavMeshAgent(NavMeshAgent* agent) {
    auto at = std::find(_agents.begin(), _agents.end(), agent);
    if (at == _agents.end()) return;
    _agents.erase(at);
    agent->leaveCrowd();
    agent->_navMesh = nullptr;
    agent->release();
}

void NavMesh::addNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || obstacle->_navMesh == this) return;
    KeepAlive keep(obstacle);
    if (obstacle->_navMesh) obstacle->_navMesh->removeNavMeshObstacle(obstacle);
    obstacle->retain();
    _obstacles.push_back(obstacle);
    obstacle->enter(this);
}

void NavMesh::removeNavMeshObstacle(NavMeshObstacle* obstacle) {
    auto at = std::find(_obstacles.begin(), _obstacles.end(), obstacle);
    if (at == _obstacles.end()) return;
    _obstacles.erase(at);
    obstacle->leave();
    obstacle->_navMesh = nullptr;
    obstacle->release();
}

void NavMesh::update(float dt) {
    if (!_crowd || !(dt > 0) || !std::isfinite(dt)) return;
    // A callback may drop the mesh's last reference.
    KeepAlive keepMesh(this);
    for (NavMeshObstacle* obstacle : _obstacles)
        if (obstacle->_syncFlag & NavMeshObstacle::NODE_TO_OBSTACLE) obstacle->syncToObstacle();
    for (NavMeshAgent* agent : _agents)
        if (agent->_syncFlag & NavMeshAgent::NODE_TO_AGENT) agent->syncToAgent();
    _tileCache->update(dt, _mesh);
    _crowd->update(dt, nullptr);

    struct Report {
        NavMeshAgent* agent;
        NavMeshAgent::MoveCallback callback;
        float remaining;
    };
    std::vector<Report> reports;
    for (NavMeshObstacle* obstacle : _obstacles)
        if (obstacle->_syncFlag & NavMeshObstacle::OBSTACLE_TO_NODE) obstacle->syncToNode();
    for (NavMeshAgent* agent : _agents) {
        float remaining = 0;
        bool ended = false;
        const bool report = agent->afterStep(&remaining, &ended);
        if (agent->_syncFlag & NavMeshAgent::AGENT_TO_NODE) agent->syncToNode();
        if (!report || !agent->_callback) continue;
        // An ended move's callback leaves the agent before it is called, so
        // that it may start another move.
        NavMeshAgent::MoveCallback callback = ended ? std::move(agent->_callback) : agent->_callback;
        if (ended) agent->_callback = nullptr;
        agent->retain();
        reports.push_back({agent, std::move(callback), remaining});
    }
    // Callbacks run once the step is done: they may move, stop or remove
    // agents, or drop the mesh.
    for (Report& r : reports) {
        r.callback(r.agent, r.remaining);
        r.callback = nullptr;
        r.agent->release();
    }
}

}  // namespace cocos2d
