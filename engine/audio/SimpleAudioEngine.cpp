/*
 * Plays one background music and any number of effects on top of the shared audio output. Music is
 * a streamed voice that stays loaded after its end, so it can be played again, while an effect is
 * a voice on a cached clip, known by its id and dropped once it ends. Calls that need the device
 * go through output(), which opens it and makes sure the frame tick is running. That tick feeds
 * the music and clears away finished effects.
 */
#include "audio/SimpleAudioEngine.h"

#include <vector>

#include "base/ScriptSupport.h"

using cocos2d::audio::Voice;

namespace CocosDenshion {

namespace {

// Also read by tick(), which gets no target and finds the engine here.
SimpleAudioEngine* s_engine = nullptr;

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

// The pointer is cleared before the delete, so a tick would find no engine instead of one half
// destroyed.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* engine = s_engine;
    s_engine = nullptr;
    delete engine;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    // The script side may hold a JS object for the engine: it must not reach
    // it any more.
    if (cocos2d::ScriptEngineProtocol* script = cocos2d::ScriptEngineManager::currentEngine())
        script->unbindNativeObject(this);
    // The tick stops before the voices it works on are destroyed.
    _tick.stop();
    _effects.clear();
    _music.voice.reset();
    _preloaded.voice.reset();
}

// If the output could not be opened, the next call tries again. The tick is started on every call,
// not just the first, so that it follows the director to a new scheduler.
cocos2d::audio::Output* SimpleAudioEngine::output() {
    if (!_output) _output = cocos2d::audio::Output::acquire();
    if (_output) _tick.start(this, &SimpleAudioEngine::tick);
    return _output.get();
}

void SimpleAudioEngine::tick(float) {
    SimpleAudioEngine* engine = s_engine;
    if (!engine) return;
    if (engine->_music.voice) engine->_music.voice->update();
    // Finished ids are collected first, because erasing from the map inside the loop would
    // invalidate the iterator it stands on.
    std::vector<unsigned int> over;
    for (auto& [id, effect] : engine->_effects)
        if (!effect.voice->update()) over.push_back(id);
    for (unsigned int id : over) engine->_effects.erase(id);
}

// --- music ---

SimpleAudioEngine::Music SimpleAudioEngine::load(const std::string& fullPath) {
    // Moving the preloaded music out leaves its voice null, so it is handed over once and no
    // longer counts as preloaded.
    if (_preloaded.voice && _preloaded.fullPath == fullPath) return std::move(_preloaded);
    if (!output()) return {};
    return {fullPath, Voice::streaming(_output, fullPath)};
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    const std::string full = cocos2d::audio::fullPathOf(filePath);
    // Music that is already current or preloaded is not opened again, and an earlier preload of
    // another file is then kept.
    if ((_music.voice && _music.fullPath == full) || (_preloaded.voice && _preloaded.fullPath == full)) return;
    _preloaded = load(full);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    const std::string full = cocos2d::audio::fullPathOf(filePath);
    // The same file keeps its open voice, and play() below starts it from the beginning. For
    // another file the old voice plays on until this assignment destroys it, also when the new one
    // cannot be read and nothing replaces it.
    if (!_music.voice || _music.fullPath != full) _music = load(full);
    if (!_music.voice) return;
    _music.voice->setLoop(loop);
    // Applied at each play because a newly made source starts at full gain, whatever volume was
    // set before.
    _music.voice->setGain(_musicVolume);
    _music.voice->play();
    _musicPaused = false;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (releaseData)
        _music = {};
    else if (_music.voice)
        _music.voice->stop();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    _musicPaused = true;
    if (_music.voice) _music.voice->pause();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    _musicPaused = false;
    if (_music.voice) _music.voice->resume();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!_music.voice) return;
    // Music that was stopped or has ended needs play(), since seek() moves the position but does
    // not start a voice that is not playing.
    if (_music.voice->isPlaying() || _music.voice->isPaused())
        _music.voice->seek(0);
    else
        _music.voice->play();
}

// Paused, stopped and ended music all count, and so does a preloaded file while other music is
// playing.
bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return (_preloaded.voice != nullptr) || (_music.voice && !_music.voice->isPlaying());
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return _music.voice && _music.voice->isPlaying(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = cocos2d::audio::clampVolume(volume);
    if (_music.voice) _music.voice->setGain(_musicVolume);
}

// --- effects ---

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = cocos2d::audio::clampVolume(volume);
    for (auto& [id, effect] : _effects) effect.voice->setGain(effect.gain * _effectsVolume);
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    if (!output()) return 0;
    std::unique_ptr<Voice> voice = Voice::ofClip(_output, _output->clip(cocos2d::audio::fullPathOf(filePath)));
    if (!voice) return 0;
    voice->setLoop(loop);
    voice->setPitch(pitch);
    voice->setPan(pan);
    voice->setGain(gain * _effectsVolume);
    voice->play();
    const unsigned int id = _nextEffectId++;
    // 0 means failure to callers, so the counter skips it when it wraps around.
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects[id] = Effect{std::move(voice), gain};
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second.voice->pause();
}

// Reaches the effects that exist now; one started later plays at once.
void SimpleAudioEngine::pauseAllEffects() {
    _effectsPaused = true;
    for (auto& [id, effect] : _effects) effect.voice->pause();
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second.voice->resume();
}

// Also resumes effects that were paused one by one with pauseEffect.
void SimpleAudioEngine::resumeAllEffects() {
    _effectsPaused = false;
    for (auto& [id, effect] : _effects) effect.voice->resume();
}

// Erasing destroys the voice, which stops its source. An unknown or already finished id does
// nothing.
void SimpleAudioEngine::stopEffect(unsigned int soundId) { _effects.erase(soundId); }

void SimpleAudioEngine::stopAllEffects() { _effects.clear(); }

// The returned clip is dropped here, but the output's cache keeps it for playEffect.
void SimpleAudioEngine::preloadEffect(const char* filePath) {
    if (output()) _output->clip(cocos2d::audio::fullPathOf(filePath));
}

// Does not open an output just to forget a file. Voices share ownership of their clip, so the
// sound data lives on until the last of them is gone.
void SimpleAudioEngine::unloadEffect(const char* filePath) {
    if (_output) _output->uncache(cocos2d::audio::fullPathOf(filePath));
}

} // namespace CocosDenshion
