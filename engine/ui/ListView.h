#pragma once

#include "base/Vector.h"
#include "ui/ScrollView.h"

namespace cocos2d {
namespace ui {

enum ListViewEventType { LISTVIEW_ONSELECTEDITEM_START, LISTVIEW_ONSELECTEDITEM_END };
using SEL_ListViewEvent = void (Ref::*)(Ref*, ListViewEventType);

// A scroll view of items, one after another along its direction (from the
// top, or from the left) with a margin between them, and across by gravity.
// Default items are clones of the item model. A press released without a
// drag on an item selects it (the selected index is -1 until then) and
// sends ON_SELECTED_ITEM_END; the press sends ON_SELECTED_ITEM_START.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class MagneticType { NONE, CENTER, BOTH_END, LEFT, RIGHT, TOP, BOTTOM };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    // The time scrollToItem takes without one.
    static constexpr float kDefaultScrollToItemTime = 1.0f;

    static ListView* create() { return makeWidget<ListView>(); }
    static Ref* createInstance() { return create(); }

    ListView();
    ~ListView() override;

    std::string getDescription() const override;

    // Retained; null clears it.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model; }
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    // An item is a widget without a parent; others are refused.
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    // Null out of range.
    Widget* getItem(ssize_t index) const { return _items.at(index); }
    Vector<Widget*>& getItems() { return _items; }
    // -1 for a widget that is no item.
    ssize_t getIndex(Widget* item) const { return item ? _items.getIndex(item) : -1; }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setMagneticType(MagneticType type) { _magneticType = type; }
    MagneticType getMagneticType() const { return _magneticType; }
    void setMagneticAllowedOutOfBoundary(bool allowed) { _magneticAllowedOutOfBoundary = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    void setDirection(Direction direction) override;

    // Positions in the view's space; items by the point at their anchor.
    Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint);
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    Widget* getCenterItemInCurrentView();
    // Null unless the view scrolls that way.
    Widget* getLeftmostItemInCurrentView();
    Widget* getRightmostItemInCurrentView();
    Widget* getTopmostItemInCurrentView();
    Widget* getBottommostItemInCurrentView();
    // Brings the item's point at `itemAnchorPoint` to the view's point at
    // `positionRatioInView`, as far as the container's bounds allow.
    void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float timeInSec);

    void doLayout() override;
    // Widget children are items, after the others.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // A new listener replaces the previous one.
    void addEventListener(const ccListViewCallback& callback) { _listViewCallback = callback; }
    // Beside the callback; null clears it.
    void addEventListenerListView(Ref* target, SEL_ListViewEvent selector) { _listViewSelector.set(target, selector); }
    using ScrollView::addEventListener;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;

private:
    void layOutIfRequested();
    void adoptItem(Node* child, ssize_t index);
    // The item that holds `widget` (or is it), or null.
    Widget* itemHolding(Node* widget) const;
    Widget* itemAt(const Vec2& worldPoint) const;
    // The item's point at `anchor` in the view's space.
    Vec2 itemPoint(Widget* item, const Vec2& anchor) const;
    Vec2 containerPositionFor(Widget* item, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void pressItem(Widget* item);
    void releaseItem(Widget* item);
    void dispatchListEvent(EventType type);

    Vector<Widget*> _items;
    Widget* _model = nullptr;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
    MagneticType _magneticType = MagneticType::NONE;
    bool _magneticAllowedOutOfBoundary = true;
    ssize_t _curSelectedIndex = -1;
    // The item the touch under way began on.
    Widget* _pressedItem = nullptr;
    ccListViewCallback _listViewCallback;
    SelectorListener<ListViewEventType> _listViewSelector;
};

} // namespace ui
} // namespace cocos2d
