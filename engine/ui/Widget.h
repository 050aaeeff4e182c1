#pragma once

#include <functional>
#include <string>

#include "2d/ProtectedNode.h"
#include "math/Vec3.h"

namespace cocos2d {

class Camera;
class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class LayoutParameter;

// The older listener form: a target and a member of it, called with the
// sender and the event. The widget does not retain the target; whoever sets
// one clears it before the target goes. The target is kept alive for the
// length of a call, which may replace it.
template <class Event>
class SelectorListener {
public:
    using Selector = void (Ref::*)(Ref*, Event);
    void set(Ref* target, Selector selector) {
        _target = target;
        _selector = selector;
    }
    void operator()(Ref* sender, Event event) const {
        Ref* target = _target;
        Selector selector = _selector;
        if (!target || !selector) return;
        target->retain();
        (target->*selector)(sender, event);
        target->release();
    }

private:
    Ref* _target = nullptr;
    Selector _selector = nullptr;
};

enum TouchEventType { TOUCH_EVENT_BEGAN, TOUCH_EVENT_MOVED, TOUCH_EVENT_ENDED, TOUCH_EVENT_CANCELED };
using SEL_TouchEvent = void (Ref::*)(Ref*, TouchEventType);

// What a layout reads of a child: how the child wants to be placed.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

// The base of the UI widgets: a protected node with a size and position that
// may follow its parent's size, touch handling with highlight and click,
// brightness, flipping and focus.
//
// Touch: a touch-enabled widget owns a one-by-one listener with the widget's
// scene-graph priority. A touch that begins inside the widget (while it and
// its widget ancestors are visible and enabled) is claimed: the widget is
// highlighted while the touch stays inside, and an end while highlighted is a
// release (touch callback, CCS callback, then click callback); any other end
// or a cancellation is a cancel.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection { LEFT, RIGHT, UP, DOWN };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    // Whether the directional keys move the focus between widgets.
    static void enableDpadNavigation(bool enable) { _dpadNavigation = enable; }
    static bool isDpadNavigationEnabled() { return _dpadNavigation; }

    Widget();
    ~Widget() override;

    bool init() override;
    std::string getDescription() const override;

    // --- size and position ---
    void setContentSize(const Size& contentSize) override;
    // The size asked for, whatever the widget shows.
    const Size& getCustomSize() const { return _customSize; }
    // A percentage of the parent's size, applied when the size type is PERCENT.
    virtual void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() { return _sizePercent; }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    // A percentage of the parent's size, applied when the position type is PERCENT.
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() { return _positionPercent; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    // Size and position again from the parent's size (none: nothing changes).
    virtual void updateSizeAndPosition();
    virtual void updateSizeAndPosition(const Size& parentSize);
    // Ignoring it, the widget takes its renderer's size rather than the custom one.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    void setLayoutComponentEnabled(bool enable) { _usingLayoutComponent = enable; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }
    virtual Size getLayoutSize() { return _contentSize; }
    // A widget without a renderer of its own shows its custom size.
    virtual Size getVirtualRendererSize() const { return _customSize; }
    // The node that shows the widget: the widget itself unless a subclass has one.
    virtual Node* getVirtualRenderer() { return this; }
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    // The anchor point's place in the world.
    Vec2 getWorldPosition() const;

    // --- touch ---
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Whether touches are also passed to the widget ancestors' interception.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Whether a world point lies in the widget's box; `nodePoint`, when given,
    // receives the point in the widget's space. The camera is not consulted.
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* nodePoint) const;
    // Whether a world point shows through every clipping layout and
    // clipping node above the widget: what they hide takes no touches.
    bool isClippingParentContainsPoint(const Vec2& pt);
    // Hands a touch to the widget ancestors' interception.
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // What an ancestor does with a descendant's touch: a plain widget passes
    // it further up.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    bool isHighlighted() const { return _highlight; }
    void setHighlighted(bool highlight);

    // A new callback replaces the previous one.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    // Beside the callback; null clears it.
    void addTouchEventListener(Ref* target, SEL_TouchEvent selector) { _touchEventSelector.set(target, selector); }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }
    virtual void addCCSEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }

    // --- state ---
    // A disabled widget takes no touch and is shown dim.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    virtual void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    virtual bool isFlippedY() const { return _flippedY; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // --- layout parameter ---
    // Retained; null clears it.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override { return _layoutParameter; }

    // --- focus ---
    bool isFocused() const { return _focused; }
    // Focusing a widget makes it the focused one; unfocusing the focused one
    // leaves none.
    void setFocused(bool focused);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    // The widget the focus would move to: a widget outside a layout keeps it
    // where it is.
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    // Moves the focus here from the focused widget.
    void requestFocus();
    // The one focused widget of the game, or null.
    Widget* getCurrentFocusedWidget() const { return _focusedWidget; }
    // Moves the focus and tells the dispatcher's focus listeners with an
    // EventFocus. A losing widget that has no focus stands for the focused one.
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    // Clears the losing widget's focus and sets the gaining one's.
    virtual void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);

    // --- copies ---
    // A widget of the same class with this one's properties and copies of
    // its widget children; null when none could be made.
    Widget* clone();

protected:
    // A new, empty widget of the object's own class.
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) { (void)model; }
    void copyProperties(Widget* model);
    // Hooks for subclasses that show their state.
    virtual void onSizeChanged() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    Widget* getWidgetParent() const;

private:
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    bool ancestorsEnabledAndVisible() const;
    void applySizePercent(const Size& parentSize);
    void applyPositionPercent(const Size& parentSize);

    static inline Widget* _focusedWidget = nullptr;
    static inline bool _dpadNavigation = false;

    Size _customSize;
    Vec2 _sizePercent;
    SizeType _sizeType = SizeType::ABSOLUTE;
    Vec2 _positionPercent;
    PositionType _positionType = PositionType::ABSOLUTE;
    bool _ignoreSize = true;
    bool _unifySize = false;
    bool _usingLayoutComponent = false;

    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _highlight = false;
    bool _hit = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    ccWidgetTouchCallback _touchEventCallback;
    SelectorListener<ui::TouchEventType> _touchEventSelector;
    ccWidgetClickCallback _clickEventCallback;
    ccWidgetEventCallback _ccEventCallback;

    bool _enabled = true;
    bool _bright = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _flippedX = false;
    bool _flippedY = false;
    int _actionTag = 0;
    std::string _callbackName;
    std::string _callbackType;

    LayoutParameter* _layoutParameter = nullptr;

    bool _focused = false;
    bool _focusEnabled = true;
};

// A new initialised widget of class T, autoreleased; null when its init fails.
template <class T>
T* makeWidget() {
    return createAutoreleased<T>([](T* widget) { return widget->init(); });
}

} // namespace ui
} // namespace cocos2d
