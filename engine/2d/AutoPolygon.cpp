#include "2d/AutoPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/Console.h"
#include "base/ContentScale.h"
#include "platform/Image.h"

namespace cocos2d {

namespace {

// An outline longer than this after simplification is simplified again with
// twice the tolerance: cutting it into triangles takes time square in its
// length.
constexpr std::size_t kMaxOutlinePoints = 256;

struct Corner {
    double x, y;
};

// A pixel bound: NaN goes to `lo`, anything past the ends to the end.
int clampToInt(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (!(v <= hi)) return hi;
    return static_cast<int>(v);
}

double cross(const Corner& o, const Corner& a, const Corner& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<Corner>& polygon) {
    double sum = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// The pixels above the threshold, row after row, inside a w x h window.
struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> solid;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && solid[std::size_t(y) * w + x]; }
};

// The outline of the region of the first solid pixel, walked along pixel
// edges with the region on the right (y down): the corners where it turns,
// and, per row, the x of each vertical edge it crosses that row with.
struct Outline {
    std::vector<Corner> corners;
    std::vector<std::vector<int>> rowCrossings;
};

Outline traceOutline(const Mask& mask, int startX, int startY) {
    enum Dir { R, D, L, U };
    static constexpr int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    Outline out;
    out.rowCrossings.resize(mask.h);
    int x = startX, y = startY;
    Dir dir = R;  // the start's only exit: its pixel is the first solid one
    Dir previous = U;
    const std::size_t limit = 4 * (std::size_t(mask.w) + 1) * (std::size_t(mask.h) + 1);
    for (std::size_t step = 0; step < limit; ++step) {
        if (step > 0) {
            const bool tl = mask.at(x - 1, y - 1), tr = mask.at(x, y - 1);
            const bool bl = mask.at(x - 1, y), br = mask.at(x, y);
            if (x == startX && y == startY) break;
            if (tl && br && !tr && !bl)
                dir = previous == D ? L : R;  // diagonal pixels are not joined
            else if (tr && bl && !tl && !br)
                dir = previous == R ? D : U;
            else if (br && !tr)
                dir = R;
            else if (bl && !br)
                dir = D;
            else if (tl && !bl)
                dir = L;
            else
                dir = U;
        }
        if (dir != previous) out.corners.push_back({double(x), double(y)});
        if (dir == D) out.rowCrossings[y].push_back(x);
        if (dir == U) out.rowCrossings[y - 1].push_back(x);
        x += dx[dir];
        y += dy[dir];
        previous = dir;
    }
    // The walk ends where it began, heading right again: the start is a
    // corner only if it came in from another direction, which it always does.
    return out;
}

// Whether every solid pixel lies inside the outline (holes count as inside).
bool coversAll(const Mask& mask, Outline& outline) {
    for (int y = 0; y < mask.h; ++y) {
        std::vector<int>& crossings = outline.rowCrossings[y];
        std::sort(crossings.begin(), crossings.end());
        std::size_t k = 0;
        for (int x = 0; x < mask.w; ++x) {
            while (k < crossings.size() && crossings[k] <= x) ++k;
            if (mask.at(x, y) && k % 2 == 0) return false;
        }
    }
    return true;
}

double distanceToSegment(const Corner& p, const Corner& a, const Corner& b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double length2 = vx * vx + vy * vy;
    if (length2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    double t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// Keeps points[first] ... points[last] that lie further than epsilon from
// the chords (iteratively, so a long outline cannot exhaust the stack).
void simplifyChain(const std::vector<Corner>& points, std::size_t first, std::size_t last, double epsilon,
                   std::vector<bool>& keep) {
    std::vector<std::pair<std::size_t, std::size_t>> pending{{first, last}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        double farthest = -1;
        std::size_t index = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            double d = distanceToSegment(points[i % points.size()], points[a % points.size()],
                                         points[b % points.size()]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (index == a || farthest <= epsilon) continue;
        keep[index % points.size()] = true;
        pending.push_back({a, index});
        pending.push_back({index, b});
    }
}

// The closed outline with the points that matter: split at the point
// farthest from the first, each half simplified on its own.
std::vector<Corner> simplify(const std::vector<Corner>& points, double epsilon) {
    const std::size_t n = points.size();
    if (n <= 3) return points;
    std::size_t far = 0;
    double farthest = -1;
    for (std::size_t i = 1; i < n; ++i) {
        double d = std::hypot(points[i].x - points[0].x, points[i].y - points[0].y);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    simplifyChain(points, 0, far, epsilon, keep);
    simplifyChain(points, far, n, epsilon, keep);
    std::vector<Corner> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

bool insideTriangle(const Corner& p, const Corner& a, const Corner& b, const Corner& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon (y up): index triples into it.
// False when no ear is left to cut (the polygon crosses itself).
bool triangulate(const std::vector<Corner>& polygon, std::vector<uint32_t>& indices) {
    std::vector<uint32_t> ring(polygon.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint32_t>(i);
    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        if (misses > ring.size()) return false;
        const std::size_t n = ring.size();
        const uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        const Corner &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
        const double turn = cross(a, b, c);
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const uint32_t ip = ring[k];
            if (ip == ia || ip == ib || ip == ic) continue;
            const Corner& p = polygon[ip];
            if ((p.x == a.x && p.y == a.y) || (p.x == c.x && p.y == c.y)) continue;
            if (insideTriangle(p, a, b, c)) ear = false;
        }
        if (ear || turn == 0) {
            // A point on a straight line goes without a triangle.
            if (ear) indices.insert(indices.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            if (i >= ring.size()) i = 0;
        } else {
            ++misses;
            i = (i + 1) % n;
        }
    }
    if (cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0)
        indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
    return true;
}

double trianglesArea(const std::vector<Corner>& points, const std::vector<uint32_t>& indices) {
    double sum = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        sum += std::abs(cross(points[indices[t]], points[indices[t + 1]], points[indices[t + 2]])) / 2;
    return sum;
}

} // namespace

float PolygonInfo::getArea() const {
    double sum = 0;
    const auto& v = triangles.verts;
    for (std::size_t t = 0; t + 2 < triangles.indices.size(); t += 3) {
        uint32_t a = triangles.indices[t], b = triangles.indices[t + 1], c = triangles.indices[t + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        const Vec3 &p = v[a].vertices, &q = v[b].vertices, &r = v[c].vertices;
        sum += std::abs(double(q.x - p.x) * (r.y - p.y) - double(q.y - p.y) * (r.x - p.x)) / 2;
    }
    return static_cast<float>(sum);
}

AutoPolygon::AutoPolygon(const std::string& filename) : _filename(filename), _image(new Image()) {
    if (!_image->initWithImageFile(filename)) log("cocos2d: AutoPolygon: the image \"%s\" did not load", filename.c_str());
}

AutoPolygon::~AutoPolygon() { _image->release(); }

PolygonInfo AutoPolygon::generateTriangles(const Rect& rect, float epsilon, float threshold) const {
    PolygonInfo info;
    info.filename = _filename;
    info.rect = rect;
    const int imageW = _image->getWidth(), imageH = _image->getHeight();
    const unsigned char* data = _image->getDataLen() > 0 ? const_cast<Image*>(_image)->getData() : nullptr;
    if (!data || imageW <= 0 || imageH <= 0) return info;

    // The window of pixels, inside the image.
    const double scale = contentScaleFactor();
    int x0 = 0, y0 = 0, x1 = imageW, y1 = imageH;
    if (!rect.equals(Rect::ZERO)) {
        x0 = clampToInt(std::floor(double(rect.origin.x) * scale), 0, imageW);
        y0 = clampToInt(std::floor(double(rect.origin.y) * scale), 0, imageH);
        x1 = clampToInt(std::ceil((double(rect.origin.x) + rect.size.width) * scale), x0, imageW);
        y1 = clampToInt(std::ceil((double(rect.origin.y) + rect.size.height) * scale), y0, imageH);
    }
    info.rect = Rect(float(x0 / scale), float(y0 / scale), float((x1 - x0) / scale), float((y1 - y0) / scale));

    Mask mask;
    mask.w = x1 - x0;
    mask.h = y1 - y0;
    if (mask.w <= 0 || mask.h <= 0) return info;  // a window without pixels outlines nothing
    mask.solid.assign(std::size_t(mask.w) * mask.h, 0);
    std::size_t stride = 1, alphaAt = 0;
    bool opaque = false;
    switch (_image->getRenderFormat()) {
    case Texture2D::PixelFormat::RGBA8888: stride = 4, alphaAt = 3; break;
    case Texture2D::PixelFormat::AI88: stride = 2, alphaAt = 1; break;
    case Texture2D::PixelFormat::RGB888: stride = 3, opaque = true; break;
    default: stride = 1, opaque = true; break;
    }
    // Alpha above the threshold; a NaN threshold takes no pixel.
    const double limit = double(threshold) * 255.0;
    const bool any = opaque ? 255.0 > limit : true;
    int firstX = -1, firstY = -1;
    int minX = mask.w, minY = mask.h, maxX = -1, maxY = -1;
    for (int y = 0; y < mask.h && any; ++y) {
        const unsigned char* row = data + (std::size_t(y0 + y) * imageW + x0) * stride;
        unsigned char* out = &mask.solid[std::size_t(y) * mask.w];
        for (int x = 0; x < mask.w; ++x) {
            if (!opaque && !(row[std::size_t(x) * stride + alphaAt] > limit)) continue;
            out[x] = 1;
            if (firstX < 0) firstX = x, firstY = y;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (firstX < 0) return info;

    // Outline points, in pixels of the window: traced from its top-left
    // corner (y down), cut into triangles from its bottom-left one (y up).
    std::vector<Corner> polygon;
    std::vector<uint32_t> indices;
    Outline outline = traceOutline(mask, firstX, firstY);
    if (outline.corners.size() >= 3 && coversAll(mask, outline)) {
        double tolerance = std::isfinite(epsilon) && epsilon > 0 ? double(epsilon) * scale : 0.0;
        polygon = simplify(outline.corners, tolerance);
        while (polygon.size() > kMaxOutlinePoints) {
            tolerance = tolerance > 0 ? tolerance * 2 : 0.5;
            polygon = simplify(outline.corners, tolerance);
        }
        // y up, counter-clockwise.
        for (Corner& p : polygon) p.y = mask.h - p.y;
        if (signedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
        const double outlineArea = std::abs(signedArea(polygon));
        const bool cut = polygon.size() >= 3 && triangulate(polygon, indices) && outlineArea > 0 &&
                         std::abs(trianglesArea(polygon, indices) - outlineArea) <= 1e-6 * outlineArea + 1e-9;
        if (!cut) polygon.clear(), indices.clear();
    }
    if (polygon.empty()) {
        // The bounding box, y up, counter-clockwise.
        const double bottom = mask.h - (maxY + 1), top = mask.h - minY;
        polygon = {{double(minX), bottom}, {double(maxX + 1), bottom}, {double(maxX + 1), top}, {double(minX), top}};
        indices = {0, 1, 2, 0, 2, 3};
    }

    info.triangles.verts.reserve(polygon.size());
    for (const Corner& p : polygon) {
        V3F_C4B_T2F v;
        v.vertices = Vec3(float(p.x / scale), float(p.y / scale), 0);
        v.colors = Color4B(255, 255, 255, 255);
        v.texCoords = Tex2F(float((x0 + p.x) / imageW), float((y0 + mask.h - p.y) / imageH));
        info.triangles.verts.push_back(v);
    }
    info.triangles.indices = std::move(indices);
    return info;
}

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
    return AutoPolygon(filename).generateTriangles(rect, epsilon, threshold);
}

} // namespace cocos2d
