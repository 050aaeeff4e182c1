#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace cocos2d {

// One bone of a skeleton: its rest transform and the pose animation gives it
// (translation, rotation, scale), relative to its parent bone; its world
// matrix is the skeleton's, made by updateWorldMat from the top down.
class Bone3D : public Ref {
public:
    static Bone3D* create(const std::string& id);

    const std::string& getName() const { return _name; }
    Bone3D* getParentBone() const { return _parent; }
    ssize_t getChildBoneCount() const { return _children.size(); }
    Bone3D* getChildBoneByIndex(int index) const;
    // Adds a bone below this one (a bone already placed elsewhere is not).
    void addChildBone(Bone3D* bone);
    void removeAllChildBone();

    // The rest transform, and its translation, rotation and scale.
    void setOriPose(const Mat4& m);
    const Mat4& getOriPose() const { return _oriPose; }
    const Vec3& getRestTranslation() const { return _restTranslation; }
    const Quaternion& getRestRotation() const { return _restRotation; }
    const Vec3& getRestScale() const { return _restScale; }
    // One clip's pose of this bone relative to its parent, with its weight
    // among the clips posing the bone; `source` tells the clips apart (it is
    // compared, never followed): a clip's new pose replaces its last one.
    // The bone's pose is the weighted blend of them all (translation and
    // scale averaged, rotations slerped), the rest transform while the
    // weights add up to 0 or nothing poses it. NaN weights count as 0.
    void setAnimationValue(const Vec3& translation, const Quaternion& rotation, const Vec3& scale,
                           const void* source = nullptr, float weight = 1.0f);
    void removeAnimationValue(const void* source);
    // Drops every clip's pose but those of `keep` and `alsoKeep`.
    void keepAnimationValues(const void* keep, const void* alsoKeep);
    void resetPose();
    // Whether clips pose the bone, and the pose they blend to.
    bool isAnimated() const { return _animated; }
    const Vec3& getAnimationTranslation() const { return _translation; }
    const Quaternion& getAnimationRotation() const { return _rotation; }
    const Vec3& getAnimationScale() const { return _scale; }
    // This bone's and its children's world matrices, from the parent's.
    void updateWorldMat();
    const Mat4& getWorldMat() const { return _world; }

    ~Bone3D() override;

private:
    struct Pose {
        const void* source;
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        float weight;
    };
    void blendPoses();

    std::string _name;
    Bone3D* _parent = nullptr;  // not retained: it holds this one
    Vector<Bone3D*> _children;
    Mat4 _oriPose;
    Vec3 _restTranslation;
    Quaternion _restRotation;
    Vec3 _restScale{1, 1, 1};
    std::vector<Pose> _poses;
    bool _animated = false;
    Vec3 _translation;
    Quaternion _rotation;
    Vec3 _scale{1, 1, 1};
    Mat4 _world;
};

// The bones of a skinned model and which of them are roots. OBJ models have
// none: a 3D sprite's skeleton is null for them.
class Skeleton3D : public Ref {
public:
    static Skeleton3D* create();

    ssize_t getBoneCount() const { return _bones.size(); }
    // Null outside the bones.
    Bone3D* getBoneByIndex(unsigned int index) const;
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _rootBones.size(); }
    Bone3D* getRootBone(int index) const;
    // -1 for a bone not in the skeleton (and for null).
    int getBoneIndex(Bone3D* bone) const;
    // Adds a bone (once); one without a parent bone is a root.
    void addBone(Bone3D* bone);
    void removeAllBones();
    void updateBoneMatrix();

private:
    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _rootBones;
    // Beside _bones: each bone's place, and the first bone of each name (a
    // bone's name never changes; the keys are the retained bones' own).
    std::unordered_map<const Bone3D*, int> _boneIndex;
    std::unordered_map<std::string_view, Bone3D*> _boneByName;
};

}  // namespace cocos2d
