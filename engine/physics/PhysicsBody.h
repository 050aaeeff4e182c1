#pragma once

#include "2d/Component.h"

namespace cocos2d {

// A body of the physics world, attached to a node as a component. This engine
// has no physics world: nothing here makes a body or moves one.
class PhysicsBody : public Component {};

} // namespace cocos2d
