// cc.Director: the engine's director.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

struct DirectorTable : jsb::Table<Director, "js_cocos2dx_Director"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(pause),
        JSB_METHOD(setEventDispatcher),
        JSB_METHOD(setContentScaleFactor),
        JSB_METHOD(getContentScaleFactor),
        JSB_METHOD(getWinSizeInPixels),
        JSB_METHOD(getDeltaTime),
        JSB_METHOD(setGLDefaultValues),
        JSB_METHOD(setActionManager),
        JSB_METHOD(setAlphaBlending),
        JSB_METHOD(popToRootScene),
        JSB_METHOD(loadMatrix),
        JSB_METHOD(getNotificationNode),
        JSB_METHOD(getWinSize),
        JSB_METHOD(end),
        JSB_METHOD(getTextureCache),
        JSB_METHOD(isSendCleanupToScene),
        JSB_METHOD(getVisibleOrigin),
        JSB_METHOD(mainLoop),
        JSB_METHOD(setDepthTest),
        JSB_METHOD(getFrameRate),
        JSB_METHOD(getSecondsPerFrame),
        JSB_METHOD(resetMatrixStack),
        JSB_METHOD(convertToUI),
        JSB_METHOD(pushMatrix),
        JSB_METHOD(setDefaultValues),
        JSB_METHOD(init),
        JSB_METHOD(setScheduler),
        JSB_METHOD(getMatrix),
        JSB_METHOD(startAnimation),
        JSB_METHOD(getOpenGLView),
        JSB_METHOD(getRunningScene),
        JSB_METHOD(setViewport),
        JSB_METHOD(stopAnimation),
        JSB_METHOD(popToSceneStackLevel),
        JSB_METHOD(resume),
        JSB_METHOD(isNextDeltaTimeZero),
        JSB_METHOD(setClearColor),
        JSB_METHOD(setOpenGLView),
        JSB_METHOD(convertToGL),
        JSB_METHOD(purgeCachedData),
        JSB_METHOD(getTotalFrames),
        JSB_METHOD(runWithScene),
        JSB_METHOD(setNotificationNode),
        JSB_METHOD(drawScene),
        JSB_METHOD(restart),
        JSB_METHOD(popScene),
        JSB_METHOD(loadIdentityMatrix),
        JSB_METHOD(isDisplayStats),
        JSB_METHOD(setProjection),
        JSB_METHOD(multiplyMatrix),
        JSB_METHOD(getZEye),
        JSB_METHOD(setNextDeltaTimeZero),
        JSB_METHOD(popMatrix),
        JSB_METHOD(getVisibleSize),
        JSB_METHOD(getScheduler),
        JSB_METHOD(pushScene),
        JSB_METHOD(getAnimationInterval),
        JSB_METHOD(isPaused),
        JSB_METHOD(setDisplayStats),
        JSB_METHOD(getEventDispatcher),
        JSB_METHOD(replaceScene),
        JSB_METHOD(setAnimationInterval),
        JSB_METHOD(getActionManager),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Director)
