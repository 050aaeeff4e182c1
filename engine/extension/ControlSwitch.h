#pragma once

#include "extension/Control.h"

namespace cocos2d {

class Label;
class Sprite;

namespace extension {

// An on/off switch: a thumb that slides along the mask's width between the
// off end (left) and the on end (right), over the on sprite and label while
// the thumb is in the right half, the off sprite and label while it is in
// the left. The mask gives the switch its size, its position is its centre;
// the stand-in does not clip by it, nor draw it.
//
// setOn sets the state and sends VALUE_CHANGED; animated, the thumb slides
// to its end over kAnimationDuration on the scheduler (only while the switch
// runs), otherwise it is there at once. A touch on an enabled, visible
// switch drags the thumb; lifted, the switch turns to the side the thumb is
// on when it moved, else toggles.
class ControlSwitch : public Control {
public:
    static constexpr float kAnimationDuration = 0.2f;

    // Any sprite and label may be null.
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                 Label* onLabel, Label* offLabel);

    ControlSwitch();
    ~ControlSwitch() override;

    // Off, not moved.
    virtual bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    virtual bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                    Label* onLabel, Label* offLabel);
    std::string getDescription() const override;

    bool isOn() const { return _on; }
    void setOn(bool isOn);
    void setOn(bool isOn, bool animated);
    // Whether the touch now or last on the switch has moved it.
    bool hasMoved() const { return _moved; }
    // The thumb's place from the off end (0) to the on end (1).
    float getSliderPosition() const { return _sliderPosition; }

    // The touch's place in the switch's own space; zero for null.
    Vec2 locationFromTouch(Touch* touch);

    void needsLayout() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    bool hasPart(const Node* node) const override;

private:
    // The slider place of an x in the switch's space.
    float sliderPositionAt(float x) const;
    // Slides the thumb towards its end by `dt`'s share of the animation.
    void slide(float dt);
    void stopSliding();
    // Ends a touch: on to the thumb's side when moved, else toggled.
    void letGo(Touch* touch);

    bool _on = false;
    bool _moved = false;
    bool _touched = false;
    bool _sliding = false;
    float _sliderPosition = 0;
    // Where in the thumb the touch holds it, as a slider place.
    float _grip = 0;
    Sprite* _maskSprite = nullptr;   // retained, not a child
    Sprite* _onSprite = nullptr;     // retained, child
    Sprite* _offSprite = nullptr;    // retained, child
    Sprite* _thumbSprite = nullptr;  // retained, child
    Label* _onLabel = nullptr;       // retained, child
    Label* _offLabel = nullptr;      // retained, child
};

} // namespace extension
} // namespace cocos2d
