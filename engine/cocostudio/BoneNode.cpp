/*
 * Keeps a tree of bones that carry skins, which are ordinary child nodes shown or hidden by the
 * bone. The skin list, the child bone list and a skeleton's map of names are caches over the node
 * tree, brought up to date whenever they are asked for, so changes made directly to the children
 * are picked up. Whole-tree queries share one walk, and a skeleton uses it to find bones by name
 * and switch their skins in groups.
 */
#include "cocostudio/BoneNode.h"

#include <vector>

#include "2d/Sprite.h"
#include "base/ColorBytes.h"
#include "base/Protocols.h"
#include "cocostudio/Create.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"

using cocos2d::Node;

namespace cocostudio {
namespace timeline {

namespace {

// Walks the bones below `top`, depth first, without recursion: a script can
// chain bones deeper than the stack would go.
template <class Visit>
void forEachSubBone(const BoneNode* top, Visit visit) {
    // Holds plain pointers to bones still to come, so `visit` must not destroy or detach bones.
    std::vector<BoneNode*> pending;
    auto pushChildren = [&pending](const BoneNode* bone) {
        // Pushed last to first, so that the first child is popped first: with children A and B, A
        // and all below it are visited before B. `top` itself is not visited.
        const auto& children = bone->getChildBones();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    };
    pushChildren(top);
    while (!pending.empty()) {
        BoneNode* bone = pending.back();
        pending.pop_back();
        visit(bone);
        pushChildren(bone);
    }
}

}  // namespace

BoneNode* BoneNode::create() { return createAutoreleased<BoneNode>(); }

// The length affects only the shape drawn for debugging, not where children are placed.
BoneNode* BoneNode::create(int length) {
    BoneNode* bone = createAutoreleased<BoneNode>();
    if (bone) bone->setDebugDrawLength(static_cast<float>(length));
    return bone;
}

void BoneNode::addSkin(Node* skin, bool display) { addSkin(skin, display, false); }

void BoneNode::addSkin(Node* skin, bool display, bool hideOthers) {
    // getSkins first drops skins that have left this bone, so one that was removed can be added
    // again.
    if (!skin || getSkins().contains(skin)) return;
    addChild(skin);
    if (skin->getParent() != this) return;  // refused: it has a parent, or would hold this bone
    _skins.pushBack(skin);
    // A skin added later takes on the blend function set earlier.
    applyBlendFunc(skin);
    if (display)
        displaySkin(skin, hideOthers);
    else
        skin->setVisible(false);
}

// Without `hideOthers` the other skins keep their state, so several can show at once. A node that
// is not a skin here is not shown, yet `hideOthers` still hides the rest.
void BoneNode::displaySkin(Node* skin, bool hideOthers) {
    for (Node* each : getSkins()) {
        if (each == skin)
            each->setVisible(true);
        else if (hideOthers)
            each->setVisible(false);
    }
}

// Shows every skin of that name, as names may repeat. If none matches, `hideOthers` leaves the
// bone with no visible skin.
void BoneNode::displaySkin(const std::string& skinName, bool hideOthers) {
    for (Node* each : getSkins()) {
        if (each->getName() == skinName)
            each->setVisible(true);
        else if (hideOthers)
            each->setVisible(false);
    }
}

// Const, yet it prunes the list, and gives out the list itself. Code looping over the result must
// not detach a skin and call this again inside the loop, as the erase would break its iterator.
const cocos2d::Vector<Node*>& BoneNode::getSkins() const {
    // A skin taken from the children (or given to another parent) is one no
    // longer.
    for (auto it = _skins.begin(); it != _skins.end();) {
        if ((*it)->getParent() != this)
            it = _skins.erase(it);
        else
            ++it;
    }
    return _skins;
}

cocos2d::Vector<Node*>& BoneNode::getSkins() {
    static_cast<const BoneNode*>(this)->getSkins();
    return _skins;
}

cocos2d::Vector<Node*> BoneNode::getVisibleSkins() const {
    cocos2d::Vector<Node*> visible;
    for (Node* skin : getSkins())
        if (skin->isVisible()) visible.pushBack(skin);
    return visible;
}

// In this bone's own coordinates; an empty rectangle when no skin is visible.
cocos2d::Rect BoneNode::getVisibleSkinsRect() const {
    cocos2d::Rect box;
    bool first = true;
    for (Node* skin : getSkins()) {
        if (!skin->isVisible()) continue;
        // The first box is taken as it is. Merged with the empty one at the origin, a skin at (10,
        // 10) of size 5 by 5 would give a box from (0, 0) to (15, 15).
        if (first)
            box = skin->getBoundingBox();
        else
            box.merge(skin->getBoundingBox());
        first = false;
    }
    return box;
}

// Rebuilt on each call, which also changes the list an earlier call returned. Do not call it for
// the same bone while looping over its result.
const cocos2d::Vector<BoneNode*>& BoneNode::getChildBones() const {
    _childBones.clear();
    for (Node* child : getChildren())
        if (auto* bone = dynamic_cast<BoneNode*>(child)) _childBones.pushBack(bone);
    return _childBones;
}

cocos2d::Vector<BoneNode*>& BoneNode::getChildBones() {
    static_cast<const BoneNode*>(this)->getChildBones();
    return _childBones;
}

cocos2d::Vector<BoneNode*> BoneNode::getAllSubBones() const {
    cocos2d::Vector<BoneNode*> bones;
    forEachSubBone(this, [&bones](BoneNode* bone) { bones.pushBack(bone); });
    return bones;
}

// Covers the bones below only; the skins of this bone are left out.
cocos2d::Vector<Node*> BoneNode::getAllSubSkins() const {
    cocos2d::Vector<Node*> skins;
    forEachSubBone(this, [&skins](BoneNode* bone) { skins.pushBack(bone->getSkins()); });
    return skins;
}

// Climbs while the nodes are bones and keeps the last skeleton met, so the outermost wins: for
// skeleton A, bone, skeleton B, this bone, it is A. A parent that is no bone ends the climb. A
// skeleton with none above returns itself; null means there is none.
SkeletonNode* BoneNode::getRootSkeletonNode() const {
    SkeletonNode* root = nullptr;
    for (const Node* node = this; auto* bone = dynamic_cast<const BoneNode*>(node); node = node->getParent())
        if (auto* skeleton = dynamic_cast<const SkeletonNode*>(bone)) root = const_cast<SkeletonNode*>(skeleton);
    return root;
}

void BoneNode::setBlendFunc(const cocos2d::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    for (Node* skin : getSkins()) applyBlendFunc(skin);
}

// Skins that are neither sprites nor blending nodes are left alone.
void BoneNode::applyBlendFunc(Node* skin) const {
    if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(skin))
        sprite->setBlendFunc(_blendFunc);
    else if (auto* blending = dynamic_cast<cocos2d::BlendProtocol*>(skin))
        blending->setBlendFunc(_blendFunc);
}

// Draws only the debug shape; the skins are nodes of their own and draw themselves.
void BoneNode::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t) {
    if (!_debugDrawEnabled || !drawsInto(renderer)) return;
    // Widest a quarter of the way from the bone's origin to its tip.
    const float l = _length, w = _width / 2;
    const cocos2d::Color4B colour = cocos2d::clampedColor4B(_debugColor);
    // A length of 100 and a width of 20 give (0, 0), (25, 10), (100, 0) and (25, -10).
    const cocos2d::Vec2 corners[] = {{0, 0}, {l / 4, w}, {l, 0}, {l / 4, -w}};
    cocos2d::V3F_C4B_T2F vertices[4]{};
    for (int i = 0; i < 4; ++i) {
        vertices[i].vertices = cocos2d::Vec3(corners[i].x, corners[i].y, 0);
        vertices[i].colors = colour;
    }
    // Two triangles sharing the edge from origin to tip.
    static constexpr uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    renderer->addTriangles(_globalZOrder,
                           drawMaterial(cocos2d::GLProgram::SHADER_NAME_POSITION_COLOR, nullptr,
                                        cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED),
                           vertices, 4, kIndices, 6, transform);
}

SkeletonNode* SkeletonNode::create() { return createAutoreleased<SkeletonNode>(); }

// Null when no bone has the name. Each call walks the whole tree to rebuild the map, so for many
// names fetch the map once.
BoneNode* SkeletonNode::getBoneNode(const std::string& boneName) { return getAllSubBonesMap().at(boneName); }

const cocos2d::Map<std::string, BoneNode*>& SkeletonNode::getAllSubBonesMap() const {
    _subBonesMap.clear();
    forEachSubBone(this, [this](BoneNode* bone) {
        const std::string& name = bone->getName();
        // Unnamed bones are left out, and of several with one name the first in depth-first order
        // is kept.
        if (!name.empty() && _subBonesMap.find(name) == _subBonesMap.end()) _subBonesMap.insert(name, bone);
    });
    return _subBonesMap;
}

void SkeletonNode::addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap) {
    // A group added under a name already in use replaces the old one.
    _skinGroups[std::move(groupName)] = std::move(boneSkinNameMap);
}

void SkeletonNode::changeSkins(const std::map<std::string, std::string>& boneSkinNameMap) {
    // Built once for all the names. The reference stays good through the loop because displaySkin
    // does not rebuild the map.
    const auto& bones = getAllSubBonesMap();
    // Names without a bone are skipped. For a bone that is found, the named skin becomes the only
    // visible one, save for others of the same name.
    for (const auto& [boneName, skinName] : boneSkinNameMap)
        if (BoneNode* bone = bones.at(boneName)) bone->displaySkin(skinName, true);
}

void SkeletonNode::changeSkins(const std::string& skinGroupName) {
    auto group = _skinGroups.find(skinGroupName);
    // An unknown group changes nothing.
    if (group == _skinGroups.end()) return;
    // A copy: a skin shown may not change the groups, but the map walked must
    // stay whole whatever happens.
    std::map<std::string, std::string> skins = group->second;
    changeSkins(skins);
}

}  // namespace timeline
}  // namespace cocostudio
