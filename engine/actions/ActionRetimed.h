#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Runs its inner action backwards, from its end to its start, in the inner
// action's duration.
class ReverseTime : public WithInnerAction<ActionInterval, FiniteTimeAction> {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    // Refuses null and an action that runs this one.
    bool initWithAction(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    // The inner action run forwards again: this action reversed in time.
    ReverseTime* reverse() const override;
    void update(float time) override;
};

// Runs its inner action on another node, the forced target, whichever node
// runs it. A forced target set while it runs takes effect at its next start.
class TargetedAction : public WithInnerAction<ActionInterval, FiniteTimeAction> {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    // Refuses a null action and one that runs this one; the target may be
    // null, and the inner action then changes nothing.
    bool initWithTarget(Node* target, FiniteTimeAction* action);

    Node* getForcedTarget() { return _forcedTarget; }
    const Node* getForcedTarget() const { return _forcedTarget; }
    // Retained; null lets the old one go.
    void setForcedTarget(Node* forcedTarget);

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Node* _forcedTarget = nullptr;
};

} // namespace cocos2d
