#pragma once

#include <jsapi.h>

namespace spine {
class AnimationState;
class Skeleton;
class Timeline;
struct Animation;
struct Attachment;
struct Bone;
struct BoneData;
struct Event;
struct EventData;
struct Slot;
struct SlotData;
struct TrackEntry;
}  // namespace spine

// Publishes the hand-written `sp` natives.
void js_cocos2dx_spine_manual_registerAll(JSContext* cx, JS::HandleObject global);

// The runtime's records as scripts see them, one
// `JS::Value Spine<Record>_to_jsval(JSContext* cx, spine::<Record>* record)`
// each: a new plain object on every call, its keys defined in a fixed order
// (enumerable, permanent), nothing paired or rooted. JS null for a null
// record, or when the object cannot be made; a nested record that cannot be
// made is null in its place. A bone carries its parents up to the bone named
// "root" (or the first without a parent), whose "parent" is undefined; bone
// data likewise. A track entry follows "next" and "previous"; an entry met
// again on the way (two entries linked both ways while they mix) is undefined
// there.
#define JSB_SPINE_RECORDS(X)                                                                                   \
    X(Skeleton) X(AnimationState) X(Bone) X(BoneData) X(Slot) X(SlotData) X(Attachment) X(TrackEntry) X(Animation) \
        X(Timeline) X(Event) X(EventData)
#define JSB_SPINE_TO_JSVAL(Record) JS::Value Spine##Record##_to_jsval(JSContext* cx, spine::Record* record);
JSB_SPINE_RECORDS(JSB_SPINE_TO_JSVAL)
#undef JSB_SPINE_TO_JSVAL
