// cc.Application, cc.Device, cc.Configuration and cc.GLView: the running
// application, the device, the engine's configuration and its view.
#include <optional>
#include <string>

#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Opens the platform side of the engine to scripts: the application, the device, the configuration
// and the view. Application and Configuration are single objects, fetched with getInstance before
// their methods can be called. Device has statics only, and GLView offers no way here to get the
// view itself. Configuration's getValue passes through a function that fills in a missing default.
struct ApplicationTable : jsb::Table<Application, "js_cocos2dx_Application"> {
    JSB_METHOD_ROWS(JSB_METHODS(openURL, getTargetPlatform, getCurrentLanguage));
    JSB_STATIC_ROWS(JSB_STATIC(getInstance));
};

struct DeviceTable : jsb::Table<Device, "js_cocos2dx_Device"> {
    JSB_STATIC_ROWS(JSB_STATICS(setAccelerometerEnabled, setAccelerometerInterval, setKeepScreenOn, vibrate, getDPI));
};

// Without a default the engine gets its null value.
Value getValue(Configuration* configuration, const std::string& key, std::optional<Value> defaultValue) {
    // The result is returned by value for a reason: the engine may hand back a reference to the
    // very default it was given, and that default dies with this function's parameter.
    return configuration->getValue(key, defaultValue ? *defaultValue : Value::Null);
}

struct ConfigurationTable : jsb::Table<Configuration, "js_cocos2dx_Configuration"> {
    // The supports and getMax rows report what gatherGPUInfo stored, so they mean little before it
    // has run with a GL context.
    JSB_METHOD_ROWS(
        JSB_METHODS(supportsPVRTC, getMaxModelviewStackDepth, supportsShareableVAO, supportsBGRA8888,
                    checkForGLExtension, supportsATITC, supportsNPOT, init, getAnimate3DQuality,
                    getMaxSupportPointLightInShader, getMaxTextureSize, setValue, getMaxSupportSpotLightInShader,
                    supportsETC, getMaxSupportDirLightInShader, loadConfigFile, supportsDiscardFramebuffer,
                    supportsS3TC),
        JSB_METHOD_AS("dumpInfo", getInfo),
        JSB_METHOD(getMaxTextureUnits),
        JSB_METHOD(getValue, &getValue),
        JSB_METHOD(gatherGPUInfo));
    // After destroyInstance, getInstance makes a new object that has gathered no GPU details yet.
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

struct GLViewTable : jsb::Table<GLView, "js_cocos2dx_GLView"> {
    // The calls in points are scaled by the design resolution. A 960 by 640 frame with a 480 by
    // 320 design has a scale of 2, so a scissor 100 points wide covers 200 pixels.
    JSB_METHOD_ROWS(
        JSB_METHODS(setFrameSize, getViewPortRect, setContentScaleFactor, getContentScaleFactor, setIMEKeyboardState,
                    setScissorInPoints, getViewName, isOpenGLReady, setCursorVisible, getScaleY, getScaleX,
                    getVisibleOrigin, getFrameSize, setFrameZoomFactor, getFrameZoomFactor, getDesignResolutionSize,
                    windowShouldClose, setDesignResolutionSize, getResolutionPolicy, isRetinaDisplay,
                    setViewPortInPoints, getScissorRect, getRetinaFactor, setViewName, getVisibleRect, getVisibleSize,
                    isScissorEnabled, pollEvents));
    // The context attributes have no conversion either way: getting them
    // gives null, setting them always fails (the delegate sets them natively).
    JSB_STATIC_ROWS(JSB_STATICS(setGLContextAttrs, getGLContextAttrs));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Application, Device, Configuration, GLView)
