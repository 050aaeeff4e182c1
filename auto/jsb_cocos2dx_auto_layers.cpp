// cc.Scene, the layers and the two colour shims (cc.LayerRGBA, cc.NodeRGBA).
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

// Gives scripts the functions of scenes and layers as constant tables. A struct ties an engine
// class to the name its script class is registered under and lists its functions in method rows
// and static rows. The constants at the end are built from those structs, one per class. A script
// call goes through a row to the engine member named there, so renaming a row changes what scripts
// can call.
struct SceneTable : jsb::Table<Scene, "js_cocos2dx_Scene"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setCameraOrderDirty, render, stepPhysicsAndNavigation, onProjectionChanged, initWithSize,
                    getDefaultCamera));

    JSB_STATIC_ROWS(JSB_STATICS(createWithSize, create));
};

struct LayerTable : jsb::CreateTable<Layer, "js_cocos2dx_Layer"> {};

struct LayerRGBATable : jsb::CreateTable<__LayerRGBA, "js_cocos2dx___LayerRGBA"> {};

struct LayerColorTable : jsb::Table<LayerColor, "js_cocos2dx_LayerColor"> {
    // The script's init reaches initWithColor: one argument is a colour, three add width and
    // height.
    JSB_METHOD_ROWS(
        JSB_METHODS(changeWidthAndHeight, getBlendFunc, setBlendFunc, changeWidth),
        // Hides the hand-written init of cc.Layer for colour and gradient layers.
        JSB_OVERLOADS_AS("init", initWithColor, bool(const Color4B&), bool(const Color4B&, float, float)),
        JSB_METHOD(changeHeight));

    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, LayerColor*(), LayerColor*(const Color4B&), LayerColor*(const Color4B&, float, float)));
};

struct LayerGradientTable : jsb::Table<LayerGradient, "js_cocos2dx_LayerGradient"> {
    // The two-colour form of initWithColor runs the gradient from top to bottom; a third argument
    // gives another direction.
    JSB_METHOD_ROWS(
        JSB_METHODS(getStartColor, isCompressedInterpolation, getStartOpacity, setVector, setStartOpacity,
                    setCompressedInterpolation, setEndOpacity, getVector, setEndColor),
        JSB_OVERLOADS(initWithColor, bool(const Color4B&, const Color4B&), bool(const Color4B&, const Color4B&, const Vec2&)),
        JSB_METHODS(getEndColor, getEndOpacity, setStartColor));

    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, LayerGradient*(), LayerGradient*(const Color4B&, const Color4B&),
                             LayerGradient*(const Color4B&, const Color4B&, const Vec2&)));
};

// The static create of cc.LayerMultiplex, which takes any number of layers,
// is hand-written.
struct LayerMultiplexTable : jsb::Table<LayerMultiplex, "js_cocos2dx_LayerMultiplex"> {
    // switchTo keeps the layer it leaves for a later switch, while switchToAndReleaseMe also
    // empties that layer's slot.
    JSB_METHOD_ROWS(JSB_METHODS(initWithArray, switchToAndReleaseMe, addLayer, switchTo));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Scene, Layer)
const jsb::ClassTables js_cocos2dx___LayerRGBA_tables = jsb::tablesOf<LayerRGBATable>();
// The last constant has neither methods nor statics, so it needs no struct.
JSB_CLASS_TABLES(js_cocos2dx, LayerColor, LayerGradient, LayerMultiplex)
const jsb::ClassTables js_cocos2dx___NodeRGBA_tables = {jsb::kNoFunctions, nullptr};
