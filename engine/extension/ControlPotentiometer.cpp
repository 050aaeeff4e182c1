/*
 * Turns a circular drag round the control's centre into a value between a minimum and a maximum.
 * An accepted touch selects the control and stores its location; each move then measures the angle
 * from the stored location to the new one and adds that share of the range to the value, so
 * touching the dial does not itself change the value. Moves and the limit setters go through
 * setValue, which clamps, redraws the timer and thumb and sends VALUE_CHANGED.
 */
#include "extension/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
constexpr int kTrackZ = 0;
constexpr int kProgressZ = 1;
constexpr int kThumbZ = 2;
// Tints the thumb while it is being turned.
const Color3B kTurningGrey(180, 180, 180);
constexpr float kPi = 3.14159265358979323846f;
} // namespace

ControlPotentiometer* ControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                   const char* thumbFile) {
    Sprite* track = backgroundFile ? Sprite::create(backgroundFile) : nullptr;
    Sprite* progress = progressFile ? Sprite::create(progressFile) : nullptr;
    Sprite* thumb = thumbFile ? Sprite::create(thumbFile) : nullptr;
    // A null name or a sprite that could not be created gives no control at all, so one made here
    // starts with its three parts.
    if (!track || !progress || !thumb) return nullptr;
    ProgressTimer* timer = ProgressTimer::create(progress);
    if (!timer) return nullptr;
    return createAutoreleased<ControlPotentiometer>([&](ControlPotentiometer* p) {
        return p->initWithTrackSprite_ProgressTimer_ThumbSprite(track, timer, thumb);
    });
}

// Its position is its centre.
ControlPotentiometer::ControlPotentiometer() { ignoreAnchorPointForPosition(false); }

ControlPotentiometer::~ControlPotentiometer() {
    safeRelease(_trackSprite);
    safeRelease(_progressTimer);
    safeRelease(_thumbSprite);
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite,
                                                                        ProgressTimer* progressTimer,
                                                                        Sprite* thumbSprite) {
    if (!Control::init()) return false;
    setPart(_trackSprite, trackSprite, kTrackZ);
    setPart(_progressTimer, progressTimer, kProgressZ);
    setPart(_thumbSprite, thumbSprite, kThumbZ);
    // The fields are set directly, not through the setters, so starting up sends no VALUE_CHANGED.
    // The layout below reads all three.
    _minimumValue = 0;
    _maximumValue = 1;
    _value = 0;
    _previousLocation = Vec2::ZERO;
    needsLayout();
    return true;
}

std::string ControlPotentiometer::getDescription() const {
    return "<extension::ControlPotentiometer | tag = " + std::to_string(getTag()) + ">";
}

bool ControlPotentiometer::hasPart(const Node* node) const {
    return node && (node == _trackSprite || node == _progressTimer || node == _thumbSprite);
}

// --- values ---

void ControlPotentiometer::setValue(float value) {
    // A listener may release the control while the event is being sent.
    KeepAlive keep(this);
    // std::clamp needs the minimum not to exceed the maximum; the two limit setters keep them in
    // order. The event below goes out even when clamping leaves the value as it was.
    _value = std::clamp(value, _minimumValue, _maximumValue);
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float minimumValue) {
    _minimumValue = minimumValue;
    // Pushes the other limit along to keep a range: a minimum of 5 on 0 to 1 makes the maximum 6,
    // and the value 0 then becomes 5 through setValue, which also sends the event.
    if (_maximumValue <= _minimumValue) _maximumValue = _minimumValue + 1;
    setValue(_value);
}

void ControlPotentiometer::setMaximumValue(float maximumValue) {
    _maximumValue = maximumValue;
    // The mirror case: a maximum of -2 on 0 to 1 makes the minimum -3 and the value 0 becomes -2.
    if (_minimumValue >= _maximumValue) _minimumValue = _maximumValue - 1;
    setValue(_value);
}

// --- parts ---

void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) {
    setPart(_progressTimer, timer, kProgressZ);
    needsLayout();
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) {
    setPart(_thumbSprite, sprite, kThumbZ);
    needsLayout();
}

Vec2 ControlPotentiometer::centre() const {
    const Size& size = getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

void ControlPotentiometer::needsLayout() {
    Size size;
    if (_trackSprite)
        size = _trackSprite->getContentSize();
    else if (_progressTimer)
        size = _progressTimer->getContentSize();
    // Must come before the parts are placed, as centre() reads the content size. The touch circle
    // follows from it too.
    setContentSize(size);
    const float range = _maximumValue - _minimumValue;
    // An empty range counts as 0 and avoids a division by zero. A value of 0.25 on 0 to 1 is 25
    // per cent, which turns the thumb by 25 * 3.6 = 90 degrees.
    const float percentage = range > 0 ? (_value - _minimumValue) / range * 100 : 0;
    for (Node* part : {static_cast<Node*>(_trackSprite), static_cast<Node*>(_progressTimer),
                       static_cast<Node*>(_thumbSprite)}) {
        if (!part) continue;
        part->setAnchorPoint(Vec2(0.5f, 0.5f));
        part->setPosition(centre());
    }
    if (_progressTimer) {
        // Set on each layout, so a timer put in later by setProgressTimer becomes radial as well.
        _progressTimer->setType(ProgressTimer::Type::RADIAL);
        _progressTimer->setPercentage(percentage);
    }
    // The thumb turns clockwise with the timer's sweep.
    if (_thumbSprite) _thumbSprite->setRotation(percentage * 3.6f);
}

void ControlPotentiometer::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

// --- geometry ---

float ControlPotentiometer::distanceBetweenPointAndPoint(const Vec2& point1, const Vec2& point2) const {
    return std::hypot(point2.x - point1.x, point2.y - point1.y);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    const Vec2& beginLineA, const Vec2& endLineA, const Vec2& beginLineB, const Vec2& endLineB) const {
    const Vec2 a = endLineA - beginLineA;
    const Vec2 b = endLineB - beginLineB;
    // A line without length has no direction, so a touch exactly on the centre turns nothing.
    if ((a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0)) return 0;
    float degrees = (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * 180 / kPi;
    // atan2 jumps between 180 and -180 at the left of the dial. From 170 to -170 the difference is
    // -340, which becomes 20; without this, crossing that side would throw the value almost a
    // whole range. It also means a single step is read as the shorter way round.
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

// --- turning ---

void ControlPotentiometer::potentiometerBegan(const Vec2& location) {
    // Being selected is what lets the later moved and ended calls through.
    setSelected(true);
    if (_thumbSprite) _thumbSprite->setColor(kTurningGrey);
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerMoved(const Vec2& location) {
    // Moved clockwise, the line to the new place turns counter-clockwise onto
    // the line to the previous one: a positive angle adds.
    const float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
        centre(), location, centre(), _previousLocation);
    // Stored before setValue, whose listeners may release the control. It advances even when the
    // value is held at a limit, so turning back takes effect at once instead of first undoing the
    // excess.
    _previousLocation = location;
    // A quarter turn clockwise on a range of 0 to 200 adds 90 / 360 * 200 = 50.
    setValue(_value + angle / 360 * (_maximumValue - _minimumValue));
}

void ControlPotentiometer::potentiometerEnded(const Vec2& location) {
    (void)location;
    // White is the neutral tint, so the thumb shows its own colours again. The value reached
    // stays, after a cancelled touch as well.
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

bool ControlPotentiometer::isTouchInside(Touch* touch) {
    if (!touch) return false;
    const Size& size = getContentSize();
    // The dial is the circle that fits the content size, so the corners of the track do not take
    // touches.
    const float radius = std::min(size.width, size.height) / 2;
    return distanceBetweenPointAndPoint(centre(), getTouchLocation(touch)) <= radius;
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // isTouchInside comes first because it turns away a null touch, which the call below would
    // otherwise pass on.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    potentiometerBegan(getTouchLocation(touch));
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (isSelected()) potentiometerMoved(getTouchLocation(touch));
}

void ControlPotentiometer::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (isSelected()) potentiometerEnded(getTouchLocation(touch));
}

void ControlPotentiometer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

} // namespace extension
} // namespace cocos2d
