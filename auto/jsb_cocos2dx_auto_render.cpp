// cc.RenderTexture and cc.DrawNode. RenderTexture's saveToFile is the manual
// registration's (render_natives.cpp).
#include "2d/DrawNode.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "actions/ActionCatmullRom.h"
#include "class_tables.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

Image* newImage(RenderTexture* texture, std::optional<bool> flipImage) {
    return texture->newImage(flipImage.value_or(true));
}

struct RenderTextureTable : jsb::Table<RenderTexture, "js_cocos2dx_RenderTexture"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setVirtualViewport),
        JSB_METHOD(clearStencil),
        JSB_METHOD(getClearDepth),
        JSB_METHOD(getClearStencil),
        JSB_METHOD(end),
        JSB_METHOD(setClearStencil),
        JSB_METHOD(setSprite),
        JSB_METHOD(getSprite),
        JSB_METHOD(isAutoDraw),
        JSB_METHOD(setKeepMatrix),
        JSB_METHOD(setClearFlags),
        JSB_METHOD(begin),
        JSB_METHOD(setAutoDraw),
        JSB_METHOD(setClearColor),
        JSB_METHOD(endToLua),
        JSB_OVERLOADS(beginWithClear, void(float, float, float, float), void(float, float, float, float, float),
                      void(float, float, float, float, float, int)),
        JSB_METHOD(clearDepth),
        JSB_METHOD(getClearColor),
        JSB_METHOD(clear),
        JSB_METHOD(getClearFlags),
        JSB_METHOD(newImage, &newImage),
        JSB_METHOD(setClearDepth),
        JSB_OVERLOADS(initWithWidthAndHeight, bool(int, int, Texture2D::PixelFormat),
                      bool(int, int, Texture2D::PixelFormat, GLuint)),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, RenderTexture*(int, int), RenderTexture*(int, int, Texture2D::PixelFormat),
                             RenderTexture*(int, int, Texture2D::PixelFormat, GLuint)),
        JS_FS_END,
    };
};

// Point runs take the strict form: a count outside the points given fails.
using Points = jsb::StrictPoints<Vec2>;

void drawPoints(DrawNode* node, Points points, unsigned int count, const Color4F& color) {
    node->drawPoints(points, count, color);
}
void drawSizedPoints(DrawNode* node, Points points, unsigned int count, float pointSize, const Color4F& color) {
    node->drawPoints(points, count, pointSize, color);
}
void drawPolygon(DrawNode* node, Points points, int count, const Color4F& fill, float borderWidth,
                 const Color4F& border) {
    node->drawPolygon(points, count, fill, borderWidth, border);
}
void drawSolidPoly(DrawNode* node, Points points, unsigned int count, const Color4F& color) {
    node->drawSolidPoly(points, count, color);
}

struct DrawNodeTable : jsb::CreateTable<DrawNode, "js_cocos2dx_DrawNode"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(drawLine),
        JSB_OVERLOADS_OF("drawPoints", drawPoints, &drawPoints, &drawSizedPoints),
        JSB_OVERLOADS(drawRect, void(const Vec2&, const Vec2&, const Color4F&),
                      void(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&)),
        JSB_OVERLOADS(drawSolidCircle, void(const Vec2&, float, float, unsigned int, const Color4F&),
                      void(const Vec2&, float, float, unsigned int, float, float, const Color4F&)),
        JSB_METHOD(setLineWidth),
        JSB_METHOD(onDrawGLPoint),
        JSB_METHOD(drawPolygon, &drawPolygon),
        JSB_METHOD(drawDot),
        JSB_METHOD(drawCatmullRom),
        JSB_METHOD(drawSegment),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(onDraw),
        JSB_OVERLOADS(drawCircle, void(const Vec2&, float, float, unsigned int, bool, const Color4F&),
                      void(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)),
        JSB_METHOD(drawQuadBezier),
        JSB_METHOD(onDrawGLLine),
        JSB_METHOD(drawSolidPoly, &drawSolidPoly),
        JSB_METHOD(drawTriangle),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(clear),
        JSB_METHOD(drawCardinalSpline),
        JSB_METHOD(drawSolidRect),
        JSB_METHOD(drawPoint),
        JSB_METHOD(drawCubicBezier),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, RenderTexture, DrawNode)
