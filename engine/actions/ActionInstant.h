#pragma once

#include <functional>

#include "actions/Action.h"

namespace cocos2d {

// Actions that happen at once: a step advances them to their end, after
// which they are done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return nullptr; }
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool _done = false;
};

class Show : public ActionInstant {};
class Hide : public ActionInstant {};
class ToggleVisibility : public ActionInstant {};
class RemoveSelf : public ActionInstant {};
class FlipX : public ActionInstant {};
class FlipY : public ActionInstant {};
class Place : public ActionInstant {};

// Calls a function when it runs; an empty function is not called.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool initWithFunction(const std::function<void()>& function);

    // Calls the function.
    virtual void execute();

    // Copies share what the function holds.
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float time) override;

private:
    std::function<void()> _function;
};

// Calls a function with the action's target (null when it has none).
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    // Replaces the function; the old one, and what it holds, is dropped.
    bool initWithFunction(const std::function<void(Node*)>& function);

    void execute() override;

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> _functionN;
};

} // namespace cocos2d
