#include "cocostudio/ArmatureData.h"

#include <new>

namespace cocostudio {

namespace {
ArmatureDataManager* instance = nullptr;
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

const ArmatureDataManager::FileRecords* ArmatureDataManager::recordsOfFile(const std::string& configFilePath) const {
    auto found = _fileRecords.find(configFilePath);
    return found == _fileRecords.end() ? nullptr : &found->second;
}

}  // namespace cocostudio
