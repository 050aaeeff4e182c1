#pragma once

#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Vec3.h"

class btCollisionShape;
class btTriangleMesh;

namespace cocos2d {

// A collision shape for rigid bodies, backed by a Bullet shape. A shape made
// by the default constructor has no kind until one of the init functions
// succeeds; an init on a shape that has a kind already is refused, as is one
// given a size, point or height that is not finite as a 32-bit float (one log
// line). Points and heights are copied: the caller's buffers may go once the
// call returns.
class Physics3DShape : public Ref {
public:
    enum class ShapeType { UNKNOWN = 0, BOX, SPHERE, CYLINDER, CAPSULE, CONVEX, MESH, HEIGHT_FIELD, COMPOUND };

    // Null where the init of the same kind refuses.
    static Physics3DShape* createBox(const Vec3& extent);
    static Physics3DShape* createSphere(float radius);
    static Physics3DShape* createCylinder(float radius, float height);
    static Physics3DShape* createCapsule(float radius, float height);
    static Physics3DShape* createConvexHull(const Vec3* points, int numPoints);
    static Physics3DShape* createMesh(const Vec3* triangles, int numPoints);
    static Physics3DShape* createHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                             float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                                             bool flipQuadEdges, bool useDiamondSubdivision = false);

    Physics3DShape();
    ~Physics3DShape() override;

    // A box of that full size (edges along the axes), centred on the origin.
    bool initBox(const Vec3& extent);
    bool initSphere(float radius);
    // Upright along Y: `height` is the full height.
    bool initCylinder(float radius, float height);
    // Upright along Y: `height` is the height of the middle part, without the caps.
    bool initCapsule(float radius, float height);
    // The hull of `numPoints` points; refused for none or a null list.
    bool initConvexHull(const Vec3* points, int numPoints);
    // A static triangle mesh: `numPoints` points, every three one triangle
    // (a last one or two points that make no triangle are ignored); refused
    // without a whole triangle.
    bool initMesh(const Vec3* triangles, int numPoints);
    // A grid of width x length heights along X and Z, Y up, one after another
    // row by row: 32-bit floats with `useFloatDatas`, else bytes times
    // `heightScale`. Refused under 2 x 2, above 2^24 heights, for null data or
    // for minHeight above maxHeight.
    bool initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData, float heightScale,
                         float minHeight, float maxHeight, bool useFloatDatas, bool flipQuadEdges,
                         bool useDiamondSubdivision = false);

    virtual ShapeType getShapeType() const { return _shapeType; }
    // Null until initialised.
    btCollisionShape* getbtShape() const { return _btShape.get(); }

private:
    bool adopt(ShapeType type, btCollisionShape* shape);

    ShapeType _shapeType = ShapeType::UNKNOWN;
    std::unique_ptr<btCollisionShape> _btShape;
    // What a mesh or height-field shape reads from while it lives.
    std::unique_ptr<btTriangleMesh> _triangles;
    std::vector<float> _floatHeights;
    std::vector<unsigned char> _byteHeights;
};

}  // namespace cocos2d
