#include "3d/AttachNode.h"

#include "3d/Skeleton3D.h"

namespace cocos2d {

AttachNode* AttachNode::create(Bone3D* attachBone) {
    if (!attachBone) return nullptr;
    AttachNode* node = createAutoreleased<AttachNode>([](AttachNode* n) { return n->init(); });
    if (node) retainAssign(node->_attachBone, attachBone);
    return node;
}

AttachNode::~AttachNode() { safeRelease(_attachBone); }

}  // namespace cocos2d
