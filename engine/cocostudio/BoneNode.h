#pragma once

// The bones and skeletons of timeline animations: a bone node shows skins
// (nodes drawn for the bone, as its children, some of them visible) and holds
// child bones; a skeleton node is the root bone, which finds its bones by name
// and switches their skins by named groups.

#include <map>
#include <string>

#include "2d/Node.h"
#include "base/Map.h"
#include "base/Vector.h"

namespace cocostudio {
namespace timeline {

class SkeletonNode;

class BoneNode : public cocos2d::Node {
public:
    static BoneNode* create();
    // A bone drawn `length` long by its debug draw.
    static BoneNode* create(int length);

    BoneNode() = default;

    // Adds `skin` as a child and to the skins (null, a skin already and a node
    // that cannot become a child add nothing). A skin displayed is made
    // visible, hiding the others when `hideOthers`; one not displayed is
    // hidden.
    void addSkin(cocos2d::Node* skin, bool display);
    void addSkin(cocos2d::Node* skin, bool display, bool hideOthers);
    // Shows `skin` (when it is one of the bone's) or every skin named
    // `skinName`; with `hideOthers` every other skin is hidden.
    void displaySkin(cocos2d::Node* skin, bool hideOthers);
    void displaySkin(const std::string& skinName, bool hideOthers);

    // The skins, in the order they were added; a skin taken from the bone's
    // children since is no longer one.
    const cocos2d::Vector<cocos2d::Node*>& getSkins() const;
    cocos2d::Vector<cocos2d::Node*>& getSkins();
    cocos2d::Vector<cocos2d::Node*> getVisibleSkins() const;
    // The union of the visible skins' boxes, in the bone's space; a zero
    // rectangle when none is visible.
    cocos2d::Rect getVisibleSkinsRect() const;

    // The bones among the children, in the children's order.
    const cocos2d::Vector<BoneNode*>& getChildBones() const;
    cocos2d::Vector<BoneNode*>& getChildBones();
    // Every bone below this one, depth first, and all their skins.
    cocos2d::Vector<BoneNode*> getAllSubBones() const;
    cocos2d::Vector<cocos2d::Node*> getAllSubSkins() const;
    // The topmost skeleton among this bone and the bones above it; null when
    // there is none.
    SkeletonNode* getRootSkeletonNode() const;

    // Set on every skin that blends (sprites and the like), now and when added.
    virtual void setBlendFunc(const cocos2d::BlendFunc& blendFunc);
    virtual const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The debug draw: a rhombus along the bone's x axis, `length` long and
    // `width` wide, of one colour, drawn with the bone before its children.
    virtual void setDebugDrawEnabled(bool enabled) { _debugDrawEnabled = enabled; }
    virtual bool isDebugDrawEnabled() const { return _debugDrawEnabled; }
    virtual void setDebugDrawLength(float length) { _length = length; }
    virtual float getDebugDrawLength() const { return _length; }
    virtual void setDebugDrawWidth(float width) { _width = width; }
    virtual float getDebugDrawWidth() const { return _width; }
    virtual void setDebugDrawColor(const cocos2d::Color4F& color) { _debugColor = color; }
    virtual cocos2d::Color4F getDebugDrawColor() const { return _debugColor; }

    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
    using Node::draw;

private:
    void applyBlendFunc(cocos2d::Node* skin) const;

    // Rebuilt from the children each time they are asked for.
    mutable cocos2d::Vector<cocos2d::Node*> _skins;
    mutable cocos2d::Vector<BoneNode*> _childBones;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _debugDrawEnabled = false;
    float _length = 50.0f;
    float _width = 20.0f;
    cocos2d::Color4F _debugColor{0.0f, 0.0f, 1.0f, 1.0f};
};

class SkeletonNode : public BoneNode {
public:
    static SkeletonNode* create();

    // The first bone below the skeleton, depth first, with that name; null
    // for none.
    BoneNode* getBoneNode(const std::string& boneName);
    // Every named bone below the skeleton (the first of a name, depth first).
    const cocos2d::Map<std::string, BoneNode*>& getAllSubBonesMap() const;

    // A skin group: for each bone name, the name of the skin it shows.
    void addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap);
    // Displays each bone's named skin, hiding its others; bones and groups
    // the skeleton does not have are passed over.
    void changeSkins(const std::map<std::string, std::string>& boneSkinNameMap);
    void changeSkins(const std::string& skinGroupName);

private:
    mutable cocos2d::Map<std::string, BoneNode*> _subBonesMap;
    std::map<std::string, std::map<std::string, std::string>> _skinGroups;
};

}  // namespace timeline
}  // namespace cocostudio
