#pragma once

namespace CocosDenshion {

// Background music and sound effects. This build has no audio output: the
// engine keeps the playback state that scripts can observe.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    void pauseBackgroundMusic() { _musicPaused = true; }
    void resumeBackgroundMusic() { _musicPaused = false; }
    void pauseAllEffects() { _effectsPaused = true; }
    void resumeAllEffects() { _effectsPaused = false; }

    bool isBackgroundMusicPaused() const { return _musicPaused; }
    bool areAllEffectsPaused() const { return _effectsPaused; }

private:
    SimpleAudioEngine() = default;
    bool _musicPaused = false;
    bool _effectsPaused = false;
};

} // namespace CocosDenshion
