/*
 * Builds a skeleton of bones from named armature data and poses it for drawing. The bones are
 * child nodes of the armature, while the bone hierarchy is a separate set of links: a parent holds
 * its child bones, and a child points back through linkParent. Adding, re-parenting or removing a
 * bone through the armature marks its transforms dirty. updateBoneTransforms then places parents
 * before children, combining rest data and tweened pose into a matrix in armature space. Bounding
 * boxes and hit tests rely on the last placing.
 */
#include "cocostudio/Armature.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include "base/Console.h"
#include "base/KeepAlive.h"
#include "math/AffineTransform.h"

namespace cocostudio {

namespace {

// The matrix of a pose: scale, then the axes turned by the skews, then the
// offset.
cocos2d::Mat4 matrixOf(float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    // Column-major: elements 0 and 1 are the x axis, 4 and 5 the y axis, 12 and 13 the offset.
    // With both skews a quarter turn and both scales 2, the axes become (0, 2) and (-2, 0), a
    // plain rotation at double size.
    cocos2d::Mat4 m;
    m.m[0] = scaleX * std::cos(skewY);
    m.m[1] = scaleX * std::sin(skewY);
    m.m[4] = -scaleY * std::sin(skewX);
    m.m[5] = scaleY * std::cos(skewX);
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

}  // namespace

// --- Bone ---------------------------------------------------------------------------

Bone* Bone::create() { return createAutoreleased<Bone>(); }

Bone* Bone::create(const std::string& name) {
    Bone* bone = create();
    if (bone) bone->init(name);
    return bone;
}

// Whole from the start: a script's `new` makes a bone without init.
Bone::Bone() {
    // Other methods use the tween data, tween and display manager without a null check, so they
    // must exist before any of those methods runs.
    _tweenData = FrameData::create();
    _tweenData->retain();
    _worldInfo = BaseData::create();
    _worldInfo->retain();
    _tween = Tween::create(this);
    _tween->retain();
    _displayManager = DisplayManager::create(this);
    _displayManager->retain();
}

Bone::~Bone() {
    // Takes this bone out of its parent's count of children that name it; a stale count would
    // defeat the shortcut in isAncestorOrSelf.
    linkParent(nullptr);
    cocos2d::safeRelease(_childArmature);
    cocos2d::safeRelease(_displayManager);
    cocos2d::safeRelease(_tween);
    cocos2d::safeRelease(_worldInfo);
    cocos2d::safeRelease(_tweenData);
    cocos2d::safeRelease(_boneData);
    // Let go of as children are: a chain of bones, each holding the next,
    // would otherwise nest one destructor per bone.
    releaseInTurn(_childBones);
}

bool Bone::isAncestorOrSelf(const Bone* ancestor, const Bone* bone) {
    // A bone that no other bone names as parent cannot be above another one, so the walk up is
    // skipped. This keeps adding fresh bones to the end of a long chain cheap.
    if (ancestor != bone && ancestor->_namedAsParent == 0) return false;
    for (const Bone* at = bone; at; at = at->getParentBone())
        if (at == ancestor) return true;
    return false;
}

void Bone::linkParent(Bone* parent) {
    // _namedAsParent must equal the number of bones whose parent link points at that bone, so
    // links are changed only through this method.
    if (Bone* old = _parentBone.get()) --old->_namedAsParent;
    _parentBone = parent;
    if (parent) ++parent->_namedAsParent;
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& name) {
    setName(name);
    return true;
}

void Bone::addDisplay(DisplayData* displayData, int index) { _displayManager->addDisplay(displayData, index); }
void Bone::addDisplay(cocos2d::Node* display, int index) { _displayManager->addDisplay(display, index); }
void Bone::removeDisplay(int index) { _displayManager->removeDisplay(index); }
void Bone::changeDisplayWithIndex(int index, bool force) { _displayManager->changeDisplayWithIndex(index, force); }
void Bone::changeDisplayWithName(const std::string& name, bool force) {
    _displayManager->changeDisplayWithName(name, force);
}

void Bone::setDisplayNode(cocos2d::Node* display) {
    if (display == _shownDisplay) return;
    // Removing the old display may set off code that drops the last reference to this bone, which
    // is still used below.
    cocos2d::KeepAlive<Bone> keep(this);
    if (_shownDisplay) {
        removeProtectedChild(_shownDisplay, true);
        _shownDisplay = nullptr;
    }
    if (display) {
        addProtectedChild(display);
        // Refused when it would break the tree (a node holding this bone).
        if (display->getParent() == this) _shownDisplay = display;
    }
    // The new display has not yet had the bone's colour and opacity applied.
    updateColor();
}

ColliderDetector* Bone::getColliderDetector() const {
    DecorativeDisplay* display = _displayManager->getCurrentDecorativeDisplay();
    return display ? display->getColliderDetector() : nullptr;
}

void Bone::addChildBone(Bone* child) {
    // Also true when the child is somewhere above this bone; linking it would close a cycle, and
    // the walks up the parents would never end.
    if (!child || isAncestorOrSelf(child, this)) {
        cocos2d::log("Bone::addChildBone: a bone cannot be its own child");
        return;
    }
    if (child->getParentBone()) {
        cocos2d::log("Bone::addChildBone: \"%s\" has a parent bone already", child->getName().c_str());
        return;
    }
    // The downward link holds the child and the upward one is made by linkParent; both sides are
    // set here.
    _childBones.pushBack(child);
    child->linkParent(this);
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_childBones.contains(bone)) return;
    cocos2d::KeepAlive<Bone> keep(bone);
    // Down the tree without recursing: a long chain must not exhaust the stack.
    std::vector<Bone*> leaving{bone};
    // The bone leaves this list even without recursion, in which case its own subtree stays linked
    // beneath it.
    _childBones.eraseObject(bone);
    bone->linkParent(nullptr);
    cocos2d::Vector<Bone*> held;  // keeps the leaving bones alive until done
    while (recursion && !leaving.empty()) {
        Bone* at = leaving.back();
        leaving.pop_back();
        // The children must be held before the list that owns them is cleared below, as leaving
        // has only bare pointers.
        held.pushBack(at->_childBones);
        for (Bone* child : at->_childBones) {
            child->linkParent(nullptr);
            leaving.push_back(child);
        }
        at->_childBones.clear();
    }
}

void Bone::removeFromParent(bool recursion) {
    if (Bone* parent = getParentBone()) parent->removeChildBone(this, recursion);
}

void Bone::setParentBone(Bone* parent) {
    if (parent && isAncestorOrSelf(this, parent)) {
        cocos2d::log("Bone::setParentBone: a bone cannot be its own ancestor");
        return;
    }
    Bone* old = getParentBone();
    if (old == parent) return;
    cocos2d::KeepAlive<Bone> keep(this);
    // The old parent's list must lose the bone along with the link. The new parent's list is not
    // touched here; addChildBone is the call that fills it.
    if (old) old->_childBones.eraseObject(this);
    linkParent(parent);
    _transformDirty = true;
}

void Bone::setArmature(Armature* armature) {
    _armature = armature;
    // The tween follows the animation of the armature the bone belongs to, and has none once the
    // bone is taken out.
    _tween->setAnimation(armature ? armature->getAnimation() : nullptr);
}

void Bone::setChildArmature(Armature* armature) {
    // The armature holds its bones as children, so a bone holding that same armature would make a
    // reference cycle.
    if (armature && armature == getArmature()) {
        cocos2d::log("Bone::setChildArmature: a bone's own armature cannot be its child");
        return;
    }
    cocos2d::retainAssign(_childArmature, armature);
    if (armature) armature->setParentBone(this);
}

void Bone::setBoneData(BoneData* boneData) {
    cocos2d::retainAssign(_boneData, boneData);
    if (boneData) {
        setName(boneData->name);
        updateZOrder();
    }
    _transformDirty = true;
}

void Bone::setBlendFunc(const cocos2d::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendDirty = true;
}

cocos2d::Mat4 Bone::getNodeToArmatureTransform() const { return _armatureTransform; }

void Bone::updateColor() {
    cocos2d::Node* display = _shownDisplay;
    if (!display) return;
    const cocos2d::Color3B& own = getDisplayedColor();
    if (_tweenData->isUseColorInfo) {
        // The bone's displayed colour is multiplied by the tweened one, with 255 as full: 200 with
        // a tween value of 128 gives 25600 / 255, so 100. The clamp keeps a tween that overshoots
        // from wrapping in the 8-bit cast.
        display->setColor(cocos2d::Color3B(static_cast<cocos2d::GLubyte>(own.r * std::clamp(_tweenData->r, 0, 255) / 255),
                                           static_cast<cocos2d::GLubyte>(own.g * std::clamp(_tweenData->g, 0, 255) / 255),
                                           static_cast<cocos2d::GLubyte>(own.b * std::clamp(_tweenData->b, 0, 255) / 255)));
        display->setOpacity(static_cast<cocos2d::GLubyte>(getDisplayedOpacity() * std::clamp(_tweenData->a, 0, 255) / 255));
    } else {
        display->setColor(own);
        display->setOpacity(getDisplayedOpacity());
    }
}

void Bone::updateZOrder() {
    // The rest order and the tween's offset add up: 3 and -1 give 2. The sum is clamped to
    // 16777216 either way before it becomes an int.
    long z = static_cast<long>(_boneData ? _boneData->zOrder : 0) + _tweenData->zOrder;
    int zOrder = static_cast<int>(std::clamp<long>(z, -(1 << 24), 1 << 24));
    if (zOrder != getLocalZOrder()) {
        // With a parent, the change goes through reorderChild so that the parent knows its
        // children need sorting again.
        if (getParent())
            getParent()->reorderChild(this, zOrder);
        else
            setLocalZOrder(zOrder);
    }
}

// --- Armature -----------------------------------------------------------------------

Armature* Armature::create() { return createAutoreleased<Armature>(); }

Armature* Armature::create(const std::string& name) { return create(name, nullptr); }

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* armature = new (std::nothrow) Armature();
    if (!armature) return nullptr;
    if (!armature->init(name, parentBone)) {
        // Not autoreleased yet, so the reference from new is released here.
        armature->release();
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

// Whole from the start: a script's `new` makes an armature without init.
Armature::Armature() {
    _animation = ArmatureAnimation::create(this);
    _animation->retain();
}

Armature::~Armature() {
    // The bones go with the children; their pointers here clear themselves.
    _topBoneList.clear();
    _boneDic.clear();
    _bones.clear();
    cocos2d::safeRelease(_animation);
    cocos2d::safeRelease(_armatureData);
}

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(const std::string& name) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* data = name.empty() || !manager ? nullptr : manager->getArmatureData(name);
    // Checked before anything is torn down: an unknown name leaves the present bones, name and
    // animation as they were.
    if (!name.empty() && !data) {
        cocos2d::log("Armature::init: no armature data named \"%s\"", name.c_str());
        return false;
    }
    cocos2d::KeepAlive<Armature> keep(this);
    removeAllBones();
    setName(name);
    // Playing stops before the animation data changes, as the old bones it moved are already gone.
    _animation->stop();
    _animation->setAnimationData(manager && !name.empty() ? manager->getAnimationData(name) : nullptr);
    setArmatureData(data);
    // An empty name succeeds and gives an armature without bones.
    if (!data) return true;
    _version = data->dataVersion;
    _boneDic.reserve(data->boneNames.size());
    for (const std::string& boneName : data->boneNames) {
        BoneData* boneData = data->getBoneData(boneName);
        Bone* bone = Bone::create(boneName);
        bone->setBoneData(boneData);
        for (int i = 0; i < static_cast<int>(boneData->displayDataList.size()); ++i)
            bone->addDisplay(boneData->getDisplayData(i), i);
        if (!boneData->displayDataList.empty()) bone->changeDisplayWithIndex(0, true);
        addBone(bone, boneData->parentName);
    }
    // Places the bones now, so boxes and hit tests work before the first update or draw.
    updateBoneTransforms();
    return true;
}

void Armature::removeAllBones() {
    // _bones still holds the bones while they leave the node tree, so they stay valid until the
    // lists are cleared.
    for (Bone* bone : _bones) {
        if (bone->getArmature() == this) bone->setArmature(nullptr);
        removeChild(bone, true);
    }
    _topBoneList.clear();
    _boneDic.clear();
    _bones.clear();
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone) return;
    // Names are the keys for finding parents and bones, so each must be unique in the armature.
    if (_boneDic.at(bone->getName())) {
        cocos2d::log("Armature::addBone: a bone named \"%s\" is there already", bone->getName().c_str());
        return;
    }
    if (bone->getParent()) {
        cocos2d::log("Armature::addBone: \"%s\" has a parent node already", bone->getName().c_str());
        return;
    }
    addChild(bone, bone->getLocalZOrder());
    if (bone->getParent() != this) return;  // refused: it would break the tree
    _boneDic.insert(bone->getName(), bone);
    _bones.pushBack(bone);
    bone->setArmature(this);
    // The parent is looked for among the bones added so far; an empty name, or one not added yet,
    // gives null.
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent && parent != bone) {
        // addChildBone refuses a bone that has a parent bone, so an earlier link is cut first.
        bone->setParentBone(nullptr);
        parent->addChildBone(bone);
    } else if (!bone->getParentBone()) {
        _topBoneList.pushBack(bone);
    }
    _armatureTransformDirty = true;
}

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone || !_bones.contains(bone)) return;
    cocos2d::KeepAlive<Bone> keep(bone);
    Bone* parent = _boneDic.at(parentName);
    // Tested before any link is cut, so a refused change leaves the hierarchy as it was.
    if (parent && Bone::isAncestorOrSelf(bone, parent)) {
        cocos2d::log("Armature::changeBoneParent: a bone cannot be its own ancestor");
        return;
    }
    bone->setParentBone(nullptr);
    // A top bone has to leave the list first; it would otherwise appear there twice, or stay
    // listed while under a parent.
    _topBoneList.eraseObject(bone);
    if (parent)
        parent->addChildBone(bone);
    else
        _topBoneList.pushBack(bone);
    _armatureTransformDirty = true;
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || !_bones.contains(bone)) return;
    cocos2d::KeepAlive<Bone> keep(bone);
    std::vector<Bone*> leaving{bone};
    std::unordered_set<const Bone*> gone{bone};
    // Its descendants first, found without recursing; sets keep a subtree of
    // the whole armature from costing its size times the armature's.
    if (recursion) {
        std::unordered_set<const Bone*> members(_bones.begin(), _bones.end());
        // Walks by index because leaving grows inside the loop, which would invalidate iterators.
        // Removing B from A, B, C in a chain collects B, then C. The insert into gone keeps a bone
        // from being listed twice.
        for (std::size_t i = 0; i < leaving.size(); ++i)
            for (Bone* child : leaving[i]->getChildrenBone())
                if (members.contains(child) && gone.insert(child).second) leaving.push_back(child);
    }
    // Only the link above the removed bone is cut; links within the subtree remain.
    bone->removeFromParent(false);
    cocos2d::Vector<Bone*> held;
    // The lists and the node tree drop their references below, yet the loop still uses these
    // bones.
    for (Bone* each : leaving) held.pushBack(each);
    auto stays = [&gone](const Bone* each) { return !gone.contains(each); };
    // Partitioning, unlike std::remove_if, leaves exactly the leaving bones in the tail. That
    // matters because erase releases the pointers it finds there. The staying bones keep their
    // order.
    _bones.erase(std::stable_partition(_bones.begin(), _bones.end(), stays), _bones.end());
    _topBoneList.erase(std::stable_partition(_topBoneList.begin(), _topBoneList.end(), stays), _topBoneList.end());
    for (Bone* each : leaving) {
        _boneDic.erase(each->getName());
        if (each->getArmature() == this) each->setArmature(nullptr);
        removeChild(each, true);
    }
    _armatureTransformDirty = true;
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    cocos2d::retainAssign(_animation, animation);
    for (Bone* bone : _bones) bone->getTween()->setAnimation(animation);
}

void Armature::setBlendFunc(const cocos2d::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    _blendSet = true;
    _armatureTransformDirty = true;
}

void Armature::update(float dt) {
    cocos2d::KeepAlive<Armature> keep(this);
    if (_animation) {
        // Code run by the animation's update may replace the animation or let go of the armature,
        // so both are kept until the call is over.
        cocos2d::KeepAlive<ArmatureAnimation> animation(_animation);
        _animation->update(dt);
    } else {
        updateBoneTransforms();
    }
    Node::update(dt);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    // Brings pending changes to the bones in before they are drawn; a clean armature skips the
    // work.
    if (_armatureTransformDirty) updateBoneTransforms();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Armature::place(Bone* bone) {
    // The chain of parents not placed in this round, placed from the top
    // down without recursing (the chain is free of cycles: parents are
    // checked as they are set).
    std::vector<Bone*> chain;
    // A bone already stamped with this round's number is done, so the order of _bones does not
    // matter. If C, B and A come in that order and A is the top, the call for C places A, B and C,
    // and the later two calls find nothing to do.
    for (Bone* at = bone; at && at->_placedAt != _placement; at = at->getParentBone()) {
        // A parent outside this armature ends the chain, and its child is placed as if it had no
        // parent.
        if (at->getArmature() != this) break;
        chain.push_back(at);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Bone* at = *it;
        at->_placedAt = _placement;
        const BoneData* rest = at->getBoneData();
        const FrameData* pose = at->getTweenData();
        // Without bone data the rest pose is neutral: zero offsets and skews, scales of 1.
        float restX = rest ? rest->x : 0.0f, restY = rest ? rest->y : 0.0f;
        float restSkewX = rest ? rest->skewX : 0.0f, restSkewY = rest ? rest->skewY : 0.0f;
        float restScaleX = rest ? rest->scaleX : 1.0f, restScaleY = rest ? rest->scaleY : 1.0f;
        // Offsets and skews add while scales multiply: rest x 10 with pose x 5 gives 15, rest
        // scale 2 with pose scale 0.5 gives 1.
        cocos2d::Mat4 local = matrixOf(restX + pose->x, restY + pose->y, restSkewX + pose->skewX,
                                       restSkewY + pose->skewY, restScaleX * pose->scaleX, restScaleY * pose->scaleY);
        Bone* parent = at->getParentBone();
        // The parent's matrix goes on the left, so the child's offset is in the parent's space: a
        // parent at x 100 with scale 2 puts a child with offset 10 at 120.
        if (parent && parent->getArmature() == this && parent->_placedAt == _placement)
            at->_armatureTransform = parent->_armatureTransform * local;
        else
            at->_armatureTransform = local;
        const cocos2d::Mat4& m = at->_armatureTransform;
        BaseData* world = at->getWorldInfo();
        world->x = m.m[12];
        world->y = m.m[13];
        // Reads the pose back out of the matrix, the reverse of matrixOf. The scales come out as
        // lengths and so are not negative; a mirrored axis shows as a skew turned by half a turn.
        world->skewX = std::atan2(-m.m[4], m.m[5]);
        world->skewY = std::atan2(m.m[1], m.m[0]);
        world->scaleX = std::hypot(m.m[0], m.m[1]);
        world->scaleY = std::hypot(m.m[4], m.m[5]);
        at->setNodeToParentTransform(m);
        at->setTransformDirty(false);
        if (ColliderDetector* detector = at->getColliderDetector())
            if (detector->getActive()) detector->updateTransform(m);
        if (cocos2d::Node* display = at->getDisplayRenderNode())
            if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(display)) {
                // A blend set on the bone wins over the armature's; with neither set, the sprite
                // keeps its own.
                if (at->isBlendDirty())
                    sprite->setBlendFunc(at->getBlendFunc());
                else if (_blendSet)
                    sprite->setBlendFunc(_blendFunc);
            }
    }
}

void Armature::updateBoneTransforms() {
    // A new round number makes the stamps of all bones stale at once, with no pass to reset them.
    ++_placement;
    // A copy holds the bones and keeps the loop valid should the armature's list change while they
    // are placed.
    cocos2d::Vector<Bone*> bones = _bones;
    for (Bone* bone : bones) place(bone);
    _armatureTransformDirty = false;
}

cocos2d::Rect Armature::boxOfBones() const {
    cocos2d::Rect box;
    // The first box is taken as it is. A union with the empty starting rectangle would stretch the
    // result to the origin: a lone box from 50 to 80 would become 0 to 80.
    bool first = true;
    for (Bone* bone : _bones) {
        cocos2d::Node* display = bone->getDisplayRenderNode();
        if (!display || !display->isVisible()) continue;
        cocos2d::Rect inBone = display->getBoundingBox();
        cocos2d::Rect inArmature = cocos2d::RectApplyTransform(inBone, bone->getNodeToArmatureTransform());
        box = first ? inArmature : box.unionWithRect(inArmature);
        first = false;
    }
    return box;
}

cocos2d::Rect Armature::getBoundingBox() const {
    return cocos2d::RectApplyTransform(boxOfBones(), getNodeToParentTransform());
}

void Armature::updateOffsetPoint() {
    if (_armatureTransformDirty) updateBoneTransforms();
    cocos2d::Rect box = boxOfBones();
    // The shift that brings the box's lower left corner to the origin: a corner at (-20, -5) gives
    // (20, 5).
    _offsetPoint = cocos2d::Vec2(-box.origin.x, -box.origin.y);
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    // Sorted in a copy, since the order of _bones is not the drawing order.
    std::vector<Bone*> bones(_bones.begin(), _bones.end());
    // The topmost first: drawn last.
    std::stable_sort(bones.begin(), bones.end(), [](const Bone* a, const Bone* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() > b->getLocalZOrder();
        return a->getOrderOfArrival() > b->getOrderOfArrival();
    });
    for (Bone* bone : bones) {
        cocos2d::Node* display = bone->getDisplayRenderNode();
        if (!display || !display->isVisible()) continue;
        // The point is in world coordinates and is tested in each display's own space, so turned
        // or scaled displays are hit by their real shape. The first hit in the sorted order wins.
        if (display->coversPoint(display->convertToNodeSpace(cocos2d::Vec2(x, y)))) return bone;
    }
    return nullptr;
}

}  // namespace cocostudio
