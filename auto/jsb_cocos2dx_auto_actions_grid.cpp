// The grid effects: the 3D ones, which move the grid's vertices, and the
// tiled ones, which move its tiles.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace jsb {
// A shuffle's tile record and its array of cells have no script form.
JSB_NO_CONVERSION(cocos2d::Tile*)
JSB_NO_CONVERSION(unsigned int*)
}  // namespace jsb

namespace {

// --- the 3D effects ---
//
// Each class's own initWithDuration hides the one of cc.GridAction, but for
// PageTurn3D, whose table is empty.

struct FlipX3DTable : jsb::Table<FlipX3D, "js_cocos2dx_FlipX3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithSize),
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct FlipY3DTable : jsb::Table<FlipY3D, "js_cocos2dx_FlipY3D"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct Lens3DTable : jsb::Table<Lens3D, "js_cocos2dx_Lens3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setConcave),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(setLensEffect),
        JSB_METHOD(getLensEffect),
        JSB_METHOD(setPosition),
        JSB_METHOD(getPosition),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct LiquidTable : jsb::Table<Liquid, "js_cocos2dx_Liquid"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct Ripple3DTable : jsb::Table<Ripple3D, "js_cocos2dx_Ripple3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(setPosition),
        JSB_METHOD(getPosition),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct Shaky3DTable : jsb::Table<Shaky3D, "js_cocos2dx_Shaky3D"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithDuration), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TwirlTable : jsb::Table<Twirl, "js_cocos2dx_Twirl"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(setPosition),
        JSB_METHOD(getPosition),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct Waves3DTable : jsb::Table<Waves3D, "js_cocos2dx_Waves3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct WavesTable : jsb::Table<Waves, "js_cocos2dx_Waves"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct PageTurn3DTable : jsb::Table<PageTurn3D, "js_cocos2dx_PageTurn3D"> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// --- the tiled effects ---
//
// The fade-outs' tile functions are bound once, on FadeOutTRTiles; the
// virtual ones reach each subclass's own.

struct FadeOutTRTilesTable : jsb::Table<FadeOutTRTiles, "js_cocos2dx_FadeOutTRTiles"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(turnOnTile),
        JSB_METHOD(turnOffTile),
        JSB_METHOD(transformTile),
        JSB_METHOD(testFunc),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct FadeOutBLTilesTable : jsb::Table<FadeOutBLTiles, "js_cocos2dx_FadeOutBLTiles"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct FadeOutUpTilesTable : jsb::Table<FadeOutUpTiles, "js_cocos2dx_FadeOutUpTiles"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct FadeOutDownTilesTable : jsb::Table<FadeOutDownTiles, "js_cocos2dx_FadeOutDownTiles"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct JumpTiles3DTable : jsb::Table<JumpTiles3D, "js_cocos2dx_JumpTiles3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct WavesTiles3DTable : jsb::Table<WavesTiles3D, "js_cocos2dx_WavesTiles3D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getAmplitude),
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(setAmplitude),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ShakyTiles3DTable : jsb::Table<ShakyTiles3D, "js_cocos2dx_ShakyTiles3D"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithDuration), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ShatteredTiles3DTable : jsb::Table<ShatteredTiles3D, "js_cocos2dx_ShatteredTiles3D"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithDuration), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// placeTile and shuffle always fail: their tile record and cell array have
// no script form, though the other argument is still converted.
struct ShuffleTilesTable : jsb::Table<ShuffleTiles, "js_cocos2dx_ShuffleTiles"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(placeTile),
        JSB_METHOD(shuffle),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getDelta),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TurnOffTilesTable : jsb::Table<TurnOffTiles, "js_cocos2dx_TurnOffTiles"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(turnOnTile),
        JSB_METHOD(turnOffTile),
        JSB_METHOD(shuffle),
        JSB_METHOD(initWithDuration),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TurnOffTiles*(float, const Size&, unsigned int),
                             TurnOffTiles*(float, const Size&)),
        JS_FS_END,
    };
};

struct SplitColsTable : jsb::Table<SplitCols, "js_cocos2dx_SplitCols"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithDuration), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct SplitRowsTable : jsb::Table<SplitRows, "js_cocos2dx_SplitRows"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithDuration), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_FlipX3D_tables = jsb::tablesOf<FlipX3DTable>();
const jsb::ClassTables js_cocos2dx_FlipY3D_tables = jsb::tablesOf<FlipY3DTable>();
const jsb::ClassTables js_cocos2dx_Lens3D_tables = jsb::tablesOf<Lens3DTable>();
const jsb::ClassTables js_cocos2dx_Liquid_tables = jsb::tablesOf<LiquidTable>();
const jsb::ClassTables js_cocos2dx_Ripple3D_tables = jsb::tablesOf<Ripple3DTable>();
const jsb::ClassTables js_cocos2dx_Shaky3D_tables = jsb::tablesOf<Shaky3DTable>();
const jsb::ClassTables js_cocos2dx_Twirl_tables = jsb::tablesOf<TwirlTable>();
const jsb::ClassTables js_cocos2dx_Waves3D_tables = jsb::tablesOf<Waves3DTable>();
const jsb::ClassTables js_cocos2dx_Waves_tables = jsb::tablesOf<WavesTable>();
const jsb::ClassTables js_cocos2dx_PageTurn3D_tables = jsb::tablesOf<PageTurn3DTable>();
const jsb::ClassTables js_cocos2dx_FadeOutTRTiles_tables = jsb::tablesOf<FadeOutTRTilesTable>();
const jsb::ClassTables js_cocos2dx_FadeOutBLTiles_tables = jsb::tablesOf<FadeOutBLTilesTable>();
const jsb::ClassTables js_cocos2dx_FadeOutUpTiles_tables = jsb::tablesOf<FadeOutUpTilesTable>();
const jsb::ClassTables js_cocos2dx_FadeOutDownTiles_tables = jsb::tablesOf<FadeOutDownTilesTable>();
const jsb::ClassTables js_cocos2dx_JumpTiles3D_tables = jsb::tablesOf<JumpTiles3DTable>();
const jsb::ClassTables js_cocos2dx_WavesTiles3D_tables = jsb::tablesOf<WavesTiles3DTable>();
const jsb::ClassTables js_cocos2dx_ShakyTiles3D_tables = jsb::tablesOf<ShakyTiles3DTable>();
const jsb::ClassTables js_cocos2dx_ShatteredTiles3D_tables = jsb::tablesOf<ShatteredTiles3DTable>();
const jsb::ClassTables js_cocos2dx_ShuffleTiles_tables = jsb::tablesOf<ShuffleTilesTable>();
const jsb::ClassTables js_cocos2dx_TurnOffTiles_tables = jsb::tablesOf<TurnOffTilesTable>();
const jsb::ClassTables js_cocos2dx_SplitCols_tables = jsb::tablesOf<SplitColsTable>();
const jsb::ClassTables js_cocos2dx_SplitRows_tables = jsb::tablesOf<SplitRowsTable>();
