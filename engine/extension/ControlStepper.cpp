/*
 * Steps a value down or up while a touch holds the minus or plus half, at once and then on a
 * repeating timer. A touch only chooses _touchedPart; step reads it, both for the first press and
 * for each timer tick, and passes the new value to setValueWithSendingEvent. needsLayout derives
 * sizes, places and tints from that state. Lifting, cancelling and leaving the scene all end in
 * letGo, which stops the timer and clears the touch.
 */
#include "extension/ControlStepper.h"

#include <algorithm>
#include <string>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Scheduler.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
constexpr int kSpriteZ = 0;
constexpr int kStepperLabelZ = 1;
const char kAutorepeatKey[] = "ControlStepper.autorepeat";
const char kLabelFont[] = "Courier-Bold";
constexpr float kLabelFontSize = 40;
const Color3B kPressedGrey(205, 205, 205);
const Color3B kLimitGrey(55, 55, 55);
} // namespace

ControlStepper* ControlStepper::create(Sprite* minusSprite, Sprite* plusSprite) {
    return createAutoreleased<ControlStepper>(
        [&](ControlStepper* s) { return s->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite); });
}

// Its position is its centre.
ControlStepper::ControlStepper() { ignoreAnchorPointForPosition(false); }

ControlStepper::~ControlStepper() {
    safeRelease(_minusSprite);
    safeRelease(_plusSprite);
    safeRelease(_minusLabel);
    safeRelease(_plusLabel);
}

bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite) {
    if (!Control::init()) return false;
    // Matters when a stepper is initialised again while held; otherwise it returns at once.
    stopAutorepeat();
    _value = 0;
    _minimumValue = 0;
    _maximumValue = 100;
    _stepValue = 1;
    _wraps = false;
    _continuous = true;
    _touchedPart = Part::NONE;
    _touched = false;
    setPart(_minusSprite, minusSprite, kSpriteZ);
    setPart(_plusSprite, plusSprite, kSpriteZ);
    setPart(_minusLabel, Label::createWithSystemFont("-", kLabelFont, kLabelFontSize), kStepperLabelZ);
    setPart(_plusLabel, Label::createWithSystemFont("+", kLabelFont, kLabelFontSize), kStepperLabelZ);
    needsLayout();
    return true;
}

std::string ControlStepper::getDescription() const {
    return "<extension::ControlStepper | tag = " + std::to_string(getTag()) + ">";
}

bool ControlStepper::hasPart(const Node* node) const {
    return node && (node == _minusSprite || node == _plusSprite || node == _minusLabel || node == _plusLabel);
}

// --- values ---

void ControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void ControlStepper::setValueWithSendingEvent(double value, bool send) {
    // Wrapping lands on the opposite limit and drops the overshoot: with limits 0 to 100 and step
    // 3, 98 goes to 0, not 1, and without wrapping it stops at 100. The value is stored before the
    // event so that a handler reads the new one.
    KeepAlive keep(this);
    if (value < _minimumValue)
        value = _wraps ? _maximumValue : _minimumValue;
    else if (value > _maximumValue)
        value = _wraps ? _minimumValue : _maximumValue;
    _value = value;
    needsLayout();
    if (send) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlStepper::setMinimumValue(double minimumValue) {
    _minimumValue = minimumValue;
    _maximumValue = std::max(_maximumValue, _minimumValue);
    // Passes the limit itself, not the old value, which lies below the new minimum and would wrap
    // round to the maximum. A value already in range sends nothing.
    if (_value < _minimumValue) setValueWithSendingEvent(_minimumValue, true);
    // Needed even when the value stays, because a moved limit can change which label is grey.
    needsLayout();
}

void ControlStepper::setMaximumValue(double maximumValue) {
    _maximumValue = maximumValue;
    _minimumValue = std::min(_minimumValue, _maximumValue);
    // As with the minimum, handing over the limit avoids a wrap. Lowering the maximum from 100 to
    // 40 takes a value of 70 to 40.
    if (_value > _maximumValue) setValueWithSendingEvent(_maximumValue, true);
    needsLayout();
}

void ControlStepper::setStepValue(double stepValue) {
    // A negative step would swap the directions of the two buttons, and zero would leave them
    // without effect.
    if (stepValue > 0) _stepValue = stepValue;
}

void ControlStepper::setWraps(bool wraps) {
    _wraps = wraps;
    needsLayout();
}

// --- parts ---

void ControlStepper::setMinusSprite(Sprite* sprite) {
    setPart(_minusSprite, sprite, kSpriteZ);
    needsLayout();
}

void ControlStepper::setPlusSprite(Sprite* sprite) {
    setPart(_plusSprite, sprite, kSpriteZ);
    needsLayout();
}

void ControlStepper::setMinusLabel(Label* label) {
    setPart(_minusLabel, label, kStepperLabelZ);
    needsLayout();
}

void ControlStepper::setPlusLabel(Label* label) {
    setPart(_plusLabel, label, kStepperLabelZ);
    needsLayout();
}

void ControlStepper::needsLayout() {
    // The sprites stand side by side, centred on the taller one's height. Minus at 40 by 30 and
    // plus at 60 by 50 give a size of 100 by 50, with centres at (20, 25) and (70, 25).
    const Size minus = _minusSprite ? _minusSprite->getContentSize() : Size::ZERO;
    const Size plus = _plusSprite ? _plusSprite->getContentSize() : Size::ZERO;
    const float height = std::max(minus.height, plus.height);
    setContentSize(Size(minus.width + plus.width, height));
    const Vec2 minusCentre(minus.width / 2, height / 2);
    const Vec2 plusCentre(minus.width + plus.width / 2, height / 2);
    auto place = [](Node* part, const Vec2& at) {
        if (!part) return;
        part->setAnchorPoint(Vec2(0.5f, 0.5f));
        part->setPosition(at);
    };
    place(_minusSprite, minusCentre);
    place(_minusLabel, minusCentre);
    place(_plusSprite, plusCentre);
    place(_plusLabel, plusCentre);
    // White is set explicitly to clear the tint of an earlier press or limit.
    if (_minusSprite) _minusSprite->setColor(_touchedPart == Part::MINUS ? kPressedGrey : Color3B::WHITE);
    if (_plusSprite) _plusSprite->setColor(_touchedPart == Part::PLUS ? kPressedGrey : Color3B::WHITE);
    if (_minusLabel) _minusLabel->setColor(!_wraps && _value <= _minimumValue ? kLimitGrey : Color3B::WHITE);
    if (_plusLabel) _plusLabel->setColor(!_wraps && _value >= _maximumValue ? kLimitGrey : Color3B::WHITE);
}

// --- pressing ---

void ControlStepper::updateLayoutUsingTouchLocation(const Vec2& location) {
    // The minus sprite's width is the border, and a touch exactly on it belongs to plus. A half
    // whose limit is reached gives NONE unless wrapping is on.
    const float minusWidth = _minusSprite ? _minusSprite->getContentSize().width : 0;
    if (location.x < minusWidth && (_wraps || _value > _minimumValue))
        _touchedPart = Part::MINUS;
    else if (location.x >= minusWidth && (_wraps || _value < _maximumValue))
        _touchedPart = Part::PLUS;
    else
        _touchedPart = Part::NONE;
    needsLayout();
}

void ControlStepper::step() {
    if (_touchedPart == Part::NONE) return;
    const double next = _value + (_touchedPart == Part::MINUS ? -_stepValue : _stepValue);
    // When not continuous, steps are silent and letGo sends the single event.
    setValueWithSendingEvent(next, _continuous);
}

void ControlStepper::startAutorepeat() {
    // The flag keeps a second call from scheduling the timer again. The callback reads
    // _touchedPart at each tick, so sliding to the other half reverses the direction without
    // rescheduling.
    if (_autorepeating) return;
    _autorepeating = true;
    schedule([this](float) { step(); }, static_cast<float>(kAutorepeatInterval), CC_REPEAT_FOREVER,
             static_cast<float>(kAutorepeatDelay), kAutorepeatKey);
}

void ControlStepper::stopAutorepeat() {
    if (!_autorepeating) return;
    _autorepeating = false;
    unschedule(kAutorepeatKey);
}

void ControlStepper::letGo() {
    KeepAlive keep(this);
    stopAutorepeat();
    // Cleared before the event is sent: a handler that removes the stepper brings letGo back
    // through onExit, and that second pass must not send again.
    const bool wasTouched = std::exchange(_touched, false);
    _touchedPart = Part::NONE;
    setSelected(false);
    // Compares where the touch started with where it ended, so going from 5 to 6 and back to 5
    // sends nothing.
    if (wasTouched && !_continuous && _value != _valueAtTouch) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

bool ControlStepper::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    KeepAlive keep(this);
    _touched = true;
    // Recorded before the first step, or letGo would miss that step's change.
    _valueAtTouch = _value;
    setSelected(true);
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    step();
    // step can run a handler that takes the stepper out of the scene, where letGo clears _touched;
    // starting the timer then would leave it running with no touch to stop it. It starts even when
    // no part is pressed, so a touch that slides onto a usable half begins stepping at a later
    // tick.
    if (_touched) startAutorepeat();
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    // Moving never steps by itself; it only changes the part that the next tick uses. Off the
    // stepper the timer keeps running, but step returns early while the part is NONE.
    if (!_touched) return;
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        return;
    }
    // Off the stepper: nothing pressed until the touch comes back.
    _touchedPart = Part::NONE;
    needsLayout();
}

void ControlStepper::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    letGo();
}

void ControlStepper::onTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    letGo();
}

void ControlStepper::onExit() {
    // Ends a touch still held when the stepper leaves the scene, including the pending event of a
    // non-continuous stepper.
    letGo();
    Control::onExit();
}

} // namespace extension
} // namespace cocos2d
