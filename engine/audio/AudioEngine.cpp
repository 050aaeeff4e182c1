/*
 * Plays sounds that callers refer to by integer id. The state sits in one Engine behind s_engine,
 * which lazyInit makes on first need and end takes down; calls on an id go through a lookup and
 * give a neutral answer when the sound or the engine is gone. play2d checks the limits, starts a
 * voice and records the id both in instances and in its profile's ids, and the two must change
 * together. A frame tick removes the sounds that are over and then tells their finish callbacks.
 */
#include "audio/AudioEngine.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "audio/AudioOutput.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"

namespace cocos2d {
namespace experimental {

int AudioEngine::_maxInstances = 24;

namespace {

using Clock = std::chrono::steady_clock;

// A profile the engine owns, with the sounds playing under it.
struct ProfileHelper {
    AudioProfile profile;
    // The size of this set is what play2d holds against the profile's maxInstances.
    std::set<int> ids;
    // Until a first play succeeds, lastStart means nothing and the delay check must be skipped.
    bool played = false;
    Clock::time_point lastStart;
};

struct Instance {
    std::unique_ptr<audio::Voice> voice;
    std::string path;  // as the script gave it: what the finish callback is told
    std::string fullPath;
    float volume = 1.0f;
    AudioEngine::AudioState state = AudioEngine::AudioState::PLAYING;
    std::function<void(int, const std::string&)> finish;
    // Not owned. Helpers stay at one address and go only with the engine, so this holds while the
    // instance is in the map.
    ProfileHelper* helper = nullptr;
};

struct Engine {
    std::shared_ptr<audio::Output> output;
    audio::FrameTick tick;
    std::map<int, Instance> instances;
    std::map<std::string, std::unique_ptr<ProfileHelper>> profiles;
    ProfileHelper defaultProfile;
    int nextId = 0;
};

Engine* s_engine = nullptr;

Instance* find(int audioID) {
    if (!s_engine) return nullptr;
    auto it = s_engine->instances.find(audioID);
    return it == s_engine->instances.end() ? nullptr : &it->second;
}

// The caller must have checked that the engine exists. The finish callback is dropped with the
// instance, not called.
void remove(int audioID) {
    auto it = s_engine->instances.find(audioID);
    if (it == s_engine->instances.end()) return;
    if (it->second.helper) it->second.helper->ids.erase(audioID);
    s_engine->instances.erase(it);
}

// Once a frame: keeps the sounds fed and ends the ones that are over. Their
// callbacks run after the engine is consistent again, since they may play,
// stop or end anything.
void tick(float) {
    if (!s_engine) return;
    // Finished sounds move to a local list because erasing inside the loop would break its
    // iterator. Their emptied entries go before the callbacks run, so a callback finds its id
    // unknown and its place free.
    std::vector<std::pair<int, Instance>> finished;
    for (auto& [id, instance] : s_engine->instances)
        if (!instance.voice->update()) finished.emplace_back(id, std::move(instance));
    for (auto& [id, instance] : finished) {
        s_engine->instances.erase(id);
        if (instance.helper) instance.helper->ids.erase(id);
    }
    // Only the local list is used from here on; after a callback, the engine and the helper
    // pointers may be gone.
    for (auto& [id, instance] : finished) {
        // Voices go first: a callback may end the engine and its output.
        instance.voice.reset();
        if (instance.finish) instance.finish(id, instance.path);
    }
}

// Profiles are matched by name, and the caller's values replace the stored ones at each play. New
// limits apply at once, while sounds already playing under that name still count.
ProfileHelper* helperFor(const AudioProfile* profile) {
    if (!profile || profile == &s_engine->defaultProfile.profile) return &s_engine->defaultProfile;
    std::unique_ptr<ProfileHelper>& helper = s_engine->profiles[profile->name];
    if (!helper) helper = std::make_unique<ProfileHelper>();
    // The engine keeps its own copy: a script's profile may be collected.
    if (&helper->profile != profile) helper->profile = *profile;
    return helper.get();
}

}  // namespace

// A failed acquire leaves s_engine null, so the next call tries again.
bool AudioEngine::lazyInit() {
    if (!s_engine) {
        std::shared_ptr<audio::Output> output = audio::Output::acquire();
        if (!output) return false;
        s_engine = new Engine();
        s_engine->output = std::move(output);
    }
    s_engine->tick.start(s_engine, &tick);
    return true;
}

void AudioEngine::end() {
    if (!s_engine) return;
    Engine* engine = s_engine;
    // Cleared before the teardown, so a call made during it finds no engine rather than half of
    // one.
    s_engine = nullptr;
    engine->tick.stop();
    engine->instances.clear();
    // Scripts may hold JS objects of the engine's profiles: they must not
    // reach them any more.
    if (ScriptEngineProtocol* script = ScriptEngineManager::currentEngine()) {
        script->unbindNativeObject(&engine->defaultProfile.profile);
        for (auto& [name, helper] : engine->profiles) script->unbindNativeObject(&helper->profile);
    }
    delete engine;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    if (!lazyInit()) return INVALID_AUDIO_ID;
    // Paused sounds stay in the map and so still take up a place.
    if (static_cast<int>(s_engine->instances.size()) >= _maxInstances) return INVALID_AUDIO_ID;
    ProfileHelper* helper = helperFor(profile);
    const AudioProfile& limits = helper->profile;
    // A limit of 0 means no limit, here and for minDelay.
    if (limits.maxInstances > 0 && helper->ids.size() >= limits.maxInstances) return INVALID_AUDIO_ID;
    const Clock::time_point now = Clock::now();
    // With a minDelay of 0.5, a play 0.3 seconds after the last start is refused. A refusal does
    // not move lastStart, so repeated tries do not prolong the wait.
    if (helper->played && limits.minDelay > 0 &&
        std::chrono::duration<double>(now - helper->lastStart).count() < limits.minDelay)
        return INVALID_AUDIO_ID;
    Instance instance;
    instance.path = filePath;
    instance.fullPath = audio::fullPathOf(filePath);
    instance.voice = audio::Voice::ofClip(s_engine->output, s_engine->output->clip(instance.fullPath));
    if (!instance.voice) return INVALID_AUDIO_ID;
    instance.volume = audio::clampVolume(volume);
    instance.voice->setLoop(loop);
    instance.voice->setGain(instance.volume);
    instance.voice->play();
    instance.helper = helper;
    // Reached only once a voice has been made, so a clip that gives none does not start the delay.
    helper->played = true;
    helper->lastStart = now;
    const int id = s_engine->nextId++;
    if (s_engine->nextId < 0) s_engine->nextId = 0;
    helper->ids.insert(id);
    s_engine->instances.emplace(id, std::move(instance));
    return id;
}

void AudioEngine::setLoop(int audioID, bool loop) {
    if (Instance* i = find(audioID)) i->voice->setLoop(loop);
}

bool AudioEngine::isLoop(int audioID) {
    Instance* i = find(audioID);
    return i && i->voice->isLoop();
}

void AudioEngine::setVolume(int audioID, float volume) {
    if (Instance* i = find(audioID)) {
        // The clamped value is kept, so getVolume tells what was applied, not what was asked for.
        i->volume = audio::clampVolume(volume);
        i->voice->setGain(i->volume);
    }
}

float AudioEngine::getVolume(int audioID) {
    Instance* i = find(audioID);
    return i ? i->volume : 0.0f;
}

void AudioEngine::pause(int audioID) {
    Instance* i = find(audioID);
    if (!i || i->state != AudioState::PLAYING) return;
    i->voice->pause();
    i->state = AudioState::PAUSED;
}

void AudioEngine::pauseAll() {
    if (!s_engine) return;
    // pause changes an instance but not the map, so it can be called inside this loop.
    for (auto& [id, instance] : s_engine->instances) pause(id);
}

void AudioEngine::resume(int audioID) {
    Instance* i = find(audioID);
    if (!i || i->state != AudioState::PAUSED) return;
    i->voice->resume();
    i->state = AudioState::PLAYING;
}

void AudioEngine::resumeAll() {
    if (!s_engine) return;
    for (auto& [id, instance] : s_engine->instances) resume(id);
}

void AudioEngine::stop(int audioID) {
    if (s_engine) remove(audioID);
}

void AudioEngine::stopAll() {
    if (!s_engine) return;
    // Ids left behind would go on counting against maxInstances. As with stop, no finish callback
    // is called.
    for (auto& [name, helper] : s_engine->profiles) helper->ids.clear();
    s_engine->defaultProfile.ids.clear();
    s_engine->instances.clear();
}

bool AudioEngine::setCurrentTime(int audioID, float time) {
    Instance* i = find(audioID);
    return i && i->voice->seek(time);
}

float AudioEngine::getCurrentTime(int audioID) {
    Instance* i = find(audioID);
    return i ? i->voice->time() : 0.0f;
}

float AudioEngine::getDuration(int audioID) {
    Instance* i = find(audioID);
    return i ? i->voice->duration() : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int audioID) {
    Instance* i = find(audioID);
    // Finished and stopped sounds have left the map, so they also read as ERROR.
    return i ? i->state : AudioState::ERROR;
}

void AudioEngine::setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback) {
    if (Instance* i = find(audioID)) i->finish = callback;
}

// Lowering the limit stops nothing; new plays are refused until enough sounds have ended. The
// value is kept outside the Engine and outlives end.
bool AudioEngine::setMaxAudioInstance(int maxInstances) {
    if (maxInstances < 1 || maxInstances > MAX_AUDIOINSTANCES) return false;
    _maxInstances = maxInstances;
    return true;
}

void AudioEngine::uncache(const std::string& filePath) {
    if (!s_engine) return;
    const std::string full = audio::fullPathOf(filePath);
    // Collected first, since remove erases from the map being walked. The sounds go before the
    // output is told to drop their clip.
    std::vector<int> ids;
    for (auto& [id, instance] : s_engine->instances)
        if (instance.fullPath == full) ids.push_back(id);
    for (int id : ids) remove(id);
    s_engine->output->uncache(full);
}

void AudioEngine::uncacheAll() {
    if (!s_engine) return;
    stopAll();
    s_engine->output->uncacheAll();
}

AudioProfile* AudioEngine::getProfile(int audioID) {
    Instance* i = find(audioID);
    // Points into the engine's own copy, so it must not be used after end.
    return i && i->helper ? &i->helper->profile : nullptr;
}

AudioProfile* AudioEngine::getProfile(const std::string& profileName) {
    if (!s_engine) return nullptr;
    auto it = s_engine->profiles.find(profileName);
    return it == s_engine->profiles.end() ? nullptr : &it->second->profile;
}

AudioProfile* AudioEngine::getDefaultProfile() {
    if (!lazyInit()) return nullptr;
    return &s_engine->defaultProfile.profile;
}

void AudioEngine::preload(const std::string& filePath, std::function<void(bool isSuccess)> callback) {
    const bool ok = lazyInit() && s_engine->output->clip(audio::fullPathOf(filePath)) != nullptr;
    // Goes through the scheduler instead of being called here, so the callback does not run inside
    // preload. It is told of failure too.
    if (callback) Director::getInstance()->getScheduler()->performFunctionInCocosThread([callback, ok] { callback(ok); });
}

int AudioEngine::getPlayingAudioCount() { return s_engine ? static_cast<int>(s_engine->instances.size()) : 0; }

}  // namespace experimental
}  // namespace cocos2d
