// The scrolling classes of the extension module: the scroll view, the table
// view and its cells.
#include "class_tables.h"
#include "jsb_cocos2dx_extension_auto.h"

#include <optional>

using namespace cocos2d::extension;
using cocos2d::Node;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The engine's defaults, for the arguments a script leaves out.
ScrollView* createScrollView(Size size, std::optional<Node*> container) {
    // An empty optional and one that holds null both become nullptr, on which the engine makes a
    // container of its own.
    return ScrollView::create(size, container.value_or(nullptr));
}
// Default arguments are not part of a function's type, so a pointer to the engine method would
// demand both arguments. The wrapper restores the default, and as a template it serves the scroll
// view and the table view, each through its own class.
template <class View>
bool initWithViewSize(View* view, Size size, std::optional<Node*> container) {
    return view->initWithViewSize(size, container.value_or(nullptr));
}
void setContentOffset(ScrollView* view, Vec2 offset, std::optional<bool> animated) {
    // Without the flag the view jumps to the offset instead of scrolling there.
    view->setContentOffset(offset, animated.value_or(false));
}

// setZoomScale is chosen by count: a scale alone, or a scale and an animation flag. pause and
// resume name their signature to bind the forms that take a Ref, not the forms without arguments
// that Node has.
struct ScrollViewTable : jsb::Table<ScrollView, jsb::extension::prefix<"ScrollView">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithViewSize, &initWithViewSize<ScrollView>),
        JSB_METHODS(getContainer, setContainer, getContentOffset),
        JSB_METHOD(setContentOffset, &setContentOffset),
        JSB_METHODS(setContentOffsetInDuration, maxContainerOffset, minContainerOffset, getViewSize, setViewSize,
                    getDirection, setDirection, getZoomScale),
        JSB_OVERLOADS(setZoomScale, void(float), void(float, bool)),
        JSB_METHODS(setZoomScaleInDuration, setMinScale, setMaxScale, isBounceable, setBounceable, isClippingToBounds,
                    setClippingToBounds, isTouchEnabled, setTouchEnabled, isDragging, isTouchMoved, hasVisibleParents,
                    isNodeVisible),
        JSB_METHOD(pause, jsb::sig<void(cocos2d::Ref*)>(&ScrollView::pause)),
        JSB_METHOD(resume, jsb::sig<void(cocos2d::Ref*)>(&ScrollView::resume)),
        JSB_METHODS(updateInset, updateTweenAction));
    // No arguments reach the engine's own create; a size, with or without a container, reaches
    // createScrollView, whose optional last parameter covers both counts.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, jsb::sig<ScrollView*()>(&ScrollView::create), &createScrollView));
};

// No create row is listed here. dequeueCell returns a cell that has left the view for reuse, or
// null when there is none, in which case the script has to make a new TableViewCell.
struct TableViewTable : jsb::Table<TableView, jsb::extension::prefix<"TableView">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithViewSize, &initWithViewSize<TableView>),
        JSB_METHODS(reloadData, _updateContentSize, cellAtIndex, dequeueCell, insertCellAtIndex, updateCellAtIndex,
                    removeCellAtIndex, getVerticalFillOrder, setVerticalFillOrder, scrollViewDidScroll,
                    scrollViewDidZoom));
};

struct TableViewCellTable : jsb::CreateTable<TableViewCell, jsb::extension::prefix<"TableViewCell">> {
    JSB_METHOD_ROWS(JSB_METHODS(getIdx, setIdx, reset));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_extension, ScrollView, TableView, TableViewCell)
