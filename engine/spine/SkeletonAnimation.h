#pragma once

#include <memory>
#include <string>

#include "spine/AnimationState.h"
#include "spine/SkeletonRenderer.h"

namespace spine {

// A skeleton node that plays animations on numbered tracks (from 0) and
// tells its listeners how they progress:
// - start, when an entry becomes a track's current one: inside setAnimation
//   and addAnimation on an empty track, or inside update when a queued
//   entry's delay has come;
// - end, when the current entry is replaced (setAnimation, a queued entry
//   starting) or cleared (clearTrack, clearTracks), before that call returns;
// - complete, inside update, when the track's time passes the end of the
//   animation, with the loop count trunc(track time / end time);
// - event, inside update, once for each event key the time passed crossed,
//   in time order.
// The node's update holds the node (and its skeleton and state) while the
// listeners run, so a listener may re-initialise or release it.
class SkeletonAnimation : public SkeletonRenderer {
public:
    // An autoreleased node, or null when the files do not load.
    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1);

    SkeletonAnimation();
    SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    ~SkeletonAnimation() override;

    // Advances the state by `delta` times the time scale, applies it to the
    // skeleton and updates the world transforms.
    void update(float delta) override;

    // The mix duration from one animation to another; unknown names are
    // logged and change nothing.
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    // Null, changing nothing, for an unknown animation (logged: "Spine:
    // Animation not found: NAME"), a track index out of range or a node
    // without skeleton.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    // Null without skeleton data.
    AnimationState* getState() const { return _state.get(); }

    // One slot each, for every track; an empty function clears it.
    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    void setEventListener(const EventListener& listener) { _eventListener = listener; }
    const StartListener& getStartListener() const { return _startListener; }
    const EndListener& getEndListener() const { return _endListener; }
    const CompleteListener& getCompleteListener() const { return _completeListener; }
    const EventListener& getEventListener() const { return _eventListener; }

    // Listeners of one entry, called after the node's; null is ignored.
    void setTrackStartListener(TrackEntry* entry, const StartListener& listener);
    void setTrackEndListener(TrackEntry* entry, const EndListener& listener);
    void setTrackCompleteListener(TrackEntry* entry, const CompleteListener& listener);
    void setTrackEventListener(TrackEntry* entry, const EventListener& listener);

    // What the state reports, handed to the node's listeners and to the
    // entry's.
    virtual void onAnimationStateEvent(int trackIndex, EventType type, Event* event, int loopCount);
    virtual void onTrackEntryEvent(int trackIndex, EventType type, Event* event, int loopCount);

protected:
    void setSkeletonData(std::shared_ptr<SkeletonData> skeletonData) override;
    // Looks the animation up, logging when it is not found.
    Animation* findAnimation(const std::string& name) const;
    // What setAnimation and addAnimation return once their listeners ran.
    TrackEntry* handedOut(const std::shared_ptr<AnimationState>& state, TrackEntry* entry) const;

    std::shared_ptr<AnimationState> _state;

private:
    StartListener _startListener;
    EndListener _endListener;
    CompleteListener _completeListener;
    EventListener _eventListener;
};

} // namespace spine
