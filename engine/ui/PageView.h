#pragma once

#include <functional>

#include "base/Vector.h"
#include "ui/ContainerHelpers.h"
#include "ui/Layout.h"

namespace cocos2d {
namespace ui {

enum PageViewEventType { PAGEVIEW_EVENT_TURNING };
using SEL_PageViewEvent = void (Ref::*)(Ref*, PageViewEventType);

// A layout that shows one of its pages (layouts the size of the view) at a
// time, the others beside it along its direction: to the right, or below.
// A drag moves the pages; released past the threshold (the custom one when
// it is used, else half the view) it turns to the neighbouring page and
// sends TURNING once there, otherwise the pages go back. The current page
// index is -1 without pages.
class PageView : public Layout {
public:
    enum class Direction { HORIZONTAL, VERTICAL };
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    // How long turning to a page takes.
    static constexpr float kTurnTime = 0.3f;

    static PageView* create() { return makeWidget<PageView>(); }
    static Ref* createInstance() { return create(); }

    PageView();
    ~PageView() override;

    std::string getDescription() const override;

    // A page is a layout without a parent; others are refused.
    void addPage(Layout* page);
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    // Null out of range.
    Layout* getPage(ssize_t index) const { return _pages.at(index); }
    Vector<Layout*>& getPages() { return _pages; }
    // Adds the widget to page `pageIdx`; past the last page, to a new page
    // when `forceCreate`.
    void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);

    ssize_t getCurPageIndex() const { return _curPageIndex; }
    // Shows the page at once; out of range, nothing changes.
    void setCurPageIndex(ssize_t index);
    // Turns to the page over kTurnTime.
    void scrollToPage(ssize_t index);
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setCustomScrollThreshold(float threshold) { _customScrollThreshold = threshold; }
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool flag) { _usingCustomScrollThreshold = flag; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }

    // A new listener replaces the previous one.
    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }
    // Beside the callback; null clears it.
    void addEventListenerPageView(Ref* target, SEL_PageViewEvent selector) { _pageViewSelector.set(target, selector); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float delta) override;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;

private:
    float pageLength() const;
    // The scroll at which page `index` is shown.
    float restingScroll(ssize_t index) const;
    void placePages();
    friend struct DragTouches;
    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    // Moves the pages by the part of `delta` along the direction, between
    // the first and the last page.
    void movePages(const Vec2& delta);
    void animateTo(ssize_t index, bool turning);

    Vector<Layout*> _pages;
    ssize_t _curPageIndex = -1;
    Direction _direction = Direction::HORIZONTAL;
    float _customScrollThreshold = 0;
    bool _usingCustomScrollThreshold = false;
    ccPageViewCallback _eventCallback;
    SelectorListener<PageViewEventType> _pageViewSelector;

    // Where the pages stand along the direction: page i at i * length (to
    // the right) or -i * length (below), plus the scroll.
    float _scroll = 0;
    TouchDrag _drag;
    bool _animating = false;
    bool _turning = false;
    float _animFrom = 0;
    float _animTo = 0;
    float _animElapsed = 0;
};

} // namespace ui
} // namespace cocos2d
