#pragma once

#include "2d/ProtectedNode.h"

namespace cocos2d {
namespace ui {

// The base of the UI widgets.
class Widget : public ProtectedNode {};

} // namespace ui
} // namespace cocos2d
