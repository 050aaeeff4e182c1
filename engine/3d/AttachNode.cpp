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

const Mat4& AttachNode::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    if (!_attachBone) return own;
    _onBone = _attachBone->getWorldMat() * own;
    return _onBone;
}

void AttachNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The drawn transform is kept while the node's own stays; a bone that
    // moved must make it again.
    if (_attachBone && !(_attachBone->getWorldMat() == _visitedBone)) {
        _visitedBone = _attachBone->getWorldMat();
        markTransformDirty();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace cocos2d
