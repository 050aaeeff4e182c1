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
    // C++ default arguments are lost once a method is bound through a pointer, so they are spelled
    // out here. Only a missing argument is replaced: play("run", 5) passes 5 and -1, while an
    // explicit 0 stays 0. The engine reads -1 as "use the movement's own setting".
    self->play(name, durationTo.value_or(-1), loop.value_or(-1));
}
void playWithIndex(ArmatureAnimation* self, int index, std::optional<int> durationTo, std::optional<int> loop) {
    self->playWithIndex(index, durationTo.value_or(-1), loop.value_or(-1));
}
void playWithIndexes(ArmatureAnimation* self, const std::vector<int>& indexes, std::optional<int> durationTo,
                     std::optional<bool> loop) {
    // The loop flag is a bool here, not the int of play and playWithIndex, so its default is true:
    // the sequence repeats unless a script passes false.
    self->playWithIndexes(indexes, durationTo.value_or(-1), loop.value_or(true));
}
void playWithNames(ArmatureAnimation* self, const std::vector<std::string>& names, std::optional<int> durationTo,
                   std::optional<bool> loop) {
    self->playWithNames(names, durationTo.value_or(-1), loop.value_or(true));
}

struct ProcessBaseTable : jsb::Table<ProcessBase, jsb::studio::prefix<"ProcessBase">> {
    // This short form needs a name with one signature in the class, since the address of an
    // overloaded method is ambiguous without a type.
    JSB_METHOD_ROWS(
        JSB_METHODS(getCurrentFrameIndex, getCurrentPercent, getProcessScale, getRawDuration, isComplete, isPause,
                    isPlaying, pause, play, resume, setIsComplete, setIsPause, setIsPlaying, setProcessScale, stop,
                    update));
};

// Its own "play" shadows the base's four-integer one.
struct TweenTable : jsb::CreateTable<Tween, jsb::studio::prefix<"Tween">> {
    JSB_METHOD_ROWS(JSB_METHODS(getAnimation, gotoAndPause, gotoAndPlay, init, play, setAnimation));
};

// The four play rows go through the free functions above, which take the animation as their first
// parameter; binding the engine's methods directly would make the trailing arguments compulsory.
struct ArmatureAnimationTable : jsb::CreateTable<ArmatureAnimation, jsb::studio::prefix<"ArmatureAnimation">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getAnimationData, getCurrentMovementID, getMovementCount, getSpeedScale, gotoAndPause,
                    gotoAndPlay, init),
        JSB_METHOD(play, &play),
        JSB_METHOD(playWithIndex, &playWithIndex),
        JSB_METHOD(playWithIndexes, &playWithIndexes),
        JSB_METHOD(playWithNames, &playWithNames),
        JSB_METHODS(setAnimationData, setSpeedScale));
};

struct ArmatureTable : jsb::Table<Armature, jsb::studio::prefix<"Armature">> {
    // boundingBox is the script's name for getBoundingBox. The two init signatures pick the forms
    // with a name, with or without a parent bone.
    JSB_METHOD_ROWS(
        JSB_METHOD(addBone),
        JSB_METHOD_AS("boundingBox", getBoundingBox),
        JSB_METHODS(changeBoneParent, getAnimation, getArmatureData, getArmatureTransformDirty, getBatchNode,
                    getBlendFunc, getBone, getBoneAtPoint, getBoneDic, getOffsetPoints, getParentBone, getVersion),
        JSB_OVERLOADS(init, bool(const std::string&, Bone*), bool(const std::string&)),
        JSB_METHODS(removeBone, setAnimation, setArmatureData, setBatchNode, setBlendFunc, setParentBone, setVersion,
                    updateOffsetPoint));
    // The forms take 1, 0 and 2 arguments, so the count alone settles which one a call means.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Armature*(const std::string&), Armature*(), Armature*(const std::string&, Bone*)));
};

struct BoneTable : jsb::Table<Bone, jsb::studio::prefix<"Bone">> {
    // The two addDisplay forms both take two arguments, so their order decides and must stay as it
    // is. init is overloaded in the engine, and the signature picks the form that takes a name.
    JSB_METHOD_ROWS(
        JSB_METHOD(addChildBone),
        // A node first: null and any paired object take it when the index converts.
        JSB_OVERLOADS(addDisplay, void(Node*, int), void(DisplayData*, int)),
        JSB_METHODS(changeDisplayWithIndex, changeDisplayWithName, getArmature, getBlendFunc, getChildArmature,
                    getColliderDetector, getDisplayManager, getDisplayRenderNode, getDisplayRenderNodeType,
                    getNodeToArmatureTransform, getParentBone, getTween, getWorldInfo),
        JSB_METHOD(init, jsb::sig<bool(const std::string&)>(&Bone::init)),
        JSB_METHODS(isBlendDirty, isIgnoreMovementBoneData, isTransformDirty, removeChildBone, removeDisplay,
                    removeFromParent, setArmature, setBlendDirty, setBlendFunc, setBoneData, setChildArmature,
                    setIgnoreMovementBoneData, setParentBone, setTransformDirty, updateColor, updateZOrder));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, Bone*(const std::string&), Bone*()));
};

// It adds no rows of its own, but the table must exist for the class list below to name it.
struct BatchNodeTable : jsb::CreateTable<BatchNode, jsb::studio::prefix<"BatchNode">> {};

}  // namespace

// A class named here needs a struct of the same name plus "Table" above. The list stands outside
// the unnamed namespace because the module's registration is in another source file.
JSB_CLASS_TABLES(js_cocos2dx_studio, ProcessBase, Tween, ArmatureAnimation, Armature, Bone, BatchNode)
