#pragma once

#include <functional>

#include "actions/ActionInterval.h"

namespace cocos2d {

// Calls its callback with a value going from "from" to "to" over the
// duration: "from" at the start, "to" at the end. Copies of the action share
// what the callback holds.
class ActionFloat : public ActionInterval {
public:
    using ActionFloatCallback = std::function<void(float value)>;

    static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);
    bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

    ActionFloat* clone() const override;
    // From "to" back to "from", with the same callback.
    ActionFloat* reverse() const override;
    void update(float time) override;

protected:
    float _from = 0.0f;
    float _to = 0.0f;
    ActionFloatCallback _callback;
};

} // namespace cocos2d
