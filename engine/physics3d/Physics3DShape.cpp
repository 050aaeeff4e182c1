/*
 * Builds Bullet collision shapes from sizes, point lists and height grids, one per object. Each
 * create function wraps the init of the same kind; an init checks its input, allocates the Bullet
 * shape and ends in adopt, which stores it with its kind. A set _btShape marks the object as
 * taken, so a further init returns false. Mesh and height-field shapes read from buffers the
 * object owns, which have to be filled before the Bullet shape is made and outlive it.
 */
#include "physics3d/Physics3DShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstring>

#include "physics3d/Physics3DConvert.h"

namespace cocos2d {

using physics3d::accepted;
using physics3d::toBt;

namespace {

constexpr char kShape[] = "Physics3DShape";

// Whether every point or height of a list is finite; one log line when not.
template <class T>
bool allAccepted(const char* call, const T* values, long long count) {
    // An empty list passes, so callers that need at least one value test the count themselves.
    for (long long i = 0; i < count; ++i)
        if (!accepted(kShape, call, values[i])) return false;
    return true;
}

// The init comes as a callable that gets the new shape and returns whether it succeeded.
template <typename Init>
Physics3DShape* createShape(Init init) {
    return createAutoreleased<Physics3DShape>(init);
}

}  // namespace

Physics3DShape* Physics3DShape::createBox(const Vec3& extent) {
    return createShape([&](Physics3DShape* s) { return s->initBox(extent); });
}
Physics3DShape* Physics3DShape::createSphere(float radius) {
    return createShape([&](Physics3DShape* s) { return s->initSphere(radius); });
}
Physics3DShape* Physics3DShape::createCylinder(float radius, float height) {
    return createShape([&](Physics3DShape* s) { return s->initCylinder(radius, height); });
}
Physics3DShape* Physics3DShape::createCapsule(float radius, float height) {
    return createShape([&](Physics3DShape* s) { return s->initCapsule(radius, height); });
}
Physics3DShape* Physics3DShape::createConvexHull(const Vec3* points, int numPoints) {
    return createShape([&](Physics3DShape* s) { return s->initConvexHull(points, numPoints); });
}
Physics3DShape* Physics3DShape::createMesh(const Vec3* triangles, int numPoints) {
    return createShape([&](Physics3DShape* s) { return s->initMesh(triangles, numPoints); });
}
Physics3DShape* Physics3DShape::createHeightfield(int heightStickWidth, int heightStickLength,
                                                  const void* heightfieldData, float heightScale, float minHeight,
                                                  float maxHeight, bool useFloatDatas, bool flipQuadEdges,
                                                  bool useDiamondSubdivision) {
    return createShape([&](Physics3DShape* s) {
        return s->initHeightfield(heightStickWidth, heightStickLength, heightfieldData, heightScale, minHeight,
                                  maxHeight, useFloatDatas, flipQuadEdges, useDiamondSubdivision);
    });
}

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
Physics3DShape::Physics3DShape() = default;
// The Bullet shape goes before the data it reads.
Physics3DShape::~Physics3DShape() { _btShape.reset(); }

// Takes ownership of the shape. Called only once all checks have passed, so a refused init leaves
// the kind UNKNOWN.
bool Physics3DShape::adopt(ShapeType type, btCollisionShape* shape) {
    _btShape.reset(shape);
    _shapeType = type;
    return true;
}

bool Physics3DShape::initBox(const Vec3& extent) {
    if (_btShape || !accepted(kShape, __func__, extent)) return false;
    // Bullet takes half extents: a full size of (2, 4, 6) becomes (1, 2, 3).
    return adopt(ShapeType::BOX, new btBoxShape(toBt(extent) * 0.5f));
}

bool Physics3DShape::initSphere(float radius) {
    if (_btShape || !accepted(kShape, __func__, radius)) return false;
    return adopt(ShapeType::SPHERE, new btSphereShape(radius));
}

bool Physics3DShape::initCylinder(float radius, float height) {
    if (_btShape || !accepted(kShape, __func__, radius, height)) return false;
    // Half extents again, with the radius on X and Z: radius 1 and height 4 give (1, 2, 1).
    return adopt(ShapeType::CYLINDER, new btCylinderShape(btVector3(radius, height * 0.5f, radius)));
}

bool Physics3DShape::initCapsule(float radius, float height) {
    if (_btShape || !accepted(kShape, __func__, radius, height)) return false;
    // Not halved: Bullet takes the whole distance between the cap centres, so radius 1 and height
    // 2 stand 4 high.
    return adopt(ShapeType::CAPSULE, new btCapsuleShape(radius, height));
}

bool Physics3DShape::initConvexHull(const Vec3* points, int numPoints) {
    if (_btShape || !points || numPoints <= 0 || !allAccepted(__func__, points, numPoints)) return false;
    // Bullet copies the points.
    auto* hull = new btConvexHullShape();
    // The false puts off the bounds update, which then runs once after the last point instead of
    // once per point.
    for (int i = 0; i < numPoints; ++i) hull->addPoint(toBt(points[i]), false);
    hull->recalcLocalAabb();
    return adopt(ShapeType::CONVEX, hull);
}

bool Physics3DShape::initMesh(const Vec3* triangles, int numPoints) {
    // Only points that form whole triangles are checked: of 8 points the first 6, so a NaN in the
    // last two refuses nothing.
    if (_btShape || !triangles || numPoints < 3 || !allAccepted(__func__, triangles, numPoints - numPoints % 3))
        return false;
    _triangles = std::make_unique<btTriangleMesh>();
    for (int i = 0; i + 2 < numPoints; i += 3)
        _triangles->addTriangle(toBt(triangles[i]), toBt(triangles[i + 1]), toBt(triangles[i + 2]));
    // Bullet builds its bounding tree in this constructor, so every triangle must have been added
    // by now.
    return adopt(ShapeType::MESH, new btBvhTriangleMeshShape(_triangles.get(), true));
}

bool Physics3DShape::initHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                     float heightScale, float minHeight, float maxHeight, bool useFloatDatas,
                                     bool flipQuadEdges, bool useDiamondSubdivision) {
    constexpr long long kMaxHeights = 1LL << 24;
    // Written as a negated <= so that a NaN limit is refused too.
    if (_btShape || !heightfieldData || heightStickWidth < 2 || heightStickLength < 2 || !(minHeight <= maxHeight))
        return false;
    // Widened before multiplying: 65536 x 65536 would overflow an int.
    const long long count = static_cast<long long>(heightStickWidth) * heightStickLength;
    if (count > kMaxHeights || !accepted(kShape, __func__, heightScale, minHeight, maxHeight)) return false;
    const void* data;
    if (useFloatDatas) {
        _floatHeights.resize(count);
        // Copied before the check, so the floats are read from aligned storage whatever the
        // caller's pointer is aligned to.
        std::memcpy(_floatHeights.data(), heightfieldData, count * sizeof(float));
        if (!allAccepted(__func__, _floatHeights.data(), count)) {
            _floatHeights.clear();
            return false;
        }
        data = _floatHeights.data();
    } else {
        _byteHeights.resize(count);
        std::memcpy(_byteHeights.data(), heightfieldData, count);
        data = _byteHeights.data();
    }
    // The 1 makes Y the up axis. Bullet centres the field between the two limits: with 0 and 10, a
    // height of 5 lies at local Y 0.
    auto* field = new btHeightfieldTerrainShape(heightStickWidth, heightStickLength, data, heightScale, minHeight,
                                                maxHeight, 1, useFloatDatas ? PHY_FLOAT : PHY_UCHAR, flipQuadEdges);
    field->setUseDiamondSubdivision(useDiamondSubdivision);
    return adopt(ShapeType::HEIGHT_FIELD, field);
}

}  // namespace cocos2d
