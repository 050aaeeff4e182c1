#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventCustom;
class Node;

// Something that wants events of one kind (or, for custom events, of one
// name). It reaches events once an event dispatcher holds it.
class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS, GAME_CONTROLLER, CUSTOM };
    using ListenerID = std::string;

    // Whether the listener has what it needs to take events; a dispatcher
    // refuses one that has not.
    virtual bool checkAvailable() { return static_cast<bool>(_onEvent); }
    // A new, autoreleased listener with the same handlers and settings,
    // registered nowhere.
    virtual EventListener* clone() = 0;

    // A disabled listener stays registered but is passed over.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    // 0 for a listener ordered by its node's place in the scene graph.
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }
    bool isRegistered() const { return _isRegistered; }
    // Paused with its node: registered, but not called.
    bool isPaused() const { return _paused; }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback);

    // How the dispatcher hands an event to the listener's handlers.
    std::function<void(Event*)> _onEvent;

private:
    friend class EventDispatcher;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isEnabled = true;
    bool _isRegistered = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    // Which registration the dispatcher's entries for this listener belong
    // to: entries left from an earlier one are stale.
    std::uint64_t _registration = 0;
};

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const ListenerID& eventName, const std::function<void(EventCustom*)>& callback);

    // A listener for no event yet: unavailable until initialised.
    EventListenerCustom();
    bool init(const ListenerID& listenerID, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    std::function<void(EventCustom*)> _onCustomEvent;
};

} // namespace cocos2d
