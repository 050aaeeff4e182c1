/*
 * Keeps an ordered list of widgets inside a scroll view, stacks them in the inner container and
 * turns touches into item selection. Additions go through the scroll view first and then
 * adoptItem; removals drop the list entry before the child and keep the selected and pressed items
 * in step. These changes just request a layout, which doLayout carries out later, so code that
 * reads item positions calls layOutIfRequested first. A press stores _pressedItem, and the release
 * must find that same item for the selection to change.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <limits>

#include "base/Touch.h"

namespace cocos2d {
namespace ui {

ListView::ListView() { setDirection(Direction::VERTICAL); }

ListView::~ListView() {
    // Balances the reference setItemModel took; _pressedItem is a borrowed pointer and is merely
    // cleared.
    safeRelease(_model);
    _pressedItem = nullptr;
}

std::string ListView::getDescription() const { return "<ListView | tag = " + std::to_string(getTag()) + ">"; }

void ListView::setItemModel(Widget* model) { retainAssign(_model, model); }

void ListView::pushBackDefaultItem() {
    // A fresh clone goes in each time, so the model itself stays without a place in the list and
    // can be used again.
    if (_model) pushBackCustomItem(_model->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
    if (_model) insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, _items.size()); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // An index equal to the size appends: with 3 items, 0 to 3 are accepted, and 4 is refused
    // rather than clamped.
    if (!item || item->getParent() || index < 0 || index > _items.size()) return;
    // The qualified call bypasses this class's own addChild, which would adopt the item at the end
    // instead of at `index`.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    adoptItem(item, index);
}

// A widget child is an item; one the container refused (an ancestor of the
// view) is none.
void ListView::adoptItem(Node* child, ssize_t index) {
    auto* item = dynamic_cast<Widget*>(child);
    // The contains check keeps a widget from being listed twice.
    if (!item || item->getParent() != getInnerContainer() || _items.contains(item)) return;
    _items.insert(index, item);
    requestDoLayout();
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    adoptItem(child, _items.size());
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    adoptItem(child, _items.size());
}

// On an empty list this passes -1, for which at() gives null, so nothing is removed.
void ListView::removeLastItem() { removeItem(_items.size() - 1); }

void ListView::removeItem(ssize_t index) {
    if (Widget* item = _items.at(index)) removeChild(item, true);
}

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

void ListView::removeChild(Node* child, bool cleanup) {
    auto* widget = dynamic_cast<Widget*>(child);
    const ssize_t index = widget ? _items.getIndex(widget) : -1;
    if (index >= 0) {
        // The pointer is not retained, so it must not outlive the item's place in the list.
        if (widget == _pressedItem) _pressedItem = nullptr;
        // Keeps the index on the same item: with 3 selected, removing 1 gives 2, removing 3 gives
        // -1, and removing 5 leaves 3.
        if (_curSelectedIndex == index)
            _curSelectedIndex = -1;
        else if (_curSelectedIndex > index)
            --_curSelectedIndex;
        // The list's reference keeps the item alive through its removal.
        widget->retain();
        // Erased before the child goes, so a nested call for the same widget would find no index
        // and skip this bookkeeping.
        _items.erase(index);
        ScrollView::removeChild(child, cleanup);
        widget->release();
        requestDoLayout();
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _pressedItem = nullptr;
    _curSelectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    requestDoLayout();
}

void ListView::layOutIfRequested() {
    if (isLayoutRequested()) forceDoLayout();
}

// The container grows to hold the items; they follow each other from its top
// (its left), each placed across by the gravity.
void ListView::doLayout() {
    // Items taken out of the container behind the list's back are items no more.
    Layout* container = getInnerContainer();
    // Runs backwards because removeChild erases entry i, which shifts just the entries already
    // visited.
    for (ssize_t i = _items.size() - 1; i >= 0; --i)
        if (_items.at(i)->getParent() != container) removeChild(_items.at(i), true);
    // A direction other than HORIZONTAL is laid out as a vertical list.
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0;
    for (Widget* item : _items) total += vertical ? item->getContentSize().height : item->getContentSize().width;
    // Margins lie between items, not around them: three items of 40 with a margin of 10 give 120 +
    // 20 = 140.
    if (!_items.empty()) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    const Size& view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back from the container instead of using `total`, so items align to the size it really
    // has.
    const Size& inner = getInnerContainerSize();
    // The y axis points up, so a vertical list starts at the container's height and works down,
    // while a horizontal one starts at 0.
    float along = vertical ? inner.height : 0;
    for (Widget* item : _items) {
        const Size& size = item->getContentSize();
        const Vec2& anchor = item->getAnchorPoint();
        float left, bottom;
        if (vertical) {
            // With a container 200 high, items of 40 and a margin of 10, the first bottom is 160,
            // `along` becomes 150 and the next bottom is 110.
            bottom = along - size.height;
            along = bottom - _itemsMargin;
            switch (_gravity) {
                case Gravity::LEFT: left = 0; break;
                case Gravity::RIGHT: left = inner.width - size.width; break;
                // Gravities of the other axis end up here too, so TOP in a vertical list centres
                // the items.
                default: left = (inner.width - size.width) / 2; break;
            }
        } else {
            left = along;
            along += size.width + _itemsMargin;
            switch (_gravity) {
                case Gravity::TOP: bottom = inner.height - size.height; break;
                case Gravity::BOTTOM: bottom = 0; break;
                default: bottom = (inner.height - size.height) / 2; break;
            }
        }
        // A node's position is where its anchor lies: left 20, width 100 and anchor 0.5 give x =
        // 70.
        item->setPosition(Vec2(left + anchor.x * size.width, bottom + anchor.y * size.height));
    }
    if (container) container->forceDoLayout();
}

// --- queries ---

Vec2 ListView::itemPoint(Widget* item, const Vec2& anchor) const {
    const Size& size = item->getContentSize();
    const Vec2& own = item->getAnchorPoint();
    // Starts at the item's own anchor and shifts to the requested one: container y -50, item y
    // 120, height 40, own anchor 0.5 and requested 1 give -50 + 120 + 20 = 90.
    return getInnerContainerPosition() + item->getPosition() +
           Vec2((anchor.x - own.x) * size.width, (anchor.y - own.y) * size.height);
}

Widget* ListView::getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) {
    layOutIfRequested();
    Widget* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Widget* item : _items) {
        const float distance = itemPoint(item, itemAnchorPoint).distance(targetPosition);
        // The strict comparison lets the earlier item win a tie.
        if (distance < best) {
            best = distance;
            closest = item;
        }
    }
    // Without a finite distance (NaN positions) the first item stands.
    return closest ? closest : _items.front();
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    const Size& view = getContentSize();
    return getClosestItemToPosition(Vec2(view.width * positionRatioInView.x, view.height * positionRatioInView.y),
                                    itemAnchorPoint);
}

Widget* ListView::getCenterItemInCurrentView() {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}
Widget* ListView::getLeftmostItemInCurrentView() {
    if (getDirection() != Direction::HORIZONTAL) return nullptr;
    // Picks the item whose centre is nearest the middle of the left edge, so it may be partly
    // scrolled out of view.
    return getClosestItemToPositionInCurrentView(Vec2(0.0f, 0.5f), Vec2(0.5f, 0.5f));
}
Widget* ListView::getRightmostItemInCurrentView() {
    if (getDirection() != Direction::HORIZONTAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(1.0f, 0.5f), Vec2(0.5f, 0.5f));
}
Widget* ListView::getTopmostItemInCurrentView() {
    if (getDirection() != Direction::VERTICAL) return nullptr;
    // A y ratio of 1 is the top edge, as y grows upwards.
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 1.0f), Vec2(0.5f, 0.5f));
}
Widget* ListView::getBottommostItemInCurrentView() {
    if (getDirection() != Direction::VERTICAL) return nullptr;
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.5f));
}

Vec2 ListView::containerPositionFor(Widget* item, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    const Size& view = getContentSize();
    const Vec2 target(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    // Moving the container by the gap between target and item point closes that gap: container y
    // -50, item point 90 and target 150 give 10.
    return getInnerContainerPosition() + target - itemPoint(item, itemAnchorPoint);
}

void ListView::jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    layOutIfRequested();
    // An index out of range yields null and leaves the view where it is.
    if (Widget* item = getItem(itemIndex)) jumpTo(containerPositionFor(item, positionRatioInView, itemAnchorPoint));
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, kDefaultScrollToItemTime);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
    layOutIfRequested();
    if (Widget* item = getItem(itemIndex))
        scrollTo(containerPositionFor(item, positionRatioInView, itemAnchorPoint), timeInSec, true);
}

// --- selection ---

Widget* ListView::itemHolding(Node* widget) const {
    const Node* container = getInnerContainer();
    for (Node* node = widget; node; node = node->getParent()) {
        // Climbs until the node is a direct child of the container; just that ancestor can be an
        // item, so a touch on a button nested in an item finds the item.
        if (node->getParent() != container) continue;
        auto* item = dynamic_cast<Widget*>(node);
        return item && _items.contains(item) ? item : nullptr;
    }
    return nullptr;
}

Widget* ListView::itemAt(const Vec2& worldPoint) const {
    // Where the view clips an item away, there is none.
    for (Widget* item : _items)
        if (item->isVisible() && item->hitTest(worldPoint, nullptr, nullptr) &&
            item->isClippingParentContainsPoint(worldPoint))
            return item;
    return nullptr;
}

void ListView::dispatchListEvent(EventType type) {
    retain();
    // Calls a copy, so a listener may replace the callback while it runs. The surrounding retain
    // keeps the view alive for the selector call that follows.
    if (ccListViewCallback callback = _listViewCallback) callback(this, type);
    // The cast relies on both enums listing start and end in the same order.
    _listViewSelector(this, static_cast<ListViewEventType>(type));
    release();
}

void ListView::pressItem(Widget* item) {
    // Stored even when null, so a press beside the items forgets an earlier one.
    _pressedItem = item;
    if (item) dispatchListEvent(EventType::ON_SELECTED_ITEM_START);
}

void ListView::releaseItem(Widget* item) {
    Widget* pressed = _pressedItem;
    // Cleared before the checks, so a release uses up the press whether or not it selects.
    _pressedItem = nullptr;
    if (!item || item != pressed || isDragging()) return;
    // Set before the event goes out, so a listener reading getCurSelectedIndex gets the new item.
    _curSelectedIndex = _items.getIndex(item);
    dispatchListEvent(EventType::ON_SELECTED_ITEM_END);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!touch) return;
    // The listeners may drop the view.
    retain();
    // The scroll view goes first, so releaseItem reads the drag state it leaves behind.
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event == TouchEventType::BEGAN)
        pressItem(itemHolding(sender));
    else if (event == TouchEventType::ENDED)
        releaseItem(itemHolding(sender));
    else if (event == TouchEventType::CANCELED)
        _pressedItem = nullptr;
    release();
}

// A press on the view itself that lands on an item (one that takes no
// touches of its own) selects it as well.
bool ListView::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    // The listener runs inside pressItem; afterwards just the local `claimed` is read, nothing of
    // the view.
    if (claimed && touch) pressItem(itemAt(touch->getLocation()));
    return claimed;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    retain();
    ScrollView::onTouchEnded(touch, event);
    // Found by the touch point, so pressing one item and releasing over another selects neither. A
    // null touch just clears the press.
    releaseItem(touch ? itemAt(touch->getLocation()) : nullptr);
    release();
}

void ListView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* list = dynamic_cast<ListView*>(model);
    if (!list) return;
    // Both lists then refer to the same model widget; it is not cloned.
    setItemModel(list->_model);
    setGravity(list->_gravity);
    setItemsMargin(list->_itemsMargin);
    setMagneticType(list->_magneticType);
    setMagneticAllowedOutOfBoundary(list->_magneticAllowedOutOfBoundary);
}

} // namespace ui
} // namespace cocos2d
