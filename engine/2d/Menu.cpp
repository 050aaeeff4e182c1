#include "2d/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/MenuItem.h"
#include "base/Console.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"

namespace cocos2d {

Menu* Menu::create() {
    return createAutoreleased<Menu>([](Menu* menu) { return menu->init(); });
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    return createAutoreleased<Menu>([&](Menu* menu) { return menu->initWithArray(items); });
}

Menu::Menu() = default;

Menu::~Menu() {
    if (_selectedItem) _selectedItem->release();
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    const Size& size = Director::getInstance()->getWinSize();
    setPosition(Vec2(size.width / 2, size.height / 2));
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    if (!_touchListener && _eventDispatcher) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
        // The dispatcher drops the listener with this node.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        _touchListener = listener;
    }
    return true;
}

std::string Menu::getDescription() const { return "<Menu | Tag = " + std::to_string(_tag) + ">"; }

// --- alignment ---------------------------------------------------------------

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) { alignInLine(padding, true); }

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) { alignInLine(padding, false); }

// The items in one line centred on the menu, `padding` apart: from the top
// down, or from the left.
void Menu::alignInLine(float padding, bool vertical) {
    auto extent = [vertical](Node* child) {
        const Size& size = child->getContentSize();
        return vertical ? size.height * child->getScaleY() : size.width * child->getScaleX();
    };
    float length = -padding;
    for (Node* child : _children) length += extent(child) + padding;
    float at = length / 2;
    for (Node* child : _children) {
        const float e = extent(child);
        const float centre = at - e / 2;
        child->setPosition(vertical ? Vec2(0, centre) : Vec2(-centre, 0));
        at -= e + padding;
    }
}

std::vector<int> Menu::groupCounts(const ValueVector& counts, const char* what) const {
    const auto children = static_cast<std::int64_t>(_children.size());
    std::vector<int> out;
    std::int64_t total = 0;
    for (const Value& value : counts) {
        // Only numbers and numeric strings count; a boolean is no count.
        const double n = value.getType() == Value::Type::BOOLEAN ? 0.0 : value.asDouble();
        // Each count lies within the children, so the total cannot overflow.
        if (!(n >= 1 && n <= static_cast<double>(children) && n == std::floor(n))) {
            total = -1;
            break;
        }
        out.push_back(static_cast<int>(n));
        total += out.back();
    }
    if (total != children) {
        log("Menu: %s counts do not match the menu's %lld items; nothing moved", what,
            static_cast<long long>(children));
        out.clear();
    }
    return out;
}

namespace {

// Lays `children` out in groups of `counts` items: rows from the top down,
// each spread evenly over the window's width, or columns from the left, each
// spread over its height. Each group is as deep as its largest item, 5
// points from the next.
void alignInGroups(const Vector<Node*>& children, const std::vector<int>& counts, bool columns) {
    const Size& win = Director::getInstance()->getWinSize();
    const float span = columns ? win.height : win.width;
    auto depth = [columns](Node* child) {
        const Size& size = child->getContentSize();
        return columns ? size.width * child->getScaleX() : size.height * child->getScaleY();
    };
    std::vector<float> depths;
    float total = -Menu::kDefaultPadding;
    std::ptrdiff_t next = 0;
    for (int count : counts) {
        float deepest = 0;
        for (int i = 0; i < count; ++i) deepest = std::max(deepest, depth(children.at(next++)));
        depths.push_back(deepest);
        total += deepest + Menu::kDefaultPadding;
    }
    float edge = total / 2;
    next = 0;
    for (std::size_t group = 0; group < counts.size(); ++group) {
        const float centre = edge - depths[group] / 2;
        const int count = counts[group];
        for (int i = 0; i < count; ++i) {
            const float spread = span * static_cast<float>(i + 1) / static_cast<float>(count + 1) - span / 2;
            children.at(next++)->setPosition(columns ? Vec2(-centre, -spread) : Vec2(spread, centre));
        }
        edge -= depths[group] + Menu::kDefaultPadding;
    }
}

} // namespace

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    std::vector<int> counts = groupCounts(rows, "row");
    if (!counts.empty()) alignInGroups(_children, counts, false);
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    std::vector<int> counts = groupCounts(columns, "column");
    if (!counts.empty()) alignInGroups(_children, counts, true);
}

// --- touches -------------------------------------------------------------------

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    sortAllChildren();
    // The topmost item first.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (_tracking || !_visible || !_enabled) return false;
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    // Held while selected: a callback may take the item out of the menu.
    item->retain();
    _selectedItem = item;
    _tracking = true;
    retain();
    item->selected();
    release();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!_tracking) return;
    retain();
    MenuItem* current = getItemForTouch(touch);
    if (current != _selectedItem) {
        MenuItem* previous = _selectedItem;
        _selectedItem = current;
        if (current) current->retain();
        if (previous) {
            previous->unselected();
            previous->release();
        }
        if (current && current == _selectedItem) current->selected();
    }
    release();
}

// A null touch (a cancelled one) ends the tracking without activating.
void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    retain();
    item->unselected();
    // Activated only where the touch ends on it, and while it is still ours.
    if (touch && item->getParent() == this && getItemForTouch(touch) == item) item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch*) { onTouchEnded(nullptr); }

} // namespace cocos2d
