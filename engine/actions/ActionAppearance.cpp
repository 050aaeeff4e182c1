// The fade, tint and blink actions.
#include "actions/ActionAppearance.h"

#include <cmath>

#include "2d/Node.h"

namespace cocos2d {

namespace {

// The byte `time` of the way from `from` to `to`: cut toward `from`, kept
// within 0..255 (an ease may drive the time outside 0..1; NaN stays at the
// start).
GLubyte byteBetween(int from, int to, float time) {
    // Fading from 0 to 255 at 0.5 gives 127.5, cut to 127. Going from 200 to 100 at 0.25 gives 175
    // exactly, and at 0.333 gives 166.7, which is rounded up to 167, toward the start.
    const float value = static_cast<float>(from) + static_cast<float>(to - from) * time;
    if (std::isnan(value)) return static_cast<GLubyte>(from);
    const float cut = from <= to ? std::floor(value) : std::ceil(value);
    // The limits are applied before the cast, since converting a float outside the byte's range is
    // undefined.
    return static_cast<GLubyte>(cut <= 0.0f ? 0.0f : (cut >= 255.0f ? 255.0f : cut));
}

}  // namespace

// FadeTo.

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    return createAutoreleased<FadeTo>([&](FadeTo* made) { return made->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    _toOpacity = opacity;
    return ActionInterval::initWithDuration(duration);
}

// letGo queues the release, so a long chain of reverse fades is freed one by one and not by nested
// destructors.
FadeTo::~FadeTo() { letGo(_reverseAction); }

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start value is read on each start and not at creation, so one action can run again from
    // whatever opacity the target has then.
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (_target) _target->setOpacity(byteBetween(_fromOpacity, _toOpacity, time));
}

void FadeTo::holdReverseAction(FadeTo* action) {
    // Passing this action itself is refused at the first step. The walk ends because each link was
    // checked the same way when it was set, so no ring exists among them.
    for (const FadeTo* next = action; next; next = next->_reverseAction)
        if (next == this) return;
    // Retained before the old fade is let go: the new one may be the same object, or be kept alive
    // only by the old one's chain. A null action just clears the slot.
    if (action) action->retain();
    letGo(_reverseAction);
    _reverseAction = action;
}

// FadeIn and FadeOut.

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>([&](FadeIn* made) { return made->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    FadeIn* copy = create(_duration);
    // The copy shares the same reverse fade and holds its own reference to it; the fade itself is
    // not copied.
    if (copy) copy->setReverseAction(_reverseAction);
    return copy;
}

// The caller gets a copy, so running the result leaves the stored fade untouched. cloneOf gives
// null past the nesting limit.
FadeTo* FadeIn::reverse() const { return _reverseAction ? cloneOf(_reverseAction) : FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>([&](FadeOut* made) { return made->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const {
    FadeOut* copy = create(_duration);
    if (copy) copy->setReverseAction(_reverseAction);
    return copy;
}

FadeTo* FadeOut::reverse() const { return _reverseAction ? cloneOf(_reverseAction) : FadeIn::create(_duration); }

// TintTo.

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return createAutoreleased<TintTo>([&](TintTo* made) { return made->initWithDuration(duration, red, green, blue); });
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    _to = Color3B(red, green, blue);
    return ActionInterval::initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintTo::update(float time) {
    if (!_target) return;
    // Each component is cut on its own toward its own start, so in one tint red may be rounded
    // down while blue is rounded up.
    _target->setColor(Color3B(byteBetween(_from.r, _to.r, time), byteBetween(_from.g, _to.g, time),
                              byteBetween(_from.b, _to.b, time)));
}

// TintBy.

TintBy* TintBy::create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue) {
    return createAutoreleased<TintBy>(
        [&](TintBy* made) { return made->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue) {
    // The amounts are signed and wider than a byte; they are stored unchecked, and limits apply
    // only to the colour computed in update.
    _delta[0] = deltaRed;
    _delta[1] = deltaGreen;
    _delta[2] = deltaBlue;
    return ActionInterval::initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(_duration, _delta[0], _delta[1], _delta[2]); }

// -32768 negates to itself: the one amount no reverse can undo.
TintBy* TintBy::reverse() const {
    auto negated = [](std::int16_t d) { return static_cast<std::int16_t>(-static_cast<int>(d)); };
    return create(_duration, negated(_delta[0]), negated(_delta[1]), negated(_delta[2]));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _from = target->getColor();
}

void TintBy::update(float time) {
    if (!_target) return;
    // The end value is passed on without a limit and only the result is kept within a byte. Red
    // 200 with a delta of 100 heads for 300, reaches 255 at 0.55 and stays there until the end.
    _target->setColor(Color3B(byteBetween(_from.r, _from.r + _delta[0], time),
                              byteBetween(_from.g, _from.g + _delta[1], time),
                              byteBetween(_from.b, _from.b + _delta[2], time)));
}

// Blink.

Blink* Blink::create(float duration, int blinks) {
    return createAutoreleased<Blink>([&](Blink* made) { return made->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks) {
    _times = blinks;
    return ActionInterval::initWithDuration(duration);
}

Blink* Blink::clone() const { return create(_duration, _times); }

// Blinking backwards looks the same.
Blink* Blink::reverse() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both stop and update restore this value, so it must be read before the first update hides
    // the target.
    if (target) _originalState = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop, which lets go of the target.
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float time) {
    if (!_target) return;
    // Written as a negated range so that NaN also lands here, along with both ends and a blink
    // count of zero or less.
    if (!(time > 0.0f && time < 1.0f) || _times <= 0) {
        _target->setVisible(_originalState);
        return;
    }
    // The whole part of the phase counts finished blinks and the fraction is the place within the
    // current one. With 2 blinks, time 0.1 gives 0.2, the first half, so a visible target is
    // hidden; time 0.3 gives 0.6, the second half, so it shows again.
    const double phase = static_cast<double>(time) * _times;
    const bool firstHalf = phase - std::floor(phase) < 0.5;
    _target->setVisible(firstHalf != _originalState);
}

} // namespace cocos2d
