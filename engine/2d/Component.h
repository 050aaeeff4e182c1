#pragma once

#include <string>

#include "base/Ref.h"

namespace cocos2d {

class Node;

// A named piece of behaviour attached to a node. Its node's component
// container calls the hooks below; each one tells the script engine, so that
// a script component receives it.
class Component : public Ref {
public:
    static Component* create();

    Component() = default;
    ~Component() override;

    virtual bool init() { return true; }

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }

    // The owner is not retained; it forgets itself here when it goes away.
    Node* getOwner() const { return _owner; }
    virtual void setOwner(Node* owner);

    virtual void update(float delta);
    virtual void onEnter();
    virtual void onExit();
    virtual void onAdd();
    virtual void onRemove();

protected:
    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
};

} // namespace cocos2d
