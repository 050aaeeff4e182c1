#pragma once

#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class Sprite;

// A node that shows the part of a sprite its percentage gives: a sector
// swept clockwise from twelve o'clock around the midpoint (radial), or a
// rectangle growing from the midpoint (bar).
//
// The timer draws the sprite's quad (its texture, texture rectangle, colour
// and blend function) in its own space; the sprite is not its child. The
// midpoint and the bar change rate are fractions of the sprite, each
// component kept within 0 to 1; along an axis of rate 0 a bar is whole.
// The percentage is kept within 0 to 100. The reverse direction sweeps a
// radial timer counter-clockwise; bars do not use it.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // A null sprite gives a timer that draws nothing until it gets one.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;

    // Radial, 0 %, midpoint at the centre, bar change rate (1, 1), forward;
    // content size the sprite's.
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return _sprite; }
    // Retained; the content size becomes the sprite's.
    void setSprite(Sprite* sprite);
    Type getType() const { return _type; }
    // Stored as given: a value outside the enumeration draws nothing.
    void setType(Type type) { _type = type; }
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }

    // The shown part as a fan of triangles in sprite fractions (0 to 1 on
    // both axes), its first point the fan's centre; empty when nothing shows.
    std::vector<Vec2> shownPolygon() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

private:
    std::vector<Vec2> radialPolygon() const;
    std::vector<Vec2> barPolygon() const;

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _reverseDirection = false;
};

} // namespace cocos2d
