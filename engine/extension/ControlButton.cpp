/*
 * Draws a button from four looks, one per state, and turns a touch into control events. A title,
 * colour, font, label or background missing from a look is taken from the normal look, so setters
 * write one state's look and getters read through that fallback. Setters and flag changes lead to
 * needsLayout, which picks the current state's label and background, hides the others and sizes
 * the button. The touch handlers track a press with a pushed flag and the highlight, and send
 * actions last, so a target finds the flags already updated.
 */
#include "extension/ControlButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "2d/Label.h"
#include "base/KeepAlive.h"
#include "ui/Scale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {
// Where the background and the label sit among the button's children.
constexpr int kBackgroundZ = 0;
constexpr int kLabelZ = 1;
const char kDefaultFont[] = "Helvetica";
constexpr float kDefaultFontSize = 12;
} // namespace

ControlButton* ControlButton::create() {
    return createAutoreleased<ControlButton>([](ControlButton* b) { return b->init(); });
}

ControlButton* ControlButton::create(ui::Scale9Sprite* backgroundSprite) {
    return createAutoreleased<ControlButton>(
        [&](ControlButton* b) { return b->initWithBackgroundSprite(backgroundSprite); });
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite) {
    return createAutoreleased<ControlButton>(
        [&](ControlButton* b) { return b->initWithLabelAndBackgroundSprite(label, backgroundSprite); });
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return createAutoreleased<ControlButton>(
        [&](ControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

// Its position is its centre.
ControlButton::ControlButton() { ignoreAnchorPointForPosition(false); }

ControlButton::~ControlButton() {
    // The children go with the node; only the looks' own references here.
    for (Look& look : _looks) {
        // A node shared by several states has one reference per slot, so releasing slot by slot
        // comes out even.
        safeRelease(look.label);
        safeRelease(look.background);
    }
}

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize),
                                            ui::Scale9Sprite::create());
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite) {
    if (!Control::init()) return false;
    // A second init starts from empty looks, so no font, title or part of the first one lingers.
    clearLooks();
    _isPushed = false;
    _preferredSize = Size::ZERO;
    _adjustBackgroundImage = true;
    _marginH = kDefaultMarginH;
    _marginV = kDefaultMarginV;
    _labelAnchorPoint = Vec2(0.5f, 0.5f);
    _zoomOnTouchDown = true;
    _scaleRatio = kDefaultScaleRatio;
    Look& normal = _looks[0];
    // Title and font are read off the label so that a later font or size change can build a new
    // label to match. The bitmap font is asked for first, then the font file, and the system font
    // is what remains.
    if (auto* text = dynamic_cast<Label*>(label)) {
        normal.title = text->getString();
        if (!text->getBMFontFilePath().empty()) {
            normal.bmFont = text->getBMFontFilePath();
        } else if (!text->getTTFConfig().fontFilePath.empty()) {
            normal.ttf = text->getTTFConfig().fontFilePath;
            normal.ttfSize = text->getTTFConfig().fontSize;
        } else {
            normal.ttf = text->getSystemFontName();
            normal.ttfSize = text->getSystemFontSize();
        }
    }
    if (label) normal.titleColor = label->getColor();
    replacePart(&Look::label, normal, label, kLabelZ);
    replacePart(&Look::background, normal, backgroundSprite, kBackgroundZ);
    needsLayout();
    return true;
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont(title, fontName, fontSize),
                                            ui::Scale9Sprite::create());
}

bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(Label::createWithSystemFont("", kDefaultFont, kDefaultFontSize), sprite);
}

std::string ControlButton::getDescription() const {
    return "<extension::ControlButton | tag = " + std::to_string(getTag()) + ">";
}

// --- looks ---

int ControlButton::lookIndex(State state) {
    // The states are single bits, 1, 2, 4 and 8, so they need mapping to places 0 to 3; a
    // combination of bits matches no case and gives -1.
    switch (state) {
        case State::NORMAL: return 0;
        case State::HIGH_LIGHTED: return 1;
        case State::DISABLED: return 2;
        case State::SELECTED: return 3;
    }
    return -1;
}

ControlButton::Look* ControlButton::ownLook(State state) {
    const int i = lookIndex(state);
    return i < 0 ? nullptr : &_looks[static_cast<std::size_t>(i)];
}

template <class Part>
const Part& ControlButton::lookPart(State state, Part Look::*part) const {
    const int i = lookIndex(state);
    // NORMAL, at place 0, and a value that is no state go straight to the normal look. For the
    // others a null pointer or an unset value falls back, while a title set to an empty string
    // counts as set and hides the normal one.
    if (i > 0 && static_cast<bool>(_looks[static_cast<std::size_t>(i)].*part))
        return _looks[static_cast<std::size_t>(i)].*part;
    return _looks[0].*part;
}

bool ControlButton::isInLooks(const Node* node) const {
    return std::any_of(_looks.begin(), _looks.end(),
                       [&](const Look& look) { return look.label == node || look.background == node; });
}

template <class T>
void ControlButton::replacePart(T* Look::*slot, Look& look, T* node, int zOrder) {
    T* old = look.*slot;
    // A null node is let through and empties the slot; a node that would hold the button is
    // refused, and the slot keeps what it had.
    if (node == old || (node && !mayHold(node))) return;
    // Retained before anything is detached, since leaving its former parent could otherwise free
    // it.
    if (node) node->retain();
    // The slot changes first, so isInLooks finds the old node only where another slot still uses
    // it, and then it stays a child.
    look.*slot = node;
    if (old) {
        if (!isInLooks(old) && old->getParent() == this) removeChild(old, true);
        old->release();
    }
    if (node && node->getParent() != this) {
        // A button shows its own label and background.
        node->removeFromParentAndCleanup(false);
        addChild(node, zOrder);
    }
}

void ControlButton::clearLooks() {
    for (Look& look : _looks) {
        replacePart(&Look::label, look, static_cast<Node*>(nullptr), kLabelZ);
        replacePart(&Look::background, look, static_cast<ui::Scale9Sprite*>(nullptr), kBackgroundZ);
        // The parts are dropped through replacePart before this; overwriting the look first would
        // lose pointers whose references are still owed.
        look = Look{};
    }
}

std::string ControlButton::getTitleForState(State state) const {
    return lookPart(state, &Look::title).value_or(std::string());
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    look->title = title;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    return lookPart(state, &Look::titleColor).value_or(Color3B::WHITE);
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    look->titleColor = color;
    needsLayout();
}

Node* ControlButton::getTitleLabelForState(State state) const { return lookPart(state, &Look::label); }

void ControlButton::setTitleLabelForState(Node* label, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    // Null takes away the state's own label, after which a state other than normal shows the
    // normal one.
    replacePart(&Look::label, *look, label, kLabelZ);
    needsLayout();
}

void ControlButton::remakeSystemFontLabel(State state) {
    // Font and size fall back separately: with 20 set for HIGH_LIGHTED and a font set for NORMAL
    // alone, the new label has the normal font at 20.
    const std::string font = lookPart(state, &Look::ttf).value_or(kDefaultFont);
    const float size = lookPart(state, &Look::ttfSize).value_or(kDefaultFontSize);
    if (Label* label = Label::createWithSystemFont(getTitleForState(state), font, size))
        setTitleLabelForState(label, state);
}

void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    look->ttf = fontName;
    remakeSystemFontLabel(state);
}

std::string ControlButton::getTitleTTFForState(State state) const {
    return lookPart(state, &Look::ttf).value_or(std::string());
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    look->ttfSize = size;
    remakeSystemFontLabel(state);
}

float ControlButton::getTitleTTFSizeForState(State state) const {
    return lookPart(state, &Look::ttfSize).value_or(0.0f);
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    look->bmFont = fntFile;
    // A file that gives no font leaves the state's label as it was.
    if (Label* label = Label::createWithBMFont(fntFile, getTitleForState(state)))
        setTitleLabelForState(label, state);
}

std::string ControlButton::getTitleBMFontForState(State state) const {
    return lookPart(state, &Look::bmFont).value_or(std::string());
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    return lookPart(state, &Look::background);
}

void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    Look* look = ownLook(state);
    if (!look) return;
    replacePart(&Look::background, *look, sprite, kBackgroundZ);
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state) {
    if (!spriteFrame || !ownLook(state)) return;
    if (ui::Scale9Sprite* sprite = ui::Scale9Sprite::createWithSpriteFrame(spriteFrame))
        setBackgroundSpriteForState(sprite, state);
}

// --- look ---

void ControlButton::setPreferredSize(const Size& size) {
    _preferredSize = size;
    _adjustBackgroundImage = size.equals(Size::ZERO);
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _adjustBackgroundImage = adjust;
    needsLayout();
}

void ControlButton::setMargins(int marginH, int marginV) {
    _marginH = marginH;
    _marginV = marginV;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchorPoint) {
    _labelAnchorPoint = anchorPoint;
    needsLayout();
}

void ControlButton::needsLayout() {
    const State state = getState();
    Node* label = getTitleLabelForState(state);
    ui::Scale9Sprite* background = getBackgroundSpriteForState(state);
    for (Look& look : _looks) {
        // Nodes are compared by address, so one shared by several states gets the same answer at
        // each of its looks.
        if (look.label) look.label->setVisible(look.label == label);
        if (look.background) look.background->setVisible(look.background == background);
    }
    Size labelSize;
    if (label) {
        // A label given without a title keeps its own text and colour.
        auto* text = dynamic_cast<Label*>(label);
        if (text && lookPart(state, &Look::title)) text->setString(getTitleForState(state));
        if (lookPart(state, &Look::titleColor)) label->setColor(getTitleColorForState(state));
        label->setAnchorPoint(_labelAnchorPoint);
        // Measured after the text is set, and as a bounding box, so a scale on the label counts.
        labelSize = label->getBoundingBox().size;
    }
    // Without a preferred size there is nothing else to go by, so the label is fitted even when
    // adjusting is off.
    const bool fitLabel = _adjustBackgroundImage || _preferredSize.equals(Size::ZERO);
    // A 60 x 20 label with margins 8 and 4 gives a frame of 76 x 28.
    const Size frame = fitLabel ? Size(labelSize.width + 2.0f * _marginH, labelSize.height + 2.0f * _marginV)
                                : _preferredSize;
    // The content never gets smaller than the label: a preferred 50 x 40 around an 80 x 20 label
    // gives 80 x 40, while the background stays 50 x 40.
    const Size size(std::max(frame.width, labelSize.width), std::max(frame.height, labelSize.height));
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    if (background) {
        background->setPreferredSize(frame);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(centre);
    }
    if (label) label->setPosition(centre);
}

void ControlButton::setEnabled(bool enabled) {
    // Disabled, it lets go of the touch it had.
    if (!enabled) _isPushed = false;
    // With the push cleared, the next move of the same touch sends no drag event and drops the
    // highlight.
    Control::setEnabled(enabled);
}

void ControlButton::setHighlighted(bool highlighted) {
    const bool zoomed = _highlighted && _zoomOnTouchDown;
    Control::setHighlighted(highlighted);
    const bool zoom = highlighted && _zoomOnTouchDown;
    // Without a change of zoom the scale is left alone, so clearing a highlight that is not there
    // keeps a scale set elsewhere.
    if (zoom == zoomed) return;
    setScale(zoom ? _scaleRatio : 1.0f);
}

// --- touches ---

bool ControlButton::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Refused, the touch brings no later calls; accepted, it is swallowed, and listeners further
    // back do not get it. A null touch fails the first test.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    KeepAlive keep(this);
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    KeepAlive keep(this);
    // An action may have disabled or selected the button in mid-touch; the touch goes on but sends
    // no drag events.
    if (!isEnabled() || !_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight remembers whether the last move was inside. A finger that stays in, leaves,
    // stays out and comes back sends DRAG_INSIDE, DRAG_EXIT, DRAG_OUTSIDE and DRAG_ENTER in turn.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    KeepAlive keep(this);
    // Where it lifts, before the zoom goes.
    const bool inside = isTouchInside(touch);
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    KeepAlive keep(this);
    // Where the touch was plays no part here: a cancel is sent as neither kind of lift.
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

} // namespace extension
} // namespace cocos2d
