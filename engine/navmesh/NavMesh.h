#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Vec3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtTileCache;

namespace cocos2d {

class NavMeshAgent;
class NavMeshObstacle;
class Renderer;

// One off-mesh link of a mesh: agents may cross from its start to its end
// (and back, when bidirectional) though the mesh does not join them.
struct OffMeshLink {
    Vec3 start;
    Vec3 end;
    float radius = 0.5f;
    bool bidirectional = true;
};

// A navigation mesh a scene's agents walk on, with the obstacles cut into
// it, on Recast/Detour: the mesh is rebuilt from its tile-cache layers (the
// mesh file, see NavMeshFile.h) and the agents are members of one Detour
// crowd. The scene steps it every frame (Scene::stepPhysicsAndNavigation).
//
// The settings file is JSON:
//   {"maxAgents": 128, "maxAgentRadius": 2,
//    "offMeshLinks": [{"start": {"x": -1, "y": 0, "z": -6}, "end": {...},
//                      "radius": 0.5, "bidirectional": true}]}
// "maxAgents" (1 to 4096) and "maxAgentRadius" (above 0 as a 32-bit float)
// are required, the links optional (at most 256; ends finite and a radius
// finite and above 0, as floats). The crowd searches boxes four agent radii
// wide, tile by tile: a radius wider than a tile is taken as one tile.
//
// Obstacles are cut in as far as they reach the mesh's box (its tiles'
// cells), so that what Detour walks tile by tile stays within the mesh: see
// cutObstacle.
class NavMesh : public Ref {
public:
    // Null, with one log line, when either file is missing or not one.
    static NavMesh* create(const std::string& meshFile, const std::string& settingsFile);

    NavMesh();
    ~NavMesh() override;

    // Whether a mesh was loaded: one made with `new` has none, and takes
    // agents and obstacles without moving them.
    bool isLoaded() const { return _crowd != nullptr; }

    // Rebuilds the tiles obstacles changed, advances the crowd by `dt`
    // seconds, then syncs agents and obstacles with their nodes and calls
    // the agents' move callbacks. A step that is not above 0 does nothing.
    void update(float dt);

    // The mesh holds what it is given until it is removed (or the mesh
    // goes); one already on another mesh leaves that one first. Null is
    // ignored.
    void addNavMeshAgent(NavMeshAgent* agent);
    void removeNavMeshAgent(NavMeshAgent* agent);
    void addNavMeshObstacle(NavMeshObstacle* obstacle);
    void removeNavMeshObstacle(NavMeshObstacle* obstacle);

    // The flag only: the stand-in draws nothing.
    void setDebugDrawEnable(bool enable) { _debugDraw = enable; }
    bool isDebugDrawEnabled() const { return _debugDraw; }
    void debugDraw(Renderer* renderer) { (void)renderer; }

    const std::vector<OffMeshLink>& getOffMeshLinks() const { return _links; }
    const std::vector<NavMeshAgent*>& getAgents() const { return _agents; }
    const std::vector<NavMeshObstacle*>& getObstacles() const { return _obstacles; }
    int getMaxAgents() const { return _maxAgents; }
    // As the settings say, at most a tile wide.
    float getMaxAgentRadius() const { return _maxAgentRadius; }

    // What became of an obstacle given to the tile cache.
    enum class Cut {
        IN,          // cut in: *ref names it
        NOTHING,     // it reaches no cell of the mesh: nothing to cut
        TOO_WIDE,    // it covers part of the mesh, with a radius over 64 tiles
        CACHE_FULL,  // the cache takes no more now (obstacles, or requests this frame)
    };
    // Cuts a standing cylinder into the tiles (the next update rebuilds
    // them), clipped to the mesh's box: its height to the cells' heights, and
    // one that covers every cell becomes a box over the mesh. Detour walks an
    // obstacle's box tile by tile, so one over part of the mesh and wider
    // than 128 tiles is refused.
    Cut cutObstacle(const Vec3& position, float radius, float height, unsigned int* ref);

    // The point of the mesh nearest `position` within the crowd's search
    // box, and its polygon; false when none lies there (or the position is
    // not finite).
    bool nearestPoint(const Vec3& position, Vec3* point, unsigned int* polygon) const;

    dtCrowd* getCrowd() const { return _crowd; }
    dtTileCache* getTileCache() const { return _tileCache; }
    dtNavMesh* getDetourMesh() const { return _mesh; }

private:
    bool load(const std::string& meshFile, const std::string& settingsFile);

    struct Builder;
    std::unique_ptr<Builder> _builder;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtTileCache* _tileCache = nullptr;
    dtCrowd* _crowd = nullptr;
    int _maxAgents = 0;
    float _maxAgentRadius = 0;
    // The box the tiles' cells lie in, and a tile's width along x and z.
    Vec3 _boundsMin, _boundsMax;
    float _tileWidth = 0, _tileDepth = 0, _cellSize = 0, _cellHeight = 0;
    std::vector<OffMeshLink> _links;
    std::vector<NavMeshAgent*> _agents;        // retained
    std::vector<NavMeshObstacle*> _obstacles;  // retained
    bool _debugDraw = false;
};

}  // namespace cocos2d
