/*
 * Keeps a tree of bones, mixes the poses that clips give each bone and turns the result into world
 * matrices. A pose change reblends its bone at once, but world matrices stay as they were until
 * updateBoneMatrix walks down from the roots. Whether a bone is a root is settled when addBone
 * runs, so parents are linked with addChildBone before that.
 */
#include "3d/Skeleton3D.h"

#include <algorithm>

namespace cocos2d {

Bone3D* Bone3D::create(const std::string& id) {
    auto* bone = new Bone3D();
    bone->_name = id;
    bone->autorelease();
    return bone;
}

Bone3D::~Bone3D() {
    for (Bone3D* child : _children) child->_parent = nullptr;
}

Bone3D* Bone3D::getChildBoneByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(_children.size()) ? _children.at(index) : nullptr;
}

void Bone3D::addChildBone(Bone3D* bone) {
    // A bone that has a parent is refused, so moving one takes removeAllChildBone on the old
    // parent first. In a chain A, B, C, adding A below C walks up through B to A and stops; such a
    // loop would make updateWorldMat recurse without end.
    if (!bone || bone == this || bone->_parent) return;
    // A bone cannot become a child of its own descendant.
    for (Bone3D* up = _parent; up; up = up->_parent)
        if (up == bone) return;
    bone->_parent = this;
    _children.pushBack(bone);
}

void Bone3D::removeAllChildBone() {
    // The back pointers go first, while the list still holds the children; clearing it may free
    // them.
    for (Bone3D* child : _children) child->_parent = nullptr;
    _children.clear();
}

void Bone3D::setOriPose(const Mat4& m) {
    _oriPose = m;
    _restTranslation = m.getTranslation();
    _restScale = m.getScale();
    // The rotation is what is left once the axes are unscaled.
    Mat4 rotation = m;
    const float scale[3] = {_restScale.x, _restScale.y, _restScale.z};
    // Axes lie four floats apart, so a y axis of (0, 2, 0) with scale 2 becomes (0, 1, 0). An axis
    // whose scale is not above 0 takes the identity's axis, which avoids dividing by zero.
    for (int axis = 0; axis < 3; ++axis)
        for (int row = 0; row < 3; ++row)
            rotation.m[axis * 4 + row] = scale[axis] > 0.0f ? m.m[axis * 4 + row] / scale[axis] : (axis == row ? 1.0f : 0.0f);
    Quaternion::createFromRotationMatrix(rotation, &_restRotation);
    _restRotation.normalize();
}

void Bone3D::setAnimationValue(const Vec3& translation, const Quaternion& rotation, const Vec3& scale,
                               const void* source, float weight) {
    Pose pose{source, translation, rotation, scale, weight > 0.0f ? weight : 0.0f};
    auto same = std::find_if(_poses.begin(), _poses.end(), [&](const Pose& p) { return p.source == source; });
    if (same != _poses.end())
        *same = pose;
    else
        _poses.push_back(pose);
    blendPoses();
}

void Bone3D::removeAnimationValue(const void* source) {
    std::erase_if(_poses, [&](const Pose& p) { return p.source == source; });
    blendPoses();
}

void Bone3D::keepAnimationValues(const void* keep, const void* alsoKeep) {
    std::erase_if(_poses, [&](const Pose& p) { return p.source != keep && p.source != alsoKeep; });
    blendPoses();
}

void Bone3D::resetPose() {
    _poses.clear();
    blendPoses();
}

void Bone3D::blendPoses() {
    float total = 0.0f;
    Vec3 translation, scale;
    Quaternion rotation;
    for (const Pose& pose : _poses) {
        if (!(pose.weight > 0.0f)) continue;
        // Weights 1, 1 and 2 make the running total 1, 2 and 4: the first rotation is taken whole,
        // the second slerps in by 1/2 and the third by 2/4.
        total += pose.weight;
        translation += pose.translation * pose.weight;
        scale += pose.scale * pose.weight;
        // Each rotation pulls the blend so far by its share of the weight.
        if (total == pose.weight)
            rotation = pose.rotation;
        else
            Quaternion::slerp(rotation, pose.rotation, pose.weight / total, &rotation);
    }
    _animated = total > 0.0f;
    // The last blended values stay behind here; _animated alone sends updateWorldMat back to the
    // rest transform.
    if (!_animated) return;
    _translation = translation * (1.0f / total);
    _scale = scale * (1.0f / total);
    _rotation = rotation;
}

void Bone3D::updateWorldMat() {
    Mat4 local = _oriPose;
    if (_animated) {
        Mat4 t, r, s;
        Mat4::createTranslation(_translation, &t);
        Mat4::createRotation(_rotation, &r);
        Mat4::createScale(_scale, &s);
        local = t * r * s;
    }
    // The parent's matrix is read as it stands, so parents go before children; a call on a lower
    // bone uses whatever its parent last got.
    _world = _parent ? _parent->_world * local : local;
    for (Bone3D* child : _children) child->updateWorldMat();
}

Skeleton3D* Skeleton3D::create() {
    auto* skeleton = new Skeleton3D();
    skeleton->autorelease();
    return skeleton;
}

Bone3D* Skeleton3D::getBoneByIndex(unsigned int index) const {
    return index < _bones.size() ? _bones.at(static_cast<ssize_t>(index)) : nullptr;
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    auto found = _boneByName.find(id);
    return found == _boneByName.end() ? nullptr : found->second;
}

Bone3D* Skeleton3D::getRootBone(int index) const {
    return index >= 0 && index < static_cast<int>(_rootBones.size()) ? _rootBones.at(index) : nullptr;
}

int Skeleton3D::getBoneIndex(Bone3D* bone) const {
    auto found = _boneIndex.find(bone);
    return found == _boneIndex.end() ? -1 : found->second;
}

void Skeleton3D::addBone(Bone3D* bone) {
    if (!bone || getBoneIndex(bone) >= 0) return;
    _boneIndex.emplace(bone, static_cast<int>(_bones.size()));
    _boneByName.try_emplace(bone->getName(), bone);
    _bones.pushBack(bone);
    if (!bone->getParentBone()) _rootBones.pushBack(bone);
}

void Skeleton3D::removeAllBones() {
    // The name keys are views into the bones' own strings, so the maps are emptied before the
    // bones are released.
    _boneIndex.clear();
    _boneByName.clear();
    _rootBones.clear();
    _bones.clear();
}

void Skeleton3D::updateBoneMatrix() {
    for (Bone3D* root : _rootBones) root->updateWorldMat();
}

}  // namespace cocos2d
