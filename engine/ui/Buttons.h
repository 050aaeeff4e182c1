#pragma once

#include <functional>
#include <string>

#include "base/Types.h"
#include "base/Vector.h"
#include "ui/Scale9Sprite.h"
#include "ui/Widget.h"

namespace cocos2d {

class Label;
class Sprite;

namespace ui {

// Image widgets. Images load through the texture cache (or, for the PLIST
// resource type, from the sprite-frame cache); a missing image is logged and
// leaves its renderer empty, and the widget goes on working. Unless a widget
// ignores content adaptation (the default), its content size follows its
// main image.

// A push button: normal, pressed and disabled images, each a nine-slice
// sprite made once with the button, and a title label made when first
// needed. While held it shows its pressed image (or its normal one), scaled
// by 1 + zoom scale when the pressed action is enabled; disabled, its
// disabled image (or its normal one in grey).
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance() { return create(); }

    Button();

    // A button takes touches.
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage = "",
                      const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    // All three renderers' insets.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    virtual Size getNormalTextureSize() const { return _normalRenderer->getOriginalSize(); }
    Scale9Sprite* getRendererNormal() const { return _normalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _pressedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _disabledRenderer; }
    // The title label, made on the first call.
    Label* getTitleRenderer();

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void showOnly(Scale9Sprite* shown);

    Scale9Sprite* _normalRenderer = nullptr;
    Scale9Sprite* _pressedRenderer = nullptr;
    Scale9Sprite* _disabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    std::string _normalFile, _pressedFile, _disabledFile;
    TextureResType _normalType = TextureResType::LOCAL, _pressedType = TextureResType::LOCAL,
                   _disabledType = TextureResType::LOCAL;
    Rect _capInsetsNormal, _capInsetsPressed, _capInsetsDisabled;
    bool _scale9Enabled = false;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    std::string _titleText;
    Color3B _titleColor = Color3B::WHITE;
    float _titleFontSize = 10;
    std::string _titleFontName;
    TextHAlignment _titleHAlignment = TextHAlignment::CENTER;
    TextVAlignment _titleVAlignment = TextVAlignment::CENTER;
};

// The base of two-state buttons: a background, a selected background, a
// front cross and their disabled forms, five sprites made once with the
// button. The cross shows while selected. A click (a touch released inside)
// is handled by the subclass before the widget's own callbacks run.
class AbstractCheckButton : public Widget {
public:
    // A check button takes touches.
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);

    // Sends no event.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    Sprite* getRendererBackground() const { return _backGround; }
    Sprite* getRendererBackgroundSelected() const { return _backGroundSelected; }
    Sprite* getRendererFrontCross() const { return _frontCross; }
    Sprite* getRendererBackgroundDisabled() const { return _backGroundDisabled; }
    Sprite* getRendererFrontCrossDisabled() const { return _frontCrossDisabled; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    AbstractCheckButton();
    // A click on the button.
    virtual void clicked() = 0;
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void showState();

    Sprite* _backGround = nullptr;
    Sprite* _backGroundSelected = nullptr;
    Sprite* _frontCross = nullptr;
    Sprite* _backGroundDisabled = nullptr;
    Sprite* _frontCrossDisabled = nullptr;
    bool _selected = false;
    float _zoomScale = 0.1f;
};

enum CheckBoxEventType { CHECKBOX_STATE_EVENT_SELECTED, CHECKBOX_STATE_EVENT_UNSELECTED };
using SEL_SelectedStateEvent = void (Ref::*)(Ref*, CheckBoxEventType);

// A click toggles a check box and tells its listener.
class CheckBox : public AbstractCheckButton {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance() { return create(); }

    // A new listener replaces the previous one.
    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }
    // Beside the callback; null clears it.
    void addEventListenerCheckBox(Ref* target, SEL_SelectedStateEvent selector) {
        _checkBoxEventSelector.set(target, selector);
    }

protected:
    Widget* createCloneInstance() override { return create(); }
    void clicked() override;

private:
    ccCheckBoxCallback _checkBoxEventCallback;
    SelectorListener<CheckBoxEventType> _checkBoxEventSelector;
};

class RadioButtonGroup;

// A click selects a radio button (through its group, if it has one); it
// never deselects one.
class RadioButton : public AbstractCheckButton {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    static RadioButton* create();
    static RadioButton* create(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static RadioButton* create(const std::string& backGround, const std::string& cross,
                               TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance() { return create(); }

    void addEventListener(const ccRadioButtonCallback& callback) { _radioButtonEventCallback = callback; }
    RadioButtonGroup* getGroup() const { return _group; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void clicked() override;

private:
    friend class RadioButtonGroup;
    // Selects or deselects, telling the button's listener.
    void setSelectedWithEvent(bool selected);

    ccRadioButtonCallback _radioButtonEventCallback;
    RadioButtonGroup* _group = nullptr;  // the group holds the button
};

// A list of radio buttons of which at most one is selected: selecting one
// deselects the others. Unless no selection is allowed, a group that holds
// buttons keeps one selected.
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    static RadioButtonGroup* create();
    ~RadioButtonGroup() override;

    // Null and a button already held change nothing; a button of another
    // group leaves that one.
    virtual void addRadioButton(RadioButton* radioButton);
    virtual void removeRadioButton(RadioButton* radioButton);
    virtual void removeAllRadioButtons();
    ssize_t getNumberOfRadioButtons() const { return _radioButtons.size(); }
    // Null out of range.
    RadioButton* getRadioButtonByIndex(int index) const { return _radioButtons.at(index); }
    // -1 when none is selected.
    virtual int getSelectedButtonIndex() const;
    // Null deselects when no selection is allowed; a button of no concern to
    // the group, or an index out of range, changes nothing.
    virtual void setSelectedButton(RadioButton* radioButton);
    virtual void setSelectedButton(int index);
    // The same, telling no listener.
    virtual void setSelectedButtonWithoutEvent(RadioButton* radioButton);
    virtual void setSelectedButtonWithoutEvent(int index);
    void setAllowedNoSelection(bool allowed) { _allowedNoSelection = allowed; }
    bool isAllowedNoSelection() const { return _allowedNoSelection; }
    void addEventListener(const ccRadioButtonGroupCallback& callback) { _groupEventCallback = callback; }

protected:
    Widget* createCloneInstance() override { return create(); }

private:
    void select(RadioButton* radioButton, bool withEvent);

    Vector<RadioButton*> _radioButtons;
    RadioButton* _selected = nullptr;
    bool _allowedNoSelection = false;
    ccRadioButtonGroupCallback _groupEventCallback;
};

enum SliderEventType { SLIDER_PERCENTCHANGED };
using SEL_SlidPercentChangedEvent = void (Ref::*)(Ref*, SliderEventType);

// A bar, a progress bar filled to the integer percent of a maximum, and a
// ball (normal, pressed, disabled) at that place. A touch or a drag on the
// slider sets the percent where it is and tells the listener.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;
    // Told of percentage changes only.
    void addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector) {
        _sliderEventSelector.set(target, selector);
    }

    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    static Ref* createInstance() { return create(); }

    Slider();

    // A slider takes touches.
    bool init() override;
    void loadBarTexture(const std::string& file, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& file, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& file, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& file, TextureResType resType = TextureResType::LOCAL);

    // Clamped to 0..the maximum.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // A maximum below 1 is 1; the percent is clamped to the new one.
    void setMaxPercent(int percent);
    int getMaxPercent() const { return _maxPercent; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Both bars' insets.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBar; }
    // The engine's own spelling.
    void setCapInsetProgressBarRebderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRebderer() const { return _capInsetsProgressBar; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void addEventListener(const ccSliderCallback& callback) { _sliderEventCallback = callback; }

    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return _ballNormal; }
    Sprite* getSlidBallPressedRenderer() const { return _ballPressed; }
    Sprite* getSlidBallDisabledRenderer() const { return _ballDisabled; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override { return _barRenderer; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void layoutProgress();
    void percentFromTouch(Touch* touch);
    void send(EventType type);
    void showBall(Sprite* ball);

    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    Node* _ball = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    Rect _capInsetsBar, _capInsetsProgressBar;
    float _zoomScale = 0.1f;
    ccSliderCallback _sliderEventCallback;
    SelectorListener<SliderEventType> _sliderEventSelector;
};

// One image shown to a float percent, 0..100, filled from the left (LEFT)
// or from the right (RIGHT).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);
    static Ref* createInstance() { return create(); }

    LoadingBar();

    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    // Clamped to 0..100; NaN is 0.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }

    Size getVirtualRendererSize() const override { return _barTextureSize; }
    Node* getVirtualRenderer() override { return _barRenderer; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override { layoutBar(); }

private:
    void layoutBar();

    Scale9Sprite* _barRenderer = nullptr;
    Rect _barTextureRect;
    Size _barTextureSize;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

// One image, optionally nine-sliced, of which a texture rectangle is shown.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance() { return create(); }

    ImageView();

    using Widget::init;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // The part of the loaded image shown; the image's own rectangle again
    // when the image is loaded anew.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Scale9Sprite* getImageRenderer() const { return _imageRenderer; }

    Size getVirtualRendererSize() const override { return _imageRenderer->getOriginalSize(); }
    Node* getVirtualRenderer() override { return _imageRenderer; }

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;

private:
    Scale9Sprite* _imageRenderer = nullptr;
    Rect _textureRect;
    bool _scale9Enabled = false;
    Rect _capInsets;
    std::string _file;
    TextureResType _fileType = TextureResType::LOCAL;
};

} // namespace ui
} // namespace cocos2d
