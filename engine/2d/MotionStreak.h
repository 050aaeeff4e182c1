#pragma once

#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class Texture2D;

// A fading ribbon behind a moving point. While it runs, each frame it
// records its position when the position has moved at least the minimum
// segment from the last point recorded, and it drops each point once the
// fade time has passed since it was recorded. It draws a strip of quads
// `stroke` wide along the points, in its colour, textured along its length,
// each point's alpha falling from 255 to 0 over the fade time.
//
// Its position is where the ribbon's head is, in its parent's space; the
// points are kept and drawn in that space, so the node itself never moves
// (its own transform stays the identity). Setting a position counts as the
// starting position. In fast mode the sides of a point are worked out once,
// when it is recorded; otherwise all of them again every frame.
class MotionStreak : public Node {
public:
    // `path` is an image file, loaded through the texture cache; a file that
    // cannot be loaded (or a null texture) gives an untextured ribbon.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    MotionStreak() = default;
    ~MotionStreak() override;

    // Fade time in seconds (refused unless positive and finite), minimum
    // segment and stroke in points.
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    // Forgets every point.
    void reset();
    // Sets the colour of the ribbon, points already recorded included.
    void tintWithColor(const Color3B& colors) { setColor(colors); }

    Texture2D* getTexture() const { return _texture; }
    // Retained; null draws the ribbon untextured.
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool initialized) { _startingPositionInitialized = initialized; }
    float getFadeTime() const { return _fade; }
    float getMinSeg() const { return _minSeg; }

    // The points recorded, oldest first.
    std::vector<Vec2> getPoints() const;

    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    const Vec2& getPosition() const override { return _head; }
    void getPosition(float* x, float* y) const override;
    void setPositionX(float x) override;
    float getPositionX() const override { return _head.x; }
    void setPositionY(float y) override;
    float getPositionY() const override { return _head.y; }

    // Ages the points, drops the faded ones and records the position.
    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

private:
    struct Point {
        Vec2 position;
        // 1 when recorded, 0 when faded.
        float life = 1.0f;
        // The ribbon's edges through the point.
        Vec2 left, right;
    };
    // The sides of point i, across the direction from the point before it.
    void computeSides(std::size_t i);

    float _fade = 0.0f;
    float _minSeg = 0.0f;
    float _stroke = 0.0f;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _fastMode = false;
    bool _startingPositionInitialized = false;
    Vec2 _head;
    std::vector<Point> _points;
    // The most points the fade time holds at 60 frames a second.
    std::size_t _maxPoints = 0;
};

} // namespace cocos2d
