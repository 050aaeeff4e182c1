/*
 * Records shapes as data first and turns them into triangles only when they are needed. The draw
 * calls append their points to one shared list and add a primitive that names its range there, its
 * colours and its sizes, which marks the meshes dirty. The next draw or hit test then rebuilds
 * three meshes from these records: fills, lines and points. Because the meshes are submitted in
 * that order, lines lie over fills and points over both, whatever the order of the calls; call
 * order counts only within one mesh. Points are stored and tested in the node's own coordinates,
 * and the transform is handed to the renderer with the triangles.
 */
#include "2d/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "actions/ActionCatmullRom.h"
#include "base/ColorBytes.h"
#include "base/Console.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sides of the round ends of segments.
constexpr unsigned int kCapSides = 12;

// Appends triangles to one mesh. It holds references only, so the mesh must outlive it, and the
// indices count from the start of that mesh's own vertices.
struct MeshWriter {
    std::vector<V3F_C4B_T2F>& vertices;
    std::vector<uint32_t>& indices;

    uint32_t vertex(const Vec2& p, const Color4B& color) {
        V3F_C4B_T2F v{};
        v.vertices = Vec3(p.x, p.y, 0.0f);
        v.colors = color;
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // A convex outline filled as a fan from its first point.
    void fan(const Vec2* points, std::size_t count, const Color4B& color) {
        // Fewer than three points enclose nothing; returning here also keeps vertices that no
        // index would use out of the mesh.
        if (count < 3) return;
        // Taken before the points are added, so it is the index of the first one. With 8 vertices
        // already present, a quad becomes the triangles 8, 9, 10 and 8, 10, 11.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (std::size_t i = 0; i < count; ++i) vertex(points[i], color);
        for (std::size_t i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {base, base + uint32_t(i), base + uint32_t(i + 1)});
    }
    // A line `width` wide from a to b; an end that joins another line goes
    // on by half the width, so that the joint has no gap.
    void line(const Vec2& a, const Vec2& b, float width, const Color4B& color, bool joinsAtA = false,
              bool joinsAtB = false) {
        Vec2 d(b.x - a.x, b.y - a.y);
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Coinciding ends have no direction, and dividing by their length would give NaN. The unit
        // x axis stands in, so a joined end still extends along a defined direction. The negated
        // test also catches a NaN length.
        if (!(length > 0.0f)) d = Vec2(1.0f, 0.0f), length = 1.0f;
        // Half the width, with widths below 1 raised to 1. For width 4 from (0, 0) to (10, 0), h
        // is 2, n is (0, 2) and along is (2, 0); if the line joins at b, the quad runs from x = 0
        // to x = 12 and from y = -2 to y = 2.
        const float h = std::max(width, 1.0f) * 0.5f;
        const Vec2 n(-d.y / length * h, d.x / length * h);
        const Vec2 along(d.x / length * h, d.y / length * h);
        const Vec2 from = joinsAtA ? Vec2(a.x - along.x, a.y - along.y) : a;
        const Vec2 to = joinsAtB ? Vec2(b.x + along.x, b.y + along.y) : b;
        // The corners go around the outline, both at the start and then both at the end in
        // reverse. Any other order would make the fan fold over itself.
        const Vec2 quad[4] = {Vec2(from.x + n.x, from.y + n.y), Vec2(from.x - n.x, from.y - n.y),
                              Vec2(to.x - n.x, to.y - n.y), Vec2(to.x + n.x, to.y + n.y)};
        fan(quad, 4, color);
    }
    // Draws each stretch as a quad of its own and relies on the extended ends to fill the corners.
    // The outer ends of an open line are not extended, so it stops exactly at its first and last
    // points.
    void polyline(const Vec2* points, std::size_t count, bool closed, float width, const Color4B& color) {
        // Closing two points would only draw the same line again backwards, so a loop needs at
        // least three.
        const bool loop = closed && count > 2;
        // Written as i + 1 < count because count - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < count; ++i)
            line(points[i], points[i + 1], width, color, loop || i > 0, loop || i + 2 < count);
        if (loop) line(points[count - 1], points[0], width, color, true, true);
    }
    void square(const Vec2& c, float side, const Color4B& color) {
        const float h = std::max(side, 1.0f) * 0.5f;
        const Vec2 quad[4] = {Vec2(c.x - h, c.y - h), Vec2(c.x + h, c.y - h), Vec2(c.x + h, c.y + h),
                              Vec2(c.x - h, c.y + h)};
        fan(quad, 4, color);
    }
    // The number of sides is fixed whatever the radius: 12 corners, 30 degrees apart, which make
    // 10 triangles.
    void disc(const Vec2& c, float radius, const Color4B& color) {
        Vec2 sides[kCapSides];
        for (unsigned int i = 0; i < kCapSides; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / kCapSides;
            sides[i] = Vec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        }
        fan(sides, kCapSides, color);
    }
};

}  // namespace

// The returned node is autoreleased, so a caller that wants to keep it must retain it or add it to
// something that does.
DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The gate for sizes and segment counts, called before any point is stored so that a refused
// primitive leaves no trace. Zero and exactly kMaxSegments pass; NaN and infinity do not.
bool DrawNode::accepts(float size, unsigned int segments) {
    if (std::isfinite(size) && size >= 0.0f && segments <= kMaxSegments) return true;
    // Only the first refusal is logged, since a shape drawn again every frame would otherwise
    // flood the log.
    if (!_loggedRefusal) {
        _loggedRefusal = true;
        log("DrawNode: a primitive of more than %u segments, or of a negative or non-finite size, is not drawn",
            kMaxSegments);
    }
    return false;
}

// Call this after appending the points: the count is whatever was added to the list since `first`.
// The returned reference is for setting the remaining fields at once, as the next record may move
// the storage. What `size` means depends on the kind: a side for points, a radius for dots,
// segments and circles, a tension for splines and a border width for polygons.
DrawNode::Primitive& DrawNode::record(Kind kind, std::size_t first, const Color4F& fill, const Color4F& line) {
    _dirty = true;
    // Written field by field where it lives: a record built aside and copied
    // in cost a stalled wide load of its narrow stores on every call.
    Primitive& p = _primitives.emplace_back();
    p.kind = kind;
    p.first = static_cast<uint32_t>(first);
    p.count = static_cast<uint32_t>(_points.size() - first);
    p.fill = fill;
    p.line = line;
    p.size = 0.0f;
    p.segments = 0;
    // The width is captured now, so changing the node's line width later affects only primitives
    // recorded after that.
    p.lineWidth = _lineWidth;
    p.filled = p.outlined = p.closed = false;
    return p;
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    if (!accepts(pointSize, 0)) return;
    const std::size_t first = _points.size();
    _points.push_back(point);
    record(Kind::Point, first, color, color).size = pointSize;
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(position, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color) {
    if (!position || numberOfPoints == 0 || !accepts(pointSize, 0)) return;
    const std::size_t first = _points.size();
    _points.insert(_points.end(), position, position + numberOfPoints);
    record(Kind::Points, first, color, color).size = pointSize;
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const std::size_t first = _points.size();
    _points.insert(_points.end(), {origin, destination});
    record(Kind::Line, first, color, color).outlined = true;
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const std::size_t first = _points.size();
    // The two given points are opposite corners, and the other two are put between them to go
    // around the outline: (0, 0) and (10, 5) give (0, 0), (10, 0), (10, 5), (0, 5).
    _points.insert(_points.end(), {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)});
    Primitive& p = record(Kind::Rect, first, color, color);
    p.outlined = p.closed = true;
}

// The corners are joined in the order given and need not form a rectangle, hence the polygon kind.
void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    const std::size_t first = _points.size();
    _points.insert(_points.end(), {p1, p2, p3, p4});
    Primitive& p = record(Kind::Poly, first, color, color);
    p.outlined = p.closed = true;
}

// Appends one point per segment without repeating the first. The caller must have ruled out zero
// segments, which would divide by zero. The scale is applied after the angle, so for an ellipse
// the angle moves the starting point along the curve but does not tilt its axes.
void DrawNode::addCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY) {
    const float step = 2.0f * kPi / static_cast<float>(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        const float a = step * static_cast<float>(i) + angle;
        _points.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (segments == 0 || !accepts(radius, segments)) return;
    const std::size_t first = _points.size();
    addCircle(center, radius, angle, segments, scaleX, scaleY);
    if (drawLineToCenter) _points.push_back(center);
    Primitive& p = record(Kind::Circle, first, color, color);
    p.size = radius;
    p.segments = segments;
    p.outlined = p.closed = true;
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments == 0 || !accepts(radius, segments)) return;
    const std::size_t first = _points.size();
    addCircle(center, radius, angle, segments, scaleX, scaleY);
    // The points stay convex under scaling too, so the fan from the first of them fills the whole
    // shape. No centre point is needed.
    Primitive& p = record(Kind::SolidCircle, first, color, color);
    p.size = radius;
    p.segments = segments;
    p.filled = true;
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    // The curve has no size of its own, so 0 is passed and only the segment count is checked.
    if (segments == 0 || !accepts(0.0f, segments)) return;
    const std::size_t first = _points.size();
    // Inclusive of the last step, so n segments give n + 1 points and both ends lie on the curve.
    // With two segments from (0, 0) through control (5, 10) to (10, 0), the middle sample at t =
    // 0.5 is (5, 5).
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1.0f - t;
        _points.emplace_back(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                             u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
    }
    Primitive& p = record(Kind::QuadBezier, first, color, color);
    p.segments = segments;
    p.outlined = true;
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                               unsigned int segments, const Color4F& color) {
    if (segments == 0 || !accepts(0.0f, segments)) return;
    const std::size_t first = _points.size();
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1.0f - t;
        // The four weights are the terms of (u + t) cubed and add up to 1, so the curve starts at
        // the origin, ends at the destination and is only pulled towards the two control points.
        const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
        _points.emplace_back(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                             a * origin.y + b * control1.y + c * control2.y + d * destination.y);
    }
    Primitive& p = record(Kind::CubicBezier, first, color, color);
    p.segments = segments;
    p.outlined = true;
}

// Samples the spline at once into the point list, so later changes to `config` do not reach the
// recorded shape. A null or empty array draws nothing.
void DrawNode::addSpline(PointArray* config, float tension, unsigned int segments, Kind kind, const Color4F& color) {
    if (!config || config->count() == 0 || segments == 0 || !accepts(0.0f, segments)) return;
    const std::vector<Vec2>& control = config->getControlPoints();
    const auto last = static_cast<std::ptrdiff_t>(control.size()) - 1;
    // A piece needs a neighbour on either side, which the first and last pieces lack; clamping the
    // index makes the end points serve as their own neighbours.
    auto at = [&](std::ptrdiff_t i) { return control[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, last))]; };
    const std::size_t first = _points.size();
    for (unsigned int i = 0; i <= segments; ++i) {
        // A single control point has no pieces, and the division by `last` below would be by zero.
        if (last == 0) {
            _points.push_back(control[0]);
            continue;
        }
        // Which piece the sample falls in, and where in it.
        const float dt = static_cast<float>(i) / static_cast<float>(segments);
        const float deltaT = 1.0f / static_cast<float>(last);
        // With five control points there are four pieces of 0.25 each: dt = 0.625 falls in piece 2
        // at lt = 0.5. At dt = 1 the division gives 4, one past the last piece, so it is held at
        // 3, where lt becomes 1 and the curve ends on the last point.
        const auto piece = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(dt / deltaT), last - 1);
        const float lt = (dt - deltaT * static_cast<float>(piece)) / deltaT;
        _points.push_back(ccCardinalSplineAt(at(piece - 1), at(piece), at(piece + 1), at(piece + 2), tension, lt));
    }
    Primitive& p = record(kind, first, color, color);
    // Since the tension takes up the size here, the stroke's width comes from the recorded line
    // width.
    p.size = tension;
    p.segments = segments;
    p.outlined = true;
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    addSpline(config, tension, segments, Kind::CardinalSpline, color);
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    addSpline(points, 0.5f, segments, Kind::CatmullRom, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (!accepts(radius, 0)) return;
    const std::size_t first = _points.size();
    _points.push_back(pos);
    Primitive& p = record(Kind::Dot, first, color, color);
    p.size = radius;
    p.filled = true;
}

// The radius is half the thickness. Rebuilding makes a bar twice the radius wide with a disc on
// each end, so the shape reaches past both points by the radius.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!accepts(radius, 0)) return;
    const std::size_t first = _points.size();
    _points.insert(_points.end(), {from, to});
    Primitive& p = record(Kind::Segment, first, color, color);
    p.size = radius;
    p.filled = true;
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const std::size_t first = _points.size();
    _points.insert(_points.end(), {p1, p2, p3});
    record(Kind::Triangle, first, color, color).filled = true;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const std::size_t first = _points.size();
    _points.insert(_points.end(), {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)});
    record(Kind::SolidRect, first, color, color).filled = true;
}

// Filled as a fan from the first point, so the outline must be convex to be covered exactly. One
// or two points are recorded but give no triangles.
void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    if (!poli || numberOfPoints == 0) return;
    const std::size_t first = _points.size();
    _points.insert(_points.end(), poli, poli + numberOfPoints);
    record(Kind::SolidPoly, first, color, color).filled = true;
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // A border width of zero or less, or NaN, means no border rather than a refusal, so it is
    // checked as 0. An infinite one is refused along with the fill.
    if (!verts || count <= 0 || !accepts(borderWidth > 0.0f ? borderWidth : 0.0f, 0)) return;
    const std::size_t first = _points.size();
    _points.insert(_points.end(), verts, verts + count);
    Primitive& p = record(Kind::Polygon, first, fillColor, borderColor);
    p.size = borderWidth;
    p.filled = true;
    p.outlined = borderWidth > 0.0f;
    p.closed = true;
}

// Both lists go together, since each primitive refers to its points by position. The old triangles
// stay in the meshes until the dirty flag makes the next draw or hit test rebuild them.
void DrawNode::clear() {
    _primitives.clear();
    _points.clear();
    _dirty = true;
}

// Rebuilds all three meshes from every record, so one added primitive costs as much as the whole
// node; doing it lazily makes many calls in a row pay for it once.
void DrawNode::rebuild() {
    for (Mesh& mesh : _meshes) mesh.vertices.clear(), mesh.indices.clear();
    MeshWriter fills{_meshes[kFills].vertices, _meshes[kFills].indices};
    MeshWriter lines{_meshes[kLines].vertices, _meshes[kLines].indices};
    MeshWriter dots{_meshes[kPointGroup].vertices, _meshes[kPointGroup].indices};
    for (const Primitive& p : _primitives) {
        // Valid for the whole pass, because nothing here adds to the point list.
        const Vec2* points = _points.data() + p.first;
        const Color4B fill = clampedColor4B(p.fill), line = clampedColor4B(p.line);
        switch (p.kind) {
        case Kind::Point:
        case Kind::Points:
            for (uint32_t i = 0; i < p.count; ++i) dots.square(points[i], p.size, fill);
            break;
        case Kind::Dot:
            fills.disc(points[0], p.size, fill);
            break;
        case Kind::Segment:
            fills.line(points[0], points[1], 2.0f * p.size, fill);
            fills.disc(points[0], p.size, fill);
            fills.disc(points[1], p.size, fill);
            break;
        // All other kinds are already reduced to a point list and flags, so a new one needs no
        // case here if its points can be filled as a fan or stroked as a polyline. A polygon with
        // a border does both, into different meshes.
        default:
            if (p.filled) fills.fan(points, p.count, fill);
            if (p.outlined) {
                // A polygon brings its own border width; other outlines use the node's line width
                // at the time they were recorded.
                const float width = p.kind == Kind::Polygon ? p.size : p.lineWidth;
                lines.polyline(points, p.count, p.closed, width, line);
            }
            break;
        }
    }
    _dirty = false;
}

// Tests the point, given in the node's own coordinates, against the triangles that are drawn, so
// strokes and point squares count as well as fills. Like drawing, it first rebuilds if shapes have
// changed.
bool DrawNode::coversPoint(const Vec2& point) {
    if (_dirty) rebuild();
    // Which side of the edge a -> b the point is on.
    auto side = [&point](const V3F_C4B_T2F& a, const V3F_C4B_T2F& b) {
        return (b.vertices.x - a.vertices.x) * (point.y - a.vertices.y) -
               (b.vertices.y - a.vertices.y) * (point.x - a.vertices.x);
    };
    for (const Mesh& mesh : _meshes)
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const V3F_C4B_T2F& a = mesh.vertices[mesh.indices[i]];
            const V3F_C4B_T2F& b = mesh.vertices[mesh.indices[i + 1]];
            const V3F_C4B_T2F& c = mesh.vertices[mesh.indices[i + 2]];
            // The point is inside when it is on the same side of all three edges. For (0, 0), (4,
            // 0), (0, 4), the point (1, 1) gives 4, 8 and 4 and is inside, while (5, 1) gives 4
            // and -8 and is outside.
            const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
            // Either winding; edges count as inside.
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
        }
    return false;
}

void DrawNode::drawGroup(Renderer* renderer, Group group, const Mat4& transform) {
    // The renderer can be null when it comes from directorsRenderer, so this check has to come
    // before it is used.
    if (!drawsInto(renderer)) return;
    // Has to happen before the mesh is looked at, or shapes recorded since the last draw would be
    // missed.
    if (_dirty) rebuild();
    const Mesh& mesh = _meshes[group];
    if (mesh.indices.empty()) return;
    renderer->addTriangles(_globalZOrder, drawMaterial(GLProgram::SHADER_NAME_POSITION_COLOR, nullptr, _blendFunc),
                           mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(),
                           transform);
}

// Asks only for an existing director, so that drawing a node never creates one as a side effect.
static Renderer* directorsRenderer() {
    Director* director = Director::getInstanceIfAlive();
    return director ? director->getRenderer() : nullptr;
}

// This and the two methods below each submit a single group to the director's renderer, whereas
// draw submits all three to the renderer it is given.
void DrawNode::onDraw(const Mat4& transform, uint32_t) { drawGroup(directorsRenderer(), kFills, transform); }

void DrawNode::onDrawGLLine(const Mat4& transform, uint32_t) { drawGroup(directorsRenderer(), kLines, transform); }

void DrawNode::onDrawGLPoint(const Mat4& transform, uint32_t) {
    drawGroup(directorsRenderer(), kPointGroup, transform);
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // This order is what puts outlines over fills and points over both.
    for (Group group : {kFills, kLines, kPointGroup}) drawGroup(renderer, group, transform);
}

} // namespace cocos2d
