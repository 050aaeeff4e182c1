/*
 * Plays, queues and cross-fades animations on tracks and reports what happens on them to
 * listeners. Calls that change a track relink its entries and put notices in a queue; drain then
 * hands these out once the tracks are consistent again. Entries are raw pointers owned by their
 * track until they are put in _disposed, and they are deleted when the outermost drain ends, so a
 * listener can still use the entry it was given. update moves the clocks and switches entries,
 * while apply just reads them to pose the skeleton.
 */
#include "spine/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "spine/Skeleton.h"

namespace spine {

namespace {

// How many passes of a looping animation one update reports the event keys
// of, at most: a huge step must not stall the game.
constexpr double kMaxReportedPasses = 100;

// Whole passes, as the loop count: trunc(time / end), at most INT_MAX.
int passes(double time, double end) {
    // The comparison is made in double because converting a value beyond int's range is undefined.
    // A time of 5 over an end of 2 gives 2.
    const double count = std::trunc(time / end);
    return count < static_cast<double>(INT_MAX) ? static_cast<int>(count) : INT_MAX;
}

// Frees the entries of one track (the playing one, the one it mixes over and
// those queued) at once.
void destroyTrack(TrackEntry* current) {
    // The entry mixed over is not on the next chain from current, so it is deleted apart. It has
    // no previous of its own, as setCurrent cuts that link when an entry is replaced.
    delete current->previous;
    while (current) {
        TrackEntry* next = current->next;
        delete current;
        current = next;
    }
}

} // namespace

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration) {
    // The pair is ordered: a mix from A to B says nothing about B to A. Setting a pair again
    // overwrites its duration.
    _mixes[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto found = _mixes.find({from, to});
    // A stored 0 counts as found, so a pair can switch at once even when the default is longer.
    return found == _mixes.end() ? defaultMix : found->second;
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : _data(std::move(data)) {}

AnimationState::~AnimationState() {
    for (TrackEntry* entry : tracks)
        if (entry) destroyTrack(entry);
    for (TrackEntry* entry : _disposed) delete entry;
}

TrackEntry* AnimationState::newEntry(int trackIndex, Animation* animation, bool loop) {
    auto* entry = new TrackEntry();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop;
    entry->endTime = animation->duration;
    return entry;
}

// Nothing is freed here, so pending notices can still name the entry. It must be filed once only,
// or it would be deleted twice.
void AnimationState::dispose(TrackEntry* entry) { _disposed.push_back(entry); }

void AnimationState::disposeQueue(TrackEntry* entry) {
    for (; entry; entry = entry->next) dispose(entry);
}

void AnimationState::notify(TrackEntry* entry, EventType type, Event* event, int loopCount) {
    _notices.push_back({entry, type, event, loopCount});
}

void AnimationState::drain() {
    // Also when a C++ listener throws: the depth must come down.
    struct Depth {
        AnimationState& state;
        explicit Depth(AnimationState& s) : state(s) { ++state._drainDepth; }
        ~Depth() {
            // A nested drain, started by a listener that called back into the state, leaves the
            // freeing to the outer one, which may still read the entry it is reporting.
            if (--state._drainDepth > 0) return;
            std::vector<TrackEntry*> dead;
            dead.swap(state._disposed);
            for (TrackEntry* entry : dead) delete entry;
        }
    } depth(*this);
    while (!_notices.empty()) {
        // Copied and popped before any call, since a listener's nested drain empties this same
        // queue.
        const Notice notice = _notices.front();
        _notices.pop_front();
        TrackEntry* entry = notice.entry;
        const int track = entry->trackIndex;
        // Copies: a listener may replace itself while it runs.
        if (Listener call = listener) call(track, notice.type, entry, notice.event, notice.loopCount);
        switch (notice.type) {
        case EventType::Start:
            if (StartListener call = entry->startListener) call(track);
            break;
        case EventType::End:
            if (EndListener call = entry->endListener) call(track);
            break;
        case EventType::Complete:
            if (CompleteListener call = entry->completeListener) call(track, notice.loopCount);
            break;
        case EventType::Event:
            if (EventListener call = entry->eventListener) call(track, notice.event);
            break;
        }
    }
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* current, TrackEntry* entry) {
    if (current) {
        // Queued ahead of the Start below, so listeners hear the old entry end before the new one
        // begins.
        notify(current, EventType::End);
        // An entry it still mixed over goes now.
        if (TrackEntry* older = current->previous) {
            current->previous = nullptr;
            dispose(older);
        }
        // At most two entries are mixed on a track. If C replaces B while B still mixes in over A,
        // A is dropped and C mixes in over B alone.
        const float mix = _data->getMix(current->animation, entry->animation);
        if (mix > 0) {
            entry->previous = current;
            entry->mixDuration = mix;
            current->next = entry;
        } else {
            dispose(current);
        }
    }
    tracks[static_cast<std::size_t>(trackIndex)] = entry;
    notify(entry, EventType::Start);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, Animation* animation, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks || !animation) return nullptr;
    if (static_cast<std::size_t>(trackIndex) >= tracks.size()) tracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    TrackEntry* current = tracks[static_cast<std::size_t>(trackIndex)];
    if (current) {
        // The queue must go before setCurrent, which may overwrite current->next and so lose the
        // entries behind it. They never started, so they get no End.
        disposeQueue(current->next);
        current->next = nullptr;
    }
    setCurrent(trackIndex, current, newEntry(trackIndex, animation, loop));
    drain();
    // The new entry, unless a listener has replaced it already.
    return getCurrent(trackIndex);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, Animation* animation, bool loop, float delay) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks || !animation) return nullptr;
    if (static_cast<std::size_t>(trackIndex) >= tracks.size()) tracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    TrackEntry* last = tracks[static_cast<std::size_t>(trackIndex)];
    TrackEntry* entry = newEntry(trackIndex, animation, loop);
    if (!last) {
        setCurrent(trackIndex, nullptr, entry);
        drain();
        return getCurrent(trackIndex);
    }
    while (last->next) last = last->next;
    // At the end of the entry before, moved by a delay of 0 or less (NaN
    // counts as 0).
    if (!(delay > 0)) delay = std::max(0.0f, last->endTime + (std::isnan(delay) ? 0.0f : delay));
    // With an entry before it of 2 seconds, a delay of -0.5 has become 1.5 here and one of -3 has
    // become 0. For a looping entry the end is that of its first pass.
    entry->delay = delay;
    last->next = entry;
    return entry;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::clearTrack(int trackIndex) {
    TrackEntry* current = getCurrent(trackIndex);
    if (!current) return;
    // Emptied before the listeners run, so one that starts an animation on this track from its End
    // call finds a free slot.
    tracks[static_cast<std::size_t>(trackIndex)] = nullptr;
    notify(current, EventType::End);
    if (current->previous) dispose(current->previous);
    disposeQueue(current);
    drain();
}

void AnimationState::clearTracks() {
    // No listener runs inside this loop, as notify just queues; one that added a track could
    // reallocate the vector under the reference.
    for (TrackEntry*& current : tracks) {
        if (!current) continue;
        notify(current, EventType::End);
        if (current->previous) dispose(current->previous);
        disposeQueue(current);
        current = nullptr;
    }
    drain();
}

void AnimationState::reportTime(TrackEntry* entry) {
    const float from = entry->lastTime, to = entry->time;
    // Moved even when nothing is reported, so after a clock is set back, later events are counted
    // from the earlier time.
    entry->lastTime = to;
    if (!(to > from) || !std::isfinite(to)) return;
    const double end = entry->endTime;
    const bool looping = entry->loop && end > 0;
    if (EventTimeline* keys = entry->animation->eventTimeline) {
        auto reportPass = [&](double pass) {
            for (Event& event : keys->events) {
                // The range leaves out its start and includes its end, so a key on the border of
                // two updates is reported once. With an end of 2 and a key at 0.5, a step from 1.9
                // to 2.6 tries 0.5 and 2.5 and reports the second. The initial lastTime of -1 lets
                // a key at 0 count.
                const double at = pass * end + event.time;
                if (from < at && at <= to) notify(entry, EventType::Event, &event);
            }
        };
        // Each pass the range touches; of a step over more than
        // kMaxReportedPasses passes, the one it leaves and the one it ends in.
        const double firstPass = looping ? std::floor(std::max(from, 0.0f) / end) : 0;
        const double lastPass = looping ? std::floor(to / end) : 0;
        if (lastPass - firstPass < kMaxReportedPasses) {
            for (double pass = firstPass; pass <= lastPass; ++pass) reportPass(pass);
        } else {
            reportPass(firstPass);
            reportPass(lastPass);
        }
    }
    if (end <= 0) {
        // An animation without length completes once, on the first report, when lastTime is still
        // -1.
        if (from < 0) notify(entry, EventType::Complete, nullptr, 1);
    } else if (looping ? std::floor(to / end) > std::floor(std::max(from, 0.0f) / end) : from < end && to >= end) {
        // One notice covers the whole step and carries the total count: a loop of 2 seconds going
        // from 1.5 to 6.5 gives a single Complete with 3.
        notify(entry, EventType::Complete, nullptr, passes(to, end));
    }
}

void AnimationState::update(float delta) {
    delta *= timeScale;
    // A NaN or infinite step is dropped whole, as it would stay in the clocks from then on.
    if (!std::isfinite(delta)) return;
    for (std::size_t track = 0; track < tracks.size(); ++track) {
        TrackEntry* current = tracks[track];
        if (!current) continue;
        current->time += delta * current->timeScale;
        if (TrackEntry* previous = current->previous) {
            previous->time += delta * previous->timeScale;
            // The mix runs on the state's time scale, not the entry's, so slowing an entry does
            // not stretch its fade. The entry fading out keeps moving but reports no events.
            current->mixTime += delta;
            if (current->mixTime >= current->mixDuration) {
                current->previous = nullptr;
                previous->next = nullptr;
                dispose(previous);
            }
        }
        // Comes before the switch below, so the last events and the Complete of an entry precede
        // its End.
        reportTime(current);
        // Queued entries whose time has come, the time past it carried over.
        while (current->next && current->time >= current->next->delay) {
            TrackEntry* next = current->next;
            // At time 2.3 with a delay of 2, the next entry starts at 0.3, and its report then
            // covers keys from 0 to 0.3. Short entries can be passed through several at a time.
            const float carried = current->time - next->delay;
            setCurrent(static_cast<int>(track), current, next);
            next->time = carried;
            current = next;
            reportTime(current);
        }
    }
    // Listeners may resize tracks or retire entries, so they run after the loop has let go of its
    // pointers.
    drain();
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const TrackEntry* current : tracks) {
        if (!current) continue;
        float alpha = 1;
        if (const TrackEntry* previous = current->previous) {
            // The outgoing pose goes on at full strength first, and the new one is laid over it by
            // its share of the mix: 0.1 of 0.4 seconds gives an alpha of 0.25.
            previous->animation->apply(skeleton, previous->time, previous->loop, 1);
            if (current->mixDuration > 0) alpha = std::min(1.0f, current->mixTime / current->mixDuration);
        }
        current->animation->apply(skeleton, current->time, current->loop, alpha);
    }
}

} // namespace spine
