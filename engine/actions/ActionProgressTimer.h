#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Actions that change a progress timer's percentage.

class ProgressTo : public ActionInterval {};
class ProgressFromTo : public ActionInterval {};

} // namespace cocos2d
