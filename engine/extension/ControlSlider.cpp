/*
 * Turns a touch along a horizontal track into a value between two limits, and draws that value as
 * a cut progress sprite and a placed thumb. A touch's x becomes a value in valueForLocation, and
 * applyValue then clamps it, lays out the parts and sends VALUE_CHANGED; the value and limit
 * setters end in the same call. needsLayout rebuilds the picture from the stored value, the limits
 * and the selected state, so these must be set before it runs. The limit setters keep minimum <=
 * allowed minimum <= allowed maximum <= maximum, which applyValue's clamp relies on.
 */
#include "extension/ControlSlider.h"

#include <algorithm>
#include <string>

#include "2d/Sprite.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
constexpr int kSliderBackgroundZ = 0;
constexpr int kSliderProgressZ = 1;
// Both thumbs share this order, since needsLayout shows one of them at a time.
constexpr int kSliderThumbZ = 2;
const Color3B kSelectedGrey(150, 150, 150);

// A sprite of an image file, or null (the engine has logged why).
Sprite* spriteOfFile(const char* file) { return file ? Sprite::create(file) : nullptr; }
} // namespace

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    Sprite* background = spriteOfFile(bgFile);
    Sprite* progress = spriteOfFile(progressFile);
    Sprite* thumb = spriteOfFile(thumbFile);
    // One missing sprite gives up the whole slider, although the sprite forms of create accept
    // null parts.
    if (!background || !progress || !thumb) return nullptr;
    return create(background, progress, thumb);
}

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                     const char* selectedThumbFile) {
    Sprite* background = spriteOfFile(bgFile);
    Sprite* progress = spriteOfFile(progressFile);
    Sprite* thumb = spriteOfFile(thumbFile);
    Sprite* selected = spriteOfFile(selectedThumbFile);
    if (!background || !progress || !thumb || !selected) return nullptr;
    return create(background, progress, thumb, selected);
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    return createAutoreleased<ControlSlider>(
        [&](ControlSlider* s) { return s->initWithSprites(backgroundSprite, progressSprite, thumbSprite); });
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                     Sprite* selectedThumbSprite) {
    return createAutoreleased<ControlSlider>([&](ControlSlider* s) {
        return s->initWithSprites(backgroundSprite, progressSprite, thumbSprite, selectedThumbSprite);
    });
}

// Its position is its centre.
ControlSlider::ControlSlider() { ignoreAnchorPointForPosition(false); }

ControlSlider::~ControlSlider() {
    safeRelease(_backgroundSprite);
    safeRelease(_progressSprite);
    safeRelease(_thumbSprite);
    safeRelease(_selectedThumbSprite);
}

// Copies the thumb's texture rectangle as well as its texture, so a thumb cut from a larger sheet
// gets a matching selected picture. A thumb without a texture gives a plain sprite of the same
// rectangle, and a null thumb gives no selected thumb.
bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    Sprite* selected = nullptr;
    if (thumbSprite) {
        selected = thumbSprite->getTexture() ? Sprite::createWithTexture(thumbSprite->getTexture(),
                                                                          thumbSprite->getTextureRect())
                                             : Sprite::create();
        if (selected && !thumbSprite->getTexture()) selected->setTextureRect(thumbSprite->getTextureRect());
        if (selected) selected->setColor(kSelectedGrey);
    }
    return initWithSprites(backgroundSprite, progressSprite, thumbSprite, selected);
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                    Sprite* selectedThumbSprite) {
    if (!Control::init()) return false;
    setPart(_backgroundSprite, backgroundSprite, kSliderBackgroundZ);
    // Goes through setProgressSprite rather than setPart so that the full texture rectangle is
    // recorded before a layout cuts it.
    setProgressSprite(progressSprite);
    setPart(_thumbSprite, thumbSprite, kSliderThumbZ);
    setPart(_selectedThumbSprite, selectedThumbSprite, kSliderThumbZ);
    // Written directly rather than through the setters, each of which would send VALUE_CHANGED.
    _minimumValue = _minimumAllowedValue = 0;
    _maximumValue = _maximumAllowedValue = 1;
    _value = 0;
    needsLayout();
    return true;
}

std::string ControlSlider::getDescription() const {
    return "<extension::ControlSlider | tag = " + std::to_string(getTag()) + ">";
}

bool ControlSlider::hasPart(const Node* node) const {
    // The null test is needed because an absent part is itself null and would match a null node.
    return node && (node == _backgroundSprite || node == _progressSprite || node == _thumbSprite ||
                    node == _selectedThumbSprite);
}

// --- values ---

void ControlSlider::applyValue(float value) {
    // A VALUE_CHANGED handler may drop the last reference to the slider, so keep spans the whole
    // call. The value is stored and laid out before the event, which lets a handler read the new
    // state; the event goes out even when clamping leaves the value as it was.
    KeepAlive keep(this);
    _value = std::clamp(value, _minimumAllowedValue, _maximumAllowedValue);
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setValue(float value) { applyValue(value); }

// Resets the allowed minimum too, then pulls the other limits into order before the value is
// clamped. From 0 to 1 with value 0, a minimum of 5 makes the maximum 6 and the value 5. From 0 to
// 10 with an allowed maximum of 3, it raises that to 5, leaving 5 as the one allowed value.
void ControlSlider::setMinimumValue(float value) {
    _minimumValue = _minimumAllowedValue = value;
    if (_maximumValue <= _minimumValue) _maximumValue = _maximumAllowedValue = _minimumValue + 1;
    _maximumAllowedValue = std::clamp(_maximumAllowedValue, _minimumValue, _maximumValue);
    applyValue(_value);
}

// Mirrors setMinimumValue: from 0 to 10, a maximum of -2 moves the minimum to -3, and a value of 4
// drops to -2.
void ControlSlider::setMaximumValue(float value) {
    _maximumValue = _maximumAllowedValue = value;
    if (_minimumValue >= _maximumValue) _minimumValue = _minimumAllowedValue = _maximumValue - 1;
    _minimumAllowedValue = std::clamp(_minimumAllowedValue, _minimumValue, _maximumValue);
    applyValue(_value);
}

// An allowed minimum above the allowed maximum pushes the latter up with it: with limits 0 to 10
// and 2 to 4 allowed, setting 6 allows only 6.
void ControlSlider::setMinimumAllowedValue(float value) {
    _minimumAllowedValue = std::clamp(value, _minimumValue, _maximumValue);
    _maximumAllowedValue = std::max(_maximumAllowedValue, _minimumAllowedValue);
    applyValue(_value);
}

void ControlSlider::setMaximumAllowedValue(float value) {
    _maximumAllowedValue = std::clamp(value, _minimumValue, _maximumValue);
    _minimumAllowedValue = std::min(_minimumAllowedValue, _maximumAllowedValue);
    applyValue(_value);
}

// --- parts ---

void ControlSlider::setBackgroundSprite(Sprite* sprite) {
    setPart(_backgroundSprite, sprite, kSliderBackgroundZ);
    needsLayout();
}

void ControlSlider::setProgressSprite(Sprite* sprite) {
    // needsLayout shrinks the sprite's texture rectangle, so _progressRect is read only after
    // setPart returns true; reading it from a sprite already cut would take the cut piece for the
    // whole.
    if (!setPart(_progressSprite, sprite, kSliderProgressZ)) return;
    if (_progressSprite) _progressRect = _progressSprite->getTextureRect();
    needsLayout();
}

void ControlSlider::setThumbSprite(Sprite* sprite) {
    setPart(_thumbSprite, sprite, kSliderThumbZ);
    needsLayout();
}

void ControlSlider::setSelectedThumbSprite(Sprite* sprite) {
    setPart(_selectedThumbSprite, sprite, kSliderThumbZ);
    needsLayout();
}

void ControlSlider::needsLayout() {
    const Size size = _backgroundSprite ? _backgroundSprite->getContentSize() : Size::ZERO;
    setContentSize(size);
    const float middle = size.height / 2;
    if (_backgroundSprite) {
        _backgroundSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        _backgroundSprite->setPosition(size.width / 2, middle);
    }
    // The share is measured over the full range, not the allowed one. With limits 10 to 20, value
    // 12.5 and a track 200 wide, it is 0.25: the thumb stands at x 50 and a quarter of the
    // progress picture shows. An empty range gives 0 instead of a division by zero.
    const float range = _maximumValue - _minimumValue;
    const float share = range > 0 ? std::clamp((_value - _minimumValue) / range, 0.0f, 1.0f) : 0.0f;
    const float x = share * size.width;
    if (_progressSprite) {
        Rect cut = _progressRect;
        // Cut from the stored full rectangle each time, so repeated layouts don't shrink the
        // picture further. The left anchor keeps its start fixed while the right edge moves.
        cut.size.width = _progressRect.size.width * share;
        _progressSprite->setTextureRect(cut);
        _progressSprite->setAnchorPoint(Vec2(0, 0.5f));
        _progressSprite->setPosition(0, middle);
    }
    // The selected thumb shows while a touch holds the slider, where there is one.
    const bool selectedShows = _selected && _selectedThumbSprite;
    for (Sprite* thumb : {_thumbSprite, _selectedThumbSprite}) {
        if (!thumb) continue;
        thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
        thumb->setPosition(x, middle);
    }
    // One sprite may serve as both thumbs. The equality tests keep it visible then; without them
    // the second call would hide it whenever the slider is not selected.
    if (_thumbSprite) _thumbSprite->setVisible(!selectedShows || _thumbSprite == _selectedThumbSprite);
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(selectedShows || _thumbSprite == _selectedThumbSprite);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

// --- touches ---

Vec2 ControlSlider::locationFromTouch(Touch* touch) {
    if (!touch) return Vec2::ZERO;
    Vec2 location = convertToNodeSpace(touch->getLocation());
    // A touch in the margin beyond the track's end counts as the end itself.
    location.x = std::clamp(location.x, 0.0f, getContentSize().width);
    return location;
}

bool ControlSlider::isTouchInside(Touch* touch) {
    if (!touch) return false;
    // With a track 200 wide and a thumb 40 wide, x from -20 to 220 is accepted, so the thumb can
    // be caught by its outer half at either end.
    const float margin = _thumbSprite ? _thumbSprite->getContentSize().width / 2 : 0;
    const Size size = getContentSize();
    const Rect area(-margin, 0, size.width + 2 * margin, size.height);
    return area.containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Inverse of the placing in needsLayout: x 50 on a track 200 wide with limits 10 to 20 gives 12.5.
// The result may lie outside the allowed limits; applyValue brings it back.
float ControlSlider::valueForLocation(const Vec2& location) const {
    const float width = getContentSize().width;
    if (width <= 0) return _minimumValue;
    return _minimumValue + location.x / width * (_maximumValue - _minimumValue);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    KeepAlive keep(this);
    // Selected before the value is applied, so that the layout in applyValue already shows the
    // selected thumb.
    setSelected(true);
    applyValue(valueForLocation(locationFromTouch(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!isSelected()) return;
    applyValue(valueForLocation(locationFromTouch(touch)));
}

void ControlSlider::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (!isSelected()) return;
    KeepAlive keep(this);
    // Deselected first, so the last layout brings the plain thumb back before the final
    // VALUE_CHANGED goes out.
    setSelected(false);
    applyValue(valueForLocation(locationFromTouch(touch)));
}

void ControlSlider::onTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // Leaves the value where the last move put it; the cancelled touch's own place is not applied.
    setSelected(false);
}

} // namespace extension
} // namespace cocos2d
