/*
 * Keeps one element per target, holding its actions, in a flat vector reached through an index
 * map, and steps those actions from update. Starting, stepping and stopping an action can call
 * back into the manager, so such work runs inside a Busy scope. Meanwhile a removal only nulls its
 * slot and queues the element. When the outermost scope ends, tidy closes the gaps and drops
 * targets with nothing left to run. Until then new entries go to the ends alone, so the loops can
 * rely on indices, though not on pointers.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "2d/Node.h"
#include "actions/Action.h"

namespace cocos2d {

// ActionList.

bool ActionManager::ActionList::contains(const Action* action) const {
    return std::find(begin(), end(), action) != end();
}

void ActionManager::ActionList::pushBack(Action* action) {
    // Once the heap vector is in use it holds the whole list, even if that shrinks to one entry,
    // until eraseNulls empties it.
    if (!_heap.empty()) {
        _heap.push_back(action);
    } else if (_size < std::size(_local)) {
        _local[_size] = action;
    } else {
        // The third action moves the list to the heap. Both local entries go first, so indices 0
        // and 1 still name the same slots.
        _heap.assign(std::begin(_local), std::end(_local));
        _heap.push_back(action);
    }
    ++_size;
}

void ActionManager::ActionList::eraseNulls() {
    Action** first = data();
    // Closes the gaps and keeps the order: A, null, B becomes A, B with size 2.
    _size = static_cast<std::size_t>(std::remove(first, first + _size, nullptr) - first);
    if (!_heap.empty()) _heap.resize(_size);
}

// The manager.

class ActionManager::Busy {
public:
    explicit Busy(ActionManager* manager) : _manager(manager) { ++_manager->_busy; }
    ~Busy() {
        // Scopes nest, and only the outermost one tidies, when no caller further up still holds an
        // index.
        if (--_manager->_busy == 0) _manager->tidy();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ActionManager* _manager;
};

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::elementOf(const Node* target) {
    if (!target) return nullptr;
    auto found = _byTarget.find(target);
    // The pointer holds only until an element is added or tidy compacts the vector.
    return found == _byTarget.end() ? nullptr : &_elements[found->second];
}

const ActionManager::Element* ActionManager::elementOf(const Node* target) const {
    return const_cast<ActionManager*>(this)->elementOf(target);
}

// Must run inside a Busy scope, whose end takes the nulled slot out.
void ActionManager::detach(std::size_t element, std::size_t index) {
    Element& e = _elements[element];
    Action* action = e.actions[index];
    // The slot and the count are settled before stop runs, so code called from there finds the
    // action gone and cannot detach it twice.
    e.actions[index] = nullptr;
    --e.running;
    // The flag keeps an element from being queued twice, however many of its actions go.
    if (!e.queued) {
        e.queued = true;
        _untidy.push_back(element);
    }
    // This may add elements and move the vector, so `e` is not used from here on.
    action->stop();
    // Gives back the reference that addAction took.
    action->autorelease();
}

void ActionManager::tidy() {
    for (std::size_t index : _untidy) {
        Element& element = _elements[index];
        element.queued = false;
        element.actions.eraseNulls();
        // An element emptied and then given a new action while busy has a count above zero and
        // stays.
        if (element.running > 0 || !element.target) continue;
        Node* target = element.target;
        element.target = nullptr;
        _byTarget.erase(target);
        ++_dropped;
        target->autorelease();
    }
    _untidy.clear();
    // Dropped elements are skipped until enough of them pile up.
    if (_dropped > 0 && _dropped * 2 >= _elements.size()) {
        // With 6 elements this happens at the third dropped one, not at the second. The survivors
        // keep their order, and so the order of updates.
        std::erase_if(_elements, [](const Element& e) { return !e.target; });
        _dropped = 0;
        // Survivors have moved down, so their indices in the map are written anew.
        for (std::size_t i = 0; i < _elements.size(); ++i) _byTarget[_elements[i].target] = i;
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Catches an action already running on another target, as far as its original target tells.
    if (const Element* running = elementOf(action->getOriginalTarget()); running && running->actions.contains(action))
        return;
    Busy busy(this);
    Element* element = elementOf(target);
    if (!element) {
        _byTarget.emplace(target, _elements.size());
        // Taken after the vector has grown, since growing may move the elements.
        element = &_elements.emplace_back();
        element->target = target;
        target->retain();
        element->paused = paused;
    } else if (element->running == 0) {
        // All its actions were removed but tidy has not run yet, so the target counts as new and
        // takes the asked state.
        element->paused = paused;
    }
    if (element->actions.contains(action)) return;
    action->retain();
    element->actions.pushBack(action);
    ++element->running;
    // Comes last, with the action listed and counted, so that a start that removes its own action
    // finds it. `element` may be stale afterwards.
    action->startWithTarget(target);
}

template <class Match>
void ActionManager::removeWhere(Node* target, Match match, bool firstOnly) {
    if (!elementOf(target)) return;
    Busy busy(this);
    // The lookup above proved the key present, so this inserts nothing. The index holds for as
    // long as the scope is busy.
    const std::size_t element = _byTarget[target];
    // By index: stopping an action may add to the list, or add elements.
    for (std::size_t i = 0; i < _elements[element].actions.size(); ++i) {
        Action* action = _elements[element].actions[i];
        if (!action || !match(action)) continue;
        detach(element, i);
        if (firstOnly) return;
    }
}

void ActionManager::removeAllActions() {
    // The outer scope keeps the indices fixed across the inner calls, each of which opens a scope
    // of its own. The size is read on every pass, so targets added by a stopping action are
    // cleared too.
    Busy busy(this);
    for (std::size_t k = 0; k < _elements.size(); ++k)
        if (Node* target = _elements[k].target) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeWhere(target, [](Action*) { return true; }, false);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Busy busy(this);
    auto removeFrom = [&](std::size_t element) {
        const ActionList& actions = _elements[element].actions;
        auto found = std::find(actions.begin(), actions.end(), action);
        if (found == actions.end()) return false;
        // The index is worked out before the call, because stopping the action may move the list.
        detach(element, static_cast<std::size_t>(found - actions.begin()));
        return true;
    };
    // Its original target is where it runs, unless a script moved it.
    if (const Node* original = action->getOriginalTarget(); original && elementOf(original))
        if (removeFrom(_byTarget[original])) return;
    for (std::size_t k = 0; k < _elements.size(); ++k)
        if (_elements[k].target && removeFrom(k)) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeWhere(target, [tag](Action* action) { return action->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeWhere(target, [tag](Action* action) { return action->getTag() == tag; }, false);
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0) return;
    removeWhere(target, [flags](Action* action) { return (action->getFlags() & flags) != 0; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = elementOf(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    // While the manager is busy the list can hold null slots.
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

std::ptrdiff_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = elementOf(target);
    return element ? element->running : 0;
}

std::ptrdiff_t ActionManager::getNumberOfRunningActions() const {
    std::ptrdiff_t count = 0;
    for (const Element& element : _elements)
        if (element.target) count += element.running;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = elementOf(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = elementOf(target)) element->paused = false;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (Element& element : _elements) {
        if (!element.target || element.running == 0 || element.paused) continue;
        element.paused = true;
        paused.pushBack(element.target);
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
    // A target dropped since it was paused is no longer found and is passed over.
    for (Node* target : targetsToResume) resumeTarget(target);
}

void ActionManager::update(float dt) {
    if (_updating) return;
    // An action may drop the last outside reference to this manager.
    retain();
    _updating = true;
    {
        // The inner block ends this scope, and with it any tidying, before the release below,
        // which may destroy the manager.
        Busy busy(this);
        // Elements and actions added during the update wait for the next.
        const std::size_t elements = _elements.size();
        for (std::size_t k = 0; k < elements; ++k) {
            const std::size_t actions = _elements[k].actions.size();
            for (std::size_t i = 0; i < actions; ++i) {
                // Looked up anew each time: a step may add elements.
                Element& element = _elements[k];
                // Asked before every action, so one that pauses its own target keeps the later
                // ones from stepping.
                if (!element.target || element.paused) break;
                Action* action = element.actions[i];
                if (!action) continue;
                action->step(dt);
                // The step may have removed the action, leaving null in the slot. Comparing the
                // slot first avoids a second detach, and the vector is indexed afresh because
                // `element` may have moved.
                if (_elements[k].actions[i] == action && action->isDone()) detach(k, i);
            }
        }
    }
    _updating = false;
    release();
}

} // namespace cocos2d
