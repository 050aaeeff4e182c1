/*
 * Ties an action to its nodes, moves it through time and handles the actions nested in it. Node
 * pointers are changed through track, which registers the slot with the node. advanceTo offers
 * each time to the script engine and falls back to the virtual update. Calls into inner actions
 * share one depth count, and releases of inner actions share one waiting list.
 */
#include "actions/Action.h"

#include <unordered_set>

#include "2d/Node.h"
#include "base/ScriptSupport.h"

namespace cocos2d {

Action::~Action() {
    // The nodes hold the addresses of these two members, so both must be unregistered before the
    // members vanish.
    track(_target, nullptr);
    track(_originalTarget, nullptr);
}

void Action::track(Node*& slot, Node* node) {
    if (slot == node) return;
    if (slot) slot->removeBackReference(&slot);
    slot = node;
    if (slot) slot->addBackReference(&slot);
}

Action* Action::clone() const { return nullptr; }

Action* Action::reverse() const { return nullptr; }

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    setOriginalTarget(target);
    setTarget(target);
}

void Action::stop() { setTarget(nullptr); }

void Action::step(float) {}

void Action::update(float) {}

void Action::advanceTo(float time) {
    Nesting nesting;
    if (nesting.tooDeep()) return;
    // The script, or the update itself, may drop the last other reference.
    retain();
    bool taken = false;
    ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine();
    // While the flag is set, a nested advanceTo on this action skips the script, so a handler that
    // steps it again cannot recurse into itself.
    if (engine && !_offering) {
        _offering = true;
        int code = 0;  // a step
        ScriptEventActionData data{this, &code, &time};
        EngineScriptEvent event{kScriptActionEvent, &data};
        taken = engine->dispatchScriptEvent(&event) != 0;
        _offering = false;
    }
    if (!taken) update(time);
    release();
}

bool Action::runs(const Action* action) const {
    if (action == this) return true;
    // Iterative, each action once (a tree may share its parts), and no
    // deeper than actions are ever run.
    std::vector<std::pair<const Action*, int>> pending;
    std::vector<const Action*> inner;
    std::unordered_set<const Action*> seen;
    collectInner(inner);
    for (const Action* next : inner) pending.emplace_back(next, 1);
    while (!pending.empty()) {
        auto [next, depth] = pending.back();
        pending.pop_back();
        if (next == action) return true;
        // An action at depth 200 is still compared, but its own inner actions are not looked at.
        if (depth >= kMaxNesting) continue;
        inner.clear();
        next->collectInner(inner);
        // Only where a tree branches can two paths meet again.
        if (inner.size() > 1 && !seen.insert(next).second) continue;
        for (const Action* below : inner) pending.emplace_back(below, depth + 1);
    }
    return false;
}

void Action::startInner(Action* inner, Node* target) {
    Nesting nesting;
    if (inner && !nesting.tooDeep()) inner->startWithTarget(target);
}

void Action::stopInner(Action* inner) {
    Nesting nesting;
    if (inner && !nesting.tooDeep()) inner->stop();
}

void Action::stepInner(Action* inner, float dt) {
    Nesting nesting;
    if (inner && !nesting.tooDeep()) inner->step(dt);
}

void Action::releaseInner(Action* action) {
    // Points at the outermost call's list. If A holds B and B holds C, freeing A only queues B,
    // and freeing B queues C, so the stack stays flat.
    static std::vector<Action*>* s_waiting = nullptr;
    if (!action) return;
    if (s_waiting) {
        s_waiting->push_back(action);
        return;
    }
    std::vector<Action*> waiting{action};
    s_waiting = &waiting;
    while (!waiting.empty()) {
        Action* next = waiting.back();
        // Popped first, because the release may push onto this same list.
        waiting.pop_back();
        next->release();
    }
    s_waiting = nullptr;
}

} // namespace cocos2d
