#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A linked GL shader program.
class GLProgram : public Ref {};

} // namespace cocos2d
