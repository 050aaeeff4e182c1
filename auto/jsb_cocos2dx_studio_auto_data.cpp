// The armature data classes of ccs: the data manager and its records, the
// displays of bones and their colliders.
#include <optional>
#include <string>

#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;

namespace {

// The record adders take the file the record came from as an optional last
// argument (none when left out).
void addAnimationData(ArmatureDataManager* self, const std::string& id, AnimationData* data,
                      std::optional<std::string> configFilePath) {
    self->addAnimationData(id, data, configFilePath.value_or(""));
}
void addArmatureData(ArmatureDataManager* self, const std::string& id, ArmatureData* data,
                     std::optional<std::string> configFilePath) {
    self->addArmatureData(id, data, configFilePath.value_or(""));
}

struct ArmatureDataManagerTable : jsb::Table<ArmatureDataManager, jsb::studio::prefix<"ArmatureDataManager">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addAnimationData, &addAnimationData),
        JSB_METHOD(getAnimationDatas),
        JSB_METHOD(addArmatureData, &addArmatureData),
        JSB_OVERLOADS(addArmatureFileInfo, void(const std::string&, const std::string&, const std::string&),
                      void(const std::string&)),
        JSB_METHOD(getArmatureDatas),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(getInstance), JSB_STATIC(destroyInstance), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_studio_ArmatureDataManager_tables = jsb::tablesOf<ArmatureDataManagerTable>();
const jsb::ClassTables js_cocos2dx_studio_BaseData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_AnimationData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_MovementData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ContourData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_TextureData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_DisplayManager_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_DecorativeDisplay_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_Skin_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColliderDetector_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColliderBody_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColliderFilter_tables = {jsb::kNoFunctions, nullptr};
