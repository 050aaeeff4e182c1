#pragma once

#include "base/Ref.h"

namespace cocos2d {

// The scene graph's element: a node with children.

class Node : public Ref {};

// The old colour-and-opacity node, kept for scripts that still derive from it.
class __NodeRGBA : public Node {};

} // namespace cocos2d
