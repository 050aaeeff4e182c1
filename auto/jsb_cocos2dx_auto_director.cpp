// cc.Director: the engine's director.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

const JSFunctionSpec methods[] = {
    JSB_METHOD("pause", js_cocos2dx_Director_pause, &Director::pause),
    JSB_METHOD("setEventDispatcher", js_cocos2dx_Director_setEventDispatcher, &Director::setEventDispatcher),
    JSB_METHOD("setContentScaleFactor", js_cocos2dx_Director_setContentScaleFactor, &Director::setContentScaleFactor),
    JSB_METHOD("getContentScaleFactor", js_cocos2dx_Director_getContentScaleFactor, &Director::getContentScaleFactor),
    JSB_METHOD("getWinSizeInPixels", js_cocos2dx_Director_getWinSizeInPixels, &Director::getWinSizeInPixels),
    JSB_METHOD("getDeltaTime", js_cocos2dx_Director_getDeltaTime, &Director::getDeltaTime),
    JSB_METHOD("setGLDefaultValues", js_cocos2dx_Director_setGLDefaultValues, &Director::setGLDefaultValues),
    JSB_METHOD("setActionManager", js_cocos2dx_Director_setActionManager, &Director::setActionManager),
    JSB_METHOD("setAlphaBlending", js_cocos2dx_Director_setAlphaBlending, &Director::setAlphaBlending),
    JSB_METHOD("popToRootScene", js_cocos2dx_Director_popToRootScene, &Director::popToRootScene),
    JSB_METHOD("loadMatrix", js_cocos2dx_Director_loadMatrix, &Director::loadMatrix),
    JSB_METHOD("getNotificationNode", js_cocos2dx_Director_getNotificationNode, &Director::getNotificationNode),
    JSB_METHOD("getWinSize", js_cocos2dx_Director_getWinSize, &Director::getWinSize),
    JSB_METHOD("end", js_cocos2dx_Director_end, &Director::end),
    JSB_METHOD("getTextureCache", js_cocos2dx_Director_getTextureCache, &Director::getTextureCache),
    JSB_METHOD("isSendCleanupToScene", js_cocos2dx_Director_isSendCleanupToScene, &Director::isSendCleanupToScene),
    JSB_METHOD("getVisibleOrigin", js_cocos2dx_Director_getVisibleOrigin, &Director::getVisibleOrigin),
    JSB_METHOD("mainLoop", js_cocos2dx_Director_mainLoop, &Director::mainLoop),
    JSB_METHOD("setDepthTest", js_cocos2dx_Director_setDepthTest, &Director::setDepthTest),
    JSB_METHOD("getFrameRate", js_cocos2dx_Director_getFrameRate, &Director::getFrameRate),
    JSB_METHOD("getSecondsPerFrame", js_cocos2dx_Director_getSecondsPerFrame, &Director::getSecondsPerFrame),
    JSB_METHOD("resetMatrixStack", js_cocos2dx_Director_resetMatrixStack, &Director::resetMatrixStack),
    JSB_METHOD("convertToUI", js_cocos2dx_Director_convertToUI, &Director::convertToUI),
    JSB_METHOD("pushMatrix", js_cocos2dx_Director_pushMatrix, &Director::pushMatrix),
    JSB_METHOD("setDefaultValues", js_cocos2dx_Director_setDefaultValues, &Director::setDefaultValues),
    JSB_METHOD("init", js_cocos2dx_Director_init, &Director::init),
    JSB_METHOD("setScheduler", js_cocos2dx_Director_setScheduler, &Director::setScheduler),
    JSB_METHOD("getMatrix", js_cocos2dx_Director_getMatrix, &Director::getMatrix),
    JSB_METHOD("startAnimation", js_cocos2dx_Director_startAnimation, &Director::startAnimation),
    JSB_METHOD("getOpenGLView", js_cocos2dx_Director_getOpenGLView, &Director::getOpenGLView),
    JSB_METHOD("getRunningScene", js_cocos2dx_Director_getRunningScene, &Director::getRunningScene),
    JSB_METHOD("setViewport", js_cocos2dx_Director_setViewport, &Director::setViewport),
    JSB_METHOD("stopAnimation", js_cocos2dx_Director_stopAnimation, &Director::stopAnimation),
    JSB_METHOD("popToSceneStackLevel", js_cocos2dx_Director_popToSceneStackLevel, &Director::popToSceneStackLevel),
    JSB_METHOD("resume", js_cocos2dx_Director_resume, &Director::resume),
    JSB_METHOD("isNextDeltaTimeZero", js_cocos2dx_Director_isNextDeltaTimeZero, &Director::isNextDeltaTimeZero),
    JSB_METHOD("setClearColor", js_cocos2dx_Director_setClearColor, &Director::setClearColor),
    JSB_METHOD("setOpenGLView", js_cocos2dx_Director_setOpenGLView, &Director::setOpenGLView),
    JSB_METHOD("convertToGL", js_cocos2dx_Director_convertToGL, &Director::convertToGL),
    JSB_METHOD("purgeCachedData", js_cocos2dx_Director_purgeCachedData, &Director::purgeCachedData),
    JSB_METHOD("getTotalFrames", js_cocos2dx_Director_getTotalFrames, &Director::getTotalFrames),
    JSB_METHOD("runWithScene", js_cocos2dx_Director_runWithScene, &Director::runWithScene),
    JSB_METHOD("setNotificationNode", js_cocos2dx_Director_setNotificationNode, &Director::setNotificationNode),
    JSB_METHOD("drawScene", js_cocos2dx_Director_drawScene, &Director::drawScene),
    JSB_METHOD("restart", js_cocos2dx_Director_restart, &Director::restart),
    JSB_METHOD("popScene", js_cocos2dx_Director_popScene, &Director::popScene),
    JSB_METHOD("loadIdentityMatrix", js_cocos2dx_Director_loadIdentityMatrix, &Director::loadIdentityMatrix),
    JSB_METHOD("isDisplayStats", js_cocos2dx_Director_isDisplayStats, &Director::isDisplayStats),
    JSB_METHOD("setProjection", js_cocos2dx_Director_setProjection, &Director::setProjection),
    JSB_METHOD("multiplyMatrix", js_cocos2dx_Director_multiplyMatrix, &Director::multiplyMatrix),
    JSB_METHOD("getZEye", js_cocos2dx_Director_getZEye, &Director::getZEye),
    JSB_METHOD("setNextDeltaTimeZero", js_cocos2dx_Director_setNextDeltaTimeZero, &Director::setNextDeltaTimeZero),
    JSB_METHOD("popMatrix", js_cocos2dx_Director_popMatrix, &Director::popMatrix),
    JSB_METHOD("getVisibleSize", js_cocos2dx_Director_getVisibleSize, &Director::getVisibleSize),
    JSB_METHOD("getScheduler", js_cocos2dx_Director_getScheduler, &Director::getScheduler),
    JSB_METHOD("pushScene", js_cocos2dx_Director_pushScene, &Director::pushScene),
    JSB_METHOD("getAnimationInterval", js_cocos2dx_Director_getAnimationInterval, &Director::getAnimationInterval),
    JSB_METHOD("isPaused", js_cocos2dx_Director_isPaused, &Director::isPaused),
    JSB_METHOD("setDisplayStats", js_cocos2dx_Director_setDisplayStats, &Director::setDisplayStats),
    JSB_METHOD("getEventDispatcher", js_cocos2dx_Director_getEventDispatcher, &Director::getEventDispatcher),
    JSB_METHOD("replaceScene", js_cocos2dx_Director_replaceScene, &Director::replaceScene),
    JSB_METHOD("setAnimationInterval", js_cocos2dx_Director_setAnimationInterval, &Director::setAnimationInterval),
    JSB_METHOD("getActionManager", js_cocos2dx_Director_getActionManager, &Director::getActionManager),
    JS_FS_END,
};

const JSFunctionSpec statics[] = {
    JSB_STATIC("getInstance", js_cocos2dx_Director_getInstance, &Director::getInstance),
    JS_FS_END,
};

}  // namespace

const jsb::ClassTables js_cocos2dx_Director_tables = {methods, statics};
