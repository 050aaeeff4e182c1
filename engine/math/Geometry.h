#pragma once

// The engine's math types in one include.
#include "math/AABB.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/MathBase.h"
#include "math/OBB.h"
#include "math/Quaternion.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
