// ccui.Layout and its boxes, ccui.ScrollView and its bar, ccui.ListView and
// ccui.PageView.
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

struct LayoutTable : jsb::Table<Layout, jsb::ui::prefix<"Layout">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setBackGroundColorVector),
        JSB_METHOD(setClippingType),
        JSB_METHOD(setBackGroundColorType),
        JSB_METHOD(setLoopFocus),
        JSB_METHOD(setBackGroundImageColor),
        JSB_METHOD(getBackGroundColorVector),
        JSB_METHOD(getClippingType),
        JSB_METHOD(isLoopFocus),
        JSB_METHOD(removeBackGroundImage),
        JSB_METHOD(getBackGroundColorOpacity),
        JSB_METHOD(isClippingEnabled),
        JSB_METHOD(setBackGroundImageOpacity),
        JSB_METHOD(setBackGroundImage, &jsb::ui::withResType<&Layout::setBackGroundImage>),
        JSB_OVERLOADS(setBackGroundColor, void(const Color3B&, const Color3B&), void(const Color3B&)),
        JSB_METHOD(requestDoLayout),
        JSB_METHOD(getBackGroundImageCapInsets),
        JSB_METHOD(getBackGroundColor),
        JSB_METHOD(setClippingEnabled),
        JSB_METHOD(getBackGroundImageColor),
        JSB_METHOD(isBackGroundImageScale9Enabled),
        JSB_METHOD(getBackGroundColorType),
        JSB_METHOD(getBackGroundEndColor),
        JSB_METHOD(setBackGroundColorOpacity),
        JSB_METHOD(getBackGroundImageOpacity),
        JSB_METHOD(isPassFocusToChild),
        JSB_METHOD(setBackGroundImageCapInsets),
        JSB_METHOD(getBackGroundImageTextureSize),
        JSB_METHOD(forceDoLayout),
        JSB_METHOD(getLayoutType),
        JSB_METHOD(setPassFocusToChild),
        JSB_METHOD(getBackGroundStartColor),
        JSB_METHOD(setBackGroundImageScale9Enabled),
        JSB_METHOD(setLayoutType),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

// The boxes: a sized box first, then an unsized one.
template <class Box, jsb::Name Prefix>
struct BoxTable : jsb::Table<Box, Prefix> {
    using Class = Box;
    using Base = jsb::Table<Box, Prefix>;
    static constexpr JSFunctionSpec methods[] = {
        Base::template method<"initWithSize", &Box::initWithSize>("initWithSize"),
        Base::template ctor<>(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        Base::template staticOverloads<"create", static_cast<Box* (*)(const Size&)>(&Box::create),
                                       static_cast<Box* (*)()>(&Box::create)>("create"),
        JS_FS_END};
};

struct ScrollViewTable : jsb::Table<ScrollView, jsb::ui::prefix<"ScrollView">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(scrollToTop),
        JSB_METHOD(scrollToPercentHorizontal),
        JSB_METHOD(setScrollBarOpacity),
        JSB_METHOD(setScrollBarEnabled),
        JSB_METHOD(isInertiaScrollEnabled),
        JSB_METHOD(scrollToPercentBothDirection),
        JSB_METHOD(getDirection),
        JSB_METHOD(setScrollBarColor),
        JSB_METHOD(scrollToBottomLeft),
        JSB_METHOD(getInnerContainer),
        JSB_METHOD(jumpToBottom),
        JSB_METHOD(setInnerContainerPosition),
        JSB_METHOD(setDirection),
        JSB_METHOD(scrollToTopLeft),
        JSB_METHOD(jumpToTopRight),
        JSB_METHOD(jumpToBottomLeft),
        JSB_METHOD(setInnerContainerSize),
        JSB_METHOD(getInnerContainerPosition),
        JSB_METHOD(getInnerContainerSize),
        JSB_METHOD(isBounceEnabled),
        JSB_METHOD(jumpToPercentVertical),
        JSB_METHOD(setScrollBarAutoHideTime),
        JSB_METHOD(setScrollBarPositionFromCornerForHorizontal),
        JSB_METHOD(setInertiaScrollEnabled),
        JSB_METHOD(setScrollBarAutoHideEnabled),
        JSB_METHOD(getScrollBarColor),
        JSB_METHOD(jumpToTopLeft),
        JSB_METHOD(jumpToPercentHorizontal),
        JSB_METHOD(jumpToBottomRight),
        JSB_METHOD(getScrollBarPositionFromCornerForHorizontal),
        JSB_METHOD(setScrollBarWidth),
        JSB_METHOD(setBounceEnabled),
        JSB_METHOD(jumpToTop),
        JSB_METHOD(scrollToLeft),
        JSB_METHOD(jumpToPercentBothDirection),
        JSB_METHOD(getScrollBarPositionFromCornerForVertical),
        JSB_METHOD(scrollToPercentVertical),
        JSB_METHOD(scrollToBottom),
        JSB_METHOD(getScrollBarOpacity),
        JSB_METHOD(scrollToBottomRight),
        JSB_METHOD(setScrollBarPositionFromCorner),
        JSB_METHOD(setScrollBarPositionFromCornerForVertical),
        JSB_METHOD(getScrollBarAutoHideTime),
        JSB_METHOD(jumpToLeft),
        JSB_METHOD(scrollToRight),
        JSB_METHOD(isScrollBarEnabled),
        JSB_METHOD(getScrollBarWidth),
        JSB_METHOD(isScrollBarAutoHideEnabled),
        JSB_METHOD(jumpToRight),
        JSB_METHOD(scrollToTopRight),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

// Made for a parent view and a direction, by `new`, "ctor" and create alike.
struct ScrollViewBarTable : jsb::CreateTable<ScrollViewBar, jsb::ui::prefix<"ScrollViewBar">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAutoHideEnabled),
        JSB_METHOD(onScrolled),
        JSB_METHOD(isAutoHideEnabled),
        JSB_METHOD(setAutoHideTime),
        JSB_METHOD(getWidth),
        JSB_METHOD(getPositionFromCorner),
        JSB_METHOD(setPositionFromCorner),
        JSB_METHOD(getAutoHideTime),
        JSB_METHOD(setWidth),
        JSB_CTOR(ScrollView*, ScrollView::Direction),
        JS_FS_END};
};

struct ListViewTable : jsb::Table<ListView, jsb::ui::prefix<"ListView">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setGravity),
        JSB_METHOD(removeLastItem),
        JSB_METHOD(getCenterItemInCurrentView),
        JSB_METHOD(getCurSelectedIndex),
        JSB_METHOD(getItemsMargin),
        JSB_METHOD(jumpToItem),
        JSB_METHOD(setMagneticType),
        JSB_METHOD(getIndex),
        JSB_METHOD(pushBackCustomItem),
        JSB_METHOD(insertDefaultItem),
        JSB_METHOD(setMagneticAllowedOutOfBoundary),
        JSB_METHOD(doLayout),
        JSB_METHOD(getTopmostItemInCurrentView),
        JSB_METHOD(removeAllItems),
        JSB_METHOD(getBottommostItemInCurrentView),
        JSB_METHOD(getItems),
        JSB_METHOD(getLeftmostItemInCurrentView),
        JSB_METHOD(setItemsMargin),
        JSB_METHOD(getMagneticType),
        JSB_METHOD(getItem),
        JSB_METHOD(removeItem),
        JSB_OVERLOADS(scrollToItem, void(ssize_t, const Vec2&, const Vec2&, float),
                      void(ssize_t, const Vec2&, const Vec2&)),
        JSB_METHOD(pushBackDefaultItem),
        JSB_METHOD(getMagneticAllowedOutOfBoundary),
        JSB_METHOD(getClosestItemToPosition),
        JSB_METHOD(getRightmostItemInCurrentView),
        JSB_METHOD(getClosestItemToPositionInCurrentView),
        JSB_METHOD(setItemModel),
        JSB_METHOD(insertCustomItem),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

struct PageViewTable : jsb::Table<PageView, jsb::ui::prefix<"PageView">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getCustomScrollThreshold),
        JSB_METHOD(getCurPageIndex),
        JSB_METHOD(setDirection),
        JSB_METHOD(addWidgetToPage),
        JSB_METHOD(isUsingCustomScrollThreshold),
        JSB_METHOD(setCurPageIndex),
        JSB_METHOD(removePage),
        JSB_METHOD(setUsingCustomScrollThreshold),
        JSB_METHOD(setCustomScrollThreshold),
        JSB_METHOD(insertPage),
        JSB_METHOD(getDirection),
        JSB_METHOD(scrollToPage),
        JSB_METHOD(getPage),
        JSB_METHOD(removePageAtIndex),
        JSB_METHOD(getPages),
        JSB_METHOD(removeAllPages),
        JSB_METHOD(addPage),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createInstance),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_ui, Layout)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx_ui, BoxTable, HBox, VBox, RelativeBox)
JSB_CLASS_TABLES(js_cocos2dx_ui, ScrollView, ScrollViewBar, ListView, PageView)
