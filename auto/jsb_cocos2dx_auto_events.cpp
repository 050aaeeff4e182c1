// Events, event listeners, the event dispatcher and touches.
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

const JSFunctionSpec none[] = {JS_FS_END};

const JSFunctionSpec eventMethods[] = {
    JSB_METHOD("isStopped", js_cocos2dx_Event_isStopped, &Event::isStopped),
    JSB_METHOD("getType", js_cocos2dx_Event_getType, &Event::getType),
    JSB_METHOD("getCurrentTarget", js_cocos2dx_Event_getCurrentTarget, &Event::getCurrentTarget),
    JSB_METHOD("stopPropagation", js_cocos2dx_Event_stopPropagation, &Event::stopPropagation),
    JS_FS_END,
};

const JSFunctionSpec eventCustomMethods[] = {
    JSB_METHOD("getEventName", js_cocos2dx_EventCustom_getEventName, &EventCustom::getEventName),
    JS_FS_END,
};

const JSFunctionSpec eventMouseMethods[] = {
    JSB_METHOD("getButton", js_cocos2dx_EventMouse_getMouseButton, &EventMouse::getMouseButton),
    JSB_METHOD("getLocation", js_cocos2dx_EventMouse_getLocation, &EventMouse::getLocation),
    JSB_METHOD("setButton", js_cocos2dx_EventMouse_setMouseButton, &EventMouse::setMouseButton),
    JSB_METHOD("setScrollData", js_cocos2dx_EventMouse_setScrollData, &EventMouse::setScrollData),
    JSB_METHOD("getPreviousLocationInView", js_cocos2dx_EventMouse_getPreviousLocationInView,
               &EventMouse::getPreviousLocationInView),
    JSB_METHOD("getDelta", js_cocos2dx_EventMouse_getDelta, &EventMouse::getDelta),
    JSB_METHOD("getStartLocation", js_cocos2dx_EventMouse_getStartLocation, &EventMouse::getStartLocation),
    JSB_METHOD("getLocationY", js_cocos2dx_EventMouse_getCursorY, &EventMouse::getCursorY),
    JSB_METHOD("getLocationX", js_cocos2dx_EventMouse_getCursorX, &EventMouse::getCursorX),
    JSB_METHOD("getLocationInView", js_cocos2dx_EventMouse_getLocationInView, &EventMouse::getLocationInView),
    JSB_METHOD("getScrollY", js_cocos2dx_EventMouse_getScrollY, &EventMouse::getScrollY),
    JSB_METHOD("setLocation", js_cocos2dx_EventMouse_setCursorPosition, &EventMouse::setCursorPosition),
    JSB_METHOD("getScrollX", js_cocos2dx_EventMouse_getScrollX, &EventMouse::getScrollX),
    JSB_METHOD("getPreviousLocation", js_cocos2dx_EventMouse_getPreviousLocation, &EventMouse::getPreviousLocation),
    JSB_METHOD("getStartLocationInView", js_cocos2dx_EventMouse_getStartLocationInView,
               &EventMouse::getStartLocationInView),
    JS_FS_END,
};

const JSFunctionSpec eventTouchMethods[] = {
    JSB_METHOD("getEventCode", js_cocos2dx_EventTouch_getEventCode, &EventTouch::getEventCode),
    JSB_METHOD("setEventCode", js_cocos2dx_EventTouch_setEventCode, &EventTouch::setEventCode),
    JS_FS_END,
};

const JSFunctionSpec listenerMethods[] = {
    JSB_METHOD("setEnabled", js_cocos2dx_EventListener_setEnabled, &EventListener::setEnabled),
    JSB_METHOD("isEnabled", js_cocos2dx_EventListener_isEnabled, &EventListener::isEnabled),
    JSB_METHOD("clone", js_cocos2dx_EventListener_clone, &EventListener::clone),
    JSB_METHOD("checkAvailable", js_cocos2dx_EventListener_checkAvailable, &EventListener::checkAvailable),
    JS_FS_END,
};

const JSFunctionSpec accelerationMethods[] = {
    JSB_METHOD("init", js_cocos2dx_EventListenerAcceleration_init, &EventListenerAcceleration::init),
    JS_FS_END,
};
const JSFunctionSpec accelerationStatics[] = {
    JSB_STATIC("create", js_cocos2dx_EventListenerAcceleration_create, &EventListenerAcceleration::create),
    JS_FS_END,
};

const JSFunctionSpec customListenerStatics[] = {
    JSB_STATIC("create", js_cocos2dx_EventListenerCustom_create, &EventListenerCustom::create),
    JS_FS_END,
};

const JSFunctionSpec focusListenerMethods[] = {
    JSB_METHOD("init", js_cocos2dx_EventListenerFocus_init, &EventListenerFocus::init),
    JS_FS_END,
};
const JSFunctionSpec keyboardListenerMethods[] = {
    JSB_METHOD("init", js_cocos2dx_EventListenerKeyboard_init, &EventListenerKeyboard::init),
    JS_FS_END,
};
const JSFunctionSpec mouseListenerMethods[] = {
    JSB_METHOD("init", js_cocos2dx_EventListenerMouse_init, &EventListenerMouse::init),
    JS_FS_END,
};
const JSFunctionSpec allAtOnceListenerMethods[] = {
    JSB_METHOD("init", js_cocos2dx_EventListenerTouchAllAtOnce_init, &EventListenerTouchAllAtOnce::init),
    JS_FS_END,
};
const JSFunctionSpec oneByOneListenerMethods[] = {
    JSB_METHOD("isSwallowTouches", js_cocos2dx_EventListenerTouchOneByOne_isSwallowTouches,
               &EventListenerTouchOneByOne::isSwallowTouches),
    JSB_METHOD("setSwallowTouches", js_cocos2dx_EventListenerTouchOneByOne_setSwallowTouches,
               &EventListenerTouchOneByOne::setSwallowTouches),
    JSB_METHOD("init", js_cocos2dx_EventListenerTouchOneByOne_init, &EventListenerTouchOneByOne::init),
    JS_FS_END,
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

const JSFunctionSpec dispatcherMethods[] = {
    JSB_METHOD("setEnabled", js_cocos2dx_EventDispatcher_setEnabled, &EventDispatcher::setEnabled),
    JSB_METHOD("removeAllListeners", js_cocos2dx_EventDispatcher_removeAllEventListeners,
               &EventDispatcher::removeAllEventListeners),
    JSB_METHOD("addEventListenerWithSceneGraphPriority", js_cocos2dx_EventDispatcher_addEventListenerWithSceneGraphPriority,
               &EventDispatcher::addEventListenerWithSceneGraphPriority),
    JSB_METHOD("addCustomListener", js_cocos2dx_EventDispatcher_addCustomEventListener,
               &EventDispatcher::addCustomEventListener),
    JSB_METHOD("addEventListenerWithFixedPriority", js_cocos2dx_EventDispatcher_addEventListenerWithFixedPriority,
               &EventDispatcher::addEventListenerWithFixedPriority),
    JSB_OVERLOADS("removeListeners", js_cocos2dx_EventDispatcher_removeEventListenersForTarget, 1, &removeForNode,
                  &removeForNodeRecursive, &removeForType),
    JSB_METHOD("resumeTarget", js_cocos2dx_EventDispatcher_resumeEventListenersForTarget, &resumeTarget),
    JSB_METHOD("setPriority", js_cocos2dx_EventDispatcher_setPriority, &EventDispatcher::setPriority),
    JSB_METHOD("dispatchEvent", js_cocos2dx_EventDispatcher_dispatchEvent, &EventDispatcher::dispatchEvent),
    JSB_METHOD("pauseTarget", js_cocos2dx_EventDispatcher_pauseEventListenersForTarget, &pauseTarget),
    JSB_METHOD("removeCustomListeners", js_cocos2dx_EventDispatcher_removeCustomEventListeners,
               &EventDispatcher::removeCustomEventListeners),
    JSB_METHOD("removeListener", js_cocos2dx_EventDispatcher_removeEventListener, &EventDispatcher::removeEventListener),
    JSB_METHOD("isEnabled", js_cocos2dx_EventDispatcher_isEnabled, &EventDispatcher::isEnabled),
    JS_FS_END,
};

const JSFunctionSpec touchMethods[] = {
    JSB_METHOD("getPreviousLocationInView", js_cocos2dx_Touch_getPreviousLocationInView,
               &Touch::getPreviousLocationInView),
    JSB_METHOD("getLocation", js_cocos2dx_Touch_getLocation, &Touch::getLocation),
    JSB_METHOD("getDelta", js_cocos2dx_Touch_getDelta, &Touch::getDelta),
    JSB_METHOD("getStartLocationInView", js_cocos2dx_Touch_getStartLocationInView, &Touch::getStartLocationInView),
    JSB_METHOD("getStartLocation", js_cocos2dx_Touch_getStartLocation, &Touch::getStartLocation),
    JSB_METHOD("getID", js_cocos2dx_Touch_getID, &Touch::getID),
    JSB_METHOD("setTouchInfo", js_cocos2dx_Touch_setTouchInfo, &Touch::setTouchInfo),
    JSB_METHOD("getLocationInView", js_cocos2dx_Touch_getLocationInView, &Touch::getLocationInView),
    JSB_METHOD("getPreviousLocation", js_cocos2dx_Touch_getPreviousLocation, &Touch::getPreviousLocation),
    JS_FS_END,
};

}  // namespace

const jsb::ClassTables js_cocos2dx_Event_tables = {eventMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventAcceleration_tables = {none, nullptr};
const jsb::ClassTables js_cocos2dx_EventCustom_tables = {eventCustomMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventFocus_tables = {none, nullptr};
const jsb::ClassTables js_cocos2dx_EventMouse_tables = {eventMouseMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventTouch_tables = {eventTouchMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListener_tables = {listenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListenerAcceleration_tables = {accelerationMethods, accelerationStatics};
const jsb::ClassTables js_cocos2dx_EventListenerCustom_tables = {none, customListenerStatics};
const jsb::ClassTables js_cocos2dx_EventListenerFocus_tables = {focusListenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListenerKeyboard_tables = {keyboardListenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListenerMouse_tables = {mouseListenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListenerTouchAllAtOnce_tables = {allAtOnceListenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventListenerTouchOneByOne_tables = {oneByOneListenerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_EventDispatcher_tables = {dispatcherMethods, nullptr};
const jsb::ClassTables js_cocos2dx_Touch_tables = {touchMethods, nullptr};
