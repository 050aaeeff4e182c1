// cc.Scene, the layers and the two colour shims (cc.LayerRGBA, cc.NodeRGBA).
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

struct SceneTable : jsb::Table<Scene, "js_cocos2dx_Scene"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setCameraOrderDirty),
        JSB_METHOD(render),
        JSB_METHOD(stepPhysicsAndNavigation),
        JSB_METHOD(onProjectionChanged),
        JSB_METHOD(initWithSize),
        JSB_METHOD(getDefaultCamera),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(createWithSize),
        JSB_STATIC(create),
        JS_FS_END,
    };
};

struct LayerTable : jsb::CreateTable<Layer, "js_cocos2dx_Layer"> {};

struct LayerRGBATable : jsb::CreateTable<__LayerRGBA, "js_cocos2dx___LayerRGBA"> {};

struct LayerColorTable : jsb::Table<LayerColor, "js_cocos2dx_LayerColor"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(changeWidthAndHeight),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(changeWidth),
        // Hides the hand-written init of cc.Layer for colour and gradient layers.
        JSB_OVERLOADS_AS("init", initWithColor, bool(const Color4B&), bool(const Color4B&, float, float)),
        JSB_METHOD(changeHeight),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, LayerColor*(), LayerColor*(const Color4B&), LayerColor*(const Color4B&, float, float)),
        JS_FS_END,
    };
};

struct LayerGradientTable : jsb::Table<LayerGradient, "js_cocos2dx_LayerGradient"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getStartColor),
        JSB_METHOD(isCompressedInterpolation),
        JSB_METHOD(getStartOpacity),
        JSB_METHOD(setVector),
        JSB_METHOD(setStartOpacity),
        JSB_METHOD(setCompressedInterpolation),
        JSB_METHOD(setEndOpacity),
        JSB_METHOD(getVector),
        JSB_METHOD(setEndColor),
        JSB_OVERLOADS(initWithColor, bool(const Color4B&, const Color4B&), bool(const Color4B&, const Color4B&, const Vec2&)),
        JSB_METHOD(getEndColor),
        JSB_METHOD(getEndOpacity),
        JSB_METHOD(setStartColor),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, LayerGradient*(), LayerGradient*(const Color4B&, const Color4B&),
                             LayerGradient*(const Color4B&, const Color4B&, const Vec2&)),
        JS_FS_END,
    };
};

// The static create of cc.LayerMultiplex, which takes any number of layers,
// is hand-written.
struct LayerMultiplexTable : jsb::Table<LayerMultiplex, "js_cocos2dx_LayerMultiplex"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithArray),
        JSB_METHOD(switchToAndReleaseMe),
        JSB_METHOD(addLayer),
        JSB_METHOD(switchTo),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Scene, Layer)
const jsb::ClassTables js_cocos2dx___LayerRGBA_tables = jsb::tablesOf<LayerRGBATable>();
JSB_CLASS_TABLES(js_cocos2dx, LayerColor, LayerGradient, LayerMultiplex)
const jsb::ClassTables js_cocos2dx___NodeRGBA_tables = {jsb::kNoFunctions, nullptr};
