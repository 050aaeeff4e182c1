#pragma once

#include "actions/Action.h"

namespace cocos2d {

// Actions that run over a duration.

class ActionInterval : public FiniteTimeAction {};
class Sequence : public ActionInterval {};
class Repeat : public ActionInterval {};
class RepeatForever : public ActionInterval {};
class Spawn : public ActionInterval {};
class RotateTo : public ActionInterval {};
class RotateBy : public ActionInterval {};
class MoveBy : public ActionInterval {};
class MoveTo : public MoveBy {};
class SkewTo : public ActionInterval {};
class SkewBy : public SkewTo {};
class JumpBy : public ActionInterval {};
class JumpTo : public JumpBy {};
class BezierBy : public ActionInterval {};
class BezierTo : public BezierBy {};
class ScaleTo : public ActionInterval {};
class ScaleBy : public ScaleTo {};
class Blink : public ActionInterval {};
class FadeTo : public ActionInterval {};
class FadeIn : public FadeTo {};
class FadeOut : public FadeTo {};
class TintTo : public ActionInterval {};
class TintBy : public ActionInterval {};
class DelayTime : public ActionInterval {};
class ReverseTime : public ActionInterval {};
class Animate : public ActionInterval {};
class TargetedAction : public ActionInterval {};
class ActionFloat : public ActionInterval {};

} // namespace cocos2d
