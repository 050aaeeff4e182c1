#include "cocostudio/ArmatureData.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "cocostudio/ArmatureFileReader.h"

namespace cocostudio {

namespace {
ArmatureDataManager* instance = nullptr;
}

void BaseData::copy(const BaseData* other) {
    if (!other || other == this) return;
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    isUseColorInfo = other->isUseColorInfo;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

void BaseData::setColor(const cocos2d::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

cocos2d::Color4B BaseData::getColor() const {
    return cocos2d::Color4B(static_cast<cocos2d::GLubyte>(r), static_cast<cocos2d::GLubyte>(g), static_cast<cocos2d::GLubyte>(b),
                            static_cast<cocos2d::GLubyte>(a));
}

void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) return;
    if (!boneDataDic.at(boneData->name)) boneNames.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
}

void MovementBoneData::addFrameData(FrameData* frameData) {
    if (!frameData) return;
    std::ptrdiff_t at = 0;
    for (; at < static_cast<std::ptrdiff_t>(frameList.size()); ++at) {
        FrameData* present = frameList.at(at);
        if (present->frameID == frameData->frameID) {
            frameList.replace(at, frameData);
            return;
        }
        if (present->frameID > frameData->frameID) break;
    }
    frameList.insert(at, frameData);
}

void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    if (movBoneData) movBoneDataDic.insert(movBoneData->name, movBoneData);
}

void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    if (!movementDataDic.at(movData->name)) movementNames.push_back(movData->name);
    movementDataDic.insert(movData->name, movData);
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance) instance = new (std::nothrow) ArmatureDataManager();
    return instance;
}

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager* gone = instance;
    instance = nullptr;
    if (gone) gone->release();
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data,
                                          const std::string& configFilePath) {
    if (!data) return;
    _armatureDatas.insert(id, data);
    if (!configFilePath.empty()) _fileRecords[configFilePath].armatures.push_back(id);
}

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data,
                                           const std::string& configFilePath) {
    if (!data) return;
    _animationDatas.insert(id, data);
    if (!configFilePath.empty()) _fileRecords[configFilePath].animations.push_back(id);
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    if (_fileRecords.contains(configFilePath)) return;
    ArmatureFileContents contents;
    if (!readArmatureFile(configFilePath, &contents)) return;
    // Recorded even when it held nothing, so it is not read again.
    _fileRecords[configFilePath];
    for (ArmatureData* armature : contents.armatures) addArmatureData(armature->name, armature, configFilePath);
    for (AnimationData* animation : contents.animations)
        addAnimationData(animation->name, animation, configFilePath);
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    if (!plistPath.empty()) cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    addArmatureFileInfo(configFilePath);
}

const ArmatureDataManager::FileRecords* ArmatureDataManager::recordsOfFile(const std::string& configFilePath) const {
    auto found = _fileRecords.find(configFilePath);
    return found == _fileRecords.end() ? nullptr : &found->second;
}

}  // namespace cocostudio
