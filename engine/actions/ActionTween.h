#pragma once

#include <string>

#include "actions/ActionInterval.h"

namespace cocos2d {

// The role of a target that an ActionTween drives: it takes each value with
// the key it belongs to.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Hands its target the values from "from" to "to" over the duration, with its
// key; a target without the tween-delegate role gets nothing.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool initWithDuration(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    // From "to" back to "from".
    ActionTween* reverse() const override;
    void update(float time) override;

protected:
    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
};

} // namespace cocos2d
