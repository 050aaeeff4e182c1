/*
 * Keeps a node's components and passes enter, exit and update calls on to them. Adding takes a
 * reference, sets the owner and then calls onAdd; removal calls onRemove, clears the owner and
 * then releases. The enter, exit and update passes run on a retained copy of the list and skip a
 * component whose owner is no longer this node, so hooks may change the list meanwhile.
 */
#include "2d/ComponentContainer.h"

#include <algorithm>

#include "2d/Component.h"
#include "2d/Node.h"

namespace cocos2d {

ComponentContainer::~ComponentContainer() { removeAll(); }

Component* ComponentContainer::get(const std::string& name) const {
    for (Component* component : _components)
        if (component->getName() == name) return component;
    return nullptr;
}

bool ComponentContainer::add(Component* component) {
    if (!component || component->getOwner() || get(component->getName())) return false;
    component->retain();
    _components.push_back(component);
    component->setOwner(_owner);
    component->onAdd();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    Component* component = get(name);
    if (!component) return false;
    detach(component);
    return true;
}

bool ComponentContainer::remove(Component* component) {
    if (!component || std::find(_components.begin(), _components.end(), component) == _components.end()) return false;
    detach(component);
    return true;
}

void ComponentContainer::detach(Component* component) {
    // Off the list before the hook runs, so get no longer finds it; the list's reference keeps it
    // alive until the release below.
    _components.erase(std::find(_components.begin(), _components.end(), component));
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
}

void ComponentContainer::removeAll() {
    if (_components.empty()) return;
    std::vector<Component*> components;
    // Emptied first, so a hook that calls remove finds nothing and cannot release a component
    // twice.
    components.swap(_components);
    for (Component* component : components) {
        component->onRemove();
        component->setOwner(nullptr);
        component->release();
    }
    // Nothing left for the owner's update to drive.
    if (_owner) _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float delta) {
    if (_components.empty()) return;
    // A copy: an update may add or remove components.
    std::vector<Component*> components(_components);
    for (Component* component : components) component->retain();
    // An update may drop the last other reference to the node, and this container would go with it
    // in mid-loop.
    if (_owner) _owner->retain();
    for (Component* component : components)
        if (component->getOwner() == _owner) component->update(delta);
    if (_owner) _owner->release();
    // Uses only the local copy, as releasing the owner may have destroyed this container.
    for (Component* component : components) component->release();
}

void ComponentContainer::onEnter() {
    // A component added by a hook during this pass is not in the copy and gets no onEnter from it.
    std::vector<Component*> components(_components);
    for (Component* component : components) component->retain();
    for (Component* component : components)
        if (component->getOwner() == _owner) component->onEnter();
    for (Component* component : components) component->release();
}

void ComponentContainer::onExit() {
    std::vector<Component*> components(_components);
    for (Component* component : components) component->retain();
    for (Component* component : components)
        if (component->getOwner() == _owner) component->onExit();
    for (Component* component : components) component->release();
}

} // namespace cocos2d
