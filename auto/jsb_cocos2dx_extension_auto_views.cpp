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
    return ScrollView::create(size, container.value_or(nullptr));
}
template <class View>
bool initWithViewSize(View* view, Size size, std::optional<Node*> container) {
    return view->initWithViewSize(size, container.value_or(nullptr));
}
void setContentOffset(ScrollView* view, Vec2 offset, std::optional<bool> animated) {
    view->setContentOffset(offset, animated.value_or(false));
}

struct ScrollViewTable : jsb::Table<ScrollView, jsb::extension::prefix<"ScrollView">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithViewSize, &initWithViewSize<ScrollView>),
        JSB_METHOD(getContainer),
        JSB_METHOD(setContainer),
        JSB_METHOD(getContentOffset),
        JSB_METHOD(setContentOffset, &setContentOffset),
        JSB_METHOD(setContentOffsetInDuration),
        JSB_METHOD(maxContainerOffset),
        JSB_METHOD(minContainerOffset),
        JSB_METHOD(getViewSize),
        JSB_METHOD(setViewSize),
        JSB_METHOD(getDirection),
        JSB_METHOD(setDirection),
        JSB_METHOD(getZoomScale),
        JSB_OVERLOADS(setZoomScale, void(float), void(float, bool)),
        JSB_METHOD(setZoomScaleInDuration),
        JSB_METHOD(setMinScale),
        JSB_METHOD(setMaxScale),
        JSB_METHOD(isBounceable),
        JSB_METHOD(setBounceable),
        JSB_METHOD(isClippingToBounds),
        JSB_METHOD(setClippingToBounds),
        JSB_METHOD(isTouchEnabled),
        JSB_METHOD(setTouchEnabled),
        JSB_METHOD(isDragging),
        JSB_METHOD(isTouchMoved),
        JSB_METHOD(hasVisibleParents),
        JSB_METHOD(isNodeVisible),
        JSB_METHOD(pause, jsb::sig<void(cocos2d::Ref*)>(&ScrollView::pause)),
        JSB_METHOD(resume, jsb::sig<void(cocos2d::Ref*)>(&ScrollView::resume)),
        JSB_METHOD(updateInset),
        JSB_METHOD(updateTweenAction),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS_OF("create", create, jsb::sig<ScrollView*()>(&ScrollView::create), &createScrollView),
        JS_FS_END};
};

struct TableViewTable : jsb::Table<TableView, jsb::extension::prefix<"TableView">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithViewSize, &initWithViewSize<TableView>),
        JSB_METHOD(reloadData),
        JSB_METHOD(_updateContentSize),
        JSB_METHOD(cellAtIndex),
        JSB_METHOD(dequeueCell),
        JSB_METHOD(insertCellAtIndex),
        JSB_METHOD(updateCellAtIndex),
        JSB_METHOD(removeCellAtIndex),
        JSB_METHOD(getVerticalFillOrder),
        JSB_METHOD(setVerticalFillOrder),
        JSB_METHOD(scrollViewDidScroll),
        JSB_METHOD(scrollViewDidZoom),
        JS_FS_END};
};

struct TableViewCellTable : jsb::CreateTable<TableViewCell, jsb::extension::prefix<"TableViewCell">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getIdx),
        JSB_METHOD(setIdx),
        JSB_METHOD(reset),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_extension, ScrollView, TableView, TableViewCell)
