// cc.Director: the engine's director.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Each row binds an engine member directly under its own name, with no wrapper and no overload, so
// no default is filled in for an argument that a script leaves out. Note that end is an instance
// method here, whereas the audio engine's table lists it as a static.
struct DirectorTable : jsb::Table<Director, "js_cocos2dx_Director"> {
    // Several rows work in pairs: each pushMatrix needs a popMatrix on the same matrix stack, or
    // later drawing inherits the wrong transform. Calling popScene on the last scene in the stack
    // ends the director.
    JSB_METHOD_ROWS(
        JSB_METHODS(pause, setEventDispatcher, setContentScaleFactor, getContentScaleFactor, getWinSizeInPixels,
                    getDeltaTime, setGLDefaultValues, setActionManager, setAlphaBlending, popToRootScene, loadMatrix,
                    getNotificationNode, getWinSize, end, getTextureCache, isSendCleanupToScene, getVisibleOrigin,
                    mainLoop, setDepthTest, getFrameRate, getSecondsPerFrame, resetMatrixStack, convertToUI,
                    pushMatrix, setDefaultValues, init, setScheduler, getMatrix, startAnimation, getOpenGLView,
                    getRunningScene, setViewport, stopAnimation, popToSceneStackLevel, resume, isNextDeltaTimeZero,
                    setClearColor, setOpenGLView, convertToGL, purgeCachedData, getTotalFrames, runWithScene,
                    setNotificationNode, drawScene, restart, popScene, loadIdentityMatrix, isDisplayStats,
                    setProjection, multiplyMatrix, getZEye, setNextDeltaTimeZero, popMatrix, getVisibleSize,
                    getScheduler, pushScene, getAnimationInterval, isPaused, setDisplayStats, getEventDispatcher,
                    replaceScene, setAnimationInterval, getActionManager));

    // The director is a singleton, so getInstance is the one static and there is no create row.
    JSB_STATIC_ROWS(JSB_STATIC(getInstance));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Director)
