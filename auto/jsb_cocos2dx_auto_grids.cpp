// cc.GridBase, cc.Grid3D and cc.TiledGrid3D: the grids grid actions distort.
#include "2d/Grid.h"
#include "class_tables.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// Every grid signature is a size, then a texture and its flip, then a
// rectangle; each count has one.
struct GridBaseTable : jsb::Table<GridBase, "js_cocos2dx_GridBase"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setGridSize),
        JSB_METHOD(setGridRect),
        JSB_METHOD(afterBlit),
        JSB_METHOD(getGridRect),
        JSB_METHOD(afterDraw),
        JSB_METHOD(beforeDraw),
        JSB_METHOD(calculateVertexPoints),
        JSB_METHOD(isTextureFlipped),
        JSB_METHOD(getGridSize),
        JSB_METHOD(getStep),
        JSB_METHOD(set2DProjection),
        JSB_METHOD(setStep),
        JSB_METHOD(setTextureFlipped),
        JSB_METHOD(blit),
        JSB_METHOD(setActive),
        JSB_METHOD(getReuseGrid),
        JSB_OVERLOADS(initWithSize, bool(const Size&), bool(const Size&, const Rect&),
                      bool(const Size&, Texture2D*, bool), bool(const Size&, Texture2D*, bool, const Rect&)),
        JSB_METHOD(beforeBlit),
        JSB_METHOD(setReuseGrid),
        JSB_METHOD(isActive),
        JSB_METHOD(reuse),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, GridBase*(const Size&), GridBase*(const Size&, Texture2D*, bool)),
        JS_FS_END,
    };
};

struct Grid3DTable : jsb::Table<Grid3D, "js_cocos2dx_Grid3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getNeedDepthTestForBlit),
        JSB_METHOD(setNeedDepthTestForBlit),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Grid3D*(const Size&), Grid3D*(const Size&, const Rect&),
                             Grid3D*(const Size&, Texture2D*, bool), Grid3D*(const Size&, Texture2D*, bool, const Rect&)),
        JS_FS_END,
    };
};

struct TiledGrid3DTable : jsb::Table<TiledGrid3D, "js_cocos2dx_TiledGrid3D"> {
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TiledGrid3D*(const Size&), TiledGrid3D*(const Size&, const Rect&),
                             TiledGrid3D*(const Size&, Texture2D*, bool),
                             TiledGrid3D*(const Size&, Texture2D*, bool, const Rect&)),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, GridBase, Grid3D, TiledGrid3D)
