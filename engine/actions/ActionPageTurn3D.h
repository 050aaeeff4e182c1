#pragma once

#include "actions/ActionGrid.h"

namespace cocos2d {

// A grid effect that turns the target like a page.
class PageTurn3D : public Grid3DAction {};

} // namespace cocos2d
