#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"

namespace cocos2d {

// The engine's GL capabilities and its key/value configuration; one
// instance for the program.
//
// The GL answers are gathered from the current GL context by gatherGPUInfo
// (which the director calls when it gets a view): the supports* answers
// and checkForGLExtension come from the context's extension list alone,
// the numbers from GL's limits. Without a context every answer is false or
// 0, and gathering says so in one log line.
//
// The store maps names to engine values. Besides what is set or loaded, it
// holds "cocos2d.x.version" and, once gathered, the GL facts under "gl.*".
// The 3D settings are read from it, with these defaults when a key is
// missing or holds something out of range:
//   "cocos2d.x.3d.animate_quality"           QUALITY_LOW (0 none, 1 low, 2 high)
//   "cocos2d.x.3d.max_dir_light_in_shader"   1
//   "cocos2d.x.3d.max_point_light_in_shader" 1
//   "cocos2d.x.3d.max_spot_light_in_shader"  1
class Configuration : public Ref {
public:
    enum class Animate3DQuality {
        QUALITY_NONE = 0,
        QUALITY_LOW,
        QUALITY_HIGH,
    };

    static Configuration* getInstance();
    // Lets go of the instance (its script object, if any, is unbound with
    // it); the next getInstance makes a fresh one.
    static void destroyInstance();

    // Puts the engine's version in the store.
    bool init();

    // --- GL ---------------------------------------------------------------------------
    void gatherGPUInfo();
    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxModelviewStackDepth() const { return _maxModelviewStackDepth; }
    // Texture units of all shader stages together.
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    bool supportsETC() const { return _supportsETC; }
    bool supportsS3TC() const { return _supportsS3TC; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO; }
    // Whether the context lists an extension of exactly this name.
    bool checkForGLExtension(const std::string& searchName) const;

    // --- 3D settings ------------------------------------------------------------------
    Animate3DQuality getAnimate3DQuality() const;
    int getMaxSupportDirLightInShader() const;
    int getMaxSupportPointLightInShader() const;
    int getMaxSupportSpotLightInShader() const;

    // --- the store ---------------------------------------------------------------------
    // The value stored under `key`, or `defaultValue` when there is none.
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value);
    // Merges a plist into the store: its root dict holds a "metadata" dict
    // whose "format" is 1 and a "data" dict, whose entries replace the stored
    // ones of the same names. A file that cannot be read, or of another
    // format, changes nothing and logs one line.
    void loadConfigFile(const std::string& filename);
    // The store as text: one "name: value" line per entry, by name.
    std::string getInfo() const;

private:
    Configuration() = default;
    int storedCount(const char* key, int defaultValue) const;

    ValueMap _valueDict;
    std::vector<std::string> _glExtensions;  // sorted
    int _maxTextureSize = 0;
    int _maxModelviewStackDepth = 0;
    int _maxTextureUnits = 0;
    bool _supportsNPOT = false;
    bool _supportsPVRTC = false;
    bool _supportsETC = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
};

} // namespace cocos2d
