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

// The runtime's records as scripts see them: a new plain object on every
// call, its keys defined in a fixed order (enumerable, permanent), nothing
// paired or rooted. JS null for a null record, or when the object cannot be
// made; a nested record that cannot be made is null in its place.
JS::Value SpineSkeleton_to_jsval(JSContext* cx, spine::Skeleton* skeleton);
JS::Value SpineAnimationState_to_jsval(JSContext* cx, spine::AnimationState* state);
// A bone carries its parents up to the bone named "root" (or the first
// without a parent), whose "parent" is undefined; bone data likewise.
JS::Value SpineBone_to_jsval(JSContext* cx, spine::Bone* bone);
JS::Value SpineBoneData_to_jsval(JSContext* cx, spine::BoneData* data);
JS::Value SpineSlot_to_jsval(JSContext* cx, spine::Slot* slot);
JS::Value SpineSlotData_to_jsval(JSContext* cx, spine::SlotData* data);
JS::Value SpineAttachment_to_jsval(JSContext* cx, spine::Attachment* attachment);
// Follows "next" and "previous"; an entry met again on the way (two entries
// linked both ways while they mix) is undefined there.
JS::Value SpineTrackEntry_to_jsval(JSContext* cx, spine::TrackEntry* entry);
JS::Value SpineAnimation_to_jsval(JSContext* cx, spine::Animation* animation);
JS::Value SpineTimeline_to_jsval(JSContext* cx, spine::Timeline* timeline);
JS::Value SpineEvent_to_jsval(JSContext* cx, spine::Event* event);
JS::Value SpineEventData_to_jsval(JSContext* cx, spine::EventData* data);
