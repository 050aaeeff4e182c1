// cc.Application, cc.Device, cc.Configuration and cc.GLView: the running
// application, the device, the engine's configuration and its view.
#include <optional>
#include <string>

#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

struct ApplicationTable : jsb::Table<Application, "js_cocos2dx_Application"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(openURL),
        JSB_METHOD(getTargetPlatform),
        JSB_METHOD(getCurrentLanguage),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

struct DeviceTable : jsb::Table<Device, "js_cocos2dx_Device"> {
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setAccelerometerEnabled),
        JSB_STATIC(setAccelerometerInterval),
        JSB_STATIC(setKeepScreenOn),
        JSB_STATIC(vibrate),
        JSB_STATIC(getDPI),
        JS_FS_END,
    };
};

// Without a default the engine gets its null value.
Value getValue(Configuration* configuration, const std::string& key, std::optional<Value> defaultValue) {
    return configuration->getValue(key, defaultValue ? *defaultValue : Value::Null);
}

struct ConfigurationTable : jsb::Table<Configuration, "js_cocos2dx_Configuration"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(supportsPVRTC),
        JSB_METHOD(getMaxModelviewStackDepth),
        JSB_METHOD(supportsShareableVAO),
        JSB_METHOD(supportsBGRA8888),
        JSB_METHOD(checkForGLExtension),
        JSB_METHOD(supportsATITC),
        JSB_METHOD(supportsNPOT),
        JSB_METHOD(init),
        JSB_METHOD(getAnimate3DQuality),
        JSB_METHOD(getMaxSupportPointLightInShader),
        JSB_METHOD(getMaxTextureSize),
        JSB_METHOD(setValue),
        JSB_METHOD(getMaxSupportSpotLightInShader),
        JSB_METHOD(supportsETC),
        JSB_METHOD(getMaxSupportDirLightInShader),
        JSB_METHOD(loadConfigFile),
        JSB_METHOD(supportsDiscardFramebuffer),
        JSB_METHOD(supportsS3TC),
        JSB_METHOD_AS("dumpInfo", getInfo),
        JSB_METHOD(getMaxTextureUnits),
        JSB_METHOD(getValue, &getValue),
        JSB_METHOD(gatherGPUInfo),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(destroyInstance),
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

struct GLViewTable : jsb::Table<GLView, "js_cocos2dx_GLView"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setFrameSize),
        JSB_METHOD(getViewPortRect),
        JSB_METHOD(setContentScaleFactor),
        JSB_METHOD(getContentScaleFactor),
        JSB_METHOD(setIMEKeyboardState),
        JSB_METHOD(setScissorInPoints),
        JSB_METHOD(getViewName),
        JSB_METHOD(isOpenGLReady),
        JSB_METHOD(setCursorVisible),
        JSB_METHOD(getScaleY),
        JSB_METHOD(getScaleX),
        JSB_METHOD(getVisibleOrigin),
        JSB_METHOD(getFrameSize),
        JSB_METHOD(setFrameZoomFactor),
        JSB_METHOD(getFrameZoomFactor),
        JSB_METHOD(getDesignResolutionSize),
        JSB_METHOD(windowShouldClose),
        JSB_METHOD(setDesignResolutionSize),
        JSB_METHOD(getResolutionPolicy),
        JSB_METHOD(isRetinaDisplay),
        JSB_METHOD(setViewPortInPoints),
        JSB_METHOD(getScissorRect),
        JSB_METHOD(getRetinaFactor),
        JSB_METHOD(setViewName),
        JSB_METHOD(getVisibleRect),
        JSB_METHOD(getVisibleSize),
        JSB_METHOD(isScissorEnabled),
        JSB_METHOD(pollEvents),
        JS_FS_END,
    };
    // The context attributes have no conversion either way: getting them
    // gives null, setting them always fails (the delegate sets them natively).
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setGLContextAttrs),
        JSB_STATIC(getGLContextAttrs),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Application, Device, Configuration, GLView)
