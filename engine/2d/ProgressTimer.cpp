#include "2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "2d/Sprite.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"

namespace cocos2d {

namespace {

float unit(float value) { return std::clamp(value, 0.0f, 1.0f); }
Vec2 unit(const Vec2& v) { return Vec2(unit(v.x), unit(v.y)); }

template <class T>
T bilinear(const T& bl, const T& br, const T& tl, const T& tr, const Vec2& f) {
    return (bl * (1 - f.x) + br * f.x) * (1 - f.y) + (tl * (1 - f.x) + tr * f.x) * f.y;
}

// The point of a sprite's quad at fractions `f` of it (left to right, bottom
// to top), with its texture coordinates.
V3F_C4B_T2F pointOfQuad(const V3F_C4B_T2F_Quad& q, const Vec2& f) {
    auto tex = [](const V3F_C4B_T2F& v) { return Vec2(v.texCoords.u, v.texCoords.v); };
    Vec2 t = bilinear(tex(q.bl), tex(q.br), tex(q.tl), tex(q.tr), f);
    V3F_C4B_T2F out;
    out.vertices = bilinear(q.bl.vertices, q.br.vertices, q.tl.vertices, q.tr.vertices, f);
    out.texCoords = Tex2F(t.x, t.y);
    // A sprite's corners share one colour.
    out.colors = q.bl.colors;
    return out;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>([&](ProgressTimer* t) { return t->initWithSprite(sprite); });
}

ProgressTimer::ProgressTimer() { _anchorPoint = Vec2(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() { safeRelease(_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    _percentage = 0.0f;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1.0f, 1.0f);
    _reverseDirection = false;
    _type = Type::RADIAL;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    retainAssign(_sprite, sprite);
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) { _percentage = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = unit(midpoint); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = unit(rate); }

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    if (_percentage <= 0.0f) return {};
    switch (_type) {
        case Type::RADIAL: return radialPolygon();
        case Type::BAR: return barPolygon();
    }
    return {};
}

// Along each axis the bar shows a share of the sprite: all of it at rate 0,
// the percentage at rate 1; the share sits around the midpoint, split in the
// midpoint's proportion.
std::vector<Vec2> ProgressTimer::barPolygon() const {
    float p = _percentage / 100.0f;
    Vec2 share(1 - (1 - p) * _barChangeRate.x, 1 - (1 - p) * _barChangeRate.y);
    Vec2 low(_midpoint.x * (1 - share.x), _midpoint.y * (1 - share.y));
    Vec2 high(low.x + share.x, low.y + share.y);
    if (high.x <= low.x || high.y <= low.y) return {};
    return {(low + high) * 0.5f, low, Vec2(high.x, low.y), high, Vec2(low.x, high.y), low};
}

// A fan around the midpoint: where the ray straight up leaves the sprite,
// the sprite's corners within the swept angle, and where the ray at the
// swept angle leaves it.
std::vector<Vec2> ProgressTimer::radialPolygon() const {
    const float turn = 2 * std::numbers::pi_v<float>;
    const float swept = turn * _percentage / 100.0f;
    const float side = _reverseDirection ? -1.0f : 1.0f;
    const Vec2 m = _midpoint;
    // Angles run clockwise from up (counter-clockwise when reversed).
    auto leaving = [&](float angle) {
        Vec2 d(side * std::sin(angle), std::cos(angle));
        float t = std::numeric_limits<float>::max();
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        return Vec2(m.x + d.x * t, m.y + d.y * t);
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        float angle = std::atan2(side * (c.x - m.x), c.y - m.y);
        if (angle < 0) angle += turn;
        if (angle > 0 && angle < swept) corners.emplace_back(angle, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> fan{m, leaving(0)};
    for (const auto& corner : corners) fan.push_back(corner.second);
    fan.push_back(leaving(swept));
    return fan;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!_sprite || !drawsInto(renderer)) return;
    std::vector<Vec2> fan = shownPolygon();
    if (fan.size() < 3) return;
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    std::vector<V3F_C4B_T2F> vertices;
    vertices.reserve(fan.size());
    for (const Vec2& f : fan) vertices.push_back(pointOfQuad(quad, f));
    std::vector<uint32_t> indices;
    indices.reserve((fan.size() - 2) * 3);
    for (uint32_t i = 1; i + 1 < fan.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
    Texture2D* texture = _sprite->getTexture();
    const char* program =
        texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    renderer->addTriangles(_globalZOrder, drawMaterial(program, texture, _sprite->getBlendFunc()), vertices.data(),
                           vertices.size(), indices.data(), indices.size(), transform);
}

} // namespace cocos2d
