// The grid effects: the 3D ones, which move the grid's vertices, and the
// tiled ones, which move its tiles.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace jsb {
// A shuffle's tile record and its array of cells have no script form.
JSB_NO_CONVERSION(cocos2d::Tile*)
JSB_NO_CONVERSION(unsigned int*)
}  // namespace jsb

namespace {

// --- the shapes several effects share ---

// Their own initWithDuration.
template <class C, jsb::Name Prefix>
struct DurationTable : jsb::CreateTable<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    JSB_METHOD_ROWS(JSB_SHAPE_METHOD(initWithDuration));
};

// The waves: an amplitude and the rate at which it is applied.
template <class C, jsb::Name Prefix>
struct WaveTable : jsb::CreateTable<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    JSB_METHOD_ROWS(
        JSB_SHAPE_METHODS(setAmplitudeRate, initWithDuration, getAmplitude, getAmplitudeRate, setAmplitude));
};

// The waves around a centre: the same accessors in another order, and the
// centre's.
template <class C, jsb::Name Prefix>
struct CentredWaveTable : jsb::CreateTable<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    JSB_METHOD_ROWS(
        JSB_SHAPE_METHODS(setAmplitudeRate, initWithDuration, getAmplitudeRate, setAmplitude, getAmplitude,
                          setPosition, getPosition));
};

// --- the 3D effects ---
//
// Each class's own initWithDuration hides the one of cc.GridAction, but for
// PageTurn3D, whose table is empty.

struct FlipX3DTable : jsb::CreateTable<FlipX3D, "js_cocos2dx_FlipX3D"> {
    JSB_METHOD_ROWS(JSB_METHODS(initWithSize, initWithDuration), JSB_CTOR());
};

struct Lens3DTable : jsb::CreateTable<Lens3D, "js_cocos2dx_Lens3D"> {
    JSB_METHOD_ROWS(JSB_METHODS(setConcave, initWithDuration, setLensEffect, getLensEffect, setPosition, getPosition));
};

struct PageTurn3DTable : jsb::CreateTable<PageTurn3D, "js_cocos2dx_PageTurn3D"> {};

// --- the tiled effects ---
//
// The fade-outs' tile functions are bound once, on FadeOutTRTiles; the
// virtual ones reach each subclass's own.

struct FadeOutTRTilesTable : jsb::CreateTable<FadeOutTRTiles, "js_cocos2dx_FadeOutTRTiles"> {
    JSB_METHOD_ROWS(JSB_METHODS(turnOnTile, turnOffTile, transformTile, testFunc), JSB_CTOR());
};

struct JumpTiles3DTable : jsb::CreateTable<JumpTiles3D, "js_cocos2dx_JumpTiles3D"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setAmplitudeRate, initWithDuration, getAmplitude, getAmplitudeRate, setAmplitude),
        JSB_CTOR());
};

// placeTile and shuffle always fail: their tile record and cell array have
// no script form, though the other argument is still converted.
struct ShuffleTilesTable : jsb::CreateTable<ShuffleTiles, "js_cocos2dx_ShuffleTiles"> {
    JSB_METHOD_ROWS(JSB_METHODS(placeTile, shuffle, initWithDuration, getDelta));
};

struct TurnOffTilesTable : jsb::Table<TurnOffTiles, "js_cocos2dx_TurnOffTiles"> {
    JSB_METHOD_ROWS(JSB_METHODS(turnOnTile, turnOffTile, shuffle, initWithDuration));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TurnOffTiles*(float, const Size&, unsigned int),
                             TurnOffTiles*(float, const Size&)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, FlipX3D, Lens3D, PageTurn3D, FadeOutTRTiles, JumpTiles3D, ShuffleTiles, TurnOffTiles)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, jsb::CtorCreateTable, FlipY3D, FadeOutBLTiles, FadeOutUpTiles, FadeOutDownTiles)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, DurationTable, Shaky3D, ShakyTiles3D, ShatteredTiles3D, SplitCols, SplitRows)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, WaveTable, Liquid, Waves3D, Waves, WavesTiles3D)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, CentredWaveTable, Ripple3D, Twirl)
