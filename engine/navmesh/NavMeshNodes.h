#pragma once

#include "2d/Node.h"
#include "math/Vec3.h"

namespace cocos2d::navmesh {

// Where a node stands in the world: its position through its parent's
// transform.
inline Vec3 worldPositionOf(const Node* node) {
    Vec3 p = node->getPosition3D();
    if (const Node* parent = node->getParent()) parent->getNodeToWorldTransform().transformPoint(&p);
    return p;
}

// Puts a node at a world position.
inline void placeAtWorld(Node* node, const Vec3& world) {
    Vec3 p = world;
    if (const Node* parent = node->getParent()) parent->getWorldToNodeTransform().transformPoint(&p);
    node->setPosition3D(p);
}

}  // namespace cocos2d::navmesh
