#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Where a pass's vertex attributes come from when it is bound. The engine's
// meshes are not drawn through passes yet: a binding holds nothing and a pass
// only keeps the one it is given.
class VertexAttribBinding : public Ref {};

} // namespace cocos2d
