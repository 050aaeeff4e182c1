#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Actions that move the target along a spline through control points.

class CardinalSplineTo : public ActionInterval {};
class CardinalSplineBy : public CardinalSplineTo {};
class CatmullRomTo : public CardinalSplineTo {};
class CatmullRomBy : public CardinalSplineBy {};

} // namespace cocos2d
