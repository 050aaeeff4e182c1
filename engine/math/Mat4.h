/*
 * Holds a transform for column vectors as 16 floats and offers each operation in place and, for
 * many, as a copy. getInversed and its like, and the binary matrix operators, leave their operands
 * alone and run the in-place or static code on a local, so the arithmetic is written once. The
 * static create functions write through dst, and the members that chain a transform end in the
 * static multiply. The Vec3 transforms lead to one five-argument transformVector and differ in the
 * w they pass.
 */
#pragma once

#include "math/Quaternion.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cocos2d {

// A 4x4 matrix of floats kept in column-major order, as OpenGL takes it:
// m[0..3] is the first column, m[12..14] the translation.
class Mat4 {
public:
    // Row r, column c is m[c * 4 + r], counting from 0: m[13] is row 1, column 3.
    float m[16];

    // The identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Elements in row-major reading order (m11 is row 1, column 1).
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
                   float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
    // 16 floats in column-major order.
    explicit Mat4(const float* mat);
    Mat4(const Mat4&) = default;
    Mat4& operator=(const Mat4&) = default;

    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // Field of view in degrees along y.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                            float zFarPlane, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    static void createRotation(const Quaternion& quat, Mat4* dst);
    // `angle` radians about `axis`.
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

    void set(const float* mat);
    void set(const Mat4& mat) { *this = mat; }
    void setIdentity();
    void setZero();
    // Compares exactly, so a matrix multiplied by its computed inverse may fail this through
    // rounding alone.
    bool isIdentity() const;

    float determinant() const;
    // False, leaving this unchanged, when the matrix is singular.
    bool inverse();
    // Drops the result of inverse(), so a singular matrix comes back as a plain copy; call
    // inverse() itself where that matters.
    Mat4 getInversed() const {
        Mat4 mat(*this);
        mat.inverse();
        return mat;
    }
    void transpose();
    Mat4 getTransposed() const {
        Mat4 mat(*this);
        mat.transpose();
        return mat;
    }
    void negate();
    Mat4 getNegated() const {
        Mat4 mat(*this);
        mat.negate();
        return mat;
    }

    void add(float scalar);
    void add(const Mat4& mat);
    void subtract(const Mat4& mat);
    void multiply(float scalar);
    // this = this * mat.
    void multiply(const Mat4& mat) { multiply(*this, mat, this); }
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);

    // Post-multiplies by the transform (this = this * T).
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    // Scales the three axis columns and leaves the translation as it is, since the factors are
    // multiplied in on the right.
    void scale(float value);
    void scale(float xScale, float yScale, float zScale);
    void scale(const Vec3& s);
    void translate(float x, float y, float z);
    void translate(const Vec3& t);

    Vec3 getTranslation() const { return Vec3(m[12], m[13], m[14]); }
    Vec3 getScale() const;
    // The image of the y axis, not normalised: under a uniform scale of 3 without rotation it is
    // (0, 3, 0).
    Vec3 getUpVector() const { return Vec3(m[4], m[5], m[6]); }
    Vec3 getDownVector() const { return -getUpVector(); }
    Vec3 getLeftVector() const { return -getRightVector(); }
    Vec3 getRightVector() const { return Vec3(m[0], m[1], m[2]); }
    // Forward is -z, as in createLookAt. A view matrix holds the camera's axes in its rows, not
    // its columns, so these getters give the camera's directions when called on the inverse of the
    // view.
    Vec3 getForwardVector() const { return -getBackVector(); }
    Vec3 getBackVector() const { return Vec3(m[8], m[9], m[10]); }

    // Points take the translation (w = 1), vectors do not (w = 0).
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    // Writing back into the source works because its components are passed by value before the
    // result is stored.
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const { transformVector(vector.x, vector.y, vector.z, 0.0f, dst); }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    Mat4 operator+(const Mat4& mat) const {
        Mat4 r(*this);
        r.add(mat);
        return r;
    }
    Mat4 operator-(const Mat4& mat) const {
        Mat4 r(*this);
        r.subtract(mat);
        return r;
    }
    Mat4 operator-() const { return getNegated(); }
    Mat4 operator*(const Mat4& mat) const {
        Mat4 r;
        multiply(*this, mat, &r);
        return r;
    }
    Mat4 operator*(float scalar) const {
        Mat4 r(*this);
        r.multiply(scalar);
        return r;
    }
    Mat4& operator*=(const Mat4& mat) {
        multiply(mat);
        return *this;
    }
    // Treats v as a direction, with w = 0, so the translation is not added; transformPoint adds
    // it.
    Vec3 operator*(const Vec3& v) const {
        Vec3 r;
        transformVector(v, &r);
        return r;
    }
    // Uses v.w as given and does not divide by the resulting w.
    Vec4 operator*(const Vec4& v) const {
        Vec4 r;
        transformVector(v, &r);
        return r;
    }
    // Exact and element by element: 0 equals -0, and a matrix holding a NaN is unequal even to
    // itself.
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    static const Mat4 ZERO;
    static const Mat4 IDENTITY;
};

// Defined below the class because a Mat4 object needs the complete type. The constexpr
// constructors let both constants be initialised at compile time, so static initialisers in other
// files can use them.
inline const Mat4 Mat4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline const Mat4 Mat4::IDENTITY{};

} // namespace cocos2d
