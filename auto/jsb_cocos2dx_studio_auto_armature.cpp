// The armature classes of ccs: armatures, bones, batch nodes and what plays
// them (the animation, the tween and their base).
#include <optional>
#include <string>
#include <vector>

#include "class_tables.h"
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;
using cocos2d::Node;

namespace {

// The play family: a movement name or index and up to two trailing
// arguments, which take the engine's defaults when left out.
void play(ArmatureAnimation* self, const std::string& name, std::optional<int> durationTo, std::optional<int> loop) {
    self->play(name, durationTo.value_or(-1), loop.value_or(-1));
}
void playWithIndex(ArmatureAnimation* self, int index, std::optional<int> durationTo, std::optional<int> loop) {
    self->playWithIndex(index, durationTo.value_or(-1), loop.value_or(-1));
}
void playWithIndexes(ArmatureAnimation* self, const std::vector<int>& indexes, std::optional<int> durationTo,
                     std::optional<bool> loop) {
    self->playWithIndexes(indexes, durationTo.value_or(-1), loop.value_or(true));
}
void playWithNames(ArmatureAnimation* self, const std::vector<std::string>& names, std::optional<int> durationTo,
                   std::optional<bool> loop) {
    self->playWithNames(names, durationTo.value_or(-1), loop.value_or(true));
}

struct ProcessBaseTable : jsb::Table<ProcessBase, jsb::studio::prefix<"ProcessBase">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getCurrentFrameIndex),
        JSB_METHOD(getCurrentPercent),
        JSB_METHOD(getProcessScale),
        JSB_METHOD(getRawDuration),
        JSB_METHOD(isComplete),
        JSB_METHOD(isPause),
        JSB_METHOD(isPlaying),
        JSB_METHOD(pause),
        JSB_METHOD(play),
        JSB_METHOD(resume),
        JSB_METHOD(setIsComplete),
        JSB_METHOD(setIsPause),
        JSB_METHOD(setIsPlaying),
        JSB_METHOD(setProcessScale),
        JSB_METHOD(stop),
        JSB_METHOD(update),
        JS_FS_END};
};

// Its own "play" shadows the base's four-integer one.
struct TweenTable : jsb::CreateTable<Tween, jsb::studio::prefix<"Tween">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnimation),
        JSB_METHOD(gotoAndPause),
        JSB_METHOD(gotoAndPlay),
        JSB_METHOD(init),
        JSB_METHOD(play),
        JSB_METHOD(setAnimation),
        JS_FS_END};
};

struct ArmatureAnimationTable : jsb::CreateTable<ArmatureAnimation, jsb::studio::prefix<"ArmatureAnimation">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnimationData),
        JSB_METHOD(getCurrentMovementID),
        JSB_METHOD(getMovementCount),
        JSB_METHOD(getSpeedScale),
        JSB_METHOD(gotoAndPause),
        JSB_METHOD(gotoAndPlay),
        JSB_METHOD(init),
        JSB_METHOD(play, &play),
        JSB_METHOD(playWithIndex, &playWithIndex),
        JSB_METHOD(playWithIndexes, &playWithIndexes),
        JSB_METHOD(playWithNames, &playWithNames),
        JSB_METHOD(setAnimationData),
        JSB_METHOD(setSpeedScale),
        JS_FS_END};
};

struct ArmatureTable : jsb::Table<Armature, jsb::studio::prefix<"Armature">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addBone),
        JSB_METHOD_AS("boundingBox", getBoundingBox),
        JSB_METHOD(changeBoneParent),
        JSB_METHOD(getAnimation),
        JSB_METHOD(getArmatureData),
        JSB_METHOD(getArmatureTransformDirty),
        JSB_METHOD(getBatchNode),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(getBone),
        JSB_METHOD(getBoneAtPoint),
        JSB_METHOD(getBoneDic),
        JSB_METHOD(getOffsetPoints),
        JSB_METHOD(getParentBone),
        JSB_METHOD(getVersion),
        JSB_OVERLOADS(init, bool(const std::string&, Bone*), bool(const std::string&)),
        JSB_METHOD(removeBone),
        JSB_METHOD(setAnimation),
        JSB_METHOD(setArmatureData),
        JSB_METHOD(setBatchNode),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(setParentBone),
        JSB_METHOD(setVersion),
        JSB_METHOD(updateOffsetPoint),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Armature*(const std::string&), Armature*(), Armature*(const std::string&, Bone*)),
        JS_FS_END};
};

struct BoneTable : jsb::Table<Bone, jsb::studio::prefix<"Bone">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addChildBone),
        // A node first: null and any paired object take it when the index converts.
        JSB_OVERLOADS(addDisplay, void(Node*, int), void(DisplayData*, int)),
        JSB_METHOD(changeDisplayWithIndex),
        JSB_METHOD(changeDisplayWithName),
        JSB_METHOD(getArmature),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(getChildArmature),
        JSB_METHOD(getColliderDetector),
        JSB_METHOD(getDisplayManager),
        JSB_METHOD(getDisplayRenderNode),
        JSB_METHOD(getDisplayRenderNodeType),
        JSB_METHOD(getNodeToArmatureTransform),
        JSB_METHOD(getParentBone),
        JSB_METHOD(getTween),
        JSB_METHOD(getWorldInfo),
        JSB_METHOD(init, jsb::sig<bool(const std::string&)>(&Bone::init)),
        JSB_METHOD(isBlendDirty),
        JSB_METHOD(isIgnoreMovementBoneData),
        JSB_METHOD(isTransformDirty),
        JSB_METHOD(removeChildBone),
        JSB_METHOD(removeDisplay),
        JSB_METHOD(removeFromParent),
        JSB_METHOD(setArmature),
        JSB_METHOD(setBlendDirty),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(setBoneData),
        JSB_METHOD(setChildArmature),
        JSB_METHOD(setIgnoreMovementBoneData),
        JSB_METHOD(setParentBone),
        JSB_METHOD(setTransformDirty),
        JSB_METHOD(updateColor),
        JSB_METHOD(updateZOrder),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Bone*(const std::string&), Bone*()), JS_FS_END};
};

struct BatchNodeTable : jsb::CreateTable<BatchNode, jsb::studio::prefix<"BatchNode">> {};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, ProcessBase, Tween, ArmatureAnimation, Armature, Bone, BatchNode)
