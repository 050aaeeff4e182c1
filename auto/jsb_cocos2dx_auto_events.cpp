// Events, event listeners, the event dispatcher and touches.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

// The acceleration a listener callback receives travels as a plain object.
template <>
struct jsb::Result<cocos2d::Acceleration*> {
    // A full specialization has to be declared before anything would instantiate the general
    // template for the same type, so this must stay above the tables and callbacks that convert an
    // acceleration.
    static JS::Value to(JSContext* cx, const cocos2d::Acceleration* a) {
        // The null test comes first because the conversion dereferences the pointer; a script
        // callback then receives null instead of an object.
        return a ? Acceleration_to_jsval(cx, *a) : JS::NullValue();
    }
};

namespace {

struct EventTable : jsb::Table<Event, "js_cocos2dx_Event"> {
    // stopPropagation sets the flag that isStopped reports, and the dispatcher looks at it between
    // listeners to decide whether to go on.
    JSB_METHOD_ROWS(JSB_METHODS(isStopped, getType, getCurrentTarget, stopPropagation));
};

struct EventCustomTable : jsb::Table<EventCustom, "js_cocos2dx_EventCustom"> {
    JSB_METHOD_ROWS(JSB_METHOD(getEventName));
};

struct EventMouseTable : jsb::Table<EventMouse, "js_cocos2dx_EventMouse"> {
    // The script names differ from the engine's for the button and the cursor: getLocationX reads
    // getCursorX, and setLocation calls setCursorPosition. The rows bound under their own names
    // need no such mapping.
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("getButton", getMouseButton),
        JSB_METHOD(getLocation),
        JSB_METHOD_AS("setButton", setMouseButton),
        JSB_METHODS(setScrollData, getPreviousLocationInView, getDelta, getStartLocation),
        JSB_METHOD_AS("getLocationY", getCursorY),
        JSB_METHOD_AS("getLocationX", getCursorX),
        JSB_METHODS(getLocationInView, getScrollY),
        JSB_METHOD_AS("setLocation", setCursorPosition),
        JSB_METHODS(getScrollX, getPreviousLocation, getStartLocationInView));
};

struct EventTouchTable : jsb::Table<EventTouch, "js_cocos2dx_EventTouch"> {
    JSB_METHOD_ROWS(JSB_METHODS(getEventCode, setEventCode));
};

struct EventListenerTable : jsb::Table<EventListener, "js_cocos2dx_EventListener"> {
    JSB_METHOD_ROWS(JSB_METHODS(setEnabled, isEnabled, clone, checkAvailable));
};

// This table and the custom listener's derive from jsb::CreateTable. The five listener tables
// after them use jsb::Table and list no create row, only the members they bind.
struct EventListenerAccelerationTable
    : jsb::CreateTable<EventListenerAcceleration, "js_cocos2dx_EventListenerAcceleration"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};

// The body is empty because the class adds no rows of its own; what it offers comes from
// jsb::CreateTable.
struct EventListenerCustomTable : jsb::CreateTable<EventListenerCustom, "js_cocos2dx_EventListenerCustom"> {};

struct EventListenerFocusTable : jsb::Table<EventListenerFocus, "js_cocos2dx_EventListenerFocus"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};
struct EventListenerKeyboardTable : jsb::Table<EventListenerKeyboard, "js_cocos2dx_EventListenerKeyboard"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};
struct EventListenerMouseTable : jsb::Table<EventListenerMouse, "js_cocos2dx_EventListenerMouse"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};
struct EventListenerTouchAllAtOnceTable : jsb::Table<EventListenerTouchAllAtOnce, "js_cocos2dx_EventListenerTouchAllAtOnce"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
};
struct EventListenerTouchOneByOneTable : jsb::Table<EventListenerTouchOneByOne, "js_cocos2dx_EventListenerTouchOneByOne"> {
    // With swallowing on, a touch that this listener claims in its began callback is not passed on
    // to listeners of lower priority. With it off, they still see the touch.
    JSB_METHOD_ROWS(JSB_METHODS(isSwallowTouches, setSwallowTouches, init));
};

// removeListeners: a node (optionally recursive), or a listener type.
void removeForNode(EventDispatcher* d, Node* node) { d->removeEventListenersForTarget(node, false); }
// The engine has one member with a defaulted flag. Splitting it into two functions gives the
// overload row a one-argument and a two-argument form: (node) leaves the children's listeners
// alone, and (node, true) removes those as well.
void removeForNodeRecursive(EventDispatcher* d, Node* node, bool recursive) {
    d->removeEventListenersForTarget(node, recursive);
}
// This form takes one argument, as removeForNode does, so the count cannot separate them; the kind
// of argument decides, an object for a node or a number for a listener type.
void removeForType(EventDispatcher* d, EventListener::Type type) { d->removeEventListenersForType(type); }

// pauseTarget, resumeTarget: the recursive flag defaults to false.
void pauseTarget(EventDispatcher* d, Node* node, std::optional<bool> recursive) {
    // With false, just the listeners bound to this node are paused, and those of its children keep
    // receiving events.
    d->pauseEventListenersForTarget(node, recursive.value_or(false));
}
void resumeTarget(EventDispatcher* d, Node* node, std::optional<bool> recursive) {
    // The flag should match the one used to pause: after pauseTarget(node, true), a plain
    // resumeTarget(node) wakes the node's own listeners and leaves its children's paused.
    d->resumeEventListenersForTarget(node, recursive.value_or(false));
}

struct EventDispatcherTable : jsb::Table<EventDispatcher, "js_cocos2dx_EventDispatcher"> {
    // The removeListeners row is registered against removeEventListenersForTarget, although its
    // third form ends in removeEventListenersForType. For addEventListenerWithFixedPriority,
    // priority 0 is reserved for scene graph listeners and the engine asserts against it.
    JSB_METHOD_ROWS(
        JSB_METHOD(setEnabled),
        JSB_METHOD_AS("removeAllListeners", removeAllEventListeners),
        JSB_METHOD(addEventListenerWithSceneGraphPriority),
        JSB_METHOD_AS("addCustomListener", addCustomEventListener),
        JSB_METHOD(addEventListenerWithFixedPriority),
        JSB_OVERLOADS_OF("removeListeners", removeEventListenersForTarget, &removeForNode, &removeForNodeRecursive,
                         &removeForType),
        JSB_METHOD_AS("resumeTarget", resumeEventListenersForTarget, &resumeTarget),
        JSB_METHODS(setPriority, dispatchEvent),
        JSB_METHOD_AS("pauseTarget", pauseEventListenersForTarget, &pauseTarget),
        JSB_METHOD_AS("removeCustomListeners", removeCustomEventListeners),
        JSB_METHOD_AS("removeListener", removeEventListener),
        JSB_METHOD(isEnabled));
};

struct TouchTable : jsb::Table<Touch, "js_cocos2dx_Touch"> {
    // The InView getters give view coordinates with the origin at the top left, the others give GL
    // coordinates with it at the bottom left. getDelta is the location minus the previous one: a
    // move from (10, 10) to (14, 7) yields (4, -3).
    JSB_METHOD_ROWS(
        JSB_METHODS(getPreviousLocationInView, getLocation, getDelta, getStartLocationInView, getStartLocation, getID,
                    setTouchInfo, getLocationInView, getPreviousLocation));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Event)
const jsb::ClassTables js_cocos2dx_EventAcceleration_tables = {jsb::kNoFunctions, nullptr};
// The list of classes is broken up because EventAcceleration and EventFocus have no table struct
// above. Their constants are written out by hand with jsb::kNoFunctions and a null pointer.
JSB_CLASS_TABLES(js_cocos2dx, EventCustom)
const jsb::ClassTables js_cocos2dx_EventFocus_tables = {jsb::kNoFunctions, nullptr};
JSB_CLASS_TABLES(js_cocos2dx, EventMouse, EventTouch, EventListener, EventListenerAcceleration, EventListenerCustom,
                 EventListenerFocus, EventListenerKeyboard, EventListenerMouse, EventListenerTouchAllAtOnce,
                 EventListenerTouchOneByOne, EventDispatcher, Touch)
