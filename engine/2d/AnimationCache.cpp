/*
 * Turns animation property lists into Animation objects kept by name. A file is resolved to a full
 * path and read into a dictionary; the sprite sheets it names are loaded first, because frames are
 * then looked up by name in the shared SpriteFrameCache, which caches made with `new` use as well.
 * Entries of the wrong type are passed over one by one, so the rest of the file still loads.
 */
#include "2d/AnimationCache.h"

#include "2d/Animation.h"
#include "2d/SpriteFrameCache.h"
#include "base/Console.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// Holds the reference that `new` gave in getInstance; null before the first call and again after
// destroyInstance.
AnimationCache* instance = nullptr;

// The frames of one animation dict whose sprite frames the cache knows.
Vector<AnimationFrame*> framesOf(const ValueMap& animation, const std::string& name) {
    Vector<AnimationFrame*> frames;
    const Value& list = valueAt(animation, "frames");
    if (list.getType() != Value::Type::VECTOR) return frames;
    SpriteFrameCache* spriteFrames = SpriteFrameCache::getInstance();
    for (const Value& item : list.asValueVector()) {
        if (item.getType() != Value::Type::MAP) continue;
        const ValueMap& frame = item.asValueMap();
        const std::string spriteFrameName = valueAt(frame, "spriteframe").asString();
        SpriteFrame* spriteFrame =
            spriteFrameName.empty() ? nullptr : spriteFrames->getSpriteFrameByName(spriteFrameName);
        // An empty name ends here like an unknown one. The animation gets shorter: of three
        // one-unit frames at 0.1 seconds, one left out makes it play 0.2 seconds, not 0.3.
        if (!spriteFrame) {
            log("cocos2d: AnimationCache: animation %s refers to frame %s, which is not in the sprite frame cache",
                name.c_str(), spriteFrameName.c_str());
            continue;
        }
        const Value& units = valueAt(frame, "delayUnits");
        const Value& userInfo = valueAt(frame, "notification");
        ValueMap info = userInfo.getType() == Value::Type::MAP ? userInfo.asValueMap() : ValueMap();
        // Only a missing value reads as 1; a written 0 is kept, and that frame adds nothing to the
        // duration.
        if (AnimationFrame* made = AnimationFrame::create(spriteFrame, units.isNull() ? 1.0f : units.asFloat(), info))
            frames.pushBack(made);
    }
    return frames;
}

} // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!instance) {
        instance = new AnimationCache();
        instance->init();
    }
    return instance;
}

void AnimationCache::destroyInstance() {
    // Cleared first: the release may reach scripts that ask for the cache.
    AnimationCache* cache = instance;
    instance = nullptr;
    safeRelease(cache);
}

AnimationCache::~AnimationCache() {
    // Keeps getInstance from returning a deleted cache. The comparison matters because a cache
    // made with `new`, or an old shared one dying after a new one was made, must not clear the
    // pointer.
    if (instance == this) instance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value& properties = valueAt(dictionary, "properties");
    if (properties.getType() == Value::Type::MAP) {
        const Value& sheets = valueAt(properties.asValueMap(), "spritesheets");
        if (sheets.getType() == Value::Type::VECTOR)
            for (const Value& sheet : sheets.asValueVector()) {
                if (sheet.getType() != Value::Type::STRING) continue;
                // Sheets are resolved against `plist`, so it has to be the path the file was
                // really read from.
                std::string path = FileUtils::getInstance()->fullPathFromRelativeFile(sheet.asString(), plist);
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
            }
    }
    const Value& animations = valueAt(dictionary, "animations");
    if (animations.getType() != Value::Type::MAP) {
        log("cocos2d: AnimationCache: %s holds no animations", plist.c_str());
        return;
    }
    for (const auto& [name, value] : animations.asValueMap()) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& animation = value.asValueMap();
        Vector<AnimationFrame*> frames = framesOf(animation, name);
        // Skipped before addAnimation, so an animation already stored under this name stays.
        if (frames.empty()) {
            log("cocos2d: AnimationCache: animation %s has no frames the cache knows; not added", name.c_str());
            continue;
        }
        const Value& loopsValue = valueAt(animation, "loops");
        int loops = loopsValue.isNull() ? 1 : loopsValue.asInt();
        // The sign is tested before the cast, since -1 cast to unsigned would become 4294967295
        // loops. So -1 gives 1, while 0 and 3 pass unchanged.
        Animation* made = Animation::create(frames, valueAt(animation, "delayPerUnit").asFloat(),
                                            loops < 0 ? 1u : static_cast<unsigned int>(loops));
        if (!made) continue;
        made->setRestoreOriginalFrame(valueAt(animation, "restoreOriginalFrame").asBool());
        addAnimation(made, name);
    }
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("cocos2d: AnimationCache: can not find %s", plist.c_str());
        return;
    }
    // The resolved path is passed on, not the name given, as the base for relative sheet paths.
    addAnimationsWithDictionary(FileUtils::getInstance()->getValueMapFromFile(path), path);
}

} // namespace cocos2d
