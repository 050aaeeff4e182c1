/*
 * Keeps one cylinder cut into a mesh's tile cache, in step with the node that owns it. Joining a
 * mesh, a new size for a cut obstacle and a moved node all go through place, which takes the old
 * cut out before it asks the mesh for a new one. The handle _ref is 0 while there is no cut.
 */
#include "navmesh/NavMeshObstacle.h"

#include <recastnavigation/DetourTileCache.h>

#include "2d/Node.h"
#include "base/Console.h"
#include "math/FiniteFloats.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshNodes.h"

namespace cocos2d {

NavMeshObstacle* NavMeshObstacle::create(float radius, float height) {
    auto* obstacle = new NavMeshObstacle();
    if (!obstacle->initWith(radius, height)) {
        delete obstacle;
        return nullptr;
    }
    obstacle->autorelease();
    return obstacle;
}

const std::string& NavMeshObstacle::getNavMeshObstacleComponentName() {
    static const std::string name = "NavMeshObstacle";
    return name;
}

NavMeshObstacle::NavMeshObstacle() { setName(getNavMeshObstacleComponentName()); }

NavMeshObstacle::~NavMeshObstacle() = default;

bool NavMeshObstacle::initWith(float radius, float height) {
    // Both values are checked before either is stored, so a refused size leaves the old one in
    // force.
    if (!fitsFloat(radius, FloatRange::Positive) || !fitsFloat(height, FloatRange::Positive)) return false;
    _radius = radius;
    _height = height;
    // One already cut in takes its new size.
    if (_ref) place(_position);
    return true;
}

void NavMeshObstacle::place(const Vec3& position) {
    _position = position;
    dtTileCache* cache = _navMesh ? _navMesh->getTileCache() : nullptr;
    if (!cache) return;
    // The old cut goes even when no new one follows, and its handle is cleared because it is now
    // stale.
    if (_ref) cache->removeObstacle(_ref);
    _ref = 0;
    _waiting = false;
    if (_radius <= 0) return;
    const NavMesh::Cut cut = _navMesh->cutObstacle(position, _radius, _height, &_ref);
    // Only a full cache is worth another try: syncToObstacle places again while this is set, even
    // if the node has not moved.
    _waiting = cut == NavMesh::Cut::CACHE_FULL;
    // Said once, not again while it stays refused.
    if (cut == NavMesh::Cut::TOO_WIDE && !_refused)
        log("NavMeshObstacle: an obstacle of radius %g at (%g, %g, %g) covers part of its mesh and is wider than 128 "
            "tiles: it is not cut in",
            _radius, position.x, position.y, position.z);
    // Any other outcome clears this, so a later refusal is logged again.
    _refused = cut == NavMesh::Cut::TOO_WIDE;
}

void NavMeshObstacle::enter(NavMesh* mesh) {
    _navMesh = mesh;
    place(_owner ? navmesh::worldPositionOf(_owner) : _position);
}

void NavMeshObstacle::leave() {
    // A nonzero _ref implies a mesh, since place returns early without one.
    if (_ref && _navMesh->getTileCache()) _navMesh->getTileCache()->removeObstacle(_ref);
    _ref = 0;
    _waiting = _refused = false;
}

void NavMeshObstacle::onRemove() {
    Component::onRemove();
    if (_navMesh) _navMesh->removeNavMeshObstacle(this);
}

void NavMeshObstacle::syncToObstacle() {
    if (!_owner || !_navMesh) return;
    const Vec3 at = navmesh::worldPositionOf(_owner);
    if (at != _position || _waiting) place(at);
}

void NavMeshObstacle::syncToNode() {
    if (_owner && _navMesh) navmesh::placeAtWorld(_owner, _position);
}

}  // namespace cocos2d
