// The armature data classes of ccs: the data manager and its records, the
// displays of bones and their colliders.
#include <optional>
#include <string>

#include "class_tables.h"
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;
using cocos2d::Node;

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
void addTextureData(ArmatureDataManager* self, const std::string& id, TextureData* data,
                    std::optional<std::string> configFilePath) {
    self->addTextureData(id, data, configFilePath.value_or(""));
}
void addSpriteFrameFromFile(ArmatureDataManager* self, const std::string& plistPath, const std::string& imagePath,
                            std::optional<std::string> configFilePath) {
    self->addSpriteFrameFromFile(plistPath, imagePath, configFilePath.value_or(""));
}

// "addArmatureFileInfoAsync" is hand-written (JSArmatureWrapper).
struct ArmatureDataManagerTable : jsb::Table<ArmatureDataManager, jsb::studio::prefix<"ArmatureDataManager">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addAnimationData, &addAnimationData),
        JSB_METHOD(getAnimationDatas),
        JSB_METHOD(addArmatureData, &addArmatureData),
        JSB_OVERLOADS(addArmatureFileInfo, void(const std::string&, const std::string&, const std::string&),
                      void(const std::string&)),
        JSB_METHOD(getArmatureDatas),
        JSB_METHOD(addSpriteFrameFromFile, &addSpriteFrameFromFile),
        JSB_METHOD(addTextureData, &addTextureData),
        JSB_METHOD(getAnimationData),
        JSB_METHOD(getArmatureData),
        JSB_METHOD(getTextureData),
        JSB_METHOD(init),
        JSB_METHOD(isAutoLoadSpriteFile),
        JSB_METHOD(removeAnimationData),
        JSB_METHOD(removeArmatureData),
        JSB_METHOD(removeArmatureFileInfo),
        JSB_METHOD(removeTextureData),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(getInstance), JSB_STATIC(destroyInstance), JS_FS_END};
};

// The records' fields are properties of the manual registration.
struct BaseDataTable : jsb::CreateTable<BaseData, jsb::studio::prefix<"BaseData">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getColor), JSB_METHOD(setColor), JS_FS_END};
};

struct AnimationDataTable : jsb::CreateTable<AnimationData, jsb::studio::prefix<"AnimationData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addMovement), JSB_METHOD(getMovement), JSB_METHOD(getMovementCount), JS_FS_END};
};

// Its bone data has no script class: only null is added, and none comes back.
struct MovementDataTable : jsb::CreateTable<MovementData, jsb::studio::prefix<"MovementData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addMovementBoneData), JSB_METHOD(getMovementBoneData), JS_FS_END};
};

struct ContourDataTable : jsb::CreateTable<ContourData, jsb::studio::prefix<"ContourData">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(addVertex), JSB_METHOD(init), JS_FS_END};
};

struct TextureDataTable : jsb::CreateTable<TextureData, jsb::studio::prefix<"TextureData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addContourData), JSB_METHOD(getContourData), JSB_METHOD(init), JS_FS_END};
};

struct DisplayManagerTable : jsb::CreateTable<DisplayManager, jsb::studio::prefix<"DisplayManager">> {
    static constexpr JSFunctionSpec methods[] = {
        // A node first: null and any paired object take it when the index converts.
        JSB_OVERLOADS(addDisplay, void(Node*, int), void(DisplayData*, int)),
        JSB_METHOD(changeDisplayWithIndex),
        JSB_METHOD(changeDisplayWithName),
        // One argument is only ever the point.
        JSB_OVERLOADS(containPoint, bool(float, float) const, bool(const cocos2d::Vec2&) const),
        JSB_METHOD(getAnchorPoint),
        JSB_METHOD(getAnchorPointInPoints),
        JSB_METHOD(getBoundingBox),
        JSB_METHOD(getContentSize),
        JSB_METHOD(getCurrentDecorativeDisplay),
        JSB_METHOD(getCurrentDisplayIndex),
        JSB_METHOD(getDecorativeDisplayByIndex),
        JSB_METHOD(getDecorativeDisplayList),
        JSB_METHOD(getDisplayRenderNode),
        JSB_METHOD(getDisplayRenderNodeType),
        JSB_METHOD(init),
        JSB_METHOD(initDisplayList),
        JSB_METHOD(isForceChangeDisplay),
        JSB_METHOD(isVisible),
        JSB_METHOD(removeDisplay),
        JSB_METHOD(setCurrentDecorativeDisplay),
        JSB_METHOD(setForceChangeDisplay),
        JSB_METHOD(setVisible),
        JS_FS_END};
};

// Display data has no script class: getDisplayData is null.
struct DecorativeDisplayTable : jsb::CreateTable<DecorativeDisplay, jsb::studio::prefix<"DecorativeDisplay">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getColliderDetector),
        JSB_METHOD(getDisplay),
        JSB_METHOD(getDisplayData),
        JSB_METHOD(init),
        JSB_METHOD(setColliderDetector),
        JSB_METHOD(setDisplay),
        JSB_METHOD(setDisplayData),
        JS_FS_END};
};

struct SkinTable : jsb::Table<Skin, jsb::studio::prefix<"Skin">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getBone),
        JSB_METHOD(getDisplayName),
        JSB_METHOD(getNodeToWorldTransformAR),
        JSB_METHOD(setBone),
        JSB_METHOD(updateArmatureTransform),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Skin*(const std::string&), Skin*()),
        JSB_STATIC(createWithSpriteFrameName),
        JS_FS_END};
};

// "getCalculatedVertexList" of its bodies is hand-written.
struct ColliderDetectorTable : jsb::Table<ColliderDetector, jsb::studio::prefix<"ColliderDetector">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getActive),
        JSB_METHOD(getBone),
        JSB_METHOD(getColliderBodyList),
        JSB_OVERLOADS(init, bool(Bone*), bool()),
        JSB_METHOD(removeAll),
        JSB_METHOD(setActive),
        JSB_METHOD(setBone),
        JSB_METHOD(updateTransform),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ColliderDetector*(Bone*), ColliderDetector*()), JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, ArmatureDataManager, BaseData, AnimationData, MovementData, ContourData,
                 TextureData, DisplayManager, DecorativeDisplay, Skin, ColliderDetector)
const jsb::ClassTables js_cocos2dx_studio_ColliderBody_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColliderFilter_tables = {jsb::kNoFunctions, nullptr};
