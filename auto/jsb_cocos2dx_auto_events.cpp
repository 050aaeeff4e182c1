// Events, event listeners, the event dispatcher and touches.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

// The acceleration a listener callback receives travels as a plain object.
template <>
struct jsb::Result<cocos2d::Acceleration*> {
    static JS::Value to(JSContext* cx, const cocos2d::Acceleration* a) {
        return a ? Acceleration_to_jsval(cx, *a) : JS::NullValue();
    }
};

namespace {

struct EventTable : jsb::Table<Event, "js_cocos2dx_Event"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(isStopped),
        JSB_METHOD(getType),
        JSB_METHOD(getCurrentTarget),
        JSB_METHOD(stopPropagation),
        JS_FS_END,
    };
};

struct EventCustomTable : jsb::Table<EventCustom, "js_cocos2dx_EventCustom"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getEventName),
        JS_FS_END,
    };
};

struct EventMouseTable : jsb::Table<EventMouse, "js_cocos2dx_EventMouse"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD_AS("getButton", getMouseButton),
        JSB_METHOD(getLocation),
        JSB_METHOD_AS("setButton", setMouseButton),
        JSB_METHOD(setScrollData),
        JSB_METHOD(getPreviousLocationInView),
        JSB_METHOD(getDelta),
        JSB_METHOD(getStartLocation),
        JSB_METHOD_AS("getLocationY", getCursorY),
        JSB_METHOD_AS("getLocationX", getCursorX),
        JSB_METHOD(getLocationInView),
        JSB_METHOD(getScrollY),
        JSB_METHOD_AS("setLocation", setCursorPosition),
        JSB_METHOD(getScrollX),
        JSB_METHOD(getPreviousLocation),
        JSB_METHOD(getStartLocationInView),
        JS_FS_END,
    };
};

struct EventTouchTable : jsb::Table<EventTouch, "js_cocos2dx_EventTouch"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getEventCode),
        JSB_METHOD(setEventCode),
        JS_FS_END,
    };
};

struct EventListenerTable : jsb::Table<EventListener, "js_cocos2dx_EventListener"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setEnabled),
        JSB_METHOD(isEnabled),
        JSB_METHOD(clone),
        JSB_METHOD(checkAvailable),
        JS_FS_END,
    };
};

struct EventListenerAccelerationTable
    : jsb::CreateTable<EventListenerAcceleration, "js_cocos2dx_EventListenerAcceleration"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};

struct EventListenerCustomTable : jsb::CreateTable<EventListenerCustom, "js_cocos2dx_EventListenerCustom"> {};

struct EventListenerFocusTable : jsb::Table<EventListenerFocus, "js_cocos2dx_EventListenerFocus"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};
struct EventListenerKeyboardTable : jsb::Table<EventListenerKeyboard, "js_cocos2dx_EventListenerKeyboard"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};
struct EventListenerMouseTable : jsb::Table<EventListenerMouse, "js_cocos2dx_EventListenerMouse"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};
struct EventListenerTouchAllAtOnceTable : jsb::Table<EventListenerTouchAllAtOnce, "js_cocos2dx_EventListenerTouchAllAtOnce"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(init),
        JS_FS_END,
    };
};
struct EventListenerTouchOneByOneTable : jsb::Table<EventListenerTouchOneByOne, "js_cocos2dx_EventListenerTouchOneByOne"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(isSwallowTouches),
        JSB_METHOD(setSwallowTouches),
        JSB_METHOD(init),
        JS_FS_END,
    };
};

// removeListeners: a node (optionally recursive), or a listener type.
void removeForNode(EventDispatcher* d, Node* node) { d->removeEventListenersForTarget(node, false); }
void removeForNodeRecursive(EventDispatcher* d, Node* node, bool recursive) {
    d->removeEventListenersForTarget(node, recursive);
}
void removeForType(EventDispatcher* d, EventListener::Type type) { d->removeEventListenersForType(type); }

// pauseTarget, resumeTarget: the recursive flag defaults to false.
void pauseTarget(EventDispatcher* d, Node* node, std::optional<bool> recursive) {
    d->pauseEventListenersForTarget(node, recursive.value_or(false));
}
void resumeTarget(EventDispatcher* d, Node* node, std::optional<bool> recursive) {
    d->resumeEventListenersForTarget(node, recursive.value_or(false));
}

struct EventDispatcherTable : jsb::Table<EventDispatcher, "js_cocos2dx_EventDispatcher"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setEnabled),
        JSB_METHOD_AS("removeAllListeners", removeAllEventListeners),
        JSB_METHOD(addEventListenerWithSceneGraphPriority),
        JSB_METHOD_AS("addCustomListener", addCustomEventListener),
        JSB_METHOD(addEventListenerWithFixedPriority),
        JSB_OVERLOADS_OF("removeListeners", removeEventListenersForTarget, &removeForNode, &removeForNodeRecursive,
                         &removeForType),
        JSB_METHOD_AS("resumeTarget", resumeEventListenersForTarget, &resumeTarget),
        JSB_METHOD(setPriority),
        JSB_METHOD(dispatchEvent),
        JSB_METHOD_AS("pauseTarget", pauseEventListenersForTarget, &pauseTarget),
        JSB_METHOD_AS("removeCustomListeners", removeCustomEventListeners),
        JSB_METHOD_AS("removeListener", removeEventListener),
        JSB_METHOD(isEnabled),
        JS_FS_END,
    };
};

struct TouchTable : jsb::Table<Touch, "js_cocos2dx_Touch"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getPreviousLocationInView),
        JSB_METHOD(getLocation),
        JSB_METHOD(getDelta),
        JSB_METHOD(getStartLocationInView),
        JSB_METHOD(getStartLocation),
        JSB_METHOD(getID),
        JSB_METHOD(setTouchInfo),
        JSB_METHOD(getLocationInView),
        JSB_METHOD(getPreviousLocation),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Event)
const jsb::ClassTables js_cocos2dx_EventAcceleration_tables = {jsb::kNoFunctions, nullptr};
JSB_CLASS_TABLES(js_cocos2dx, EventCustom)
const jsb::ClassTables js_cocos2dx_EventFocus_tables = {jsb::kNoFunctions, nullptr};
JSB_CLASS_TABLES(js_cocos2dx, EventMouse, EventTouch, EventListener, EventListenerAcceleration, EventListenerCustom,
                 EventListenerFocus, EventListenerKeyboard, EventListenerMouse, EventListenerTouchAllAtOnce,
                 EventListenerTouchOneByOne, EventDispatcher, Touch)
