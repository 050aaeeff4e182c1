// The simple audio engine: background music and sound effects.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

// The engine's defaults for what a script leaves out.
void playBackgroundMusic(SimpleAudioEngine* e, const char* path, std::optional<bool> loop) {
    // With no loop flag the track plays once: a call with just a path reaches the engine as (path,
    // false), while a given true or false passes through unchanged.
    e->playBackgroundMusic(path, loop.value_or(false));
}

// A pointer to a member function carries no default arguments, so binding the engine member
// directly would make releaseData a required argument. This free function takes it as an optional
// and supplies false, which stops the music without asking for its data to be released.
void stopBackgroundMusic(SimpleAudioEngine* e, std::optional<bool> releaseData) {
    e->stopBackgroundMusic(releaseData.value_or(false));
}

unsigned int playEffect(SimpleAudioEngine* e, const char* path, std::optional<bool> loop, std::optional<float> pitch,
                        std::optional<float> pan, std::optional<float> gain) {
    // The fallbacks are neutral: no loop, unchanged pitch, centred pan and full gain. A call with
    // (path, true) becomes (path, true, 1.0, 0.0, 1.0). The returned id is what a script hands
    // back to pauseEffect, resumeEffect and stopEffect.
    return e->playEffect(path, loop.value_or(false), pitch.value_or(1.0f), pan.value_or(0.0f), gain.value_or(1.0f));
}

struct SimpleAudioEngineTable : jsb::Table<SimpleAudioEngine, "js_cocos2dx_SimpleAudioEngine"> {
    // In JSB_METHOD_AS the quoted name is what scripts see and the second is the engine member. A
    // third argument, where there is one, is the wrapper above that takes the member's place.
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("preloadMusic", preloadBackgroundMusic),
        JSB_METHOD_AS("stopMusic", stopBackgroundMusic, &stopBackgroundMusic),
        JSB_METHOD(stopAllEffects),
        JSB_METHOD_AS("getMusicVolume", getBackgroundMusicVolume),
        JSB_METHOD_AS("resumeMusic", resumeBackgroundMusic),
        JSB_METHOD_AS("setMusicVolume", setBackgroundMusicVolume),
        JSB_METHOD(preloadEffect),
        JSB_METHOD_AS("isMusicPlaying", isBackgroundMusicPlaying),
        JSB_METHOD(getEffectsVolume),
        JSB_METHOD_AS("willPlayMusic", willPlayBackgroundMusic),
        JSB_METHOD(pauseEffect),
        JSB_METHOD(playEffect, &playEffect),
        JSB_METHOD_AS("rewindMusic", rewindBackgroundMusic),
        JSB_METHOD_AS("playMusic", playBackgroundMusic, &playBackgroundMusic),
        JSB_METHODS(resumeAllEffects, setEffectsVolume, stopEffect),
        JSB_METHOD_AS("pauseMusic", pauseBackgroundMusic),
        JSB_METHODS(pauseAllEffects, unloadEffect, resumeEffect));

    JSB_STATIC_ROWS(JSB_STATICS(end, getInstance));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, SimpleAudioEngine)
