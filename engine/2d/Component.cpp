/*
 * Forwards a component's life cycle and update calls to the script engine, as an event carrying
 * the component and a code for the call; without an engine they do nothing. A component is tied to
 * its owner node by a back reference, the address of _owner, which setOwner moves from one node to
 * the next and the destructor withdraws.
 */
#include "2d/Component.h"

#include "2d/Node.h"
#include "base/ScriptSupport.h"

namespace cocos2d {

namespace {

// Codes of the component events sent to the script engine.
enum ComponentEventCode {
    kComponentOnEnter = 0,
    kComponentOnExit = 1,
    kComponentOnAdd = 2,
    kComponentOnRemove = 3,
    kComponentOnUpdate = 4,
};

void sendComponentEvent(Component* component, int code) {
    ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine();
    if (!engine) return;
    int eventCode = code;
    // Points at this function's locals, so the event is good only during the dispatch.
    ScriptEventObjectData data{component, &eventCode};
    EngineScriptEvent event{kComponentEvent, &data};
    engine->dispatchScriptEvent(&event);
}

} // namespace

Component* Component::create() {
    auto* component = new Component();
    if (!component->init()) {
        component->release();
        return nullptr;
    }
    component->autorelease();
    return component;
}

Component::~Component() {
    // Otherwise the node would keep the address of a field that is gone.
    if (_owner) _owner->removeBackReference(&_owner);
}

void Component::setOwner(Node* owner) {
    if (owner == _owner) return;
    if (_owner) _owner->removeBackReference(&_owner);
    _owner = owner;
    if (_owner) _owner->addBackReference(&_owner);
}

void Component::update(float delta) {
    (void)delta;
    sendComponentEvent(this, kComponentOnUpdate);
}

void Component::onEnter() { sendComponentEvent(this, kComponentOnEnter); }

void Component::onExit() { sendComponentEvent(this, kComponentOnExit); }

void Component::onAdd() { sendComponentEvent(this, kComponentOnAdd); }

void Component::onRemove() { sendComponentEvent(this, kComponentOnRemove); }

} // namespace cocos2d
