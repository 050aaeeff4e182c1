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

// Lets scripts draw into an off-screen texture and draw lines, shapes and curves directly. A
// render texture is filled between begin, or beginWithClear, and end; nodes visited in between
// land in the texture. newImage copies the result out and flips it unless told otherwise. The draw
// node's point functions go through wrappers that take a checked run of points.
Image* newImage(RenderTexture* texture, std::optional<bool> flipImage) {
    return texture->newImage(flipImage.value_or(true));
}

struct RenderTextureTable : jsb::Table<RenderTexture, "js_cocos2dx_RenderTexture"> {
    // beginWithClear goes by argument count: four are the colour, a fifth adds the depth and a
    // sixth the stencil value.
    JSB_METHOD_ROWS(
        JSB_METHODS(setVirtualViewport, clearStencil, getClearDepth, getClearStencil, end, setClearStencil, setSprite,
                    getSprite, isAutoDraw, setKeepMatrix, setClearFlags, begin, setAutoDraw, setClearColor, endToLua),
        JSB_OVERLOADS(beginWithClear, void(float, float, float, float), void(float, float, float, float, float),
                      void(float, float, float, float, float, int)),
        JSB_METHODS(clearDepth, getClearColor, clear, getClearFlags),
        JSB_METHOD(newImage, &newImage),
        JSB_METHOD(setClearDepth),
        JSB_OVERLOADS(initWithWidthAndHeight, bool(int, int, Texture2D::PixelFormat),
                      bool(int, int, Texture2D::PixelFormat, GLuint)));

    // The fourth argument asks for a depth and stencil buffer. Without one, clearing depth or
    // stencil has no effect.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, RenderTexture*(int, int), RenderTexture*(int, int, Texture2D::PixelFormat),
                             RenderTexture*(int, int, Texture2D::PixelFormat, GLuint)));
};

// Point runs take the strict form: a count outside the points given fails.
using Points = jsb::StrictPoints<Vec2>;

// The engine receives a bare pointer and a count and can't tell where the points end, so the count
// has to be checked before this call. With four points, a count of 3 draws the first three and a
// count of 5 fails.
void drawPoints(DrawNode* node, Points points, unsigned int count, const Color4F& color) {
    node->drawPoints(points, count, color);
}
// Chosen when the script passes four arguments, with the size before the colour.
void drawSizedPoints(DrawNode* node, Points points, unsigned int count, float pointSize, const Color4F& color) {
    node->drawPoints(points, count, pointSize, color);
}
// The fill is a fan of count - 2 triangles from the first point, so five points give three
// triangles and the outline should be convex. A border width of 0 draws no border.
void drawPolygon(DrawNode* node, Points points, int count, const Color4F& fill, float borderWidth,
                 const Color4F& border) {
    node->drawPolygon(points, count, fill, borderWidth, border);
}
// The same fill as drawPolygon, without a border.
void drawSolidPoly(DrawNode* node, Points points, unsigned int count, const Color4F& color) {
    node->drawSolidPoly(points, count, color);
}

struct DrawNodeTable : jsb::CreateTable<DrawNode, "js_cocos2dx_DrawNode"> {
    // Shapes pile up in the node until clear, so a script that redraws every frame calls clear
    // first. The longer forms of drawCircle and drawSolidCircle take two scales before the colour,
    // which turn the circle into an ellipse.
    JSB_METHOD_ROWS(
        JSB_METHOD(drawLine),
        JSB_OVERLOADS_OF("drawPoints", drawPoints, &drawPoints, &drawSizedPoints),
        JSB_OVERLOADS(drawRect, void(const Vec2&, const Vec2&, const Color4F&),
                      void(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&)),
        JSB_OVERLOADS(drawSolidCircle, void(const Vec2&, float, float, unsigned int, const Color4F&),
                      void(const Vec2&, float, float, unsigned int, float, float, const Color4F&)),
        JSB_METHODS(setLineWidth, onDrawGLPoint),
        JSB_METHOD(drawPolygon, &drawPolygon),
        JSB_METHODS(drawDot, drawCatmullRom, drawSegment, getBlendFunc, onDraw),
        JSB_OVERLOADS(drawCircle, void(const Vec2&, float, float, unsigned int, bool, const Color4F&),
                      void(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)),
        JSB_METHODS(drawQuadBezier, onDrawGLLine),
        JSB_METHOD(drawSolidPoly, &drawSolidPoly),
        JSB_METHODS(drawTriangle, setBlendFunc, clear, drawCardinalSpline, drawSolidRect, drawPoint, drawCubicBezier));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, RenderTexture, DrawNode)
