#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that would draw a cube texture round the camera; it draws nothing
// yet.
class Skybox : public Node {
public:
    Skybox() = default;
};

}  // namespace cocos2d
