#pragma once

#include <cstdint>

#include "actions/ActionGrid.h"

namespace cocos2d {

// Grid effects that move the vertices of the grid. Each keeps its
// parameters at the widths its initialiser takes them; an amplitude is
// scaled by the amplitude rate (ActionInterval's).

// The height of an effect's waves.
class WithAmplitude {
public:
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }

protected:
    float _amplitude = 0.0f;
};

// Waves of the grid's depth, across the diagonal.
class Waves3D : public Grid3DAction, public WithAmplitude {
public:
    static Waves3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;

private:
    unsigned int _waves = 0;
};

// Turns the grid (one cell) half a turn about its vertical middle.
class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);
    bool initWithDuration(float duration);
    // False for any grid but one cell.
    virtual bool initWithSize(const Size& gridSize, float duration);
    void update(float time) override;
};

// The same about the horizontal middle.
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);
    void update(float time) override;
};

// A lens over a circle: vertices inside it rise (or sink, concave) towards
// its centre, by the lens effect.
class Lens3D : public Grid3DAction {
public:
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);
    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius);
    float getLensEffect() const { return _lensEffect; }
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }
    void setConcave(bool concave) { _concave = concave; }
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    void update(float time) override;

private:
    Vec2 _position;
    float _radius = 0.0f;
    float _lensEffect = 0.7f;
    bool _concave = false;
};

// Ripples of depth spreading from a point, fading towards the radius.
class Ripple3D : public Grid3DAction, public WithAmplitude {
public:
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                          unsigned int waves, float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    void update(float time) override;

private:
    Vec2 _position;
    float _radius = 0.0f;
    unsigned int _waves = 0;
};

// Every inner vertex moves by up to `range` each way (depth too with
// shakeZ), anew at each step.
class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    void update(float time) override;

private:
    int _range = 0;
    bool _shakeZ = false;
    uint32_t _seed = 1;
};

// The inner vertices sway in the plane like a liquid's surface.
class Liquid : public Grid3DAction, public WithAmplitude {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;

private:
    unsigned int _waves = 0;
};

// Waves in the plane, moving vertices across (horizontal) and along
// (vertical) the grid.
class Waves : public Grid3DAction, public WithAmplitude {
public:
    static Waves* create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                          bool horizontal, bool vertical);
    void update(float time) override;

private:
    unsigned int _waves = 0;
    bool _horizontal = false;
    bool _vertical = false;
};

// Turns the vertices about a point, more near it, `twirls` times to and
// fro.
class Twirl : public Grid3DAction, public WithAmplitude {
public:
    static Twirl* create(float duration, const Size& gridSize, Vec2 position, unsigned int twirls,
                         float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, Vec2 position, unsigned int twirls,
                          float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    void update(float time) override;

private:
    Vec2 _position;
    unsigned int _twirls = 0;
};

} // namespace cocos2d
