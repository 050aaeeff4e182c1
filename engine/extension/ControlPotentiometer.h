#pragma once

#include "extension/Control.h"

namespace cocos2d {

class ProgressTimer;
class Sprite;

namespace extension {

// A dial: a track, a radial progress timer whose percentage follows the
// value, and a thumb turned with it, all centred. Its size is the track's
// (the timer's where there is no track), its position its centre.
//
// The value lies between the minimum and maximum (0 and 1 at first); setting
// it, or a limit, keeps it there and sends VALUE_CHANGED. A touch that
// begins within the dial's circle turns it: each move adds the angle swept
// round the centre since the last, one full turn clockwise being the whole
// range.
class ControlPotentiometer : public Control {
public:
    // From three image files; null when a file gives no sprite.
    static ControlPotentiometer* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);

    ControlPotentiometer();
    ~ControlPotentiometer() override;

    // Any part may be null.
    virtual bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite, ProgressTimer* progressTimer,
                                                               Sprite* thumbSprite);
    std::string getDescription() const override;

    float getValue() const { return _value; }
    void setValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    // A maximum not above it becomes it plus 1.
    void setMinimumValue(float minimumValue);
    float getMaximumValue() const { return _maximumValue; }
    // A minimum not below it becomes it minus 1.
    void setMaximumValue(float maximumValue);

    ProgressTimer* getProgressTimer() const { return _progressTimer; }
    void setProgressTimer(ProgressTimer* timer);
    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    void setPreviousLocation(const Vec2& location) { _previousLocation = location; }

    // The dial's turning, by locations in its own space.
    void potentiometerBegan(const Vec2& location);
    void potentiometerMoved(const Vec2& location);
    void potentiometerEnded(const Vec2& location);

    // The distance between two points.
    float distanceBetweenPointAndPoint(const Vec2& point1, const Vec2& point2) const;
    // The angle in degrees, in (-180, 180], by which line A (from its begin
    // to its end point) turns counter-clockwise onto line B; 0 where either
    // line has no length.
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(const Vec2& beginLineA,
                                                                            const Vec2& endLineA,
                                                                            const Vec2& beginLineB,
                                                                            const Vec2& endLineB) const;

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    // Within the circle the dial's size bounds.
    bool isTouchInside(Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    bool hasPart(const Node* node) const override;

private:
    Vec2 centre() const;

    float _value = 0;
    float _minimumValue = 0;
    float _maximumValue = 1;
    Sprite* _trackSprite = nullptr;           // retained, child
    ProgressTimer* _progressTimer = nullptr;  // retained, child
    Sprite* _thumbSprite = nullptr;           // retained, child
    Vec2 _previousLocation;
};

} // namespace extension
} // namespace cocos2d
