#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/EventListener.h"
#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventCustom;
class EventTouch;
class Node;

// Delivers events to the listeners registered for them. For each kind of
// event, listeners with a negative fixed priority come first (lowest
// first), then those ordered by their node's place in the scene graph (the
// front-most node first: higher global z-order, then drawn later), then those
// with a positive fixed priority. Listeners added during a dispatch wait for
// the next event; removed ones are not called again, and are let go only
// once no dispatch is running.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Ordered with the node, and paused while the node is not running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Any priority but 0, which stands for the scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    // Pausing and resuming concern the listeners of the node (and with
    // `recursive`, of its descendants).
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Changes a fixed-priority listener's priority; 0 is refused.
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    // Whether a listener with this ID is registered.
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

private:
    // A listener's place in a list, for one registration of it.
    struct Entry {
        EventListener* listener;
        std::uint64_t registration;
    };
    struct ListenerLists {
        std::vector<Entry> fixed;
        std::vector<Entry> sceneGraph;
        bool fixedSorted = true;
    };
    // Drawing order of the nodes in the running scene and the notification
    // node: higher is nearer the front.
    using NodeOrder = std::unordered_map<const Node*, int>;

    static bool isLive(const Entry& entry) {
        return entry.listener->_isRegistered && entry.listener->_registration == entry.registration;
    }
    bool canRegister(EventListener* listener) const;
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    void insertEntry(const Entry& entry);
    void unregister(EventListener* listener);
    bool isRegisteredHere(const EventListener* listener) const;
    void dissociate(EventListener* listener);
    // Lets go of what was removed and takes in what was added, once no
    // dispatch is running.
    void updateListeners();
    void forEachLiveListener(const std::function<void(EventListener*)>& visit) const;
    void setPausedForTarget(Node* node, bool paused);

    void computeNodeOrder(NodeOrder& order) const;
    // The live listeners for an ID in calling order.
    std::vector<Entry> orderedListeners(const EventListener::ListenerID& listenerID, NodeOrder& order,
                                        bool& orderReady);
    // Calls `onEvent` for each callable listener until it returns true.
    static void dispatchToListeners(const std::vector<Entry>& entries,
                                    const std::function<bool(EventListener*)>& onEvent);
    void dispatchTouchEvent(EventTouch* event, NodeOrder& order, bool& orderReady);

    std::unordered_map<EventListener::ListenerID, ListenerLists> _listenerMap;
    // Registered during a dispatch; each holds a reference.
    std::vector<Entry> _toAdd;
    // The scene-graph listeners of each node, registered or waiting.
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListeners;
    int _inDispatch = 0;
    bool _isEnabled = true;
};

} // namespace cocos2d
