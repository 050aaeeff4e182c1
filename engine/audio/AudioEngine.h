#pragma once

#include <functional>
#include <string>

namespace cocos2d {
namespace experimental {

// A named set of limits for the sounds played with it: at most maxInstances
// at once (0: no limit) and at least minDelay seconds between two starts.
// A plain record, copied by the engine when a sound is played with it.
struct AudioProfile {
    std::string name;
    unsigned int maxInstances = 0;
    double minDelay = 0.0;
};

// Many sounds at once, each known by an audio id. Every sound is decoded
// once and shared; finish and preload callbacks run on the main thread from
// the director's scheduler, never inside the call that started the sound.
class AudioEngine {
public:
    enum class AudioState {
        ERROR = -1,
        INITIALIZING,
        PLAYING,
        PAUSED,
    };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;
    // The most sounds setMaxAudioInstance allows.
    static constexpr int MAX_AUDIOINSTANCES = 32;

    // Opens the output; false when there is none.
    static bool lazyInit();
    // Stops every sound, frees the profiles and closes the output.
    static void end();

    // The id of the new sound, or INVALID_AUDIO_ID when the file cannot be
    // read or the limits of the engine or of the profile are reached.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    // Volumes are kept within 0..1.
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    // Stops without calling the finish callback.
    static void stop(int audioID);
    static void stopAll();
    // False, nothing changed, outside [0, duration).
    static bool setCurrentTime(int audioID, float time);
    static float getCurrentTime(int audioID);
    static float getDuration(int audioID);
    static AudioState getState(int audioID);
    // Called once when a sound that does not loop has played to its end; an
    // empty function removes it.
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

    static int getMaxAudioInstance() { return _maxInstances; }
    // False, nothing changed, outside 1..MAX_AUDIOINSTANCES.
    static bool setMaxAudioInstance(int maxInstances);

    // Stops the sounds of a file and forgets its decoded data.
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    // The profile of a sound, or the engine's profile of that name; null when
    // there is none. Both belong to the engine.
    static AudioProfile* getProfile(int audioID);
    static AudioProfile* getProfile(const std::string& profileName);
    static AudioProfile* getDefaultProfile();

    static void preload(const std::string& filePath) { preload(filePath, nullptr); }
    // Decodes the file now; the callback is told at the next frame whether
    // it could be read.
    static void preload(const std::string& filePath, std::function<void(bool isSuccess)> callback);

    // The number of sounds playing or paused.
    static int getPlayingAudioCount();

    static int _maxInstances;
};

}  // namespace experimental
}  // namespace cocos2d
