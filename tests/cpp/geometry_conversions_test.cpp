// Geometry, colour and font conversions: each row is a script expression and
// what the conversion must make of it, then the objects made for scripts.
#include <js/Realm.h>

#include <cmath>
#include <functional>
#include <limits>

#include "conversion_test_fixture.h"

using namespace cocos2d;

namespace {

// What a missing property becomes as a number: it reads as undefined, and undefined converts to
// NaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// What the opacity and font size conversions give for a value that is not a number, such as 'x' or
// undefined.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// NaN equals NaN here: several rows expect a NaN component.
void expectSame(float actual, float expected, const std::string& where) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << where << ": expected NaN, got " << actual;
    else
        EXPECT_FLOAT_EQ(actual, expected) << where;
}

// Runs one converter on one script value and hands back both its verdict and its output. Tests
// seed `initial` with a value their accepted rows do not produce, such as 7 or 9, so a refused
// conversion that still wrote something shows up in the comparison.
class GeometryConversionFixture : public ValueConversionTest {
protected:
    // Converts the value of `expression`; the result stays `initial` unless
    // the conversion writes it.
    template <typename T, typename F>
    std::pair<bool, T> convert(const std::string& expression, F convert, T initial = T()) {
        // Rooted because reading the value can run script and collect garbage; the root is updated
        // when the object moves.
        JS::RootedValue v(cx());
        input(expression, &v);
        T result = initial;
        bool ok = convert(cx(), v, &result);
        return {ok, result};
    }
};

// The tables run once per GC mode.
using GeometryConversionTest = UnderEachGcMode<GeometryConversionFixture>;
// The TEST_P bodies of this suite run only through this instantiation, once for each mode in
// allGcModes().
INSTANTIATE_TEST_SUITE_P(GcModes, GeometryConversionTest, allGcModes(), gcModeName);

// `a` and `b` are the two components expected afterwards. For a refused row they are the 7s the
// caller passed in.
struct Row2 {
    const char* expression;
    bool ok;
    float a, b;
};

// The converters differ in strictness. jsval_to_Vec2 and jsval_to_Tex2F refuse a NaN component and
// write nothing, while jsval_to_Point and jsval_to_Size let NaN through and refuse null.
// jsval_to_CCPoint takes numbers and strings as well. Swapping one converter for another therefore
// changes what scripts may pass.
TEST_P(GeometryConversionTest, PointsSizesAndTextureCoordinates) {
    // Components convert as script numbers do: '3' gives 3, null gives 0, true gives 1 and an
    // object goes through its valueOf. 'a' gives NaN, which refuses the whole point, so even a
    // valid y is not written.
    const Row2 vec2[] = {
        {"{x: 1, y: 2}", true, 1, 2},
        {"{x: 1}", false, 7, 7},
        {"{x: '3', y: null}", true, 3, 0},
        {"{x: NaN, y: 0}", false, 7, 7},
        {"{x: {valueOf: function () { return 4; }}, y: true}", true, 4, 1},
        {"{x: 'a', y: 1}", false, 7, 7},
        {"null", false, 7, 7},
        {"5", false, 7, 7},
        {"'1,2'", false, 7, 7},
    };
    for (const auto& row : vec2) {
        auto [ok, p] = convert(row.expression, jsval_to_Vec2, Vec2(7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(p.x, row.a, row.expression);
        expectSame(p.y, row.b, row.expression);
        // A refusal is told by the return value alone; a pending exception here would surface in
        // some later script call.
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << row.expression;
    }
    const Row2 point[] = {
        {"{x: 1}", true, 1, kNaN},
        {"{}", true, kNaN, kNaN},
        {"{x: -2.5, y: '8'}", true, -2.5f, 8},
        {"null", false, 7, 7},
        {"7", false, 7, 7},
    };
    for (const auto& row : point) {
        auto [ok, p] = convert(row.expression, jsval_to_Point, Vec2(7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(p.x, row.a, row.expression);
        expectSame(p.y, row.b, row.expression);
    }
    // Primitives read through their wrapper objects, whose x and y are missing.
    const Row2 ccpoint[] = {{"{x: 2, y: 3}", true, 2, 3}, {"7", true, kNaN, kNaN}, {"'text'", true, kNaN, kNaN}};
    for (const auto& row : ccpoint) {
        auto [ok, p] = convert(row.expression, jsval_to_CCPoint, Vec2(7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(p.x, row.a, row.expression);
        expectSame(p.y, row.b, row.expression);
    }
    // Any object will do, even one with neither property: {x: 1, y: 2} succeeds with both sides
    // NaN.
    const Row2 size[] = {
        {"{width: 2}", true, 2, kNaN},
        {"{width: '3', height: 4}", true, 3, 4},
        {"{x: 1, y: 2}", true, kNaN, kNaN},
        {"null", false, 7, 7},
    };
    for (const auto& row : size) {
        auto [ok, s] = convert(row.expression, jsval_to_Size, Size(7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(s.width, row.a, row.expression);
        expectSame(s.height, row.b, row.expression);
    }
    // Texture coordinates are stored as u and v but read from x and y, so {u: 1, v: 1} counts as
    // two missing components.
    const Row2 tex[] = {{"{x: 0.25, y: 0.75}", true, 0.25f, 0.75f}, {"{x: 1}", false, 7, 7}, {"{u: 1, v: 1}", false, 7, 7}};
    for (const auto& row : tex) {
        auto [ok, t] = convert(row.expression, jsval_to_Tex2F, Tex2F(7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(t.u, row.a, row.expression);
        expectSame(t.v, row.b, row.expression);
    }
}

// jsval_to_CCPoint is loud where jsval_to_Vec2 is quiet: null and undefined are logged and also
// raise an exception, and the output still keeps the caller's 7s.
TEST_P(GeometryConversionTest, CCPointReportsNullAndUndefined) {
    for (const char* expression : {"null", "undefined"}) {
        testing::internal::CaptureStdout();
        auto [ok, p] = convert(expression, jsval_to_CCPoint, Vec2(7, 7));
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok) << expression;
        EXPECT_EQ(p, Vec2(7, 7));
        EXPECT_NE(logged.find("jsb: ERROR: File js_manual_conversions: Line: "), std::string::npos) << logged;
        EXPECT_NE(logged.find("Function: jsval_to_CCPoint"), std::string::npos) << logged;
        EXPECT_EQ(takeException(), "Not a valid JS object") << expression;
    }
}

// Rectangles follow the lenient rule, where missing parts become NaN; the vector and quaternion
// conversions need all their components to be numbers.
TEST_P(GeometryConversionTest, RectanglesVectorsAndQuaternions) {
    struct Row4 {
        const char* expression;
        bool ok;
        float a, b, c, d;
    };
    // A rectangle is read from x, y, width and height directly. The nested origin and size form
    // has none of these, so it is accepted with four NaNs rather than refused.
    const Row4 rects[] = {
        {"{x: 1, y: 2, width: 3, height: 4}", true, 1, 2, 3, 4},
        {"{x: 1}", true, 1, kNaN, kNaN, kNaN},
        {"{origin: {x: 1, y: 2}, size: {width: 3, height: 4}}", true, kNaN, kNaN, kNaN, kNaN},
        {"undefined", false, 7, 7, 7, 7},
    };
    for (const auto& row : rects) {
        auto [ok, r] = convert(row.expression, jsval_to_Rect, Rect(7, 7, 7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        expectSame(r.origin.x, row.a, row.expression);
        expectSame(r.origin.y, row.b, row.expression);
        expectSame(r.size.width, row.c, row.expression);
        expectSame(r.size.height, row.d, row.expression);
    }
    const Row4 vec4[] = {
        {"{x: 1, y: 2, z: 3, w: 4}", true, 1, 2, 3, 4},
        {"{x: 1, y: 2, z: 3}", false, 7, 7, 7, 7},
        {"{x: '1', y: null, z: false, w: true}", true, 1, 0, 0, 1},
    };
    for (const auto& row : vec4) {
        auto [ok, v] = convert(row.expression, jsval_to_Vec4, Vec4(7, 7, 7, 7));
        EXPECT_EQ(ok, row.ok) << row.expression;
        // Exact comparison works for these rows because NaN is refused: the output is either the
        // given numbers or the initial 7s.
        EXPECT_EQ(v, Vec4(row.a, row.b, row.c, row.d)) << row.expression;
        // The same rows serve both types, as a quaternion is read from the same four names under
        // the same rule.
        auto [qok, q] = convert(row.expression, jsval_to_Quaternion, Quaternion(7, 7, 7, 7));
        EXPECT_EQ(qok, row.ok) << row.expression;
        EXPECT_EQ(q, Quaternion(row.a, row.b, row.c, row.d)) << row.expression;
    }
    auto [ok, v3] = convert("{x: 1, y: 2, z: 3}", jsval_to_Vec3, Vec3(7, 7, 7));
    EXPECT_TRUE(ok);
    EXPECT_EQ(v3, Vec3(1, 2, 3));
    // The bindings from the first call are assigned again through std::tie. The 7s are passed in
    // afresh, so the check below shows that the valid x and y were not written either.
    std::tie(ok, v3) = convert("{x: 1, y: 2}", jsval_to_Vec3, Vec3(7, 7, 7));
    EXPECT_FALSE(ok);
    EXPECT_EQ(v3, Vec3(7, 7, 7));
}

// A colour component is cut to a whole number and keeps its low eight bits: 300 becomes 300 - 256
// = 44, -1 becomes 255 and 12.7 becomes 12. NaN and infinity become 0, so a missing component is 0
// and an array, which has no r, g or b, gives black.
TEST_P(GeometryConversionTest, ColourBytesWrapWithoutClamping) {
    struct Row {
        const char* expression;
        bool ok;
        int r, g, b, a;
    };
    // `a` has no meaning in these rows, as Color3B has no alpha; it is 0 only to fill the struct.
    const Row color3b[] = {
        {"{r: 300, g: -1, b: 12.7}", true, 44, 255, 12, 0},
        {"{r: 255}", true, 255, 0, 0, 0},
        {"{r: 255.9, g: 256, b: '16'}", true, 255, 0, 16, 0},
        {"{r: Infinity, g: -0.5, b: 1e10}", true, 0, 0, 0, 0},
        {"null", false, 9, 9, 9, 0},
        {"[1, 2, 3]", true, 0, 0, 0, 0},
    };
    for (const auto& row : color3b) {
        auto [ok, c] = convert(row.expression, jsval_to_Color3B, Color3B(9, 9, 9));
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(c, Color3B(row.r, row.g, row.b)) << row.expression;
    }
    // Alpha wraps like the other bytes, 511 - 256 = 255, and a missing alpha gives 0, a fully
    // transparent colour, not an opaque one.
    const Row color4b[] = {
        {"{r: 1, g: 2, b: 3, a: 511}", true, 1, 2, 3, 255},
        {"{r: 1, g: 2, b: 3}", true, 1, 2, 3, 0},
        {"'red'", false, 9, 9, 9, 9},
    };
    for (const auto& row : color4b) {
        auto [ok, c] = convert(row.expression, jsval_to_Color4B, Color4B(9, 9, 9, 9));
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(c, Color4B(row.r, row.g, row.b, row.a)) << row.expression;
    }

    // Float colours divide each component by 255 with no clamping: 510 / 255 = 2, 51 / 255 = 0.2
    // and -255 / 255 = -1. Unlike the byte colours, a missing component stays NaN and the
    // conversion still succeeds.
    auto [ok, f] = convert("{r: 255, g: 0, b: 0, a: 510}", jsval_to_Color4F, Color4F());
    EXPECT_TRUE(ok);
    EXPECT_EQ(f, Color4F(1, 0, 0, 2));
    std::tie(ok, f) = convert("{r: 51, g: -255}", jsval_to_Color4F, Color4F());
    EXPECT_TRUE(ok);
    expectSame(f.r, 0.2f, "r");
    expectSame(f.g, -1, "g");
    expectSame(f.b, kNaN, "b");

    // The way back multiplies by 255 and cuts off the fraction: 0.5 gives 127.5 and so 127, 0.999
    // gives 254.7 and so 254. A float colour can therefore lose a little on a round trip.
    JS::RootedValue out(cx(), Color4F_to_jsval(cx(), Color4F(1, 0.5f, 0, 0.999f)));
    EXPECT_EQ(with(out, "JSON.stringify(r)"), R"({"r":255,"g":127,"b":0,"a":254})");
}

// Only a data property counts, whether the object's own or inherited. An accessor is treated as if
// the property were absent and is not called, and so is a property holding undefined. A value that
// is present but not a number is still accepted: 'x' gives the smallest int32.
TEST_P(GeometryConversionTest, OpacityIsLookedUpNotGot) {
    compactWhileReading = false;  // a getter would be no value here
    struct Row {
        const char* expression;
        bool ok;
        int32_t opacity;
    };
    const Row rows[] = {
        {"{a: 128}", true, 128},
        {"{a: 128.9}", true, 128},
        {"{a: 'x'}", true, kInt32Min},
        {"Object.create({a: 9})", true, 9},
        {"{}", false, 5},
        {"{a: undefined}", false, 5},
        {"{get a() { throw new Error('never run'); }}", false, 5},
        {"null", false, 5},
    };
    for (const auto& row : rows) {
        // The 5 stands for the caller's opacity and must survive each refused row.
        auto [ok, opacity] = convert(row.expression, jsval_to_opacity, int32_t{5});
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(opacity, row.opacity) << row.expression;
        // If the getter in the table had run, its error would be pending here.
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << row.expression;
    }
}

// These three structures accept incomplete objects in different ways: a missing blend factor
// becomes 0, while a missing matrix component becomes NaN.
TEST_P(GeometryConversionTest, BlendFuncsAccelerationAndAffineTransforms) {
    struct BlendRow {
        const char* expression;
        bool ok;
        uint32_t src, dst;
    };
    // Factors wrap to 32 unsigned bits: -1 becomes 4294967295, and 4294967297 is 2^32 + 1, so it
    // becomes 1. Fractions are cut, 1.9 to 1.
    const BlendRow blends[] = {
        {"{src: 1, dst: 771}", true, 1, 771},
        {"{src: -1, dst: 4294967297}", true, 4294967295u, 1},
        {"{src: 1}", true, 1, 0},
        {"{src: '770', dst: 1.9}", true, 770, 1},
        {"1", false, 9, 9},
    };
    for (const auto& row : blends) {
        auto [ok, b] = convert(row.expression, jsval_to_BlendFunc, BlendFunc{9, 9});
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(b.src, row.src) << row.expression;
        EXPECT_EQ(b.dst, row.dst) << row.expression;
    }

    auto [ok, acc] = convert("{x: 0.5, y: -1, z: 9.8, timestamp: 12.25}", jsval_to_Acceleration, Acceleration{});
    EXPECT_TRUE(ok);
    EXPECT_EQ(acc.x, 0.5);
    // 9.8 has no exact float form, so a detour through float would make this exact comparison
    // fail.
    EXPECT_EQ(acc.z, 9.8) << "doubles are not narrowed";
    EXPECT_EQ(acc.timestamp, 12.25);

    auto [tok, t] = convert("{a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6}", jsval_to_AffineTransform, AffineTransform{});
    EXPECT_TRUE(tok);
    EXPECT_EQ(t, (AffineTransform{1, 2, 3, 4, 5, 6}));
    std::tie(tok, t) = convert("'text'", jsval_to_AffineTransform, AffineTransform{});
    EXPECT_TRUE(tok) << "a string reads through its wrapper object";
    // The first and the last component stand for all six: a string's wrapper object has none of
    // these properties.
    EXPECT_TRUE(std::isnan(t.a) && std::isnan(t.ty));
    // null and undefined have no wrapper object to read through. They are refused quietly, unlike
    // in jsval_to_CCPoint, which raises an exception for them.
    for (const char* expression : {"null", "undefined"}) {
        std::tie(tok, t) = convert(expression, jsval_to_AffineTransform, AffineTransform{});
        EXPECT_FALSE(tok) << expression;
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
}

// A matrix is filled entry by entry as the array is read, so a failure can leave it half written.
// The vector conversions above write all their components or none.
TEST_P(GeometryConversionTest, MatrixArrays) {
    Mat4 filled;
    // 99 appears in none of the arrays below, so it marks the entries the conversion did not
    // write.
    for (float& v : filled.m) v = 99;
    // Builds array source counting from 1: entries(3) is "[1, 2, 3]" and entries(0) is "[]". Entry
    // i then holds i + 1, which ties each value to its index.
    auto entries = [](int count) {
        std::string list = "[";
        for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::to_string(i + 1);
        return list + "]";
    };

    auto [ok, m] = convert(entries(16), jsval_to_Mat4, filled);
    EXPECT_TRUE(ok);
    // Array index i lands in m[i], with no transposing.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i + 1);

    // A short or long array is complained about in the log only, and still
    // converts as far as it goes.
    for (int count : {15, 17, 0}) {
        testing::internal::CaptureStdout();
        std::tie(ok, m) = convert(entries(count), jsval_to_Mat4, filled);
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ok) << count;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << "a success leaves nothing pending";
        EXPECT_NE(logged.find("array length error: " + std::to_string(count) + ", was expecting 16"), std::string::npos)
            << logged;
        // With 15 entries the last one keeps its 99, with 17 the extra entry is dropped, and with
        // 0 the whole matrix stays as it was.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i < count ? i + 1 : 99) << count << " entries, index " << i;
    }

    // Strings are not converted: the entries before the string are written.
    std::tie(ok, m) = convert("[1, 2, 3, '4', 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]", jsval_to_Mat4, filled);
    EXPECT_FALSE(ok);
    EXPECT_EQ(takeException(), "not supported type in matrix");
    // The string sits at index 3, so indices 0 to 2 hold 1, 2 and 3 and the rest still hold 99. A
    // caller must not use the matrix after a false return.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], i < 3 ? i + 1 : 99) << i;

    // Only a real array is accepted. An object with a length of 16 is refused before anything is
    // written, and no exception is raised.
    for (const char* notArray : {"({length: 16, 0: 1})", "null", "'1,2,3'"}) {
        std::tie(ok, m) = convert(notArray, jsval_to_Mat4, filled);
        EXPECT_FALSE(ok) << notArray;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << notArray;
        EXPECT_EQ(m, filled);
    }

    // The translation 5, 6, 7 lands in m[12] to m[14], so the joined text below would differ if
    // the matrix were transposed on its way out.
    Mat4 translation;
    Mat4::createTranslation(5, 6, 7, &translation);
    JS::RootedValue out(cx(), Mat4_to_jsval(cx(), translation));
    EXPECT_EQ(with(out, "Array.isArray(r) && r.length"), "16");
    EXPECT_EQ(with(out, "r.join(',')"), "1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1") << "storage order";
    // `r` is the name under which with() shows a value to its script; it is still set here, so the
    // array just made is read back.
    std::tie(ok, m) = convert("r", jsval_to_Mat4, filled);
    EXPECT_TRUE(ok);
    EXPECT_EQ(m, translation);
}

// Composite structures are converted part by part, each part under its own rule, and the whole
// fails if one part does.
TEST_P(GeometryConversionTest, BoundingVolumesAndVertices) {
    const char* box =
        "{center: {x: 1, y: 2, z: 3}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0},"
        " zAxis: {x: 0, y: 0, z: 1}, extents: {x: 1, y: 1, z: 1}, extentX: {x: 1, y: 0, z: 0},"
        " extentY: {x: 0, y: 1, z: 0}, extentZ: {x: 0, y: 0, z: 1}}";
    auto [ok, obb] = convert(box, jsval_to_OBB, OBB());
    EXPECT_TRUE(ok);
    EXPECT_EQ(obb._center, Vec3(1, 2, 3));
    EXPECT_EQ(obb._extentZ, Vec3(0, 0, 1));
    std::string lacking = std::string(box);
    // Cuts from ", extentZ" to the end and closes the outer object again. This works only while
    // extentZ is the last property in `box`.
    lacking.replace(lacking.find(", extentZ"), std::string::npos, "}");
    std::tie(ok, obb) = convert(lacking, jsval_to_OBB, OBB());
    EXPECT_FALSE(ok) << "extentZ is missing";
    // The centre was present and valid, yet the output keeps its default: nothing is written until
    // all parts have converted.
    EXPECT_EQ(obb._center, Vec3::ZERO);

    auto [rok, ray] = convert("{origin: {x: 1, y: 2, z: 3}, direction: {x: 0, y: 0, z: -5}}", jsval_to_Ray, Ray());
    EXPECT_TRUE(rok);
    EXPECT_EQ(ray._origin, Vec3(1, 2, 3));
    // The length of (0, 0, -5) is 5, so dividing by it gives (0, 0, -1). A ray read from script
    // does not keep the direction's length.
    EXPECT_EQ(ray._direction, Vec3(0, 0, -1)) << "the direction is normalised";
    std::tie(rok, ray) = convert("{origin: {x: 1, y: 2, z: 3}}", jsval_to_Ray, Ray());
    EXPECT_FALSE(rok);

    struct VertexRow {
        const char* expression;
        bool ok;
    };
    // Position and texture coordinates refuse a missing component, but a colour fills it with 0. A
    // missing c4b is a different case: undefined is no object, so the vertex is refused.
    const VertexRow vertices[] = {
        {"{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5, y: 1}}", true},
        {"{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4}, t2f: {x: 0.5, y: 1}}", true},  // colour NaN reads as 0
        {"{v3f: {x: 1, y: 2}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5, y: 1}}", false},
        {"{v3f: {x: 1, y: 2, z: 3}, t2f: {x: 0.5, y: 1}}", false},
        {"{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5}}", false},
    };
    for (const auto& row : vertices) {
        auto [vok, vertex] = convert(row.expression, jsval_to_V3F_C4B_T2F, V3F_C4B_T2F{});
        EXPECT_EQ(vok, row.ok) << row.expression;
        // The accepted rows share these expectations, so a new accepted row needs the same
        // position, red value and texture coordinates.
        if (vok) {
            EXPECT_EQ(vertex.vertices, Vec3(1, 2, 3));
            EXPECT_EQ(vertex.colors.r, 4);
            EXPECT_EQ(vertex.texCoords, Tex2F(0.5f, 1));
        } else {
            // In the row without c4b the position alone would have converted, so this also shows
            // that no part is written early.
            EXPECT_EQ(vertex, V3F_C4B_T2F{}) << "untouched";
        }
    }

    std::string vertex = "{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5, y: 1}}";
    // The same vertex text fills all four corners; only `br` is checked, and it is also the corner
    // the next call leaves out.
    auto [qok, quad] = convert("{tl: " + vertex + ", bl: " + vertex + ", tr: " + vertex + ", br: " + vertex + "}",
                               jsval_to_V3F_C4B_T2F_Quad, V3F_C4B_T2F_Quad{});
    EXPECT_TRUE(qok);
    EXPECT_EQ(quad.br.colors, Color4B(4, 5, 6, 7));
    std::tie(qok, quad) = convert("{tl: " + vertex + ", bl: " + vertex + ", tr: " + vertex + "}",
                                  jsval_to_V3F_C4B_T2F_Quad, V3F_C4B_T2F_Quad{});
    EXPECT_FALSE(qok) << "br is missing";
}

// Both indices must be numbers and are cut to whole ones, so 1.9 gives 1 and '5' gives 5. The name
// may be a number, 12 becoming "12", but a missing name fails the conversion.
TEST_P(GeometryConversionTest, AnimationInfo) {
    using cocostudio::timeline::AnimationInfo;
    struct Row {
        const char* expression;
        bool ok;
        const char* name;
        int start, end;
    };
    const Row rows[] = {
        {"{name: 'run', startIndex: 0, endIndex: 10}", true, "run", 0, 10},
        {"{name: 'run', startIndex: 0}", false, "", 0, 0},
        {"{name: 12, startIndex: 1.9, endIndex: '5'}", true, "12", 1, 5},
        {"{startIndex: 0, endIndex: 1}", false, "", 0, 0},
        {"{name: 'x', startIndex: 'a', endIndex: 1}", false, "", 0, 0},
    };
    for (const auto& row : rows) {
        auto [ok, info] = convert(row.expression, jsval_to_AnimationInfo, AnimationInfo());
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(info.name, row.name) << row.expression;
        EXPECT_EQ(info.startIndex, row.start) << row.expression;
        EXPECT_EQ(info.endIndex, row.end) << row.expression;
    }
    // The indices are converted before the name, and NaN is refused only
    // after all three: a name that fails still sees both valueOf calls.
    const std::pair<const char*, const char*> order[] = {
        {"{name: {}, startIndex: counted(1), endIndex: counted(2)}", "2"},
        {"{name: 'a', startIndex: NaN, endIndex: counted(2)}", "1"},
        {"{name: 'a', startIndex: counted(NaN), endIndex: counted(2)}", "2"},
    };
    for (const auto& [expression, reads] : order) {
        // Resets the counter and defines counted() anew for each row. The trailing 1 gives the
        // script a known completion value, so the ASSERT shows that it ran through.
        ASSERT_EQ(eval("var reads = 0; function counted(n) { return {valueOf: function () { reads++; return n; }}; } 1"),
                  "1");
        // Each row must fail; the count tells how far the conversion got before it did.
        EXPECT_FALSE(convert(expression, jsval_to_AnimationInfo, AnimationInfo()).first) << expression;
        EXPECT_EQ(eval("reads"), reads) << expression;
    }
    JS::RootedValue out(cx(), AnimationInfo_to_jsval(cx(), AnimationInfo("walk", 3, 9)));
    EXPECT_EQ(with(out, "JSON.stringify(r)"), R"({"name":"walk","startIndex":3,"endIndex":9})");
}

// A font definition is read leniently: absent properties take defaults, and the shadow and stroke
// details count only when their enabling flag is set.
TEST_P(GeometryConversionTest, FontDefinitions) {
    // The outcome for an empty object, from which each row states only its differences. Name,
    // size, alignment and fill are defaults the conversion supplies; shadow and stroke are off.
    struct Expected {
        std::string name = "Arial";
        int size = 32, align = 0, valign = 0;
        Color3B fill = Color3B::WHITE;
        Size dimensions{7, 7};  // as the caller left them
        bool shadow = false;
        Size offset;
        float blur = 0, opacity = 0;
        bool stroke = false;
        Color3B strokeColour = Color3B::BLACK;
        float lineWidth = 0;
    };
    struct Row {
        const char* expression;
        Expected expected;
    };
    // Takes the defaults, applies one row's changes and returns the result, so that a row shows
    // only what its expression affects.
    auto e = [](auto change) {
        Expected x;
        change(x);
        return x;
    };
    const Row rows[] = {
        {"{}", Expected()},
        {"'text'", Expected()},
        {"{shadowEnabled: true}", e([](Expected& x) {
             x.shadow = true;
             x.offset = Size(5, 5);
             // An enabled shadow with no details gets offset (5, 5), blur 1 and opacity 1, not the
             // zeros of a disabled one.
             x.blur = x.opacity = 1;
         })},
        {"{shadowEnabled: true, shadowOffsetX: 2}", e([](Expected& x) {
             x.shadow = true;
             x.offset = Size(5, 5);  // needs both offsets
             x.blur = x.opacity = 1;
         })},
        {"{shadowEnabled: 1, shadowOffsetX: 2, shadowOffsetY: -3, shadowBlur: 0.5, shadowOpacity: '0.25'}",
         e([](Expected& x) {
             // The flag need not be a boolean: the number 1 enables the shadow too. With both
             // offsets given, (2, -3) replaces the default pair, and '0.25' converts to a number.
             x.shadow = true;
             x.offset = Size(2, -3);
             x.blur = 0.5f;
             x.opacity = 0.25f;
         })},
        {"{shadowEnabled: false, shadowBlur: 9}", Expected()},
        {"{strokeEnabled: 1}", e([](Expected& x) {
             x.stroke = true;
             // Enabling the stroke changes its defaults as well: blue with width 1, where a
             // disabled stroke stays black with width 0.
             x.strokeColour = Color3B::BLUE;
             x.lineWidth = 1;
         })},
        {"{strokeEnabled: true, strokeStyle: {r: 300, g: 1, b: 'x'}, lineWidth: 3}", e([](Expected& x) {
             x.stroke = true;
             // The stroke style follows the byte rule for colours: 300 wraps to 44, and 'x' is not
             // a number and gives 0.
             x.strokeColour = Color3B(44, 1, 0);
             x.lineWidth = 3;
         })},
        {"{boundingWidth: 100}", Expected()},
        {"{boundingWidth: 100, boundingHeight: '50'}", e([](Expected& x) { x.dimensions = Size(100, 50); })},
        {"{fontName: 'Marker Felt', fontSize: 18.9, textAlign: 2, verticalAlign: 1, fillStyle: {r: 1, g: 2, b: 3}}",
         e([](Expected& x) {
             x.name = "Marker Felt";
             // The size is an int, so 18.9 is cut to 18.
             x.size = 18;
             x.align = 2;
             x.valign = 1;
             x.fill = Color3B(1, 2, 3);
         })},
        {"{fontName: ''}", Expected()},
        {"{fontName: 5}", Expected()},
        {"{fontSize: undefined}", e([](Expected& x) { x.size = kInt32Min; })},
        {"{fillStyle: 5}", e([](Expected& x) { x.fill = Color3B(0, 0, 0); })},
        {"Object.create({fontSize: 12})", e([](Expected& x) { x.size = 12; })},
    };
    for (const auto& row : rows) {
        FontDefinition initial;
        // Unlike the other fields, the dimensions have no default of their own, so a value set
        // here shows whether they were touched.
        initial._dimensions = Size(7, 7);
        auto [ok, font] = convert(row.expression, jsval_to_FontDefinition, initial);
        const Expected& x = row.expected;
        ASSERT_TRUE(ok) << row.expression;
        EXPECT_EQ(font._fontName, x.name) << row.expression;
        EXPECT_EQ(font._fontSize, x.size) << row.expression;
        EXPECT_EQ(static_cast<int>(font._alignment), x.align) << row.expression;
        EXPECT_EQ(static_cast<int>(font._vertAlignment), x.valign) << row.expression;
        EXPECT_EQ(font._fontFillColor, x.fill) << row.expression;
        EXPECT_EQ(font._dimensions, x.dimensions) << row.expression;
        EXPECT_EQ(font._shadow._shadowEnabled, x.shadow) << row.expression;
        EXPECT_EQ(font._shadow._shadowOffset, x.offset) << row.expression;
        EXPECT_EQ(font._shadow._shadowBlur, x.blur) << row.expression;
        EXPECT_EQ(font._shadow._shadowOpacity, x.opacity) << row.expression;
        EXPECT_EQ(font._stroke._strokeEnabled, x.stroke) << row.expression;
        EXPECT_EQ(font._stroke._strokeColor, x.strokeColour) << row.expression;
        EXPECT_EQ(font._stroke._strokeSize, x.lineWidth) << row.expression;
    }

    // Failures leave the definition as it was.
    const char* failing[] = {"{fillStyle: null}", "{strokeEnabled: true, strokeStyle: undefined}"};
    // A colour given as null or undefined fails the whole conversion quietly. A strokeStyle that
    // is absent is different: it falls back to blue, as the table above shows.
    for (const char* expression : failing) {
        auto [ok, font] = convert(expression, jsval_to_FontDefinition, FontDefinition());
        EXPECT_FALSE(ok) << expression;
        EXPECT_EQ(font._fontName, "") << expression;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << expression;
    }
    testing::internal::CaptureStdout();
    // Passing null for the definition itself is the loud case: it is logged and raises an
    // exception, while a null inside it only returns false.
    auto [ok, font] = convert("null", jsval_to_FontDefinition, FontDefinition());
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_NE(logged.find("Function: jsval_to_FontDefinition"), std::string::npos) << logged;
    EXPECT_EQ(takeException(), "Not a valid JS object");
}

// A script error raised while a structure is read fails the conversion and
// stays pending. A structure's properties are all read before any is
// converted, so a throwing valueOf comes after the later reads; a throwing
// getter stops the reading.
TEST_P(GeometryConversionTest, ScriptErrorsFailAndStayPending) {
    // `reads` is the number of later property reads expected, written as text because eval()
    // returns its result as a string. Most rows expect none after the error.
    struct Row {
        const char* expression;
        std::function<bool(JSContext*, JS::HandleValue)> convert;
        const char* reads = "0";
    };
    // Wraps converters with different output types into one signature. Converter and output are
    // captured by value, so the wrapper can be kept in the table; it is mutable because the
    // conversion writes to its own copy.
    auto as = [](auto convert, auto initial) {
        return [convert, initial](JSContext* cx, JS::HandleValue v) mutable { return convert(cx, v, &initial); };
    };
    const Row rows[] = {
        {"{get x() { throw new Error('boom'); }, get y() { reads++; return 1; }}", as(jsval_to_Vec2, Vec2())},
        {"{x: {valueOf: function () { throw new Error('boom'); }}, get y() { reads++; return 1; }}",
         as(jsval_to_Point, Vec2()), "1"},
        {"{get name() { reads++; return 'a'; }, startIndex: {valueOf: function () { throw new Error('boom'); }},"
         " get endIndex() { reads++; return 1; }}",
         as(jsval_to_AnimationInfo, cocostudio::timeline::AnimationInfo()), "2"},
        {"{r: 1, get g() { throw new Error('boom'); }, get b() { reads++; return 1; }}", as(jsval_to_Color3B, Color3B())},
        {"{get fontSize() { throw new Error('boom'); }, get textAlign() { reads++; return 1; }}",
         as(jsval_to_FontDefinition, FontDefinition())},
        {"{fillStyle: {get r() { throw new Error('boom'); }, get g() { reads++; return 1; }}}",
         as(jsval_to_FontDefinition, FontDefinition())},
        {"[1, 2, {valueOf: function () { return 3; }}]", as(jsval_to_Mat4, Mat4())},
        {"(function () { var a = [1, 2]; Object.defineProperty(a, 1, {get: function () { throw new Error('boom'); }});"
         " Object.defineProperty(a, 2, {get: function () { reads++; return 1; }}); return a; })()",
         as(jsval_to_Mat4, Mat4())},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(eval("var reads = 0; 1"), "1");
        JS::RootedValue v(cx());
        input(row.expression, &v);
        // The matrix rows hold fewer than 16 entries, which the conversion complains about in the
        // log; the capture keeps that out of the test output.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(row.convert(cx(), v)) << row.expression;
        testing::internal::GetCapturedStdout();
        std::string message = takeException();
        // One matrix row throws nothing itself: its object entry is refused as an unsupported
        // type, although its valueOf would give 3. The other rows must report the script's own
        // error.
        EXPECT_TRUE(message == "boom" || message == "not supported type in matrix") << row.expression << ": " << message;
        EXPECT_EQ(eval("reads"), row.reads) << row.expression;
    }
}

// The exact JSON text fixes the names, the values and the order in which the properties are
// created.
TEST_P(GeometryConversionTest, StructuresForScripts) {
    struct Row {
        // A function rather than a finished value: a JS::Value stored in the table would not be
        // rooted, and a collection during an earlier row could move or free its object.
        std::function<JS::Value(JSContext*)> make;
        const char* json;
    };
    MeshVertexAttrib attrib;
    attrib.size = 3;
    // Scripts see these constants in decimal: 0x1406 is 5126 here and 0x8B5C below is 35676.
    attrib.type = 0x1406;
    attrib.vertexAttrib = 1;
    attrib.attribSizeBytes = 12;
    Uniform uniform;
    uniform.location = 2;
    uniform.size = 1;
    uniform.type = 0x8B5C;
    uniform.name = "u_MVPMatrix";
    const Row rows[] = {
        {[](JSContext* cx) { return Vec2_to_jsval(cx, Vec2(1, -2.5f)); }, R"({"x":1,"y":-2.5})"},
        {[](JSContext* cx) { return Point_to_jsval(cx, Vec2(3, 4)); }, R"({"x":3,"y":4})"},
        {[](JSContext* cx) { return Vec3_to_jsval(cx, Vec3(1, 2, 3)); }, R"({"x":1,"y":2,"z":3})"},
        {[](JSContext* cx) { return Vec4_to_jsval(cx, Vec4(1, 2, 3, 4)); }, R"({"x":1,"y":2,"z":3,"w":4})"},
        {[](JSContext* cx) { return Quaternion_to_jsval(cx, Quaternion()); }, R"({"x":0,"y":0,"z":0,"w":1})"},
        {[](JSContext* cx) { return Size_to_jsval(cx, Size(5, 6)); }, R"({"width":5,"height":6})"},
        {[](JSContext* cx) { return Rect_to_jsval(cx, Rect(1, 2, 3, 4)); }, R"({"x":1,"y":2,"width":3,"height":4})"},
        {[](JSContext* cx) { return Color3B_to_jsval(cx, Color3B(1, 2, 255)); }, R"({"r":1,"g":2,"b":255})"},
        {[](JSContext* cx) { return Color4B_to_jsval(cx, Color4B(1, 2, 3, 4)); }, R"({"r":1,"g":2,"b":3,"a":4})"},
        {[](JSContext* cx) { return BlendFunc_to_jsval(cx, BlendFunc{0x80000000u, 0x0303}); },
         R"({"src":2147483648,"dst":771})"},
        {[](JSContext* cx) { return Acceleration_to_jsval(cx, Acceleration{0.5, 1, -1, 3.25}); },
         R"({"x":0.5,"y":1,"z":-1,"timestamp":3.25})"},
        {[](JSContext* cx) { return AffineTransform_to_jsval(cx, AffineTransform{1, 2, 3, 4, 5, 6}); },
         R"({"a":1,"b":2,"c":3,"d":4,"tx":5,"ty":6})"},
        {[&](JSContext* cx) { return MeshVertexAttrib_to_jsval(cx, attrib); },
         R"({"size":3,"type":5126,"vertexAttrib":1,"attribSizeBytes":12})"},
        {[&](JSContext* cx) { return Uniform_to_jsval(cx, uniform); },
         R"({"location":2,"size":1,"type":35676,"name":"u_MVPMatrix"})"},
    };
    for (const auto& row : rows) {
        // Rooted as soon as it is made, because the checks below run script and can collect
        // garbage.
        JS::RootedValue out(cx(), row.make(cx()));
        EXPECT_EQ(with(out, "JSON.stringify(r)"), row.json);
        // Plain objects whose properties scripts can read and enumerate but
        // not delete.
        EXPECT_EQ(with(out, "Object.getPrototypeOf(r) === Object.prototype && Object.keys(r).every(function (k) {"
                            " var d = Object.getOwnPropertyDescriptor(r, k);"
                            " return d.enumerable && !d.configurable && d.writable; })"),
                  "true")
            << row.json;
    }
}

// Acceleration_to_jsval must work with no realm entered, which creating an object normally
// requires, so it has to enter the main one itself.
TEST_P(GeometryConversionTest, AccelerationIsMadeInTheMainRealmFromAnyCaller) {
    realm.reset();  // as an engine callback calls it
    JS::RootedValue out(cx(), Acceleration_to_jsval(cx(), Acceleration{1, 2, 3, 4}));
    // Entered again before the checks: looking into the object and running script on it need a
    // realm, and the fixture expects its realm back.
    realm.emplace(cx(), host()->mainGlobal());
    ASSERT_TRUE(out.isObject());
    EXPECT_EQ(JS::GetObjectRealmOrNull(&out.toObject()), host()->mainRealm());
    EXPECT_EQ(with(out, "r.timestamp"), "4");
}

// The settings differ from the defaults the reader would fill in, such as size 24 against 32 and
// offset (3, -4) against (5, 5), so a property lost on the way shows up as a default.
TEST_P(GeometryConversionTest, FontDefinitionsRoundTrip) {
    FontDefinition font;
    font._fontName = "Thonburi";
    font._fontSize = 24;
    font._alignment = TextHAlignment::RIGHT;
    font._vertAlignment = TextVAlignment::BOTTOM;
    font._fontFillColor = Color3B(10, 20, 30);
    font._dimensions = Size(200, 80);
    font._shadow._shadowEnabled = true;
    font._shadow._shadowOffset = Size(3, -4);
    font._shadow._shadowBlur = 2;
    font._shadow._shadowOpacity = 0.5f;
    font._stroke._strokeEnabled = true;
    font._stroke._strokeColor = Color3B(40, 50, 60);
    font._stroke._strokeSize = 1.5f;
    JS::RootedValue out(cx(), FontDefinition_to_jsval(cx(), font));
    // Both bounding values and both shadow offsets must be written, since the reader ignores one
    // without the other.
    EXPECT_EQ(with(out, "Object.keys(r).join()"),
              "fontName,fontSize,textAlign,verticalAlign,fillStyle,boundingWidth,boundingHeight,shadowEnabled,"
              "shadowOffsetX,shadowOffsetY,shadowBlur,shadowOpacity,strokeEnabled,strokeStyle,lineWidth");
    EXPECT_EQ(with(out, "JSON.stringify(r.fillStyle) + r.shadowEnabled + r.lineWidth"), R"({"r":10,"g":20,"b":30}true1.5)");
    // Starts from a fresh definition, so what is compared below can come only from the script
    // object. The float values chosen, such as 0.5 and 1.5, are exact in binary and allow plain
    // equality.
    FontDefinition back;
    ASSERT_TRUE(jsval_to_FontDefinition(cx(), out, &back));
    EXPECT_EQ(back._fontName, font._fontName);
    EXPECT_EQ(back._fontSize, font._fontSize);
    EXPECT_EQ(back._alignment, font._alignment);
    EXPECT_EQ(back._vertAlignment, font._vertAlignment);
    EXPECT_EQ(back._fontFillColor, font._fontFillColor);
    EXPECT_EQ(back._dimensions, font._dimensions);
    EXPECT_EQ(back._shadow._shadowOffset, font._shadow._shadowOffset);
    EXPECT_EQ(back._shadow._shadowBlur, font._shadow._shadowBlur);
    EXPECT_EQ(back._shadow._shadowOpacity, font._shadow._shadowOpacity);
    EXPECT_EQ(back._stroke._strokeColor, font._stroke._strokeColor);
    EXPECT_EQ(back._stroke._strokeSize, font._stroke._strokeSize);
}

// The shrinking mode is worth its time only if what a conversion reads really
// moves while it is read.
class ShrinkingInputs : public GeometryConversionFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that the mode is already in place there.
        gcMode = GcMode::Shrink;
        GeometryConversionFixture::SetUp();
    }
};

TEST_F(ShrinkingInputs, MoveWhileTheyAreRead) {
    JS::RootedValue v(cx());
    input("{origin: {x: 1, y: 2, z: 3}, direction: {x: 0, y: 0, z: 1}}", &v);
    // A raw pointer on purpose: a rooted one would be updated by the collector and would equal the
    // new address below.
    const JSObject* before = &v.toObject();  // compared only, never followed
    Ray ray;
    ASSERT_TRUE(jsval_to_Ray(cx(), v, &ray));
    EXPECT_EQ(ray._origin, Vec3(1, 2, 3));
    // `v` is rooted, so after a move it holds the new address. Equal addresses would mean that the
    // shrinking runs do not exercise moving at all.
    EXPECT_NE(&v.toObject(), before);
    // input() has turned the plain property into a getter, which lets something run in the middle
    // of a read. Asking for the descriptor looks at the getter without calling it.
    EXPECT_EQ(with(v, "Object.getOwnPropertyDescriptor(r, 'origin').get !== undefined"), "true");
}

// The same conversions with every object moved between making the value and
// reading it, and while it is read.
class GeometryUnderGC : public GeometryConversionFixture, public testing::WithParamInterface<GcMode> {};

// GcMode::None is the control: if it fails too, the fault lies in the conversion and not in the
// moving of objects.
INSTANTIATE_TEST_SUITE_P(UnderGC, GeometryUnderGC, testing::Values(GcMode::None, GcMode::Full, GcMode::Shrink),
                         gcModeName);

TEST_P(GeometryUnderGC, ObjectsMovedBeforeAndDuringConversion) {
    JS::RootedValue point(cx()), font(cx()), matrix(cx()), vertex(cx());
    // The values come from value() with getters written out by hand. Here the collection happens
    // after x has been read and before y is returned, so the converter must keep its hold on the
    // object through a root.
    value("{x: 1, get y() { shrinkingGC(); return 2; }}", &point);
    // The two getters differ in timing: fillStyle collects after making its colour, so the object
    // about to be returned may move, while strokeStyle collects first and returns a new one.
    value("{fontName: 'Arial Black', get fillStyle() { var c = {r: 1, g: 2, b: 3}; shrinkingGC(); return c; },"
          " strokeEnabled: true, get strokeStyle() { shrinkingGC(); return {r: 4, g: 5, b: 6}; }}",
          &font);
    value("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]", &matrix);
    value("{v3f: {x: 1, y: 2, z: 3}, c4b: {r: 4, g: 5, b: 6, a: 7}, t2f: {x: 0.5, y: 1}}", &vertex);
    // All four values are already made, so this covers a collection between making and reading;
    // the getters cover one during the reading.
    disturb(GetParam());

    Vec2 p;
    ASSERT_TRUE(jsval_to_Vec2(cx(), point, &p));
    EXPECT_EQ(p, Vec2(1, 2));
    FontDefinition f;
    ASSERT_TRUE(jsval_to_FontDefinition(cx(), font, &f));
    EXPECT_EQ(f._fontName, "Arial Black");
    EXPECT_EQ(f._fontFillColor, Color3B(1, 2, 3));
    EXPECT_EQ(f._stroke._strokeColor, Color3B(4, 5, 6));
    Mat4 m;
    ASSERT_TRUE(jsval_to_Mat4(cx(), matrix, &m));
    // The last entry is enough to show that the array was followed to its end.
    EXPECT_EQ(m.m[15], 16);
    V3F_C4B_T2F v;
    ASSERT_TRUE(jsval_to_V3F_C4B_T2F(cx(), vertex, &v));
    EXPECT_EQ(v.colors, Color4B(4, 5, 6, 7));

    // The opposite direction: an object made by a conversion must also survive a collection and
    // read back unchanged.
    JS::RootedValue made(cx(), Rect_to_jsval(cx(), Rect(1, 2, 3, 4)));
    disturb(GetParam());
    Rect r;
    ASSERT_TRUE(jsval_to_Rect(cx(), made, &r));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
}

}  // namespace
