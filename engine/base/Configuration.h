#pragma once

#include "base/Ref.h"

namespace cocos2d {

// The engine's GL capabilities and its key/value configuration.
class Configuration : public Ref {};

} // namespace cocos2d
