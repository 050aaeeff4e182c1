#pragma once

// The studio's components, which attach to nodes, and the input switchboard
// a controller is.

#include <string>

#include "2d/Component.h"
#include "2d/Node.h"
#include "base/Value.h"
#include "cocostudio/Create.h"

namespace cocostudio {

// Not an engine object of its own: the touch, keypad and accelerometer side
// of a controller. It keeps the switches; it registers no listeners, since
// nothing here overrides the handlers they would call.
class InputDelegate {
public:
    // How touches would reach the delegate: all of a move together, or one
    // at a time.
    enum class TouchMode { ALL_AT_ONCE, ONE_BY_ONE };

    virtual ~InputDelegate() = default;

    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool enabled) { _keypadEnabled = enabled; }
    virtual TouchMode getTouchMode() const { return _touchMode; }
    virtual void setTouchMode(TouchMode mode) { _touchMode = mode; }
    virtual int getTouchPriority() const { return _touchPriority; }
    virtual void setTouchPriority(int priority) { _touchPriority = priority; }

private:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keypadEnabled = false;
    TouchMode _touchMode = TouchMode::ALL_AT_ONCE;
    int _touchPriority = 0;
};

// Named values of four types. A getter gives its default when the key is
// absent, and converts a value of another type as cocos2d::Value does.
class ComAttribute : public cocos2d::Component {
public:
    static ComAttribute* create() { return createAutoreleased<ComAttribute>(); }

    void setInt(const std::string& key, int value) { _dict[key] = cocos2d::Value(value); }
    void setFloat(const std::string& key, float value) { _dict[key] = cocos2d::Value(value); }
    void setBool(const std::string& key, bool value) { _dict[key] = cocos2d::Value(value); }
    void setString(const std::string& key, const std::string& value) { _dict[key] = cocos2d::Value(value); }
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Adds the values of a JSON file: an object whose members holding a
    // number (an int when it is one), a boolean or a string become values of
    // their names; other members are passed over. False, and nothing added,
    // for a file that cannot be read or is no JSON object.
    bool parse(const std::string& jsonFile);

private:
    const cocos2d::Value* find(const std::string& key) const;

    cocos2d::ValueMap _dict;
};

// Plays a file through the simple audio engine, as background music or as
// effects; the engine's state is the component's (there is one engine).
class ComAudio : public cocos2d::Component {
public:
    static ComAudio* create() { return createAutoreleased<ComAudio>(); }

    // Destroys the audio engine: everything stops.
    void end();
    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop);
    void playBackgroundMusic(const char* filePath);
    // The component's file, looping as the component's flag says.
    void playBackgroundMusic();
    // Stops the background music the audio engine plays, releasing its data
    // when asked.
    void stopBackgroundMusic(bool releaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    // The audio engine's id of the new effect (0 when the file cannot be read).
    unsigned int playEffect(const char* filePath, bool loop);
    unsigned int playEffect(const char* filePath);
    unsigned int playEffect();
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

    void setFile(const char* filePath) { _filePath = filePath ? filePath : ""; }
    const char* getFile() const { return _filePath.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }

private:
    std::string _filePath;
    bool _loop = false;
};

class ComController : public cocos2d::Component, public InputDelegate {
public:
    static ComController* create() { return createAutoreleased<ComController>(); }
};

// What the studio's editor attached to a node besides its properties.
class ComExtensionData : public cocos2d::Component {
public:
    static ComExtensionData* create() { return createAutoreleased<ComExtensionData>(); }

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual void setCustomProperty(const std::string& customProperty) { _customProperty = customProperty; }
    virtual const std::string& getCustomProperty() const { return _customProperty; }

private:
    int _actionTag = 0;
    std::string _customProperty;
};

// A component that stands for a node (retained while it does).
class ComRender : public cocos2d::Component {
public:
    static ComRender* create() { return createAutoreleased<ComRender>(); }
    static ComRender* create(cocos2d::Node* node, const char* name);

    ComRender() = default;
    // The component named `name` (none for null) standing for `node`.
    ComRender(cocos2d::Node* node, const char* name);
    ~ComRender() override;
    ComRender(const ComRender&) = delete;
    ComRender& operator=(const ComRender&) = delete;

    virtual cocos2d::Node* getNode() { return _render; }
    virtual void setNode(cocos2d::Node* node);

private:
    cocos2d::Node* _render = nullptr;
};

}  // namespace cocostudio
