// The skeleton nodes of `sp`: sp.Skeleton shows a skeleton, and
// sp.SkeletonAnimation plays animations on it and tells listeners how they
// progress.
#include "jsb_cocos2dx_spine_auto.h"

#include <optional>
#include <string>

#include "class_tables.h"

using spine::SkeletonAnimation;
using spine::SkeletonRenderer;

namespace {

using Files = jsb::TypeList<const std::string&, const std::string&>;
using ScaledFiles = jsb::TypeList<const std::string&, const std::string&, float>;

// The forms a script gives: the two files at scale 1, or with a scale. (The
// runtime's skeleton-data and loaded-atlas forms take records no script
// value converts to, so they never match and are left out.)
template <class Node>
Node* createWithFiles(const std::string& skeletonDataFile, const std::string& atlasFile) {
    return Node::createWithFile(skeletonDataFile, atlasFile);
}
void initWithFiles(SkeletonRenderer* node, const std::string& skeletonDataFile, const std::string& atlasFile) {
    node->initWithFile(skeletonDataFile, atlasFile);
}
// Never called: no script value converts to skeleton data.
void initWithData(SkeletonRenderer* node, spine::SkeletonData* data, std::optional<bool> ownsData) {
    node->initWithData(data, ownsData.value_or(false));
}
void clearTrack(SkeletonAnimation* node, std::optional<int> trackIndex) { node->clearTrack(trackIndex.value_or(0)); }

// What the two nodes share: made from the two files by create and `new`
// alike.
template <class Node, jsb::Name Prefix>
struct SkeletonNodeTable : jsb::Table<Node, Prefix> {
    using Rows = jsb::Table<Node, Prefix>;
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticOverloads<"createWithFile", &createWithFiles<Node>, &Node::createWithFile>("create"),
        JS_FS_END};
    static constexpr JSNative constructorNative =
        Rows::template overloadedConstructor<jsb::TypeList<>, Files, ScaledFiles>;
};

struct SkeletonRendererTable : SkeletonNodeTable<SkeletonRenderer, jsb::sp::prefix<"SkeletonRenderer">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setTimeScale),
        JSB_METHOD(getTimeScale),
        JSB_METHOD(setDebugSlotsEnabled),
        JSB_METHOD(getDebugSlotsEnabled),
        JSB_METHOD(setDebugBonesEnabled),
        JSB_METHOD(getDebugBonesEnabled),
        JSB_OVERLOADS(setAttachment, bool(const std::string&, const char*), bool(const std::string&, const std::string&)),
        JSB_OVERLOADS(setSkin, bool(const char*), bool(const std::string&)),
        JSB_METHOD(setBonesToSetupPose),
        JSB_METHOD(setSlotsToSetupPose),
        JSB_METHOD(setToSetupPose),
        JSB_METHOD(updateWorldTransform),
        JSB_METHOD(initialize),
        JSB_OVERLOADS_OF("initWithFile", initWithFile, &initWithFiles,
                         jsb::sig<void(const std::string&, const std::string&, float)>(&Class::initWithFile)),
        JSB_METHOD(initWithData, &initWithData),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(drawSkeleton),
        JSB_METHOD(getSkeleton),
        JS_FS_END};
};

struct SkeletonAnimationTable : SkeletonNodeTable<SkeletonAnimation, jsb::sp::prefix<"SkeletonAnimation">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_CTOR_OVERLOADS(This, jsb::TypeList<>, Files, ScaledFiles),
        JSB_METHOD(update),
        JSB_METHOD(setMix),
        JSB_METHOD(clearTrack, &clearTrack),
        JSB_METHOD(clearTracks),
        JSB_METHOD(initialize),
        JSB_METHOD(getState),
        JSB_METHOD(setStartListener),
        JSB_METHOD(setEndListener),
        JSB_METHOD(setCompleteListener),
        JSB_METHOD(setEventListener),
        // A track entry never converts: these build their callback, drop it
        // and fail.
        JSB_METHOD(setTrackStartListener),
        JSB_METHOD(setTrackEndListener),
        JSB_METHOD(setTrackCompleteListener),
        JSB_METHOD(setTrackEventListener),
        // Nor does an event: these always fail.
        JSB_METHOD(onAnimationStateEvent),
        JSB_METHOD(onTrackEntryEvent),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_spine, SkeletonRenderer, SkeletonAnimation)

#define JSB_MODULE_ID js_cocos2dx_spine
#define JSB_MODULE_CLASSES "spine_classes.inc"
#include "register_module.inc"
