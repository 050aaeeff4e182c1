#pragma once

#include "math/Mat4.h"
#include "math/Rect.h"

namespace cocos2d {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    bool operator==(const AffineTransform&) const = default;

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
#define AffineTransformMake __CCAffineTransformMake

Vec2 __CCPointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
#define PointApplyAffineTransform __CCPointApplyAffineTransform

Size __CCSizeApplyAffineTransform(const Size& size, const AffineTransform& t);
#define SizeApplyAffineTransform __CCSizeApplyAffineTransform

AffineTransform AffineTransformMakeIdentity();
// The bounding box of the transformed rectangle.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& anAffineTransform);
Rect RectApplyTransform(const Rect& rect, const Mat4& transform);
Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform);

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform AffineTransformRotate(const AffineTransform& aTransform, float anAngle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);
AffineTransform AffineTransformInvert(const AffineTransform& t);
// Between the 2D transform and the 3D matrix that carries it.
Mat4 TransformConcat(const Mat4& t1, const Mat4& t2);
void CGAffineToGL(const AffineTransform& t, float* m);
void GLToCGAffine(const float* m, AffineTransform* t);

} // namespace cocos2d
