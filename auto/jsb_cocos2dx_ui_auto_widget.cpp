// ccui.Widget, ccui.Helper and the layout parameters.
#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

struct WidgetTable : jsb::Table<Widget, jsb::ui::prefix<"Widget">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setLayoutComponentEnabled),
        JSB_METHOD(setSizePercent),
        JSB_METHOD(getCustomSize),
        JSB_METHOD(getLeftBoundary),
        JSB_METHOD(setFlippedX),
        JSB_METHOD(setCallbackName),
        JSB_METHOD(getVirtualRenderer),
        JSB_METHOD(setPropagateTouchEvents),
        JSB_METHOD(isUnifySizeEnabled),
        JSB_METHOD(getSizePercent),
        JSB_METHOD(setPositionPercent),
        JSB_METHOD(setSwallowTouches),
        JSB_METHOD(getLayoutSize),
        JSB_METHOD(setHighlighted),
        JSB_METHOD(setPositionType),
        JSB_METHOD(isIgnoreContentAdaptWithSize),
        JSB_METHOD(getVirtualRendererSize),
        JSB_METHOD(isHighlighted),
        // Through the widget's layout-parameter side.
        JSB_METHOD(getLayoutParameter, &LayoutParameterProtocol::getLayoutParameter),
        JSB_METHOD(addCCSEventListener),
        JSB_METHOD(getPositionType),
        JSB_METHOD(getTopBoundary),
        JSB_METHOD(ignoreContentAdaptWithSize),
        JSB_METHOD(findNextFocusedWidget),
        JSB_METHOD(isEnabled),
        JSB_METHOD(isFocused),
        JSB_METHOD(getTouchBeganPosition),
        JSB_METHOD(isTouchEnabled),
        JSB_METHOD(getCallbackName),
        JSB_METHOD(getActionTag),
        JSB_METHOD(getWorldPosition),
        JSB_METHOD(isFocusEnabled),
        JSB_METHOD(setFocused),
        JSB_METHOD(setActionTag),
        JSB_METHOD(setTouchEnabled),
        JSB_METHOD(setFlippedY),
        // `init` stays cc.Node's.
        JSB_METHOD_AS("_init", init),
        JSB_METHOD(setEnabled),
        JSB_METHOD(getRightBoundary),
        JSB_METHOD(setBrightStyle),
        JSB_METHOD(setLayoutParameter),
        JSB_METHOD(clone),
        JSB_METHOD(setFocusEnabled),
        JSB_METHOD(getBottomBoundary),
        JSB_METHOD(isBright),
        JSB_METHOD(dispatchFocusEvent),
        JSB_METHOD(setUnifySizeEnabled),
        JSB_METHOD(isPropagateTouchEvents),
        JSB_METHOD(getCurrentFocusedWidget),
        // No script object is a point the engine could write: only null
        // passes the third argument.
        JSB_METHOD(hitTest),
        JSB_METHOD(isLayoutComponentEnabled),
        JSB_METHOD(requestFocus),
        JSB_OVERLOADS(updateSizeAndPosition, void(const Size&), void()),
        JSB_METHOD(onFocusChange),
        JSB_METHOD(getTouchMovePosition),
        JSB_METHOD(getSizeType),
        JSB_METHOD(getCallbackType),
        JSB_METHOD(getTouchEndPosition),
        JSB_METHOD(getPositionPercent),
        JSB_METHOD(propagateTouchEvent),
        JSB_METHOD(addClickEventListener),
        JSB_METHOD(isFlippedX),
        JSB_METHOD(isFlippedY),
        JSB_METHOD(isClippingParentContainsPoint),
        JSB_METHOD(setSizeType),
        JSB_METHOD(interceptTouchEvent),
        JSB_METHOD(setBright),
        JSB_METHOD(setCallbackType),
        JSB_METHOD(isSwallowTouches),
        JSB_CTOR(),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(enableDpadNavigation),
        JSB_STATIC(create),
        JS_FS_END};
};

// Start and length as jsval_to_size_t reads them.
using SizeArg = jsb::ReadWith<std::size_t, jsval_to_size_t>;
std::string getSubStringOfUTF8String(const std::string& text, const SizeArg& start, const SizeArg& length) {
    return Helper::getSubStringOfUTF8String(text, start.value, length.value);
}

struct HelperTable : jsb::Table<Helper, jsb::ui::prefix<"Helper">> {
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(getSubStringOfUTF8String, &getSubStringOfUTF8String),
        JSB_STATIC(convertBoundingBoxToScreen),
        JSB_STATIC(changeLayoutSystemActiveState),
        JSB_STATIC(seekActionWidgetByActionTag),
        JSB_STATIC(seekWidgetByName),
        JSB_STATIC(seekWidgetByTag),
        JSB_STATIC(restrictCapInsetRect),
        JSB_STATIC(doLayout),
        JS_FS_END};
};

struct LayoutParameterTable : jsb::CreateTable<LayoutParameter, jsb::ui::prefix<"LayoutParameter">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(clone),
        JSB_METHOD(getLayoutType),
        JSB_METHOD(createCloneInstance),
        JSB_METHOD(copyProperties),
        JS_FS_END};
};

struct LinearLayoutParameterTable : jsb::CreateTable<LinearLayoutParameter, jsb::ui::prefix<"LinearLayoutParameter">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setGravity),
        JSB_METHOD(getGravity),
        JS_FS_END};
};

struct RelativeLayoutParameterTable
    : jsb::CreateTable<RelativeLayoutParameter, jsb::ui::prefix<"RelativeLayoutParameter">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAlign),
        JSB_METHOD(setRelativeToWidgetName),
        JSB_METHOD(getRelativeName),
        JSB_METHOD(getRelativeToWidgetName),
        JSB_METHOD(setRelativeName),
        JSB_METHOD(getAlign),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_ui, Widget, Helper, LayoutParameter, LinearLayoutParameter, RelativeLayoutParameter)
