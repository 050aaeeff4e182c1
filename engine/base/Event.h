/*
 * Carries one occurrence to its listeners, with a type fixed at construction and a stop flag. For
 * the CUSTOM type, the dispatcher casts to EventCustom and uses its name to choose the listeners.
 */
#pragma once

#include <string>

#include "base/Ref.h"

namespace cocos2d {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // Nothing clears the flag, so a stopped event dispatched again reaches no listener.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the listener that is receiving the event, during dispatch.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    const std::string& getEventName() const { return _eventName; }

private:
    // Not owned: the data must stay alive for as long as handlers may read it.
    void* _userData = nullptr;
    std::string _eventName;
};

} // namespace cocos2d
