/*
 * Drives a skeleton from an animation state and passes the state's reports on to listeners.
 * Setting skeleton data creates a fresh state whose callback leads to onAnimationStateEvent;
 * update then advances that state, poses the skeleton with it and computes the world transforms.
 * Calls during which listeners may run first take a hold on the node and a local share of the
 * state, since a listener may release the one or replace the other. Without skeleton data _state
 * is null, and playback calls do nothing.
 */
#include "spine/SkeletonAnimation.h"

#include "base/Console.h"
#include "base/KeepAlive.h"

namespace spine {

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                     float scale) {
    auto* node = new SkeletonAnimation(skeletonDataFile, atlasFile, scale);
    // The constructor cannot return a failure, so a missing state stands for a failed load;
    // release then drops the only reference and the node is destroyed.
    if (!node->_state) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    // Virtual calls made while this body runs reach this class's setSkeletonData, which calls made
    // during the base constructor would not, so the load is started here.
    SkeletonAnimation::initWithFile(skeletonDataFile, atlasFile, scale);
}

SkeletonAnimation::~SkeletonAnimation() {
    // Entries that end with the node tell no one.
    if (_state) _state->listener = nullptr;
}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<SkeletonData> skeletonData) {
    // A running update may still share the old state, whose callback holds a bare this; detaching
    // it first keeps its later reports from reaching the node.
    if (_state) _state->listener = nullptr;
    SkeletonRenderer::setSkeletonData(skeletonData);
    _state = std::make_shared<AnimationState>(std::make_shared<AnimationStateData>(std::move(skeletonData)));
    _state->listener = [this](int trackIndex, EventType type, TrackEntry*, Event* event, int loopCount) {
        onAnimationStateEvent(trackIndex, type, event, loopCount);
    };
}

void SkeletonAnimation::update(float delta) {
    if (!_state) return;
    cocos2d::KeepAlive<SkeletonAnimation> hold(this);
    // A listener may re-initialise the node: these stay alive until done.
    std::shared_ptr<AnimationState> state = _state;
    std::shared_ptr<Skeleton> skeleton = _skeleton;
    // The scaled time feeds both clocks: a delta of 0.02 at a time scale of 0.5 advances the
    // skeleton and the state by 0.01 each.
    delta *= _timeScale;
    skeleton->update(delta);
    state->update(delta);
    state->apply(*skeleton);
    // Comes last, because timelines change local bone values only and the matrices are derived
    // from those.
    skeleton->updateWorldTransform();
}

Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    Animation* animation = _data->findAnimation(name);
    if (!animation) cocos2d::log("Spine: Animation not found: %s", name.c_str());
    return animation;
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    if (!_state) return;
    // Both names are looked up before the test, so two unknown names give two log lines.
    Animation* from = findAnimation(fromAnimation);
    Animation* to = findAnimation(toAnimation);
    if (from && to) _state->getData()->setMix(from, to, duration);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (!_state) return nullptr;
    Animation* animation = findAnimation(name);
    if (!animation) return nullptr;
    cocos2d::KeepAlive<SkeletonAnimation> hold(this);
    std::shared_ptr<AnimationState> state = _state;
    TrackEntry* entry = state->setAnimation(trackIndex, animation, loop);
    return handedOut(state, entry);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (!_state) return nullptr;
    Animation* animation = findAnimation(name);
    if (!animation) return nullptr;
    cocos2d::KeepAlive<SkeletonAnimation> hold(this);
    std::shared_ptr<AnimationState> state = _state;
    TrackEntry* entry = state->addAnimation(trackIndex, animation, loop, delay);
    return handedOut(state, entry);
}

// With one owner plus the caller's hold the count is 2 and the entry is returned. If a listener
// made that owner let go, the count is 1 and the result is null, as the node goes when the hold
// ends.
TrackEntry* SkeletonAnimation::handedOut(const std::shared_ptr<AnimationState>& state, TrackEntry* entry) const {
    // Nothing of a state a listener has replaced, or of a node only the
    // call still holds, outlives the call.
    return state == _state && getReferenceCount() > 1 ? entry : nullptr;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) { return _state ? _state->getCurrent(trackIndex) : nullptr; }

void SkeletonAnimation::clearTracks() {
    if (!_state) return;
    cocos2d::KeepAlive<SkeletonAnimation> hold(this);
    std::shared_ptr<AnimationState> state = _state;
    state->clearTracks();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (!_state) return;
    cocos2d::KeepAlive<SkeletonAnimation> hold(this);
    std::shared_ptr<AnimationState> state = _state;
    state->clearTrack(trackIndex);
}

// A null entry is accepted, so the result of setAnimation or addAnimation can be passed on without
// a check.
void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, const StartListener& listener) {
    if (entry) entry->startListener = listener;
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, const EndListener& listener) {
    if (entry) entry->endListener = listener;
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, const CompleteListener& listener) {
    if (entry) entry->completeListener = listener;
}

void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, const EventListener& listener) {
    if (entry) entry->eventListener = listener;
}

void SkeletonAnimation::onAnimationStateEvent(int trackIndex, EventType type, Event* event, int loopCount) {
    // Copies: a listener may replace itself while it runs.
    switch (type) {
    case EventType::Start:
        if (StartListener call = _startListener) call(trackIndex);
        break;
    case EventType::End:
        if (EndListener call = _endListener) call(trackIndex);
        break;
    case EventType::Complete:
        if (CompleteListener call = _completeListener) call(trackIndex, loopCount);
        break;
    case EventType::Event:
        if (EventListener call = _eventListener) call(trackIndex, event);
        break;
    }
}

void SkeletonAnimation::onTrackEntryEvent(int trackIndex, EventType type, Event* event, int loopCount) {
    // Picks whichever entry is current on the track at this moment. Its function is copied before
    // the call, because the listener may clear the track and with it the entry that stores the
    // function.
    TrackEntry* entry = getCurrent(trackIndex);
    if (!entry) return;
    switch (type) {
    case EventType::Start:
        if (StartListener call = entry->startListener) call(trackIndex);
        break;
    case EventType::End:
        if (EndListener call = entry->endListener) call(trackIndex);
        break;
    case EventType::Complete:
        if (CompleteListener call = entry->completeListener) call(trackIndex, loopCount);
        break;
    case EventType::Event:
        if (EventListener call = entry->eventListener) call(trackIndex, event);
        break;
    }
}

} // namespace spine
