/*
 * Builds a posable instance of shared skeleton data and turns its local bone values into world
 * matrices. The constructor makes one bone and one slot per data entry, in the same order, so an
 * index into the data also picks the live object. After local values or flips change,
 * updateWorldTransform must run before the matrices show it. Attachments come from the chosen skin
 * first, then the default skin, and remain owned by the data.
 */
#include "spine/Skeleton.h"

#include <cmath>

namespace spine {

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

void Slot::setToSetupPose() {
    r = data->r;
    g = data->g;
    b = data->b;
    a = data->a;
}

// Members are initialised in declaration order, so data takes the raw pointer before _data empties
// the parameter; the body must read data, not skeletonData.
Skeleton::Skeleton(std::shared_ptr<SkeletonData> skeletonData) : data(skeletonData.get()), _data(std::move(skeletonData)) {
    // Sized once, before addresses are taken: parent, Slot::bone and drawOrder point into these
    // vectors, and growing them later would leave those pointers dangling.
    bones.resize(data->bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BoneData* boneData = data->bones[i].get();
        bones[i].data = boneData;
        // Parents come first: their bones are made already.
        if (boneData->parent) bones[i].parent = &bones[static_cast<std::size_t>(boneData->parent->index)];
    }
    slots.resize(data->slots.size());
    drawOrder.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = data->slots[i].get();
        slots[i].bone = &bones[static_cast<std::size_t>(slots[i].data->boneData->index)];
        // drawOrder must reach full length here, because setSlotsToSetupPose writes it by index.
        drawOrder.push_back(&slots[i]);
    }
    setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : bones) {
        const Bone* parent = bone.parent;
        if (parent) {
            // With a parent at (10, 0) turned 90 degrees at scale 1, m00 is 0 and m10 is 1, so a
            // child at local (5, 0) lands at (10, 5). The inherit flags play no part in the
            // position.
            bone.worldX = parent->m00 * bone.x + parent->m01 * bone.y + parent->worldX;
            bone.worldY = parent->m10 * bone.x + parent->m11 * bone.y + parent->worldY;
            bone.worldRotation = bone.data->inheritRotation ? parent->worldRotation + bone.rotation : bone.rotation;
            bone.worldScaleX = bone.data->inheritScale ? parent->worldScaleX * bone.scaleX : bone.scaleX;
            bone.worldScaleY = bone.data->inheritScale ? parent->worldScaleY * bone.scaleY : bone.scaleY;
        } else {
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            bone.worldRotation = bone.rotation;
            bone.worldScaleX = bone.scaleX;
            bone.worldScaleY = bone.scaleY;
        }
        const float c = std::cos(bone.worldRotation * kRadians), s = std::sin(bone.worldRotation * kRadians);
        bone.m00 = c * bone.worldScaleX;
        bone.m01 = -s * bone.worldScaleY;
        bone.m10 = s * bone.worldScaleX;
        bone.m11 = c * bone.worldScaleY;
    }
    // Flips and the skeleton's place apply to the whole, after the chain.
    if (!flipX && !flipY && x == 0 && y == 0) return;
    // A second pass, because children read their parent's matrix above; mirroring in that loop
    // would mirror a child again through its parent. The offset follows the mirror: worldX 5 with
    // flipX and x 100 gives 95.
    for (Bone& bone : bones) {
        if (flipX) {
            bone.m00 = -bone.m00;
            bone.m01 = -bone.m01;
            bone.worldX = -bone.worldX;
        }
        if (flipY) {
            bone.m10 = -bone.m10;
            bone.m11 = -bone.m11;
            bone.worldY = -bone.worldY;
        }
        bone.worldX += x;
        bone.worldY += y;
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.setToSetupPose();
        const std::string& name = slot.data->attachmentName;
        // Goes through the current skin, so the setup pose shows that skin's version; a name found
        // in neither skin leaves the slot empty.
        slot.attachment = name.empty() ? nullptr : getAttachment(static_cast<int>(i), name);
        drawOrder[i] = &slot;
    }
}

Bone* Skeleton::findBone(const std::string& name) {
    for (Bone& bone : bones)
        if (bone.data->name == name) return &bone;
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : &slots[static_cast<std::size_t>(index)];
}

int Skeleton::findSlotIndex(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].data->name == name) return static_cast<int>(i);
    return -1;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (skin)
        if (Attachment* attachment = skin->getAttachment(slotIndex, name)) return attachment;
    return data->defaultSkin ? data->defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& name) const {
    const int index = findSlotIndex(slotName);
    return index < 0 ? nullptr : getAttachment(index, name);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& name) {
    const int index = findSlotIndex(slotName);
    if (index < 0) return false;
    Slot& slot = slots[static_cast<std::size_t>(index)];
    if (name.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    // Looked up before the slot is touched, so a miss leaves the old attachment showing.
    Attachment* attachment = getAttachment(index, name);
    if (!attachment) return false;
    slot.attachment = attachment;
    return true;
}

bool Skeleton::setSkin(const std::string& name) {
    Skin* next = nullptr;
    if (!name.empty()) {
        next = data->findSkin(name);
        if (!next) return false;
    }
    // Set before the loop, since getAttachment reads skin. A slot whose attachment name is in
    // neither the new skin nor the default one keeps its old attachment, and an empty slot stays
    // empty.
    skin = next;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (!slot.attachment) continue;
        if (Attachment* attachment = getAttachment(static_cast<int>(i), slot.attachment->name))
            slot.attachment = attachment;
    }
    return true;
}

} // namespace spine
