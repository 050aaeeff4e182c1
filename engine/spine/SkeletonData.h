#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spine/Atlas.h"

namespace spine {

// Radians in a degree: skeleton files give angles in degrees.
inline constexpr float kRadians = 3.14159265358979323846f / 180.0f;

class Skeleton;
struct Event;

// The setup pose of a bone. Angles are in degrees, counter-clockwise.
struct BoneData {
    std::string name;
    // Null for a root bone.
    BoneData* parent = nullptr;
    int index = 0;
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Whether the bone turns and scales with its parent (it always moves
    // with it).
    bool inheritScale = true;
    bool inheritRotation = true;
};

// How a slot's attachment is blended over what is drawn below it.
enum class BlendMode { Normal = 0, Additive = 1, Multiply = 2, Screen = 3 };

struct SlotData {
    std::string name;
    BoneData* boneData = nullptr;
    int index = 0;
    // Setup colour, 0 to 1.
    float r = 1, g = 1, b = 1, a = 1;
    // The attachment shown in the setup pose; empty for none.
    std::string attachmentName;
    BlendMode blendMode = BlendMode::Normal;
};

enum class AttachmentType { Region = 0 };

struct Attachment {
    explicit Attachment(AttachmentType attachmentType) : type(attachmentType) {}
    virtual ~Attachment() = default;

    std::string name;
    AttachmentType type;
};

// A rectangle of the atlas, placed in its bone's space.
struct RegionAttachment : Attachment {
    RegionAttachment() : Attachment(AttachmentType::Region) {}

    const AtlasRegion* region = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // The corners in the bone's space (bottom-left, top-left, top-right,
    // bottom-right; x then y), made once from the fields above.
    float offsets[8] = {};
    void updateOffsets();
};

// Attachments by slot and name.
struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments;

    Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::optional<std::string> stringValue;
};

// One event key of an animation: its data and the values of this key.
struct Event {
    EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::optional<std::string> stringValue;
};
// The event record under the name the listener code knows it by.
using spEvent = Event;

enum class TimelineType { Rotate = 0, Translate = 1, Scale = 2, Attachment = 3, Event = 4 };

// Keyed values of one bone or slot property, or the event keys, of an
// animation.
class Timeline {
public:
    explicit Timeline(TimelineType timelineType) : type(timelineType) {}
    virtual ~Timeline() = default;

    // Poses the skeleton at `time` (seconds into the animation), mixed over
    // what it holds with weight `alpha` (0 to 1).
    virtual void apply(Skeleton& skeleton, float time, float alpha) const = 0;
    // The time of the last key.
    virtual float getDuration() const = 0;

    TimelineType type;
};

// Keys of one or two values: between two keys the value is interpolated
// linearly, before the first and after the last it holds.
template <int Values>
class CurveTimeline : public Timeline {
public:
    CurveTimeline(TimelineType type, int target) : Timeline(type), targetIndex(target) {}

    float getDuration() const override { return frames.empty() ? 0 : frames[frames.size() - Values - 1]; }
    // Writes the values at `time` into `out`; false without keys.
    bool valuesAt(float time, float* out) const;

    // The bone (or slot) index.
    int targetIndex;
    // time, values..., time, values...
    std::vector<float> frames;
};

class RotateTimeline : public CurveTimeline<1> {
public:
    explicit RotateTimeline(int boneIndex) : CurveTimeline(TimelineType::Rotate, boneIndex) {}
    // Keys are angles added to the setup rotation.
    void apply(Skeleton& skeleton, float time, float alpha) const override;
};

class TranslateTimeline : public CurveTimeline<2> {
public:
    explicit TranslateTimeline(int boneIndex) : CurveTimeline(TimelineType::Translate, boneIndex) {}
    // Keys are offsets from the setup position.
    void apply(Skeleton& skeleton, float time, float alpha) const override;
};

class ScaleTimeline : public CurveTimeline<2> {
public:
    explicit ScaleTimeline(int boneIndex) : CurveTimeline(TimelineType::Scale, boneIndex) {}
    // Keys are factors of the setup scale.
    void apply(Skeleton& skeleton, float time, float alpha) const override;
};

// A slot's attachment, switched at each key (no mixing).
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : Timeline(TimelineType::Attachment), slotIndex(slot) {}
    void apply(Skeleton& skeleton, float time, float alpha) const override;
    float getDuration() const override { return times.empty() ? 0 : times.back(); }

    int slotIndex;
    std::vector<float> times;
    // Empty: no attachment from that key on.
    std::vector<std::string> names;
};

// The event keys; they pose nothing, the animation state reports them.
class EventTimeline : public Timeline {
public:
    EventTimeline() : Timeline(TimelineType::Event) {}
    void apply(Skeleton&, float, float) const override {}
    float getDuration() const override { return events.empty() ? 0 : events.back().time; }

    // In time order.
    std::vector<Event> events;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<std::unique_ptr<Timeline>> timelines;
    // The event keys, or null when it has none.
    EventTimeline* eventTimeline = nullptr;

    // Poses the skeleton at `time` seconds into the animation, wrapped when
    // looping and held at the end otherwise.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha) const;
};

// Everything read from a skeleton file. Bones come parents first.
class SkeletonData {
public:
    std::vector<std::unique_ptr<BoneData>> bones;
    std::vector<std::unique_ptr<SlotData>> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    // The skin named "default", or null.
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    // What the region attachments show; kept while the data lives.
    std::shared_ptr<Atlas> atlas;

    BoneData* findBone(const std::string& name) const;
    SlotData* findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    EventData* findEvent(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;
};

} // namespace spine
