/*
 * Turns cocos2d timer ticks, frame updates and touches into script calls, and keeps the script
 * values involved alive for as long as they may be needed. A schedule wrapper sits in two tables,
 * one keyed by its JS target and one by its JS function; each entry is a linked list threaded
 * through the wrappers themselves, and each listing holds a reference. Wrappers leave through
 * retire, which unschedules first and then unlists. Touch delegates live in a third table of plain
 * pointers, whose reference is given up by stopListening. At shutdown the schedules go first, then
 * the delegates, and last the roots of whatever holders remain.
 */
#include "bridge/callback_holders.h"

#include <js/GCHashTable.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Scheduler.h"
#include "host/scripting_core.h"

using namespace cocos2d;

// The tables hold engine-side values; the collector has nothing to trace in
// them.
namespace JS {
template <>
struct GCPolicy<JSScheduleWrapper::Wrappers> : public IgnoreGCPolicy<JSScheduleWrapper::Wrappers> {};
template <>
struct GCPolicy<JSTouchDelegate*> : public IgnoreGCPolicy<JSTouchDelegate*> {};
}  // namespace JS

namespace {

// One constant for scheduling, querying and unscheduling, since the scheduler finds a timer by its
// selector and target together.
const SEL_SCHEDULE kOnTick = CC_SCHEDULE_SELECTOR(JSScheduleWrapper::onTick);

// A table keyed by JS objects that follows them when the collector moves
// them. Its keys are kept alive: every key is also held by a holder's root.
template <class V>
using ObjectMap =
    JS::GCHashMap<JS::Heap<JSObject*>, V, js::MovableCellHasher<JS::Heap<JSObject*>>, js::SystemAllocPolicy>;

// Code that adds goes through get, which may make the map. Lookups, removals and walks go through
// peek, so asking about a table that was never used, or was reset at shutdown, creates nothing.
template <class V>
class ObjectTable {
public:
    using Map = ObjectMap<V>;

    // The table of the running runtime, made on first use.
    Map* get() {
        // The tables are static objects, while a persistent root needs a context to register with,
        // so the map has to wait until there is one.
        if (!_map) {
            JSContext* cx = ScriptingCore::getInstance()->mainContext();
            if (!cx) return nullptr;
            _map.emplace(cx, Map());
        }
        return &_map->get();
    }
    Map* peek() { return _map ? &_map->get() : nullptr; }
    // Gives up the root along with the map, so the next get binds a fresh map to the context that
    // is current then.
    void reset() { _map.reset(); }

private:
    std::optional<JS::PersistentRooted<Map>> _map;
};

ObjectTable<JSScheduleWrapper::Wrappers> wrappersByJSObject;
ObjectTable<JSScheduleWrapper::Wrappers> wrappersByCallback;
ObjectTable<JSTouchDelegate*> delegatesByJSObject;

// The pointer returned leads into the table's own storage: adding or removing entries may move or
// destroy what it points to, so don't keep it across such a change.
template <class V>
V* find(ObjectTable<V>& table, JSObject* key) {
    auto* map = table.peek();
    if (!map) return nullptr;
    auto p = map->lookup(key);
    return p ? &p->value() : nullptr;
}

}  // namespace

// --- JSCallbackWrapper ------------------------------------------------------

JSCallbackWrapper::JSCallbackWrapper() {
    // Without a context the slots stay empty, which is the same state as after disarm: the getters
    // give null and the setters do nothing.
    if (JSContext* cx = ScriptingCore::getInstance()->mainContext()) {
        _function.emplace(cx, JS::NullValue());
        _this.emplace(cx, JS::NullValue());
        _extraData.emplace(cx, JS::NullValue());
    }
}

// Named with its class because the derived part is already gone here; a virtual call would reach
// this version anyway.
JSCallbackWrapper::~JSCallbackWrapper() { JSCallbackWrapper::disarm(); }

// Nothing but the constructor fills these slots, so a disarmed holder stays disarmed even when a
// new runtime starts. Calling this twice is harmless.
void JSCallbackWrapper::disarm() {
    _function.reset();
    _this.reset();
    _extraData.reset();
}

void JSCallbackWrapper::setCallbackFunction(JS::HandleValue function) {
    if (_function && !function.isNullOrUndefined()) _function->set(function);
}

void JSCallbackWrapper::setCallbackThis(JS::HandleValue thisValue) {
    if (_this && !thisValue.isNullOrUndefined()) _this->set(thisValue);
}

void JSCallbackWrapper::setExtraData(JS::HandleValue data) {
    if (_extraData && !data.isNullOrUndefined()) _extraData->set(data);
}

// --- JSScheduleWrapper::Wrappers ----------------------------------------------

JSScheduleWrapper::Wrappers::Wrappers(Wrappers&& other) noexcept
    : _table(other._table), _head(other._head), _tail(other._tail), _count(other._count) {
    // The hash table moves its lists when it grows. The source must end up empty, or its
    // destructor would release wrappers that now belong to this list. The wrappers need no change,
    // as their links name neighbours and not the list.
    other._head = other._tail = nullptr;
    other._count = 0;
}

JSScheduleWrapper::Wrappers& JSScheduleWrapper::Wrappers::operator=(Wrappers&& other) noexcept {
    if (this != &other) {
        // Has to run while _table is still the old value, since remove uses it to pick the link to
        // undo. The self-assignment test above keeps this from emptying the very list being
        // copied.
        clear();
        _table = other._table;
        _head = other._head;
        _tail = other._tail;
        _count = other._count;
        other._head = other._tail = nullptr;
        other._count = 0;
    }
    return *this;
}

JSScheduleWrapper::Wrappers::~Wrappers() { clear(); }

// The wrapper must not be listed in this table yet, because it has a single link per table;
// listUnder sees to that. Having two links lets it stand in one list of each table at once.
void JSScheduleWrapper::Wrappers::append(JSScheduleWrapper* wrapper) {
    Link& link = wrapper->_links[_table];
    wrapper->retain();
    link.listed = true;
    link.prev = _tail;
    link.next = nullptr;
    if (_tail)
        _tail->_links[_table].next = wrapper;
    else
        _head = wrapper;
    _tail = wrapper;
    ++_count;
}

void JSScheduleWrapper::Wrappers::remove(JSScheduleWrapper* wrapper) {
    Link& link = wrapper->_links[_table];
    if (link.prev)
        link.prev->_links[_table].next = link.next;
    else
        _head = link.next;
    if (link.next)
        link.next->_links[_table].prev = link.prev;
    else
        _tail = link.prev;
    link.prev = link.next = nullptr;
    link.listed = false;
    // The key lasts exactly as long as the listing, so getTableTarget gives null from here on.
    link.key.reset();
    --_count;
    // Comes last because it may free the wrapper, and with it the link used above.
    wrapper->release();
}

// Reads the head afresh on each pass, so nothing is taken from a wrapper that remove may just have
// freed.
void JSScheduleWrapper::Wrappers::clear() {
    while (_head) remove(_head);
}

// --- JSScheduleWrapper --------------------------------------------------------

namespace {

// Takes an int because the Table enum is private to the class; 0 is kByTarget.
ObjectTable<JSScheduleWrapper::Wrappers>& tableOf(int table) {
    return table == 0 ? wrappersByJSObject : wrappersByCallback;
}

}  // namespace

JSScheduleWrapper::~JSScheduleWrapper() {
    // The last guard: a scheduler never keeps a freed wrapper.
    unschedule();
    _jsTarget.reset();
}

// The tables have to be emptied before this runs, as shutdownCallbackHolders does: unlistFrom
// finds a wrapper's entry through the key dropped here.
void JSScheduleWrapper::disarm() {
    _jsTarget.reset();
    for (Link& link : _links) link.key.reset();
    JSCallbackWrapper::disarm();
}

void JSScheduleWrapper::setJSTarget(JSObject* target) {
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    // A wrapper disarmed with an earlier runtime takes no root in a later one, even though that
    // one has a context to offer.
    if (!cx || !isArmed()) return;
    if (_jsTarget)
        _jsTarget->set(target);
    else
        _jsTarget.emplace(cx, target);
}

void JSScheduleWrapper::useScheduler(Scheduler* scheduler) {
    // Leaving early keeps the timers already running on this scheduler; going on would unschedule
    // them.
    if (scheduler == _scheduler) return;
    unschedule();
    scheduler->retain();
    _scheduler = scheduler;
}

void JSScheduleWrapper::scheduleTimer(Scheduler* scheduler, float interval, unsigned int repeat, float delay,
                                      bool paused) {
    if (!scheduler) return;
    useScheduler(scheduler);
    // A timer that exists already keeps its repeat count: the scheduler only
    // changes its interval.
    const bool fresh = !scheduler->isScheduled(kOnTick, this);
    // The check for an existing timer has to come before this call, which itself makes isScheduled
    // true.
    scheduler->schedule(kOnTick, this, interval, repeat, delay, paused);
    // The repeat count leaves out the first call, so a repeat of 2 gives 3 calls. It is widened
    // before the addition because the largest unsigned int plus one would wrap to 0, which here
    // means no count at all.
    if (fresh) _timerCallsLeft = repeat == CC_REPEAT_FOREVER ? 0 : static_cast<unsigned long long>(repeat) + 1;
}

void JSScheduleWrapper::scheduleTimer(Scheduler* scheduler, float interval, bool paused) {
    scheduleTimer(scheduler, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

// Does not mark the wrapper as an update schedule. That is up to setUpdateSchedule, and both
// onTick and removeAllWrappersWithMinPriority go by that mark.
void JSScheduleWrapper::schedulePerFrame(Scheduler* scheduler, int priority, bool paused) {
    if (!scheduler) return;
    useScheduler(scheduler);
    _priority = priority;
    scheduler->scheduleUpdate(this, priority, paused);
}

void JSScheduleWrapper::unschedule() {
    if (!_scheduler) return;
    Scheduler* scheduler = _scheduler;
    // The members are cleared before the scheduler is called, so a nested unschedule finds nothing
    // to do and no member is touched afterwards. The local pointer still carries the reference
    // released at the end.
    _scheduler = nullptr;
    _timerCallsLeft = 0;
    scheduler->unscheduleAllForTarget(this);
    scheduler->release();
}

void JSScheduleWrapper::pause() {
    if (_scheduler) _scheduler->pauseTarget(this);
}

void JSScheduleWrapper::resume() {
    if (_scheduler) _scheduler->resumeTarget(this);
}

void JSScheduleWrapper::onTick(float dt) {
    ScriptingCore* host = ScriptingCore::getInstance();
    // A disarmed wrapper skips the script call but still goes on to the count below, so its timer
    // ends on time.
    if (isArmed() && host->hasRuntime()) {
        AutoEngineEntry entry(host);
        JSContext* cx = host->mainContext();
        // Rooted copies, because the script may retire this wrapper or set off a collection while
        // the call is running.
        JS::RootedValue function(cx, getCallbackFunction());
        if (!function.isNullOrUndefined()) {
            JS::RootedValue thisValue(cx, getCallbackThis());
            JS::RootedObject thisObj(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
            JS::RootedValueArray<1> args(cx);
            args[0].setNumber(static_cast<double>(dt));
            JS::RootedValue ignored(cx);
            JS_CallFunctionValue(cx, thisObj, function, args, &ignored);
        }
    }
    // The timer's last call: the scheduler drops the timer on return, and the
    // wrapper goes with it unless it also stands for an update schedule. (The
    // scheduler holds the wrapper for the length of this call.)
    if (_timerCallsLeft > 0 && --_timerCallsLeft == 0) {
        // With a repeat of 2 the count goes from 3 to 2 to 1 and reaches 0 on the third call,
        // which gets here. If unschedule zeroed the count during the script call, the test above
        // fails and nothing more is done.
        if (!_updateSchedule)
            retire();
        else if (_scheduler)
            _scheduler->unschedule(kOnTick, this);
    }
}

void JSScheduleWrapper::update(float dt) {
    ScriptingCore* host = ScriptingCore::getInstance();
    // Unlike onTick there is no call count to keep up, so an idle wrapper can return at once.
    if (!isArmed() || !host->hasRuntime()) return;
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
    JS::RootedValue owner(cx, getCallbackThis());
    JS::RootedValue elapsed(cx, JS::NumberValue(static_cast<double>(dt)));
    host->callFunctionOnOwner(owner, "update", 1, elapsed.address());
}

// Null when nothing is listed for the object. A list that is found has at least one wrapper, since
// unlistFrom drops an entry along with its last one.
const JSScheduleWrapper::Wrappers* JSScheduleWrapper::getWrappersForJSObject(JSObject* target) {
    return find(wrappersByJSObject, target);
}

const JSScheduleWrapper::Wrappers* JSScheduleWrapper::getWrappersForCallback(JSObject* function) {
    return find(wrappersByCallback, function);
}

JSScheduleWrapper* JSScheduleWrapper::findWrapper(JSObject* target, JS::HandleValue function) {
    const Wrappers* byTarget = getWrappersForJSObject(target);
    if (!byTarget) return nullptr;
    const Wrappers* byCallback = function.isObject() ? getWrappersForCallback(&function.toObject()) : nullptr;
    // A function without an entry has no wrapper anywhere.
    if (function.isObject() && !byCallback) return nullptr;
    // With 50 wrappers on the target and 2 for the function, only those 2 are looked at. The
    // function's list spans targets, so this branch has to compare the target as well.
    if (byCallback && byCallback->size() < byTarget->size()) {
        for (JSScheduleWrapper* w : *byCallback)
            if (w->getTableTarget() == target && w->getCallbackFunction() == function.get()) return w;
        return nullptr;
    }
    // Also the path for a function value that is not an object, which has no callback list to
    // compare sizes with.
    for (JSScheduleWrapper* w : *byTarget)
        if (w->getCallbackFunction() == function.get()) return w;
    return nullptr;
}

void JSScheduleWrapper::listUnder(Table table, JSObject* key) {
    auto* map = tableOf(table).get();
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    if (!map || !cx) return;
    Link& link = _links[table];
    if (link.listed) {
        // Listing again under the same key changes nothing, so the wrapper is not retained twice.
        if (keyIn(table) == key) return;
        // This gives up the old entry's reference before append takes a new one, so something else
        // must hold the wrapper while it moves.
        unlistFrom(table);
    }
    // Looked up after the unlisting above, because removing an entry would make an earlier lookup
    // result stale.
    auto p = map->lookupForAdd(key);
    if (!p && !map->add(p, key, Wrappers(table))) std::abort();  // out of memory
    p->value().append(this);
    // The wrapper's own rooted copy of the key follows the object when the collector moves it, so
    // unlistFrom and getTableTarget can rely on it later.
    link.key.emplace(cx, key);
}

void JSScheduleWrapper::unlistFrom(Table table) {
    if (!_links[table].listed) return;
    auto* map = tableOf(table).peek();
    if (!map) return;
    if (auto p = map->lookup(keyIn(table))) {
        // May drop the last reference to this wrapper, so the next line uses only the table and
        // the entry. The lookup has to come first, because remove clears the key.
        p->value().remove(this);
        if (p->value().empty()) map->remove(p);
    }
}

// The entry takes a reference of its own and leaves the caller's alone.
void JSScheduleWrapper::addWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper) {
    wrapper->listUnder(kByTarget, target);
}

void JSScheduleWrapper::addWrapperForCallback(JS::HandleValue function, JSScheduleWrapper* wrapper) {
    // Values that are not objects all share the entry under the null key; findWrapper looks for
    // those through the target instead.
    wrapper->listUnder(kByCallback, function.isObject() ? &function.toObject() : nullptr);
}

// Finished timers, removals and shutdown all come through here. The final release may free the
// wrapper, so a caller that goes on using it must hold a reference.
void JSScheduleWrapper::retire() {
    // The tables may hold the last references.
    retain();
    unschedule();
    unlistFrom(kByTarget);
    unlistFrom(kByCallback);
    release();
}

void JSScheduleWrapper::removeWrapperForJSObject(JSObject* target, JSScheduleWrapper* wrapper) {
    // A wrapper listed under a different target is left as it is. One that matches leaves the
    // callback table too, not just this target's entry.
    if (!wrapper || wrapper->getTableTarget() != target) return;
    wrapper->retire();
}

// Works in two passes, because retiring changes the lists and can remove table entries, which
// would break a walk in progress. The target comes as a pointer to a pointer so that giving no
// target differs from giving a null object.
template <class Drop>
void JSScheduleWrapper::retireWhere(JSObject* const* target, Drop drop) {
    std::vector<JSScheduleWrapper*> going;
    // With callbackOnly set, wrappers that also have a target listing are passed over, as the walk
    // of the target table has already judged them. Otherwise one could be picked twice.
    auto pick = [&](const Wrappers& wrappers, bool callbackOnly) {
        for (JSScheduleWrapper* w : wrappers)
            if ((!callbackOnly || !w->_links[kByTarget].listed) && drop(w)) going.push_back(w);
    };
    if (target) {
        if (const Wrappers* wrappers = getWrappersForJSObject(*target)) pick(*wrappers, false);
    } else {
        if (auto* map = wrappersByJSObject.peek())
            for (auto r = map->all(); !r.empty(); r.popFront()) pick(r.front().value(), false);
        // Wrappers listed by callback alone, which no target entry reaches.
        if (auto* map = wrappersByCallback.peek())
            for (auto r = map->all(); !r.empty(); r.popFront()) pick(r.front().value(), true);
    }
    // Held while they go: retiring one lets go of the tables' references.
    for (JSScheduleWrapper* w : going) w->retain();
    for (JSScheduleWrapper* w : going) {
        w->retire();
        w->release();
    }
}

// When a scheduler is given, a wrapper that is not scheduled anywhere stays, because its own
// scheduler is null.
void JSScheduleWrapper::removeAllWrappersForJSObject(JSObject* target, Scheduler* only) {
    retireWhere(&target, [&](JSScheduleWrapper* w) { return !only || w->getScheduler() == only; });
}

void JSScheduleWrapper::removeAllWrappers(Scheduler* only) {
    retireWhere(nullptr, [&](JSScheduleWrapper* w) { return !only || w->getScheduler() == only; });
}

void JSScheduleWrapper::removeAllWrappersWithMinPriority(int minPriority, Scheduler* only) {
    // Mirrors the scheduler: every custom schedule goes, update schedules
    // when their priority is at least the minimum.
    retireWhere(nullptr, [&](JSScheduleWrapper* w) {
        // With a minimum of 5, an update schedule of priority 4 stays and one of priority 5 goes.
        // A timer goes whatever priority it has stored.
        return (!only || w->getScheduler() == only) && !(w->isUpdateSchedule() && w->getPriority() < minPriority);
    });
}

// Counts a wrapper once even if both tables list it: three under targets, two of them also under
// functions, plus one under a function alone make 4.
std::size_t JSScheduleWrapper::wrapperCount() {
    std::size_t count = 0;
    if (auto* map = wrappersByJSObject.peek())
        for (auto r = map->all(); !r.empty(); r.popFront()) count += r.front().value().size();
    if (auto* map = wrappersByCallback.peek())
        for (auto r = map->all(); !r.empty(); r.popFront())
            for (JSScheduleWrapper* w : r.front().value())
                if (!w->_links[kByTarget].listed) ++count;
    return count;
}

namespace {
std::optional<JS::PersistentRootedObject> keyedTargets;  // a WeakMap: object -> token
}

void* JSScheduleWrapper::keyedTargetFor(JSContext* cx, JS::HandleObject target) {
    // Not reset at shutdown, so a token given out under one runtime does not come back for another
    // object under the next.
    static double nextToken = 1;
    if (!keyedTargets) {
        JSObject* map = JS::NewWeakMapObject(cx);
        if (!map) return nullptr;
        // The map itself is held strongly until shutdown; its keys are what it holds weakly.
        keyedTargets.emplace(cx, map);
    }
    JS::RootedObject map(cx, *keyedTargets);
    JS::RootedValue token(cx);
    if (!JS::GetWeakMapEntry(cx, map, target, &token)) return nullptr;
    // An object not seen before has no entry and reads as undefined, so it gets the next token
    // here. Later calls find that number again.
    if (!token.isNumber()) {
        token.setNumber(nextToken++);
        if (!JS::SetWeakMapEntry(cx, map, target, token)) return nullptr;
    }
    // Token 1 becomes 3 and token 2 becomes 5. The result is a number in the form of a pointer,
    // with no object behind it, so it must not be dereferenced.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(token.toNumber()) << 1 | 1);
}

void JSScheduleWrapper::shutdown() {
    keyedTargets.reset();
    // Goes before the tables are reset, because the wrappers to unschedule are found through them.
    removeAllWrappers();
    wrappersByJSObject.reset();
    wrappersByCallback.reset();
}

// --- JSTouchDelegate -----------------------------------------------------------

JSTouchDelegate::JSTouchDelegate() {
    if (JSContext* cx = ScriptingCore::getInstance()->mainContext()) _jsObject.emplace(cx, nullptr);
}

JSTouchDelegate::~JSTouchDelegate() {
    // The listeners' callbacks hold a bare pointer to this delegate, so they have to be off the
    // dispatcher before it is gone.
    unlisten();
    _jsObject.reset();
}

void JSTouchDelegate::setJSObject(JS::HandleObject obj) {
    if (_jsObject) _jsObject->set(obj);
}

// Stores the pointer without retaining it. The reference the table stands for is one the caller
// hands over, and stopListening is what releases it.
void JSTouchDelegate::addDelegateForJSObject(JSObject* obj, JSTouchDelegate* delegate) {
    auto* map = delegatesByJSObject.get();
    if (!map) return;
    auto p = map->lookupForAdd(obj);
    // The caller is not told that its delegate was turned away; findDelegateForJSObject shows
    // which one is entered.
    if (p) return;
    if (!map->add(p, obj, delegate)) std::abort();  // out of memory
}

JSTouchDelegate* JSTouchDelegate::findDelegateForJSObject(JSObject* obj) {
    JSTouchDelegate** found = find(delegatesByJSObject, obj);
    return found ? *found : nullptr;
}

// Only forgets the entry. The delegate keeps listening and keeps its reference until stopListening
// is called.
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
    // Uses the dispatcher the old listener was added to, as the director may have a different one
    // by now.
    if (_dispatcher) _dispatcher->removeEventListener(held);
    safeRelease(held);
    held = listener;
    // The listener comes from create, which returns it autoreleased, so it needs a reference of
    // its own to last.
    held->retain();
    if (dispatcher != _dispatcher) {
        dispatcher->retain();
        safeRelease(_dispatcher);
        _dispatcher = dispatcher;
    }
    // cocos2d keeps priority 0 for scene graph listeners and forbids it here, so callers must pass
    // another value.
    dispatcher->addEventListenerWithFixedPriority(held, priority);
}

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
    // The one callback whose answer counts: cocos2d sends the rest of a touch to this listener
    // only if it returned true.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listen(_oneByOne, listener, priority);
}

// The release may free the delegate, so this must be the caller's last use of it unless it holds
// another reference. It is meant to run once for the reference handed to the table.
void JSTouchDelegate::stopListening() {
    unlisten();
    release();
}

// Takes both listeners off the dispatcher before releasing any of the three, since the removal
// needs them alive. The reference to the delegate itself is not touched, which is why the
// destructor can use this.
void JSTouchDelegate::unlisten() {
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
    // Returning false leaves the touch unclaimed, so a delegate without a script object or runtime
    // does not hold it back from others.
    if (!getJSObject() || !host->hasRuntime()) return false;
    JS::RootedValue result(host->mainContext());
    JS::RootedObject obj(host->mainContext(), getJSObject());
    // Calls the host directly and not through dispatchToScript, because the script's answer is
    // needed. Code 0 is the began phase; moved, ended and cancelled use 1, 2 and 3.
    host->dispatchDelegateTouch(0, touch, obj, &result);
    // Only a real boolean true claims the touch. A script that returns 1, or nothing, does not.
    return result.isBoolean() && result.toBoolean();
}

namespace {

// Hands a touch (or the touches) to the delegate's script object under
// `code`, when it has one and the runtime is up.
template <class Touches>
void dispatchToScript(JSTouchDelegate* delegate, int code, const Touches& touches) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!delegate->getJSObject() || !host->hasRuntime()) return;
    JS::RootedObject obj(host->mainContext(), delegate->getJSObject());
    // Chosen at compile time: a single touch arrives with Touches as Touch* and a group as a
    // vector, and the branch that does not fit is never instantiated.
    if constexpr (std::is_same_v<Touches, std::vector<Touch*>>)
        host->dispatchDelegateTouches(code, touches, obj);
    else
        host->dispatchDelegateTouch(code, touches, obj);
}

}  // namespace

void JSTouchDelegate::onTouchMoved(Touch* touch, Event*) { dispatchToScript(this, 1, touch); }
void JSTouchDelegate::onTouchEnded(Touch* touch, Event*) { dispatchToScript(this, 2, touch); }
void JSTouchDelegate::onTouchCancelled(Touch* touch, Event*) { dispatchToScript(this, 3, touch); }

// Touches delivered all at once are not claimed one by one, so the began phase has no answer to
// pass back here.
void JSTouchDelegate::onTouchesBegan(const std::vector<Touch*>& touches, Event*) { dispatchToScript(this, 0, touches); }
void JSTouchDelegate::onTouchesMoved(const std::vector<Touch*>& touches, Event*) { dispatchToScript(this, 1, touches); }
void JSTouchDelegate::onTouchesEnded(const std::vector<Touch*>& touches, Event*) { dispatchToScript(this, 2, touches); }
void JSTouchDelegate::onTouchesCancelled(const std::vector<Touch*>& touches, Event*) {
    dispatchToScript(this, 3, touches);
}

void JSTouchDelegate::shutdown() {
    auto* map = delegatesByJSObject.peek();
    if (!map) return;
    std::vector<JSTouchDelegate*> delegates;
    for (auto r = map->all(); !r.empty(); r.popFront()) delegates.push_back(r.front().value());
    // The pointers are copied out and the map emptied first, so no lookup can find a delegate that
    // stopListening is about to free.
    map->clear();
    for (JSTouchDelegate* d : delegates) d->stopListening();
    delegatesByJSObject.reset();
}

// disarmAll comes last because the wrappers need their rooted keys to leave the tables. It reaches
// the holders that other references still keep alive.
void shutdownCallbackHolders() {
    JSScheduleWrapper::shutdown();
    JSTouchDelegate::shutdown();
    ScriptHolder::disarmAll();
}
