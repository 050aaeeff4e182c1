/*
 * Keeps the state of menu items and passes an activation on to a stored callback. The base item
 * holds two flags, enabled and selected, and the callback; the derived items override the state
 * changes to recolour a label, swap images or pass the change on to sub-items. Label and image
 * nodes go into their slots through one shared helper, so holding, adopting and removing them
 * follow the same rules. Each init function runs the base callback init first, because the steps
 * after it may read the flags it sets. Setters that change what an item shows also refresh its
 * content size where that depends on the node.
 */
#include "2d/MenuItem.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Console.h"

namespace cocos2d {

namespace {

// Puts `node` in `slot` of `owner`: held, and adopted as a child anchored at
// its corner unless it has a parent already. The node it replaces is let go
// and leaves the children, unless one of the `others` slots still holds it.
void replaceHeld(Node* owner, Node*& slot, Node* node, std::initializer_list<Node* const*> others) {
    // Without this return, setting the node already held would remove it from the children further
    // down, since it is the old node too.
    if (slot == node) return;
    if (node) {
        // The new node is retained before the old one is released, so it survives even if the old
        // node was what kept it alive.
        node->retain();
        if (!node->getParent()) {
            owner->addChild(node);
            node->setAnchorPoint(Vec2::ZERO);
        }
    }
    Node* old = slot;
    // Stored before the scan below: a caller may list this very slot among `others`, and by then
    // it must read as the new node, or the old one would seem still held.
    slot = node;
    if (!old) return;
    const bool stillHeld = std::any_of(others.begin(), others.end(), [old](Node* const* held) { return *held == old; });
    // The parent is checked because a node that came with a parent of its own was never adopted
    // here, and must stay where it is.
    if (!stillHeld && old->getParent() == owner) owner->removeChild(old, true);
    // One release per slot, matching the retain made when the slot was filled. A node in two slots
    // was retained twice and keeps its other reference.
    old->release();
}

} // namespace

// MenuItem.

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return createAutoreleased<MenuItem>([&](MenuItem* item) { return item->initWithCallback(callback); });
}

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MenuItem::~MenuItem() = default;

// Resets both flags as well as the callback, so an item initialised again starts enabled and
// unselected.
bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

std::string MenuItem::getDescription() const { return "<MenuItem | Tag = " + std::to_string(_tag) + ">"; }

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may set another callback (destroying the one running) or
    // drop the item's last reference: both outlive the call here.
    ccMenuCallback callback = _callback;
    // This reference lasts until the call returns, so the sender passed to the callback stays
    // valid throughout.
    retain();
    callback(this);
    release();
}

// The position is where the anchor point lies, so the corner is found by stepping back by the
// anchored share of the size. At position (100, 50), size 40 by 20 and anchor (0.5, 0.5), the box
// starts at (80, 40). Scale and rotation are not taken into account.
Rect MenuItem::rect() const {
    const Vec2& position = getPosition();
    const Vec2& anchor = getAnchorPoint();
    const Size& size = getContentSize();
    return Rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

// MenuItemLabel.

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, nullptr); }

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemLabel>([&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

MenuItemLabel::MenuItemLabel() = default;

MenuItemLabel::~MenuItemLabel() {
    // Gives back the reference taken when the label was set. Being a child is a separate hold,
    // which the node base class ends by itself.
    if (_label) _label->release();
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

// The size is read after the swap, so it is that of the new label, or zero when there is none. A
// label that already had a parent still gives its size, though it is not adopted.
void MenuItemLabel::setLabel(Node* label) {
    replaceHeld(this, _label, label, {});
    setContentSize(_label ? _label->getContentSize() : Size::ZERO);
}

// A label node of another type is left alone, and so is the item's size. The size is copied after
// the text changes, because a longer or shorter text changes the label's own size.
void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<Label*>(_label);
    if (!label) return;
    label->setString(text);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    // The backup colour is not touched, so enabling the item later still brings back the label's
    // own colour rather than this one.
    if (!_enabled && _label) _label->setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Colours change only on a real change of state. Disabling twice would otherwise save the
    // disabled colour as the backup, and the label's own colour would be lost.
    if (enabled != _enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    // Comes last because the test above compares the new state with the old value of the flag.
    MenuItem::setEnabled(enabled);
}

// MenuItemAtlasFont.

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, nullptr);
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemAtlasFont>([&](MenuItemAtlasFont* item) {
        return item->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap, callback);
    });
}

bool MenuItemAtlasFont::initWithString(const std::string& value, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    // The start character is one byte: 0 to 255.
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, static_cast<unsigned char>(startCharMap));
    // Fails before the base init runs, so neither the callback nor a label has been set at this
    // point.
    if (!label) return false;
    label->setString(value);
    return initWithLabel(label, callback);
}

// MenuItemFont.

namespace {

// The class-wide size lives in a function-local static, made on first use, so it is ready even for
// code that runs during static initialisation. The getter and setter share it through the returned
// reference.
int& classFontSize() {
    static int size = MenuItemFont::kDefaultFontSize;
    return size;
}

std::string& classFontName() {
    static std::string name = MenuItemFont::kDefaultFontName;
    return name;
}

} // namespace

MenuItemFont* MenuItemFont::create() { return create("", nullptr); }

MenuItemFont* MenuItemFont::create(const std::string& value) { return create(value, nullptr); }

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemFont>([&](MenuItemFont* item) { return item->initWithString(value, callback); });
}

// Items already made keep their own copy of the size and name; a change here reaches an item only
// when it is constructed or initialised.
void MenuItemFont::setFontSize(int size) { classFontSize() = size; }
int MenuItemFont::getFontSize() { return classFontSize(); }
void MenuItemFont::setFontName(const std::string& name) { classFontName() = name; }
const std::string& MenuItemFont::getFontName() { return classFontName(); }

// Gives the item's own font getters sensible values even before the init function has run.
MenuItemFont::MenuItemFont() : _fontSize(classFontSize()), _fontName(classFontName()) {}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    // Read again here, so a class-wide font changed between construction and init is the one used.
    _fontSize = classFontSize();
    _fontName = classFontName();
    Label* label = Label::createWithSystemFont(value, _fontName, static_cast<float>(_fontSize));
    if (!label) return false;
    return initWithLabel(label, callback);
}

// The size is remembered even when the label is not a text label, in which case nothing on screen
// changes. Otherwise the item is resized after the font change, since the text's extent follows
// the font.
void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontSize(static_cast<float>(size));
        setContentSize(label->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(name);
        setContentSize(label->getContentSize());
    }
}

// MenuItemSprite.

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemSprite>(
        [&](MenuItemSprite* item) { return item->initWithNormalSprite(normal, selected, disabled, callback); });
}

// Releases once per slot, not once per node: an image standing in two slots was retained for each
// of them.
MenuItemSprite::~MenuItemSprite() {
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->release();
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    // Each of these setters also refreshes visibility, so after the last one the image shown is
    // chosen from all three.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // One node may stand in two slots.
    replaceHeld(this, slot, image, {&_normalImage, &_selectedImage, &_disabledImage});
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image);
    // Only the normal image sets the item's size; selected and disabled images of other sizes
    // leave it as it is.
    setContentSize(_normalImage ? _normalImage->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image); }

// Disabled wins over selected: an item that is both shows the disabled image or, lacking one, the
// normal image, never the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage)
        shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    // All are hidden before one is shown, because slots may share a node. With the same node as
    // normal and selected, hiding the unused slots after showing the chosen one would hide it
    // again.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(false);
    if (shown) shown->setVisible(true);
}

void MenuItemSprite::selected() {
    // The flag must change first, since the image is chosen from it. The two overrides below keep
    // the same order.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// MenuItemImage.

MenuItemImage* MenuItemImage::create() {
    return createAutoreleased<MenuItemImage>([](MenuItemImage* item) { return item->init(); });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, "", nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const ccMenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemImage>(
        [&](MenuItemImage* item) { return item->initWithNormalImage(normal, selected, disabled, callback); });
}

// Routes the plain init through the image init with nothing set, leaving an item of zero size that
// can be given images later.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const ccMenuCallback& callback) {
    Node* images[3] = {};
    const std::string* files[3] = {&normal, &selected, &disabled};
    // All files are loaded before any image is installed. If the second fails, the first sprite
    // has not been attached and the item is unchanged. An empty name leaves its entry null: names
    // "a", "" and "c" give a normal and a disabled image but no selected one.
    for (int i = 0; i < 3; ++i) {
        if (files[i]->empty()) continue;
        images[i] = Sprite::create(*files[i]);
        if (!images[i]) {
            log("MenuItemImage: cannot load \"%s\"", files[i]->c_str());
            return false;
        }
    }
    return initWithNormalSprite(images[0], images[1], images[2], callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A new sprite is made on each call, so passing the same frame again still replaces the image
    // node.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

// MenuItemToggle.

MenuItemToggle* MenuItemToggle::create() {
    return createAutoreleased<MenuItemToggle>([](MenuItemToggle* item) { return item->initWithItem(nullptr); });
}

MenuItemToggle::~MenuItemToggle() {
    // Let go of as children are: toggles nested as sub-items, each holding
    // the next, would otherwise nest one destructor per toggle.
    releaseInTurn(_subItems);
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    if (!initWithCallback(nullptr)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    // Goes through the list setter even when there is no item, so initialising again also clears
    // earlier sub-items.
    setSubItems(items);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    _subItems.pushBack(item);
    // Nothing is shown only while the list was empty, so the first item added appears at once and
    // later ones just join the end.
    if (!_shown) setSelectedIndex(_selectedIndex);
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    if (_shown && _shown->getParent() == this) removeChild(_shown, true);
    // This pointer holds no reference of its own, so it is cleared before the list that keeps the
    // item alive is replaced. Being null, it also makes the selection below install the first item
    // even if that same item was shown before.
    _shown = nullptr;
    _subItems = items;
    // Set here as well because the call below returns without doing anything when the list is
    // empty.
    _selectedIndex = 0;
    setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= static_cast<std::size_t>(_subItems.size())) return;
    MenuItem* item = _subItems.at(static_cast<std::ptrdiff_t>(index));
    _selectedIndex = index;
    // The index is already updated, so a list holding the same item twice in a row can step from
    // one entry to the next without removing and adding the child.
    if (item == _shown) return;
    // Removed without cleanup, unlike in setSubItems: the item stays in the list and may be shown
    // again, so its actions and scheduled callbacks are kept.
    if (_shown && _shown->getParent() == this) removeChild(_shown, false);
    _shown = item;
    const Size& size = item->getContentSize();
    setContentSize(size);
    if (!item->getParent()) addChild(item);
    // Puts the item's position at the middle of the toggle, whose size was just made equal to the
    // item's: at 100 by 40 it is (50, 20). With the centred anchor items start with, it fills the
    // toggle exactly. An item under another parent is not moved.
    if (item->getParent() == this) item->setPosition(Vec2(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < static_cast<std::size_t>(_subItems.size())
               ? _subItems.at(static_cast<std::ptrdiff_t>(_selectedIndex))
               : nullptr;
}

void MenuItemToggle::activate() {
    // Moves on before the callback runs, so the callback sees the new selection. With three
    // sub-items, index 2 gives (2 + 1) % 3 = 0. The test for an empty list also prevents a
    // remainder by zero. The step is taken even when no callback is set.
    if (_enabled && !_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

// Nested toggles are walked here rather than each calling the next: a
// script may nest them deeper than the stack, or make one its own sub-item.
// Each item is reached once.

void MenuItemToggle::selected() { selectChain(true); }

void MenuItemToggle::unselected() { selectChain(false); }

// Follows only the items shown. If this toggle shows a second one that shows a sprite item, both
// toggles get their flag set and the sprite item's own override runs last. The walk ends at an
// item that is not a toggle, at an empty toggle or at one already seen.
void MenuItemToggle::selectChain(bool select) {
    std::unordered_set<const MenuItem*> seen;
    for (MenuItem* item = this; item && seen.insert(item).second;) {
        auto* toggle = dynamic_cast<MenuItemToggle*>(item);
        if (!toggle) {
            select ? item->selected() : item->unselected();
            return;
        }
        // The qualified call sets just the flag. A virtual call would start another walk from the
        // nested toggle.
        select ? toggle->MenuItem::selected() : toggle->MenuItem::unselected();
        item = toggle->getSelectedItem();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    // Starts with this toggle in the set, so finding itself among its sub-items does not process
    // it again. Hidden sub-items are covered too, so one shown later already has the right state.
    std::unordered_set<const MenuItem*> seen{this};
    MenuItem::setEnabled(enabled);
    // In order, each toggle's sub-items before the items after it; held
    // while they wait.
    Vector<MenuItem*> pending;
    // Pushed in reverse because items are taken from the back. For A, a toggle holding x and y,
    // then B, the order handled is A, the toggle, x, y, B.
    for (auto it = _subItems.rbegin(); it != _subItems.rend(); ++it) pending.pushBack(*it);
    while (!pending.empty()) {
        MenuItem* item = pending.back();
        // Taking the item off the list drops the list's reference, so another one is held until
        // its state has been set.
        item->retain();
        pending.popBack();
        if (seen.insert(item).second) {
            if (auto* toggle = dynamic_cast<MenuItemToggle*>(item)) {
                toggle->MenuItem::setEnabled(enabled);
                for (auto it = toggle->_subItems.rbegin(); it != toggle->_subItems.rend(); ++it) pending.pushBack(*it);
            } else {
                item->setEnabled(enabled);
            }
        }
        item->release();
    }
}

} // namespace cocos2d
