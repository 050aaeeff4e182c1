/*
 * Reads sprite sheets, as files, text or dictionaries, into named frames and hands these out by
 * name or alias. The adding calls that take a sheet end in addSpriteFramesWithDictionary, which
 * checks the format, reads each frame's geometry and stores a SpriteFrame of the given texture.
 * Three further maps go with the frames: alias to frame name, sheet path to a loaded flag, and
 * frame name to the flag of its sheet. Taking away single frames goes through forget, which keeps
 * these maps in step and marks the frame's sheet as not loaded, so that loading it again puts back
 * the missing frames.
 */
#include "2d/SpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "2d/Director.h"
#include "2d/SpriteFrame.h"
#include "base/Console.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

SpriteFrameCache* instance = nullptr;

// The `count` numbers of a plist geometry string such as "{{1,2},{3,4}}":
// numbers between braces, commas and spaces, nothing else.
bool readNumbers(const std::string& text, float* out, int count) {
    const char* p = text.data();
    const char* end = p + text.size();
    int found = 0;
    while (p < end) {
        char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        // Checked before the write, so that a fifth number in a rectangle fails instead of landing
        // past the caller's array.
        if (found == count) return false;
        // std::from_chars takes a minus sign but not a plus sign.
        if (c == '+') ++p;
        auto [next, error] = std::from_chars(p, end, out[found]);
        if (error != std::errc() || next == p) return false;
        ++found;
        p = next;
    }
    return found == count;
}

bool readRect(const ValueMap& map, const char* key, Rect* rect) {
    float n[4];
    if (!readNumbers(valueAt(map, key).asString(), n, 4)) return false;
    *rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readVec2(const ValueMap& map, const char* key, Vec2* point) {
    float n[2];
    if (!readNumbers(valueAt(map, key).asString(), n, 2)) return false;
    *point = Vec2(n[0], n[1]);
    return true;
}

bool readSize(const ValueMap& map, const char* key, Size* size) {
    Vec2 point;
    if (!readVec2(map, key, &point)) return false;
    *size = Size(point.x, point.y);
    return true;
}

// One frame's geometry, in pixels, with its other names.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Reads one frame by the key names of its sheet format. False means a text could not be read;
// `data` may then be partly filled, and the caller drops it.
bool readFrame(const ValueMap& frame, int format, FrameData* data) {
    switch (format) {
        case 0:
            data->rect = Rect(valueAt(frame, "x").asFloat(), valueAt(frame, "y").asFloat(),
                              valueAt(frame, "width").asFloat(), valueAt(frame, "height").asFloat());
            data->offset = Vec2(valueAt(frame, "offsetX").asFloat(), valueAt(frame, "offsetY").asFloat());
            data->originalSize = Size(std::abs(valueAt(frame, "originalWidth").asFloat()),
                                      std::abs(valueAt(frame, "originalHeight").asFloat()));
            return true;
        case 1:
        case 2:
            data->rotated = format == 2 && valueAt(frame, "rotated").asBool();
            return readRect(frame, "frame", &data->rect) && readVec2(frame, "offset", &data->offset) &&
                   readSize(frame, "sourceSize", &data->originalSize);
        case 3: {
            if (!readRect(frame, "textureRect", &data->rect) || !readVec2(frame, "spriteOffset", &data->offset) ||
                !readSize(frame, "spriteSourceSize", &data->originalSize))
                return false;
            // spriteSize is optional, but when present it must be readable, and it replaces the
            // size from textureRect: a textureRect of {{2,2},{30,40}} with a spriteSize of {28,40}
            // gives a 28 by 40 rectangle at (2, 2).
            if (frame.count("spriteSize") && !readSize(frame, "spriteSize", &data->rect.size)) return false;
            data->rotated = valueAt(frame, "textureRotated").asBool();
            for (const Value& alias : valueAt(frame, "aliases").asValueVector())
                if (alias.getType() == Value::Type::STRING) data->aliases.push_back(alias.asString());
            return true;
        }
        default:
            return false;
    }
}

const ValueMap* framesOf(const ValueMap& sheet) {
    const Value& frames = valueAt(sheet, "frames");
    return frames.getType() == Value::Type::MAP ? &frames.asValueMap() : nullptr;
}

// The texture a sheet file names, or the sheet's own path as a PNG.
std::string texturePathFor(const ValueMap& sheet, const std::string& sheetPath) {
    const ValueMap& metadata = valueAt(sheet, "metadata").asValueMap();
    std::string name = valueAt(metadata, "textureFileName").asString();
    if (name.empty()) name = valueAt(metadata, "realTextureFileName").asString();
    if (!name.empty()) return FileUtils::getInstance()->fullPathFromRelativeFile(name, sheetPath);
    std::string path = sheetPath;
    std::size_t dot = path.find_last_of('.');
    // Only a dot in the last path part starts an extension: "ui/menu.plist" gives "ui/menu.png",
    // while "v1.2/menu" keeps its dot and gives "v1.2/menu.png".
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.erase(dot);
    return path + ".png";
}

// The cache logs a file it cannot load.
Texture2D* loadTexture(const std::string& path) { return Director::getInstance()->getTextureCache()->addImage(path); }

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) {
        instance = new SpriteFrameCache();
        instance->init();
    }
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    // Cleared first: the release may reach scripts that ask for the cache.
    SpriteFrameCache* cache = instance;
    instance = nullptr;
    safeRelease(cache);
}

SpriteFrameCache::~SpriteFrameCache() {
    if (instance == this) instance = nullptr;
}

bool SpriteFrameCache::init() {
    _spriteFrames.reserve(20);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("cocos2d: SpriteFrameCache: can not find %s", plist.c_str());
        return;
    }
    // The full path is the key, so two names that resolve to the same file count as one sheet.
    if (isLoaded(path)) return;
    ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(path);
    // Checked before the texture is loaded, so a file without frames costs no texture.
    if (!framesOf(sheet)) {
        log("cocos2d: SpriteFrameCache: %s holds no frames", plist.c_str());
        return;
    }
    if (Texture2D* texture = loadTexture(texturePathFor(sheet, path)))
        addSpriteFramesWithDictionary(sheet, texture, path);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("cocos2d: SpriteFrameCache: can not find %s", plist.c_str());
        return;
    }
    if (isLoaded(path)) return;
    if (Texture2D* texture = loadTexture(textureFileName))
        addSpriteFramesWithDictionary(FileUtils::getInstance()->getValueMapFromFile(path), texture, path);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("cocos2d: SpriteFrameCache: can not find %s", plist.c_str());
        return;
    }
    if (!texture) {
        log("cocos2d: SpriteFrameCache: no texture for %s", plist.c_str());
        return;
    }
    if (isLoaded(path)) return;
    addSpriteFramesWithDictionary(FileUtils::getInstance()->getValueMapFromFile(path), texture, path);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    if (!texture) {
        log("cocos2d: SpriteFrameCache: no texture for the sheet's text");
        return;
    }
    addSpriteFramesWithDictionary(plist::readMap(plistContent.data(), plistContent.size()), texture, "");
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& sheet) {
    const ValueMap* frames = framesOf(dictionary);
    if (!frames) {
        log("cocos2d: SpriteFrameCache: the sheet holds no frames");
        return;
    }
    int format = valueAt(valueAt(dictionary, "metadata").asValueMap(), "format").asInt();
    if (format < 0 || format > 3) {
        log("cocos2d: SpriteFrameCache: sheet format %d is not supported", format);
        return;
    }
    _spriteFrames.reserve(_spriteFrames.size() + frames->size());
    bool* loaded = nullptr;
    if (!sheet.empty()) {
        // A new entry starts as false. Frames keep its address in _sheetOfFrame, so removing a
        // sheet turns the flag off and leaves the entry in place.
        loaded = &_sheets[sheet];
        _sheetOfFrame.reserve(_sheetOfFrame.size() + frames->size());
    }
    for (const auto& [name, value] : *frames) {
        // A name already cached keeps its frame and its link to the sheet it came from; loading a
        // sheet again therefore only fills gaps.
        if (_spriteFrames.at(name)) continue;
        FrameData data;
        if (value.getType() != Value::Type::MAP || !readFrame(value.asValueMap(), format, &data)) {
            log("cocos2d: SpriteFrameCache: frame %s cannot be read", name.c_str());
            continue;
        }
        auto* frame = new SpriteFrame();
        frame->initWithTexture(texture, data.rect, data.rotated, data.offset, data.originalSize);
        _spriteFrames.insert(name, frame);
        // The map holds its own reference, so giving up the one from new leaves the cache as sole
        // owner; removeUnusedSpriteFrames relies on that count of 1.
        frame->release();
        for (const std::string& alias : data.aliases) _aliases[alias] = name;
        if (loaded) _sheetOfFrame[name] = loaded;
    }
    if (loaded) *loaded = true;
}

// A null frame is ignored. After a frame is put in by hand, the sheet that name came from counts
// as not loaded; loading that sheet again passes over the name, so the frame stays.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    _spriteFrames.insert(name, frame);
    // No longer the sheet's frame.
    forgetSheetOf(name);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return !path.empty() && isLoaded(path);
}

// Frame names come before aliases, so an alias spelled like a cached frame is not reached. An
// alias leads straight to a frame name, never to another alias.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = _spriteFrames.at(name);
    if (!frame) {
        auto alias = _aliases.find(name);
        if (alias != _aliases.end()) frame = _spriteFrames.at(alias->second);
    }
    if (!frame) log("cocos2d: SpriteFrameCache: Frame '%s' isn't found", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _aliases.clear();
    // Goes together with _sheets, because its values point at the flags there.
    _sheetOfFrame.clear();
    _sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Names are gathered first, since forget erases from the map being walked.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : _spriteFrames)
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    for (const std::string& name : unused) forget(name);
}

// Removing by alias removes the frame itself, with all its other aliases.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (_spriteFrames.at(name)) {
        forget(name);
        return;
    }
    auto alias = _aliases.find(name);
    if (alias == _aliases.end()) return;
    // Copied because the string lives in the alias entry erased next.
    std::string frameName = alias->second;
    _aliases.erase(alias);
    forget(frameName);
}

// The file is read again to learn its frame names, and frames of those names go whichever sheet
// they came from.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) return;
    removeSpriteFramesFromDictionary(FileUtils::getInstance()->getValueMapFromFile(path));
    // forget turns the flag off only through frames still linked to this sheet, so a sheet with
    // none of them left in the cache needs it done here.
    auto loaded = _sheets.find(path);
    if (loaded != _sheets.end()) loaded->second = false;
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    removeSpriteFramesFromDictionary(plist::readMap(plistContent.data(), plistContent.size()));
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary) {
    if (const ValueMap* frames = framesOf(dictionary))
        for (const auto& [name, frame] : *frames) forget(name);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Frames whose texture is not loaded yet hold null too, and a null argument would match them
    // all.
    if (!texture) return;
    std::vector<std::string> names;
    for (const auto& [name, frame] : _spriteFrames)
        if (frame->_texture == texture) names.push_back(name);
    for (const std::string& name : names) forget(name);
}

// `name` must not refer to a string held in the cache's own maps, as it is still used after
// entries are erased. A name that is not cached changes nothing.
void SpriteFrameCache::forget(const std::string& name) {
    if (!_spriteFrames.erase(name)) return;
    for (auto it = _aliases.begin(); it != _aliases.end();) {
        if (it->second == name)
            it = _aliases.erase(it);
        else
            ++it;
    }
    forgetSheetOf(name);
}

bool SpriteFrameCache::isLoaded(const std::string& path) const {
    auto sheet = _sheets.find(path);
    return sheet != _sheets.end() && sheet->second;
}

// One lost frame marks the whole sheet as not loaded: with ten frames cached and one removed, the
// next load reads the sheet again, adds that one and skips the other nine, which keep their link
// to the same flag.
void SpriteFrameCache::forgetSheetOf(const std::string& name) {
    auto sheet = _sheetOfFrame.find(name);
    if (sheet == _sheetOfFrame.end()) return;
    *sheet->second = false;
    _sheetOfFrame.erase(sheet);
}

} // namespace cocos2d
