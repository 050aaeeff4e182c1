#pragma once

#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/Types.h"

namespace cocos2d {

// Actions that change how the target looks: its opacity, its colour, whether
// it shows. Values between the start and the end are cut toward the start
// and kept within a byte, also where an ease drives the time past 0..1.

// Fades the target from its opacity at the start to an opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    ~FadeTo() override;

    FadeTo* clone() const override;
    // A To action has no reverse.
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // The fade a reverse gives in place of the opposite one; held, null for
    // none. Refused when its own chain of reverse fades comes back to this
    // one: such a ring would never be freed.
    void holdReverseAction(FadeTo* action);

    GLubyte _toOpacity = 0;
    GLubyte _fromOpacity = 0;
    FadeTo* _reverseAction = nullptr;
};

// Fades the target in, to 255. Its reverse is a fade-out, or a copy of the
// fade set by setReverseAction.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    void setReverseAction(FadeTo* action) { holdReverseAction(action); }

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// Fades the target out, to 0. Its reverse is a fade-in, or a copy of the fade
// set by setReverseAction.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    void setReverseAction(FadeTo* action) { holdReverseAction(action); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Tints the target from its colour at the start to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Color3B _to;
    Color3B _from;
};

// Adds signed amounts to the target's colour components; its reverse
// subtracts them.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue);
    bool initWithDuration(float duration, std::int16_t deltaRed, std::int16_t deltaGreen, std::int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    std::int16_t _delta[3] = {0, 0, 0};
    Color3B _from;
};

// Blinks the target `blinks` times at even intervals: in the first half of
// each blink its visibility is the opposite of what it was at the start.
// The end, and a stop before it, give the target back its visibility.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    int _times = 0;
    bool _originalState = true;
};

} // namespace cocos2d
