#pragma once

#include <vector>

#include "base/KeepAlive.h"
#include "base/Ref.h"

namespace cocos2d {

class Node;

// Actions change a target node over time. An action runs from
// startWithTarget to stop; between them the action manager steps it once a
// frame until it is done. Without a target every step does nothing, and an
// action that runs others stops running them as soon as what they do stops
// it.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // A copy that runs the same way, or null where the class makes none.
    virtual Action* clone() const;
    // The action that undoes this one, or null where there is none.
    virtual Action* reverse() const;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Ends the run: the target is let go, the original target stays.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt);
    // The action's own work at `time`, 0 at the start and 1 at the end.
    // Reached directly only by a script's super call: the engine goes
    // through advanceTo.
    virtual void update(float time);
    // How the engine moves an action to `time`: a script override of update
    // gets the time first, and when it takes it the native update is not
    // run. While the script has it, a further advance of the same action
    // (the script stepping it again) runs the native update only.
    void advanceTo(float time);

    // Whether `action` is this action or one that it runs, down to the depth
    // that actions are run at. Wrappers refuse an inner action that runs
    // them: it would loop forever.
    bool runs(const Action* action) const;

    Node* getTarget() const { return _target; }
    // The target and original target are cleared when their node goes.
    void setTarget(Node* target) { track(_target, target); }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { track(_originalTarget, originalTarget); }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    // Actions run inside actions are reached through these helpers. Past
    // kMaxNesting levels they do nothing (or give null), and a tree of
    // actions is let go level by level, so that no tree a script builds can
    // exhaust the stack.
    static constexpr int kMaxNesting = 200;

    class Nesting {
    public:
        Nesting() { ++s_depth; }
        ~Nesting() { --s_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        bool tooDeep() const { return s_depth > kMaxNesting; }

    private:
        inline static int s_depth = 0;
    };

    static void startInner(Action* inner, Node* target);
    static void stopInner(Action* inner);
    static void stepInner(Action* inner, float dt);
    template <class T>
    static auto cloneOf(const T* inner) -> decltype(inner->clone()) {
        Nesting nesting;
        return inner && !nesting.tooDeep() ? inner->clone() : nullptr;
    }
    template <class T>
    static auto reverseOf(const T* inner) -> decltype(inner->reverse()) {
        Nesting nesting;
        return inner && !nesting.tooDeep() ? inner->reverse() : nullptr;
    }

    // Puts `action` in `slot`, retained, and lets go of what was there.
    // Refuses null and an action that runs this one.
    template <class T>
    bool hold(T*& slot, T* action) const {
        if (!action || action->runs(this)) return false;
        action->retain();
        letGo(slot);
        slot = action;
        return true;
    }
    // Releases and nulls `slot`.
    template <class T>
    static void letGo(T*& slot) {
        Action* action = slot;
        slot = nullptr;
        releaseInner(action);
    }
    // The actions this one holds and runs itself.
    virtual void collectInner(std::vector<const Action*>& inner) const { (void)inner; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;

private:
    static void track(Node*& slot, Node* node);
    // Releases `action`; a release that happens inside another one (an
    // action freeing its inner action) waits until the outer one is over.
    static void releaseInner(Action* action);

    bool _offering = false;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    // A duration that is NaN or negative counts as 0.
    static float usable(float duration) { return duration > 0.0f ? duration : 0.0f; }

    float _duration = 0.0f;
};

// Runs one inner action of class Inner: holds it, starts and stops it with
// itself, and lets it go. The members that scripts reach are declared by
// each class itself.
template <class Base, class Inner>
class WithInnerAction : public Base {
public:
    ~WithInnerAction() override { Action::letGo(_innerAction); }

    void startWithTarget(Node* target) override {
        Base::startWithTarget(target);
        Action::startInner(_innerAction, target);
    }
    void stop() override {
        Action::stopInner(_innerAction);
        Base::stop();
    }

protected:
    void collectInner(std::vector<const Action*>& inner) const override {
        if (_innerAction) inner.push_back(_innerAction);
    }

    Inner* _innerAction = nullptr;
};

} // namespace cocos2d
