/*
 * Turns a moving position into a textured ribbon that fades along its tail. Setting a position
 * only stores the head; the scheduled update then ages the recorded points, erases the faded ones,
 * records the head if it has moved far enough and works out the ribbon's edges. Drawing changes
 * none of this and builds its triangles from the stored edges and lives. Nothing is recorded until
 * a position has been set or the starting flag is turned on.
 */
#include "2d/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// However long the fade, a streak keeps at most this many points.
constexpr float kMostPoints = 65536.0f;

} // namespace

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    return createAutoreleased<MotionStreak>(
        [&](MotionStreak* s) { return s->initWithFade(fade, minSeg, stroke, color, path); });
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    return createAutoreleased<MotionStreak>(
        [&](MotionStreak* s) { return s->initWithFade(fade, minSeg, stroke, color, texture); });
}

MotionStreak::~MotionStreak() { safeRelease(_texture); }

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path) {
    return initWithFade(fade, minSeg, stroke, color, Director::getInstance()->getTextureCache()->addImage(path));
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    // Written as a negated test so that NaN is refused along with zero, negative and infinite
    // values. The update divides by the fade time, so it must not be zero.
    if (!(fade > 0 && std::isfinite(fade)) || !Node::init()) return false;
    // The ribbon lies in the parent's space.
    Node::setPosition(0, 0);
    setAnchorPoint(Vec2::ZERO);
    ignoreAnchorPointForPosition(true);
    _startingPositionInitialized = false;
    _head = Vec2::ZERO;
    _fade = fade;
    _minSeg = minSeg;
    _stroke = stroke;
    // A fade of 0.5 seconds gives 0.5 * 60 + 2 = 32 points. The limit is applied while the value
    // is still a float, so a huge fade cannot overflow the conversion to an integer. The 2 added
    // leaves room for one segment however short the fade.
    _maxPoints = static_cast<std::size_t>(std::min(fade * 60.0f + 2.0f, kMostPoints));
    _points.clear();
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

// The head and the starting flag stay, so the next update begins a new ribbon at the current head.
void MotionStreak::reset() { _points.clear(); }

void MotionStreak::setTexture(Texture2D* texture) { retainAssign(_texture, texture); }

std::vector<Vec2> MotionStreak::getPoints() const {
    std::vector<Vec2> points;
    points.reserve(_points.size());
    for (const Point& p : _points) points.push_back(p.position);
    return points;
}

void MotionStreak::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

// Hides the base version on purpose: the node itself stays at the origin, where init put it by
// calling Node's own setter.
void MotionStreak::setPosition(float x, float y) {
    _startingPositionInitialized = true;
    _head = Vec2(x, y);
}

void MotionStreak::getPosition(float* x, float* y) const {
    *x = _head.x;
    *y = _head.y;
}

void MotionStreak::setPositionX(float x) { setPosition(x, _head.y); }

void MotionStreak::setPositionY(float y) { setPosition(_head.x, y); }

void MotionStreak::update(float delta) {
    if (!_startingPositionInitialized) return;
    // The share of a full life used up by this frame. With a fade of 0.5 and a delta of 0.25, a
    // point goes from 1 to 0.5, then to 0, and is dropped.
    const float fading = delta / _fade;
    for (Point& p : _points) p.life -= fading;
    // Points fade in the order they were recorded.
    auto faded = std::find_if(_points.begin(), _points.end(), [](const Point& p) { return p.life > 0; });
    // Noted before the erase, which invalidates the iterator.
    bool dropped = faded != _points.begin();
    _points.erase(_points.begin(), faded);

    // Distance is measured from the last recorded point, not the last frame, so small moves add
    // up: with a minimum of 5 and steps of 2, a point is recorded on the third step, at 6. The
    // empty test comes first because there is no last point to read then.
    bool farEnough = _points.empty() || _head.distance(_points.back().position) >= _minSeg;
    // When the list is full, the head is not recorded until older points fade; none is pushed out
    // early.
    if (farEnough && _points.size() < _maxPoints) {
        _points.push_back(Point{_head});
        if (_fastMode) computeSides(_points.size() - 1);
    }
    // The first point's sides follow the second: worked out again when the
    // one before it went.
    if (_fastMode && dropped && !_points.empty()) computeSides(0);
    // Since the sides are redone here, a new stroke width reaches the whole ribbon. In fast mode
    // it reaches only sides computed afterwards.
    if (!_fastMode)
        for (std::size_t i = 0; i < _points.size(); ++i) computeSides(i);
}

void MotionStreak::computeSides(std::size_t i) {
    Point& p = _points[i];
    Vec2 along;
    if (i > 0)
        along = p.position - _points[i - 1].position;
    else if (_points.size() > 1)
        along = _points[1].position - p.position;
    float length = along.length();
    // The direction turned a quarter circle and scaled to length 1. From (0, 0) to (10, 0) with a
    // stroke of 4, it is (0, 1), giving sides at (10, 2) and (10, -2). A lone point or two equal
    // ones have no direction, so a fixed one avoids dividing by zero.
    Vec2 across = length > 0 ? Vec2(-along.y / length, along.x / length) : Vec2(0, 1);
    Vec2 half = across * (_stroke / 2);
    p.left = p.position + half;
    p.right = p.position - half;
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // At least two points are needed for a quad, and this also keeps the divisor below from being
    // zero.
    if (_points.size() < 2 || !drawsInto(renderer)) return;
    std::vector<V3F_C4B_T2F> vertices;
    vertices.reserve(_points.size() * 2);
    const float last = static_cast<float>(_points.size() - 1);
    for (std::size_t i = 0; i < _points.size(); ++i) {
        const Point& p = _points[i];
        // The clamp keeps the product within a byte. A life of 0.5 at opacity 255 gives 127, the
        // fraction being cut off.
        Color4B color(_displayedColor, static_cast<GLubyte>(std::clamp(p.life, 0.0f, 1.0f) * _displayedOpacity));
        // Runs from 0 at the oldest point to 1 at the newest: three points get 0, 0.5 and 1,
        // however far apart they lie.
        float v = static_cast<float>(i) / last;
        vertices.push_back({Vec3(p.left.x, p.left.y, 0), color, Tex2F(0, v)});
        vertices.push_back({Vec3(p.right.x, p.right.y, 0), color, Tex2F(1, v)});
    }
    std::vector<uint32_t> indices;
    indices.reserve((_points.size() - 1) * 6);
    for (uint32_t i = 0; i + 1 < _points.size(); ++i) {
        uint32_t a = 2 * i;
        // Two triangles per segment, sharing vertices with the next one: the first uses 0, 1, 2
        // and 1, 3, 2, the second starts at 2. At 65536 points there are 131072 vertices, more
        // than 16-bit indices could reach.
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    const char* program =
        _texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    renderer->addTriangles(_globalZOrder, drawMaterial(program, _texture, _blendFunc), vertices.data(),
                           vertices.size(), indices.data(), indices.size(), transform);
}

} // namespace cocos2d
