#pragma once

// What the grid effects' sources share.

#include <cstdint>
#include <cstdlib>
#include <random>

#include "base/Ref.h"

namespace cocos2d::grid_effects {

inline constexpr float kPi = 3.14159265358979f;

// A new autoreleased effect initialised with `args`, or null.
template <class Effect, class... Args>
Effect* create(const Args&... args) {
    return createAutoreleased<Effect>([&](Effect* effect) { return effect->initWithDuration(args...); });
}

// A wave's phase at `time` (0 to 1) for `waves` waves over the action.
inline float phase(float time, unsigned int waves) { return time * kPi * static_cast<float>(waves) * 2.0f; }

// Random offsets of up to `range` (either sign), drawn from `seed`.
class Jitter {
public:
    // Widened: the magnitude of INT_MIN does not fit an int.
    Jitter(int range, uint32_t seed)
        : _random(seed), _offset(-std::llabs(static_cast<int64_t>(range)), std::llabs(static_cast<int64_t>(range))) {}
    float operator()() { return static_cast<float>(_offset(_random)); }

private:
    std::minstd_rand _random;
    std::uniform_int_distribution<int64_t> _offset;
};

} // namespace cocos2d::grid_effects
