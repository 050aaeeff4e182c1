#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Shader programs by name.
class GLProgramCache : public Ref {};

} // namespace cocos2d
