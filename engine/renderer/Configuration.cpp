/*
 * Keeps a store of named values and a record of what the current GL context can do. The first
 * getInstance creates the object and init puts the engine version in the store; gatherGPUInfo then
 * queries GL, fills the capability fields and copies most of those facts into the store under
 * "gl." names. Extension answers depend on the sorted list that contextExtensions returns, so that
 * list is filled before the supports fields are worked out. The 3D getters read the store at each
 * call, so a later setValue or loadConfigFile changes their answers.
 */
#include "renderer/Configuration.h"

#include <GL/glew.h>

#include <algorithm>
#include <initializer_list>

#include "base/Console.h"
#include "base/Version.h"
#include "platform/FileUtils.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

static Configuration* s_configuration = nullptr;

// Creates the instance on the first call. The pointer is set before init runs, and nothing here
// locks, so two threads must not make the first call together.
Configuration* Configuration::getInstance() {
    if (!s_configuration) {
        s_configuration = new Configuration();
        s_configuration->init();
    }
    return s_configuration;
}

void Configuration::destroyInstance() {
    Configuration* instance = s_configuration;
    // The pointer is cleared before the release, so a getInstance call made while the old object
    // is going away cannot return it.
    s_configuration = nullptr;
    safeRelease(instance);
}

bool Configuration::init() {
    _valueDict["cocos2d.x.version"] = Value(cocos2dVersion());
    return true;
}

// --- GL -------------------------------------------------------------------------------

// The context's extension names, sorted.
static std::vector<std::string> contextExtensions() {
    std::vector<std::string> names;
    GLint count = 0;
    // GLEW leaves glGetStringi null when the context does not provide it. The count then stays 0
    // and the single extension string is read instead.
    if (glGetStringi) glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    if (glGetError() == GL_NO_ERROR && count > 0) {
        for (GLint i = 0; i < count; ++i)
            if (const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                names.emplace_back(reinterpret_cast<const char*>(name));
    } else if (const GLubyte* list = glGetString(GL_EXTENSIONS)) {
        std::string all(reinterpret_cast<const char*>(list));
        std::size_t start = 0;
        // Splits the list at spaces and skips empty pieces. With "GL_A  GL_B" the first name ends
        // at 4, the search from 5 finds the second space at once and adds nothing, and the last
        // name runs from 6 to the end.
        while (start < all.size()) {
            std::size_t end = all.find(' ', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) names.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    // checkForGLExtension does a binary search, which gives wrong answers on an unsorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// A GL limit; 0 when the context does not know it.
static int glLimit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    // Asking for the error also clears it, so one unknown limit does not spoil the next query. The
    // modelview stack depth, for instance, is unknown to a core profile context and comes out as
    // 0.
    return glGetError() == GL_NO_ERROR ? value : 0;
}

static std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void Configuration::gatherGPUInfo() {
    // Everything from an earlier gathering is dropped first, so the early return below leaves
    // zeros and false, not the facts of a former context.
    _glExtensions.clear();
    _maxTextureSize = _maxModelviewStackDepth = _maxTextureUnits = 0;
    _supportsNPOT = _supportsPVRTC = _supportsETC = _supportsS3TC = _supportsATITC = _supportsBGRA8888 =
        _supportsDiscardFramebuffer = _supportsShareableVAO = false;
    // Removes each key that starts with "gl.", including one that came from setValue or a loaded
    // file. erase returns the following entry, so the loop advances by itself only when it keeps
    // one.
    for (auto it = _valueDict.begin(); it != _valueDict.end();)
        it = it->first.compare(0, 3, "gl.") == 0 ? _valueDict.erase(it) : std::next(it);
    if (!GL::contextId()) {
        log("Configuration: no GL context, so no GL capabilities");
        return;
    }
    // Errors left by earlier GL calls would be taken for failures of the queries below, so they
    // are drained first.
    while (glGetError() != GL_NO_ERROR) {
    }
    _glExtensions = contextExtensions();
    _maxTextureSize = glLimit(GL_MAX_TEXTURE_SIZE);
    _maxModelviewStackDepth = glLimit(GL_MAX_MODELVIEW_STACK_DEPTH);
    _maxTextureUnits = glLimit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);

    // True when the context lists at least one of the names; several names stand for the same
    // ability under different vendors' extensions.
    auto any = [this](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [this](const char* n) { return checkForGLExtension(n); });
    };
    _supportsNPOT = any({"GL_ARB_texture_non_power_of_two", "GL_OES_texture_npot"});
    _supportsPVRTC = any({"GL_IMG_texture_compression_pvrtc"});
    _supportsETC = any({"GL_OES_compressed_ETC1_RGB8_texture"});
    _supportsS3TC = any({"GL_EXT_texture_compression_s3tc"});
    _supportsATITC = any({"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"});
    _supportsBGRA8888 = any({"GL_IMG_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888", "GL_EXT_bgra",
                             "GL_APPLE_texture_format_BGRA8888"});
    _supportsDiscardFramebuffer = any({"GL_EXT_discard_framebuffer"});
    _supportsShareableVAO =
        any({"GL_ARB_vertex_array_object", "GL_OES_vertex_array_object", "GL_APPLE_vertex_array_object"});

    // The store's copies are a snapshot: setValue on a "gl." key does not change what the supports
    // getters return. The modelview stack depth is kept in its field alone.
    _valueDict["gl.vendor"] = Value(glText(GL_VENDOR));
    _valueDict["gl.renderer"] = Value(glText(GL_RENDERER));
    _valueDict["gl.version"] = Value(glText(GL_VERSION));
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);
    _valueDict["gl.supports_NPOT"] = Value(_supportsNPOT);
    _valueDict["gl.supports_PVRTC"] = Value(_supportsPVRTC);
    _valueDict["gl.supports_ETC1"] = Value(_supportsETC);
    _valueDict["gl.supports_S3TC"] = Value(_supportsS3TC);
    _valueDict["gl.supports_ATITC"] = Value(_supportsATITC);
    _valueDict["gl.supports_BGRA8888"] = Value(_supportsBGRA8888);
    _valueDict["gl.supports_discard_framebuffer"] = Value(_supportsDiscardFramebuffer);
    _valueDict["gl.supports_vertex_array_object"] = Value(_supportsShareableVAO);
}

bool Configuration::checkForGLExtension(const std::string& searchName) const {
    return std::binary_search(_glExtensions.begin(), _glExtensions.end(), searchName);
}

// --- 3D settings ----------------------------------------------------------------------

int Configuration::storedCount(const char* key, int defaultValue) const {
    auto found = _valueDict.find(key);
    if (found == _valueDict.end()) return defaultValue;
    int count = found->second.asInt();
    // Zero is a valid count and is kept; a stored -2 with a default of 1 gives 1.
    return count >= 0 ? count : defaultValue;
}

Configuration::Animate3DQuality Configuration::getAnimate3DQuality() const {
    int quality = storedCount("cocos2d.x.3d.animate_quality", static_cast<int>(Animate3DQuality::QUALITY_LOW));
    // Checked before the cast, so the result is a named enumerator: 2 gives QUALITY_HIGH, while 3
    // or -1 gives QUALITY_LOW.
    if (quality > static_cast<int>(Animate3DQuality::QUALITY_HIGH)) return Animate3DQuality::QUALITY_LOW;
    return static_cast<Animate3DQuality>(quality);
}

int Configuration::getMaxSupportDirLightInShader() const {
    return storedCount("cocos2d.x.3d.max_dir_light_in_shader", 1);
}

int Configuration::getMaxSupportPointLightInShader() const {
    return storedCount("cocos2d.x.3d.max_point_light_in_shader", 1);
}

int Configuration::getMaxSupportSpotLightInShader() const {
    return storedCount("cocos2d.x.3d.max_spot_light_in_shader", 1);
}

// --- the store ------------------------------------------------------------------------

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto found = _valueDict.find(key);
    // Returns a reference, either into the store or to the caller's own default. A temporary
    // passed as the default is gone after the full expression, so copy the result to keep it.
    return found == _valueDict.end() ? defaultValue : found->second;
}

void Configuration::setValue(const std::string& key, const Value& value) { _valueDict[key] = value; }

void Configuration::loadConfigFile(const std::string& filename) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);
    auto metadata = dict.find("metadata");
    // A missing "metadata" or "format" counts as format 0, which the check below refuses.
    int format = metadata == dict.end() ? 0 : [&] {
        const ValueMap& fields = metadata->second.asValueMap();
        auto found = fields.find("format");
        return found == fields.end() ? 0 : found->second.asInt();
    }();
    auto data = dict.find("data");
    // Checked before the store is touched, so a refused file leaves it as it was.
    if (format != 1 || data == dict.end() || data->second.getType() != Value::Type::MAP) {
        log("Configuration: %s is no configuration file of format 1", filename.c_str());
        return;
    }
    // Names that the file does not mention keep their stored values.
    for (const auto& [key, value] : data->second.asValueMap()) _valueDict[key] = value;
}

std::string Configuration::getInfo() const {
    // Sorts pointers to the entries, which avoids copying the values; they stay valid because
    // nothing changes the store meanwhile.
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : _valueDict) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string text;
    for (const auto* entry : entries) text += entry->first + ": " + entry->second.getDescription();
    return text;
}

} // namespace cocos2d
