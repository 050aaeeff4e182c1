/*
 * Builds image-based widgets: push buttons, check boxes, radio buttons with their group, sliders,
 * loading bars and image views. Constructors create the child sprites, the load methods fill them
 * through loadInto, and a widget's main image gives its natural size through adaptTo. Size changes
 * lay the children out again, while press-state hooks choose which of them shows. Touches reach
 * Widget's handlers and the overrides here, which change the state and then call listeners. A
 * listener may release the widget, so code that goes on after such a call holds a reference around
 * it.
 */
#include "ui/Buttons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Touch.h"
#include "renderer/Texture2D.h"

namespace cocos2d {
namespace ui {

namespace {

using ResType = Widget::TextureResType;

// Loads an image into a nine-slice renderer with the given insets; an empty
// or missing image leaves it empty.
void loadInto(Scale9Sprite* renderer, const std::string& file, ResType type, const Rect& capInsets) {
    // For PLIST the name is looked up as a sprite frame, for other types as an image file. A
    // failed lookup falls through to the end, so a previous image is dropped rather than left
    // showing under a new name.
    if (type == ResType::PLIST) {
        if (SpriteFrame* frame = spriteFrameOfName(file)) {
            renderer->setSpriteFrame(frame, capInsets);
            return;
        }
    } else if (Texture2D* texture = textureOfImageFile(file)) {
        // The temporary sprite merely carries the texture into the nine-slice renderer, which is
        // updated from a sprite and not from a bare texture.
        renderer->updateWithSprite(Sprite::createWithTexture(texture), Rect::ZERO, false, capInsets);
        return;
    }
    renderer->updateWithSprite(nullptr, Rect::ZERO, false, Rect::ZERO);
}

// Loads an image into a sprite renderer; an empty or missing image leaves it
// empty.
void loadInto(Sprite* renderer, const std::string& file, ResType type) {
    if (type == ResType::PLIST) {
        if (SpriteFrame* frame = spriteFrameOfName(file)) {
            renderer->setSpriteFrame(frame);
            return;
        }
    } else if (Texture2D* texture = textureOfImageFile(file)) {
        renderer->setTexture(texture);
        // A new texture does not move the sprite's rectangle, so it is set to the whole image
        // here. It also gives the sprite its content size, from which check buttons take their
        // natural size. A sprite frame brings its own rectangle and needs no such step.
        renderer->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        return;
    }
    // The cast picks the texture overload of setTexture, since a bare null would fit more than
    // one.
    renderer->setTexture(static_cast<Texture2D*>(nullptr));
    renderer->setTextureRect(Rect::ZERO);
}

// The test by which check buttons and sliders decide whether a state has a picture of its own or
// must fall back to the normal one.
bool hasImage(const Sprite* sprite) { return sprite->getTexture() != nullptr; }

// Protected children are kept apart from the children a user adds to the widget. The widget's
// child list keeps the renderer alive, so the plain pointer returned here stays good while it
// remains a child.
Scale9Sprite* addRenderer(ProtectedNode* widget, int z) {
    Scale9Sprite* renderer = Scale9Sprite::create();
    widget->addProtectedChild(renderer, z);
    return renderer;
}

// Adds an ordinary child, for sprites grouped under a helper node such as the slider's ball.
Sprite* addSprite(Node* parent, int z) {
    Sprite* sprite = Sprite::create();
    parent->addChild(sprite, z);
    return sprite;
}

// The content size a widget takes after loading an image of `textureSize`.
void adaptTo(Widget* widget, const Size& textureSize) {
    // When the flag is true the image decides the size, otherwise the custom size does. With an
    // image of 120 by 40 and a custom size of 200 by 60, the widget becomes 120 by 40 or 200 by 60
    // respectively.
    Size custom = widget->getCustomSize();
    widget->setContentSize(widget->isIgnoreContentAdaptWithSize() ? textureSize : custom);
}

Vec2 centreOf(const Size& size) { return Vec2(size.width / 2, size.height / 2); }

} // namespace

// --- Button ---

Button* Button::create() { return makeWidget<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    return createAutoreleased<Button>(
        [&](Button* b) { return b->init(normalImage, selectedImage, disableImage, texType); });
}

// The three renderers can share one z order because showOnly leaves just one of them visible. The
// title is added later at -1, and so is drawn above them.
Button::Button() {
    _normalRenderer = addRenderer(this, -2);
    _pressedRenderer = addRenderer(this, -2);
    _disabledRenderer = addRenderer(this, -2);
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setScale9Enabled(false);
    showOnly(_normalRenderer);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The base step is called as Button::init(), with the class named, so an override in a subclass is
// not run from here. Images are loaded only once that step has succeeded.
bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!Button::init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

// The normal image alone drives the button's size, through adaptTo. The file name and type are
// remembered so that copySpecialProperties can load the same image into another button.
void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    _normalFile = normal;
    _normalType = texType;
    loadInto(_normalRenderer, normal, texType, _capInsetsNormal);
    adaptTo(this, getVirtualRendererSize());
}

// A pressed image does not resize the button. It is fitted to the present content size by
// onSizeChanged, and an empty name makes the pressed state fall back to the normal image.
void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    _pressedFile = selected;
    _pressedType = texType;
    loadInto(_pressedRenderer, selected, texType, _capInsetsPressed);
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    _disabledFile = disabled;
    _disabledType = texType;
    loadInto(_disabledRenderer, disabled, texType, _capInsetsDisabled);
    onSizeChanged();
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

// The insets are kept as well as handed on, because the next load of the normal image passes the
// stored value to the renderer again.
void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    _capInsetsNormal = capInsets;
    _normalRenderer->setCapInsets(capInsets);
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = capInsets;
    _pressedRenderer->setCapInsets(capInsets);
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = capInsets;
    _disabledRenderer->setCapInsets(capInsets);
}

// The layout runs after the switch, so that the preferred sizes are applied again with slicing in
// its new mode.
void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setScale9Enabled(enabled);
    onSizeChanged();
}

// The label is made on first use, so a button without a title carries none. Everything set so far
// lives in the fields, from which the new label is filled; later changes go to both field and
// label.
Label* Button::getTitleRenderer() {
    if (!_titleRenderer) {
        _titleRenderer = Label::create();
        _titleRenderer->setSystemFontSize(_titleFontSize);
        // An empty name is not passed on, which leaves the label with the font it was created
        // with.
        if (!_titleFontName.empty()) _titleRenderer->setSystemFontName(_titleFontName);
        _titleRenderer->setTextColor(Color4B(_titleColor, 255));
        _titleRenderer->setAlignment(_titleHAlignment, _titleVAlignment);
        _titleRenderer->setString(_titleText);
        _titleRenderer->setPosition(centreOf(_contentSize));
        addProtectedChild(_titleRenderer, -1);
    }
    return _titleRenderer;
}

// The field is written first, so a label created by this very call already has the text. The same
// order holds in the other title setters.
void Button::setTitleText(const std::string& text) {
    _titleText = text;
    getTitleRenderer()->setString(text);
}

// Answers from the field, so that asking for the title does not create a label.
std::string Button::getTitleText() const { return _titleText; }

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    getTitleRenderer()->setTextColor(Color4B(color, 255));
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    getTitleRenderer()->setSystemFontSize(size);
}

void Button::setTitleFontName(const std::string& name) {
    _titleFontName = name;
    getTitleRenderer()->setSystemFontName(name);
}

void Button::setTitleAlignment(TextHAlignment hAlignment) { setTitleAlignment(hAlignment, _titleVAlignment); }

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _titleHAlignment = hAlignment;
    _titleVAlignment = vAlignment;
    getTitleRenderer()->setAlignment(hAlignment, vAlignment);
}

// Natural size of the button: the normal image's original size, not its stretched one. Without a
// normal image the base class decides.
Size Button::getVirtualRendererSize() const {
    return _normalRenderer->hasImage() ? _normalRenderer->getOriginalSize() : Widget::getVirtualRendererSize();
}

Node* Button::getVirtualRenderer() {
    if (!isBright()) return _disabledRenderer;
    return isHighlighted() ? _pressedRenderer : _normalRenderer;
}

// Stretches the three renderers over the content and centres them, hidden ones included, so a
// change of state needs no new layout. The title is centred but not resized, and is not created
// here.
void Button::onSizeChanged() {
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setPreferredSize(_contentSize);
        renderer->setPosition(centreOf(_contentSize));
    }
    if (_titleRenderer) _titleRenderer->setPosition(centreOf(_contentSize));
}

// Besides choosing the visible renderer, this undoes the zoom and the grey of an earlier state on
// all three. Callers must therefore apply a scale or a state after it, not before.
void Button::showOnly(Scale9Sprite* shown) {
    for (Scale9Sprite* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setVisible(renderer == shown);
        renderer->setScale(1);
        renderer->setState(Scale9Sprite::State::NORMAL);
    }
}

void Button::onPressStateChangedToNormal() { showOnly(_normalRenderer); }

// Without a pressed image the normal one stays on show. The zoom starts from the scale of 1 that
// showOnly has just set, so repeated presses do not add up: with a zoom scale of 0.1 the result is
// 1.1 each time. The title is not scaled.
void Button::onPressStateChangedToPressed() {
    Scale9Sprite* shown = _pressedRenderer->hasImage() ? _pressedRenderer : _normalRenderer;
    showOnly(shown);
    if (_pressedActionEnabled) shown->setScale(1 + _zoomScale);
}

// Without a disabled image the normal one is shown grey. The next call of showOnly puts its state
// back to NORMAL.
void Button::onPressStateChangedToDisabled() {
    if (_disabledRenderer->hasImage()) {
        showOnly(_disabledRenderer);
    } else {
        showOnly(_normalRenderer);
        _normalRenderer->setState(Scale9Sprite::State::GRAY);
    }
}

// A model that is not a Button changes nothing. The insets are copied before the images, because
// each load hands the stored insets to its renderer.
void Button::copySpecialProperties(Widget* model) {
    auto* button = dynamic_cast<Button*>(model);
    if (!button) return;
    setPressedActionEnabled(button->_pressedActionEnabled);
    setZoomScale(button->_zoomScale);
    setScale9Enabled(button->_scale9Enabled);
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    loadTextureNormal(button->_normalFile, button->_normalType);
    loadTexturePressed(button->_pressedFile, button->_pressedType);
    loadTextureDisabled(button->_disabledFile, button->_disabledType);
    // Title setters create the label, so they are called only when the model has one. Otherwise a
    // copy of a button without a title would gain an empty label.
    if (button->_titleRenderer) {
        setTitleFontName(button->_titleFontName);
        setTitleFontSize(button->_titleFontSize);
        setTitleColor(button->_titleColor);
        setTitleAlignment(button->_titleHAlignment, button->_titleVAlignment);
        setTitleText(button->_titleText);
    }
}

// --- AbstractCheckButton ---

AbstractCheckButton::AbstractCheckButton() {
    _backGround = Sprite::create();
    _backGroundSelected = Sprite::create();
    _frontCross = Sprite::create();
    _backGroundDisabled = Sprite::create();
    _frontCrossDisabled = Sprite::create();
    int z = -2;
    for (Sprite* sprite : {_backGround, _backGroundSelected, _frontCross, _backGroundDisabled, _frontCrossDisabled})
        addProtectedChild(sprite, z++);
    showState();
}

// Calls the plain init by its class name, so a subclass's override is not run, and loads the
// images only after it succeeds.
bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType) {
    if (!AbstractCheckButton::init()) return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

bool AbstractCheckButton::init() {
    if (!Widget::init()) return false;
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

void AbstractCheckButton::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                                       const std::string& cross, const std::string& backGroundDisabled,
                                       const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

// The plain background alone gives the widget its size. The other four images are fitted to the
// size already there.
void AbstractCheckButton::loadTextureBackGround(const std::string& file, TextureResType texType) {
    loadInto(_backGround, file, texType);
    adaptTo(this, getVirtualRendererSize());
}

void AbstractCheckButton::loadTextureBackGroundSelected(const std::string& file, TextureResType texType) {
    loadInto(_backGroundSelected, file, texType);
    onSizeChanged();
}

void AbstractCheckButton::loadTextureFrontCross(const std::string& file, TextureResType texType) {
    loadInto(_frontCross, file, texType);
    onSizeChanged();
}

void AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& file, TextureResType texType) {
    loadInto(_backGroundDisabled, file, texType);
    onSizeChanged();
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& file, TextureResType texType) {
    loadInto(_frontCrossDisabled, file, texType);
    onSizeChanged();
}

// Changes the state and the picture without telling any listener. Events come from clicked in the
// subclasses, from setSelectedWithEvent and from the radio group.
void AbstractCheckButton::setSelected(bool selected) {
    _selected = selected;
    showState();
}

Size AbstractCheckButton::getVirtualRendererSize() const {
    return hasImage(_backGround) ? _backGround->getContentSize() : Widget::getVirtualRendererSize();
}

Node* AbstractCheckButton::getVirtualRenderer() { return _backGround; }

// Which sprites show: the background (selected while pressed, disabled
// while disabled) and, when selected, the cross or its disabled form.
void AbstractCheckButton::showState() {
    bool disabled = !isBright();
    // A press needs an image to show, so without a selected background the plain one stays visible
    // while the finger is down. Being disabled outranks being pressed in the lines below.
    bool pressed = isHighlighted() && hasImage(_backGroundSelected);
    _backGround->setVisible(!disabled && !pressed);
    _backGroundSelected->setVisible(!disabled && pressed);
    _backGroundDisabled->setVisible(disabled);
    _frontCross->setVisible(_selected && !disabled);
    _frontCrossDisabled->setVisible(_selected && disabled);
}

void AbstractCheckButton::onSizeChanged() {
    for (Sprite* sprite : {_backGround, _backGroundSelected, _frontCross, _backGroundDisabled, _frontCrossDisabled}) {
        sprite->setPosition(centreOf(_contentSize));
        // This size does not include the sprite's scale, so repeating the layout gives the same
        // result. A 40 by 40 image in an 80 by 60 widget is scaled by 2 and 1.5. An image with no
        // width or height keeps scale 1, which avoids dividing by zero.
        const Size& image = sprite->getContentSize();
        if (!isIgnoreContentAdaptWithSize() && image.width > 0 && image.height > 0)
            sprite->setScale(_contentSize.width / image.width, _contentSize.height / image.height);
        else
            sprite->setScale(1);
    }
}

void AbstractCheckButton::onPressStateChangedToNormal() { showState(); }
void AbstractCheckButton::onPressStateChangedToPressed() { showState(); }
void AbstractCheckButton::onPressStateChangedToDisabled() { showState(); }

// The click takes effect before the widget's callbacks, which so see the
// new state.
void AbstractCheckButton::onTouchEnded(Touch* touch, Event* event) {
    // A callback may drop the last other reference.
    retain();
    // The release counts as a click only while the widget is still highlighted, and that is read
    // before the base class handles the release. A null touch reaches the base class without
    // counting as a click.
    if (touch && isHighlighted()) clicked();
    Widget::onTouchEnded(touch, event);
    release();
}

void AbstractCheckButton::copySpecialProperties(Widget* model) {
    auto* button = dynamic_cast<AbstractCheckButton*>(model);
    if (!button) return;
    // No file names are kept for these images, so the texture and its rectangle are copied from
    // sprite to sprite. The rectangles change the sprites' sizes, which is why onSizeChanged runs
    // at the end.
    for (auto [mine, theirs] : {std::pair{_backGround, button->_backGround},
                                std::pair{_backGroundSelected, button->_backGroundSelected},
                                std::pair{_frontCross, button->_frontCross},
                                std::pair{_backGroundDisabled, button->_backGroundDisabled},
                                std::pair{_frontCrossDisabled, button->_frontCrossDisabled}}) {
        mine->setTexture(theirs->getTexture());
        mine->setTextureRect(theirs->getTextureRect());
    }
    _zoomScale = button->_zoomScale;
    setSelected(button->_selected);
    onSizeChanged();
}

// --- CheckBox ---

CheckBox* CheckBox::create() { return makeWidget<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    return createAutoreleased<CheckBox>([&](CheckBox* c) {
        return c->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

// The short form has no pressed or disabled pictures. Their empty names leave those sprites
// without an image, and showState then keeps the plain background during a press.
CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return createAutoreleased<CheckBox>([&](CheckBox* c) { return c->init(backGround, "", cross, "", "", texType); });
}

// The new state is read once, before any listener runs, so both listeners hear the same event even
// if the first one changes the box again. The retain covers a listener that releases the box.
void CheckBox::clicked() {
    setSelected(!isSelected());
    const bool selected = isSelected();
    retain();
    // The callback is called through a copy, so a listener may replace or clear the stored one
    // while it is running.
    if (ccCheckBoxCallback callback = _checkBoxEventCallback)
        callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
    _checkBoxEventSelector(this, selected ? CHECKBOX_STATE_EVENT_SELECTED : CHECKBOX_STATE_EVENT_UNSELECTED);
    release();
}

// --- RadioButton ---

RadioButton* RadioButton::create() { return makeWidget<RadioButton>(); }

RadioButton* RadioButton::create(const std::string& backGround, const std::string& backGroundSelected,
                                 const std::string& cross, const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, TextureResType texType) {
    return createAutoreleased<RadioButton>([&](RadioButton* r) {
        return r->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return createAutoreleased<RadioButton>(
        [&](RadioButton* r) { return r->init(backGround, "", cross, "", "", texType); });
}

// A click never deselects a radio button. In a group, the group makes the change so that the
// former choice is cleared too; a lone button switches itself on.
void RadioButton::clicked() {
    if (isSelected()) return;
    if (_group)
        _group->setSelectedButton(this);
    else
        setSelectedWithEvent(true);
}

void RadioButton::setSelectedWithEvent(bool selected) {
    // No change, no event.
    if (selected == isSelected()) return;
    setSelected(selected);
    if (ccRadioButtonCallback callback = _radioButtonEventCallback)
        callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

// --- RadioButtonGroup ---

RadioButtonGroup* RadioButtonGroup::create() { return makeWidget<RadioButtonGroup>(); }

// Buttons may outlive the group, and their pointer back to it does not keep it alive. It is
// cleared so that a later click does not reach a destroyed group.
RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* button : _radioButtons) button->_group = nullptr;
}

// Null and a button already in the group are ignored. A button belongs to one group at most, so it
// leaves its former group first, which may make that group select another button. It joins the
// list before select is called, because select refuses buttons that are not members.
void RadioButtonGroup::addRadioButton(RadioButton* radioButton) {
    if (!radioButton || _radioButtons.contains(radioButton)) return;
    if (radioButton->_group) radioButton->_group->removeRadioButton(radioButton);
    _radioButtons.pushBack(radioButton);
    radioButton->_group = this;
    if (radioButton->isSelected()) {
        // One selected at most: the newcomer's selection wins.
        select(radioButton, false);
    } else if (!_allowedNoSelection && !_selected) {
        // A group that demands a selection takes the first button it gets. Adding three unselected
        // buttons to such an empty group selects the first, with events; the other two find a
        // selection and stay off.
        select(radioButton, true);
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* radioButton) {
    if (!radioButton || !_radioButtons.contains(radioButton)) return;
    // Held while it leaves: the list may hold its last reference.
    radioButton->retain();
    // Cleared before the button leaves, so that the group does not point at a button it no longer
    // holds. The button's own selected flag is left as it is.
    if (radioButton == _selected) _selected = nullptr;
    _radioButtons.eraseObject(radioButton);
    radioButton->_group = nullptr;
    radioButton->release();
    // If the selected button has gone and the group demands a selection, the first remaining
    // button takes over, with events. An emptied group has no selection, whatever the setting.
    if (!_allowedNoSelection && !_selected && !_radioButtons.empty()) select(_radioButtons.at(0), true);
}

// Sends no events, and the buttons keep their own selected flags. The back pointers are cleared
// while the list still holds the buttons.
void RadioButtonGroup::removeAllRadioButtons() {
    for (RadioButton* button : _radioButtons) button->_group = nullptr;
    _selected = nullptr;
    _radioButtons.clear();
}

// Gives -1 when nothing is selected.
int RadioButtonGroup::getSelectedButtonIndex() const {
    return _selected ? static_cast<int>(_radioButtons.getIndex(_selected)) : -1;
}

void RadioButtonGroup::setSelectedButton(RadioButton* radioButton) { select(radioButton, true); }

// An index that yields no button is ignored and does not clear the selection. Clearing is done by
// passing a null button to the other overload, where the group allows it.
void RadioButtonGroup::setSelectedButton(int index) {
    if (RadioButton* button = getRadioButtonByIndex(index)) select(button, true);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* radioButton) { select(radioButton, false); }

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
    if (RadioButton* button = getRadioButtonByIndex(index)) select(button, false);
}

// The one place where the group's choice is set; the public setters and the add and remove paths
// come through here. Choosing the present selection again does nothing and sends no events.
void RadioButtonGroup::select(RadioButton* radioButton, bool withEvent) {
    if (radioButton == _selected) return;
    // A button must be a member. Null means no selection and is accepted only when the group
    // allows that.
    if (radioButton ? !_radioButtons.contains(radioButton) : !_allowedNoSelection) return;
    retain();
    RadioButton* previous = _selected;
    _selected = radioButton;
    // Switches off every other member, not just the previous choice, because setSelected called
    // directly on a button does not inform the group.
    for (RadioButton* button : _radioButtons)
        if (button != radioButton) button->setSelected(false);
    if (radioButton) radioButton->setSelected(true);
    // Flags and _selected are settled before the first listener runs. The order is the old
    // button's UNSELECTED, the new button's SELECTED, then the group's event. When the selection
    // is cleared, the group's listener gets a null button.
    if (withEvent) {
        if (previous && previous->_radioButtonEventCallback)
            previous->_radioButtonEventCallback(previous, RadioButton::EventType::UNSELECTED);
        if (radioButton && radioButton->_radioButtonEventCallback)
            radioButton->_radioButtonEventCallback(radioButton, RadioButton::EventType::SELECTED);
        if (ccRadioButtonGroupCallback callback = _groupEventCallback)
            callback(radioButton, getSelectedButtonIndex(), EventType::SELECT_CHANGED);
    }
    release();
}

// --- Slider ---

Slider* Slider::create() { return makeWidget<Slider>(); }

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    return createAutoreleased<Slider>([&](Slider* s) {
        if (!s->init()) return false;
        s->loadBarTexture(barTextureName, resType);
        s->loadSlidBallTextureNormal(normalBallTextureName, resType);
        return true;
    });
}

// The track is at the bottom, the progress bar above it and the ball on top. The progress bar is
// anchored at its left middle, so it grows to the right from a fixed edge. The ball is a node
// holding one sprite per state, so position and zoom are set once on the node.
Slider::Slider() {
    _barRenderer = addRenderer(this, -3);
    _progressBarRenderer = addRenderer(this, -2);
    _progressBarRenderer->setAnchorPoint(Vec2(0, 0.5f));
    for (Scale9Sprite* renderer : {_barRenderer, _progressBarRenderer}) renderer->setScale9Enabled(false);
    _ball = Node::create();
    addProtectedChild(_ball, -1);
    _ballNormal = addSprite(_ball, 0);
    _ballPressed = addSprite(_ball, 0);
    _ballDisabled = addSprite(_ball, 0);
    showBall(_ballNormal);
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The track's image gives the slider its size. The progress bar and the ball have no part in it.
void Slider::loadBarTexture(const std::string& file, TextureResType resType) {
    loadInto(_barRenderer, file, resType, _capInsetsBar);
    adaptTo(this, getVirtualRendererSize());
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType resType) {
    loadInto(_progressBarRenderer, file, resType, _capInsetsProgressBar);
    layoutProgress();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const std::string& file, TextureResType resType) {
    loadInto(_ballNormal, file, resType);
}

void Slider::loadSlidBallTexturePressed(const std::string& file, TextureResType resType) {
    loadInto(_ballPressed, file, resType);
}

void Slider::loadSlidBallTextureDisabled(const std::string& file, TextureResType resType) {
    loadInto(_ballDisabled, file, resType);
}

// Clamps to the range from 0 to the maximum and moves the bar and ball, without an event. Only a
// touch reports a change of percent.
void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
    layoutProgress();
}

void Slider::setMaxPercent(int percent) {
    // A maximum of at least 1 keeps the division in layoutProgress defined and the bounds of the
    // clamp in order. The percent is then clamped again: 80 with a new maximum of 50 becomes 50.
    _maxPercent = std::max(percent, 1);
    setPercent(_percent);
}

void Slider::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    onSizeChanged();
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRebderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBar = capInsets;
    _barRenderer->setCapInsets(capInsets);
}

void Slider::setCapInsetProgressBarRebderer(const Rect& capInsets) {
    _capInsetsProgressBar = capInsets;
    _progressBarRenderer->setCapInsets(capInsets);
}

Size Slider::getVirtualRendererSize() const {
    return _barRenderer->hasImage() ? _barRenderer->getOriginalSize() : Widget::getVirtualRendererSize();
}

void Slider::onSizeChanged() {
    _barRenderer->setPreferredSize(_contentSize);
    _barRenderer->setPosition(centreOf(_contentSize));
    layoutProgress();
}

// The progress bar covers the bar up to the percent, the ball sits there.
void Slider::layoutProgress() {
    // With a width of 200 and a percent of 30 out of 120, the fraction is 0.25, so the bar is 50
    // wide and the ball sits at x = 50. At zero the bar is hidden instead of being drawn without
    // width.
    float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    float x = _contentSize.width * fraction;
    _progressBarRenderer->setPreferredSize(Size(x, _contentSize.height));
    _progressBarRenderer->setPosition(Vec2(0, _contentSize.height / 2));
    _progressBarRenderer->setVisible(x > 0);
    _ball->setPosition(Vec2(x, _contentSize.height / 2));
}

void Slider::showBall(Sprite* ball) {
    for (Sprite* sprite : {_ballNormal, _ballPressed, _ballDisabled}) sprite->setVisible(sprite == ball);
}

void Slider::onPressStateChangedToNormal() {
    showBall(_ballNormal);
    _ball->setScale(1);
}

// A pressed image replaces the normal ball at its usual scale. Without one the normal ball is
// enlarged instead, and the other two states set the scale back to 1.
void Slider::onPressStateChangedToPressed() {
    if (hasImage(_ballPressed)) {
        showBall(_ballPressed);
    } else {
        showBall(_ballNormal);
        _ball->setScale(1 + _zoomScale);
    }
}

void Slider::onPressStateChangedToDisabled() {
    showBall(hasImage(_ballDisabled) ? _ballDisabled : _ballNormal);
    _ball->setScale(1);
}

// A touch beyond either end counts as that end, and the result is cut to a whole number: x = 99 on
// a width of 200 with a maximum of 100 is 49.5, which gives 49. The event is sent even when the
// percent stays the same. A slider without width ignores the touch, as there is nothing to divide
// by.
void Slider::percentFromTouch(Touch* touch) {
    if (_contentSize.width <= 0) return;
    float x = convertToNodeSpace(touch->getLocation()).x;
    double percent = std::clamp(static_cast<double>(x) / _contentSize.width, 0.0, 1.0) * _maxPercent;
    setPercent(static_cast<int>(percent));
    send(EventType::ON_PERCENTAGE_CHANGED);
}

// The selector hears percent changes alone, while the callback gets all event types. The retain
// lets the selector still be reached after a callback that released the slider.
void Slider::send(EventType type) {
    retain();
    if (ccSliderCallback callback = _sliderEventCallback) callback(this, type);
    if (type == EventType::ON_PERCENTAGE_CHANGED) _sliderEventSelector(this, SLIDER_PERCENTCHANGED);
    release();
}

// A touch that the widget does not claim moves nothing. For a claimed one the base class goes
// first, then the ball jumps to the touch with its percent event, and ON_SLIDEBALL_DOWN follows.
// The outer retain spans all of these calls.
bool Slider::onTouchBegan(Touch* touch, Event* event) {
    retain();
    bool claimed = Widget::onTouchBegan(touch, event);
    if (claimed) {
        percentFromTouch(touch);
        send(EventType::ON_SLIDEBALL_DOWN);
    }
    release();
    return claimed;
}

// The percent moves first: the widget's move callbacks see it.
void Slider::onTouchMoved(Touch* touch, Event* event) {
    retain();
    if (touch) percentFromTouch(touch);
    Widget::onTouchMoved(touch, event);
    release();
}

// The percent is not worked out again here: it stays where the last begin or move put it.
// ON_SLIDEBALL_UP comes after the base class's handling of the release.
void Slider::onTouchEnded(Touch* touch, Event* event) {
    retain();
    Widget::onTouchEnded(touch, event);
    send(EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    Widget::onTouchCancelled(touch, event);
    send(EventType::ON_SLIDEBALL_CANCEL);
    release();
}

void Slider::copySpecialProperties(Widget* model) {
    auto* slider = dynamic_cast<Slider*>(model);
    if (!slider) return;
    // The maximum must be copied before the percent. With a model at 150 of 200 and a maximum of
    // 100 here, the other order would clamp the percent to 100.
    setMaxPercent(slider->_maxPercent);
    setPercent(slider->_percent);
    setZoomScale(slider->_zoomScale);
    setScale9Enabled(slider->_scale9Enabled);
    setCapInsetsBarRenderer(slider->_capInsetsBar);
    setCapInsetProgressBarRebderer(slider->_capInsetsProgressBar);
}

// --- LoadingBar ---

LoadingBar* LoadingBar::create() { return makeWidget<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    return createAutoreleased<LoadingBar>([&](LoadingBar* bar) {
        if (!bar->init()) return false;
        bar->loadTexture(textureName, texType);
        bar->setPercent(percentage);
        return true;
    });
}

LoadingBar::LoadingBar() {
    _barRenderer = addRenderer(this, -1);
    _barRenderer->setScale9Enabled(false);
    _barRenderer->setAnchorPoint(Vec2(0, 0.5f));
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    loadInto(_barRenderer, texture, texType, _capInsets);
    // The full rectangle and size are noted straight after the load, while the renderer still
    // shows the whole image. layoutBar later cuts the renderer's rectangle and always starts from
    // these values, so cuts do not build on one another.
    _barTextureRect = _barRenderer->getImageRect();
    _barTextureSize = _barRenderer->getOriginalSize();
    adaptTo(this, _barTextureSize);
    layoutBar();
}

void LoadingBar::setPercent(float percent) {
    // NaN would pass through the clamp unchanged, since comparisons with it are false, and would
    // then spoil the layout. It counts as 0.
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    layoutBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    layoutBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    layoutBar();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    _barRenderer->setCapInsets(capInsets);
}

// Sliced, the bar stretches to the percent's width; otherwise that share of
// the image is shown, cut from the side the bar fills from.
void LoadingBar::layoutBar() {
    const float fraction = _percent / 100.0f;
    const bool fromRight = _direction == Direction::RIGHT;
    // The anchor and the position both sit on the side the bar fills from, so that edge stays
    // fixed while the other one moves.
    _barRenderer->setAnchorPoint(Vec2(fromRight ? 1.0f : 0.0f, 0.5f));
    _barRenderer->setPosition(Vec2(fromRight ? _contentSize.width : 0.0f, _contentSize.height / 2));
    if (!_barRenderer->hasImage()) return;
    if (!_scale9Enabled) {
        Rect shown = _barTextureRect;
        // For an image 200 wide at 25 percent, 50 remain. Filling from the right moves the origin
        // by 150, so the last quarter of the image is shown.
        shown.size.width *= fraction;
        if (fromRight) shown.origin.x += _barTextureRect.size.width - shown.size.width;
        // The insets are read first and handed back, because updateWithSprite takes new insets
        // along with the rectangle.
        Rect caps = _barRenderer->getCapInsets();
        _barRenderer->updateWithSprite(_barRenderer->getSprite(), shown, false, caps);
        _barRenderer->setVisible(shown.size.width > 0);
    } else {
        _barRenderer->setVisible(fraction > 0);
    }
    // The whole bar's scale, as the widget's size asks.
    float sx = _barTextureSize.width > 0 ? _contentSize.width / _barTextureSize.width : 1.0f;
    // An image without width or height gets scale 1 in that direction, which avoids dividing by
    // zero. The scale is that of the full image, not the cut one: a 200 wide image in a 400 wide
    // widget has scale 2, so a 50 wide cut covers 100, a quarter of the widget.
    float sy = _barTextureSize.height > 0 ? _contentSize.height / _barTextureSize.height : 1.0f;
    if (_scale9Enabled)
        _barRenderer->setPreferredSize(Size(_contentSize.width * fraction, _contentSize.height));
    else
        _barRenderer->setScale(sx, sy);
}

void LoadingBar::copySpecialProperties(Widget* model) {
    auto* bar = dynamic_cast<LoadingBar*>(model);
    if (!bar) return;
    setScale9Enabled(bar->_scale9Enabled);
    setCapInsets(bar->_capInsets);
    setDirection(bar->_direction);
    setPercent(bar->_percent);
}

// --- ImageView ---

ImageView* ImageView::create() { return makeWidget<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    return createAutoreleased<ImageView>([&](ImageView* view) { return view->init(imageFileName, texType); });
}

ImageView::ImageView() {
    _imageRenderer = addRenderer(this, -1);
    _imageRenderer->setScale9Enabled(false);
}

// Unlike the buttons and the slider, an image view does not switch touch on here.
bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init()) return false;
    loadTexture(imageFileName, texType);
    return true;
}

// Loading resets the shown rectangle to that of the new image, so a rectangle set earlier does not
// carry over.
void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    _file = fileName;
    _fileType = texType;
    loadInto(_imageRenderer, fileName, texType, _capInsets);
    _textureRect = _imageRenderer->getImageRect();
    adaptTo(this, getVirtualRendererSize());
}

// Shows another part of the image already loaded, and the widget's size is worked out again for
// it. Without an image the call is ignored and the stored rectangle stays as it was.
void ImageView::setTextureRect(const Rect& rect) {
    if (!_imageRenderer->hasImage()) return;
    _textureRect = rect;
    _imageRenderer->updateWithSprite(_imageRenderer->getSprite(), rect, false, _capInsets);
    adaptTo(this, getVirtualRendererSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _imageRenderer->setScale9Enabled(enabled);
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    _imageRenderer->setCapInsets(capInsets);
}

void ImageView::onSizeChanged() {
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(centreOf(_contentSize));
}

void ImageView::copySpecialProperties(Widget* model) {
    auto* view = dynamic_cast<ImageView*>(model);
    if (!view) return;
    setScale9Enabled(view->_scale9Enabled);
    setCapInsets(view->_capInsets);
    loadTexture(view->_file, view->_fileType);
    // This must follow loadTexture, which has just replaced the rectangle with the full image's.
    // If the image did not load here, there is nothing to cut.
    if (_imageRenderer->hasImage()) setTextureRect(view->_textureRect);
}

} // namespace ui
} // namespace cocos2d
