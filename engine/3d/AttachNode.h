#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Bone3D;

// A node a 3D sprite keeps on one bone of its skeleton, for what is attached
// to that bone. It holds its bone; following the bone's pose is not built
// yet (OBJ models have no bones to follow).
class AttachNode : public Node {
public:
    // Null for a null bone.
    static AttachNode* create(Bone3D* attachBone);

    AttachNode() = default;
    ~AttachNode() override;
    Bone3D* getAttachBone() const { return _attachBone; }

private:
    Bone3D* _attachBone = nullptr;
};

}  // namespace cocos2d
