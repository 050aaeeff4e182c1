#pragma once

#include <array>
#include <optional>
#include <string>

#include "extension/Control.h"

namespace cocos2d {

class SpriteFrame;

namespace ui {
class Scale9Sprite;
}

namespace extension {

// A push button: a title label over a nine-slice background, each chosen by
// the button's state. Every state may have its own title, title colour,
// label, fonts and background; a state without one shows the normal
// state's. Labels and backgrounds are children of the button (only the
// current state's visible), so the button draws as the scene graph does.
//
// The background fits the label with the margins around it, unless the
// button has a preferred size (or the adjustment is off). A touch that
// begins inside an enabled button pushes and highlights it (when zooming on
// touch down, its scale is the scale ratio while highlighted and 1 after) and
// sends
// TOUCH_DOWN; moving sends DRAG_ENTER, DRAG_INSIDE, DRAG_EXIT or
// DRAG_OUTSIDE; lifting sends TOUCH_UP_INSIDE or TOUCH_UP_OUTSIDE, a
// cancelled touch TOUCH_CANCEL.
//
// A state argument that is none of the four states sets nothing and reads
// as the normal state.
class ControlButton : public Control {
public:
    static constexpr int kDefaultMarginH = 8;
    static constexpr int kDefaultMarginV = 2;
    static constexpr float kDefaultScaleRatio = 1.1f;

    // An empty title over an empty background.
    static ControlButton* create();
    // An empty title over `backgroundSprite`, which may be null.
    static ControlButton* create(ui::Scale9Sprite* backgroundSprite);
    // Either may be null.
    static ControlButton* create(Node* label, ui::Scale9Sprite* backgroundSprite);
    // A system-font label over an empty background.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    ControlButton();
    ~ControlButton() override;

    bool init() override;
    // The label's text and colour become the normal state's title and title
    // colour, its fonts the normal state's fonts.
    virtual bool initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);
    virtual bool initWithBackgroundSprite(ui::Scale9Sprite* sprite);
    std::string getDescription() const override;

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;

    // --- per state
    std::string getTitleForState(State state) const;
    void setTitleForState(const std::string& title, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Node* getTitleLabelForState(State state) const;
    // The label stays the state's until replaced; null gives the state the
    // normal state's again. A label that holds the button is refused.
    void setTitleLabelForState(Node* label, State state);
    // Each makes the state a new system-font label of its title in its
    // font and size (the normal state's where it has none).
    void setTitleTTFForState(const std::string& fontName, State state);
    std::string getTitleTTFForState(State state) const;
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state) const;
    // A new label of the state's title in this bitmap font, when the file
    // gives one.
    void setTitleBMFontForState(const std::string& fntFile, State state);
    std::string getTitleBMFontForState(State state) const;
    ui::Scale9Sprite* getBackgroundSpriteForState(State state) const;
    void setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state);
    // A background of the frame; a null frame changes nothing.
    void setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state);

    // --- what shows now
    std::string getCurrentTitle() const { return getTitleForState(getState()); }
    Color3B getCurrentTitleColor() const { return getTitleColorForState(getState()); }
    Node* getTitleLabel() const { return getTitleLabelForState(getState()); }
    // The normal state's label, which states without one show.
    void setTitleLabel(Node* label) { setTitleLabelForState(label, State::NORMAL); }
    ui::Scale9Sprite* getBackgroundSprite() const { return getBackgroundSpriteForState(getState()); }
    void setBackgroundSprite(ui::Scale9Sprite* sprite) { setBackgroundSpriteForState(sprite, State::NORMAL); }

    // --- look
    // A zero size sets the background to adjust to the label again; any
    // other turns the adjustment off and sizes the background.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _adjustBackgroundImage; }
    void setMargins(int marginH, int marginV);
    int getHorizontalOrigin() const { return _marginH; }
    int getVerticalMargin() const { return _marginV; }
    void setLabelAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    float getScaleRatio() const { return _scaleRatio; }
    bool isPushed() const { return _isPushed; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    struct Look {
        std::optional<std::string> title;
        std::optional<Color3B> titleColor;
        Node* label = nullptr;                  // retained
        ui::Scale9Sprite* background = nullptr;  // retained
        std::optional<std::string> ttf;
        std::optional<float> ttfSize;
        std::optional<std::string> bmFont;
    };
    static constexpr int kStates = 4;
    // The index of a state's look; -1 for a value that is none.
    static int lookIndex(State state);
    // The state's own look, or null.
    Look* ownLook(State state);
    // The state's own look where it has the part, else the normal state's.
    template <class Part>
    const Part& lookPart(State state, Part Look::*part) const;

    // Makes `node` the look's `slot` (a child of the button); the one it
    // replaces leaves the button unless another look keeps it.
    template <class T>
    void replacePart(T* Look::*slot, Look& look, T* node, int zOrder);
    bool isInLooks(const Node* node) const;
    void clearLooks();
    // Remakes the state's label as a system-font label of its font.
    void remakeSystemFontLabel(State state);

    std::array<Look, kStates> _looks;
    Size _preferredSize;
    bool _adjustBackgroundImage = true;
    int _marginH = kDefaultMarginH;
    int _marginV = kDefaultMarginV;
    Vec2 _labelAnchorPoint{0.5f, 0.5f};
    bool _zoomOnTouchDown = true;
    float _scaleRatio = kDefaultScaleRatio;
    bool _isPushed = false;
};

} // namespace extension
} // namespace cocos2d
