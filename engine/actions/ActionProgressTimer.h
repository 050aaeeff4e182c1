#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Actions that change a progress timer's percentage; on any other target
// they do nothing.

// From the timer's percentage at the start to a percentage.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    ProgressTo* clone() const override;
    // A To action has no reverse.
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    float _to = 0.0f;
    float _from = 0.0f;
};

// From one percentage to another; the reverse goes back.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float time) override;

private:
    float _to = 0.0f;
    float _from = 0.0f;
};

} // namespace cocos2d
