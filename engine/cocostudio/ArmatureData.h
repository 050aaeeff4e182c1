#pragma once

// The records an armature is built from, and the one manager that keeps them
// by name and loads them from armature files.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Types.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/Vector.h"
#include "cocostudio/Create.h"
#include "cocostudio/WeakPtr.h"
#include "math/Vec2.h"

namespace cocostudio {

// A bone's place and colour: an offset, a rotation given as the angles (in
// radians, counter-clockwise) of its x and y axes, and a scale. Bone data
// holds a bone's rest pose; a key frame what the movement adds to it.
class BaseData : public cocos2d::Ref {
public:
    static BaseData* create() { return createAutoreleased<BaseData>(); }

    void copy(const BaseData* other);
    void setColor(const cocos2d::Color4B& color);
    cocos2d::Color4B getColor() const;

    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Whole turns a tween adds between two frames (unused here).
    float tweenRotate = 0.0f;
    bool isUseColorInfo = false;
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

enum DisplayType { CS_DISPLAY_SPRITE = 0, CS_DISPLAY_ARMATURE, CS_DISPLAY_PARTICLE, CS_DISPLAY_MAX };

// What a bone shows: a sprite, by sprite frame name or image file.
class DisplayData : public cocos2d::Ref {
public:
    static DisplayData* create() { return createAutoreleased<DisplayData>(); }

    DisplayType displayType = CS_DISPLAY_SPRITE;
    std::string displayName;
};

class BoneData : public BaseData {
public:
    static BoneData* create() { return createAutoreleased<BoneData>(); }

    void addDisplayData(DisplayData* displayData) {
        if (displayData) displayDataList.pushBack(displayData);
    }
    DisplayData* getDisplayData(int index) const {
        return index >= 0 && index < static_cast<int>(displayDataList.size()) ? displayDataList.at(index) : nullptr;
    }

    std::string name;
    std::string parentName;
    cocos2d::Vector<DisplayData*> displayDataList;
};

// The bones of one armature, parents before their children.
class ArmatureData : public cocos2d::Ref {
public:
    static ArmatureData* create() { return createAutoreleased<ArmatureData>(); }

    // A bone of a name already present replaces it in place.
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName) const { return boneDataDic.at(boneName); }

    std::string name;
    cocos2d::Map<std::string, BoneData*> boneDataDic;
    // The bones' names in the order they were added.
    std::vector<std::string> boneNames;
    float dataVersion = 0.1f;
};

// One key frame of a bone in a movement: the pose it adds to the bone's rest
// pose (offsets and angles add, scales multiply), the display it shows and
// the frame event it carries ("" for none).
class FrameData : public BaseData {
public:
    static FrameData* create() { return createAutoreleased<FrameData>(); }

    int frameID = 0;
    // The display shown from this frame on; -1 keeps the one shown.
    int displayIndex = 0;
    std::string strEvent;
};

// One bone's key frames in a movement, by frame.
class MovementBoneData : public cocos2d::Ref {
public:
    static MovementBoneData* create() { return createAutoreleased<MovementBoneData>(); }

    // Kept in frame order; a frame at the frame of one present replaces it.
    void addFrameData(FrameData* frameData);
    FrameData* getFrameData(int index) const {
        return index >= 0 && index < static_cast<int>(frameList.size()) ? frameList.at(index) : nullptr;
    }

    std::string name;
    float scale = 1.0f;
    int duration = 0;
    cocos2d::Vector<FrameData*> frameList;
};

// One movement: its length in frames, whether it loops, how many frames it
// blends in from the pose before it, and each bone's key frames.
class MovementData : public cocos2d::Ref {
public:
    static MovementData* create() { return createAutoreleased<MovementData>(); }

    void addMovementBoneData(MovementBoneData* movBoneData);
    MovementBoneData* getMovementBoneData(const std::string& boneName) const { return movBoneDataDic.at(boneName); }

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    cocos2d::Map<std::string, MovementBoneData*> movBoneDataDic;
};

// The movements of one armature, by name, in the order added.
class AnimationData : public cocos2d::Ref {
public:
    static AnimationData* create() { return createAutoreleased<AnimationData>(); }

    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName) const { return movementDataDic.at(movementName); }
    ssize_t getMovementCount() const { return static_cast<ssize_t>(movementDataDic.size()); }

    std::string name;
    cocos2d::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};

// A collision contour of a texture: a polygon in the texture's own space.
class ContourData : public cocos2d::Ref {
public:
    static ContourData* create() { return createAutoreleased<ContourData>(); }

    bool init() {
        vertexList.clear();
        return true;
    }
    void addVertex(const cocos2d::Vec2& vertex) { vertexList.push_back(vertex); }

    std::vector<cocos2d::Vec2> vertexList;
};

// An image a display shows, by name: its size, its pivot (a fraction of the
// size) and the contours a display of it collides with.
class TextureData : public cocos2d::Ref {
public:
    static TextureData* create() { return createAutoreleased<TextureData>(); }

    bool init() { return true; }
    void addContourData(ContourData* contourData) {
        if (contourData) contourDataList.pushBack(contourData);
    }
    // Null outside the list.
    ContourData* getContourData(int index) const { return contourDataList.at(index); }

    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    cocos2d::Vector<ContourData*> contourDataList;
};

struct ArmatureFileContents;

// The armature, animation and texture records by name. One instance, made
// on first use; destroyInstance releases it, so whatever was paired with it
// is forgotten with it.
class ArmatureDataManager : public cocos2d::Ref, public WeakTarget {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    bool init() { return true; }

    // `configFilePath` names the file the record came from (empty: none), so
    // that the records of one file can go together.
    void addArmatureData(const std::string& id, ArmatureData* data, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id) const { return _armatureDatas.at(id); }
    void addAnimationData(const std::string& id, AnimationData* data, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id) const { return _animationDatas.at(id); }

    void addTextureData(const std::string& id, TextureData* data, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id) const { return _textureDatas.at(id); }
    void removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }
    void removeAnimationData(const std::string& id) { _animationDatas.erase(id); }
    void removeTextureData(const std::string& id) { _textureDatas.erase(id); }

    const cocos2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const cocos2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const cocos2d::Map<std::string, TextureData*>& getTextureDatas() const { return _textureDatas; }

    // Loads the armatures and animations of an armature file (the JSON
    // format docs/file-formats.md describes), each under its own name. A file that
    // cannot be read or is malformed adds nothing (logged); a file loaded
    // already is not read again.
    void addArmatureFileInfo(const std::string& configFilePath);
    // The same, after loading the sprite frames of `plistPath` (its image
    // `imagePath`) into the sprite frame cache, where displays find them.
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // The same, read and parsed on a worker of the async task pool. When the
    // load is done (at a later frame, on the main thread) its records are
    // added and `target`'s `selector` is called once with the progress: the
    // share of the loads started since the manager last had none pending
    // that are done (1 once all are). The target is retained until that
    // call; a load whose manager was destroyed meanwhile, or that the pool
    // dropped, adds nothing and calls nothing, and lets its target go.
    void addArmatureFileInfoAsync(const std::string& configFilePath, cocos2d::Ref* target,
                                  cocos2d::SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, cocos2d::Ref* target,
                                  cocos2d::SEL_SCHEDULE selector);
    // Drops the records the file gave, and forgets that it was loaded.
    void removeArmatureFileInfo(const std::string& configFilePath);
    // Loads the sprite frames of `plistPath` (its image `imagePath`) into the
    // sprite frame cache, where displays find them.
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");
    // Whether the last load asked for (the one-argument forms, synchronous or
    // not) left its displays to load their own image files, rather than
    // naming a sprite sheet. An asynchronous load sets it when it starts, not
    // when it finishes.
    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

    // The ids of the records each file gave.
    struct FileRecords {
        std::vector<std::string> armatures;
        std::vector<std::string> animations;
        std::vector<std::string> textures;
    };
    const FileRecords* recordsOfFile(const std::string& configFilePath) const;

private:
    struct AsyncLoad;
    struct SpriteSheet {
        std::string imagePath, plistPath;
    };
    void startAsyncLoad(std::optional<SpriteSheet> sheet, const std::string& configFilePath, cocos2d::Ref* target,
                        cocos2d::SEL_SCHEDULE selector);
    void finishAsyncLoad(AsyncLoad& load);
    void addFileContents(const std::string& configFilePath, ArmatureFileContents& contents);

    cocos2d::Map<std::string, ArmatureData*> _armatureDatas;
    cocos2d::Map<std::string, AnimationData*> _animationDatas;
    cocos2d::Map<std::string, TextureData*> _textureDatas;
    std::unordered_map<std::string, FileRecords> _fileRecords;
    bool _autoLoadSpriteFile = false;
    // The asynchronous loads started since none was pending, and those done.
    int _asyncLoadsStarted = 0;
    int _asyncLoadsDone = 0;
};

}  // namespace cocostudio
