/*
 * Computes the vertex positions of the 3D grid effects at a given point of their time. Each update
 * walks the vertices, takes the original position, adds the effect's displacement and writes the
 * result, so displacements don't pile up from step to step and a time can be replayed in any
 * order, apart from the random shaking. Parameters are stored by the initialisers only after the
 * base has accepted the grid size. Waves take their angle from the shared phase helper and their
 * height from the amplitude times the amplitude rate.
 */
#include "actions/ActionGrid3D.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "actions/ActionPageTurn3D.h"
#include "actions/GridEffectSupport.h"

namespace cocos2d {

namespace {

using grid_effects::kPi;
using grid_effects::phase;

// Every vertex of the grid (corners 0 to the grid size inclusive); with
// `inner`, only those off its border.
template <class Visit>
void forEachVertex(const Size& gridSize, bool inner, Visit visit) {
    const auto wide = static_cast<unsigned int>(gridSize.width), high = static_cast<unsigned int>(gridSize.height);
    const unsigned int from = inner ? 1 : 0;
    // Adding `from` on the left avoids subtracting from an unsigned size, which would wrap at
    // zero. A width of 4 gives x from 0 to 4, or 1 to 3 with `inner`; a width of 1 has no inner
    // vertex at all.
    for (unsigned int x = from; x + from <= wide; ++x)
        for (unsigned int y = from; y + from <= high; ++y) visit(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

} // namespace

// Waves3D.

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return grid_effects::create<Waves3D>(duration, gridSize, waves, amplitude);
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    // A refused size returns before the wave settings are touched.
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    return true;
}

void Waves3D::update(float time) {
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        // The place term shifts the wave by one radian for each 100 units of x + y, so vertices on
        // the same diagonal rise together. With amplitude 20 and rate 0.5 the depth changes by at
        // most 10.
        v.z += std::sin(phase(time, _waves) + (v.x + v.y) * 0.01f) * _amplitude * _amplitudeRate;
        setVertex(pos, v);
    });
}

// FlipX3D and FlipY3D.

FlipX3D* FlipX3D::create(float duration) { return grid_effects::create<FlipX3D>(duration); }

FlipY3D* FlipY3D::create(float duration) { return grid_effects::create<FlipY3D>(duration); }

// Goes through the virtual initWithSize, so a subclass that overrides it also governs this path;
// FlipY3D inherits both.
bool FlipX3D::initWithDuration(float duration) { return initWithSize(Size(1, 1), duration); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    // The turn moves the four corners of a single cell.
    if (!(gridSize.width == 1 && gridSize.height == 1)) return false;
    return Grid3DAction::initWithDuration(duration, gridSize);
}

void FlipX3D::update(float time) {
    const float angle = kPi * time;
    const Vec3 bl = getOriginalVertex(Vec2(0, 0)), tr = getOriginalVertex(Vec2(1, 1));
    // With corners at x 0 and 100, middle and half are both 50. At time 0.5 both sides stand at x
    // 50 with depths -50 and 50; at time 1 the left side is at 100 and the right at 0, back at a
    // depth of about zero.
    const float middle = (bl.x + tr.x) / 2, half = (tr.x - bl.x) / 2;
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        // One cell has only the columns 0 and 1, so this test tells the left side from the right.
        const float side = pos.x == 0 ? -half : half;
        v.x = middle + side * std::cos(angle);
        v.z = side * std::sin(angle);
        setVertex(pos, v);
    });
}

void FlipY3D::update(float time) {
    const float angle = kPi * time;
    const Vec3 bl = getOriginalVertex(Vec2(0, 0)), tr = getOriginalVertex(Vec2(1, 1));
    // The same turn as in FlipX3D with y in place of x; here x keeps its original value.
    const float middle = (bl.y + tr.y) / 2, half = (tr.y - bl.y) / 2;
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const float side = pos.y == 0 ? -half : half;
        v.y = middle + side * std::cos(angle);
        v.z = side * std::sin(angle);
        setVertex(pos, v);
    });
}

// Lens3D.

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    return grid_effects::create<Lens3D>(duration, gridSize, position, radius);
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    return true;
}

// The shape doesn't depend on the time, but it is rebuilt at each step, so a new position, effect
// or concavity set during the run shows at the next one.
void Lens3D::update(float /*time*/) {
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const float distance = Vec2(v.x, v.y).distance(_position);
        // A radius of zero or less moves nothing, since a distance is never negative.
        if (distance < _radius) {
            // Highest at the centre, flat at the rim.
            const float rise = (_radius - distance) * _lensEffect;
            v.z += _concave ? -rise : rise;
        }
        // Vertices outside the circle are written too, which flattens those that a moved lens has
        // left behind.
        setVertex(pos, v);
    });
}

// Ripple3D.

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                           unsigned int waves, float amplitude) {
    return grid_effects::create<Ripple3D>(duration, gridSize, position, radius, waves, amplitude);
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                                unsigned int waves, float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    _waves = waves;
    _amplitude = amplitude;
    return true;
}

void Ripple3D::update(float time) {
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const float distance = Vec2(v.x, v.y).distance(_position);
        if (distance < _radius) {
            // Being inside the circle implies a positive radius, so the division can't be by zero.
            // Halfway out the fade is 0.5, and its square below leaves a quarter of the height.
            const float fade = (_radius - distance) / _radius;
            // The angle grows by one radian for each 10 units from the centre, which forms the
            // rings.
            v.z += std::sin(phase(time, _waves) + distance * 0.1f) * _amplitude * _amplitudeRate * fade * fade;
        }
        setVertex(pos, v);
    });
}

// Shaky3D.

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return grid_effects::create<Shaky3D>(duration, gridSize, range, shakeZ);
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

void Shaky3D::update(float /*time*/) {
    // A new seed for each step changes the shake from one step to the next. The counter is a
    // member and is not reset by a start, so a second run goes on from where the first ended.
    grid_effects::Jitter jitter(_range, _seed++);
    // The border stays still, which keeps the outline of the picture in place; a grid one cell
    // wide or high doesn't shake at all.
    forEachVertex(_gridSize, true, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        v.x += jitter();
        v.y += jitter();
        // The depth draws from the same sequence, so turning it on also changes which values the
        // later vertices get.
        if (_shakeZ) v.z += jitter();
        setVertex(pos, v);
    });
}

// Liquid.

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return grid_effects::create<Liquid>(duration, gridSize, waves, amplitude);
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    return true;
}

void Liquid::update(float time) {
    forEachVertex(_gridSize, true, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        // Each axis sways by its own coordinate alone, so the order of these two lines doesn't
        // matter.
        v.x += std::sin(phase(time, _waves) + v.x * 0.01f) * _amplitude * _amplitudeRate;
        v.y += std::sin(phase(time, _waves) + v.y * 0.01f) * _amplitude * _amplitudeRate;
        setVertex(pos, v);
    });
}

// Waves.

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    return grid_effects::create<Waves>(duration, gridSize, waves, amplitude, horizontal, vertical);
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                             bool horizontal, bool vertical) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

void Waves::update(float time) {
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const float height = _amplitude * _amplitudeRate;
        if (_vertical) v.x += std::sin(phase(time, _waves) + v.y * 0.01f) * height;
        // With both flags on this reads the x already shifted by the line above, so swapping the
        // two would change the shape.
        if (_horizontal) v.y += std::sin(phase(time, _waves) + v.x * 0.01f) * height;
        setVertex(pos, v);
    });
}

// Twirl.

Twirl* Twirl::create(float duration, const Size& gridSize, Vec2 position, unsigned int twirls, float amplitude) {
    return grid_effects::create<Twirl>(duration, gridSize, position, twirls, amplitude);
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, Vec2 position, unsigned int twirls,
                             float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _twirls = twirls;
    _amplitude = amplitude;
    return true;
}

void Twirl::update(float time) {
    const Rect rect = getGridRect();
    const float reach = std::hypot(rect.size.width, rect.size.height);
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const Vec2 offset = Vec2(v.x, v.y) - _position;
        // Falls from 1 at the centre to 0 at one diagonal away, and is held at 0 beyond that for a
        // centre far outside the grid. An empty rectangle gives 0 rather than a division by zero.
        const float nearness = reach > 0 ? std::fmax(0.0f, 1.0f - offset.length() / reach) : 0.0f;
        // For a grid of 300 by 400 the reach is 500, so a vertex 100 away has nearness 0.8.
        // Amplitude 10 at full rate and a sine of 1 then turn it by 10 * 0.8 * 0.01 = 0.08
        // radians.
        const float angle = std::sin(phase(time, _twirls)) * _amplitude * _amplitudeRate * nearness * 0.01f;
        const float c = std::cos(angle), s = std::sin(angle);
        // Both lines rotate the saved offset, so overwriting x here doesn't disturb the y that
        // follows.
        v.x = _position.x + offset.x * c - offset.y * s;
        v.y = _position.y + offset.x * s + offset.y * c;
        setVertex(pos, v);
    });
}

// PageTurn3D.

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    return grid_effects::create<PageTurn3D>(duration, gridSize);
}

void PageTurn3D::update(float time) {
    const Rect rect = getGridRect();
    // The fold moves from the right edge to the left; what lies beyond it
    // turns up and over about it.
    const float fold = rect.origin.x + rect.size.width * (1.0f - time);
    // Fold and angle advance together. On a grid from x 0 to 400 at time 0.5 the fold is at 200
    // and the angle a quarter turn, so a vertex at 300 moves to x 200 and rises by 100. At time 1
    // the fold is at 0 and the same vertex lies at about -300, flat again.
    const float angle = kPi * time;
    forEachVertex(_gridSize, false, [&](const Vec2& pos) {
        Vec3 v = getOriginalVertex(pos);
        const float beyond = v.x - fold;
        // Vertices on or left of the fold keep their original place.
        if (beyond > 0) {
            v.x = fold + beyond * std::cos(angle);
            v.z += beyond * std::sin(angle);
        }
        setVertex(pos, v);
    });
}

} // namespace cocos2d
