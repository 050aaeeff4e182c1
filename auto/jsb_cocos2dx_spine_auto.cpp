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
    JSB_STATIC_ROWS(
        Rows::template staticOverloads<"createWithFile", &createWithFiles<Node>, &Node::createWithFile>("create"));
    static constexpr JSNative constructorNative =
        Rows::template overloadedConstructor<jsb::TypeList<>, Files, ScaledFiles>;
};

struct SkeletonRendererTable : SkeletonNodeTable<SkeletonRenderer, jsb::sp::prefix<"SkeletonRenderer">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setTimeScale, getTimeScale, setDebugSlotsEnabled, getDebugSlotsEnabled, setDebugBonesEnabled,
                    getDebugBonesEnabled),
        JSB_OVERLOADS(setAttachment, bool(const std::string&, const char*), bool(const std::string&, const std::string&)),
        JSB_OVERLOADS(setSkin, bool(const char*), bool(const std::string&)),
        JSB_METHODS(setBonesToSetupPose, setSlotsToSetupPose, setToSetupPose, updateWorldTransform, initialize),
        JSB_OVERLOADS_OF("initWithFile", initWithFile, &initWithFiles,
                         jsb::sig<void(const std::string&, const std::string&, float)>(&Class::initWithFile)),
        JSB_METHOD(initWithData, &initWithData),
        JSB_METHODS(getBlendFunc, setBlendFunc, drawSkeleton, getSkeleton));
};

struct SkeletonAnimationTable : SkeletonNodeTable<SkeletonAnimation, jsb::sp::prefix<"SkeletonAnimation">> {
    JSB_METHOD_ROWS(
        JSB_CTOR_OVERLOADS(This, jsb::TypeList<>, Files, ScaledFiles),
        JSB_METHODS(update, setMix),
        JSB_METHOD(clearTrack, &clearTrack),
        JSB_METHODS(clearTracks, initialize, getState, setStartListener, setEndListener, setCompleteListener,
                    setEventListener),
        // A track entry never converts: these build their callback, drop it
        // and fail.
        JSB_METHODS(setTrackStartListener, setTrackEndListener, setTrackCompleteListener, setTrackEventListener),
        // Nor does an event: these always fail.
        JSB_METHODS(onAnimationStateEvent, onTrackEntryEvent));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_spine, SkeletonRenderer, SkeletonAnimation)

#define JSB_MODULE_ID js_cocos2dx_spine
#define JSB_MODULE_CLASSES "spine_classes.inc"
#include "register_module.inc"
