/*
 * Plays an animation's frames on a sprite. Starting takes the frames and turns their delays into
 * split times, the fractions of one loop at which each is due; update maps the overall time to a
 * loop and a fraction and shows the frames that have come due. If the animation asks for it, the
 * sprite's original frame is retained at the start and put back on stop or destruction.
 */
#include "actions/ActionFrames.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"

namespace cocos2d {

namespace {

// The seconds an animation plays, all loops.
float playTime(const Animation* animation) {
    const float once = animation->getDuration();
    const float all = once * static_cast<float>(animation->getLoops());
    // A product that is infinite, NaN or not above 0 counts as no play time.
    return std::isfinite(all) && all > 0.0f ? all : 0.0f;
}

float usableUnits(const AnimationFrame* frame) {
    const float units = frame->getDelayUnits();
    return units > 0.0f && std::isfinite(units) ? units : 0.0f;
}

}  // namespace

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>([&](Animate* made) { return made->initWithAnimation(animation); });
}

Animate::~Animate() {
    restoreOriginalFrame();
    setAnimation(nullptr);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    setAnimation(animation);
    return initWithDuration(playTime(animation));
}

void Animate::setAnimation(Animation* animation) {
    if (animation == _animation) return;
    // Retain the new before releasing the old, which might hold the last reference to it. Neither
    // the duration nor the frames of a run in progress change here.
    if (animation) animation->retain();
    Animation* old = _animation;
    _animation = animation;
    if (old) old->release();
}

Animate* Animate::clone() const { return _animation ? create(_animation->clone()) : nullptr; }

Animate* Animate::reverse() const {
    if (!_animation) return nullptr;
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& forwards = _animation->getFrames();
    // Frames are cloned, so the reversed animation does not share them with this one.
    for (auto it = forwards.rbegin(); it != forwards.rend(); ++it)
        if (AnimationFrame* copy = (*it)->clone()) frames.pushBack(copy);
    Animation* backwards = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!backwards) return nullptr;
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    restoreOriginalFrame();
    _frames.clear();
    _splitTimes.clear();
    _nextFrame = 0;
    _executedLoops = 0;
    _currentFrameIndex = 0;
    if (!_animation) return;
    _frames = _animation->getFrames();
    _loops = _animation->getLoops();
    float total = 0.0f;
    for (const AnimationFrame* frame : _frames) total += usableUnits(frame);
    float before = 0.0f;
    for (const AnimationFrame* frame : _frames) {
        // Units 1, 1 and 2 give 0, 0.25 and 0.5. When no frame has usable units all are due at 0,
        // and the first update runs through to the last.
        _splitTimes.push_back(total > 0.0f ? before / total : 0.0f);
        before += usableUnits(frame);
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame() && sprite->getSpriteFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        _originalFrame->retain();
    }
}

void Animate::stop() {
    restoreOriginalFrame();
    ActionInterval::stop();
}

void Animate::restoreOriginalFrame() {
    SpriteFrame* frame = _originalFrame;
    if (!frame) return;
    // Cleared first, so a later call, such as the destructor's after stop, finds nothing to
    // restore. The reference taken at the start is given up below.
    _originalFrame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setSpriteFrame(frame);
    frame->release();
}

void Animate::update(float time) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || _frames.empty()) return;
    // At time 1 the split into loops would give a fraction of 0; skipping it lets the remaining
    // frames of the loop come due instead.
    if (time < 1.0f) {
        // Which loop this is, and how far into it (a script may pass any time).
        const double looped = std::max(0.0, static_cast<double>(time) * _loops);
        const auto loop = static_cast<unsigned int>(std::min(looped, static_cast<double>(_loops)));
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        // With 2 loops, time 0.6 gives 1.2: loop 1, fraction 0.2.
        time = static_cast<float>(looped - loop);
    }
    // One long update may pass several frames; they are set in order, and _nextFrame keeps them
    // from being set again in the same loop.
    for (std::size_t i = _nextFrame; i < _splitTimes.size() && _splitTimes[i] <= time; ++i) {
        AnimationFrame* shown = _frames.at(static_cast<std::ptrdiff_t>(i));
        if (SpriteFrame* frame = shown->getSpriteFrame()) sprite->setSpriteFrame(frame);
        _currentFrameIndex = static_cast<int>(i);
        _nextFrame = i + 1;
    }
}

} // namespace cocos2d
