#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"

namespace cocos2d {

class Action;
class Node;

// Runs the actions of their targets: each update steps every running action
// of every target that is not paused, in the order the targets got their
// first action and, per target, the order the actions were added. A
// finished action is stopped and removed; a removed action is stopped too.
//
// The manager holds a reference to each running action and to each target
// that has one. What it lets go is autoreleased, so that an action or
// target removed in the middle of its own step lives to the step's end.
// Anything may change during an update: actions added during it first run at
// the next one, actions removed or paused during it are not stepped after
// that point. An update started from inside an update does nothing.
//
// The director's scheduler updates its action manager every frame.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Starts `action` on `target`. A target new to the manager starts paused
    // as asked; one that has actions keeps its state. Null, and an action
    // already running in this manager, are refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The tag Action::INVALID_TAG names no action.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The actions that have any of the flags.
    void removeActionsByFlags(unsigned int flags, Node* target);
    // The first running action of `target` with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::ptrdiff_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::ptrdiff_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Pauses every target with running actions that was not paused; returns
    // them, so that resumeTargets undoes exactly this call.
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targetsToResume);

    void update(float dt);

private:
    // The actions of one target, in the order they were added; the first
    // two are kept in place, since most targets run one or two.
    class ActionList {
    public:
        std::size_t size() const { return _size; }
        Action*& operator[](std::size_t i) { return data()[i]; }
        Action* operator[](std::size_t i) const { return data()[i]; }
        Action* const* begin() const { return data(); }
        Action* const* end() const { return data() + _size; }
        bool contains(const Action* action) const;
        void pushBack(Action* action);
        void eraseNulls();

    private:
        Action** data() { return _heap.empty() ? _local : _heap.data(); }
        Action* const* data() const { return _heap.empty() ? _local : _heap.data(); }

        Action* _local[2] = {nullptr, nullptr};
        std::vector<Action*> _heap;  // all of them, once there are more than two
        std::size_t _size = 0;
    };

    struct Element {
        Node* target = nullptr;  // null once the element is dropped
        // Null entries: actions removed while the manager was busy.
        ActionList actions;
        std::ptrdiff_t running = 0;
        bool paused = false;
        bool queued = false;  // in _untidy
    };

    Element* elementOf(const Node* target);
    const Element* elementOf(const Node* target) const;
    // Stops and lets go of action `index` of element `element`.
    void detach(std::size_t element, std::size_t index);
    template <class Match>
    void removeWhere(Node* target, Match match, bool firstOnly);
    // Takes out what was removed, once nothing is iterating any more.
    void tidy();

    // The busy counter keeps indices stable while the manager's own calls
    // (an update, a removal) run code that may call back in.
    class Busy;

    // Elements are found by index: adding one may move the others.
    std::vector<Element> _elements;
    std::unordered_map<const Node*, std::size_t> _byTarget;
    std::vector<std::size_t> _untidy;
    std::size_t _dropped = 0;
    int _busy = 0;
    bool _updating = false;
};

} // namespace cocos2d
