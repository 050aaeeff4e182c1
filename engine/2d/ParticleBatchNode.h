#pragma once

#include "2d/Node.h"

namespace cocos2d {

// Draws the particle systems among its children in one batch.
class ParticleBatchNode : public Node {};

} // namespace cocos2d
