#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A height-map terrain node; its data and drawing are not built yet, so it
// draws nothing.
class Terrain : public Node {
public:
    Terrain() = default;
};

}  // namespace cocos2d
