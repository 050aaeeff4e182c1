#pragma once

// The engine's value types as bound natives convert them.

#include "2d/Label.h"
#include "2d/AutoPolygon.h"
#include "2d/ParallaxNode.h"
#include "base/Types.h"
#include "base/Value.h"
#include "binder/conversions.h"
#include "binder/converters.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "platform/GLView.h"

#include <map>
#include <vector>

namespace cocos2d {
struct VertexAttrib;
struct sImageTGA;
namespace experimental {
struct Viewport;
}  // namespace experimental
}  // namespace cocos2d

namespace jsb {

JSB_VALUE_CONVERSION(cocos2d::Vec2, jsval_to_Vec2, Vec2_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Vec3, jsval_to_Vec3, Vec3_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Vec4, jsval_to_Vec4, Vec4_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Quaternion, jsval_to_Quaternion, Quaternion_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Size, jsval_to_Size, Size_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Rect, jsval_to_Rect, Rect_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Color3B, jsval_to_Color3B, Color3B_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Color4B, jsval_to_Color4B, Color4B_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Color4F, jsval_to_Color4F, Color4F_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::BlendFunc, jsval_to_BlendFunc, BlendFunc_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Acceleration, jsval_to_Acceleration, Acceleration_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::AffineTransform, jsval_to_AffineTransform, AffineTransform_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Mat4, jsval_to_Mat4, Mat4_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::FontDefinition, jsval_to_FontDefinition, FontDefinition_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::Value, jsval_to_Value, Value_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::ValueMap, jsval_to_ValueMap, ValueMap_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::ValueMapIntKey, jsval_to_ValueMapIntKey, ValueMapIntKey_to_jsval)
JSB_VALUE_CONVERSION(cocos2d::ValueVector, jsval_to_ValueVector, ValueVector_to_jsval)
JSB_VALUE_CONVERSION(std::vector<std::string>, jsval_to_std_vector_string, std_vector_string_to_jsval)
JSB_VALUE_CONVERSION(std::vector<int>, jsval_to_std_vector_int, std_vector_int_to_jsval)
JSB_VALUE_CONVERSION(std::vector<float>, jsval_to_std_vector_float, std_vector_float_to_jsval)
JSB_VALUE_CONVERSION(std::vector<cocos2d::Vec2>, jsval_to_std_vector_Vec2, std_vector_Vec2_to_jsval)
using StringMap = std::map<std::string, std::string>;
JSB_VALUE_CONVERSION(StringMap, jsval_to_std_map_string_string, std_map_string_string_to_jsval)
JSB_ARG_CONVERSION(cocos2d::Ray, jsval_to_Ray)
JSB_ARG_CONVERSION(cocos2d::OBB, jsval_to_OBB)
JSB_ARG_CONVERSION(cocos2d::Tex2F, jsval_to_Tex2F)

// A uniform record by pointer, as the engine hands it out: null for none.
template <>
struct Result<cocos2d::Uniform*> {
    static JS::Value to(JSContext* cx, const cocos2d::Uniform* uniform) {
        return uniform ? Uniform_to_jsval(cx, *uniform) : JS::NullValue();
    }
};

// Polygons: objects of jsb.PolygonInfo, which own their natives.
JSB_SCRIPT_OWNED_VALUE(cocos2d::PolygonInfo)

// Points the engine reads through a pointer, with a count.
JSB_POINT_ARRAY(cocos2d::Vec2, jsval_to_std_vector_Vec2)
JSB_POINT_ARRAY(cocos2d::Vec3, jsval_to_std_vector_Vec3)

// What scripts have no form for.
JSB_NO_CONVERSION(const float*)  // float arrays the engine reads
JSB_NO_CONVERSION(float*)        // places the engine writes a float to
// Untyped user data (of 3D models, physics objects, constraints): a setter
// fails its argument, never reaching the engine; a getter gives null.
JSB_NO_CONVERSION(void*)
JSB_NULL_RESULT(void*)
JSB_NULL_RESULT(cocos2d::VertexAttrib*)
using ParallaxArray = std::vector<cocos2d::ParallaxNode::PointObject>;  // a parallax node's children's ratios
JSB_NO_CONVERSION(ParallaxArray)
JSB_NULL_RESULT(ParallaxArray)
// A label's TrueType configuration: the engine is asked, the script gets null.
JSB_NULL_RESULT(cocos2d::TTFConfig)
// The GL context attributes: set natively by the application delegate.
JSB_NO_CONVERSION(cocos2d::GLContextAttrs)
JSB_NULL_RESULT(cocos2d::GLContextAttrs)
// A tile layer's raw GIDs (scripts read them with getTiles) and a tile-map
// atlas's TGA image.
JSB_NO_CONVERSION(const uint32_t*)
JSB_NO_CONVERSION(cocos2d::sImageTGA*)
JSB_NULL_RESULT(cocos2d::sImageTGA*)
// A camera's signed-byte depth goes back as null (it is set from a number),
// and its viewport record has no script form in either direction.
JSB_NULL_RESULT(int8_t)
JSB_NO_CONVERSION(cocos2d::experimental::Viewport)
JSB_NULL_RESULT(cocos2d::experimental::Viewport)

}  // namespace jsb
