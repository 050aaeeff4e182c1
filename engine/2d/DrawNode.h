#pragma once

#include <cstdint>
#include <vector>

#include "2d/Node.h"

namespace cocos2d {

class PointArray;

// A node that draws primitives: an ordered record of what was asked for
// (kind, points, radius or width, segments, colours), emptied by clear.
// Circles, curves and splines are sampled into their points when recorded;
// each kind is drawn as triangles, filled and outlined as the kind says,
// with the line width, blend function and program of the node.
//
// A primitive of more than kMaxSegments segments, or of a non-finite or
// negative size, is refused (one log line for the node's life); point runs
// read exactly the count they are given.
class DrawNode : public Node {
public:
    static constexpr unsigned int kMaxSegments = 1u << 16;

    enum class Kind : uint8_t {
        Point,
        Points,
        Line,
        Rect,
        Poly,  // drawRect with four corners
        Circle,
        SolidCircle,
        QuadBezier,
        CubicBezier,
        CardinalSpline,
        CatmullRom,
        Dot,
        Segment,
        Triangle,
        SolidRect,
        SolidPoly,
        Polygon,
    };

    // One primitive: its points (`first`, `count` into getPoints), the
    // fill and outline colours it uses, the point size, radius or border
    // width, the segments it was sampled into, and the line width when it
    // was recorded.
    struct Primitive {
        Kind kind;
        uint32_t first;
        uint32_t count;
        Color4F fill;
        Color4F line;
        float size;
        unsigned int segments;
        float lineWidth;
        bool filled;
        bool outlined;
        bool closed;
    };

    static DrawNode* create();

    DrawNode() = default;

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    // A null or empty array draws nothing.
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A line `radius` thick on each side, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Filled as a fan from the first point (convex polygons).
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    // Filled, then outlined `borderWidth` wide when that is above 0. A
    // negative count draws nothing.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);

    void clear();

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    // Lines drawn from now on; below 1 draws 1 wide.
    void setLineWidth(int lineWidth) { _lineWidth = static_cast<float>(lineWidth); }
    float getLineWidth() const { return _lineWidth; }

    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    const std::vector<Vec2>& getPoints() const { return _points; }

    // Queue the filled shapes, the lines and the points in that order into
    // the director's renderer with `transform`.
    void onDraw(const Mat4& transform, uint32_t flags);
    void onDrawGLLine(const Mat4& transform, uint32_t flags);
    void onDrawGLPoint(const Mat4& transform, uint32_t flags);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    // Inside one of the triangles it draws.
    bool coversPoint(const Vec2& point) override;

private:
    enum Group { kFills, kLines, kPointGroup, kGroupCount };
    struct Mesh {
        std::vector<V3F_C4B_T2F> vertices;
        std::vector<uint32_t> indices;
    };

    bool accepts(float size, unsigned int segments);
    Primitive& record(Kind kind, std::size_t first, const Color4F& fill, const Color4F& line);
    void addCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX, float scaleY);
    void addSpline(PointArray* points, float tension, unsigned int segments, Kind kind, const Color4F& color);
    void drawGroup(Renderer* renderer, Group group, const Mat4& transform);
    void rebuild();

    std::vector<Primitive> _primitives;
    std::vector<Vec2> _points;
    Mesh _meshes[kGroupCount];
    bool _dirty = false;
    bool _loggedRefusal = false;
    float _lineWidth = 1.0f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace cocos2d
