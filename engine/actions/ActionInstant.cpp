#include "actions/ActionInstant.h"

namespace cocos2d {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Done first: what runs may drop the last reference to this action.
    _done = true;
    advanceTo(1.0f);
}

// CallFunc.

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createAutoreleased<CallFunc>([&](CallFunc* made) { return made->initWithFunction(function); });
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    _function = function;
    return true;
}

void CallFunc::execute() {
    if (!_function) return;
    // A copy: the function may replace itself while it runs.
    std::function<void()> function = _function;
    function();
}

CallFunc* CallFunc::clone() const { return create(_function); }

void CallFunc::update(float) { execute(); }

// CallFuncN.

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>([&](CallFuncN* made) { return made->initWithFunction(function); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    _functionN = function;
    return true;
}

void CallFuncN::execute() {
    if (!_functionN) return;
    std::function<void(Node*)> function = _functionN;
    function(_target);
}

CallFuncN* CallFuncN::clone() const { return create(_functionN); }

} // namespace cocos2d
