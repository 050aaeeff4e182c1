/*
 * Turns touches on a hue ring and a saturation and brightness square into one RGB colour, and
 * moves both parts back when that colour is set. A touch gives a part its new value; the part lays
 * out its slider and calls valueChanged, which runs the hook the colour picker installed and then
 * sends the part's own event. The hook copies the value into the picker's HSV, converts that to
 * RGB and sends the picker's event. Setting the colour goes the other way, from RGB to HSV to the
 * parts, and never runs the hook, so the two directions cannot loop.
 */
#include "extension/ControlPickers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
// Back to front within one part. The hue ring uses just the background and slider levels; the
// colour picker puts its own background at the lowest and its parts at kPartZ.
constexpr int kPickerBackgroundZ = 0;
constexpr int kOverlayZ = 1;
constexpr int kShadowZ = 2;
constexpr int kSliderZ = 3;
// The colour picker's two parts, over its background.
constexpr int kPartZ = 1;
const Color3B kRingGrey(128, 128, 128);
const Color3B kPickerBackground(40, 40, 40);
// The colour picker's parts, side by side: the ring, a gap, the square.
constexpr float kGap = 10;

// An untextured sprite of a size and colour.
Sprite* square(float side, const Color3B& colour) {
    // With no texture to take a size from, the sprite gets its content size from the rect, and the
    // pickers' needsLayout takes the background's size as the control's own.
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    sprite->setTextureRect(Rect(0, 0, side, side));
    sprite->setColor(colour);
    return sprite;
}

// A picker part joins its target at `pos`.
void joinTarget(Node* part, Node* target, const Vec2& pos) {
    // The position is set even without a target, so a picker created with a null one already
    // stands in its place when a later parent adds it. Removal without cleanup keeps the part's
    // actions and schedules running across the move.
    part->setPosition(pos);
    if (!target || part->getParent() == target) return;
    part->removeFromParentAndCleanup(false);
    target->addChild(part);
}
} // namespace

// --- colours ---

HSV hsvOfColor(const Color3B& rgb) {
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double span = high - low;
    HSV out;
    out.v = high;
    out.s = high > 0 ? span / high : 0;
    // A grey has no hue, so h stays 0; returning here also keeps the divisions below from dividing
    // by zero. Black has its saturation set to 0 by the test on high for the same reason.
    if (span <= 0) return out;
    double h;
    // Comparing doubles exactly works because high is a copy of one of the three. On a tie the
    // earlier channel wins, and both formulas give the same hue.
    if (high == r)
        h = (g - b) / span;
    else if (high == g)
        h = 2 + (b - r) / span;
    else
        h = 4 + (r - g) / span;
    // Until here h counts sixths of the circle from red. (255, 128, 0) gives 0.502, so about 30
    // degrees; (255, 0, 128) gives -0.502, so about -30, which the next line turns into 330.
    h *= 60;
    out.h = h < 0 ? h + 360 : h;
    return out;
}

Color3B colorOfHSV(const HSV& hsv) {
    const double s = std::clamp(hsv.s, 0.0, 1.0), v = std::clamp(hsv.v, 0.0, 1.0);
    // fmod keeps the sign and leaves less than a full turn: 390 becomes 30, 360 becomes 0, and -30
    // stays -30 until the next line makes it 330.
    double h = std::fmod(hsv.h, 360.0);
    if (!(h >= 0)) h = h < 0 ? h + 360 : 0;  // negative, or NaN
    const double sector = h / 60;
    // A tiny negative hue plus 360 can round to exactly 360, which is sector 6; the remainder
    // brings it back to sector 0, red.
    const int i = static_cast<int>(sector) % 6;
    const double f = sector - std::floor(sector);
    // Within a sector one channel stays at v, one at the low p, and the third falls (q) or rises
    // (t) with f. Hue 90 at full s and v is sector 1 with f 0.5, so q is 0.5, p is 0 and the
    // result is (128, 255, 0).
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    // Rounding, not truncating, keeps a channel that arithmetic left a hair under its step, such
    // as 127.9999, from losing one on the way back from HSV.
    auto byte = [](double c) { return static_cast<GLubyte>(std::lround(c * 255)); };
    return Color3B(byte(r), byte(g), byte(b));
}

// The hook runs before the part's own targets, so by the time they are called the colour picker
// already has the new colour and has sent its own event. The part is kept alive throughout because
// a listener may drop the last reference to it, and the event is still to be sent after the hook.
void ColourPart::valueChanged() {
    KeepAlive keep(this);
    // A copy: the call may replace the hook.
    if (std::function<void()> tell = _onValueChanged) tell();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// --- hue picker ---

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
    return createAutoreleased<ControlHuePicker>(
        [&](ControlHuePicker* p) { return p->initWithTargetAndPos(target, pos); });
}

ControlHuePicker::ControlHuePicker() = default;

ControlHuePicker::~ControlHuePicker() {
    safeRelease(_background);
    safeRelease(_slider);
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    _startPos = pos;
    _hue = _huePercentage = 0;
    _touched = false;
    setPart(_background, square(kSize, kRingGrey), kPickerBackgroundZ);
    setPart(_slider, square(kSliderSize, Color3B::WHITE), kSliderZ);
    // With hue 0 and the 100 x 100 background, this puts the slider at (92, 50), the right of the
    // ring.
    needsLayout();
    joinTarget(this, target, pos);
    return true;
}

std::string ControlHuePicker::getDescription() const {
    return "<extension::ControlHuePicker | tag = " + std::to_string(getTag()) + ">";
}

bool ControlHuePicker::hasPart(const Node* node) const { return node && (node == _background || node == _slider); }

// Moves the slider without calling valueChanged, which ControlColourPicker::setColor relies on to
// stay silent. A hue of 90 gives the share 0.25, straight up; one of 400 is still returned by
// getHue as 400 while the share stops at 1.
void ControlHuePicker::setHue(float hue) {
    _hue = hue;
    _huePercentage = hue / 360;
    // The hue itself stays as given; the share is kept to the ring.
    _huePercentage = std::clamp(_huePercentage, 0.0f, 1.0f);
    needsLayout();
}

void ControlHuePicker::setHuePercentage(float huePercentage) {
    // The share is clamped before the hue is derived from it, so a hue set this way stays within 0
    // to 360.
    _huePercentage = std::clamp(huePercentage, 0.0f, 1.0f);
    _hue = _huePercentage * 360;
    needsLayout();
}

void ControlHuePicker::setBackground(Sprite* sprite) {
    setPart(_background, sprite, kPickerBackgroundZ);
    needsLayout();
}

void ControlHuePicker::setSlider(Sprite* sprite) {
    setPart(_slider, sprite, kSliderZ);
    needsLayout();
}

void ControlHuePicker::needsLayout() {
    // The control takes its size from the background, so replacing that also changes the touch
    // circle; without one the default size keeps the picker usable.
    const Size size = _background ? _background->getContentSize() : Size(kSize, kSize);
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    if (_background) {
        _background->setAnchorPoint(Vec2(0.5f, 0.5f));
        _background->setPosition(centre);
    }
    if (_slider) {
        const double angle = _huePercentage * 2 * std::numbers::pi;
        // The ring's radius is 42 on a background whose half side is 50, and scales with the
        // smaller side: a 200 x 200 background puts the slider 84 from the centre.
        const float radius = std::min(size.width, size.height) / 2 * (kRingRadius / (kSize / 2));
        _slider->setAnchorPoint(Vec2(0.5f, 0.5f));
        _slider->setPosition(centre.x + radius * static_cast<float>(std::cos(angle)),
                             centre.y + radius * static_cast<float>(std::sin(angle)));
    }
}

void ControlHuePicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlHuePicker::hueFromLocation(const Vec2& location) {
    const Size& size = getContentSize();
    const double dx = location.x - size.width / 2, dy = location.y - size.height / 2;
    // atan2 gives -180 to 180, so the lower half comes out negative. A touch straight below the
    // centre gives -90, then 270, a share of 0.75. At the exact centre the angle is 0, so the hue
    // is 0.
    double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (degrees < 0) degrees += 360;
    setHuePercentage(static_cast<float>(degrees / 360));
    valueChanged();
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!touch || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    const Vec2 location = getTouchLocation(touch);
    const Size& size = getContentSize();
    const float radius = std::min(size.width, size.height) / 2;
    // Only the distance from the centre counts, so the hole of the ring accepts touches too, while
    // the corners of the background do not: (5, 5) is about 64 from the centre of a 100 x 100 one,
    // over the radius of 50.
    if (location.distance(Vec2(size.width / 2, size.height / 2)) > radius) return false;
    // Set before the hue is taken, since that calls listeners that may release the picker; no
    // member is used after it.
    _touched = true;
    hueFromLocation(location);
    return true;
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    // Only the angle matters once a touch is accepted, so a finger that slides off the ring goes
    // on turning the hue.
    if (_touched) hueFromLocation(getTouchLocation(touch));
}

void ControlHuePicker::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // Sends nothing, as the last began or moved already reported the hue. A cancelled touch ends
    // here too, so the hue it had reached stays.
    _touched = false;
}

void ControlHuePicker::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// --- saturation and brightness picker ---

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
    return createAutoreleased<ControlSaturationBrightnessPicker>(
        [&](ControlSaturationBrightnessPicker* p) { return p->initWithTargetAndPos(target, pos); });
}

ControlSaturationBrightnessPicker::ControlSaturationBrightnessPicker() = default;

ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    safeRelease(_background);
    safeRelease(_overlay);
    safeRelease(_shadow);
    safeRelease(_slider);
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!Control::init()) return false;
    _startPos = pos;
    _saturation = _brightness = 0;
    _touched = false;
    // Red is the background for hue 0; ControlColourPicker recolours it through updateWithHSV.
    setPart(_background, square(kSize, Color3B::RED), kPickerBackgroundZ);
    setPart(_overlay, square(kSize, Color3B::WHITE), kOverlayZ);
    setPart(_shadow, square(kSize, Color3B::BLACK), kShadowZ);
    setPart(_slider, square(kSliderSize, Color3B::WHITE), kSliderZ);
    // Untextured squares would hide the background whole: see through them.
    if (_overlay) _overlay->setOpacity(0);
    if (_shadow) _shadow->setOpacity(0);
    needsLayout();
    joinTarget(this, target, pos);
    return true;
}

std::string ControlSaturationBrightnessPicker::getDescription() const {
    return "<extension::ControlSaturationBrightnessPicker | tag = " + std::to_string(getTag()) + ">";
}

bool ControlSaturationBrightnessPicker::hasPart(const Node* node) const {
    return node && (node == _background || node == _overlay || node == _shadow || node == _slider);
}

void ControlSaturationBrightnessPicker::updateWithHSV(const HSV& hsv) {
    // Saturation and value are forced to 1, so the square shows the pure hue even when the colour
    // itself is dark or grey. The slider is left alone: a turn of the ring does not move the pair.
    if (_background) _background->setColor(colorOfHSV(HSV{hsv.h, 1, 1}));
}

void ControlSaturationBrightnessPicker::updateDraggerWithHSV(const HSV& hsv) {
    // Kept to 0 to 1 so that the slider stays on the square, and stored without an event, so the
    // colour picker can call this while its own colour is being set.
    _saturation = static_cast<float>(std::clamp(hsv.s, 0.0, 1.0));
    _brightness = static_cast<float>(std::clamp(hsv.v, 0.0, 1.0));
    needsLayout();
}

void ControlSaturationBrightnessPicker::needsLayout() {
    const Size size = _background ? _background->getContentSize() : Size(kSize, kSize);
    setContentSize(size);
    for (Sprite* layer : {_background, _overlay, _shadow}) {
        if (!layer) continue;
        layer->setAnchorPoint(Vec2(0.5f, 0.5f));
        layer->setPosition(size.width / 2, size.height / 2);
    }
    if (_slider) {
        _slider->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Saturation 0.25 and brightness 0.8 on a 100 x 100 background put the slider's centre at
        // (25, 80). At 0 or 1 half of the slider hangs over the edge.
        _slider->setPosition(_saturation * size.width, _brightness * size.height);
    }
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlSaturationBrightnessPicker::pairFromLocation(const Vec2& location) {
    const Size& size = getContentSize();
    // The clamp matters for a drag that leaves the square: x 130 on a width of 100 counts as 1. A
    // background without width or height would divide by zero, so it gives 0.
    _saturation = size.width > 0 ? std::clamp(location.x / size.width, 0.0f, 1.0f) : 0;
    _brightness = size.height > 0 ? std::clamp(location.y / size.height, 0.0f, 1.0f) : 0;
    needsLayout();
    valueChanged();
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _touched = true;
    pairFromLocation(getTouchLocation(touch));
    return true;
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (_touched) pairFromLocation(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    _touched = false;
}

void ControlSaturationBrightnessPicker::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// --- colour picker ---

ControlColourPicker* ControlColourPicker::create() {
    return createAutoreleased<ControlColourPicker>([](ControlColourPicker* p) { return p->init(); });
}

// Its position is its centre.
ControlColourPicker::ControlColourPicker() { ignoreAnchorPointForPosition(false); }

ControlColourPicker::~ControlColourPicker() {
    // The parts may outlive the picker: they must not call it.
    if (_huePicker) _huePicker->setOnValueChanged(nullptr);
    if (_colourPicker) _colourPicker->setOnValueChanged(nullptr);
    safeRelease(_background);
    safeRelease(_huePicker);
    safeRelease(_colourPicker);
}

bool ControlColourPicker::init() {
    if (!Control::init()) return false;
    const float side = ControlHuePicker::kSize;
    setPart(_background, square(1, kPickerBackground), kPickerBackgroundZ);
    // The two 100-wide parts and the gap of 10 make it 210 x 100.
    if (_background) _background->setTextureRect(Rect(0, 0, 2 * side + kGap, side));
    // The parts are created without a target because the setters make them children. The square's
    // position, x 110, leaves room for the ring and the gap.
    setHuePicker(ControlHuePicker::create(nullptr, Vec2::ZERO));
    setcolourPicker(ControlSaturationBrightnessPicker::create(nullptr, Vec2(side + kGap, 0)));
    // Comes after the parts exist so that it places them too: red is hue 0 at full saturation and
    // brightness, the square's top right corner.
    setColor(Color3B::RED);
    return true;
}

std::string ControlColourPicker::getDescription() const {
    return "<extension::ControlColourPicker | tag = " + std::to_string(getTag()) + ">";
}

bool ControlColourPicker::hasPart(const Node* node) const {
    return node && (node == _background || node == _huePicker || node == _colourPicker);
}

void ControlColourPicker::listenTo(ColourPart* part, bool hue) {
    if (!part) return;
    // The hook captures the bare picker and holds no reference to it, so a part that outlives the
    // picker must have its hook cleared, as the destructor does. It reads the current part from
    // the field when called, not the one it was installed on.
    part->setOnValueChanged([this, hue] {
        if (hue)
            hueSliderValueChanged(_huePicker, EventType::VALUE_CHANGED);
        else
            colourSliderValueChanged(_colourPicker, EventType::VALUE_CHANGED);
    });
}

void ControlColourPicker::setBackground(Sprite* sprite) {
    setPart(_background, sprite, kPickerBackgroundZ);
    needsLayout();
}

void ControlColourPicker::setHuePicker(ControlHuePicker* picker) {
    ControlHuePicker* old = _huePicker;
    // When the part is the same or setPart returns false, the hook and the kept colour are left
    // alone.
    if (old == picker || !setPart(_huePicker, picker, kPartZ)) return;
    if (old && old != _huePicker) old->setOnValueChanged(nullptr);
    listenTo(_huePicker, true);
    // The new ring takes over the picker's hue, not the other way round; as setHue runs no hook,
    // the colour stays and no event is sent.
    if (_huePicker) _huePicker->setHue(static_cast<float>(_hsv.h));
    needsLayout();
}

void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    ControlSaturationBrightnessPicker* old = _colourPicker;
    if (old == picker || !setPart(_colourPicker, picker, kPartZ)) return;
    if (old && old != _colourPicker) old->setOnValueChanged(nullptr);
    listenTo(_colourPicker, false);
    if (_colourPicker) {
        _colourPicker->updateWithHSV(_hsv);
        _colourPicker->updateDraggerWithHSV(_hsv);
    }
    needsLayout();
}

void ControlColourPicker::needsLayout() {
    const Size size = _background ? _background->getContentSize() : Size::ZERO;
    // Only the background is laid out here. The parts keep the positions they were given, so a
    // background of another size does not move them.
    setContentSize(size);
    if (_background) {
        _background->setAnchorPoint(Vec2(0.5f, 0.5f));
        _background->setPosition(size.width / 2, size.height / 2);
    }
}

void ControlColourPicker::setColor(const Color3B& color) {
    Control::setColor(color);
    // A grey comes back with hue 0 and black with saturation 0 as well, so setting such a colour
    // sends the ring to the right and the square's slider to its left edge.
    _hsv = hsvOfColor(color);
    if (_huePicker) _huePicker->setHue(static_cast<float>(_hsv.h));
    if (_colourPicker) {
        _colourPicker->updateWithHSV(_hsv);
        _colourPicker->updateDraggerWithHSV(_hsv);
    }
}

void ControlColourPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // The parts take touches themselves, so disabling the picker alone would leave them working.
    if (_huePicker) _huePicker->setEnabled(enabled);
    if (_colourPicker) _colourPicker->setEnabled(enabled);
}

void ControlColourPicker::colourChanged() {
    KeepAlive keep(this);
    // Calls the base setter, not this class's own: that one would derive the HSV again from the
    // rounded RGB, so dragging to black would lose hue and saturation and make the sliders jump
    // under the finger.
    Control::setColor(colorOfHSV(_hsv));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, EventType controlEvent) {
    (void)sender;
    (void)controlEvent;
    if (!_huePicker) return;
    _hsv.h = _huePicker->getHue();
    // Only the square's background depends on the hue, so its slider needs no update.
    if (_colourPicker) _colourPicker->updateWithHSV(_hsv);
    colourChanged();
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, EventType controlEvent) {
    (void)sender;
    (void)controlEvent;
    if (!_colourPicker) return;
    // The hue is left as it was, so dragging through grey or black and back returns to the same
    // hue, and the ring needs no update.
    _hsv.s = _colourPicker->getSaturation();
    _hsv.v = _colourPicker->getBrightness();
    colourChanged();
}

} // namespace extension
} // namespace cocos2d
