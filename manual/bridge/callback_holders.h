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

#include <cstddef>
#include <iterator>
#include <optional>

#include "base/Ref.h"
#include "base/Vector.h"
#include "host/script_holder.h"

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
//
// A wrapper is one schedule on one scheduler, the one it keeps (retained).
// Whatever takes it out of the tables unschedules it there first, and its
// destructor unschedules it again, so a scheduler never calls a freed
// wrapper. A timer with a repeat count leaves the tables after its last call.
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
    // The scheduler the wrapper is scheduled on; null before its first
    // schedule and after it was unscheduled.
    cocos2d::Scheduler* getScheduler() const { return _scheduler; }
    // The JS object whose table entry holds the wrapper.
    JSObject* getTableTarget() const { return keyIn(kByTarget); }

    // Schedules onTick on `scheduler`; a wrapper scheduled on another
    // scheduler moves (one wrapper, one schedule). Scheduling again on the
    // same scheduler only changes the interval, as the scheduler does.
    void scheduleTimer(cocos2d::Scheduler* scheduler, float interval, unsigned int repeat, float delay, bool paused);
    void scheduleTimer(cocos2d::Scheduler* scheduler, float interval, bool paused);
    // Schedules update every frame with `priority`, which the wrapper keeps.
    void schedulePerFrame(cocos2d::Scheduler* scheduler, int priority, bool paused);
    // Unschedules everything the wrapper has on its scheduler and lets the
    // scheduler go.
    void unschedule();
    void pause();
    void resume();

    // The scheduler's callback: calls the function with the elapsed time.
    void onTick(float dt);
    // The per-frame entry: calls "update" on the callback's `this`, looked up
    // anew every frame.
    void update(float dt);

    class Wrappers;
    static const Wrappers* getWrappersForJSObject(JSObject* target);
    static const Wrappers* getWrappersForCallback(JSObject* function);
    // The wrapper of `function` on `target`, or null; looks through the
    // shorter of the two entries.
    static JSScheduleWrapper* findWrapper(JSObject* target, JS::HandleValue function);
    static void addWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper);
    static void addWrapperForCallback(JS::HandleValue function, JSScheduleWrapper* wrapper);
    // Each removal unschedules the wrappers it takes out of the tables. With
    // a scheduler, only the wrappers scheduled on it go.
    static void removeWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper);
    static void removeAllWrappersForJSObject(JSObject* target, cocos2d::Scheduler* only = nullptr);
    static void removeAllWrappers(cocos2d::Scheduler* only = nullptr);
    static void removeAllWrappersWithMinPriority(int minPriority, cocos2d::Scheduler* only = nullptr);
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
    enum Table { kByTarget, kByCallback };
    // The wrapper's place in one table: the key of its entry and its
    // neighbours there.
    struct Link {
        JSScheduleWrapper* prev = nullptr;
        JSScheduleWrapper* next = nullptr;
        bool listed = false;
        std::optional<JS::PersistentRootedObject> key;
    };

    // Takes the wrapper out of both tables (unscheduled first).
    void retire();
    void useScheduler(cocos2d::Scheduler* scheduler);
    // Enters the wrapper under `key` in `table`; listed under another key of
    // that table, it moves.
    void listUnder(Table table, JSObject* key);
    void unlistFrom(Table table);
    // Retires the wrappers that `drop` picks: among those listed under
    // `*target`, or among all of them when `target` is null.
    template <class Drop>
    static void retireWhere(JSObject* const* target, Drop drop);

    cocos2d::Ref* _target = nullptr;
    std::optional<JS::PersistentRootedObject> _jsTarget;
    Link _links[2];
    int _priority = 0;
    bool _updateSchedule = false;
    cocos2d::Scheduler* _scheduler = nullptr;
    JSObject* keyIn(Table table) const { return _links[table].key ? _links[table].key->get() : nullptr; }
    // Calls left to the timer when it has a repeat count; 0 when it has none
    // (or no timer).
    unsigned long long _timerCallsLeft = 0;
};

// The wrappers of one table entry, in the order they were added. The
// wrappers link themselves, so adding and removing one costs the same however
// many the entry holds. The list holds a reference to each wrapper.
class JSScheduleWrapper::Wrappers {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JSScheduleWrapper*;
        using difference_type = std::ptrdiff_t;
        using pointer = JSScheduleWrapper* const*;
        using reference = JSScheduleWrapper* const&;
        const_iterator() = default;
        const_iterator(JSScheduleWrapper* at, Table table) : _at(at), _table(table) {}
        reference operator*() const { return _at; }
        const_iterator& operator++() {
            _at = _at->_links[_table].next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& other) const { return _at == other._at; }

    private:
        JSScheduleWrapper* _at = nullptr;
        Table _table = kByTarget;
    };

    explicit Wrappers(Table table) : _table(table) {}
    Wrappers(Wrappers&& other) noexcept;
    Wrappers& operator=(Wrappers&& other) noexcept;
    Wrappers(const Wrappers&) = delete;
    Wrappers& operator=(const Wrappers&) = delete;
    // Unlinks and lets go of every wrapper still in the list.
    ~Wrappers();

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    JSScheduleWrapper* front() const { return _head; }
    const_iterator begin() const { return const_iterator(_head, _table); }
    const_iterator end() const { return const_iterator(nullptr, _table); }

private:
    friend class JSScheduleWrapper;
    void append(JSScheduleWrapper* wrapper);
    void remove(JSScheduleWrapper* wrapper);
    void clear();

    Table _table;
    JSScheduleWrapper* _head = nullptr;
    JSScheduleWrapper* _tail = nullptr;
    std::size_t _count = 0;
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
