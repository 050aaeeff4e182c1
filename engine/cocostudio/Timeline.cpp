/*
 * Plays timelines of key frames against a clock. ActionTimeline::step turns elapsed time into
 * whole frames, advance moves one frame at a time and steps each timeline there, and the timeline
 * enters the key frames it reaches and tweens from the latest one. Jumps take another path, jumpTo
 * and gotoFrame, which set values without entering frames. Events and callbacks can run game code
 * in the middle of this, so _moves records that the action was moved and _currentKey is reset when
 * frames change; the loops compare both and give up when they differ.
 */
#include "cocostudio/Timeline.h"

#include <algorithm>
#include <cmath>

#include "2d/Node.h"
#include "base/Console.h"
#include "base/KeepAlive.h"

using cocos2d::KeepAlive;
using cocos2d::Node;

namespace cocostudio {
namespace timeline {

// --- Timeline ------------------------------------------------------------------

Timeline::~Timeline() {
    // Frames kept elsewhere no longer point here.
    for (Frame* frame : std::vector<Frame*>(_members)) frame->setTimeline(nullptr);
    setActionTimeline(nullptr);
    cocos2d::safeRelease(_node);
}

void Timeline::addFrame(Frame* frame) { insertFrame(frame, static_cast<int>(_frames.size())); }

// The index is a place in the list, not a time, and is clamped: -1 inserts at the front, a large
// one at the end. Nothing is sorted, so callers must keep the frames in rising frame index, which
// keyFrameAt relies on.
void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame) return;
    const auto size = static_cast<int>(_frames.size());
    _frames.insert(std::clamp(index, 0, size), frame);
    frame->setTimeline(this);
    frame->setNode(_node);
    // Positions may have shifted, so the remembered one is void. This also ends a walk under way
    // in stepToFrame.
    _currentKey = -1;
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) return;
    KeepAlive<Frame> keep(frame);
    _frames.eraseObject(frame);
    // The frame may be listed a second time or belong to another timeline by now; the link is cut
    // only when neither holds.
    if (frame->getTimeline() == this && !_frames.contains(frame)) frame->setTimeline(nullptr);
    _currentKey = -1;
}

void Timeline::setNode(Node* node) {
    cocos2d::retainAssign(_node, node);
    for (Frame* frame : _frames) frame->setNode(node);
}

// Updates only the back links; the list an action plays, _timelines, is changed by addTimeline and
// removeTimeline.
void Timeline::setActionTimeline(ActionTimeline* action) {
    if (_actionTimeline == action) return;
    if (_actionTimeline) {
        auto& members = _actionTimeline->_members;
        if (auto found = std::find(members.begin(), members.end(), this); found != members.end()) members.erase(found);
    }
    _actionTimeline = action;
    if (_actionTimeline) _actionTimeline->_members.push_back(this);
}

// Finds the last key frame at or before frameIndex. With keys at 5, 10 and 20, frame 15 gives 1,
// frame 30 gives 2 and frame 3 gives -1. Of several keys at one index the last wins.
int Timeline::keyFrameAt(int frameIndex) const {
    int key = -1;
    for (int i = 0; i < static_cast<int>(_frames.size()); ++i) {
        // The negative test must come first: as unsigned, -1 would become the largest index and
        // match every key.
        if (frameIndex < 0 || _frames.at(i)->getFrameIndex() > static_cast<unsigned>(frameIndex)) break;
        key = i;
    }
    return key;
}

Frame* Timeline::frameAfter(int key) const {
    return key + 1 < static_cast<int>(_frames.size()) ? _frames.at(key + 1) : nullptr;
}

void Timeline::tweenAt(int key, int frameIndex) {
    if (key < 0 || key >= static_cast<int>(_frames.size())) return;
    Frame* from = _frames.at(key);
    Frame* to = frameAfter(key);
    // The last key has nothing to tween to, and two keys at one index would make the span zero.
    if (!to || to->getFrameIndex() <= from->getFrameIndex()) return;
    const double span = static_cast<double>(to->getFrameIndex()) - from->getFrameIndex();
    // Between keys at 10 and 20, frame 15 gives 5 / 10 = 0.5. The subtraction is done in double
    // because unsigned values would wrap below zero.
    const double done = static_cast<double>(frameIndex) - from->getFrameIndex();
    KeepAlive<Frame> keep(from);
    from->apply(static_cast<float>(done / span));
}

void Timeline::gotoFrame(int frameIndex) {
    if (_frames.empty()) return;
    KeepAlive<Timeline> keep(this);
    // Before the first key a jump shows the first key's value, whereas stepToFrame leaves the node
    // alone there.
    const int key = std::max(keyFrameAt(frameIndex), 0);
    _currentKey = key;
    Frame* frame = _frames.at(key);
    KeepAlive<Frame> keepFrame(frame);
    frame->arrive(frameAfter(key));
    if (_currentKey == key) tweenAt(key, frameIndex);
}

void Timeline::stepToFrame(int frameIndex) {
    KeepAlive<Timeline> keep(this);
    const int key = keyFrameAt(frameIndex);
    if (key < 0) return;
    if (key != _currentKey) {
        // Entering may run the game's code, which may change the frames: each
        // frame is looked up again, and a change ends the walk.
        const int from = _currentKey >= 0 && _currentKey < key ? _currentKey + 1 : key;
        // Coming from key 1 to key 4, the walk covers 2 and 3, entered only if they ask for it
        // when passed, and then 4. With no current key, or when going back, only the key itself is
        // entered. The new key is stored before the walk so that a reset during it shows.
        _currentKey = key;
        for (int i = from; i <= key && _currentKey == key && i < static_cast<int>(_frames.size()); ++i) {
            Frame* frame = _frames.at(i);
            if (i < key && !frame->isEnterWhenPassed()) continue;
            KeepAlive<Frame> keepFrame(frame);
            frame->onEnter(frameAfter(i), frameIndex);
        }
        if (_currentKey != key) return;
    }
    tweenAt(key, frameIndex);
}

Timeline* Timeline::clone() {
    Timeline* copy = Timeline::create();
    if (!copy) return nullptr;
    copy->_actionTag = _actionTag;
    // The walk goes over a copy that retains the frames. The node is not passed on: the cloned
    // frames change nothing until setNode is called on the new timeline.
    for (Frame* frame : cocos2d::Vector<Frame*>(_frames))
        if (Frame* frameCopy = frame->clone()) copy->addFrame(frameCopy);
    return copy;
}

// --- ActionTimelineData ----------------------------------------------------------

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    ActionTimelineData* data = createAutoreleased<ActionTimelineData>();
    if (data) data->init(actionTag);
    return data;
}

// --- ActionTimeline ----------------------------------------------------------------

ActionTimeline::~ActionTimeline() {
    // setActionTimeline erases from _members, so the loop needs its own copy of the list.
    for (Timeline* timeline : std::vector<Timeline*>(_members)) timeline->setActionTimeline(nullptr);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    // A timeline made in code has no length until it is given one, and the
    // range it would play then ends at frame 0: it stands still, which a
    // game would otherwise see only as nothing happening.
    if (_duration <= 0)
        cocos2d::log("ActionTimeline: gotoFrameAndPlay(%d) plays nothing: the duration is %d (setDuration gives it)",
                     startIndex, _duration);
    gotoFrameAndPlay(startIndex, _duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    _startFrame = startIndex;
    _endFrame = endIndex;
    _loop = loop;
    _playing = true;
    // Tells an advance that is still running, further up the call stack, that its position no
    // longer counts.
    ++_moves;
    // std::clamp needs its bounds in order, hence the max. A range of 10 to 5 jumps to 10, and
    // step then plays nothing.
    jumpTo(std::clamp(currentFrameIndex, startIndex, std::max(startIndex, endIndex)));
    // The first step reaches the frame jumped to: its events and callbacks
    // fire then, as at every round.
    _enterCurrent = true;
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = startIndex;
    stopPlaying();
    jumpTo(startIndex);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) return;
    // Unlike gotoFrameAndPlay, this does not enter the frame jumped to: after setCurrentFrame(12)
    // in a range of 10 to 20, the next frame played is 13.
    ++_moves;
    jumpTo(frameIndex);
}

void ActionTimeline::jumpTo(int frameIndex) {
    KeepAlive<ActionTimeline> keep(this);
    _currentFrame = frameIndex;
    _elapsed = 0.0f;
    // Cleared for every jump; gotoFrameAndPlay sets it again and must do so after this call.
    _enterCurrent = false;
    for (Timeline* timeline : cocos2d::Vector<Timeline*>(_timelines)) timeline->gotoFrame(frameIndex);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline || _timelines.contains(timeline)) return;
    _timelines.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelines.contains(timeline)) return;
    KeepAlive<Timeline> keep(timeline);
    _timelines.eraseObject(timeline);
    // The timeline may have been added to another action since, whose link must stay.
    if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& animationInfo) {
    // An entry of the same name is replaced whole, its end callback included.
    _animationInfos[animationInfo.name] = animationInfo;
}

void ActionTimeline::removeAnimationInfo(std::string animationName) { _animationInfos.erase(animationName); }

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) {
    return _animationInfos.count(animationName) != 0;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) {
    auto found = _animationInfos.find(animationName);
    return found == _animationInfos.end() ? AnimationInfo() : found->second;
}

void ActionTimeline::play(std::string animationName, bool loop) {
    auto found = _animationInfos.find(animationName);
    if (found == _animationInfos.end()) return;
    gotoFrameAndPlay(found->second.startIndex, found->second.endIndex, loop);
}

void ActionTimeline::setAnimationEndCallFunc(const std::string animationName, std::function<void()> func) {
    auto found = _animationInfos.find(animationName);
    // With an unknown name the function is dropped, so the animation info has to be added first.
    if (found != _animationInfos.end()) found->second.clipEndCallBack = std::move(func);
}

void ActionTimeline::addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func) {
    _frameEndCallFuncs[frameIndex][funcKey] = std::move(func);
}

void ActionTimeline::removeFrameEndCallFunc(int frameIndex, const std::string& funcKey) {
    auto found = _frameEndCallFuncs.find(frameIndex);
    if (found == _frameEndCallFuncs.end()) return;
    found->second.erase(funcKey);
    if (found->second.empty()) _frameEndCallFuncs.erase(found);
}

void ActionTimeline::removeFrameEndCallFuncs(int frameIndex) { _frameEndCallFuncs.erase(frameIndex); }

// A callback is called through a copy: the game may replace or clear it
// while it runs, and the copy keeps what it holds alive until it returns.

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (!_frameEventListener) return;
    std::function<void(Frame*)> listener = _frameEventListener;
    KeepAlive<Frame> keep(frame);
    listener(frame);
}

// Calls the callbacks of one frame and returns false if any of them moved the action. The
// remaining callbacks still run after such a move.
bool ActionTimeline::fireFrameEnd(int frameIndex) {
    const unsigned moves = _moves;
    auto frame = _frameEndCallFuncs.find(frameIndex);
    if (frame == _frameEndCallFuncs.end()) return true;
    std::vector<std::string> keys;
    // The keys are collected first and each is looked up again before its call, since a callback
    // may add or remove others: removed ones are skipped, and new keys wait for the next time.
    for (const auto& entry : frame->second) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        frame = _frameEndCallFuncs.find(frameIndex);
        if (frame == _frameEndCallFuncs.end()) break;
        auto callback = frame->second.find(key);
        if (callback == frame->second.end() || !callback->second) continue;
        std::function<void()> call = callback->second;
        call();
    }
    return _moves == moves;
}

// Plays one frame: timelines first, then frame-end callbacks, and at the end of the range the
// last-frame listener and the clip ends. Returns whether step may go on to another frame.
bool ActionTimeline::advance() {
    const unsigned moves = _moves;
    // The frame jumped to, the start again after the end (only looping gets
    // past it), or the next one.
    const bool fresh = _enterCurrent || _currentFrame >= _endFrame;
    // For a looping range of 10 to 12 started at 10, the frames played are 10, 11, 12, 10 and so
    // on; the first 10 comes from _enterCurrent.
    if (!_enterCurrent) _currentFrame = _currentFrame >= _endFrame ? _startFrame : _currentFrame + 1;
    _enterCurrent = false;
    for (Timeline* timeline : cocos2d::Vector<Timeline*>(_timelines)) {
        // Forgetting the key makes stepToFrame enter it again. Otherwise a timeline with a single
        // key would fire its event in the first round only.
        if (fresh) timeline->_currentKey = -1;
        timeline->stepToFrame(_currentFrame);
        if (_moves != moves) return false;
    }
    if (!fireFrameEnd(_currentFrame)) return false;
    if (_currentFrame < _endFrame) return true;
    if (_lastFrameListener) {
        std::function<void()> listener = _lastFrameListener;
        listener();
        if (_moves != moves) return false;
    }
    // Copied out before any call, because a callback may change _animationInfos while it would be
    // walked.
    std::vector<std::function<void()>> clipEnds;
    for (const auto& [name, info] : _animationInfos)
        if (info.startIndex == _startFrame && info.endIndex == _endFrame && info.clipEndCallBack)
            clipEnds.push_back(info.clipEndCallBack);
    for (const auto& clipEnd : clipEnds) {
        clipEnd();
        if (_moves != moves) return false;
    }
    // Reached only if no callback moved the action, so an animation started from an end callback
    // is not stopped here.
    if (!_loop) stopPlaying();
    return _playing;
}

void ActionTimeline::step(float delta) {
    if (!_playing || _endFrame < _startFrame) return;
    KeepAlive<ActionTimeline> keep(this);
    _elapsed += delta * _timeSpeed;
    if (!(_elapsed >= 0.0f)) _elapsed = 0.0f;  // a negative or NaN speed stands still
    // A long frame (or a huge time speed) plays at most one round of the
    // range, and never more than kMostFramesAStep frames.
    const double frames = std::floor(static_cast<double>(_elapsed) / kFrameInterval);
    // Both ends count: 10 to 19 is ten frames. Working in double keeps a very wide range from
    // overflowing int.
    const double most = std::min(static_cast<double>(_endFrame) - _startFrame + 1.0, double{kMostFramesAStep});
    const int count = static_cast<int>(std::min(frames, most));
    // Two and a half intervals play two frames and keep the half for the next step; above the
    // limit the rest is dropped, so there is no catching up. This is set before the loop so that a
    // jump made during it keeps its own reset to zero.
    _elapsed = frames > most ? 0.0f : static_cast<float>(_elapsed - frames * kFrameInterval);
    for (int i = 0; i < count && _playing; ++i)
        if (!advance()) break;
}

void ActionTimeline::stop() {
    // Makes an advance in progress give up when a callback stops the action.
    ++_moves;
    Action::stop();
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = ActionTimeline::create();
    if (!copy) return nullptr;
    copy->_duration = _duration;
    copy->_timeSpeed = _timeSpeed;
    // Rebuilt from name and range alone, so the clip-end callback stays behind. The listeners,
    // frame-end callbacks and playing position are not copied either.
    for (const auto& [name, info] : _animationInfos) copy->_animationInfos[name] = AnimationInfo(info.name, info.startIndex, info.endIndex);
    for (Timeline* timeline : _timelines)
        if (Timeline* timelineCopy = timeline->clone()) copy->addTimeline(timelineCopy);
    return copy;
}

}  // namespace timeline
}  // namespace cocostudio
