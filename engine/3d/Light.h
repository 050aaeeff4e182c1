#pragma once

#include "2d/Node.h"

namespace cocos2d {

// Light nodes.

class BaseLight : public Node {};
class DirectionLight : public BaseLight {};
class PointLight : public BaseLight {};
class SpotLight : public BaseLight {};
class AmbientLight : public BaseLight {};

} // namespace cocos2d
