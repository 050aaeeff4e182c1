#pragma once

#include <string>

#include "2d/Component.h"
#include "math/Vec3.h"

namespace cocos2d {

class NavMesh;

// A standing cylinder agents walk round: a component of the node that marks
// it, cut into its mesh's tiles (the tile cache rebuilds them on the mesh's
// next update).
class NavMeshObstacle : public Component {
public:
    enum NavMeshObstacleSyncFlag {
        NONE = 0,
        NODE_TO_OBSTACLE = 1,  // a moved node moves the obstacle (the default)
        OBSTACLE_TO_NODE = 2,  // the node is put where the obstacle stands
        NODE_AND_OBSTACLE = 3,
    };

    // Null when initWith refuses the size.
    static NavMeshObstacle* create(float radius, float height);
    static const std::string& getNavMeshObstacleComponentName();

    NavMeshObstacle();
    ~NavMeshObstacle() override;

    // False for a radius or height that is not a finite number above 0.
    bool initWith(float radius, float height);
    float getRadius() const { return _radius; }
    float getHeight() const { return _height; }

    void setSyncFlag(const NavMeshObstacleSyncFlag& flag) { _syncFlag = flag; }
    NavMeshObstacleSyncFlag getSyncFlag() const { return _syncFlag; }
    // Moves the obstacle to its node, when the node is somewhere else.
    void syncToObstacle();
    // Puts the node where the obstacle stands.
    void syncToNode();

    // Whether it is cut into a mesh: not while it reaches no cell of it,
    // while the tile cache is full (it is tried again at the next update),
    // nor when the mesh refuses it (NavMesh::cutObstacle, one log line).
    bool isInTileCache() const { return _ref != 0; }
    NavMesh* getNavMesh() const { return _navMesh; }
    void onRemove() override;

private:
    friend class NavMesh;
    void enter(NavMesh* mesh);
    void leave();
    void place(const Vec3& position);

    float _radius = 0;
    float _height = 0;
    NavMesh* _navMesh = nullptr;  // not retained: the mesh holds the obstacle
    unsigned int _ref = 0;
    bool _waiting = false;  // for room in the tile cache
    bool _refused = false;  // too wide: said once
    Vec3 _position;
    NavMeshObstacleSyncFlag _syncFlag = NODE_TO_OBSTACLE;
};

}  // namespace cocos2d
