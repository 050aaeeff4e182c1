/*
 * Runs an on/off switch whose look follows one number, _sliderPosition, from 0 (off) to 1 (on).
 * Touches and the scheduled slide change that number, and needsLayout then places the parts and
 * shows the ones that belong to it. The state _on is kept apart: setOn changes it at once and
 * sends VALUE_CHANGED, and an animated thumb follows frame by frame. A drag moves only the thumb
 * until letGo turns the outcome into a setOn call.
 */
#include "extension/ControlSwitch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Scheduler.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
// Higher values draw later, so the thumb covers the labels and the labels cover the sprites.
constexpr int kBackZ = 0;
constexpr int kSwitchLabelZ = 1;
constexpr int kSwitchThumbZ = 2;
const char kSlideKey[] = "ControlSwitch.slide";
const Color3B kHeldGrey(166, 166, 166);
} // namespace

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return createAutoreleased<ControlSwitch>(
        [&](ControlSwitch* s) { return s->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite); });
}

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                     Label* onLabel, Label* offLabel) {
    return createAutoreleased<ControlSwitch>([&](ControlSwitch* s) {
        return s->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    });
}

// Its position is its centre.
ControlSwitch::ControlSwitch() { ignoreAnchorPointForPosition(false); }

ControlSwitch::~ControlSwitch() {
    safeRelease(_maskSprite);
    safeRelease(_onSprite);
    safeRelease(_offSprite);
    safeRelease(_thumbSprite);
    safeRelease(_onLabel);
    safeRelease(_offLabel);
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                       Label* onLabel, Label* offLabel) {
    if (!Control::init()) return false;
    // A slide left from earlier use would move the new thumb away from the off end set below.
    stopSliding();
    // The mask is no child: it only sizes the switch.
    if (maskSprite && !mayHold(maskSprite)) maskSprite = nullptr;
    retainAssign(_maskSprite, maskSprite);
    setPart(_onSprite, onSprite, kBackZ);
    setPart(_offSprite, offSprite, kBackZ);
    setPart(_thumbSprite, thumbSprite, kSwitchThumbZ);
    setPart(_onLabel, onLabel, kSwitchLabelZ);
    setPart(_offLabel, offLabel, kSwitchLabelZ);
    _on = _moved = _touched = false;
    _sliderPosition = 0;
    needsLayout();
    return true;
}

std::string ControlSwitch::getDescription() const {
    return "<extension::ControlSwitch | tag = " + std::to_string(getTag()) + ">";
}

bool ControlSwitch::hasPart(const Node* node) const {
    // The mask is left out, as it is held without being a child.
    return node && (node == _onSprite || node == _offSprite || node == _thumbSprite || node == _onLabel ||
                    node == _offLabel);
}

// --- state ---

void ControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

void ControlSwitch::setOn(bool isOn, bool animated) {
    KeepAlive keep(this);
    // Changed before the thumb moves, so VALUE_CHANGED handlers already read the new state while
    // an animated thumb is still on its way. The event goes out even when the state stays the
    // same.
    _on = isOn;
    if (animated && _sliderPosition != (_on ? 1.0f : 0.0f)) {
        // A running slide needs no second schedule: slide reads _on each frame, so the thumb
        // simply turns round.
        if (!_sliding) {
            _sliding = true;
            schedule([this](float dt) { slide(dt); }, kSlideKey);
        }
    } else {
        stopSliding();
        _sliderPosition = _on ? 1.0f : 0.0f;
        needsLayout();
    }
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::slide(float dt) {
    const float end = _on ? 1.0f : 0.0f;
    // The speed is constant: at dt 0.05 the step is 0.25, so a full slide takes four frames and a
    // shorter way fewer. The last step lands exactly on the end, which the != test in setOn relies
    // on.
    const float stepBy = dt / kAnimationDuration;
    if (std::abs(end - _sliderPosition) <= stepBy) {
        _sliderPosition = end;
        stopSliding();
    } else {
        _sliderPosition += end > _sliderPosition ? stepBy : -stepBy;
    }
    needsLayout();
}

void ControlSwitch::stopSliding() {
    if (!std::exchange(_sliding, false)) return;
    unschedule(kSlideKey);
}

void ControlSwitch::needsLayout() {
    const Size size = _maskSprite ? _maskSprite->getContentSize() : Size::ZERO;
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    const bool onShows = _sliderPosition >= 0.5f;
    for (Node* back : {static_cast<Node*>(_onSprite), static_cast<Node*>(_offSprite)}) {
        if (!back) continue;
        back->setAnchorPoint(Vec2(0.5f, 0.5f));
        back->setPosition(centre);
    }
    // Each label sits in the half the thumb leaves free on its side.
    if (_onLabel) {
        _onLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _onLabel->setPosition(size.width / 4, centre.y);
    }
    if (_offLabel) {
        _offLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _offLabel->setPosition(size.width * 3 / 4, centre.y);
    }
    // Shared parts show while either side shows them.
    if (_offSprite) _offSprite->setVisible(!onShows || _offSprite == _onSprite);
    if (_offLabel) _offLabel->setVisible(!onShows || _offLabel == _onLabel);
    if (_onSprite) _onSprite->setVisible(onShows || _onSprite == _offSprite);
    if (_onLabel) _onLabel->setVisible(onShows || _onLabel == _offLabel);
    if (_thumbSprite) {
        const float half = _thumbSprite->getContentSize().width / 2;
        // Half a thumb stays free at both ends: a mask 100 wide and a thumb 40 wide give a travel
        // of 60, so the centre runs from x 20 to x 80.
        const float travel = std::max(0.0f, size.width - 2 * half);
        _thumbSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        _thumbSprite->setPosition(half + _sliderPosition * travel, centre.y);
    }
}

// --- touches ---

Vec2 ControlSwitch::locationFromTouch(Touch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

float ControlSwitch::sliderPositionAt(float x) const {
    const float half = _thumbSprite ? _thumbSprite->getContentSize().width / 2 : 0;
    // The inverse of the thumb's placing in needsLayout: with a width of 100 and a thumb of 40, x
    // 50 gives 30 / 60 = 0.5. The result is not clamped, so x 5 gives -0.25.
    const float travel = getContentSize().width - 2 * half;
    return travel > 0 ? (x - half) / travel : 0;
}

bool ControlSwitch::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    // A slide still running would pull the thumb against the finger.
    stopSliding();
    _touched = true;
    _moved = false;
    // Keeps the thumb from jumping to the finger. With a travel of 60 and the thumb at 1, a touch
    // at x 62 gives 0.7 - 1 = -0.3; dragged to x 26, the thumb is at 0.1 + 0.3 = 0.4.
    _grip = sliderPositionAt(locationFromTouch(touch).x) - _sliderPosition;
    if (_thumbSprite) _thumbSprite->setColor(kHeldGrey);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!_touched) return;
    _moved = true;
    _sliderPosition = std::clamp(sliderPositionAt(locationFromTouch(touch).x) - _grip, 0.0f, 1.0f);
    needsLayout();
}

void ControlSwitch::letGo(Touch* touch) {
    (void)touch;
    if (!std::exchange(_touched, false)) return;
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    // A drag let go at 0.4 ends off and one at 0.5 ends on, whatever the state was before. A
    // cancelled touch is settled the same way.
    setOn(_moved ? _sliderPosition >= 0.5f : !_on, true);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    letGo(touch);
}

void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    letGo(touch);
}

} // namespace extension
} // namespace cocos2d
