#pragma once

// The records an armature is built from, and the one manager that keeps them
// by name. The records' fields and the file loading come with the armature
// data.

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"

namespace cocostudio {

class BaseData : public cocos2d::Ref {};
class BoneData : public BaseData {};
class DisplayData : public cocos2d::Ref {};
class ArmatureData : public cocos2d::Ref {};
class MovementBoneData : public cocos2d::Ref {};
class MovementData : public cocos2d::Ref {};
class AnimationData : public cocos2d::Ref {};
class ContourData : public cocos2d::Ref {};
class TextureData : public cocos2d::Ref {};

// The armature and animation records by name. One instance, made on first
// use; destroyInstance releases it, so whatever was paired with it is
// forgotten with it.
class ArmatureDataManager : public cocos2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // `configFilePath` names the file the record came from (empty: none), so
    // that the records of one file can go together.
    void addArmatureData(const std::string& id, ArmatureData* data, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id) const { return _armatureDatas.at(id); }
    void addAnimationData(const std::string& id, AnimationData* data, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id) const { return _animationDatas.at(id); }

    const cocos2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const cocos2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }

    // The ids of the records each file gave.
    struct FileRecords {
        std::vector<std::string> armatures;
        std::vector<std::string> animations;
    };
    const FileRecords* recordsOfFile(const std::string& configFilePath) const;

private:
    cocos2d::Map<std::string, ArmatureData*> _armatureDatas;
    cocos2d::Map<std::string, AnimationData*> _animationDatas;
    std::unordered_map<std::string, FileRecords> _fileRecords;
};

}  // namespace cocostudio
