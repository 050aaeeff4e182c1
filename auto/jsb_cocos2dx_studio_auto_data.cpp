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
    JSB_METHOD_ROWS(
        JSB_METHOD(addAnimationData, &addAnimationData),
        JSB_METHOD(getAnimationDatas),
        JSB_METHOD(addArmatureData, &addArmatureData),
        JSB_OVERLOADS(addArmatureFileInfo, void(const std::string&, const std::string&, const std::string&),
                      void(const std::string&)),
        JSB_METHOD(getArmatureDatas),
        JSB_METHOD(addSpriteFrameFromFile, &addSpriteFrameFromFile),
        JSB_METHOD(addTextureData, &addTextureData),
        JSB_METHODS(getAnimationData, getArmatureData, getTextureData, init, isAutoLoadSpriteFile,
                    removeAnimationData, removeArmatureData, removeArmatureFileInfo, removeTextureData));
    JSB_STATIC_ROWS(JSB_STATICS(getInstance, destroyInstance));
};

// The records' fields are properties of the manual registration.
struct BaseDataTable : jsb::CreateTable<BaseData, jsb::studio::prefix<"BaseData">> {
    JSB_METHOD_ROWS(JSB_METHODS(getColor, setColor));
};

struct AnimationDataTable : jsb::CreateTable<AnimationData, jsb::studio::prefix<"AnimationData">> {
    JSB_METHOD_ROWS(JSB_METHODS(addMovement, getMovement, getMovementCount));
};

// Its bone data has no script class: only null is added, and none comes back.
struct MovementDataTable : jsb::CreateTable<MovementData, jsb::studio::prefix<"MovementData">> {
    JSB_METHOD_ROWS(JSB_METHODS(addMovementBoneData, getMovementBoneData));
};

struct ContourDataTable : jsb::CreateTable<ContourData, jsb::studio::prefix<"ContourData">> {
    JSB_METHOD_ROWS(JSB_METHODS(addVertex, init));
};

struct TextureDataTable : jsb::CreateTable<TextureData, jsb::studio::prefix<"TextureData">> {
    JSB_METHOD_ROWS(JSB_METHODS(addContourData, getContourData, init));
};

struct DisplayManagerTable : jsb::CreateTable<DisplayManager, jsb::studio::prefix<"DisplayManager">> {
    JSB_METHOD_ROWS(
        // A node first: null and any paired object take it when the index converts.
        JSB_OVERLOADS(addDisplay, void(Node*, int), void(DisplayData*, int)),
        JSB_METHODS(changeDisplayWithIndex, changeDisplayWithName),
        // One argument is only ever the point.
        JSB_OVERLOADS(containPoint, bool(float, float) const, bool(const cocos2d::Vec2&) const),
        JSB_METHODS(getAnchorPoint, getAnchorPointInPoints, getBoundingBox, getContentSize,
                    getCurrentDecorativeDisplay, getCurrentDisplayIndex, getDecorativeDisplayByIndex,
                    getDecorativeDisplayList, getDisplayRenderNode, getDisplayRenderNodeType, init, initDisplayList,
                    isForceChangeDisplay, isVisible, removeDisplay, setCurrentDecorativeDisplay,
                    setForceChangeDisplay, setVisible));
};

// Display data has no script class: getDisplayData is null.
struct DecorativeDisplayTable : jsb::CreateTable<DecorativeDisplay, jsb::studio::prefix<"DecorativeDisplay">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getColliderDetector, getDisplay, getDisplayData, init, setColliderDetector, setDisplay,
                    setDisplayData));
};

struct SkinTable : jsb::Table<Skin, jsb::studio::prefix<"Skin">> {
    JSB_METHOD_ROWS(JSB_METHODS(getBone, getDisplayName, getNodeToWorldTransformAR, setBone, updateArmatureTransform));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Skin*(const std::string&), Skin*()),
        JSB_STATIC(createWithSpriteFrameName));
};

// "getCalculatedVertexList" of its bodies is hand-written.
struct ColliderDetectorTable : jsb::Table<ColliderDetector, jsb::studio::prefix<"ColliderDetector">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getActive, getBone, getColliderBodyList),
        JSB_OVERLOADS(init, bool(Bone*), bool()),
        JSB_METHODS(removeAll, setActive, setBone, updateTransform));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, ColliderDetector*(Bone*), ColliderDetector*()));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, ArmatureDataManager, BaseData, AnimationData, MovementData, ContourData,
                 TextureData, DisplayManager, DecorativeDisplay, Skin, ColliderDetector)
const jsb::ClassTables js_cocos2dx_studio_ColliderBody_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColliderFilter_tables = {jsb::kNoFunctions, nullptr};
