#pragma once

#include "2d/Node.h"

namespace cocos2d {

// The particle arrays of an emitter. A plain value, not reference counted:
// whoever makes one deletes it.
class ParticleData {};

// A node that emits and moves particles.
class ParticleSystem : public Node {};

} // namespace cocos2d
