#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Protocols.h"
#include "spine/Skeleton.h"

namespace spine {

// A node that shows a skeleton: loads its data and atlas, poses it and draws
// each visible slot's region as a textured quad, in drawing order, tinted by
// the slot's colour and the node's colour and opacity, blended as the slot
// says. Skeleton space is the node's space: the root bones' origins sit at
// the node's origin.
//
// A node made without files (or whose files did not load) has no skeleton:
// every call on it is safe and does nothing, answering false or null.
class SkeletonRenderer : public cocos2d::Node, public cocos2d::BlendProtocol {
public:
    // An autoreleased node, or null when the files do not load.
    static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                            float scale = 1);

    SkeletonRenderer();
    // Loads the files as initWithFile does.
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    ~SkeletonRenderer() override;

    // Shows the skeleton of the files, in its setup pose; lengths and
    // positions are multiplied by `scale`. Files that do not load (each
    // says why in a log line) leave the node as it was.
    void initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    // Shows a skeleton of `skeletonData`, which the node deletes when it
    // owns it; otherwise it must outlive the node. Null is refused.
    void initWithData(SkeletonData* skeletonData, bool ownsSkeletonData = false);
    // Back to the drawing defaults (blend function, time scale 1, no debug
    // drawing), with the node's update scheduled.
    virtual void initialize();

    // Advances the skeleton's clock by `delta` times the time scale.
    void update(float delta) override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
    using Node::draw;
    // Queues the skeleton into the director's renderer with `transform`.
    virtual void drawSkeleton(const cocos2d::Mat4& transform, uint32_t transformFlags);

    // Null without skeleton data.
    Skeleton* getSkeleton() const { return _skeleton.get(); }

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    // Outlines of the slots' regions (blue) and the bones (red), drawn over
    // the skeleton.
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    bool getDebugSlotsEnabled() const { return _debugSlots; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    bool getDebugBonesEnabled() const { return _debugBones; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Bone* findBone(const std::string& boneName) const;
    Slot* findSlot(const std::string& slotName) const;

    // Whether the skin exists; null or "" leaves only the default skin.
    bool setSkin(const std::string& skinName);
    bool setSkin(const char* skinName);
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Whether the slot and the attachment were found; null or "" shows no
    // attachment on the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setAttachment(const std::string& slotName, const char* attachmentName);

    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const cocos2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }

protected:
    // Takes the data: a skeleton of it in its setup pose.
    virtual void setSkeletonData(std::shared_ptr<SkeletonData> skeletonData);
    void drawInto(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform);
    void drawDebug(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform);
    cocos2d::BlendFunc blendFor(BlendMode mode) const;

    // Shared, so that a call that reaches a listener keeps them alive
    // while the listener re-initialises the node.
    std::shared_ptr<SkeletonData> _data;
    std::shared_ptr<Skeleton> _skeleton;
    float _timeScale = 1;
    bool _debugSlots = false;
    bool _debugBones = false;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;

private:
    std::vector<cocos2d::V3F_C4B_T2F_Quad> _quads;
    std::vector<cocos2d::V3F_C4B_T2F> _lineVertices;
    std::vector<uint32_t> _lineIndices;
};

} // namespace spine
