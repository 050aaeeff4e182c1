#pragma once

#include <memory>
#include <string>
#include <vector>

#include "spine/SkeletonData.h"

namespace spine {

// A bone's current local pose and its world transform.
struct Bone {
    BoneData* data = nullptr;
    Bone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // The world transform as a 2 x 3 matrix: a point (px, py) of the bone is
    // at (m00 px + m01 py + worldX, m10 px + m11 py + worldY).
    float m00 = 1, m01 = 0, worldX = 0;
    float m10 = 0, m11 = 1, worldY = 0;
    // Before the skeleton's flips.
    float worldRotation = 0, worldScaleX = 1, worldScaleY = 1;

    void setToSetupPose();
};

struct Slot {
    SlotData* data = nullptr;
    Bone* bone = nullptr;
    // Colour, 0 to 1.
    float r = 1, g = 1, b = 1, a = 1;
    // Null for none.
    Attachment* attachment = nullptr;

    void setToSetupPose();
};

// A posable instance of skeleton data: its bones and slots, the skin its
// slots take attachments from, its position and flips.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // World transforms of every bone, parents first: a bone's origin follows
    // its parent's whole transform; its rotation and scale add to the
    // parent's only as its inherit flags say.
    void updateWorldTransform();

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const;

    // The attachment of that name for the slot, from the skin, else from
    // the default skin; null when neither has it.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    Attachment* getAttachment(const std::string& slotName, const std::string& name) const;
    // Shows the attachment on the slot (an empty name shows none); false,
    // changing nothing, when the slot or the attachment is not found.
    bool setAttachment(const std::string& slotName, const std::string& name);
    // Switches skins (an empty name: none but the default skin): slots
    // showing an attachment take the new skin's attachment of that name
    // where it has one. False, changing nothing, for an unknown skin.
    bool setSkin(const std::string& name);
    Skin* getSkin() const { return skin; }

    // Advances the skeleton's own clock.
    void update(float delta) { time += delta; }

    const std::shared_ptr<SkeletonData>& getData() const { return _data; }

    SkeletonData* data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    // Slots in drawing order.
    std::vector<Slot*> drawOrder;
    Skin* skin = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    float time = 0;
    // Mirror the skeleton about its origin's vertical (flipX) and
    // horizontal (flipY) axes.
    bool flipX = false, flipY = false;
    // Where the root bones' origins are placed.
    float x = 0, y = 0;

private:
    std::shared_ptr<SkeletonData> _data;
};

} // namespace spine
