#include "2d/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "2d/MenuItem.h"
#include "base/Console.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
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

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

std::vector<int> Menu::groupCounts(const ValueVector& counts, const char* what) const {
    const auto children = static_cast<std::int64_t>(_children.size());
    std::vector<int> out;
    std::int64_t total = 0;
    for (const Value& value : counts) {
        double n = 0;
        switch (value.getType()) {
            case Value::Type::BYTE:
            case Value::Type::INTEGER:
            case Value::Type::UNSIGNED:
            case Value::Type::FLOAT:
            case Value::Type::DOUBLE:
            case Value::Type::STRING: n = value.asDouble(); break;
            default: n = 0; break;
        }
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

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    std::vector<int> counts = groupCounts(rows, "row");
    if (counts.empty()) return;
    const float winWidth = Director::getInstance()->getWinSize().width;
    std::vector<float> heights;
    float total = -kDefaultPadding;
    std::size_t next = 0;
    for (int count : counts) {
        float tallest = 0;
        for (int i = 0; i < count; ++i) {
            Node* child = _children.at(static_cast<std::ptrdiff_t>(next++));
            tallest = std::max(tallest, child->getContentSize().height * child->getScaleY());
        }
        heights.push_back(tallest);
        total += tallest + kDefaultPadding;
    }
    float y = total / 2;
    next = 0;
    for (std::size_t row = 0; row < counts.size(); ++row) {
        const int columns = counts[row];
        for (int column = 0; column < columns; ++column) {
            Node* child = _children.at(static_cast<std::ptrdiff_t>(next++));
            const float x = winWidth * static_cast<float>(column + 1) / static_cast<float>(columns + 1) - winWidth / 2;
            child->setPosition(Vec2(x, y - heights[row] / 2));
        }
        y -= heights[row] + kDefaultPadding;
    }
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    std::vector<int> counts = groupCounts(columns, "column");
    if (counts.empty()) return;
    const float winHeight = Director::getInstance()->getWinSize().height;
    std::vector<float> widths;
    float total = -kDefaultPadding;
    std::size_t next = 0;
    for (int count : counts) {
        float widest = 0;
        for (int i = 0; i < count; ++i) {
            Node* child = _children.at(static_cast<std::ptrdiff_t>(next++));
            widest = std::max(widest, child->getContentSize().width * child->getScaleX());
        }
        widths.push_back(widest);
        total += widest + kDefaultPadding;
    }
    float x = -total / 2;
    next = 0;
    for (std::size_t column = 0; column < counts.size(); ++column) {
        const int rows = counts[column];
        for (int row = 0; row < rows; ++row) {
            Node* child = _children.at(static_cast<std::ptrdiff_t>(next++));
            const float y = winHeight / 2 - winHeight * static_cast<float>(row + 1) / static_cast<float>(rows + 1);
            child->setPosition(Vec2(x + widths[column] / 2, y));
        }
        x += widths[column] + kDefaultPadding;
    }
}

// --- touches -------------------------------------------------------------------

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    sortAllChildren();
    // The topmost item first.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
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

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    retain();
    item->unselected();
    // Activated only where the touch ends on it, and while it is still ours.
    if (item->getParent() == this && getItemForTouch(touch) == item) item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    retain();
    item->unselected();
    item->release();
    release();
}

} // namespace cocos2d
