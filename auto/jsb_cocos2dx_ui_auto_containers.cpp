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
    // setBackGroundImage goes through withResType, so a call with only a file name loads it as
    // LOCAL. setBackGroundColor goes by count: two colours set the gradient's start and end, one
    // sets a plain colour. The empty JSB_CTOR takes no arguments, like create.
    JSB_METHOD_ROWS(
        JSB_METHODS(setBackGroundColorVector, setClippingType, setBackGroundColorType, setLoopFocus,
                    setBackGroundImageColor, getBackGroundColorVector, getClippingType, isLoopFocus,
                    removeBackGroundImage, getBackGroundColorOpacity, isClippingEnabled, setBackGroundImageOpacity),
        JSB_METHOD(setBackGroundImage, &jsb::ui::withResType<&Layout::setBackGroundImage>),
        JSB_OVERLOADS(setBackGroundColor, void(const Color3B&, const Color3B&), void(const Color3B&)),
        JSB_METHODS(requestDoLayout, getBackGroundImageCapInsets, getBackGroundColor, setClippingEnabled,
                    getBackGroundImageColor, isBackGroundImageScale9Enabled, getBackGroundColorType,
                    getBackGroundEndColor, setBackGroundColorOpacity, getBackGroundImageOpacity, isPassFocusToChild,
                    setBackGroundImageCapInsets, getBackGroundImageTextureSize, forceDoLayout, getLayoutType,
                    setPassFocusToChild, getBackGroundStartColor, setBackGroundImageScale9Enabled, setLayoutType),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATICS(create, createInstance));
};

// The boxes: a sized box first, then an unsized one.
template <class Box, jsb::Name Prefix>
struct BoxTable : jsb::Table<Box, Prefix> {
    using Class = Box;
    using Base = jsb::Table<Box, Prefix>;
    // The base depends on the template's parameters, so its helpers have to be reached through
    // Base:: with the template keyword. The method's name is given twice, as a template argument
    // and as the row's own name, and the two should be changed together.
    JSB_METHOD_ROWS(Base::template method<"initWithSize", &Box::initWithSize>("initWithSize"), Base::template ctor<>());
    // create is overloaded in each box, and the casts choose which function is meant. A call with
    // a size takes the first form and a call with nothing takes the second.
    JSB_STATIC_ROWS(
        Base::template staticOverloads<"create", static_cast<Box* (*)(const Size&)>(&Box::create),
                                       static_cast<Box* (*)()>(&Box::create)>("create"));
};

struct ScrollViewTable : jsb::Table<ScrollView, jsb::ui::prefix<"ScrollView">> {
    // The scrollTo methods animate towards their target, while the jumpTo ones move there at once.
    // setScrollBarPositionFromCorner sets both bars, but there is no matching getter: the position
    // is read back through the horizontal and vertical getters.
    JSB_METHOD_ROWS(
        JSB_METHODS(scrollToTop, scrollToPercentHorizontal, setScrollBarOpacity, setScrollBarEnabled,
                    isInertiaScrollEnabled, scrollToPercentBothDirection, getDirection, setScrollBarColor,
                    scrollToBottomLeft, getInnerContainer, jumpToBottom, setInnerContainerPosition, setDirection,
                    scrollToTopLeft, jumpToTopRight, jumpToBottomLeft, setInnerContainerSize,
                    getInnerContainerPosition, getInnerContainerSize, isBounceEnabled, jumpToPercentVertical,
                    setScrollBarAutoHideTime, setScrollBarPositionFromCornerForHorizontal, setInertiaScrollEnabled,
                    setScrollBarAutoHideEnabled, getScrollBarColor, jumpToTopLeft, jumpToPercentHorizontal,
                    jumpToBottomRight, getScrollBarPositionFromCornerForHorizontal, setScrollBarWidth,
                    setBounceEnabled, jumpToTop, scrollToLeft, jumpToPercentBothDirection,
                    getScrollBarPositionFromCornerForVertical, scrollToPercentVertical, scrollToBottom,
                    getScrollBarOpacity, scrollToBottomRight, setScrollBarPositionFromCorner,
                    setScrollBarPositionFromCornerForVertical, getScrollBarAutoHideTime, jumpToLeft, scrollToRight,
                    isScrollBarEnabled, getScrollBarWidth, isScrollBarAutoHideEnabled, jumpToRight, scrollToTopRight),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATICS(create, createInstance));
};

// Made for a parent view and a direction, by `new`, "ctor" and create alike.
struct ScrollViewBarTable : jsb::CreateTable<ScrollViewBar, jsb::ui::prefix<"ScrollViewBar">> {
    // A constructor's address cannot be taken in C++, so its parameter types are written out here.
    // They have to agree with those of create, parent view first and direction second, for both
    // ways of making a bar to accept the same arguments.
    JSB_METHOD_ROWS(
        JSB_METHODS(setAutoHideEnabled, onScrolled, isAutoHideEnabled, setAutoHideTime, getWidth,
                    getPositionFromCorner, setPositionFromCorner, getAutoHideTime, setWidth),
        JSB_CTOR(ScrollView*, ScrollView::Direction));
};

struct ListViewTable : jsb::Table<ListView, jsb::ui::prefix<"ListView">> {
    // scrollToItem takes an index, a position ratio in the view, an anchor point in the item and,
    // in the longer form, a time in seconds; with three arguments the engine's own scroll time
    // applies. setItemModel has to be called before pushBackDefaultItem or insertDefaultItem, as
    // these clone the model and add nothing when there is none.
    JSB_METHOD_ROWS(
        JSB_METHODS(setGravity, removeLastItem, getCenterItemInCurrentView, getCurSelectedIndex, getItemsMargin,
                    jumpToItem, setMagneticType, getIndex, pushBackCustomItem, insertDefaultItem,
                    setMagneticAllowedOutOfBoundary, doLayout, getTopmostItemInCurrentView, removeAllItems,
                    getBottommostItemInCurrentView, getItems, getLeftmostItemInCurrentView, setItemsMargin,
                    getMagneticType, getItem, removeItem),
        JSB_OVERLOADS(scrollToItem, void(ssize_t, const Vec2&, const Vec2&, float),
                      void(ssize_t, const Vec2&, const Vec2&)),
        JSB_METHODS(pushBackDefaultItem, getMagneticAllowedOutOfBoundary, getClosestItemToPosition,
                    getRightmostItemInCurrentView, getClosestItemToPositionInCurrentView, setItemModel,
                    insertCustomItem),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATICS(create, createInstance));
};

// Pages can be removed in two ways under separate names, so neither needs an overload: removePage
// takes the page widget and removePageAtIndex its index. setDirection and getDirection have rows
// here as well as in the scroll view's table.
struct PageViewTable : jsb::Table<PageView, jsb::ui::prefix<"PageView">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getCustomScrollThreshold, getCurPageIndex, setDirection, addWidgetToPage,
                    isUsingCustomScrollThreshold, setCurPageIndex, removePage, setUsingCustomScrollThreshold,
                    setCustomScrollThreshold, insertPage, getDirection, scrollToPage, getPage, removePageAtIndex,
                    getPages, removeAllPages, addPage),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATICS(create, createInstance));
};

}  // namespace

// Layout and the views have a table struct each, while the three boxes are stamped from BoxTable.
// Another box fits the shaped list only if it offers initWithSize and both forms of create, with a
// size and without.
JSB_CLASS_TABLES(js_cocos2dx_ui, Layout)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx_ui, BoxTable, HBox, VBox, RelativeBox)
JSB_CLASS_TABLES(js_cocos2dx_ui, ScrollView, ScrollViewBar, ListView, PageView)
