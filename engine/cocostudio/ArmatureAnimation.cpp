/*
 * Turns elapsed time into bone poses and events for skeleton animations. An animation and its
 * bones' tweens share one clock, which counts frames through an optional blend-in and then a pass,
 * and reports each step through virtual hooks. Starting a movement hands each bone's key frames to
 * its tween. A step then advances the animation, its tweens and any movement list, places the
 * bones, and only then delivers the queued events. Durations must be set before the clock is
 * started, because starting it resets the position but not the length.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "base/Console.h"
#include "base/KeepAlive.h"
#include "cocostudio/Armature.h"

namespace cocostudio {

namespace {

// The length of a frame, in seconds.
constexpr float kFrameTime = 1.0f / 60.0f;
// Events a step may leave for delivery; more are dropped (logged once), so
// a script that plays in a loop between frames does not pile them up.
constexpr std::size_t kMaxPendingEvents = 4096;

float lerp(float from, float to, float t) { return from + (to - from) * t; }
// Rounds to the nearest integer instead of truncating, with halves going away from zero: 0 to 255
// at 0.5 is 127.5 and gives 128.
int lerp(int from, int to, float t) {
    return static_cast<int>(std::lround(lerp(static_cast<float>(from), static_cast<float>(to), t)));
}

// Numbers are interpolated, but the z-order can't be: it stays at the old value until t reaches 1.
// Colour counts as used when either end uses it, so a fade to or from an uncoloured pose still
// shows.
Pose blend(const Pose& from, const Pose& to, float t) {
    Pose out;
    out.x = lerp(from.x, to.x, t);
    out.y = lerp(from.y, to.y, t);
    out.skewX = lerp(from.skewX, to.skewX, t);
    out.skewY = lerp(from.skewY, to.skewY, t);
    out.scaleX = lerp(from.scaleX, to.scaleX, t);
    out.scaleY = lerp(from.scaleY, to.scaleY, t);
    out.zOrder = t < 1.0f ? from.zOrder : to.zOrder;
    out.useColor = from.useColor || to.useColor;
    out.a = lerp(from.a, to.a, t);
    out.r = lerp(from.r, to.r, t);
    out.g = lerp(from.g, to.g, t);
    out.b = lerp(from.b, to.b, t);
    return out;
}

}  // namespace

Pose Pose::of(const BaseData& data) {
    // Positional initialisation: the order must match the field order in Pose, where zOrder and
    // useColor come before a, r, g, b.
    return {data.x,     data.y,       data.skewX,   data.skewY, data.scaleX, data.scaleY, data.zOrder,
            data.isUseColorInfo, data.a, data.r,     data.g,     data.b};
}

void Pose::writeTo(BaseData* data) const {
    data->x = x;
    data->y = y;
    data->skewX = skewX;
    data->skewY = skewY;
    data->scaleX = scaleX;
    data->scaleY = scaleY;
    data->zOrder = zOrder;
    data->isUseColorInfo = useColor;
    data->a = a;
    data->r = r;
    data->g = g;
    data->b = b;
}

// --- ProcessBase ----------------------------------------------------------------

void ProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    // A negative blend-in counts as none, so _inTransition below is set only for a positive length
    // and the division by _durationTo in update is never by zero.
    _durationTo = std::max(durationTo, 0);
    _durationTween = durationTween;
    _loop = loop;
    _tweenEasing = tweenEasing;
    _currentFrame = 0.0f;
    _curFrameIndex = 0;
    _currentPercent = 0.0f;
    _inTransition = _durationTo > 0;
    _transitionFrame = 0.0f;
    // Makes the first advance report -1 as the previous frame, so that an event on key frame 0
    // counts as passed.
    _passStarted = false;
}

void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume() {
    _isPause = false;
    _isPlaying = true;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::update(float dt) {
    if (!_isPlaying || _isPause || _isComplete) return;
    // For example, 0.05 s at scale 2 is 6 frames.
    float frames = dt / kFrameTime * _processScale;
    if (!std::isfinite(frames) || frames <= 0.0f) return;
    if (_inTransition) {
        _transitionFrame += frames;
        if (_transitionFrame < static_cast<float>(_durationTo)) {
            _currentPercent = _transitionFrame / static_cast<float>(_durationTo);
            onTransition(_currentPercent);
            return;
        }
        // What is left of the step goes to the pass.
        frames = _transitionFrame - static_cast<float>(_durationTo);
        // With a blend-in of 5 frames, 3 already done and a step of 4, the total is 7, so the pose
        // lands exactly on the first frame and the pass advances by the remaining 2. With nothing
        // left over, advance still runs with 0 and so opens the pass at frame 0.
        _inTransition = false;
        onTransition(1.0f);
    }
    advance(frames);
}

void ProcessBase::advance(float frames) {
    int previous = _passStarted ? _curFrameIndex : -1;
    _passStarted = true;
    Pass pass = Pass::Within;
    const float duration = static_cast<float>(_rawDuration);
    _currentFrame += frames;
    // A pass without length stays at frame 0: it ends on its first step when not looping, and
    // otherwise goes on without wrapping or ending.
    if (_rawDuration <= 0) {
        _currentFrame = 0.0f;
        if (_loop <= 0) pass = Pass::Ended;
    } else if (_currentFrame >= duration) {
        if (_loop > 0) {
            // Keeps the overshoot so the loop doesn't drift: at frame 8 of 10, a step of 5 gives
            // 13 and lands on 3. A step longer than several passes still reports a single wrap.
            _currentFrame = std::fmod(_currentFrame, duration);
            pass = Pass::Wrapped;
        } else {
            _currentFrame = duration;
            pass = Pass::Ended;
        }
    }
    _curFrameIndex = std::clamp(static_cast<int>(_currentFrame), 0, std::max(_rawDuration, 0));
    _currentPercent = _rawDuration > 0 ? _currentFrame / duration : 1.0f;
    // The flags change before onFrame is called, so the hook already sees a finished process.
    if (pass == Pass::Ended) {
        _isComplete = true;
        _isPlaying = false;
    }
    onFrame(previous, _curFrameIndex, pass);
}

void ProcessBase::gotoFrame(int frameIndex) {
    // With a looping pass of 10 frames, 23 becomes 3, -1 becomes 9 and 10 becomes 0. Without
    // looping, 23 is held at 10 and -1 at 0.
    if (_rawDuration > 0 && _loop > 0) {
        frameIndex %= _rawDuration;
        if (frameIndex < 0) frameIndex += _rawDuration;
    } else {
        frameIndex = std::clamp(frameIndex, 0, std::max(_rawDuration, 0));
    }
    _inTransition = false;
    // The pass counts as started at this frame, so the next step reports it as the previous one
    // and events on the target frame itself stay unfired.
    _passStarted = true;
    _isComplete = false;
    _currentFrame = static_cast<float>(frameIndex);
    _curFrameIndex = frameIndex;
    _currentPercent = _rawDuration > 0 ? _currentFrame / static_cast<float>(_rawDuration) : 1.0f;
    // Shows the frame; its events are not fired (nothing was passed).
    onFrame(frameIndex, frameIndex, Pass::Within);
}

// --- Tween ------------------------------------------------------------------------

Tween* Tween::create(Bone* bone) {
    auto* tween = new (std::nothrow) Tween();
    if (!tween) return nullptr;
    if (!tween->init(bone)) {
        delete tween;
        return nullptr;
    }
    // The caller gets an autoreleased tween and must retain it to keep it.
    tween->autorelease();
    return tween;
}

Tween::~Tween() { cocos2d::safeRelease(_movementBoneData); }

bool Tween::init(Bone* bone) {
    if (!bone) return false;
    _bone = bone;
    _animation = bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    cocos2d::retainAssign(_movementBoneData, movementBoneData);
    _rawDuration = movementBoneData ? movementBoneData->duration : 0;
    // Taken before anything is shown, since applyPose overwrites the bone's tween data. It stays
    // fixed for the whole blend, so each blend step is computed from the same start and not from
    // the last result.
    if (Bone* bone = _bone.get()) _from = Pose::of(*bone->getTweenData());
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    // Without blending in, the first frame shows at once.
    if (durationTo <= 0) onTransition(1.0f);
}

void Tween::gotoAndPlay(int frameIndex) {
    gotoFrame(frameIndex);
    resume();
}

void Tween::gotoAndPause(int frameIndex) {
    gotoFrame(frameIndex);
    pause();
}

Pose Tween::poseAt(float frame, int* displayIndex) const {
    *displayIndex = -1;
    // The default pose is neutral (no offset, scale 1, opaque white), which leaves a bone without
    // key frames in its rest pose. The display index of -1 leaves its display alone.
    if (!_movementBoneData || _movementBoneData->frameList.empty()) return Pose();
    const auto& frames = _movementBoneData->frameList;
    // The last key frame at or before `frame`, and the one after it.
    std::ptrdiff_t next = 0;
    // Relies on the key frames being sorted by rising frameID. With keys at 0 and 10 and frame 4,
    // next stops at 1, so the pose lies between the two at 0.4.
    while (next < static_cast<std::ptrdiff_t>(frames.size()) && static_cast<float>(frames.at(next)->frameID) <= frame)
        ++next;
    FrameData* before = frames.at(next > 0 ? next - 1 : 0);
    FrameData* after = frames.at(next);
    *displayIndex = before->displayIndex;
    // Outside the key frames the nearest one is held: the first before its own frameID, the last
    // from its frameID on.
    if (!after || next == 0) return Pose::of(*before);
    // Always positive here, because the later key lies beyond the requested frame and the earlier
    // one at or before it.
    float span = static_cast<float>(after->frameID - before->frameID);
    return blend(Pose::of(*before), Pose::of(*after), (frame - static_cast<float>(before->frameID)) / span);
}

void Tween::applyPose(const Pose& pose, int displayIndex) {
    Bone* bone = _bone.get();
    if (!bone) return;
    pose.writeTo(bone->getTweenData());
    // A negative index means keep the current display, and an index already shown is not set
    // again.
    if (displayIndex >= 0 && displayIndex != bone->getDisplayManager()->getCurrentDisplayIndex())
        bone->changeDisplayWithIndex(displayIndex, false);
    bone->updateZOrder();
    bone->updateColor();
    bone->setTransformDirty(true);
}

void Tween::onTransition(float percent) {
    int displayIndex = -1;
    Pose first = poseAt(0.0f, &displayIndex);
    // While blending, the old display stays up; the one of the first key frame replaces it only
    // when the blend is complete.
    applyPose(blend(_from, first, std::clamp(percent, 0.0f, 1.0f)), percent >= 1.0f ? displayIndex : -1);
}

void Tween::onFrame(int previous, int frameIndex, Pass pass) {
    int displayIndex = -1;
    // Uses the fractional position, not the whole frame index, so motion stays smooth between
    // frames.
    Pose pose = poseAt(_currentFrame, &displayIndex);
    applyPose(pose, displayIndex);
    if (pass == Pass::Wrapped) {
        // A wrap passes two stretches. Going from 8 to 3 in a pass of 10 fires the keys at 9 and
        // 10, then those from 0 to 3.
        fireEvents(previous, _rawDuration);
        fireEvents(-1, frameIndex);
    } else {
        fireEvents(previous, frameIndex);
    }
}

// The range excludes `after` and includes `upTo`, so consecutive steps neither repeat nor skip a
// key. A step from 4 to 7 over a key at 5 reports 5 as the origin frame and 7 as the current one.
void Tween::fireEvents(int after, int upTo) {
    ArmatureAnimation* animation = _animation.get();
    Bone* bone = _bone.get();
    if (!animation || !bone || !_movementBoneData) return;
    for (FrameData* frame : _movementBoneData->frameList)
        if (frame->frameID > after && frame->frameID <= upTo && !frame->strEvent.empty())
            animation->frameEvent(bone, frame->strEvent, frame->frameID, _curFrameIndex);
}

// --- ArmatureAnimation --------------------------------------------------------------

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (!animation) return nullptr;
    if (!animation->init(armature)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

ArmatureAnimation::~ArmatureAnimation() {
    // The slots go before the holders in the user object they call.
    _movementEventCallFunc = nullptr;
    _frameEventCallFunc = nullptr;
    // Events never delivered still hold the reference that frameEvent took on their bone.
    for (PendingEvent& event : _events) cocos2d::safeRelease(event.bone);
    cocos2d::safeRelease(_userObject);
    cocos2d::safeRelease(_movementData);
    cocos2d::safeRelease(_animationData);
}

bool ArmatureAnimation::init(Armature* armature) {
    if (!armature) return false;
    _armature = armature;
    return true;
}

// A bone whose tween was last claimed by another animation is skipped, so this animation's pause,
// stop and steps don't disturb it.
std::vector<Tween*> ArmatureAnimation::tweens() const {
    std::vector<Tween*> result;
    if (Armature* armature = _armature.get())
        for (Bone* bone : armature->getBones())
            if (bone->getTween()->getAnimation() == this) result.push_back(bone->getTween());
    return result;
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    _onMovementList = false;
    startMovement(animationName, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData || animationIndex < 0 ||
        animationIndex >= static_cast<int>(_animationData->movementNames.size())) {
        cocos2d::log("ArmatureAnimation: no movement at index %d", animationIndex);
        return;
    }
    play(_animationData->movementNames[static_cast<std::size_t>(animationIndex)], durationTo, loop);
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    if (_animationData)
        for (int index : movementIndexes)
            if (index >= 0 && index < static_cast<int>(_animationData->movementNames.size()))
                names.push_back(_animationData->movementNames[static_cast<std::size_t>(index)]);
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList.clear();
    if (_animationData)
        for (const std::string& name : movementNames)
            if (_animationData->getMovement(name)) _movementList.push_back(name);
    if (_movementList.empty()) {
        cocos2d::log("ArmatureAnimation: none of the movements listed is known");
        return;
    }
    _onMovementList = true;
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _movementIndex = 0;
    // Calls startMovement directly because play would leave list mode. The loop count of 0
    // overrides the movement's own flag: only a pass that ends lets update move on to the next
    // entry.
    startMovement(_movementList[0], durationTo, 0);
}

void ArmatureAnimation::startMovement(const std::string& name, int durationTo, int loop) {
    MovementData* movement = _animationData ? _animationData->getMovement(name) : nullptr;
    // Returns before any state changes, so an unknown name leaves the current movement's clock as
    // it was.
    if (!movement) {
        cocos2d::log("ArmatureAnimation: no movement \"%s\"", name.c_str());
        return;
    }
    cocos2d::retainAssign(_movementData, movement);
    _movementID = name;
    _movementEnded = false;
    int blendIn = durationTo < 0 ? movement->durationTo : durationTo;
    // A negative loop takes the movement's own flag, 0 plays once and a positive value loops.
    int loops = loop < 0 ? (movement->loop ? 1 : 0) : loop;
    _rawDuration = movement->duration;
    ProcessBase::play(blendIn, movement->durationTween, loops, movement->tweenEasing);
    // Both factors multiply: a speed scale of 2 with a movement scale of 0.5 plays at normal
    // speed.
    _processScale = _speedScale * movement->scale;
    if (Armature* armature = _armature.get())
        for (Bone* bone : armature->getBones()) {
            Tween* tween = bone->getTween();
            // Claims the tween for this animation; tweens() finds it by this pointer, and frame
            // events are sent through it.
            tween->setAnimation(this);
            MovementBoneData* boneFrames = movement->getMovementBoneData(bone->getName());
            if (bone->isIgnoreMovementBoneData()) {
                // A stopped tween counts as complete, so its updates return early and the bone
                // keeps its pose.
                tween->stop();
                continue;
            }
            // A bone the movement does not name goes back to its rest pose.
            tween->play(boneFrames, blendIn, movement->durationTween, loops, movement->tweenEasing);
            tween->setProcessScale(_processScale);
        }
    queueMovementEvent(START);
}

void ArmatureAnimation::gotoFrame(int frameIndex) {
    ProcessBase::gotoFrame(frameIndex);
    for (Tween* tween : tweens()) tween->gotoAndPlay(frameIndex);
    // Places the bones at once, so the jump shows without waiting for the next step.
    if (Armature* armature = _armature.get()) armature->updateBoneTransforms();
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    gotoFrame(frameIndex);
    resume();
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    // The jump sets the tweens playing, so pausing has to come after it.
    gotoFrame(frameIndex);
    pause();
}

void ArmatureAnimation::pause() {
    ProcessBase::pause();
    for (Tween* tween : tweens()) tween->pause();
}

void ArmatureAnimation::resume() {
    // Clears the pause but not completion: after stop, or once a movement has ended, the next
    // steps still do nothing until something is played or a frame is jumped to.
    ProcessBase::resume();
    for (Tween* tween : tweens()) tween->resume();
}

void ArmatureAnimation::stop() {
    // Raises no COMPLETE event, and marks the process complete, which makes getCurrentMovementID
    // return an empty name.
    ProcessBase::stop();
    _onMovementList = false;
    for (Tween* tween : tweens()) tween->stop();
}

void ArmatureAnimation::setSpeedScale(float speedScale) {
    _speedScale = speedScale;
    _processScale = _movementData ? speedScale * _movementData->scale : speedScale;
    for (Tween* tween : tweens()) tween->setProcessScale(_processScale);
}

void ArmatureAnimation::onFrame(int, int, Pass pass) {
    if (pass == Pass::Wrapped) queueMovementEvent(LOOP_COMPLETE);
    if (pass == Pass::Ended) {
        queueMovementEvent(COMPLETE);
        // Only noted here. Starting the next movement now would reset the tweens before they had
        // taken this step, and update would then advance the new movement by the same time.
        _movementEnded = true;
    }
}

void ArmatureAnimation::update(float dt) {
    // A callback may release the last other reference to this animation while the step is still
    // running.
    cocos2d::KeepAlive<ArmatureAnimation> keep(this);
    ProcessBase::update(dt);
    for (Tween* tween : tweens()) tween->update(dt);
    if (_movementEnded && _onMovementList) {
        _movementEnded = false;
        // A looping list of three runs 0, 1, 2, 0. The next movement starts from its beginning;
        // time left over from the ended one is not carried on.
        if (++_movementIndex >= _movementList.size()) {
            _movementIndex = 0;
            if (!_movementListLoop) _onMovementList = false;
        }
        if (_onMovementList) startMovement(_movementList[_movementIndex], _movementListDurationTo, 0);
    }
    if (Armature* armature = _armature.get()) armature->updateBoneTransforms();
    dispatchEvents();
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    if (_events.size() >= kMaxPendingEvents) return;
    PendingEvent event;
    event.type = type;
    // The name is copied now, so a COMPLETE event still names its own movement after the list has
    // moved on to the next.
    event.name = _movementID;
    _events.push_back(std::move(event));
}

void ArmatureAnimation::frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                                   int currentFrameIndex) {
    if (_events.size() >= kMaxPendingEvents) return;
    PendingEvent event;
    event.frame = true;
    event.name = frameEventName;
    event.bone = bone;
    // Keeps the bone alive until delivery; dispatchEvents or the destructor releases it.
    if (bone) bone->retain();
    event.originFrameIndex = originFrameIndex;
    event.currentFrameIndex = currentFrameIndex;
    _events.push_back(std::move(event));
}

void ArmatureAnimation::dispatchEvents() {
    // A callback that steps the animation leaves the delivery to this loop.
    if (_dispatching) return;
    _dispatching = true;
    cocos2d::KeepAlive<ArmatureAnimation> keep(this);
    // Only what was queued before: what callbacks raise waits for the next
    // step, so a callback that plays again on every start cannot loop here.
    for (std::size_t count = _events.size(); count > 0 && !_events.empty(); --count) {
        // Taken off the queue before the callback runs, since the callback may add further events
        // to it.
        PendingEvent event = std::move(_events.front());
        _events.pop_front();
        if (event.frame) {
            // A copy: the callback may replace the slot.
            FrameEventCallFunc callback = _frameEventCallFunc;
            if (callback) callback(event.bone, event.name, event.originFrameIndex, event.currentFrameIndex);
            cocos2d::safeRelease(event.bone);
        } else {
            MovementEventCallFunc callback = _movementEventCallFunc;
            if (callback) callback(_armature.get(), event.type, event.name);
        }
    }
    _dispatching = false;
}

}  // namespace cocostudio
