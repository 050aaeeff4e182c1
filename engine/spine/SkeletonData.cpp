/*
 * Turns keyed animation data into poses and answers lookups by name. Animation::apply maps the
 * time into the animation and runs its timelines in order; the bone timelines take interpolated
 * keys from valuesAt, combine them with the setup pose and move the live bone towards the result
 * by alpha. They write local values only, so world matrices lag until the skeleton updates them.
 * Keys must be sorted by time, as the searches rely on it.
 */
#include "spine/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "spine/Skeleton.h"

namespace spine {

namespace {

template <class Items>
auto findNamed(const Items& items, const std::string& name) -> decltype(items.front().get()) {
    for (const auto& item : items)
        if (item->name == name) return item.get();
    return nullptr;
}

} // namespace

// A width of 8 and height of 4 at (10, 0), unrotated at scale 1, gives (6, -2), (6, 2), (14, 2),
// (14, -2). Must run again after a change to the placement fields.
void RegionAttachment::updateOffsets() {
    const float halfWidth = width * scaleX / 2, halfHeight = height * scaleY / 2;
    const float c = std::cos(rotation * kRadians), s = std::sin(rotation * kRadians);
    const float corners[4][2] = {{-halfWidth, -halfHeight}, {-halfWidth, halfHeight}, {halfWidth, halfHeight},
                                 {halfWidth, -halfHeight}};
    for (int i = 0; i < 4; ++i) {
        offsets[2 * i] = corners[i][0] * c - corners[i][1] * s + x;
        offsets[2 * i + 1] = corners[i][0] * s + corners[i][1] * c + y;
    }
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& attachmentName) const {
    auto found = attachments.find({slotIndex, attachmentName});
    return found == attachments.end() ? nullptr : found->second.get();
}

template <int Values>
bool CurveTimeline<Values>::valuesAt(float time, float* out) const {
    constexpr std::size_t stride = Values + 1;
    const std::size_t keys = frames.size() / stride;
    if (keys == 0) return false;
    const float* frame = frames.data();
    if (time <= frame[0]) {
        std::copy_n(frame + 1, Values, out);
        return true;
    }
    const float* last = frame + (keys - 1) * stride;
    if (time >= last[0]) {
        std::copy_n(last + 1, Values, out);
        return true;
    }
    // The first key after `time`: keys[0] <= time < keys[high].
    std::size_t low = 0, high = keys - 1;
    // With key times 0, 1, 2, 3 and time 1.5, low becomes 1, then high becomes 2, and percent is
    // 0.5. The strict upper bound also keeps the divisor above zero when keys share a time.
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (frame[middle * stride] <= time)
            low = middle;
        else
            high = middle;
    }
    const float* before = frame + low * stride;
    const float* after = frame + high * stride;
    const float percent = (time - before[0]) / (after[0] - before[0]);
    for (int i = 0; i < Values; ++i) out[i] = before[1 + i] + (after[1 + i] - before[1 + i]) * percent;
    return true;
}

// valuesAt is defined in this source file, so each value count used elsewhere needs its
// instantiation here.
template class CurveTimeline<1>;
template class CurveTimeline<2>;

void RotateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float angle;
    if (!valuesAt(time, &angle)) return;
    Bone& bone = skeleton.bones[targetIndex];
    const float target = bone.data->rotation + angle;
    if (alpha >= 1) {
        bone.rotation = target;
        return;
    }
    // Mixed the short way round.
    float turn = std::remainder(target - bone.rotation, 360.0f);
    bone.rotation += turn * alpha;
}

void TranslateTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float offset[2];
    if (!valuesAt(time, offset)) return;
    Bone& bone = skeleton.bones[targetIndex];
    // Setup 10, key 5 and current 11 at alpha 0.5 give 13.
    bone.x += (bone.data->x + offset[0] - bone.x) * alpha;
    bone.y += (bone.data->y + offset[1] - bone.y) * alpha;
}

void ScaleTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    float factor[2];
    if (!valuesAt(time, factor)) return;
    Bone& bone = skeleton.bones[targetIndex];
    // Setup 2 with factor 1.5 aims at 3; from a current 2, alpha 0.5 gives 2.5.
    bone.scaleX += (bone.data->scaleX * factor[0] - bone.scaleX) * alpha;
    bone.scaleY += (bone.data->scaleY * factor[1] - bone.scaleY) * alpha;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float) const {
    auto after = std::upper_bound(times.begin(), times.end(), time);
    // upper_bound counts a key at exactly this time as reached: times 0, 1, 2 at time 1 select
    // names[1]. Before the first key, or without keys, the slot keeps what it shows.
    if (after == times.begin()) return;
    const std::string& name = names[static_cast<std::size_t>(after - times.begin()) - 1];
    Slot& slot = skeleton.slots[slotIndex];
    if (name.empty())
        slot.attachment = nullptr;
    else if (!slot.attachment || slot.attachment->name != name)
        slot.attachment = skeleton.getAttachment(slotIndex, name);
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha) const {
    if (loop && duration > 0) {
        // For duration 2, time 5 becomes 1, -0.5 becomes 1.5 and 2 itself wraps to 0. A zero
        // duration skips this branch, as fmod by zero gives NaN.
        time = std::fmod(time, duration);
        if (time < 0) time += duration;
    } else if (time > duration) {
        time = duration;
    }
    for (const auto& timeline : timelines) timeline->apply(skeleton, time, alpha);
}

BoneData* SkeletonData::findBone(const std::string& name) const { return findNamed(bones, name); }
SlotData* SkeletonData::findSlot(const std::string& name) const { return findNamed(slots, name); }
Skin* SkeletonData::findSkin(const std::string& name) const { return findNamed(skins, name); }
EventData* SkeletonData::findEvent(const std::string& name) const { return findNamed(events, name); }
Animation* SkeletonData::findAnimation(const std::string& name) const { return findNamed(animations, name); }

} // namespace spine
