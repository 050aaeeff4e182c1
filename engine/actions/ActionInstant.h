#pragma once

#include <functional>

#include "actions/Action.h"
#include "math/Vec2.h"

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

// Each does its work at its single step; without a target it does nothing.

// Makes the target visible; reverses to Hide.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

// Makes the target invisible; reverses to Show.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

// Flips the target's visibility; its own reverse.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override { return clone(); }
    void update(float time) override;
};

// Removes the target from its parent, with or without cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override { return clone(); }
    void update(float time) override;

private:
    bool _isNeedCleanUp = true;
};

// Flips a sprite target horizontally, or unflips it; other nodes are left
// alone. Reverses to the opposite flip.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    bool initWithFlipX(bool x);

    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float time) override;

private:
    bool _flipX = false;
};

// The same, vertically.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    bool initWithFlipY(bool y);

    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float time) override;

private:
    bool _flipY = false;
};

// Puts the target at a position; its own reverse.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    bool initWithPosition(const Vec2& pos);

    Place* clone() const override;
    Place* reverse() const override { return clone(); }
    void update(float time) override;

private:
    Vec2 _position;
};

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
