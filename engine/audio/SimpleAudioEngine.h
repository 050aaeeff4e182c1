#pragma once

#include <map>
#include <memory>
#include <string>

#include "audio/AudioOutput.h"

namespace CocosDenshion {

// Background music, streamed from its file, and sound effects, each file
// decoded once and shared by every play of it. An engine singleton, not
// reference counted.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Destroys the instance: sounds stop, and scripts can no longer reach it.
    static void end();

    // Opens the music file ahead of playBackgroundMusic.
    void preloadBackgroundMusic(const char* filePath);
    // A file that cannot be read plays nothing.
    void playBackgroundMusic(const char* filePath, bool loop = false);
    // Rewinds the music; releaseData also closes its file.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Starts the music again from its beginning.
    void rewindBackgroundMusic();
    // Whether a music is loaded that is not playing.
    bool willPlayBackgroundMusic();
    // True from play until the music's length has passed (never, while it
    // loops), except while paused or stopped.
    bool isBackgroundMusicPlaying();
    // Volumes are kept within 0..1.
    float getBackgroundMusicVolume() { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() { return _effectsVolume; }
    void setEffectsVolume(float volume);

    // A fresh id for the new effect, 0 when the file cannot be read. The
    // effect's gain is scaled by the effects volume; pan (-1..1) places a
    // mono sound.
    unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    // Forgets the decoded file; effects playing it play to their end.
    void unloadEffect(const char* filePath);

    // Whether pauseBackgroundMusic / pauseAllEffects was the last word.
    bool isBackgroundMusicPaused() const { return _musicPaused; }
    bool areAllEffectsPaused() const { return _effectsPaused; }
    // Effects that are playing or paused.
    std::size_t effectCount() const { return _effects.size(); }

    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

private:
    struct Music {
        std::string fullPath;
        std::unique_ptr<cocos2d::audio::Voice> voice;
    };
    struct Effect {
        std::unique_ptr<cocos2d::audio::Voice> voice;
        float gain;
    };

    SimpleAudioEngine() = default;
    ~SimpleAudioEngine();
    // The output, opened on first use, and the frame tick that feeds it.
    cocos2d::audio::Output* output();
    Music load(const std::string& fullPath);
    static void tick(float dt);

    std::shared_ptr<cocos2d::audio::Output> _output;
    cocos2d::audio::FrameTick _tick;
    Music _music;
    Music _preloaded;
    std::map<unsigned int, Effect> _effects;
    unsigned int _nextEffectId = 1;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    bool _musicPaused = false;
    bool _effectsPaused = false;
};

} // namespace CocosDenshion
