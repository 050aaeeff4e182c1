/*
 * Shows equally sized pages in a row or column, whose places all follow from one number, _scroll.
 * Changes to the pages, the direction or the size stop the animation, set _scroll to the resting
 * value of the current page and call placePages. A drag shifts _scroll through movePages, and its
 * release picks a page and starts animateTo. From then on update eases _scroll to its goal and
 * sends TURNING at the end if a turn was asked for.
 */
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>


namespace cocos2d {
namespace ui {

PageView::PageView() {
    // The neighbouring pages stand right beside the view and would be drawn outside it without
    // clipping.
    setClippingEnabled(true);
    setTouchEnabled(true);
}

PageView::~PageView() = default;

std::string PageView::getDescription() const { return "<PageView | tag = " + std::to_string(getTag()) + ">"; }

// --- pages ---

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(_pages.size())); }

void PageView::insertPage(Layout* page, int idx) {
    if (!page || page->getParent() || idx < 0) return;
    // An index past the end appends: with 3 pages, 9 becomes 3.
    idx = static_cast<int>(std::min<ssize_t>(idx, _pages.size()));
    page->setContentSize(getContentSize());
    addProtectedChild(page);
    // The page may not have been accepted as a child; it must not be listed then.
    if (page->getParent() != this) return;
    // With page 1 current, inserting at 1 makes the current index 2, while inserting at 2 leaves
    // it at 1.
    _pages.insert(idx, page);
    // The page shown stays shown.
    if (_curPageIndex < 0)
        _curPageIndex = 0;
    else if (idx <= _curPageIndex && _pages.size() > 1)
        ++_curPageIndex;
    _animating = false;
    _scroll = restingScroll(_curPageIndex);
    placePages();
}

void PageView::removePage(Layout* page) {
    const ssize_t index = page ? _pages.getIndex(page) : -1;
    if (index < 0) return;
    // Keeps the page valid until it has left both the list and the view.
    page->retain();
    _pages.erase(index);
    removeProtectedChild(page);
    page->release();
    // Of three pages with 2 current, removing 2 leaves two pages and makes 1 current. Removing the
    // current page 0 keeps index 0, which is now the following page.
    if (_pages.empty())
        _curPageIndex = -1;
    else if (index < _curPageIndex || _curPageIndex >= _pages.size())
        --_curPageIndex;
    _animating = false;
    _scroll = restingScroll(_curPageIndex);
    placePages();
}

void PageView::removePageAtIndex(ssize_t index) { removePage(getPage(index)); }

void PageView::removeAllPages() {
    while (!_pages.empty()) removePage(_pages.back());
}

void PageView::addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate) {
    if (!widget || pageIdx < 0) return;
    if (Layout* page = getPage(pageIdx)) {
        page->addChild(widget);
        return;
    }
    if (!forceCreate) return;
    // The new page goes right after the last one, however large `pageIdx` is: with 2 pages, 7
    // creates page 2.
    Layout* page = Layout::create();
    if (!page) return;
    page->addChild(widget);
    addPage(page);
}

// --- showing ---

float PageView::pageLength() const {
    return _direction == Direction::HORIZONTAL ? _contentSize.width : _contentSize.height;
}

float PageView::restingScroll(ssize_t index) const {
    if (index < 0) return 0;
    const float offset = static_cast<float>(index) * pageLength();
    // Pages run right or down, so the scroll must run the other way: at length 300, page 2 rests
    // at -600 horizontally and at 600 vertically.
    return _direction == Direction::HORIZONTAL ? -offset : offset;
}

void PageView::placePages() {
    const float length = pageLength();
    for (ssize_t i = 0; i < _pages.size(); ++i) {
        Layout* page = _pages.at(i);
        const float offset = static_cast<float>(i) * length;
        page->setPosition(_direction == Direction::HORIZONTAL ? Vec2(offset + _scroll, 0) : Vec2(0, _scroll - offset));
    }
}

void PageView::setCurPageIndex(ssize_t index) {
    if (!getPage(index)) return;
    // Jumps without an animation, so no TURNING is sent.
    _curPageIndex = index;
    _animating = false;
    _scroll = restingScroll(index);
    placePages();
}

void PageView::scrollToPage(ssize_t index) {
    if (!getPage(index)) return;
    // Sends TURNING at the end even if `index` is already the current page.
    animateTo(index, true);
}

void PageView::setDirection(Direction direction) {
    _direction = direction;
    _animating = false;
    _scroll = restingScroll(_curPageIndex);
    placePages();
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    for (Layout* page : _pages) page->setContentSize(_contentSize);
    _animating = false;
    // The old scroll no longer fits the new length: page 1 rests at -300 for a width of 300, but
    // at -400 for 400.
    _scroll = restingScroll(_curPageIndex);
    placePages();
}

void PageView::animateTo(ssize_t index, bool turning) {
    // The index changes when the animation starts, so getCurPageIndex already gives the target
    // while the pages still move.
    _curPageIndex = index;
    _animFrom = _scroll;
    _animTo = restingScroll(index);
    _animElapsed = 0;
    _turning = turning;
    _animating = true;
    // Once scheduled, scheduling again changes nothing.
    scheduleUpdate();
}

void PageView::update(float delta) {
    Layout::update(delta);
    if (!_animating) return;
    _animElapsed += std::max(0.0f, delta);
    const float t = std::min(1.0f, _animElapsed / kTurnTime);
    // Fast at first, then slowing: at t = 0.5 this is 0.75, so a move from 0 to -300 stands at
    // -225.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    _scroll = t >= 1.0f ? _animTo : _animFrom + (_animTo - _animFrom) * eased;
    placePages();
    if (t < 1.0f) return;
    // Both flags are cleared before the listeners run, so a scrollToPage from a listener starts a
    // new animation that stays in force.
    _animating = false;
    if (_turning) {
        _turning = false;
        retain();
        if (ccPageViewCallback callback = _eventCallback) callback(this, EventType::TURNING);
        _pageViewSelector(this, PAGEVIEW_EVENT_TURNING);
        Ref::release();
    }
}

// --- touches ---

void PageView::handlePress(Touch* touch) {
    if (!touch) return;
    _drag.press(touch);
    _animating = false;
}

void PageView::movePages(const Vec2& delta) {
    if (_pages.empty() || delta == Vec2::ZERO) return;
    const float a = restingScroll(0), b = restingScroll(_pages.size() - 1);
    // The resting scroll of the last page is the lower bound horizontally and the upper one
    // vertically, hence min and max. Three pages of 300 allow -600 to 0.
    _scroll = std::clamp(_scroll + (_direction == Direction::HORIZONTAL ? delta.x : delta.y), std::min(a, b),
                         std::max(a, b));
    placePages();
}

void PageView::handleMove(Touch* touch) { movePages(_drag.move(touch)); }

void PageView::handleRelease(Touch* touch) {
    if (!_drag.isTouching()) return;
    // The last stretch of movement counts before the distance is measured.
    movePages(_drag.release(touch));
    if (!_drag.isDragging() || _curPageIndex < 0) return;
    const float moved = _scroll - restingScroll(_curPageIndex);
    const float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : pageLength() / 2;
    // Towards the next page: left (horizontal) or up (vertical).
    const bool towardsNext = _direction == Direction::HORIZONTAL ? moved < 0 : moved > 0;
    ssize_t target = _curPageIndex;
    // Must exceed the threshold, and turns one page at most: with a limit of 150, -151 from page 0
    // goes to page 1 and -150 goes back.
    if (std::fabs(moved) > threshold) target += towardsNext ? 1 : -1;
    if (!getPage(target)) target = _curPageIndex;
    // Sliding back to the same page passes false and so sends no event.
    animateTo(target, target != _curPageIndex);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) { return DragTouches::began(*this, touch, event); }
void PageView::onTouchMoved(Touch* touch, Event* event) { DragTouches::moved(*this, touch, event); }
void PageView::onTouchEnded(Touch* touch, Event* event) { DragTouches::ended(*this, touch, event); }
void PageView::onTouchCancelled(Touch* touch, Event* event) { DragTouches::cancelled(*this, touch, event); }
void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    DragTouches::intercepted(*this, event, sender, touch);
}

void PageView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<PageView*>(model);
    if (!view) return;
    // Also places whatever pages the copy already holds.
    setDirection(view->_direction);
    setCustomScrollThreshold(view->_customScrollThreshold);
    setUsingCustomScrollThreshold(view->_usingCustomScrollThreshold);
}

} // namespace ui
} // namespace cocos2d
