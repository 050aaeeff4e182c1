/*
 * Ties script callbacks to the engine's scheduler and touch dispatcher. Schedule wrappers root a
 * function, its this value and a target, and sit in two tables, by target object and by callback,
 * so that script code can find and drop them by either key; touch delegates sit in a third table
 * by their JS object. Ticks and touches come in from the engine, pass a check that the holder
 * still has its roots and the runtime is up, and go on to the script through ScriptingCore. Tables
 * and roots belong to one runtime, so shutdownCallbackHolders() has to empty them before the
 * context is destroyed.
 */
#include "js_callback_holders.h"

#include <js/GCHashTable.h>

#include <algorithm>
#include <vector>

#include "ScriptingCore.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Scheduler.h"

using namespace cocos2d;

// The tables hold engine-side values; the collector has nothing to trace in
// them.
namespace JS {
// GCHashMap asks for the GC policy of its value type, so these specializations must come before
// the first table that uses them.
template <>
struct GCPolicy<JSScheduleWrapper::Wrappers> : public IgnoreGCPolicy<JSScheduleWrapper::Wrappers> {};
template <>
struct GCPolicy<JSTouchDelegate*> : public IgnoreGCPolicy<JSTouchDelegate*> {};
}  // namespace JS

namespace {

// A table keyed by JS objects that follows them when the collector moves
// them. Its keys are kept alive: every key is also held by a holder's root.
template <class V>
using ObjectMap =
    JS::GCHashMap<JS::Heap<JSObject*>, V, js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

// The tables are globals and outlive any runtime, while a persistent root needs a context to be
// made and must be gone before that context is. Hence the optional: adding goes through get(),
// which may create the map, while lookups, removals and shutdown go through peek(), which never
// does.
template <class V>
class ObjectTable {
public:
    using Map = ObjectMap<V>;

    // The table of the running runtime, made on first use.
    Map* get() {
        // Without a context there is no table, so callers must check for null.
        if (!_map) {
            JSContext* cx = ScriptingCore::getInstance()->mainContext();
            if (!cx) return nullptr;
            _map.emplace(cx, Map());
        }
        return &_map->get();
    }
    Map* peek() { return _map ? &_map->get() : nullptr; }
    void reset() { _map.reset(); }

private:
    std::optional<JS::PersistentRooted<Map>> _map;
};

// A wrapper is normally filed in both of these tables, so code that drops one has to take it out
// of both.
ObjectTable<JSScheduleWrapper::Wrappers> wrappersByJSObject;
ObjectTable<JSScheduleWrapper::Wrappers> wrappersByCallback;
ObjectTable<JSTouchDelegate*> delegatesByJSObject;

// The result points into the map's own storage: it is good only until the next add or remove on
// that table. Null means no table or no entry.
template <class V>
V* find(ObjectTable<V>& table, JSObject* key) {
    auto* map = table.peek();
    if (!map) return nullptr;
    auto p = map->lookup(key);
    return p ? &p->value() : nullptr;
}

// Removes `wrapper` from the first entry of `table` that holds it; an entry
// left empty goes.
void removeFromFirstEntry(ObjectTable<JSScheduleWrapper::Wrappers>& table, JSScheduleWrapper* wrapper) {
    auto* map = table.peek();
    if (!map) return;
    // Entries are removed through the enumerator, which keeps the walk valid; calling remove() on
    // the map here would not.
    for (typename ObjectMap<JSScheduleWrapper::Wrappers>::Enum e(*map); !e.empty(); e.popFront()) {
        auto& wrappers = e.front().value();
        if (!wrappers.contains(wrapper)) continue;
        wrappers.eraseObject(wrapper);
        if (wrappers.empty()) e.removeFront();
        // The walk ends at the first match, so a wrapper filed under two callbacks loses one of
        // them per call.
        return;
    }
}

// Removes from every entry the wrappers `drop` says go; empty entries go.
template <class Drop>
void removeWhere(ObjectTable<JSScheduleWrapper::Wrappers>& table, Drop drop) {
    auto* map = table.peek();
    if (!map) return;
    for (typename ObjectMap<JSScheduleWrapper::Wrappers>::Enum e(*map); !e.empty(); e.popFront()) {
        auto& wrappers = e.front().value();
        // The wrappers to drop are gathered first because erasing from the list would invalidate
        // the iterator of the loop that reads it.
        std::vector<JSScheduleWrapper*> going;
        for (JSScheduleWrapper* w : wrappers)
            if (drop(w)) going.push_back(w);
        for (JSScheduleWrapper* w : going) wrappers.eraseObject(w);
        if (wrappers.empty()) e.removeFront();
    }
}

}  // namespace

// --- JSCallbackWrapper ------------------------------------------------------

JSCallbackWrapper::JSCallbackWrapper() {
    // With no context the three roots stay empty, and the setters below then do nothing. Otherwise
    // they start as null, which reads as "not set".
    if (JSContext* cx = ScriptingCore::getInstance()->mainContext()) {
        _function.emplace(cx, JS::NullValue());
        _this.emplace(cx, JS::NullValue());
        _extraData.emplace(cx, JS::NullValue());
    }
}

JSCallbackWrapper::~JSCallbackWrapper() { JSCallbackWrapper::disarm(); }

// Takes the roots out of the runtime while the holder itself may live on, held by engine objects.
// The setters test the optionals, so a disarmed holder cannot pick up script values again.
void JSCallbackWrapper::disarm() {
    _function.reset();
    _this.reset();
    _extraData.reset();
}

// Null and undefined are ignored here and in the two setters below: passing them keeps the earlier
// value and does not clear it.
void JSCallbackWrapper::setCallbackFunction(JS::HandleValue function) {
    if (_function && !function.isNullOrUndefined()) _function->set(function);
}

void JSCallbackWrapper::setCallbackThis(JS::HandleValue thisValue) {
    if (_this && !thisValue.isNullOrUndefined()) _this->set(thisValue);
}

void JSCallbackWrapper::setExtraData(JS::HandleValue data) {
    if (_extraData && !data.isNullOrUndefined()) _extraData->set(data);
}

// --- JSScheduleWrapper --------------------------------------------------------

JSScheduleWrapper::~JSScheduleWrapper() {
    _jsTarget.reset();
    safeRelease(_scheduler);
}

// The wrapper holds a reference to its scheduler, so shutdown() can still unschedule through it.
// The new one is retained before the old one is released.
void JSScheduleWrapper::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    if (scheduler) scheduler->retain();
    safeRelease(_scheduler);
    _scheduler = scheduler;
}

void JSScheduleWrapper::disarm() {
    _jsTarget.reset();
    JSCallbackWrapper::disarm();
}

// Roots the target, which also keeps it alive as a table key. A disarmed wrapper is left alone,
// since a new root could outlast the runtime.
void JSScheduleWrapper::setJSTarget(JSObject* target) {
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!cx || !isArmed()) return;
    if (_jsTarget)
        _jsTarget->set(target);
    else
        _jsTarget.emplace(cx, target);
}

void JSScheduleWrapper::onTick(float dt) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!isArmed() || !host->hasRuntime()) return;
    // Declared before the local roots, so it is destroyed after them; its destructor reports what
    // the callback threw, which is why the result of the call below is not checked.
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    // Function and this value are copied into local roots because the callback may unschedule
    // itself, which can drop the wrapper's own roots or the wrapper. No member is touched after
    // the call.
    JS::RootedValue function(cx, getCallbackFunction());
    if (function.isNullOrUndefined()) return;
    JS::RootedValue thisValue(cx, getCallbackThis());
    JS::RootedObject thisObj(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    JS::RootedValueArray<1> args(cx);
    args[0].setNumber(static_cast<double>(dt));
    JS::RootedValue ignored(cx);
    JS_CallFunctionValue(cx, thisObj, function, args, &ignored);
}

// Looks "update" up on the this value at each tick, so a method the script replaces takes effect
// from the next tick. The stored callback function plays no part here.
void JSScheduleWrapper::update(float dt) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!isArmed() || !host->hasRuntime()) return;
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    JS::RootedValue owner(cx, getCallbackThis());
    JS::RootedValue elapsed(cx, JS::NumberValue(static_cast<double>(dt)));
    host->callFunctionOnOwner(owner, "update", 1, elapsed.address());
}

const JSScheduleWrapper::Wrappers* JSScheduleWrapper::getWrappersForJSObject(JSObject* target) {
    return find(wrappersByJSObject, target);
}

const JSScheduleWrapper::Wrappers* JSScheduleWrapper::getWrappersForCallback(JSObject* function) {
    return find(wrappersByCallback, function);
}

// Appends without looking for duplicates. The entry pointer from lookupForAdd() stays usable for
// add() only because nothing touches the table in between; after add() it refers to the new entry.
static void addTo(ObjectTable<JSScheduleWrapper::Wrappers>& table, JSObject* key, JSScheduleWrapper* wrapper) {
    auto* map = table.get();
    if (!map) return;
    auto p = map->lookupForAdd(key);
    if (!p && !map->add(p, key, JSScheduleWrapper::Wrappers())) std::abort();  // out of memory
    p->value().pushBack(wrapper);
}

void JSScheduleWrapper::addWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper) {
    addTo(wrappersByJSObject, target, wrapper);
}

// A callback that is no object is filed under the null key, so such wrappers share one list.
void JSScheduleWrapper::addWrapperForCallback(JS::HandleValue function, JSScheduleWrapper* wrapper) {
    addTo(wrappersByCallback, function.isObject() ? &function.toObject() : nullptr, wrapper);
}

void JSScheduleWrapper::removeWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper) {
    // The wrapper may go with its last reference below: keep it for the walk.
    wrapper->retain();
    if (auto* map = wrappersByJSObject.peek()) {
        if (auto p = map->lookup(target)) {
            p->value().eraseObject(wrapper);
            if (p->value().empty()) map->remove(p);
        }
    }
    // Done even when the target had no entry. The callback table is searched by wrapper, not by
    // key, so the cost grows with the number of callbacks.
    removeFromFirstEntry(wrappersByCallback, wrapper);
    wrapper->release();
}

void JSScheduleWrapper::removeAllWrappersForJSObject(JSObject* target) {
    auto* map = wrappersByJSObject.peek();
    if (!map) return;
    auto p = map->lookup(target);
    if (!p) return;
    // Moving the list out keeps the wrappers referenced until the callback table has been searched
    // for them. If the target has A and B, and callback f lists A and C, f's entry stays with C
    // alone.
    Wrappers going = std::move(p->value());
    map->remove(p);
    removeWhere(wrappersByCallback, [&](JSScheduleWrapper* w) { return going.contains(w); });
}

// Only empties the tables; it does not unschedule anything.
void JSScheduleWrapper::removeAllWrappers() {
    if (auto* map = wrappersByCallback.peek()) map->clear();
    if (auto* map = wrappersByJSObject.peek()) map->clear();
}

// With a minimum of 0, an update schedule of priority -5 stays and one of priority 0 goes, while a
// custom schedule goes even at -5. Both tables get the same test, so they stay in step.
void JSScheduleWrapper::removeAllWrappersWithMinPriority(int minPriority) {
    // Mirrors the scheduler: every custom schedule goes, update schedules
    // when their priority is at least the minimum.
    auto drop = [&](JSScheduleWrapper* w) { return !(w->isUpdateSchedule() && w->getPriority() < minPriority); };
    removeWhere(wrappersByCallback, drop);
    removeWhere(wrappersByJSObject, drop);
}

std::size_t JSScheduleWrapper::wrapperCount() {
    std::vector<JSScheduleWrapper*> all;
    for (auto* table : {&wrappersByJSObject, &wrappersByCallback})
        if (auto* map = table->peek())
            for (auto r = map->all(); !r.empty(); r.popFront())
                for (JSScheduleWrapper* w : r.front().value()) all.push_back(w);
    // A wrapper found in both tables must count once: A, B from one and B, C from the other sort
    // to A, B, B, C and give 3.
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

namespace {
std::optional<JS::PersistentRootedObject> keyedTargets;  // a WeakMap: object -> token
}

void* JSScheduleWrapper::keyedTargetFor(JSContext* cx, JS::HandleObject target) {
    static double nextToken = 1;
    if (!keyedTargets) {
        JSObject* map = JS::NewWeakMapObject(cx);
        if (!map) return nullptr;
        keyedTargets.emplace(cx, map);
    }
    // The map is weak, so having a token does not keep the object alive.
    JS::RootedObject map(cx, *keyedTargets);
    JS::RootedValue token(cx);
    if (!JS::GetWeakMapEntry(cx, map, target, &token)) return nullptr;
    // An object without an entry yields undefined, which is how a first request is told apart.
    if (!token.isNumber()) {
        token.setNumber(nextToken++);
        if (!JS::SetWeakMapEntry(cx, map, target, token)) return nullptr;
    }
    return reinterpret_cast<void*>(static_cast<uintptr_t>(token.toNumber()) << 1 | 1);
}

void JSScheduleWrapper::shutdown() {
    keyedTargets.reset();
    // Unscheduling comes before the tables are cleared, because their lists keep the wrappers
    // alive for the scheduler calls. A wrapper in both tables is passed twice; the second call has
    // nothing left to remove.
    for (auto* table : {&wrappersByJSObject, &wrappersByCallback})
        if (auto* map = table->peek())
            for (auto r = map->all(); !r.empty(); r.popFront())
                for (JSScheduleWrapper* w : r.front().value())
                    if (Scheduler* scheduler = w->getScheduler()) scheduler->unscheduleAllForTarget(w);
    removeAllWrappers();
    wrappersByJSObject.reset();
    wrappersByCallback.reset();
}

// --- JSTouchDelegate -----------------------------------------------------------

JSTouchDelegate::JSTouchDelegate() {
    if (JSContext* cx = ScriptingCore::getInstance()->mainContext()) _jsObject.emplace(cx, nullptr);
}

// The listeners' lambdas hold a bare pointer to this delegate, so they have to leave the
// dispatcher before it is gone.
JSTouchDelegate::~JSTouchDelegate() {
    unlisten();
    _jsObject.reset();
}

void JSTouchDelegate::setJSObject(JS::HandleObject obj) {
    if (_jsObject) _jsObject->set(obj);
}

// The first delegate of an object wins; a later one is ignored. The table stores a plain pointer
// and takes no reference, so the entry must be erased before the delegate dies.
void JSTouchDelegate::addDelegateForJSObject(JSObject* obj, JSTouchDelegate* delegate) {
    auto* map = delegatesByJSObject.get();
    if (!map) return;
    auto p = map->lookupForAdd(obj);
    if (p) return;
    if (!map->add(p, obj, delegate)) std::abort();  // out of memory
}

JSTouchDelegate* JSTouchDelegate::findDelegateForJSObject(JSObject* obj) {
    JSTouchDelegate** found = find(delegatesByJSObject, obj);
    return found ? *found : nullptr;
}

// Only forgets the pairing: the delegate goes on receiving touches until stopListening().
void JSTouchDelegate::eraseDelegateForJSObject(JSObject* obj) {
    if (auto* map = delegatesByJSObject.peek()) map->remove(obj);
}

std::size_t JSTouchDelegate::delegateCount() {
    auto* map = delegatesByJSObject.peek();
    return map ? map->count() : 0;
}

template <class Listener>
void JSTouchDelegate::listen(Listener*& held, Listener* listener, int priority) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The old listener is taken from the dispatcher it was added to, which need not be the
    // director's current one.
    if (_dispatcher) _dispatcher->removeEventListener(held);
    safeRelease(held);
    held = listener;
    // create() returns an autoreleased listener, so the delegate needs a reference of its own.
    held->retain();
    if (dispatcher != _dispatcher) {
        dispatcher->retain();
        safeRelease(_dispatcher);
        _dispatcher = dispatcher;
    }
    dispatcher->addEventListenerWithFixedPriority(held, priority);
}

// This mode and the one-by-one mode have a listener each, so both can be on at once. Calling
// either again replaces only its own listener.
void JSTouchDelegate::listenAllAtOnce(int priority) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    listen(_allAtOnce, listener, priority);
}

void JSTouchDelegate::listenOneByOne(int priority, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listen(_oneByOne, listener, priority);
}

// The release may destroy the delegate, so it comes last, and a caller without a reference of its
// own must not use the pointer afterwards.
void JSTouchDelegate::stopListening() {
    unlisten();
    release();
}

void JSTouchDelegate::unlisten() {
    // Removal needs the listeners and the dispatcher alive, so the references are given up only
    // after it.
    if (_dispatcher) {
        _dispatcher->removeEventListener(_allAtOnce);
        _dispatcher->removeEventListener(_oneByOne);
    }
    safeRelease(_allAtOnce);
    safeRelease(_oneByOne);
    safeRelease(_dispatcher);
}

bool JSTouchDelegate::onTouchBegan(Touch* touch, Event*) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!getJSObject() || !host->hasRuntime()) return false;
    JS::RootedValue result(host->mainContext());
    JS::RootedObject obj(host->mainContext(), getJSObject());
    host->dispatchDelegateTouch(0, touch, obj, &result);
    // Only the boolean true claims the touch. A script method that returns 1, or nothing, leaves
    // it unclaimed, and its later moves and end do not reach this delegate's one-by-one listener.
    return result.isBoolean() && result.toBoolean();
}

// The codes number the touch phases: 0 began, 1 moved, 2 ended, 3 cancelled. Began is written out
// above because it alone returns an answer to the dispatcher.
#define JSB_DELEGATE_TOUCH(method, code)                                      \
    void JSTouchDelegate::method(Touch* touch, Event*) {                      \
        ScriptingCore* host = ScriptingCore::getInstance();                   \
        if (!getJSObject() || !host->hasRuntime()) return;                    \
        JS::RootedObject obj(host->mainContext(), getJSObject());             \
        host->dispatchDelegateTouch(code, touch, obj);                        \
    }
JSB_DELEGATE_TOUCH(onTouchMoved, 1)
JSB_DELEGATE_TOUCH(onTouchEnded, 2)
JSB_DELEGATE_TOUCH(onTouchCancelled, 3)
#undef JSB_DELEGATE_TOUCH

#define JSB_DELEGATE_TOUCHES(method, code)                                        \
    void JSTouchDelegate::method(const std::vector<Touch*>& touches, Event*) {    \
        ScriptingCore* host = ScriptingCore::getInstance();                       \
        if (!getJSObject() || !host->hasRuntime()) return;                        \
        JS::RootedObject obj(host->mainContext(), getJSObject());                 \
        host->dispatchDelegateTouches(code, touches, obj);                        \
    }
JSB_DELEGATE_TOUCHES(onTouchesBegan, 0)
JSB_DELEGATE_TOUCHES(onTouchesMoved, 1)
JSB_DELEGATE_TOUCHES(onTouchesEnded, 2)
JSB_DELEGATE_TOUCHES(onTouchesCancelled, 3)
#undef JSB_DELEGATE_TOUCHES

void JSTouchDelegate::shutdown() {
    auto* map = delegatesByJSObject.peek();
    if (!map) return;
    // The pointers are copied out and the table is cleared first, because stopListening() may
    // destroy a delegate and no entry may still point at it then.
    std::vector<JSTouchDelegate*> delegates;
    for (auto r = map->all(); !r.empty(); r.popFront()) delegates.push_back(r.front().value());
    map->clear();
    for (JSTouchDelegate* d : delegates) d->stopListening();
    delegatesByJSObject.reset();
}

// Call this while the context is still alive. The scheduler and the dispatcher let go of their
// holders before disarmAll() runs.
void shutdownCallbackHolders() {
    JSScheduleWrapper::shutdown();
    JSTouchDelegate::shutdown();
    ScriptHolder::disarmAll();
}
