#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Bone3D;

// A node a 3D sprite keeps on one bone of its skeleton, for what is attached
// to that bone: it follows the bone's world matrix (the skeleton's space,
// that of the node's parent), its own transform applied after the bone's.
class AttachNode : public Node {
public:
    // Null for a null bone.
    static AttachNode* create(Bone3D* attachBone);

    AttachNode() = default;
    ~AttachNode() override;
    Bone3D* getAttachBone() const { return _attachBone; }

    const Mat4& getNodeToParentTransform() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Bone3D* _attachBone = nullptr;
    mutable Mat4 _onBone;
    // The bone's matrix the last visit drew with.
    Mat4 _visitedBone;
};

}  // namespace cocos2d
