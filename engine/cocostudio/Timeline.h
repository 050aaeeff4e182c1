#pragma once

// Timeline actions: an action that steps timelines, each an ordered list of
// key frames for one node. Stepping, applying the frames and the callbacks
// come with the timelines.

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "cocostudio/Create.h"

namespace cocostudio {
namespace timeline {

class Frame : public cocos2d::Ref {};

class PositionFrame : public Frame {
public:
    static PositionFrame* create() { return createAutoreleased<PositionFrame>(); }
};
class ScaleFrame : public Frame {};
class SkewFrame : public Frame {};
class RotationSkewFrame : public SkewFrame {};
class RotationFrame : public Frame {};
class AnchorPointFrame : public Frame {};
class ColorFrame : public Frame {};
class AlphaFrame : public Frame {};
class VisibleFrame : public Frame {};
class ZOrderFrame : public Frame {};
class TextureFrame : public Frame {};
class BlendFuncFrame : public Frame {};
class EventFrame : public Frame {};
class InnerActionFrame : public Frame {};

// The key frames of one node, in order.
class Timeline : public cocos2d::Ref {
public:
    static Timeline* create() { return createAutoreleased<Timeline>(); }

    const cocos2d::Vector<Frame*>& getFrames() const { return _frames; }
    // A null frame is refused.
    void addFrame(Frame* frame) {
        if (frame) _frames.pushBack(frame);
    }

private:
    cocos2d::Vector<Frame*> _frames;
};

class ActionTimelineData : public cocos2d::Ref {};

class ActionTimeline : public cocos2d::Action {};

}  // namespace timeline
}  // namespace cocostudio
