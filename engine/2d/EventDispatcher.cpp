/*
 * Routes events to registered listeners in a defined order. Registration stores an entry under the
 * listener's ID, in a fixed-priority list or a scene-graph list, and each entry owns one reference
 * to its listener. dispatchEvent takes an ordered copy of the lists and calls handlers from that
 * copy. Removal just marks a listener unregistered, and additions made during a dispatch wait in
 * _toAdd. updateListeners settles both, and it must run only when _inDispatch is 0, because
 * running handlers rely on the references held by the entries.
 */
#include "2d/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "2d/Director.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Console.h"
#include "base/Event.h"
#include "base/EventListenerAcceleration.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"

namespace cocos2d {

namespace {

// Registrations are numbered across dispatchers, so that an entry left from
// an earlier registration of a listener never passes for a later one.
std::uint64_t s_lastRegistration = 0;

// The listener ID of the listeners of a built-in kind; null for custom,
// unknown and out-of-range kinds.
const EventListener::ListenerID* listenerIDForType(EventListener::Type type) {
    switch (type) {
    case EventListener::Type::TOUCH_ONE_BY_ONE: return &EventListenerTouchOneByOne::LISTENER_ID;
    case EventListener::Type::TOUCH_ALL_AT_ONCE: return &EventListenerTouchAllAtOnce::LISTENER_ID;
    case EventListener::Type::KEYBOARD: return &EventListenerKeyboard::LISTENER_ID;
    case EventListener::Type::MOUSE: return &EventListenerMouse::LISTENER_ID;
    case EventListener::Type::ACCELERATION: return &EventListenerAcceleration::LISTENER_ID;
    case EventListener::Type::FOCUS: return &EventListenerFocus::LISTENER_ID;
    default: return nullptr;
    }
}

// The kind of listener that events of a type reach.
bool listenerTypeForEvent(Event::Type type, EventListener::Type* listenerType) {
    // Touch events fall to the default because dispatchEvent sends them down their own path, where
    // two kinds of listener share one event. On false, listenerType is left unwritten, so the
    // caller must not read it.
    switch (type) {
    case Event::Type::KEYBOARD: *listenerType = EventListener::Type::KEYBOARD; return true;
    case Event::Type::ACCELERATION: *listenerType = EventListener::Type::ACCELERATION; return true;
    case Event::Type::MOUSE: *listenerType = EventListener::Type::MOUSE; return true;
    case Event::Type::FOCUS: *listenerType = EventListener::Type::FOCUS; return true;
    case Event::Type::CUSTOM: *listenerType = EventListener::Type::CUSTOM; return true;
    default: return false;
    }
}

// Releases its references when it goes: after the structures that held
// them are consistent again, since a release may run destructors that call
// back into the dispatcher.
class ReleaseList {
public:
    ReleaseList() = default;
    // Copying is barred because each list releases what it holds: two copies would release every
    // reference twice.
    ReleaseList(const ReleaseList&) = delete;
    ReleaseList& operator=(const ReleaseList&) = delete;
    ~ReleaseList() {
        for (Ref* ref : _refs) ref->release();
    }
    // Takes over a reference the caller already owns; nothing is retained here. The references are
    // given up in the order they were added, which updateListeners relies on to let the dispatcher
    // itself go last.
    void add(Ref* ref) { _refs.push_back(ref); }
    bool empty() const { return _refs.empty(); }

private:
    std::vector<Ref*> _refs;
};

// Calls `f` on `target` and, when `recursive`, on every node below it, each
// before its children (those it has when its turn comes), from a stack on
// the heap. The target is not held: a dying node removes its own listeners.
template <class F>
void forEachTarget(Node* target, bool recursive, F f) {
    if (!target) return;
    f(target);
    if (!recursive) return;
    Vector<Node*> pending;
    // Pushed in reverse so that the first child is on top of the stack. With children A and B,
    // where A has a child C, the order of calls is target, A, C, B.
    auto pushChildren = [&pending](const Node* node) {
        for (auto it = node->getChildren().rbegin(); it != node->getChildren().rend(); ++it) pending.pushBack(*it);
    };
    pushChildren(target);
    while (!pending.empty()) {
        Node* node = pending.back();
        // Popping drops the stack's reference, so the node is held across the call to f and the
        // reading of its children. Without this, a node that was detached meanwhile could be
        // destroyed while in use.
        node->retain();
        pending.popBack();
        f(node);
        pushChildren(node);
        node->release();
    }
}

} // namespace

EventDispatcher::~EventDispatcher() {
    // No dispatch is running: each holds a reference to the dispatcher.
    auto listenerMap = std::move(_listenerMap);
    // The members are emptied before anything is released. Code run by a listener's destruction
    // that calls back in then finds no entries, rather than lists that are half torn down.
    auto toAdd = std::move(_toAdd);
    _listenerMap.clear();
    _toAdd.clear();
    _nodeListeners.clear();
    ReleaseList released;
    auto letGo = [&released](const Entry& entry) {
        // A stale entry belongs to an earlier registration, so the listener's flags may now
        // describe a newer one and are left alone. The reference taken for that earlier
        // registration is still owed and is released either way.
        if (isLive(entry)) {
            entry.listener->_isRegistered = false;
            entry.listener->_node = nullptr;
        }
        released.add(entry.listener);
    };
    for (auto& [id, lists] : listenerMap) {
        std::for_each(lists.fixed.begin(), lists.fixed.end(), letGo);
        std::for_each(lists.sceneGraph.begin(), lists.sceneGraph.end(), letGo);
    }
    std::for_each(toAdd.begin(), toAdd.end(), letGo);
}

// Registration.

bool EventDispatcher::canRegister(EventListener* listener) const {
    // The null test comes first because the other checks dereference the listener. A listener that
    // passes belongs to no dispatcher at this moment, so its registration fields are free to be
    // overwritten by registerListener.
    if (!listener) {
        log("EventDispatcher: cannot add a null listener");
        return false;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is registered already");
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener is not available");
        return false;
    }
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    // Priority 0 marks a scene-graph listener. Its place among the others comes from the drawing
    // order of its node, worked out at dispatch time.
    if (canRegister(listener)) registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's");
        return;
    }
    if (canRegister(listener)) registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 puts the callback after the scene-graph listeners and after fixed listeners of
    // negative priority. The listener is returned even when registration was refused, so a caller
    // that needs to know should ask isRegistered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    // This reference belongs to the entry made below, not to the listener's registered state. It
    // is released when the entry is swept, which may be later than the removal if a dispatch is
    // running.
    listener->retain();
    listener->_isRegistered = true;
    // If a handler removes a listener numbered 7 and adds it again, the listener carries, say, 8
    // while the old entry still says 7. That difference is what keeps the two entries apart until
    // the sweep.
    listener->_registration = ++s_lastRegistration;
    listener->_fixedPriority = fixedPriority;
    listener->_node = node;
    // A listener on a node that is not running starts paused and receives nothing until
    // resumeEventListenersForTarget reaches that node. Fixed listeners have no node and start
    // unpaused.
    listener->_paused = node && !node->isRunning();
    // Filed by node at once, even during a dispatch, so that pausing or removing by target also
    // reaches listeners still waiting in _toAdd.
    if (node) _nodeListeners[node].push_back(listener);
    Entry entry{listener, listener->_registration};
    // A listener added by a handler misses the event in progress, and also any event that handlers
    // dispatch before the outermost dispatch ends, since orderedListeners does not look in _toAdd.
    if (_inDispatch > 0)
        _toAdd.push_back(entry);
    else
        insertEntry(entry);
}

void EventDispatcher::insertEntry(const Entry& entry) {
    // The list is chosen by the ID the listener has now, and is created if this is the first one.
    // Only the fixed list needs a flag for sorting: the scene-graph list is sorted again at every
    // use because nodes move between dispatches.
    ListenerLists& lists = _listenerMap[entry.listener->getListenerID()];
    if (entry.listener->_node) {
        lists.sceneGraph.push_back(entry);
    } else {
        lists.fixed.push_back(entry);
        lists.fixedSorted = false;
    }
}

// Removal.

bool EventDispatcher::isRegisteredHere(const EventListener* listener) const {
    // The registered flag alone does not say which dispatcher holds the listener, so a live entry
    // has to be found here. The likely places are searched first, and the scan of every list is
    // the fallback.
    if (!listener || !listener->isRegistered()) return false;
    auto holds = [listener](const std::vector<Entry>& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [listener](const Entry& e) { return e.listener == listener && isLive(e); });
    };
    if (holds(_toAdd)) return true;
    auto found = _listenerMap.find(listener->getListenerID());
    if (found != _listenerMap.end() && (holds(found->second.fixed) || holds(found->second.sceneGraph))) return true;
    // Re-initialised under another ID since it was added.
    return std::any_of(_listenerMap.begin(), _listenerMap.end(), [&holds](const auto& item) {
        return holds(item.second.fixed) || holds(item.second.sceneGraph);
    });
}

// Cuts the link between listener and node in both directions. The node's record is dropped with
// its last listener, so _nodeListeners keeps no empty vectors under the addresses of nodes that
// may later be destroyed.
void EventDispatcher::dissociate(EventListener* listener) {
    Node* node = listener->_node;
    listener->_node = nullptr;
    if (!node) return;
    auto found = _nodeListeners.find(node);
    if (found == _nodeListeners.end()) return;
    auto& listeners = found->second;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    if (listeners.empty()) _nodeListeners.erase(found);
}

// Leaves the entry and its reference in place, which makes this usable while a dispatch walks its
// copy: the pointer stays valid and the liveness check skips it. Callers follow with
// updateListeners when no dispatch is running.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_isRegistered = false;
    dissociate(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!isRegisteredHere(listener)) return;
    unregister(listener);
    // During a dispatch the sweep is left to the end of the outermost dispatchEvent. Outside one,
    // the listener may be destroyed by this call, so it must not be touched afterwards.
    if (_inDispatch == 0) updateListeners();
}

void EventDispatcher::forEachLiveListener(const std::function<void(EventListener*)>& visit) const {
    // Collected before any visit, so that visit may unregister listeners freely. The pointers are
    // not retained and stay valid through the entries' references, which means visit must not
    // sweep.
    std::vector<EventListener*> live;
    for (const auto& [id, lists] : _listenerMap) {
        for (const Entry& e : lists.fixed)
            if (isLive(e)) live.push_back(e.listener);
        for (const Entry& e : lists.sceneGraph)
            if (isLive(e)) live.push_back(e.listener);
    }
    for (const Entry& e : _toAdd)
        if (isLive(e)) live.push_back(e.listener);
    for (EventListener* listener : live) visit(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    const EventListener::ListenerID* id = listenerIDForType(listenerType);
    if (!id) {
        log("EventDispatcher: no listeners to remove for listener type %d", static_cast<int>(listenerType));
        return;
    }
    forEachLiveListener([this, listenerType](EventListener* listener) {
        // The type is compared on the listener itself rather than by looking up the ID's lists,
        // since a custom listener may be filed under the same ID as a built-in kind.
        if (listener->getType() == listenerType) unregister(listener);
    });
    if (_inDispatch == 0) updateListeners();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [this](Node* node) {
        auto found = _nodeListeners.find(node);
        if (found == _nodeListeners.end()) return;
        // Works on a copy because unregister erases from this very vector, and erases the map
        // entry with it when the last listener goes.
        std::vector<EventListener*> listeners = found->second;
        for (EventListener* listener : listeners) unregister(listener);
    });
    // One sweep after the whole walk, so no listener is released while nodes are still being
    // visited.
    if (target && _inDispatch == 0) updateListeners();
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    forEachLiveListener([this, &customEventName](EventListener* listener) {
        // Both tests are needed: a built-in listener whose ID equals the given name must stay
        // registered.
        if (listener->getType() == EventListener::Type::CUSTOM && listener->getListenerID() == customEventName)
            unregister(listener);
    });
    if (_inDispatch == 0) updateListeners();
}

void EventDispatcher::removeAllEventListeners() {
    forEachLiveListener([this](EventListener* listener) { unregister(listener); });
    if (_inDispatch == 0) updateListeners();
}

void EventDispatcher::updateListeners() {
    ReleaseList released;
    auto sweep = [&released](std::vector<Entry>& entries) {
        // Partitioning keeps the dead entries intact at the tail so their references can be
        // collected; std::remove_if would leave unspecified values there. Being stable, it keeps a
        // sorted fixed list sorted: dead a, live b, live c becomes b, c, a, and then a is cut off.
        auto dead = std::stable_partition(entries.begin(), entries.end(), isLive);
        for (auto it = dead; it != entries.end(); ++it) released.add(it->listener);
        entries.erase(dead, entries.end());
    };
    for (auto it = _listenerMap.begin(); it != _listenerMap.end();) {
        sweep(it->second.fixed);
        sweep(it->second.sceneGraph);
        if (it->second.fixed.empty() && it->second.sceneGraph.empty())
            it = _listenerMap.erase(it);
        else
            ++it;
    }
    // Pending entries join after the sweep, and may recreate a list just erased. One that was
    // removed before it was ever inserted goes straight to the release list, since its
    // registration took a reference too.
    std::vector<Entry> added = std::move(_toAdd);
    _toAdd.clear();
    for (const Entry& entry : added) {
        if (isLive(entry))
            insertEntry(entry);
        else
            released.add(entry.listener);
    }
    // A released listener may hold the last reference to a node that holds
    // the last one to this dispatcher.
    if (!released.empty()) {
        // The extra reference is handed to the release list and given up last, after all the
        // listeners. That may destroy the dispatcher as this function returns, so callers must not
        // use members after it unless they hold a reference of their own, as dispatchEvent does.
        retain();
        released.add(this);
    }
}

// Pausing, priorities, queries.

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [this](Node* node) { setPausedForTarget(node, true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [this](Node* node) { setPausedForTarget(node, false); });
}

void EventDispatcher::setPausedForTarget(Node* node, bool paused) {
    auto found = _nodeListeners.find(node);
    if (found == _nodeListeners.end()) return;
    // Sets a plain flag and keeps no count, so one resume undoes any number of pauses. Listeners
    // with fixed priority are in no node's record and are unaffected.
    for (EventListener* listener : found->second) listener->_paused = paused;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's");
        return;
    }
    // Scene-graph listeners follow their node.
    if (!isRegisteredHere(listener) || listener->_node) return;
    if (listener->_fixedPriority == fixedPriority) return;
    listener->_fixedPriority = fixedPriority;
    auto found = _listenerMap.find(listener->getListenerID());
    // The list is only marked here and sorted when next used. A dispatch already running keeps the
    // order of its copy. A listener still in _toAdd needs no mark, as insertEntry sets the flag
    // when it joins.
    if (found != _listenerMap.end()) found->second.fixedSorted = false;
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    // The ID is compared again because a listener can change its ID while filed under the old one.
    // Paused and disabled listeners count as present, and so do those still waiting in _toAdd.
    auto live = [&listenerID](const Entry& e) { return isLive(e) && e.listener->getListenerID() == listenerID; };
    if (std::any_of(_toAdd.begin(), _toAdd.end(), live)) return true;
    auto found = _listenerMap.find(listenerID);
    if (found == _listenerMap.end()) return false;
    return std::any_of(found->second.fixed.begin(), found->second.fixed.end(), live) ||
           std::any_of(found->second.sceneGraph.begin(), found->second.sceneGraph.end(), live);
}

// Dispatch.

void EventDispatcher::computeNodeOrder(NodeOrder& order) const {
    Director* director = Director::getInstanceIfAlive();
    if (!director) return;
    // Drawing order: by global z-order, and within one by visiting order
    // (negative local z-orders before their parent).
    std::map<float, std::vector<const Node*>> byGlobalZ;
    auto place = [&byGlobalZ](const Node* node) {
        float z = node->getGlobalZOrder();
        // NaN compares false with everything, which would break the ordering that std::map
        // requires of its keys, so such nodes are placed with those at 0.
        byGlobalZ[std::isnan(z) ? 0.0f : z].push_back(node);
    };
    // Nothing below reaches a script or changes the tree: the children are
    // read in place, from a stack of levels rather than the native stack.
    struct Level {
        Node* node;
        std::ptrdiff_t next;
        bool placed;
    };
    std::vector<Level> levels;
    // A node is placed just before its first child of local z-order 0 or more, or after its last
    // child if there is none. For a parent P with children A at -1 and B at 2, the visiting order
    // is A, P, B.
    auto visit = [&](Node* root) {
        root->sortAllChildren();
        levels.push_back({root, 0, false});
        while (!levels.empty()) {
            Level& level = levels.back();
            Node* child = level.node->getChildren().at(level.next);
            if (!level.placed && (!child || child->getLocalZOrder() >= 0)) {
                level.placed = true;
                place(level.node);
                continue;
            }
            if (!child) {
                levels.pop_back();
                continue;
            }
            // Advanced before the push, because growing the vector may move its elements and leave
            // the level reference dangling.
            ++level.next;
            child->sortAllChildren();
            levels.push_back({child, 0, false});
        }
    };
    if (Node* scene = director->getRunningScene()) visit(scene);
    // Visited after the scene, so among nodes of equal global z-order those under the notification
    // node rank higher and their listeners are called first.
    if (Node* notification = director->getNotificationNode()) visit(notification);
    int index = 0;
    // Numbering starts at 1, which leaves 0 for nodes that are not in either tree. Larger numbers
    // are drawn later, and so lie on top.
    for (const auto& [z, nodes] : byGlobalZ)
        for (const Node* node : nodes) order[node] = ++index;
}

// Returns a copy, so handlers can start nested dispatches that sort the stored lists without
// disturbing the caller's walk. order and orderReady belong to one dispatchEvent call: the trees
// are walked at most once for it, and not at all if no scene-graph listener is involved.
std::vector<EventDispatcher::Entry> EventDispatcher::orderedListeners(const EventListener::ListenerID& listenerID,
                                                                      NodeOrder& order, bool& orderReady) {
    auto found = _listenerMap.find(listenerID);
    if (found == _listenerMap.end()) return {};
    ListenerLists& lists = found->second;
    if (!lists.fixedSorted) {
        std::stable_sort(lists.fixed.begin(), lists.fixed.end(), [](const Entry& a, const Entry& b) {
            return a.listener->_fixedPriority < b.listener->_fixedPriority;
        });
        lists.fixedSorted = true;
    }
    if (!lists.sceneGraph.empty()) {
        if (!orderReady) {
            computeNodeOrder(order);
            orderReady = true;
        }
        auto rank = [&order](const Entry& e) {
            auto it = order.find(e.listener->_node);
            return it == order.end() ? 0 : it->second;
        };
        // Descending rank calls the topmost node's listeners first and those of nodes outside the
        // trees last. Stability keeps listeners on the same node in their existing order from one
        // sort to the next.
        std::stable_sort(lists.sceneGraph.begin(), lists.sceneGraph.end(),
                         [&rank](const Entry& a, const Entry& b) { return rank(a) > rank(b); });
    }
    std::vector<Entry> ordered;
    ordered.reserve(lists.fixed.size() + lists.sceneGraph.size());
    // The search depends on the fixed list having been sorted above. Fixed priorities -5, 1 and 3
    // with scene-graph listeners X and Y give -5, X, Y, 1, 3.
    auto firstPositive = std::find_if(lists.fixed.begin(), lists.fixed.end(),
                                      [](const Entry& e) { return e.listener->_fixedPriority > 0; });
    ordered.insert(ordered.end(), lists.fixed.begin(), firstPositive);
    ordered.insert(ordered.end(), lists.sceneGraph.begin(), lists.sceneGraph.end());
    ordered.insert(ordered.end(), firstPositive, lists.fixed.end());
    return ordered;
}

void EventDispatcher::dispatchToListeners(const std::vector<Entry>& entries,
                                          const std::function<bool(EventListener*)>& onEvent) {
    // Walks the caller's snapshot and ends early once onEvent returns true, which callers use for
    // a stopped event or a swallowed touch. Listeners passed over here keep their entries and may
    // receive later events.
    for (const Entry& entry : entries) {
        // Checked at each step: earlier handlers may have removed, disabled
        // or paused it.
        if (!isLive(entry) || !entry.listener->isEnabled() || entry.listener->isPaused()) continue;
        if (onEvent(entry.listener)) return;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Tested only on entry: a handler that disables the dispatcher blocks further dispatches, but
    // the one in progress goes on.
    if (!_isEnabled || !event) return;
    // Neither the dispatcher nor a listener in an entry can go while this
    // runs: entries are only let go once no dispatch is running.
    retain();
    ++_inDispatch;
    // Shared by both touch lists in this dispatch and then discarded. A nested dispatch computes
    // its own, since handlers may have changed the tree by then.
    NodeOrder order;
    bool orderReady = false;
    if (event->getType() == Event::Type::TOUCH) {
        if (auto* touchEvent = dynamic_cast<EventTouch*>(event)) dispatchTouchEvent(touchEvent, order, orderReady);
    } else {
        EventListener::Type listenerType;
        const EventListener::ListenerID* id = nullptr;
        if (listenerTypeForEvent(event->getType(), &listenerType)) {
            if (listenerType == EventListener::Type::CUSTOM) {
                // The pointer refers to the event's own name and is used before any handler runs.
                // If the cast fails, id stays null and the event reaches no one.
                if (auto* custom = dynamic_cast<EventCustom*>(event)) id = &custom->getEventName();
            } else {
                id = listenerIDForType(listenerType);
            }
        }
        if (id) {
            std::vector<Entry> entries = orderedListeners(*id, order, orderReady);
            dispatchToListeners(entries, [event, listenerType](EventListener* listener) {
                // A custom event may carry a built-in kind's ID as its name.
                if (listener->getType() != listenerType) return false;
                event->setCurrentTarget(listener->_node);
                // A copy of the callback is called, so a handler may replace or clear the
                // listener's callback without destroying the function being executed.
                if (std::function<void(Event*)> onEvent = listener->_onEvent) onEvent(event);
                return event->isStopped();
            });
        }
    }
    // Only the outermost dispatch settles removals and additions, because outer ones still hold
    // snapshots. The release comes last since it may destroy the dispatcher.
    if (--_inDispatch == 0) updateListeners();
    release();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, NodeOrder& order, bool& orderReady) {
    // Both lists are taken before any handler runs, so changes of z-order or priority made by the
    // first group do not reorder the second.
    std::vector<Entry> oneByOne = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID, order, orderReady);
    std::vector<Entry> allAtOnce = orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID, order, orderReady);
    if (oneByOne.empty() && allAtOnce.empty()) return;
    // Copies: handlers may change the event's touches or code.
    const EventTouch::EventCode code = event->getEventCode();
    const std::vector<Touch*> touches = event->getTouches();
    // Starts as all touches and loses those that a one-by-one listener swallows. If t1 is
    // swallowed out of t1 and t2, the all-at-once listeners receive only t2.
    std::vector<Touch*> remaining = touches;
    // Held for the dispatch: a handler that gives the event other touches
    // releases the ones it had.
    struct Held {
        const std::vector<Touch*>& touches;
        explicit Held(const std::vector<Touch*>& t) : touches(t) {
            for (Touch* touch : touches) touch->retain();
        }
        ~Held() {
            for (Touch* touch : touches) touch->release();
        }
    } held(touches);

    for (Touch* touch : touches) {
        if (oneByOne.empty()) break;
        bool swallowed = false;
        // The same snapshot serves every touch, and a listener removed while handling the first is
        // skipped for the second by the checks in dispatchToListeners.
        dispatchToListeners(oneByOne, [&](EventListener* base) {
            if (base->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) return false;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            event->setCurrentTarget(listener->_node);
            std::vector<Touch*>& claimedTouches = listener->_claimedTouches;
            // Claims carry a touch from one event to the next: a listener whose began handler
            // returned true gets the later phases of that touch, and one without a claim is passed
            // over.
            auto claim = std::find(claimedTouches.begin(), claimedTouches.end(), touch);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (auto began = listener->onTouchBegan) {
                    claimed = began(touch, event);
                    // The handler may have removed its own listener, in which case no claim is
                    // stored that could outlast the registration.
                    if (claimed && listener->_isRegistered) listener->_claimedTouches.push_back(touch);
                }
            } else if (claim != claimedTouches.end()) {
                claimed = true;
                std::function<void(Touch*, Event*)> handler;
                switch (code) {
                case EventTouch::EventCode::MOVED: handler = listener->onTouchMoved; break;
                case EventTouch::EventCode::ENDED: handler = listener->onTouchEnded; break;
                case EventTouch::EventCode::CANCELLED: handler = listener->onTouchCancelled; break;
                default: claimed = false; break;
                }
                // The touch is over for this listener before its handler runs.
                if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
                    claimedTouches.erase(claim);
                if (handler) handler(touch, event);
            }
            if (event->isStopped()) return true;
            // Swallowing takes both a claim and the listener's flag, and it applies at each phase,
            // so a claimed touch stays hidden from later listeners while it moves and ends. A
            // listener that removed itself in its handler no longer swallows.
            if (claimed && listener->_isRegistered && listener->_needSwallow) {
                swallowed = true;
                return true;
            }
            return false;
        });
        // A stopped event ends everything here, including the remaining touches and the
        // all-at-once group, whereas swallowing ends only the current touch.
        if (event->isStopped()) return;
        if (swallowed) {
            auto it = std::find(remaining.begin(), remaining.end(), touch);
            if (it != remaining.end()) remaining.erase(it);
        }
    }

    // With every touch swallowed there is no call at all, so all-at-once handlers do not see an
    // empty list.
    if (allAtOnce.empty() || remaining.empty()) return;
    dispatchToListeners(allAtOnce, [&](EventListener* base) {
        if (base->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE) return false;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        event->setCurrentTarget(listener->_node);
        std::function<void(const std::vector<Touch*>&, Event*)> handler;
        switch (code) {
        case EventTouch::EventCode::BEGAN: handler = listener->onTouchesBegan; break;
        case EventTouch::EventCode::MOVED: handler = listener->onTouchesMoved; break;
        case EventTouch::EventCode::ENDED: handler = listener->onTouchesEnded; break;
        case EventTouch::EventCode::CANCELLED: handler = listener->onTouchesCancelled; break;
        default: break;
        }
        // Every listener in this group gets the same list; nothing is claimed or swallowed here,
        // and only stopping the event keeps it from the next one.
        if (handler) handler(remaining, event);
        return event->isStopped();
    });
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event lives on the stack and is gone when this returns, so handlers must not keep a
    // pointer to it. The handlers have all run by then, so user data need only last for the call.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

} // namespace cocos2d
