#include "AppDelegate.h"

#include <cstdlib>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "cocos2d/cocos2d_specifics.h"
#include "jsb_cocos2dx_3d_auto.h"
#include "jsb_cocos2dx_3d_extension_auto.h"
#include "jsb_cocos2dx_audioengine_auto.h"
#include "jsb_cocos2dx_auto.h"
#include "jsb_cocos2dx_builder_auto.h"
#include "jsb_cocos2dx_extension_auto.h"
#include "jsb_cocos2dx_navmesh_auto.h"
#include "jsb_cocos2dx_physics3d_auto.h"
#include "jsb_cocos2dx_spine_auto.h"
#include "jsb_cocos2dx_studio_auto.h"
#include "jsb_cocos2dx_ui_auto.h"
#include "3d/sprite3d_natives.h"
#include "chipmunk/registration.h"
#include "cocosbuilder/ccbreader_natives.h"
#include "cocostudio/studio_natives.h"
#include "extension/extension_natives.h"
#include "localstorage/local_storage_natives.h"
#include "navmesh/navmesh_natives.h"
#include "network/Downloader.h"
#include "network/HttpClient.h"
#include "network/xhr_natives.h"
#include "network/socketio_natives.h"
#include "network/websocket_natives.h"
#include "opengl/registration.h"
#include "physics3d/physics3d_natives.h"
#include "spine/spine_natives.h"
#include "ui/ui_natives.h"

using namespace cocos2d;

const std::array<RegistrationCallback, 26>& moduleRegistrationCallbacks() {
    // Later callbacks build on prototypes published by earlier ones.
    static const std::array<RegistrationCallback, 26> callbacks = {
        js_cocos2dx_registerAll,
        js_cocos2dx_manual_registerAll,
        JSB_localStorage_registerAll,
        js_cocos2dx_extension_registerAll,
        js_cocos2dx_extension_manual_registerAll,
        JSB_cp_registerAll,
        JSB_gl_registerAll,
        js_cocos2dx_builder_registerAll,
        js_cocos2dx_builder_manual_registerAll,
        js_cocos2dx_ui_registerAll,
        js_cocos2dx_ui_manual_registerAll,
        js_cocos2dx_studio_registerAll,
        js_cocos2dx_studio_manual_registerAll,
        js_cocos2dx_spine_registerAll,
        js_cocos2dx_spine_manual_registerAll,
        js_MinXmlHttpRequest_register,
        js_cocos2dx_extension_WebSocket_register,
        js_cocos2dx_SocketIO_register,
        js_cocos2dx_3d_registerAll,
        js_cocos2dx_3d_manual_registerAll,
        js_cocos2dx_3d_extension_registerAll,
        js_cocos2dx_physics3d_registerAll,
        js_cocos2dx_physics3d_manual_registerAll,
        js_cocos2dx_navmesh_registerAll,
        js_cocos2dx_navmesh_manual_registerAll,
        js_cocos2dx_audioengine_registerAll,
    };
    return callbacks;
}

AppDelegate::~AppDelegate() {
    // Sounds stop and the audio device closes while the scripts that hold
    // their objects are still there to be told.
    experimental::AudioEngine::end();
    CocosDenshion::SimpleAudioEngine::end();
    // Requests in flight hold their script objects as response targets.
    network::HttpClient::destroyInstance();
    network::Downloader::cancelAll();
    ScriptEngineManager::destroyInstance();
}

void AppDelegate::setupGLContextAttributes() {
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::launch() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(GLViewImpl::createWithRect("Quillomar", Rect(0, 0, 960, 540), 1.0f));
    director->setAnimationInterval(1.0f / 60);
    // QUILLOMAR_SCREENSHOT=file.png saves a frame a second into the game
    // (scripts/screenshot.sh takes the README's picture so).
    if (const char* shot = std::getenv("QUILLOMAR_SCREENSHOT"); shot && *shot) {
        std::string path = shot;
        director->getScheduler()->schedule([path](float) { Director::getInstance()->saveNextFrame(path); }, this, 0,
                                           0, 1.0f, false, "screenshot");
    }

    ScriptingCore* host = ScriptingCore::getInstance();
    for (RegistrationCallback callback : moduleRegistrationCallbacks()) host->addRegistrationCallback(callback);
    host->startRuntime();
    bool booted = host->runScriptFile("script/jsb_boot.js");
    ScriptEngineManager::getInstance()->setScriptEngine(host);
    bool started = host->runScriptFile("main.js");
    // The game still runs as far as it got, but a start-up script that did
    // not run to its end (a syntax error, a throw at its top level) makes the
    // process end with a failure, so that whoever started it can tell.
    if (!booted || !started) _exitStatus = 1;
    return true;
}

void AppDelegate::enterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->getEventDispatcher()->dispatchCustomEvent("game_on_hide");
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void AppDelegate::enterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->getEventDispatcher()->dispatchCustomEvent("game_on_show");
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}
