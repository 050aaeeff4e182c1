// The component classes of ccs (with the input delegate a controller is),
// the bone and skeleton nodes, and the UI actions.
#include <optional>
#include <string>

#include "actions/ActionInstant.h"
#include "class_tables.h"
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;
using namespace cocostudio::timeline;
using cocos2d::CallFunc;
using cocos2d::Node;

namespace {

// --- bone and skeleton nodes ---------------------------------------------------------

// A skin name first (a number is one, in its script form), then a node (null
// for none); the skins and child bones getters have a const twin, hence the
// overloaded form.
struct BoneNodeTable : jsb::Table<BoneNode, jsb::studio::prefix<"BoneNode">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(addSkin, void(Node*, bool, bool), void(Node*, bool)),
        JSB_OVERLOADS(displaySkin, void(const std::string&, bool), void(Node*, bool)),
        JSB_METHOD(getAllSubBones),
        JSB_METHOD(getAllSubSkins),
        JSB_METHOD(getBlendFunc),
        JSB_OVERLOADS(getChildBones, cocos2d::Vector<BoneNode*>&()),
        JSB_METHOD(getDebugDrawColor),
        JSB_METHOD(getDebugDrawLength),
        JSB_METHOD(getDebugDrawWidth),
        JSB_METHOD(getRootSkeletonNode),
        JSB_OVERLOADS(getSkins, cocos2d::Vector<Node*>&()),
        JSB_METHOD(getVisibleSkins),
        JSB_METHOD(getVisibleSkinsRect),
        JSB_METHOD(isDebugDrawEnabled),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(setDebugDrawColor),
        JSB_METHOD(setDebugDrawEnabled),
        JSB_METHOD(setDebugDrawLength),
        JSB_METHOD(setDebugDrawWidth),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC_OVERLOADS(create, BoneNode*(int), BoneNode*()), JS_FS_END};
};

// A group name first, then a map of bone names to skin names (null and
// undefined being the empty map).
struct SkeletonNodeTable : jsb::CreateTable<SkeletonNode, jsb::studio::prefix<"SkeletonNode">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addSkinGroup),
        JSB_OVERLOADS(changeSkins, void(const std::string&), void(const jsb::StringMap&)),
        JSB_METHOD(getAllSubBonesMap),
        JSB_METHOD(getBoneNode),
        JS_FS_END};
};

// --- components -------------------------------------------------------------------------

// The getters' second argument may be left out: the engine's default.
float getFloat(ComAttribute* self, const std::string& key, std::optional<float> def) {
    return self->getFloat(key, def.value_or(0.0f));
}
bool getBool(ComAttribute* self, const std::string& key, std::optional<bool> def) {
    return self->getBool(key, def.value_or(false));
}
std::string getString(ComAttribute* self, const std::string& key, std::optional<std::string> def) {
    return self->getString(key, def.value_or(std::string()));
}
int getInt(ComAttribute* self, const std::string& key, std::optional<int> def) {
    return self->getInt(key, def.value_or(0));
}

struct ComAttributeTable : jsb::CreateTable<ComAttribute, jsb::studio::prefix<"ComAttribute">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getFloat, &getFloat),
        JSB_METHOD(getBool, &getBool),
        JSB_METHOD(getString, &getString),
        JSB_METHOD(setFloat),
        JSB_METHOD(setString),
        JSB_METHOD(setInt),
        JSB_METHOD(parse),
        JSB_METHOD(getInt, &getInt),
        JSB_METHOD(setBool),
        JS_FS_END};
};

// The play and stop overloads go by count: a file, a file and the loop flag,
// or the component's own file and flag.
struct ComAudioTable : jsb::CreateTable<ComAudio, jsb::studio::prefix<"ComAudio">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(stopAllEffects),
        JSB_METHOD(getEffectsVolume),
        JSB_METHOD(stopEffect),
        JSB_METHOD(getBackgroundMusicVolume),
        JSB_METHOD(willPlayBackgroundMusic),
        JSB_METHOD(setBackgroundMusicVolume),
        JSB_METHOD(end),
        JSB_OVERLOADS(stopBackgroundMusic, void(), void(bool)),
        JSB_METHOD(pauseBackgroundMusic),
        JSB_METHOD(isBackgroundMusicPlaying),
        JSB_METHOD(isLoop),
        JSB_METHOD(resumeAllEffects),
        JSB_METHOD(pauseAllEffects),
        JSB_METHOD(preloadBackgroundMusic),
        JSB_OVERLOADS(playBackgroundMusic, void(const char*), void(const char*, bool), void()),
        JSB_OVERLOADS(playEffect, unsigned int(const char*), unsigned int(const char*, bool), unsigned int()),
        JSB_METHOD(preloadEffect),
        JSB_METHOD(setLoop),
        JSB_METHOD(unloadEffect),
        JSB_METHOD(rewindBackgroundMusic),
        JSB_METHOD(pauseEffect),
        JSB_METHOD(resumeBackgroundMusic),
        JSB_METHOD(setFile),
        JSB_METHOD(setEffectsVolume),
        JSB_METHOD(getFile),
        JSB_METHOD(resumeEffect),
        JS_FS_END};
};

struct ComControllerTable : jsb::CreateTable<ComController, jsb::studio::prefix<"ComController">> {};

struct ComExtensionDataTable : jsb::CreateTable<ComExtensionData, jsb::studio::prefix<"ComExtensionData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setActionTag),
        JSB_METHOD(getCustomProperty),
        JSB_METHOD(getActionTag),
        JSB_METHOD(setCustomProperty),
        JS_FS_END};
};

struct ComRenderTable : jsb::Table<ComRender, jsb::studio::prefix<"ComRender">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(setNode), JSB_METHOD(getNode), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ComRender*(Node*, const char*), ComRender*()), JS_FS_END};
    static constexpr JSNative constructorNative =
        overloadedConstructor<jsb::TypeList<Node*, const char*>, jsb::TypeList<>>;
};

// Reached on a controller through its input side; the touch mode travels as
// its number.
struct InputDelegateTable : jsb::Table<InputDelegate, jsb::studio::prefix<"InputDelegate">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(isAccelerometerEnabled),
        JSB_METHOD(setKeypadEnabled),
        JSB_METHOD(getTouchMode),
        JSB_METHOD(setAccelerometerEnabled),
        JSB_METHOD(isKeypadEnabled),
        JSB_METHOD(isTouchEnabled),
        JSB_METHOD(setTouchPriority),
        JSB_METHOD(getTouchPriority),
        JSB_METHOD(setTouchEnabled),
        JSB_METHOD(setTouchMode),
        JS_FS_END};
};

// --- UI actions -------------------------------------------------------------------------

// The file's and the action's names, in that order; a function to run at the
// end may follow (null for none).
struct ActionManagerExTable : jsb::Table<ActionManagerEx, jsb::studio::prefix<"ActionManagerEx">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(stopActionByName),
        JSB_METHOD(getActionByName),
        // Binary exports are not read: its node argument never converts.
        JSB_METHOD(initWithBinary),
        JSB_OVERLOADS(playActionByName, ActionObject*(const char*, const char*, CallFunc*),
                      ActionObject*(const char*, const char*)),
        JSB_METHOD(releaseActions),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(destroyInstance), JSB_STATIC(getInstance), JS_FS_END};
};

// Action nodes have no script class: only null reaches add and remove.
struct ActionObjectTable : jsb::Table<ActionObject, jsb::studio::prefix<"ActionObject">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setCurrentTime),
        JSB_METHOD(pause),
        JSB_METHOD(setName),
        JSB_METHOD(setUnitTime),
        JSB_METHOD(getTotalTime),
        JSB_METHOD(getName),
        JSB_METHOD(stop),
        JSB_OVERLOADS(play, void(CallFunc*), void()),
        JSB_METHOD(getCurrentTime),
        JSB_METHOD(removeActionNode),
        JSB_METHOD(getLoop),
        // Binary exports are not read: its node argument never converts.
        JSB_METHOD(initWithBinary),
        JSB_METHOD(addActionNode),
        JSB_METHOD(getUnitTime),
        JSB_METHOD(isPlaying),
        JSB_METHOD(updateToFrameByTime),
        JSB_METHOD(setLoop),
        JSB_METHOD(simulationActionUpdate),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, BoneNode, SkeletonNode, ComAttribute, ComAudio, ComController, ComExtensionData,
                 ComRender, InputDelegate, ActionManagerEx, ActionObject)
