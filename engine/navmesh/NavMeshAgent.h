#pragma once

#include <functional>
#include <string>

#include "2d/Component.h"
#include "math/Vec3.h"

namespace cocos2d {

class NavMesh;

// What a crowd agent is made with. The defaults are those of a person-sized
// agent that uses every steering feature.
struct NavMeshAgentParam {
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 0.6f * 12.0f;
    float pathOptimizationRange = 0.6f * 30.0f;
    float separationWeight = 2.0f;
    // Detour's DT_CROWD_* update flags: turns, visibility and topology
    // optimisation, obstacle avoidance, separation.
    unsigned char updateFlags = 1 | 2 | 4 | 8 | 16;
    unsigned char obstacleAvoidanceType = 3;
    unsigned char queryFilterType = 0;
};

// The off-mesh link an agent is on: where it got on and where it gets off.
struct OffMeshLinkData {
    Vec3 startPosition;
    Vec3 endPosition;
};

// An agent walking on a navigation mesh: a component of the node it moves.
class NavMeshAgent : public Component {
public:
    enum NavMeshAgentSyncFlag {
        NONE = 0,
        NODE_TO_AGENT = 1,   // a node moved by the game puts the agent there
        AGENT_TO_NODE = 2,   // the node follows the agent
        NODE_AND_AGENT = 3,  // both (the default)
    };
    // Called by the mesh's update while the agent moves towards the
    // destination of `move` (the point of the mesh nearest it), with the
    // distance left to it, and one last time when the move ends: with 0 when
    // the agent got there (within a tenth of its radius, or stopped within
    // two radii when other agents keep it off the point), with the distance
    // left when it could get no nearer (no path reaches the destination, or
    // no part of the mesh lies near it). Then the agent drops the callback.
    using MoveCallback = std::function<void(NavMeshAgent* agent, float remaining)>;

    static NavMeshAgent* create(const NavMeshAgentParam& param);
    static const std::string& getNavMeshAgentComponentName();

    NavMeshAgent();
    ~NavMeshAgent() override;

    // The parameters are kept as given and read back as given; the crowd
    // gets each float clamped to a usable range (NaN, or not above 0 as a
    // float: 0; infinite: the range's top) and each type byte cut to
    // Detour's tables.
    void setRadius(float radius);
    float getRadius() const { return _param.radius; }
    void setHeight(float height);
    float getHeight() const { return _param.height; }
    void setMaxAcceleration(float maxAcceleration);
    float getMaxAcceleration() const { return _param.maxAcceleration; }
    void setMaxSpeed(float maxSpeed);
    float getMaxSpeed() const { return _param.maxSpeed; }
    void setSeparationWeight(float weight);
    float getSeparationWeight() const { return _param.separationWeight; }
    void setObstacleAvoidanceType(unsigned char type);
    unsigned char getObstacleAvoidanceType() const { return _param.obstacleAvoidanceType; }
    const NavMeshAgentParam& getParam() const { return _param; }

    // Sets the destination; the callback replaces (drops) the one of an
    // earlier move. An agent not on a mesh starts when it joins one.
    void move(const Vec3& destination, const MoveCallback& callback = nullptr);
    // Stops where it is, keeping the destination and callback for resume.
    void pause();
    void resume();
    // Ends the move: the agent stops and drops the callback without calling it.
    void stop();
    bool isMoving() const { return _moving; }

    // The velocity the crowd steers towards, and the one it moves with.
    Vec3 getVelocity() const;
    Vec3 getCurrentVelocity() const;

    // While crossing an off-mesh link. An agent that does not traverse links
    // itself waits at the start of one until completeOffMeshLink puts it at
    // the end; completing a link it traverses itself ends the crossing at
    // once.
    bool isOnOffMeshLink() const { return _onLink; }
    void completeOffMeshLink();
    // The link being crossed; zero vectors when none.
    OffMeshLinkData getCurrentOffMeshLinkData() const { return _onLink ? _link : OffMeshLinkData{}; }
    void setAutoTraverseOffMeshLink(bool on) { _autoTraverse = on; }
    bool isAutoTraverseOffMeshLink() const { return _autoTraverse; }

    // Turning the node to face the way it walks, about the y axis: the
    // reference axis is the way the node faces unturned (+x by default).
    void setAutoOrientation(bool on) { _autoOrientation = on; }
    bool isAutoOrientation() const { return _autoOrientation; }
    void setOrientationRefAxes(const Vec3& axes) { _refAxes = axes; }
    const Vec3& getOrientationRefAxes() const { return _refAxes; }

    void setSyncFlag(const NavMeshAgentSyncFlag& flag) { _syncFlag = flag; }
    NavMeshAgentSyncFlag getSyncFlag() const { return _syncFlag; }
    // Puts the node at the agent (and turns it, with auto orientation); a
    // node whose agent is not in the crowd stays where it is.
    void syncToNode();
    // Puts the agent at the node, when the node is somewhere else. An agent
    // joins the crowd where its node stands; at a position that is not
    // finite as floats it stays out of it (one log line), and joins once its
    // node has moved to one and it syncs again.
    void syncToAgent();

    NavMesh* getNavMesh() const { return _navMesh; }
    void onRemove() override;

private:
    friend class NavMesh;
    bool init(const NavMeshAgentParam& param);
    // Called by the mesh.
    void joinCrowd(NavMesh* mesh, const Vec3& at);
    void leaveCrowd();
    void requestTarget();
    void updateCrowdParams();
    // After a crowd step: the link state, then what the callback is told
    // (false: nothing this frame).
    bool afterStep(float* remaining, bool* ended);
    Vec3 agentPosition() const;

    NavMeshAgentParam _param;
    NavMesh* _navMesh = nullptr;  // not retained: the mesh holds the agent
    int _crowdIndex = -1;
    NavMeshAgentSyncFlag _syncFlag = NODE_AND_AGENT;
    MoveCallback _callback;
    Vec3 _destination;
    Vec3 _target;  // on the mesh
    bool _targetOnMesh = false;
    bool _moving = false;
    bool _paused = false;
    bool _autoTraverse = true;
    bool _autoOrientation = true;
    Vec3 _refAxes{1, 0, 0};
    bool _onLink = false;
    bool _heldOnLink = false;  // waiting for completeOffMeshLink, out of the crowd
    bool _unplaced = false;    // out of the crowd: its node stands at no finite position
    OffMeshLinkData _link;
    Vec3 _lastSynced;  // where the node was last put or found
    bool _synced = false;
};

}  // namespace cocos2d
