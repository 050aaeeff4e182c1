// The engine stand-in's value types: the math the bindings hand their work
// to, the variant value, and the reference-holding containers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/AutoreleasePool.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCScalars.h"
#include "base/CCString.h"
#include "base/Map.h"
#include "base/Types.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Geometry.h"

using namespace cocos2d;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Absolute tolerance per component, for results that pass through trigonometry, a square root or a
// division. Values built from small whole numbers are compared exactly instead.
constexpr float kMathTolerance = 1e-5f;

// The checks are non-fatal, so one wrong vector reports each component that is off. The failure
// points into this helper, so `what` has to tell the calls apart.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kMathTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kMathTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kMathTolerance) << what;
}

void expectNear(const Mat4& actual, const Mat4& expected, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kMathTolerance) << what << " [" << i << "]";
}

TEST(EngineMath, PointArithmetic) {
    Vec2 p(1, 2);
    EXPECT_EQ(p + Vec2(3, 4), Vec2(4, 6));
    EXPECT_EQ(p - Vec2(3, 4), Vec2(-2, -2));
    EXPECT_EQ(-p, Vec2(-1, -2));
    EXPECT_EQ(p * 2, Vec2(2, 4));
    // The two perpendiculars are quarter turns in opposite directions: (x, y) becomes (-y, x) here
    // and (y, -x) for getRPerp.
    EXPECT_EQ(p.getPerp(), Vec2(-2, 1));
    EXPECT_EQ(p.getRPerp(), Vec2(2, -1));
    EXPECT_EQ(p.getMidpoint(Vec2(3, 4)), Vec2(2, 3));
    EXPECT_EQ(Vec2(1, 0).cross(Vec2(0, 1)), 1);
    EXPECT_EQ(Vec2(1, 0).dot(Vec2(0, 1)), 0);
    EXPECT_EQ(Vec2(3, 4).getLength(), 5);
    EXPECT_EQ(Vec2(3, 4).getLengthSq(), 25);
    EXPECT_EQ(Vec2(0, 0).getDistance(Vec2(3, 4)), 5);
    // The dot product 2 over the squared length 1 scales (1, 0) to (2, 0).
    EXPECT_EQ(Vec2(2, 2).project(Vec2(1, 0)), Vec2(2, 0));
    // Rotating by the angle of (0, 1) is a quarter turn.
    EXPECT_EQ(Vec2(1, 0).rotate(Vec2(0, 1)), Vec2(0, 1));
    // Each axis is clamped on its own: 5 comes down to 2 and -5 goes up to 0.
    EXPECT_EQ(Vec2(5, -5).getClampPoint(Vec2(0, 0), Vec2(2, 2)), Vec2(2, 0));
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), kPi / 2, kMathTolerance);

    Vec2 n(3, 4);
    n.normalize();
    EXPECT_NEAR(n.x, 0.6f, kMathTolerance);
    EXPECT_NEAR(n.y, 0.8f, kMathTolerance);
    // Dividing by the length 0 would give NaN, which equals nothing, so normalize has to leave
    // this vector alone.
    Vec2 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec2::ZERO) << "a zero vector has no direction to keep";
    Vec2 turned(2, 1);
    // The turn is about the pivot (1, 1): the offset (1, 0) becomes (-1, 0), which lands on (0,
    // 1).
    turned.rotate(Vec2(1, 1), kPi);
    EXPECT_NEAR(turned.x, 0, kMathTolerance);
    EXPECT_NEAR(turned.y, 1, kMathTolerance);
}

TEST(EngineMath, Rectangles) {
    Rect r(0, 0, 10, 20);
    EXPECT_EQ(r.getMaxX(), 10);
    EXPECT_EQ(r.getMidY(), 10);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20))) << "edges are inside";
    EXPECT_FALSE(r.containsPoint(Vec2(10.5f, 5)));
    // The two share just the corner point (10, 20).
    EXPECT_TRUE(r.intersectsRect(Rect(10, 20, 5, 5))) << "touching rectangles intersect";
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
    // The union runs from the smaller minimum to the larger maximum: x from -5 to 10 and y from 0
    // to 35, hence a size of 15 by 35.
    EXPECT_EQ(r.unionWithRect(Rect(-5, 5, 3, 30)), Rect(-5, 0, 15, 35));
    // The nearest point of the rectangle is (10, 10), 2 away and within the radius of 2.5.
    EXPECT_TRUE(r.intersectsCircle(Vec2(12, 10), 2.5f));
    // Growing the rectangle by the radius would wrongly accept this centre, as 12 < 12.5 and 22 <
    // 22.5. The distance to the corner (10, 20) decides, about 2.83.
    EXPECT_FALSE(r.intersectsCircle(Vec2(12, 22), 2.5f)) << "the corner is sqrt(8) away";
    EXPECT_EQ(Rect::ZERO, Rect());
    EXPECT_EQ(Size(2, 3) * 2, Size(4, 6));
}

TEST(EngineMath, AffineTransforms) {
    // The translation added last acts on the point first: (1, 1) moves to (2, 2), then scales by 2
    // and 3 to (4, 6).
    AffineTransform t = AffineTransformTranslate(AffineTransformScale(AffineTransform::IDENTITY, 2, 3), 1, 1);
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 1), t), Vec2(4, 6));
    AffineTransform inverse = AffineTransformInvert(t);
    Vec2 back = PointApplyAffineTransform(Vec2(4, 6), inverse);
    EXPECT_NEAR(back.x, 1, kMathTolerance);
    EXPECT_NEAR(back.y, 1, kMathTolerance);
    // Concat applies the first transform, then the second.
    AffineTransform moveThenScale = AffineTransformConcat(AffineTransformTranslate(AffineTransform::IDENTITY, 1, 0),
                                                          AffineTransformScale(AffineTransform::IDENTITY, 2, 2));
    // Moving first gives (1, 0), then doubling gives (2, 0). The other order would end at (1, 0).
    EXPECT_EQ(PointApplyAffineTransform(Vec2(0, 0), moveThenScale), Vec2(2, 0));
    AffineTransform quarter = AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2);
    Vec2 rotated = PointApplyAffineTransform(Vec2(1, 0), quarter);
    EXPECT_NEAR(rotated.x, 0, kMathTolerance);
    // The absolute value leaves the direction of the turn open: (0, 1) and (0, -1) both pass.
    EXPECT_NEAR(std::fabs(rotated.y), 1, kMathTolerance);
    // The corners (0, 0) and (1, 1) go to (2, 3) and (4, 6), which leaves a size of 2 by 3.
    EXPECT_EQ(RectApplyAffineTransform(Rect(0, 0, 1, 1), t), Rect(2, 3, 2, 3));

    float gl[16];
    // The array starts uninitialised, so the conversion has to fill each entry that is read back
    // below, including those a 2D transform has no value for.
    CGAffineToGL(t, gl);
    AffineTransform fromGL;
    GLToCGAffine(gl, &fromGL);
    EXPECT_EQ(fromGL, t);
    EXPECT_EQ(PointApplyTransform(Vec2(1, 1), Mat4(gl)), Vec2(4, 6));
}

TEST(EngineMath, Matrices) {
    Mat4 translation, rotation, scale;
    Mat4::createTranslation(Vec3(1, 2, 3), &translation);
    Mat4::createRotationZ(kPi / 2, &rotation);
    Mat4::createScale(2, 2, 2, &scale);
    EXPECT_EQ(translation.m[12], 1) << "column-major: the translation is in the last column";
    EXPECT_EQ(translation * Mat4::IDENTITY, translation);

    // Points take the translation, vectors do not.
    Vec3 point(1, 0, 0), direction(1, 0, 0);
    translation.transformPoint(&point);
    translation.transformVector(&direction);
    EXPECT_EQ(point, Vec3(2, 2, 3));
    EXPECT_EQ(direction, Vec3(1, 0, 0));
    Vec4 homogeneous;
    // With w = 1 the vector takes the translation as a point does.
    translation.transformVector(Vec4(1, 0, 0, 1), &homogeneous);
    EXPECT_EQ(homogeneous, Vec4(2, 2, 3, 1));

    // T * R * S applies S first.
    Mat4 model = translation * rotation * scale;
    Vec3 p(1, 0, 0);
    // (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and moves by (1, 2, 3) to (1, 4, 3).
    model.transformPoint(&p);
    expectNear(p, Vec3(1, 4, 3), "T * R * S");

    Mat4 inverse = model.getInversed();
    expectNear(model * inverse, Mat4::IDENTITY, "M * M^-1");
    // The scale contributes 2 * 2 * 2 = 8; rotation and translation each contribute a factor of 1.
    EXPECT_NEAR(model.determinant(), 8, kMathTolerance);
    Mat4 singular = Mat4::ZERO;
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, Mat4::ZERO) << "left as it was";

    // The quaternion and axis-angle forms of a rotation agree.
    Mat4 fromQuaternion, fromAxis;
    Mat4::createRotation(Quaternion(Vec3(1, 1, 0), 0.7f), &fromQuaternion);
    Mat4::createRotation(Vec3(1, 1, 0), 0.7f, &fromAxis);
    expectNear(fromQuaternion, fromAxis, "rotation forms");
    // The axis (1, 1, 0) is not of unit length. If both forms forgot to normalise it they could
    // still agree with each other, but the product with the transpose would not be the identity.
    expectNear(fromQuaternion * fromQuaternion.getTransposed(), Mat4::IDENTITY, "rotations are orthonormal");

    Mat4 view;
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3::ZERO, Vec3::UNIT_Y, &view);
    Vec3 eye(0, 0, 10), target(0, 0, 0);
    view.transformPoint(&eye);
    view.transformPoint(&target);
    expectNear(eye, Vec3::ZERO, "the eye goes to the origin");
    // The view keeps distances: the target was 10 from the eye and still is.
    expectNear(target, Vec3(0, 0, -10), "the target lies ahead, down -z");

    Mat4 ortho;
    Mat4::createOrthographicOffCenter(0, 960, 0, 540, -1024, 1024, &ortho);
    Vec4 corner;
    // The top right corner of the 960 by 540 area maps to 1 on both axes: 2 * 960 / 960 - 1 = 1.
    // It needs w = 1 for the offset to count.
    ortho.transformVector(Vec4(960, 540, 0, 1), &corner);
    EXPECT_NEAR(corner.x, 1, kMathTolerance);
    EXPECT_NEAR(corner.y, 1, kMathTolerance);
}

TEST(EngineMath, Quaternions) {
    Quaternion quarterZ(Vec3::UNIT_Z, kPi / 2);
    expectNear(quarterZ * Vec3(1, 0, 0), Vec3(0, 1, 0), "a quarter turn about z");
    // q1 * q2 applies q2 first, as the matrices do.
    Quaternion quarterX(Vec3::UNIT_X, kPi / 2);
    Quaternion both = quarterZ * quarterX;
    Mat4 rz, rx, fromBoth;
    Mat4::createRotation(quarterZ, &rz);
    Mat4::createRotation(quarterX, &rx);
    Mat4::createRotation(both, &fromBoth);
    // Order matters here: (0, 1, 0) turns about x to (0, 0, 1), which the turn about z leaves
    // alone. Turning about z first would end at (-1, 0, 0).
    expectNear(fromBoth, rz * rx, "composition");
    // A default quaternion is the identity rotation, with w = 1, unlike Quaternion::ZERO below.
    EXPECT_EQ(Quaternion() * quarterZ, quarterZ);

    Quaternion inverse = quarterZ.getInversed();
    Quaternion identity = quarterZ * inverse;
    EXPECT_NEAR(identity.w, 1, kMathTolerance);
    EXPECT_NEAR(identity.z, 0, kMathTolerance);
    Vec3 axis;
    EXPECT_NEAR(quarterZ.toAxisAngle(&axis), kPi / 2, kMathTolerance);
    expectNear(axis, Vec3::UNIT_Z, "axis");

    Quaternion fromMatrix;
    Quaternion::createFromRotationMatrix(fromBoth, &fromMatrix);
    // A quaternion and its negative stand for the same rotation, so the round trip is compared as
    // matrices, where the sign cannot matter.
    Mat4 again;
    Mat4::createRotation(fromMatrix, &again);
    expectNear(again, fromBoth, "matrix -> quaternion -> matrix");

    Quaternion halfway;
    Quaternion::slerp(Quaternion(), quarterZ, 0.5f, &halfway);
    expectNear(halfway * Vec3(1, 0, 0), Vec3(std::cos(kPi / 4), std::sin(kPi / 4), 0), "slerp");
    EXPECT_EQ(Quaternion::ZERO, Quaternion(0, 0, 0, 0));
}

TEST(EngineMath, BoundingBoxesAndRays) {
    AABB box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    OBB obb(box);
    Vec3 corners[8];
    obb.getCorners(corners);
    Vec3 boxCorners[8];
    box.getCorners(boxCorners);
    // Corners are compared index by index, so both box types must list them in the same order.
    for (int i = 0; i < 8; ++i) expectNear(corners[i], boxCorners[i], "same corner order");
    expectNear(corners[0], Vec3(-1, 1, 1), "left top front first");

    OBB far(AABB(Vec3(3, 3, 3), Vec3(4, 4, 4)));
    EXPECT_TRUE(obb.intersects(obb));
    EXPECT_FALSE(obb.intersects(far));
    // A box turned 45 degrees about z reaches sqrt(2) along x.
    OBB turned;
    float s = std::sqrt(0.5f);
    // The axes have unit length, and the near corner lies at 2.3 - 1.414 = 0.886, inside the other
    // box's face at x = 1. Without the turn it would stop at 1.3 and miss.
    turned.set(Vec3(2.3f, 0, 0), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3::UNIT_Z, Vec3(1, 1, 1));
    EXPECT_TRUE(obb.intersects(turned));
    // Moved out to 2.5, the corner lies at 1.086, just past the face. The box keeps this place for
    // the ray check further down.
    turned.set(Vec3(2.5f, 0, 0), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3::UNIT_Z, Vec3(1, 1, 1));
    EXPECT_FALSE(obb.intersects(turned));
    // z = 1 lies on a face, and the boundary counts as inside.
    EXPECT_TRUE(obb.containPoint(Vec3(0.5f, -0.5f, 1)));

    float distance = -1;
    Ray ray(Vec3(0, 0, 10), Vec3(0, 0, -3));
    EXPECT_EQ(ray._direction, Vec3(0, 0, -1)) << "normalised";
    EXPECT_TRUE(ray.intersects(obb, &distance));
    // From z = 10 to the face at z = 1. The distance is in world units because the direction was
    // normalised; along the raw (0, 0, -3) it would come out as 3.
    EXPECT_NEAR(distance, 9, kMathTolerance);
    EXPECT_FALSE(Ray(Vec3(0, 0, 10), Vec3(0, 0, 1)).intersects(obb)) << "the box is behind";
    EXPECT_FALSE(Ray(Vec3(5, 0, 10), Vec3(0, 0, -1)).intersects(box));
    EXPECT_TRUE(Ray(Vec3(2.3f, 0, 10), Vec3(0, 0, -1)).intersects(turned));

    // A box fitted around points of a turned box finds its axes.
    Vec3 points[8];
    OBB source;
    // Three different half-sizes, so that no two axes of the box are interchangeable.
    source.set(Vec3(1, 2, 3), Vec3(s, s, 0), Vec3(-s, s, 0), Vec3::UNIT_Z, Vec3(3, 1, 0.5f));
    source.getCorners(points);
    OBB fitted(points, 8);
    expectNear(fitted._center, Vec3(1, 2, 3), "fitted centre");
    float extents[3] = {fitted._extents.x, fitted._extents.y, fitted._extents.z};
    // The fit may name the axes in another order, so the half-sizes are sorted before they are
    // compared.
    std::sort(extents, extents + 3);
    EXPECT_NEAR(extents[0], 0.5f, 1e-4f);
    EXPECT_NEAR(extents[1], 1, 1e-4f);
    EXPECT_NEAR(extents[2], 3, 1e-4f);
}

TEST(EngineValues, ColoursAndConstants) {
    EXPECT_EQ(Color4F(Color4B(255, 0, 51, 255)), Color4F(1, 0, 0.2f, 1));
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(Color4B(Color4F(1, 0.5f, 0, 1)), Color4B(255, 127, 0, 255));
    // Out of range and NaN clamp rather than wrap.
    EXPECT_EQ(Color4B(Color4F(2, -1, NAN, 1e9f)), Color4B(255, 0, 0, 255));
    EXPECT_EQ(Color3B(Color4F(-0.5f, 1.5f, INFINITY, 1)), Color3B(0, 255, 255));
    EXPECT_EQ(Color3B(Color4B::ORANGE), Color3B::ORANGE);
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc{1, 0x0303}));
    FontDefinition font;
    EXPECT_EQ(font._fontFillColor, Color3B::WHITE);
    EXPECT_FALSE(font._shadow._shadowEnabled);
    EXPECT_FALSE(font._stroke._strokeEnabled);
}

TEST(EngineValues, VariantValues) {
    struct Row {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    // Numbers lose their fraction as int, and a double prints 16 decimals where a float prints 7.
    // Text is read up to the first character that is no digit, so "12abc" gives 12, and "false" is
    // false although it is not empty. A container reads as zero, false and empty text.
    const Row rows[] = {
        {Value(), 0, 0, false, ""},
        {Value(7), 7, 7, true, "7"},
        {Value(2.5), 2, 2.5, true, "2.5000000000000000"},
        {Value(0.5f), 0, 0.5, true, "0.5000000"},
        {Value(true), 1, 1, true, "true"},
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value("false"), 0, 0, false, "false"},
        {Value(static_cast<unsigned char>(200)), 200, 200, true, "200"},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.asInt(), row.asInt) << row.value.getDescription();
        EXPECT_EQ(row.value.asDouble(), row.asDouble) << row.value.getDescription();
        EXPECT_EQ(row.value.asBool(), row.asBool) << row.value.getDescription();
        EXPECT_EQ(row.value.asString(), row.asString) << row.value.getDescription();
    }

    // Containers are deep copies; assigning a value its own element is safe.
    Value tree(ValueMap{{"list", Value(ValueVector{Value("a"), Value(ValueMap{{"k", Value(1)}})})}});
    Value copy = tree;
    // The accessors return references, so the push changes the list inside `copy` itself, which
    // now has three elements.
    copy.asValueMap()["list"].asValueVector().push_back(Value(2));
    EXPECT_EQ(tree.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_NE(copy, tree);
    Value self = tree;
    // The source lives inside the map that this assignment discards, so it has to be copied out
    // before the old content goes.
    self = self.asValueMap().at("list");
    EXPECT_EQ(self.getType(), Value::Type::VECTOR);
    EXPECT_EQ(self.asValueVector()[0], Value("a"));
    self = self.asValueVector()[0];
    EXPECT_EQ(self, Value("a"));
    Value moved = std::move(copy);
    // A moved-from Value is null, a firmer promise than the unspecified state the standard library
    // leaves its own types in.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.getType(), Value::Type::MAP);
    // The same hazard with a move: the list is taken out of the map it replaces. Its three
    // elements show that the push above came along.
    moved = std::move(moved.asValueMap()["list"]);
    EXPECT_EQ(moved.getType(), Value::Type::VECTOR);
    EXPECT_EQ(moved.asValueVector().size(), 3u);
    EXPECT_TRUE(Value::Null.isNull());
    const Value& constant = Value::Null;
    EXPECT_TRUE(constant.asValueMap().empty()) << "a value of another type reads as an empty container";
}

// Each element gains a reference while a container holds it.
TEST(EngineValues, ContainersHoldReferences) {
    struct Counted : Ref {};
    // A new object starts with a count of 1, held by the test until the releases at the end. A
    // count of 1 below therefore means that no container holds it.
    auto* a = new Counted();
    auto* b = new Counted();
    {
        Vector<Counted*> vector;
        vector.pushBack(a);
        vector.pushBack(b);
        vector.pushBack(a);
        vector.pushBack(nullptr);
        // Four pushes leave three elements, as the null is not stored. Duplicates are, and each
        // takes its own reference: 1 + 2 = 3 for a.
        EXPECT_EQ(vector.size(), 3);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(vector.getIndex(b), 1);
        EXPECT_EQ(vector.at(7), nullptr) << "out of range";
        // With true, both occurrences of a go, not just the first.
        vector.eraseObject(a, true);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        vector.insert(0, a);
        // An index past the end is refused rather than moved to the end, so the size stays 2.
        vector.insert(9, a);
        EXPECT_EQ(vector.size(), 2);
        // The copy shares the objects but takes references of its own: b has the test's, the
        // vector's and the copy's.
        Vector<Counted*> copy(vector);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        EXPECT_TRUE(copy == vector);
        // Replacing lets go of b in the copy alone; the original vector still holds it.
        copy.replace(1, a);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        vector.erase(5);
        vector.swap(0, 1);
        EXPECT_EQ(vector.front(), b);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    {
        Map<std::string, Counted*> map;
        map.insert("a", a);
        map.insert("a", b);  // replaces and lets go of a
        map.insert("b", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        EXPECT_EQ(map.at("missing"), nullptr);
        // The reverse lookup returns each key that holds b, here "a" and "b".
        EXPECT_EQ(map.keys(b).size(), 2u);
        map.erase("a");
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    EXPECT_EQ(b->getReferenceCount(), 1u);

    // A pool of its own collects the objects autoreleased below, so that the pop can destroy them
    // before the last counts are checked.
    PoolManager::getInstance()->push();
    {
        __Array* array = __Array::create();
        // create() hands its reference to the pool. This one belongs to the test and is matched by
        // the release before the pop.
        array->retain();
        array->addObject(a);
        array->addObject(b);
        array->addObject(a);
        // Refused like the vector's insert past the end, so the count stays 3.
        array->insertObject(b, 99);
        EXPECT_EQ(array->count(), 3);
        EXPECT_EQ(array->getObjectAtIndex(-1), nullptr);
        // Both entries of a go, which leaves only b.
        array->removeObject(a);
        EXPECT_EQ(array->count(), 1);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        array->addObject(array);  // holds itself; removing everything breaks the loop
        array->removeAllObjects();

        __Dictionary* dict = __Dictionary::create();
        dict->retain();
        // The first key fixes the kind for the whole dictionary, here text.
        dict->setObject(a, "z");
        dict->setObject(b, "a");
        dict->setObject(b, intptr_t{3});  // the other kind of key is refused
        dict->setObject(a, "a");          // replaces b
        EXPECT_EQ(dict->count(), 2u);
        EXPECT_EQ(dict->objectForKey("a"), a);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        std::string order;
        for (const DictElement* element : *dict) order += element->getStrKey();
        // Iteration follows the order of insertion, not of the alphabet, and replacing the value
        // of "a" kept its place.
        EXPECT_EQ(order, "za");
        __Array* keys = dict->allKeys();
        EXPECT_EQ(static_cast<__String*>(keys->getObjectAtIndex(1))->getString(), "a");
        dict->removeObjectForKey("z");
        EXPECT_EQ(dict->count(), 1u);
        // This gives back only the test's own reference. The dictionary still holds a until the
        // pop drops the last reference to it.
        array->release();
        dict->release();
        PoolManager::getInstance()->pop();  // lets go of the autoreleased objects
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // The test's own references are the last ones, so these two calls destroy the objects.
    a->release();
    b->release();
}

}  // namespace
