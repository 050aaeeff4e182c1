#pragma once

#include "extension/Control.h"

namespace cocos2d {

class Sprite;

namespace extension {

// A linear slider: a background track, a progress sprite cut to the value's
// share of the track, and a thumb placed at the value. Its size is the
// background's, its position its centre.
//
// The value lies between the minimum and maximum (0 and 1 at first); the
// allowed minimum and maximum narrow that range and lie within it. Setting a
// limit keeps the value within the range, and sends VALUE_CHANGED, as every
// setValue does. A touch that begins on an enabled, visible slider selects it
// (the selected thumb shows, where there is one) and moves the value to the
// touch's place along the track, as moving and lifting it do.
class ControlSlider : public Control {
public:
    // From three or four image files; null when a file gives no sprite.
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                 const char* selectedThumbFile);
    // Any sprite may be null.
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);

    ControlSlider();
    ~ControlSlider() override;

    // The three-sprite form gives the slider a selected thumb of its own: the
    // thumb's texture, greyed.
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);
    std::string getDescription() const override;

    float getValue() const { return _value; }
    // Kept within the allowed minimum and maximum; sends VALUE_CHANGED.
    void setValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    // Also the allowed minimum; a maximum not above it becomes it plus 1.
    void setMinimumValue(float value);
    float getMaximumValue() const { return _maximumValue; }
    // Also the allowed maximum; a minimum not below it becomes it minus 1.
    void setMaximumValue(float value);
    float getMinimumAllowedValue() const { return _minimumAllowedValue; }
    // Kept within the minimum and maximum.
    void setMinimumAllowedValue(float value);
    float getMaximumAllowedValue() const { return _maximumAllowedValue; }
    void setMaximumAllowedValue(float value);

    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(Sprite* sprite);
    Sprite* getProgressSprite() const { return _progressSprite; }
    void setProgressSprite(Sprite* sprite);
    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    Sprite* getSelectedThumbSprite() const { return _selectedThumbSprite; }
    void setSelectedThumbSprite(Sprite* sprite);

    // The touch's place in the slider, its x kept on the track; zero for null.
    Vec2 locationFromTouch(Touch* touch);

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    // The track with half the thumb beyond each end.
    bool isTouchInside(Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    bool hasPart(const Node* node) const override;

private:
    // The value at a place along the track.
    float valueForLocation(const Vec2& location) const;
    // The value kept within the allowed range, laid out and sent.
    void applyValue(float value);

    float _value = 0;
    float _minimumValue = 0;
    float _maximumValue = 1;
    float _minimumAllowedValue = 0;
    float _maximumAllowedValue = 1;
    Sprite* _backgroundSprite = nullptr;     // retained, child
    Sprite* _progressSprite = nullptr;       // retained, child
    Sprite* _thumbSprite = nullptr;          // retained, child
    Sprite* _selectedThumbSprite = nullptr;  // retained, child
    // The progress sprite's whole texture rectangle, which the value cuts.
    Rect _progressRect;
};

} // namespace extension
} // namespace cocos2d
