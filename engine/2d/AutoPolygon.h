#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/Rect.h"

namespace cocos2d {

class Image;

// Triangles that cover the drawn part of an image: what a sprite draws in
// place of its quad. Vertices are in points, from the bottom-left corner of
// `rect` (y up); texture coordinates are in the whole image (0 to 1, from its
// top-left corner, as its rows run). A plain value: copyable, no virtual
// functions.
class PolygonInfo {
public:
    struct Triangles {
        std::vector<V3F_C4B_T2F> verts;
        // Three a triangle, into verts.
        std::vector<uint32_t> indices;
    };

    // The rectangle of the image the triangles cover, in points.
    Rect rect;
    // The image file the triangles were made from.
    std::string filename;
    Triangles triangles;

    // The triangles' total area, in points squared.
    float getArea() const;
    unsigned int getTriaglesCount() const { return static_cast<unsigned int>(triangles.indices.size() / 3); }
    unsigned int getVertCount() const { return static_cast<unsigned int>(triangles.verts.size()); }
};

// Makes the polygon of an image file: the outline of its pixels whose alpha
// is above a threshold, simplified and cut into triangles.
class AutoPolygon {
public:
    // The image is decoded at once; one that does not load gives polygons
    // without triangles (and says so in one log line).
    explicit AutoPolygon(const std::string& filename);
    ~AutoPolygon();
    AutoPolygon(const AutoPolygon&) = delete;
    AutoPolygon& operator=(const AutoPolygon&) = delete;

    // The polygon of the pixels inside `rect` (in points; a zero rectangle is
    // the whole image) whose alpha is above `threshold` (0 to 1). The outline
    // of the region the first such pixel (in row order) belongs to is traced
    // along the pixels' edges, simplified so that no dropped point lies more
    // than `epsilon` points from it, and cut into triangles; where that
    // outline leaves out other such pixels, or cannot be cut, the bounding
    // box of all of them is the polygon (two triangles). No such pixel gives
    // no triangles.
    PolygonInfo generateTriangles(const Rect& rect = Rect::ZERO, float epsilon = 2.0f, float threshold = 0.05f) const;

    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO,
                                       float epsilon = 2.0f, float threshold = 0.05f);

private:
    std::string _filename;
    Image* _image = nullptr;
};

} // namespace cocos2d
