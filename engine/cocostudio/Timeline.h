#pragma once

// Timeline actions: an action that steps timelines, each an ordered list of
// key frames for one node, and fires the game's callbacks at frame ends, at
// event frames, at the last frame and at the end of a named animation.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "cocostudio/AnimationInfo.h"
#include "cocostudio/Create.h"
#include "cocostudio/Frame.h"

namespace cocos2d {
class Node;
}

namespace cocostudio {
namespace timeline {

class ActionTimeline;

// The key frames of one node, in frame order.
class Timeline : public cocos2d::Ref {
public:
    static Timeline* create() { return createAutoreleased<Timeline>(); }
    ~Timeline() override;

    const cocos2d::Vector<Frame*>& getFrames() const { return _frames; }
    // Null is refused. The frame joins this timeline and its node.
    void addFrame(Frame* frame);
    // At `index`, held within 0 and the number of frames.
    void insertFrame(Frame* frame, int index);
    void removeFrame(Frame* frame);

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

    // The node the frames change, retained; every frame gets it.
    void setNode(cocos2d::Node* node);
    cocos2d::Node* getNode() const { return _node; }

    // The action playing the timeline; cleared when that action goes.
    void setActionTimeline(ActionTimeline* action);
    ActionTimeline* getActionTimeline() const { return _actionTimeline; }

    // Jumps to `frameIndex`: the key frame at or before it (the first one,
    // before any) sets its value and tweens to the point between it and the
    // next. Nothing fires.
    void gotoFrame(int frameIndex);
    // Plays forward to `frameIndex`: a key frame reached is entered (event
    // frames passed over are entered too), then the tween is applied.
    void stepToFrame(int frameIndex);

    // A copy with copies of the frames and the action tag, for another node.
    Timeline* clone();

private:
    friend class Frame;
    friend class ActionTimeline;

    // The last key frame at or before `frameIndex`, or -1.
    int keyFrameAt(int frameIndex) const;
    Frame* frameAfter(int key) const;
    void tweenAt(int key, int frameIndex);

    cocos2d::Vector<Frame*> _frames;
    // The key frame entered last, -1 for none (or after the frames changed).
    int _currentKey = -1;
    int _actionTag = 0;
    cocos2d::Node* _node = nullptr;
    ActionTimeline* _actionTimeline = nullptr;
    // The frames whose timeline this is, cleared when it goes.
    std::vector<Frame*> _members;
};

// What a node carries to say which timelines of an action are its own.
class ActionTimelineData : public cocos2d::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    bool init(int actionTag) {
        _actionTag = actionTag;
        return true;
    }
    void setActionTag(int actionTag) { _actionTag = actionTag; }
    int getActionTag() const { return _actionTag; }

private:
    int _actionTag = 0;
};

// Plays its timelines at 60 frames a second (times the time speed) between a
// start and an end frame, once or looping. Each frame reached is stepped on
// every timeline, then the callbacks of the frame's end fire, in the order
// of their keys; at the end frame the last-frame callback and the end
// callbacks of the animations whose range is the one played fire after
// them. A callback that moves or stops the playing ends the step.
class ActionTimeline : public cocos2d::Action {
public:
    static constexpr float kFrameInterval = 1.0f / 60.0f;
    // What one step plays at most; the time beyond it is dropped.
    static constexpr int kMostFramesAStep = 1000;

    static ActionTimeline* create() { return createAutoreleased<ActionTimeline>(); }
    ~ActionTimeline() override;

    virtual bool init() { return true; }

    // Plays from `startIndex` to the last frame of the duration, looping. A
    // duration of 0 (a timeline made in code, before setDuration) plays
    // nothing, and says so in one log line.
    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    virtual void gotoFrameAndPause(int startIndex);

    virtual void pause() { stopPlaying(); }
    virtual void resume() { _playing = true; }
    virtual bool isPlaying() const { return _playing; }

    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    // The number of frames the timelines span.
    void setDuration(int duration) { _duration = duration; }
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    // Jumps to a frame between the start and end frames; others are ignored.
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return _currentFrame; }

    // Null and a timeline already held are refused.
    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    const cocos2d::Vector<Timeline*>& getTimelines() const { return _timelines; }

    // Named frame ranges. Adding a name again replaces its record.
    void addAnimationInfo(const AnimationInfo& animationInfo);
    void removeAnimationInfo(std::string animationName);
    bool IsAnimationInfoExists(const std::string& animationName);
    // An empty record (no name, frames 0 to 0) for an unknown name.
    AnimationInfo getAnimationInfo(const std::string& animationName);
    // Plays a named range; an unknown name plays nothing.
    void play(std::string animationName, bool loop);
    // Called when playing reaches the end of the named range; an unknown
    // name keeps nothing.
    virtual void setAnimationEndCallFunc(const std::string animationName, std::function<void()> func);

    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { _frameEventListener = std::move(listener); }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    // Callbacks at the end of a frame, one per key: a key used again
    // replaces its callback.
    virtual void addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func);
    void removeFrameEndCallFunc(int frameIndex, const std::string& funcKey);
    void removeFrameEndCallFuncs(int frameIndex);
    void clearFrameEndCallFuncs() { _frameEndCallFuncs.clear(); }

    // Called by an event frame that playing entered.
    void emitFrameEvent(Frame* frame);

    // A copy with copies of the timelines and the animation ranges, without
    // callbacks.
    ActionTimeline* clone() const override;
    bool isDone() const override { return false; }
    void stop() override;
    void step(float delta) override;

private:
    friend class Timeline;

    // Moves to `frameIndex` by a jump on every timeline.
    void jumpTo(int frameIndex);
    // Reaches the next frame while playing; false when a callback moved or
    // stopped the playing.
    bool advance();
    bool fireFrameEnd(int frameIndex);
    void stopPlaying() {
        _playing = false;
        ++_moves;
    }

    cocos2d::Vector<Timeline*> _timelines;
    // The timelines whose action this is, cleared when it goes.
    std::vector<Timeline*> _members;
    int _duration = 0;
    float _timeSpeed = 1.0f;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    bool _loop = false;
    bool _playing = false;
    // Seconds played since the current frame was reached.
    float _elapsed = 0.0f;
    // Whether the next step reaches the current frame rather than the next.
    bool _enterCurrent = false;
    // Counts the moves and stops, so that a step sees a callback's.
    unsigned _moves = 0;

    std::map<std::string, AnimationInfo> _animationInfos;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallFuncs;
    std::function<void(Frame*)> _frameEventListener;
    std::function<void()> _lastFrameListener;
};

}  // namespace timeline
}  // namespace cocostudio
