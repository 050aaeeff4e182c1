#pragma once

#include <string>
#include <vector>

namespace cocos2d {

class Component;
class Node;

// A node's components, by name, in the order they were added. Not reference
// counted: its node owns it. Holds a reference to each component.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : _owner(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    Component* get(const std::string& name) const;
    // Refuses null, a component that already has an owner and a second
    // component of the same name.
    bool add(Component* component);
    bool remove(const std::string& name);
    bool remove(Component* component);
    void removeAll();
    bool isEmpty() const { return _components.empty(); }

    // Updates every component.
    void visit(float delta);
    void onEnter();
    void onExit();

private:
    void detach(Component* component);

    Node* _owner;
    std::vector<Component*> _components;
};

} // namespace cocos2d
