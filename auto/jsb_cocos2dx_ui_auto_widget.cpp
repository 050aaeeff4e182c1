// ccui.Widget, ccui.Helper and the layout parameters.
#include "class_tables.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "jsb_cocos2dx_ui_auto.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

struct WidgetTable : jsb::Table<Widget, jsb::ui::prefix<"Widget">> {
    // updateSizeAndPosition has one form with a parent size and one without, told apart by count.
    // The plain rows use the member's name as the script name; `_init` is the exception, and
    // ImageView binds a method of its own under the same name.
    JSB_METHOD_ROWS(
        JSB_METHODS(setLayoutComponentEnabled, setSizePercent, getCustomSize, getLeftBoundary, setFlippedX,
                    setCallbackName, getVirtualRenderer, setPropagateTouchEvents, isUnifySizeEnabled, getSizePercent,
                    setPositionPercent, setSwallowTouches, getLayoutSize, setHighlighted, setPositionType,
                    isIgnoreContentAdaptWithSize, getVirtualRendererSize, isHighlighted),
        // Through the widget's layout-parameter side.
        JSB_METHOD(getLayoutParameter, &LayoutParameterProtocol::getLayoutParameter),
        JSB_METHODS(addCCSEventListener, getPositionType, getTopBoundary, ignoreContentAdaptWithSize,
                    findNextFocusedWidget, isEnabled, isFocused, getTouchBeganPosition, isTouchEnabled,
                    getCallbackName, getActionTag, getWorldPosition, isFocusEnabled, setFocused, setActionTag,
                    setTouchEnabled, setFlippedY),
        // `init` stays cc.Node's.
        JSB_METHOD_AS("_init", init),
        JSB_METHODS(setEnabled, getRightBoundary, setBrightStyle, setLayoutParameter, clone, setFocusEnabled,
                    getBottomBoundary, isBright, dispatchFocusEvent, setUnifySizeEnabled, isPropagateTouchEvents,
                    getCurrentFocusedWidget),
        // No script object is a point the engine could write: only null
        // passes the third argument.
        JSB_METHODS(hitTest, isLayoutComponentEnabled, requestFocus),
        JSB_OVERLOADS(updateSizeAndPosition, void(const Size&), void()),
        JSB_METHODS(onFocusChange, getTouchMovePosition, getSizeType, getCallbackType, getTouchEndPosition,
                    getPositionPercent, propagateTouchEvent, addClickEventListener, isFlippedX, isFlippedY,
                    isClippingParentContainsPoint, setSizeType, interceptTouchEvent, setBright, setCallbackType,
                    isSwallowTouches),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATICS(enableDpadNavigation, create));
};

// Start and length as jsval_to_size_t reads them.
using SizeArg = jsb::ReadWith<std::size_t, jsval_to_size_t>;
// The value members unwrap the numbers already read. Helper counts characters rather than bytes:
// start 1 and length 1 in "aéb" give the whole "é", although it takes two bytes in UTF-8.
std::string getSubStringOfUTF8String(const std::string& text, const SizeArg& start, const SizeArg& length) {
    return Helper::getSubStringOfUTF8String(text, start.value, length.value);
}

// Helper is used through static functions only, so there are no method rows and no constructor
// row. getSubStringOfUTF8String has a row apart from the rest because its numbers need the special
// reader of SizeArg.
struct HelperTable : jsb::Table<Helper, jsb::ui::prefix<"Helper">> {
    JSB_STATIC_ROWS(
        JSB_STATIC(getSubStringOfUTF8String, &getSubStringOfUTF8String),
        JSB_STATICS(convertBoundingBoxToScreen, changeLayoutSystemActiveState, seekActionWidgetByActionTag,
                    seekWidgetByName, seekWidgetByTag, restrictCapInsetRect, doLayout));
};

struct LayoutParameterTable : jsb::CreateTable<LayoutParameter, jsb::ui::prefix<"LayoutParameter">> {
    // In the engine clone builds on the other two: createCloneInstance makes an object of the
    // actual class and copyProperties fills it. Both are virtual, so the linear and relative
    // tables below need no clone row.
    JSB_METHOD_ROWS(JSB_METHODS(clone, getLayoutType, createCloneInstance, copyProperties));
};

struct LinearLayoutParameterTable : jsb::CreateTable<LinearLayoutParameter, jsb::ui::prefix<"LinearLayoutParameter">> {
    JSB_METHOD_ROWS(JSB_METHODS(setGravity, getGravity));
};

struct RelativeLayoutParameterTable
    : jsb::CreateTable<RelativeLayoutParameter, jsb::ui::prefix<"RelativeLayoutParameter">> {
    // Two names are involved: the relative name is the one this parameter is known by, and the
    // relative-to-widget name refers to the sibling it is aligned against.
    JSB_METHOD_ROWS(
        JSB_METHODS(setAlign, setRelativeToWidgetName, getRelativeName, getRelativeToWidgetName, setRelativeName,
                    getAlign));
};

}  // namespace

// The two subclasses of LayoutParameter are listed as well, since each class needs its own entry
// beside its table type.
JSB_CLASS_TABLES(js_cocos2dx_ui, Widget, Helper, LayoutParameter, LinearLayoutParameter, RelativeLayoutParameter)
