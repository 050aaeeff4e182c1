/*
 * Holds named values that a JSON file can fill, passes audio calls on to the shared engine, and
 * keeps one node retained for a component. The value getters go through find() and convert what it
 * returns, while parse() writes into the same dictionary as the setters. Audio components share
 * the engine's music, effects and volumes; just the play calls without a path use the component's
 * own file and loop flag.
 */
#include "cocostudio/Components.h"

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <new>

#include "audio/SimpleAudioEngine.h"
#include "platform/FileUtils.h"

using CocosDenshion::SimpleAudioEngine;

namespace cocostudio {

// --- ComAttribute ---------------------------------------------------------------

const cocos2d::Value* ComAttribute::find(const std::string& key) const {
    // The pointer leads into the dictionary, so the getters use it at once and do not keep it.
    // Null means the key is absent; a stored 0 or false is still found and wins over the default.
    auto found = _dict.find(key);
    return found == _dict.end() ? nullptr : &found->second;
}

int ComAttribute::getInt(const std::string& key, int def) const {
    const cocos2d::Value* value = find(key);
    if (!value) return def;
    auto type = value->getType();
    if (type == cocos2d::Value::Type::FLOAT || type == cocos2d::Value::Type::DOUBLE) {
        // Saturated: a float beyond the int range has no int of its own.
        double d = value->asDouble();
        // NaN compares false with both limits and would reach the cast, whose result is then
        // undefined, so it is caught first.
        if (std::isnan(d)) return 0;
        if (d <= INT_MIN) return INT_MIN;
        if (d >= INT_MAX) return INT_MAX;
        return static_cast<int>(d);
    }
    return value->asInt();
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    const cocos2d::Value* value = find(key);
    return value ? value->asFloat() : def;
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    const cocos2d::Value* value = find(key);
    return value ? value->asBool() : def;
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    const cocos2d::Value* value = find(key);
    return value ? value->asString() : def;
}

bool ComAttribute::parse(const std::string& jsonFile) {
    auto* files = cocos2d::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(jsonFile);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return false;
    std::string text = files->getStringFromFile(fullPath);
    rapidjson::Document document;
    // Iterative: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // Text can parse and still be no object, such as an array, and GetObject() needs one. Both
    // checks come before the first write, so a failure leaves the dictionary as it was.
    if (document.HasParseError() || !document.IsObject()) return false;
    // Values are written in file order over what is there: a repeated key ends with the last
    // usable value, and keys the file does not name stay.
    for (const auto& member : document.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        // IsNumber() is true for ints too, so ints are picked out first. A whole number beyond the
        // int range becomes a double: 3000000000 is stored that way, and getInt() then gives
        // INT_MAX.
        if (v.IsInt())
            _dict[key] = cocos2d::Value(v.GetInt());
        else if (v.IsNumber())
            _dict[key] = cocos2d::Value(v.GetDouble());
        else if (v.IsBool())
            _dict[key] = cocos2d::Value(v.GetBool());
        else if (v.IsString())
            _dict[key] = cocos2d::Value(std::string(v.GetString(), v.GetStringLength()));
    }
    return true;
}

// --- ComAudio -------------------------------------------------------------------

namespace {
// Fetched for each call and not kept, since end() destroys the engine and a stored pointer would
// be left dangling.
SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
}  // namespace

void ComAudio::end() { SimpleAudioEngine::end(); }
void ComAudio::preloadBackgroundMusic(const char* filePath) { audio()->preloadBackgroundMusic(filePath); }
void ComAudio::playBackgroundMusic(const char* filePath, bool loop) { audio()->playBackgroundMusic(filePath, loop); }
void ComAudio::playBackgroundMusic(const char* filePath) { audio()->playBackgroundMusic(filePath, false); }
void ComAudio::playBackgroundMusic() { audio()->playBackgroundMusic(_filePath.c_str(), _loop); }
void ComAudio::stopBackgroundMusic(bool releaseData) { audio()->stopBackgroundMusic(releaseData); }
void ComAudio::stopBackgroundMusic() { audio()->stopBackgroundMusic(); }
void ComAudio::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }
float ComAudio::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void ComAudio::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
float ComAudio::getEffectsVolume() { return audio()->getEffectsVolume(); }
void ComAudio::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }
unsigned int ComAudio::playEffect(const char* filePath, bool loop) { return audio()->playEffect(filePath, loop); }
unsigned int ComAudio::playEffect(const char* filePath) { return audio()->playEffect(filePath, false); }
unsigned int ComAudio::playEffect() { return audio()->playEffect(_filePath.c_str(), _loop); }
void ComAudio::pauseEffect(unsigned int soundId) { audio()->pauseEffect(soundId); }
void ComAudio::pauseAllEffects() { audio()->pauseAllEffects(); }
void ComAudio::resumeEffect(unsigned int soundId) { audio()->resumeEffect(soundId); }
void ComAudio::resumeAllEffects() { audio()->resumeAllEffects(); }
void ComAudio::stopEffect(unsigned int soundId) { audio()->stopEffect(soundId); }
void ComAudio::stopAllEffects() { audio()->stopAllEffects(); }
void ComAudio::preloadEffect(const char* filePath) { audio()->preloadEffect(filePath); }
void ComAudio::unloadEffect(const char* filePath) { audio()->unloadEffect(filePath); }

// --- ComRender ------------------------------------------------------------------

ComRender* ComRender::create(cocos2d::Node* node, const char* name) {
    ComRender* render = new (std::nothrow) ComRender(node, name);
    if (render) render->autorelease();
    return render;
}

ComRender::ComRender(cocos2d::Node* node, const char* name) {
    setNode(node);
    if (name) _name = name;
}

ComRender::~ComRender() {
    if (_render) _render->release();
}

void ComRender::setNode(cocos2d::Node* node) {
    if (node == _render) return;
    // The new node is retained before the old one is released, because the old one may hold the
    // last reference to it, for instance as its parent.
    if (node) node->retain();
    if (_render) _render->release();
    _render = node;
}

}  // namespace cocostudio
