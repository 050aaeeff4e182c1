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
    // The optional parts of initWithSize are told apart by count alone: two arguments mean size
    // and rectangle, three mean size, texture and flip. A texture without its flip would therefore
    // be read as a rectangle.
    JSB_METHOD_ROWS(
        JSB_METHODS(setGridSize, setGridRect, afterBlit, getGridRect, afterDraw, beforeDraw, calculateVertexPoints,
                    isTextureFlipped, getGridSize, getStep, set2DProjection, setStep, setTextureFlipped, blit,
                    setActive, getReuseGrid),
        JSB_OVERLOADS(initWithSize, bool(const Size&), bool(const Size&, const Rect&),
                      bool(const Size&, Texture2D*, bool), bool(const Size&, Texture2D*, bool, const Rect&)),
        JSB_METHODS(beforeBlit, setReuseGrid, isActive, reuse));
    // The base class has no create form with a rectangle, unlike initWithSize and the two derived
    // tables; a script that needs one calls initWithSize with two or four arguments.
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, GridBase*(const Size&), GridBase*(const Size&, Texture2D*, bool)));
};

struct Grid3DTable : jsb::Table<Grid3D, "js_cocos2dx_Grid3D"> {
    JSB_METHOD_ROWS(JSB_METHODS(getNeedDepthTestForBlit, setNeedDepthTestForBlit));
    // The return type is part of each signature, so these entries select Grid3D's own create
    // functions, which hide the ones inherited from GridBase.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Grid3D*(const Size&), Grid3D*(const Size&, const Rect&),
                             Grid3D*(const Size&, Texture2D*, bool), Grid3D*(const Size&, Texture2D*, bool, const Rect&)));
};

struct TiledGrid3DTable : jsb::Table<TiledGrid3D, "js_cocos2dx_TiledGrid3D"> {
    // The four forms mirror those of Grid3D. No method rows are listed, since this class adds none
    // to what its base tables bind.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TiledGrid3D*(const Size&), TiledGrid3D*(const Size&, const Rect&),
                             TiledGrid3D*(const Size&, Texture2D*, bool),
                             TiledGrid3D*(const Size&, Texture2D*, bool, const Rect&)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, GridBase, Grid3D, TiledGrid3D)
