#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventCustom;
class Node;

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS, GAME_CONTROLLER, CUSTOM };
    using ListenerID = std::string;

    virtual bool checkAvailable() { return static_cast<bool>(_onEvent); }

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }

protected:
    EventListener(Type type, const ListenerID& id, std::function<void(Event*)> callback)
        : _onEvent(std::move(callback)), _type(type), _listenerID(id) {}

    std::function<void(Event*)> _onEvent;

private:
    friend class EventDispatcher;
    Type _type;
    ListenerID _listenerID;
    bool _isEnabled = true;
    bool _isRegistered = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    // A listener for no event yet; it stays unavailable until initialised.
    EventListenerCustom() : EventListener(Type::CUSTOM, "", nullptr) {}

    bool checkAvailable() override { return EventListener::checkAvailable() && static_cast<bool>(_onCustomEvent); }

private:
    EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    std::function<void(EventCustom*)> _onCustomEvent;
};

} // namespace cocos2d
