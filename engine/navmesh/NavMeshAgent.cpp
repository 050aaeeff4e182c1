#include "navmesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "2d/Node.h"
#include "base/Console.h"
#include "base/KeepAlive.h"
#include "math/FiniteFloats.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshNodes.h"

namespace cocos2d {

namespace {

// A float the crowd can work with: NaN and what is not above 0 give 0 (1e-46
// is 0 as a float); more than `most`, infinity included (1e39 as a float), is
// cut to it, `most` being what the crowd's grid searches in reasonable time.
float usable(float v, float most) { return v > 0 ? std::min(v, most) : 0.0f; }

// Whether an agent has arrived at the end of its path. The crowd slows it
// down over the last two radii, so it only creeps up to the point: within a
// tenth of a radius is there. Other agents may push it off the point for
// good (the crowd keeps them apart): stopped within the two radii is there
// too.
bool arrived(const dtCrowdAgent* ag, const float* end) {
    const float d = dtVdist2D(ag->npos, end);
    if (d <= std::max(0.05f, ag->params.radius * 0.1f)) return true;
    return d <= 2 * ag->params.radius && std::hypot(ag->vel[0], ag->vel[2]) <= 0.05f * ag->params.maxSpeed;
}

}  // namespace

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param) {
    auto* agent = new NavMeshAgent();
    agent->init(param);
    agent->autorelease();
    return agent;
}

const std::string& NavMeshAgent::getNavMeshAgentComponentName() {
    static const std::string name = "NavMeshAgent";
    return name;
}

NavMeshAgent::NavMeshAgent() { setName(getNavMeshAgentComponentName()); }

NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::init(const NavMeshAgentParam& param) {
    _param = param;
    return true;
}

void NavMeshAgent::setRadius(float radius) {
    _param.radius = radius;
    updateCrowdParams();
}
void NavMeshAgent::setHeight(float height) {
    _param.height = height;
    updateCrowdParams();
}
void NavMeshAgent::setMaxAcceleration(float maxAcceleration) {
    _param.maxAcceleration = maxAcceleration;
    updateCrowdParams();
}
void NavMeshAgent::setMaxSpeed(float maxSpeed) {
    _param.maxSpeed = maxSpeed;
    updateCrowdParams();
}
void NavMeshAgent::setSeparationWeight(float weight) {
    _param.separationWeight = weight;
    updateCrowdParams();
}
void NavMeshAgent::setObstacleAvoidanceType(unsigned char type) {
    _param.obstacleAvoidanceType = type;
    updateCrowdParams();
}

void NavMeshAgent::updateCrowdParams() {
    if (_crowdIndex < 0) return;
    dtCrowd* crowd = _navMesh->getCrowd();
    const float radius = _navMesh->getMaxAgentRadius();
    dtCrowdAgentParams p{};
    p.radius = usable(_param.radius, radius);
    p.height = usable(_param.height, 1e4f);
    p.maxAcceleration = usable(_param.maxAcceleration, 1e6f);
    p.maxSpeed = usable(_param.maxSpeed, 1e6f);
    // The proximity grid's cells are 3 maximum radii wide: a wider range
    // searches many cells per agent and frame.
    p.collisionQueryRange = usable(_param.collisionQueryRange, radius * 32);
    p.pathOptimizationRange = usable(_param.pathOptimizationRange, radius * 64);
    p.separationWeight = std::isfinite(_param.separationWeight) ? _param.separationWeight : 0.0f;
    p.updateFlags = _param.updateFlags;
    // Detour indexes its tables with these: out of range is the last entry.
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::min<int>(_param.obstacleAvoidanceType, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1));
    p.queryFilterType =
        static_cast<unsigned char>(std::min<int>(_param.queryFilterType, DT_CROWD_MAX_QUERY_FILTER_TYPE - 1));
    p.userData = this;
    crowd->updateAgentParameters(_crowdIndex, &p);
}

Vec3 NavMeshAgent::agentPosition() const {
    if (_crowdIndex < 0) return _heldOnLink ? _link.startPosition : _lastSynced;
    const float* p = _navMesh->getCrowd()->getAgent(_crowdIndex)->npos;
    return Vec3(p[0], p[1], p[2]);
}

void NavMeshAgent::joinCrowd(NavMesh* mesh, const Vec3& at) {
    _navMesh = mesh;
    if (!mesh->isLoaded()) return;
    // An agent the crowd places at a position that is not finite (a node at
    // 1e39, infinite as a float, or NaN through its parent's transform) holds
    // every other agent of the crowd still: it stays out until its node
    // stands somewhere (syncToAgent tries again as the node moves).
    if (!finiteFloats(at)) {
        if (!_unplaced)
            log("NavMeshAgent: the agent's node stands at (%g, %g, %g), not a position finite as 32-bit floats: it "
                "stays off its mesh until the node moves",
                at.x, at.y, at.z);
        _unplaced = true;
        _lastSynced = at;
        _synced = true;
        return;
    }
    _unplaced = false;
    const float pos[3] = {at.x, at.y, at.z};
    dtCrowdAgentParams p{};
    _crowdIndex = mesh->getCrowd()->addAgent(pos, &p);
    if (_crowdIndex < 0) return;  // a full crowd: the agent stays where it is
    updateCrowdParams();
    _lastSynced = at;
    _synced = true;
    if (_moving && !_paused) requestTarget();
}

void NavMeshAgent::leaveCrowd() {
    if (_crowdIndex >= 0) _navMesh->getCrowd()->removeAgent(_crowdIndex);
    _crowdIndex = -1;
    _onLink = _heldOnLink = _unplaced = false;
}

void NavMeshAgent::onRemove() {
    Component::onRemove();
    if (_navMesh) _navMesh->removeNavMeshAgent(this);
}

void NavMeshAgent::requestTarget() {
    if (_crowdIndex < 0) return;
    unsigned int polygon = 0;
    _targetOnMesh = _navMesh->nearestPoint(_destination, &_target, &polygon);
    if (!_targetOnMesh) {
        _target = _destination;
        _navMesh->getCrowd()->resetMoveTarget(_crowdIndex);
        return;
    }
    const float t[3] = {_target.x, _target.y, _target.z};
    _navMesh->getCrowd()->requestMoveTarget(_crowdIndex, polygon, t);
}

void NavMeshAgent::move(const Vec3& destination, const MoveCallback& callback) {
    // The earlier callback may be what is calling: it goes once this returns.
    MoveCallback earlier = std::move(_callback);
    _callback = callback;
    _destination = destination;
    _moving = true;
    _paused = false;
    if (!_heldOnLink) requestTarget();
}

void NavMeshAgent::pause() {
    if (!_moving || _paused) return;
    _paused = true;
    if (_crowdIndex >= 0) _navMesh->getCrowd()->resetMoveTarget(_crowdIndex);
}

void NavMeshAgent::resume() {
    if (!_moving || !_paused) return;
    _paused = false;
    if (!_heldOnLink) requestTarget();
}

void NavMeshAgent::stop() {
    MoveCallback earlier = std::move(_callback);
    _callback = nullptr;
    _moving = _paused = false;
    if (_crowdIndex >= 0) _navMesh->getCrowd()->resetMoveTarget(_crowdIndex);
}

Vec3 NavMeshAgent::getVelocity() const {
    if (_crowdIndex < 0) return Vec3::ZERO;
    const float* v = _navMesh->getCrowd()->getAgent(_crowdIndex)->dvel;
    return Vec3(v[0], v[1], v[2]);
}

Vec3 NavMeshAgent::getCurrentVelocity() const {
    if (_crowdIndex < 0) return Vec3::ZERO;
    const float* v = _navMesh->getCrowd()->getAgent(_crowdIndex)->vel;
    return Vec3(v[0], v[1], v[2]);
}

void NavMeshAgent::completeOffMeshLink() {
    if (!_onLink || !_navMesh) return;
    // Out of the crowd and back at the link's end: the crowd has no way to
    // cut its own crossing short.
    leaveCrowd();
    _lastSynced = _link.endPosition;
    if (_owner) navmesh::placeAtWorld(_owner, _link.endPosition);
    joinCrowd(_navMesh, _link.endPosition);
}

void NavMeshAgent::syncToNode() {
    // An agent out of the crowd (a full one, or where it cannot be placed),
    // and not waiting at a link, has no position to put the node at.
    if (!_owner || !_navMesh || (_crowdIndex < 0 && !_heldOnLink)) return;
    const Vec3 at = agentPosition();
    navmesh::placeAtWorld(_owner, at);
    // Read back: through a parent's transforms the node may land a rounding
    // away, which must not count as the game moving it.
    _lastSynced = navmesh::worldPositionOf(_owner);
    _synced = true;
    if (!_autoOrientation || _crowdIndex < 0) return;
    const Vec3 v = getCurrentVelocity();
    if (v.x * v.x + v.z * v.z < 1e-6f) return;
    // The turn about +y that takes the reference axis to the velocity.
    const float angle = std::atan2(_refAxes.z * v.x - _refAxes.x * v.z, _refAxes.x * v.x + _refAxes.z * v.z);
    Vec3 rotation = _owner->getRotation3D();
    rotation.y = angle * 180.0f / static_cast<float>(M_PI);
    _owner->setRotation3D(rotation);
}

void NavMeshAgent::syncToAgent() {
    if (!_owner || (_crowdIndex < 0 && !_unplaced)) return;
    const Vec3 at = navmesh::worldPositionOf(_owner);
    if (_synced && at == _lastSynced) return;
    // The crowd moves agents only by steering: a placed agent is a new one.
    if (_crowdIndex >= 0) leaveCrowd();
    joinCrowd(_navMesh, at);
}

bool NavMeshAgent::afterStep(float* remaining, bool* ended) {
    if (_crowdIndex < 0 || !_moving || _paused) return false;
    dtCrowd* crowd = _navMesh->getCrowd();
    const dtCrowdAgent* ag = crowd->getAgent(_crowdIndex);
    const bool crossing = ag->state == DT_CROWDAGENT_STATE_OFFMESH;
    if (crossing && !_onLink) {
        // The link it got on: the one with an end nearest where it stands.
        const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
        float best = INFINITY;
        for (const OffMeshLink& link : _navMesh->getOffMeshLinks()) {
            if (at.distanceSquared(link.start) < best) {
                best = at.distanceSquared(link.start);
                _link = {link.start, link.end};
            }
            if (link.bidirectional && at.distanceSquared(link.end) < best) {
                best = at.distanceSquared(link.end);
                _link = {link.end, link.start};
            }
        }
        _onLink = true;
        if (!_autoTraverse) {
            leaveCrowd();
            _onLink = _heldOnLink = true;
            _lastSynced = _link.startPosition;
            *remaining = _link.startPosition.distance(_target);
            return true;
        }
    } else if (!crossing) {
        _onLink = false;
    }
    const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    *remaining = at.distance(_target);
    if (!_targetOnMesh) {
        // Nowhere near the mesh: it ends where it stands.
        *ended = true;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !crossing) {
        const float* end = ag->corridor.getTarget();
        if (arrived(ag, end)) {
            *ended = true;
            // The end of a partial path is as near as it gets; a path that
            // reaches the point has arrived.
            const float target[3] = {_target.x, _target.y, _target.z};
            if (dtVdist2D(end, target) <= std::max(0.05f, ag->params.radius * 0.1f)) *remaining = 0;
        }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        *ended = true;
    }
    if (*ended) {
        _moving = false;
        crowd->resetMoveTarget(_crowdIndex);
    }
    return true;
}

}  // namespace cocos2d
