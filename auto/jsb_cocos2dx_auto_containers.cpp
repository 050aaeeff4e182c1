// cc.NodeGrid, cc.ProtectedNode, cc.ParallaxNode and cc.ClippingNode: nodes
// that hold and treat other nodes.
#include "2d/ClippingNode.h"
#include "2d/Grid.h"
#include "2d/NodeGrid.h"
#include "2d/ParallaxNode.h"
#include "2d/ProtectedNode.h"
#include "class_tables.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

struct NodeGridTable : jsb::Table<NodeGrid, "js_cocos2dx_NodeGrid"> {
    JSB_METHOD_ROWS(JSB_METHOD(setTarget), JSB_OVERLOADS(getGrid, GridBase*()), JSB_METHOD(getGridRect));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, NodeGrid*(), NodeGrid*(const Rect&)));
};

// The engine's default: a removed child is cleaned up.
void removeProtectedChild(ProtectedNode* node, Node* child, std::optional<bool> cleanup) {
    node->removeProtectedChild(child, cleanup.value_or(true));
}
void removeProtectedChildByTag(ProtectedNode* node, int tag, std::optional<bool> cleanup) {
    node->removeProtectedChildByTag(tag, cleanup.value_or(true));
}

struct ProtectedNodeTable : jsb::CreateTable<ProtectedNode, "js_cocos2dx_ProtectedNode"> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(addProtectedChild, void(Node*), void(Node*, int), void(Node*, int, int)),
        JSB_METHOD(disableCascadeColor),
        JSB_METHOD(removeProtectedChildByTag, &removeProtectedChildByTag),
        JSB_METHODS(reorderProtectedChild, removeAllProtectedChildrenWithCleanup, disableCascadeOpacity,
                    sortAllProtectedChildren, getProtectedChildByTag),
        JSB_METHOD(removeProtectedChild, &removeProtectedChild),
        JSB_METHOD(removeAllProtectedChildren));
};

// The parallax array has no script form: it reads as null, and no script
// value sets it. addChild takes the four-argument form only.
struct ParallaxNodeTable : jsb::CreateTable<ParallaxNode, "js_cocos2dx_ParallaxNode"> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(getParallaxArray, const std::vector<ParallaxNode::PointObject>&() const),
        JSB_METHOD(addChild, jsb::sig<void(Node*, int, const Vec2&, const Vec2&)>(&Class::addChild)),
        JSB_METHODS(removeAllChildrenWithCleanup, setParallaxArray));
};

// Its init is hand-written.
struct ClippingNodeTable : jsb::Table<ClippingNode, "js_cocos2dx_ClippingNode"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(hasContent, setInverted, setStencil, getAlphaThreshold, getStencil, setAlphaThreshold, isInverted));
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, ClippingNode*(), ClippingNode*(Node*)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, NodeGrid, ProtectedNode, ParallaxNode, ClippingNode)
