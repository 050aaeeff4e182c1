// cc.Scene, the layers and the two colour shims (cc.LayerRGBA, cc.NodeRGBA).
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

const JSFunctionSpec none[] = {JS_FS_END};

const JSFunctionSpec sceneMethods[] = {
    JSB_METHOD("setCameraOrderDirty", js_cocos2dx_Scene_setCameraOrderDirty, &Scene::setCameraOrderDirty),
    JSB_METHOD("render", js_cocos2dx_Scene_render, &Scene::render),
    JSB_METHOD("stepPhysicsAndNavigation", js_cocos2dx_Scene_stepPhysicsAndNavigation, &Scene::stepPhysicsAndNavigation),
    JSB_METHOD("onProjectionChanged", js_cocos2dx_Scene_onProjectionChanged, &Scene::onProjectionChanged),
    JSB_METHOD("initWithSize", js_cocos2dx_Scene_initWithSize, &Scene::initWithSize),
    JSB_METHOD("getDefaultCamera", js_cocos2dx_Scene_getDefaultCamera, &Scene::getDefaultCamera),
    JS_FS_END,
};

const JSFunctionSpec sceneStatics[] = {
    JSB_STATIC("createWithSize", js_cocos2dx_Scene_createWithSize, &Scene::createWithSize),
    JSB_STATIC("create", js_cocos2dx_Scene_create, &Scene::create),
    JS_FS_END,
};

const JSFunctionSpec layerStatics[] = {
    JSB_STATIC("create", js_cocos2dx_Layer_create, &Layer::create),
    JS_FS_END,
};

const JSFunctionSpec layerRGBAStatics[] = {
    JSB_STATIC("create", js_cocos2dx___LayerRGBA_create, &__LayerRGBA::create),
    JS_FS_END,
};

const JSFunctionSpec layerColorMethods[] = {
    JSB_METHOD("changeWidthAndHeight", js_cocos2dx_LayerColor_changeWidthAndHeight, &LayerColor::changeWidthAndHeight),
    JSB_METHOD("getBlendFunc", js_cocos2dx_LayerColor_getBlendFunc, &LayerColor::getBlendFunc),
    JSB_METHOD("setBlendFunc", js_cocos2dx_LayerColor_setBlendFunc, &LayerColor::setBlendFunc),
    JSB_METHOD("changeWidth", js_cocos2dx_LayerColor_changeWidth, &LayerColor::changeWidth),
    // Hides the hand-written init of cc.Layer for colour and gradient layers.
    JSB_OVERLOADS("init", js_cocos2dx_LayerColor_initWithColor, 1,
                  jsb::sig<bool(const Color4B&)>(&LayerColor::initWithColor),
                  jsb::sig<bool(const Color4B&, float, float)>(&LayerColor::initWithColor)),
    JSB_METHOD("changeHeight", js_cocos2dx_LayerColor_changeHeight, &LayerColor::changeHeight),
    JS_FS_END,
};

const JSFunctionSpec layerColorStatics[] = {
    JSB_STATIC_OVERLOADS("create", js_cocos2dx_LayerColor_create, 0, jsb::sig<LayerColor*()>(&LayerColor::create),
                         jsb::sig<LayerColor*(const Color4B&)>(&LayerColor::create),
                         jsb::sig<LayerColor*(const Color4B&, float, float)>(&LayerColor::create)),
    JS_FS_END,
};

const JSFunctionSpec layerGradientMethods[] = {
    JSB_METHOD("getStartColor", js_cocos2dx_LayerGradient_getStartColor, &LayerGradient::getStartColor),
    JSB_METHOD("isCompressedInterpolation", js_cocos2dx_LayerGradient_isCompressedInterpolation,
               &LayerGradient::isCompressedInterpolation),
    JSB_METHOD("getStartOpacity", js_cocos2dx_LayerGradient_getStartOpacity, &LayerGradient::getStartOpacity),
    JSB_METHOD("setVector", js_cocos2dx_LayerGradient_setVector, &LayerGradient::setVector),
    JSB_METHOD("setStartOpacity", js_cocos2dx_LayerGradient_setStartOpacity, &LayerGradient::setStartOpacity),
    JSB_METHOD("setCompressedInterpolation", js_cocos2dx_LayerGradient_setCompressedInterpolation,
               &LayerGradient::setCompressedInterpolation),
    JSB_METHOD("setEndOpacity", js_cocos2dx_LayerGradient_setEndOpacity, &LayerGradient::setEndOpacity),
    JSB_METHOD("getVector", js_cocos2dx_LayerGradient_getVector, &LayerGradient::getVector),
    JSB_METHOD("setEndColor", js_cocos2dx_LayerGradient_setEndColor, &LayerGradient::setEndColor),
    JSB_OVERLOADS("initWithColor", js_cocos2dx_LayerGradient_initWithColor, 2,
                  jsb::sig<bool(const Color4B&, const Color4B&)>(&LayerGradient::initWithColor),
                  jsb::sig<bool(const Color4B&, const Color4B&, const Vec2&)>(&LayerGradient::initWithColor)),
    JSB_METHOD("getEndColor", js_cocos2dx_LayerGradient_getEndColor, &LayerGradient::getEndColor),
    JSB_METHOD("getEndOpacity", js_cocos2dx_LayerGradient_getEndOpacity, &LayerGradient::getEndOpacity),
    JSB_METHOD("setStartColor", js_cocos2dx_LayerGradient_setStartColor, &LayerGradient::setStartColor),
    JS_FS_END,
};

const JSFunctionSpec layerGradientStatics[] = {
    JSB_STATIC_OVERLOADS("create", js_cocos2dx_LayerGradient_create, 0,
                         jsb::sig<LayerGradient*()>(&LayerGradient::create),
                         jsb::sig<LayerGradient*(const Color4B&, const Color4B&)>(&LayerGradient::create),
                         jsb::sig<LayerGradient*(const Color4B&, const Color4B&, const Vec2&)>(&LayerGradient::create)),
    JS_FS_END,
};

// The static create of cc.LayerMultiplex, which takes any number of layers,
// is hand-written.
const JSFunctionSpec layerMultiplexMethods[] = {
    JSB_METHOD("initWithArray", js_cocos2dx_LayerMultiplex_initWithArray, &LayerMultiplex::initWithArray),
    JSB_METHOD("switchToAndReleaseMe", js_cocos2dx_LayerMultiplex_switchToAndReleaseMe,
               &LayerMultiplex::switchToAndReleaseMe),
    JSB_METHOD("addLayer", js_cocos2dx_LayerMultiplex_addLayer, &LayerMultiplex::addLayer),
    JSB_METHOD("switchTo", js_cocos2dx_LayerMultiplex_switchTo, &LayerMultiplex::switchTo),
    JS_FS_END,
};

}  // namespace

const jsb::ClassTables js_cocos2dx_Scene_tables = {sceneMethods, sceneStatics};
const jsb::ClassTables js_cocos2dx_Layer_tables = {none, layerStatics};
const jsb::ClassTables js_cocos2dx___LayerRGBA_tables = {none, layerRGBAStatics};
const jsb::ClassTables js_cocos2dx_LayerColor_tables = {layerColorMethods, layerColorStatics};
const jsb::ClassTables js_cocos2dx_LayerGradient_tables = {layerGradientMethods, layerGradientStatics};
const jsb::ClassTables js_cocos2dx_LayerMultiplex_tables = {layerMultiplexMethods, nullptr};
const jsb::ClassTables js_cocos2dx___NodeRGBA_tables = {none, nullptr};
