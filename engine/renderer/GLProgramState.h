#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A shader program with the values of its uniforms and attributes.
class GLProgramState : public Ref {};

} // namespace cocos2d
