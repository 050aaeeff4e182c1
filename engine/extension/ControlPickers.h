#pragma once

#include <functional>

#include "extension/Control.h"

namespace cocos2d {

class Sprite;

namespace extension {

// A colour as hue (degrees, 0 to 360), saturation and value (0 to 1).
struct HSV {
    double h = 0, s = 0, v = 0;
};
HSV hsvOfColor(const Color3B& rgb);
Color3B colorOfHSV(const HSV& hsv);

// The parts of the colour picker tell it of their changes through this,
// which holds nothing; the picker clears it when it lets a part go.
class ColourPart : public Control {
public:
    void setOnValueChanged(std::function<void()> onValueChanged) { _onValueChanged = std::move(onValueChanged); }

protected:
    // Tells the colour picker, then the targets.
    void valueChanged();

private:
    std::function<void()> _onValueChanged;
};

// A hue ring: a background and a slider sprite placed on the ring at the
// hue's angle (0 at the right, counter-clockwise). The stand-in's parts are
// untextured squares (a grey 100 x 100 background, a white 10 x 10 slider)
// until replaced. A touch on an enabled, visible picker, within the ring's
// outer circle, takes the hue from its angle round the centre, as moving it
// does, and sends VALUE_CHANGED; setting the hue sends nothing.
class ControlHuePicker : public ColourPart {
public:
    static constexpr float kSize = 100;
    static constexpr float kSliderSize = 10;
    // The slider's distance from the centre.
    static constexpr float kRingRadius = 42;

    // A picker at `pos`, a child of `target` when one is given.
    static ControlHuePicker* create(Node* target, Vec2 pos);

    ControlHuePicker();
    ~ControlHuePicker() override;

    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
    std::string getDescription() const override;

    float getHue() const { return _hue; }
    void setHue(float hue);
    // The hue as a share of the ring, kept within 0 to 1.
    float getHuePercentage() const { return _huePercentage; }
    void setHuePercentage(float huePercentage);
    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    Sprite* getSlider() const { return _slider; }
    void setSlider(Sprite* sprite);
    const Vec2& getStartPos() const { return _startPos; }

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    bool hasPart(const Node* node) const override;

private:
    // Takes the hue from a location's angle round the centre.
    void hueFromLocation(const Vec2& location);

    float _hue = 0;
    float _huePercentage = 0;
    Sprite* _background = nullptr;  // retained, child
    Sprite* _slider = nullptr;      // retained, child
    Vec2 _startPos;
    bool _touched = false;
};

// A saturation and brightness square: saturation grows to the right and
// brightness upwards, from 0 to 1 across the background; a slider sprite
// marks the pair. The background shows the hue at full saturation and
// brightness; over it an overlay (white, fading right) and a shadow (black,
// fading up) are the stand-in's untextured 100 x 100 squares, not gradients.
// A touch on an enabled, visible picker within the square takes the pair
// from its place, as moving it does, and sends VALUE_CHANGED.
class ControlSaturationBrightnessPicker : public ColourPart {
public:
    static constexpr float kSize = 100;
    static constexpr float kSliderSize = 10;

    // A picker at `pos`, a child of `target` when one is given.
    static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);

    ControlSaturationBrightnessPicker();
    ~ControlSaturationBrightnessPicker() override;

    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
    std::string getDescription() const override;

    float getSaturation() const { return _saturation; }
    float getBrightness() const { return _brightness; }
    Sprite* getBackground() const { return _background; }
    Sprite* getOverlay() const { return _overlay; }
    Sprite* getShadow() const { return _shadow; }
    Sprite* getSlider() const { return _slider; }
    const Vec2& getStartPos() const { return _startPos; }

    // Shows the colour's hue; then places the slider at its saturation and
    // brightness.
    virtual void updateWithHSV(const HSV& hsv);
    virtual void updateDraggerWithHSV(const HSV& hsv);

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    bool hasPart(const Node* node) const override;

private:
    void pairFromLocation(const Vec2& location);

    float _saturation = 0;
    float _brightness = 0;
    Sprite* _background = nullptr;  // retained, child
    Sprite* _overlay = nullptr;     // retained, child
    Sprite* _shadow = nullptr;      // retained, child
    Sprite* _slider = nullptr;      // retained, child
    Vec2 _startPos;
    bool _touched = false;
};

// A colour picker built from a hue ring and a saturation and brightness
// square side by side over a background. Its colour (the node's colour,
// red at first) follows its parts: a change of either (a touch on it, or a
// script's call of the matching "ValueChanged" method) sets the colour and
// sends VALUE_CHANGED. Setting the colour moves the parts to it and sends
// nothing. Its position is its centre.
class ControlColourPicker : public Control {
public:
    static ControlColourPicker* create();

    ControlColourPicker();
    ~ControlColourPicker() override;

    bool init() override;
    std::string getDescription() const override;

    void setColor(const Color3B& color) override;
    void setEnabled(bool enabled) override;

    // The hue from the hue picker, or the saturation and brightness from
    // the square; the sender and event are not read.
    virtual void hueSliderValueChanged(Ref* sender, EventType controlEvent);
    virtual void colourSliderValueChanged(Ref* sender, EventType controlEvent);

    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    ControlHuePicker* getHuePicker() const { return _huePicker; }
    // A part joins the picker as a child; the one it replaces leaves.
    void setHuePicker(ControlHuePicker* picker);
    ControlSaturationBrightnessPicker* getcolourPicker() const { return _colourPicker; }
    void setcolourPicker(ControlSaturationBrightnessPicker* picker);

    void needsLayout() override;

protected:
    bool hasPart(const Node* node) const override;

private:
    // The colour of the HSV kept, and the event.
    void colourChanged();
    void listenTo(ColourPart* part, bool hue);

    HSV _hsv;
    Sprite* _background = nullptr;                               // retained, child
    ControlHuePicker* _huePicker = nullptr;                      // retained, child
    ControlSaturationBrightnessPicker* _colourPicker = nullptr;  // retained, child
};

} // namespace extension
} // namespace cocos2d
