#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "spine/SkeletonData.h"

namespace spine {

class Skeleton;

enum class EventType { Start = 0, End = 1, Complete = 2, Event = 3 };

using StartListener = std::function<void(int trackIndex)>;
using EndListener = std::function<void(int trackIndex)>;
using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
using EventListener = std::function<void(int trackIndex, Event* event)>;

// An animation playing, queued or mixing out on a track. Times are in
// seconds of the entry's own clock (its time scale applied).
struct TrackEntry {
    Animation* animation = nullptr;
    // The entry queued to play after this one; while this one mixes out,
    // the entry that replaced it.
    TrackEntry* next = nullptr;
    // The entry this one mixes in over, while the mix lasts.
    TrackEntry* previous = nullptr;
    int trackIndex = 0;
    bool loop = false;
    // Of a queued entry: the time of the entry before it at which it starts.
    float delay = 0;
    float time = 0;
    // The time up to which the entry's events and completions were
    // reported; -1 before its first update.
    float lastTime = -1;
    // The animation's duration: one pass.
    float endTime = 0;
    float timeScale = 1;
    // Mixing in over `previous`: the time mixed so far, out of the whole.
    float mixTime = 0;
    float mixDuration = 0;

    // Called for this entry only, after the state's listener.
    StartListener startListener;
    EndListener endListener;
    CompleteListener completeListener;
    EventListener eventListener;
};

// The mix durations between pairs of animations of one skeleton.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<SkeletonData> skeletonData) : _skeletonData(std::move(skeletonData)) {}

    void setMix(const Animation* from, const Animation* to, float duration);
    // The pair's duration, else the default.
    float getMix(const Animation* from, const Animation* to) const;

    SkeletonData* getSkeletonData() const { return _skeletonData.get(); }

    float defaultMix = 0;

private:
    std::shared_ptr<SkeletonData> _skeletonData;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

// Animations on numbered tracks, applied to a skeleton in track order.
//
// Notices (an entry starting, ending, completing a pass, an event key
// crossed) go to `listener` in the order they happened, before the call that
// caused them returns: setAnimation, addAnimation on an empty track,
// clearTrack and clearTracks give theirs at once, update those of the time
// it advanced. A listener may call back into the state: the notices of that
// call follow those still pending, and are all given before it returns.
// Entries that end are freed only once every listener call has returned.
class AnimationState {
public:
    // Track indexes from 0 up to kMaxTracks - 1 are used; others are refused.
    static constexpr int kMaxTracks = 256;

    explicit AnimationState(std::shared_ptr<AnimationStateData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track by `delta` seconds (times the time scales): ends
    // mixes that are done, reports the event keys and completions of the
    // time passed and starts queued entries whose delay has come.
    void update(float delta);
    // Poses the skeleton: each track's entry, mixed in over the entry it
    // replaced for as long as their mix lasts.
    void apply(Skeleton& skeleton) const;

    // Plays the animation on the track now, in place of what it played and
    // had queued. Null for an index out of range or a null animation.
    TrackEntry* setAnimation(int trackIndex, Animation* animation, bool loop);
    // Queues the animation behind the track's last entry: it starts when
    // that entry's time reaches `delay`, or its end plus `delay` for a
    // delay of 0 or less; on an empty track it plays at once.
    TrackEntry* addAnimation(int trackIndex, Animation* animation, bool loop, float delay);
    // The playing entry; null for an empty track or an index out of range.
    TrackEntry* getCurrent(int trackIndex) const;
    void clearTrack(int trackIndex);
    void clearTracks();

    AnimationStateData* getData() const { return _data.get(); }
    const std::shared_ptr<AnimationStateData>& getDataShared() const { return _data; }

    using Listener = std::function<void(int trackIndex, EventType type, TrackEntry* entry, Event* event, int loopCount)>;
    Listener listener;

    float timeScale = 1;
    // One slot per track used so far; null where a track is empty.
    std::vector<TrackEntry*> tracks;

private:
    struct Notice {
        TrackEntry* entry;
        EventType type;
        Event* event;
        int loopCount;
    };

    TrackEntry* newEntry(int trackIndex, Animation* animation, bool loop);
    // Makes `entry` the track's current entry after `current` (which may be
    // null), mixing over it when their mix has a duration.
    void setCurrent(int trackIndex, TrackEntry* current, TrackEntry* entry);
    // Frees the entry and the entries queued behind it once no listener runs.
    void disposeQueue(TrackEntry* entry);
    void dispose(TrackEntry* entry);
    // Notices for the entry's time from lastTime to time.
    void reportTime(TrackEntry* entry);
    void notify(TrackEntry* entry, EventType type, Event* event = nullptr, int loopCount = 0);
    void drain();

    std::shared_ptr<AnimationStateData> _data;
    std::deque<Notice> _notices;
    std::vector<TrackEntry*> _disposed;
    // Drains running; entries are freed when the outermost one ends.
    int _drainDepth = 0;
};

} // namespace spine
