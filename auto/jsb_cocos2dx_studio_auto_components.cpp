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
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(addSkin, void(Node*, bool, bool), void(Node*, bool)),
        JSB_OVERLOADS(displaySkin, void(const std::string&, bool), void(Node*, bool)),
        JSB_METHODS(getAllSubBones, getAllSubSkins, getBlendFunc),
        JSB_OVERLOADS(getChildBones, cocos2d::Vector<BoneNode*>&()),
        JSB_METHODS(getDebugDrawColor, getDebugDrawLength, getDebugDrawWidth, getRootSkeletonNode),
        JSB_OVERLOADS(getSkins, cocos2d::Vector<Node*>&()),
        JSB_METHODS(getVisibleSkins, getVisibleSkinsRect, isDebugDrawEnabled, setBlendFunc, setDebugDrawColor,
                    setDebugDrawEnabled, setDebugDrawLength, setDebugDrawWidth));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, BoneNode*(int), BoneNode*()));
};

// A group name first, then a map of bone names to skin names (null and
// undefined being the empty map).
struct SkeletonNodeTable : jsb::CreateTable<SkeletonNode, jsb::studio::prefix<"SkeletonNode">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(addSkinGroup),
        JSB_OVERLOADS(changeSkins, void(const std::string&), void(const jsb::StringMap&)),
        JSB_METHODS(getAllSubBonesMap, getBoneNode));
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
    JSB_METHOD_ROWS(
        JSB_METHOD(getFloat, &getFloat),
        JSB_METHOD(getBool, &getBool),
        JSB_METHOD(getString, &getString),
        JSB_METHODS(setFloat, setString, setInt, parse),
        JSB_METHOD(getInt, &getInt),
        JSB_METHOD(setBool));
};

// The play and stop overloads go by count: a file, a file and the loop flag,
// or the component's own file and flag.
struct ComAudioTable : jsb::CreateTable<ComAudio, jsb::studio::prefix<"ComAudio">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(stopAllEffects, getEffectsVolume, stopEffect, getBackgroundMusicVolume, willPlayBackgroundMusic,
                    setBackgroundMusicVolume, end),
        JSB_OVERLOADS(stopBackgroundMusic, void(), void(bool)),
        JSB_METHODS(pauseBackgroundMusic, isBackgroundMusicPlaying, isLoop, resumeAllEffects, pauseAllEffects,
                    preloadBackgroundMusic),
        JSB_OVERLOADS(playBackgroundMusic, void(const char*), void(const char*, bool), void()),
        JSB_OVERLOADS(playEffect, unsigned int(const char*), unsigned int(const char*, bool), unsigned int()),
        JSB_METHODS(preloadEffect, setLoop, unloadEffect, rewindBackgroundMusic, pauseEffect, resumeBackgroundMusic,
                    setFile, setEffectsVolume, getFile, resumeEffect));
};

struct ComControllerTable : jsb::CreateTable<ComController, jsb::studio::prefix<"ComController">> {};

struct ComExtensionDataTable : jsb::CreateTable<ComExtensionData, jsb::studio::prefix<"ComExtensionData">> {
    JSB_METHOD_ROWS(JSB_METHODS(setActionTag, getCustomProperty, getActionTag, setCustomProperty));
};

struct ComRenderTable : jsb::Table<ComRender, jsb::studio::prefix<"ComRender">> {
    JSB_METHOD_ROWS(JSB_METHODS(setNode, getNode));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, ComRender*(Node*, const char*), ComRender*()));
    static constexpr JSNative constructorNative =
        overloadedConstructor<jsb::TypeList<Node*, const char*>, jsb::TypeList<>>;
};

// Reached on a controller through its input side; the touch mode travels as
// its number.
struct InputDelegateTable : jsb::Table<InputDelegate, jsb::studio::prefix<"InputDelegate">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(isAccelerometerEnabled, setKeypadEnabled, getTouchMode, setAccelerometerEnabled, isKeypadEnabled,
                    isTouchEnabled, setTouchPriority, getTouchPriority, setTouchEnabled, setTouchMode));
};

// --- UI actions -------------------------------------------------------------------------

// The file's and the action's names, in that order; a function to run at the
// end may follow (null for none).
struct ActionManagerExTable : jsb::Table<ActionManagerEx, jsb::studio::prefix<"ActionManagerEx">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(stopActionByName, getActionByName),
        // Binary exports are not read: its node argument never converts.
        JSB_METHOD(initWithBinary),
        JSB_OVERLOADS(playActionByName, ActionObject*(const char*, const char*, CallFunc*),
                      ActionObject*(const char*, const char*)),
        JSB_METHOD(releaseActions));
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

// Action nodes have no script class: only null reaches add and remove.
struct ActionObjectTable : jsb::Table<ActionObject, jsb::studio::prefix<"ActionObject">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setCurrentTime, pause, setName, setUnitTime, getTotalTime, getName, stop),
        JSB_OVERLOADS(play, void(CallFunc*), void()),
        JSB_METHODS(getCurrentTime, removeActionNode, getLoop),
        // Binary exports are not read: its node argument never converts.
        JSB_METHODS(initWithBinary, addActionNode, getUnitTime, isPlaying, updateToFrameByTime, setLoop,
                    simulationActionUpdate));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, BoneNode, SkeletonNode, ComAttribute, ComAudio, ComController, ComExtensionData,
                 ComRender, InputDelegate, ActionManagerEx, ActionObject)
