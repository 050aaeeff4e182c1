#pragma once

// Engine objects that hold script values for the engine: a function to call
// every so often, an object to tell about touches. Each keeps its values alive
// with persistent roots and turns the engine's call into a script call.
//
// Holders can outlive the runtime whose values they hold (the engine keeps
// them across a restart): at runtime shutdown every schedule wrapper is
// unscheduled and dropped, every touch delegate stops listening, and every
// holder still alive is disarmed: its roots go and calling it does nothing.

#include <jsapi.h>

#include <optional>

#include "base/Ref.h"
#include "base/Vector.h"
#include "script_holder.h"

namespace cocos2d {
class Scheduler;
class Touch;
class Event;
class EventDispatcher;
class EventListenerTouchOneByOne;
class EventListenerTouchAllAtOnce;
}  // namespace cocos2d

// A script function, its `this` and one extra value.
class JSCallbackWrapper : public cocos2d::Ref, public ScriptHolder {
public:
    JSCallbackWrapper();
    ~JSCallbackWrapper() override;

    // Null and undefined are ignored: a holder cannot be cleared.
    void setCallbackFunction(JS::HandleValue function);
    void setCallbackThis(JS::HandleValue thisValue);
    void setExtraData(JS::HandleValue data);
    JS::Value getCallbackFunction() const { return _function ? _function->get() : JS::NullValue(); }
    JS::Value getCallbackThis() const { return _this ? _this->get() : JS::NullValue(); }
    JS::Value getExtraData() const { return _extraData ? _extraData->get() : JS::NullValue(); }

    bool isArmed() const { return _function.has_value(); }

protected:
    void disarm() override;

private:
    std::optional<JS::PersistentRootedValue> _function, _this, _extraData;
};

// A scheduler target that calls a script function, or a script object's
// "update" every frame. Found again through two tables: by the JS target
// object and by the JS function.
class JSScheduleWrapper : public JSCallbackWrapper {
public:
    JSScheduleWrapper() = default;
    ~JSScheduleWrapper() override;

    // The node whose schedule this is (not retained); null for schedules made
    // through a scheduler directly.
    cocos2d::Ref* getTarget() const { return _target; }
    void setTarget(cocos2d::Ref* target) { _target = target; }
    JSObject* getJSTarget() const { return _jsTarget ? _jsTarget->get() : nullptr; }
    // Keeps a JS target without a native object alive.
    void setJSTarget(JSObject* target);
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }
    bool isUpdateSchedule() const { return _updateSchedule; }
    void setUpdateSchedule(bool update) { _updateSchedule = update; }
    // The scheduler it was scheduled on, so that it can be unscheduled at
    // runtime shutdown.
    // Retained: the wrapper unschedules itself at runtime shutdown, which can
    // come after the director let its scheduler go.
    cocos2d::Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(cocos2d::Scheduler* scheduler);

    // The scheduler's callback: calls the function with the elapsed time.
    void onTick(float dt);
    // The per-frame entry: calls "update" on the callback's `this`, looked up
    // anew every frame.
    void update(float dt);

    using Wrappers = cocos2d::Vector<JSScheduleWrapper*>;
    static const Wrappers* getWrappersForJSObject(JSObject* target);
    static const Wrappers* getWrappersForCallback(JSObject* function);
    static void addWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper);
    static void addWrapperForCallback(JS::HandleValue function, JSScheduleWrapper* wrapper);
    static void removeWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper);
    static void removeAllWrappersForJSObject(JSObject* target);
    static void removeAllWrappers();
    static void removeAllWrappersWithMinPriority(int minPriority);
    static std::size_t wrapperCount();

    // The scheduler target standing for `target` in keyed schedules: the same
    // for the same object however the collector moves it, odd so it never
    // equals a native object's address, and held weakly. Null on failure.
    static void* keyedTargetFor(JSContext* cx, JS::HandleObject target);

    // Unschedules and drops every wrapper; runtime shutdown.
    static void shutdown();

protected:
    void disarm() override;

private:
    cocos2d::Ref* _target = nullptr;
    std::optional<JS::PersistentRootedObject> _jsTarget;
    int _priority = 0;
    bool _updateSchedule = false;
    cocos2d::Scheduler* _scheduler = nullptr;
};

// Forwards the engine's touches for one JS object to its touch methods.
class JSTouchDelegate : public cocos2d::Ref, public ScriptHolder {
public:
    JSTouchDelegate();
    ~JSTouchDelegate() override;

    void setJSObject(JS::HandleObject obj);
    JSObject* getJSObject() const { return _jsObject ? _jsObject->get() : nullptr; }

    // An existing delegate for the object stays; the new one is not entered.
    static void addDelegateForJSObject(JSObject* obj, JSTouchDelegate* delegate);
    static JSTouchDelegate* findDelegateForJSObject(JSObject* obj);
    static void eraseDelegateForJSObject(JSObject* obj);
    static std::size_t delegateCount();

    void listenAllAtOnce(int priority);
    void listenOneByOne(int priority, bool swallow);
    // Stops both listeners and drops the reference the delegate map held.
    void stopListening();

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchesBegan(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesMoved(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesEnded(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesCancelled(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);

    // Stops and drops every delegate; runtime shutdown.
    static void shutdown();

private:
    void disarm() override { _jsObject.reset(); }

    // Starts `listener` (retained) on the director's dispatcher in place of
    // `held`.
    template <class Listener>
    void listen(Listener*& held, Listener* listener, int priority);
    // Stops and lets go of both listeners.
    void unlisten();

    std::optional<JS::PersistentRootedObject> _jsObject;
    // All retained: the director's reset or purge frees its listeners and may
    // free its dispatcher before the delegate stops.
    cocos2d::EventDispatcher* _dispatcher = nullptr;
    cocos2d::EventListenerTouchAllAtOnce* _allAtOnce = nullptr;
    cocos2d::EventListenerTouchOneByOne* _oneByOne = nullptr;
};

// Drops every holder's hold on the runtime that is shutting down.
void shutdownCallbackHolders();
