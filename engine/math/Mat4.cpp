/*
 * Builds view, projection, scale, rotation and translation matrices and does the arithmetic on
 * them, from products and inverses to the transforming of vectors. Elements are indexed as column
 * * 4 + row and vectors are columns on the right, so in a product the right-hand matrix acts
 * first. The create functions fill the whole of dst. The rotate, scale and translate members build
 * such a matrix in a local and hand it to multiply, which puts it to the right of the current one.
 * Angles are in radians except the field of view.
 */
#include "math/Mat4.h"

#include <cstring>
#include <utility>

namespace cocos2d {

Mat4::Mat4(const float* mat) { set(mat); }

void Mat4::set(const float* mat) { std::memcpy(m, mat, sizeof m); }

void Mat4::setIdentity() { *this = Mat4(); }

void Mat4::setZero() { std::memset(m, 0, sizeof m); }

bool Mat4::isIdentity() const { return *this == IDENTITY; }

bool Mat4::operator==(const Mat4& other) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != other.m[i]) return false;
    return true;
}

// The rows of the result are the camera's axes, with z pointing from target back to eye, so the
// camera looks down -z. The last column takes eye to the origin: eye (0, 0, 5), target (0, 0, 0)
// and up (0, 1, 0) give d[14] = -5. up must not be parallel to the line of sight, or the cross
// product is zero and leaves no x axis.
void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    Vec3 zaxis = (eye - target).getNormalized();
    Vec3 xaxis = Vec3::cross(up.getNormalized(), zaxis).getNormalized();
    Vec3 yaxis = Vec3::cross(zaxis, xaxis).getNormalized();
    float* d = dst->m;
    d[0] = xaxis.x; d[1] = yaxis.x; d[2] = zaxis.x; d[3] = 0;
    d[4] = xaxis.y; d[5] = yaxis.y; d[6] = zaxis.y; d[7] = 0;
    d[8] = xaxis.z; d[9] = yaxis.z; d[10] = zaxis.z; d[11] = 0;
    d[12] = -xaxis.dot(eye);
    d[13] = -yaxis.dot(eye);
    d[14] = -zaxis.dot(eye);
    d[15] = 1;
}

// Maps z = -zNearPlane to -1 and z = -zFarPlane to 1 after the division by w, which m[11] makes
// equal to -z. With planes at 1 and 3, m[10] = -2 and m[14] = -3, so z = -3 gives 6 - 3 = 3 over w
// = 3, which is 1. The planes must differ and aspectRatio must not be zero, as the code divides by
// both.
void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst) {
    float f_n = 1.0f / (zFarPlane - zNearPlane);
    float factor = 1.0f / std::tan(CC_DEGREES_TO_RADIANS(fieldOfView) * 0.5f);
    dst->setZero();
    dst->m[0] = (1.0f / aspectRatio) * factor;
    dst->m[5] = factor;
    dst->m[10] = -(zFarPlane + zNearPlane) * f_n;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFarPlane * zNearPlane * f_n;
}

void Mat4::createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst) {
    float halfWidth = width / 2.0f;
    float halfHeight = height / 2.0f;
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNearPlane, zFarPlane, dst);
}

// Maps the box to -1..1 on each axis and keeps w at 1. left = 0 and right = 800 give m[0] = 1/400
// and m[12] = -1, so x = 800 lands on 1. Opposite sides must differ, or this divides by zero.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst) {
    dst->setZero();
    dst->m[0] = 2 / (right - left);
    dst->m[5] = 2 / (top - bottom);
    dst->m[10] = 2 / (zNearPlane - zFarPlane);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNearPlane + zFarPlane) / (zNearPlane - zFarPlane);
    dst->m[15] = 1;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) { createScale(scale.x, scale.y, scale.z, dst); }

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    *dst = IDENTITY;
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

// q must be of unit length and is not normalised here: the 1 on the diagonal stands for its
// squared length.
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    float* d = dst->m;
    d[0] = 1.0f - yy2 - zz2; d[1] = xy2 + wz2; d[2] = xz2 - wy2; d[3] = 0;
    d[4] = xy2 - wz2; d[5] = 1.0f - xx2 - zz2; d[6] = yz2 + wx2; d[7] = 0;
    d[8] = xz2 + wy2; d[9] = yz2 - wx2; d[10] = 1.0f - xx2 - yy2; d[11] = 0;
    d[12] = 0; d[13] = 0; d[14] = 0; d[15] = 1;
}

// axis is normalised first, so its length does not scale the result.
void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    Vec3 n = axis.getNormalized();
    float c = std::cos(angle), s = std::sin(angle);
    float t = 1.0f - c;
    float tx = t * n.x, ty = t * n.y, tz = t * n.z;
    float* d = dst->m;
    d[0] = tx * n.x + c; d[1] = tx * n.y + s * n.z; d[2] = tx * n.z - s * n.y; d[3] = 0;
    d[4] = tx * n.y - s * n.z; d[5] = ty * n.y + c; d[6] = ty * n.z + s * n.x; d[7] = 0;
    d[8] = tx * n.z + s * n.y; d[9] = ty * n.z - s * n.x; d[10] = tz * n.z + c; d[11] = 0;
    d[12] = 0; d[13] = 0; d[14] = 0; d[15] = 1;
}

void Mat4::createRotationX(float angle, Mat4* dst) {
    *dst = IDENTITY;
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

// The signs of s are swapped against the X and Z versions because a positive turn about y takes +z
// towards +x, and so +x towards -z.
void Mat4::createRotationY(float angle, Mat4* dst) {
    *dst = IDENTITY;
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    *dst = IDENTITY;
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
    *dst = IDENTITY;
    dst->m[12] = xTranslation;
    dst->m[13] = yTranslation;
    dst->m[14] = zTranslation;
}

// The 2x2 minors of the upper and lower halves, shared by the determinant and
// the inverse.
namespace {
// The a values come from the first two columns and the b values from the last two, each over the
// same run of row pairs: 01, 02, 03, 12, 13, 23.
struct Minors {
    float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
    explicit Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4]), a1(m[0] * m[6] - m[2] * m[4]), a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]), a4(m[1] * m[7] - m[3] * m[5]), a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]), b1(m[8] * m[14] - m[10] * m[12]), b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]), b4(m[9] * m[15] - m[11] * m[13]), b5(m[10] * m[15] - m[11] * m[14]) {}
    // Pairs each a with the b of the two other rows, as a0 (rows 0 and 1) with b5 (rows 2 and 3).
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};
}  // namespace

float Mat4::determinant() const { return Minors(m).determinant(); }

bool Mat4::inverse() {
    Minors k(m);
    float det = k.determinant();
    // Returns before m is touched. The threshold is tiny: a uniform scale of 1e-12, with
    // determinant 1e-36, still inverts.
    if (std::fabs(det) <= MATH_TOLERANCE) return false;
    // The cofactors go to a local array because they read elements of m that the loop below
    // overwrites. A uniform scale of 2 has determinant 8 and inv[0] = 2 * 2 = 4, so m[0] becomes
    // 0.5.
    float inv[16] = {
        m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3,    -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3,
        m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3, -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3,
        -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1,   m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1,
        -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1, m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1,
        m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0,    -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0,
        m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0, -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0,
        -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0,   m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0,
        -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0, m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0,
    };
    float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] * scale;
    return true;
}

void Mat4::transpose() {
    // Starting row at col + 1 swaps each pair once; a pass over all rows would swap it back.
    for (int col = 0; col < 4; ++col)
        for (int row = col + 1; row < 4; ++row) std::swap(m[col * 4 + row], m[row * 4 + col]);
}

void Mat4::negate() {
    for (float& v : m) v = -v;
}

void Mat4::add(float scalar) {
    for (float& v : m) v += scalar;
}

void Mat4::add(const Mat4& mat) {
    for (int i = 0; i < 16; ++i) m[i] += mat.m[i];
}

void Mat4::subtract(const Mat4& mat) {
    for (int i = 0; i < 16; ++i) m[i] -= mat.m[i];
}

void Mat4::multiply(float scalar) {
    for (float& v : m) v *= scalar;
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    // dst may alias either operand.
    float product[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            product[col * 4 + row] = m1.m[row] * m2.m[col * 4] + m1.m[4 + row] * m2.m[col * 4 + 1] +
                                     m1.m[8 + row] * m2.m[col * 4 + 2] + m1.m[12 + row] * m2.m[col * 4 + 3];
    std::memcpy(dst->m, product, sizeof product);
}

void Mat4::rotate(const Quaternion& q) {
    Mat4 r;
    createRotation(q, &r);
    multiply(r);
}

void Mat4::rotate(const Vec3& axis, float angle) {
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(r);
}

void Mat4::rotateX(float angle) {
    Mat4 r;
    createRotationX(angle, &r);
    multiply(r);
}

void Mat4::rotateY(float angle) {
    Mat4 r;
    createRotationY(angle, &r);
    multiply(r);
}

void Mat4::rotateZ(float angle) {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(r);
}

void Mat4::scale(float value) { scale(value, value, value); }

void Mat4::scale(const Vec3& s) { scale(s.x, s.y, s.z); }

void Mat4::scale(float xScale, float yScale, float zScale) {
    Mat4 s;
    createScale(xScale, yScale, zScale, &s);
    multiply(s);
}

void Mat4::translate(const Vec3& t) { translate(t.x, t.y, t.z); }

// The offset is in the space of the current matrix: after scale(2) on the identity, translate(1,
// 0, 0) puts 2 in m[12].
void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(t);
}

// Takes the lengths of the first three columns, so a mirroring is lost: a scale of -2 reads back
// as 2.
Vec3 Mat4::getScale() const {
    return Vec3(Vec3(m[0], m[1], m[2]).length(), Vec3(m[4], m[5], m[6]).length(), Vec3(m[8], m[9], m[10]).length());
}

// Leaves out the fourth row, so the caller gets no w to divide by; a perspective projection needs
// the Vec4 overload.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    float rx = x * m[0] + y * m[4] + z * m[8] + w * m[12];
    float ry = x * m[1] + y * m[5] + z * m[9] + w * m[13];
    float rz = x * m[2] + y * m[6] + z * m[10] + w * m[14];
    dst->set(rx, ry, rz);
}

// The results wait in locals because the in-place overload passes one vector as both v and dst.
void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    float rx = v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12];
    float ry = v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13];
    float rz = v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14];
    float rw = v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15];
    dst->set(rx, ry, rz, rw);
}

} // namespace cocos2d
