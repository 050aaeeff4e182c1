#pragma once

#include "extension/Control.h"

namespace cocos2d {

class Label;
class Sprite;

namespace extension {

// A minus and a plus button side by side around a value: each a sprite with
// a label ("-" and "+") over it. Its size spans both sprites, its position
// is its centre.
//
// The value, limits and step are doubles (0, 0 to 100, step 1 at first).
// Without wrapping a value beyond a limit stops at it, and the label of a
// limit reached greys; with wrapping it goes round to the other limit.
// A touch on an enabled, visible stepper presses the part under it, which
// steps the value at once and, while held, again every 0.15 s after a first
// 0.5 s (on the scheduler, so only while the stepper runs). Continuous (the
// default), each step sends VALUE_CHANGED; otherwise one is sent when the
// touch ends, if the value moved.
class ControlStepper : public Control {
public:
    static constexpr double kAutorepeatDelay = 0.5;
    static constexpr double kAutorepeatInterval = 0.15;

    enum class Part { NONE, MINUS, PLUS };

    // Either sprite may be null.
    static ControlStepper* create(Sprite* minusSprite, Sprite* plusSprite);

    ControlStepper();
    ~ControlStepper() override;

    virtual bool initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite);
    std::string getDescription() const override;

    double getValue() const { return _value; }
    // setValueWithSendingEvent(value, true).
    void setValue(double value);
    // Kept to the limits (or wrapped); sends VALUE_CHANGED when asked to.
    void setValueWithSendingEvent(double value, bool send);
    double getMinimumValue() const { return _minimumValue; }
    // A maximum below it becomes it; the value is kept within.
    void setMinimumValue(double minimumValue);
    double getMaximumValue() const { return _maximumValue; }
    // A minimum above it becomes it; the value is kept within.
    void setMaximumValue(double maximumValue);
    double getStepValue() const { return _stepValue; }
    // A step that is not above 0 is refused.
    void setStepValue(double stepValue);
    bool getWraps() const { return _wraps; }
    void setWraps(bool wraps);
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }

    Sprite* getMinusSprite() const { return _minusSprite; }
    void setMinusSprite(Sprite* sprite);
    Sprite* getPlusSprite() const { return _plusSprite; }
    void setPlusSprite(Sprite* sprite);
    Label* getMinusLabel() const { return _minusLabel; }
    void setMinusLabel(Label* label);
    Label* getPlusLabel() const { return _plusLabel; }
    void setPlusLabel(Label* label);

    // The part pressed now.
    Part getTouchedPart() const { return _touchedPart; }
    bool isAutorepeating() const { return _autorepeating; }
    // Steps the pressed part's way while held; stopped by stopAutorepeat.
    void startAutorepeat();
    void stopAutorepeat();
    // Presses the part under a location in the stepper's own space: the
    // minus half while the value is above the minimum, the plus half while
    // below the maximum (or either when wrapping), else none.
    void updateLayoutUsingTouchLocation(const Vec2& location);

    void needsLayout() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    bool hasPart(const Node* node) const override;

private:
    // One step the pressed part's way.
    void step();
    // Lets go of the touch: no part pressed, no autorepeat, and the one
    // event of a non-continuous stepper.
    void letGo();

    double _value = 0;
    double _minimumValue = 0;
    double _maximumValue = 100;
    double _stepValue = 1;
    bool _wraps = false;
    bool _continuous = true;
    bool _autorepeating = false;
    Part _touchedPart = Part::NONE;
    // The value when the touch began (a non-continuous stepper's event).
    double _valueAtTouch = 0;
    bool _touched = false;
    Sprite* _minusSprite = nullptr;  // retained, child
    Sprite* _plusSprite = nullptr;   // retained, child
    Label* _minusLabel = nullptr;    // retained, child
    Label* _plusLabel = nullptr;     // retained, child
};

} // namespace extension
} // namespace cocos2d
