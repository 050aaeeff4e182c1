// cc.Node: the scene graph's element.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "physics/PhysicsBody.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

// Members with default arguments, and the engine's defaults.
void removeChild(Node* node, Node* child, std::optional<bool> cleanup) { node->removeChild(child, cleanup.value_or(true)); }
void removeChildByTag(Node* node, int tag, std::optional<bool> cleanup) {
    node->removeChildByTag(tag, cleanup.value_or(true));
}
void removeChildByName(Node* node, const std::string& name, std::optional<bool> cleanup) {
    node->removeChildByName(name, cleanup.value_or(true));
}
void setCameraMask(Node* node, unsigned short mask, std::optional<bool> applyChildren) {
    node->setCameraMask(mask, applyChildren.value_or(true));
}

struct NodeTable : jsb::CreateTable<Node, "js_cocos2dx_Node"> {
    static constexpr JSFunctionSpec methods[] = {
        // Children, parent and scene.
        JSB_OVERLOADS(addChild, void(Node*), void(Node*, int), void(Node*, int, int),
                      void(Node*, int, const std::string&)),
        JSB_METHOD(removeChild, &removeChild),
        JSB_METHOD(removeChildByTag, &removeChildByTag),
        JSB_METHOD(removeChildByName, &removeChildByName),
        JSB_OVERLOADS_OF("removeAllChildren", removeAllChildrenWithCleanup, &Class::removeAllChildren,
                         &Class::removeAllChildrenWithCleanup),
        JSB_OVERLOADS_OF("removeFromParent", removeFromParentAndCleanup, &Class::removeFromParent,
                         &Class::removeFromParentAndCleanup),
        JSB_METHOD(reorderChild),
        JSB_METHOD(sortAllChildren),
        JSB_METHOD(getChildByTag),
        JSB_METHOD(getChildByName),
        JSB_OVERLOADS(getChildren, Vector<Node*>&()),
        JSB_METHOD(getChildrenCount),
        JSB_OVERLOADS(getParent, Node*()),
        JSB_METHOD(setParent),
        JSB_METHOD(getScene),
        JSB_METHOD(isRunning),
        JSB_METHOD(init),
        JSB_METHOD(getDescription),

        // Tag, name and drawing order.
        JSB_METHOD(getTag),
        JSB_METHOD(setTag),
        JSB_METHOD(getName),
        JSB_METHOD(setName),
        JSB_METHOD(getLocalZOrder),
        JSB_METHOD(setLocalZOrder),
        JSB_METHOD(getGlobalZOrder),
        JSB_METHOD(setGlobalZOrder),
        JSB_METHOD(getOrderOfArrival),
        JSB_METHOD(setOrderOfArrival),

        // Position, rotation, scale, skew, anchor point and size.
        JSB_OVERLOADS(getPosition, const Vec2&() const),
        JSB_METHOD(getPositionX),
        JSB_METHOD(setPositionX),
        JSB_METHOD(getPositionY),
        JSB_METHOD(setPositionY),
        JSB_METHOD_AS("getVertexZ", getPositionZ),
        JSB_METHOD_AS("setVertexZ", setPositionZ),
        JSB_METHOD(getPosition3D),
        JSB_METHOD(setPosition3D),
        JSB_METHOD(getNormalizedPosition),
        JSB_METHOD(setNormalizedPosition),
        JSB_METHOD(getRotation),
        JSB_METHOD(setRotation),
        JSB_METHOD_AS("getRotationX", getRotationSkewX),
        JSB_METHOD_AS("setRotationX", setRotationSkewX),
        JSB_METHOD_AS("getRotationY", getRotationSkewY),
        JSB_METHOD_AS("setRotationY", setRotationSkewY),
        JSB_METHOD(getRotation3D),
        JSB_METHOD(setRotation3D),
        JSB_METHOD(getRotationQuat),
        JSB_METHOD(setRotationQuat),
        JSB_METHOD(getScale),
        JSB_OVERLOADS(setScale, void(float), void(float, float)),
        JSB_METHOD(getScaleX),
        JSB_METHOD(setScaleX),
        JSB_METHOD(getScaleY),
        JSB_METHOD(setScaleY),
        JSB_METHOD(getScaleZ),
        JSB_METHOD(setScaleZ),
        JSB_METHOD(getSkewX),
        JSB_METHOD(setSkewX),
        JSB_METHOD(getSkewY),
        JSB_METHOD(setSkewY),
        JSB_METHOD(getAnchorPoint),
        JSB_METHOD(getAnchorPointInPoints),
        JSB_METHOD(ignoreAnchorPointForPosition),
        JSB_METHOD(isIgnoreAnchorPointForPosition),
        JSB_METHOD(getContentSize),
        JSB_METHOD(getBoundingBox),

        // Transforms and coordinate conversion: the names without 3D are the
        // affine forms.
        JSB_OVERLOADS_AS("getNodeToParentTransform", getNodeToParentAffineTransform, AffineTransform() const,
                         AffineTransform(Node*) const),
        JSB_OVERLOADS_AS("getNodeToParentTransform3D", getNodeToParentTransform, const Mat4&() const, Mat4(Node*) const),
        JSB_METHOD_AS("getNodeToWorldTransform", getNodeToWorldAffineTransform),
        JSB_METHOD_AS("getNodeToWorldTransform3D", getNodeToWorldTransform),
        JSB_METHOD_AS("getParentToNodeTransform", getParentToNodeAffineTransform),
        JSB_METHOD_AS("getParentToNodeTransform3D", getParentToNodeTransform),
        JSB_METHOD_AS("getWorldToNodeTransform", getWorldToNodeAffineTransform),
        JSB_METHOD_AS("getWorldToNodeTransform3D", getWorldToNodeTransform),
        JSB_METHOD(setNodeToParentTransform),
        JSB_METHOD(updateTransform),
        JSB_METHOD(convertToNodeSpace),
        JSB_METHOD(convertToNodeSpaceAR),
        JSB_METHOD(convertTouchToNodeSpace),
        JSB_METHOD(convertTouchToNodeSpaceAR),

        // Visibility, colour and opacity.
        JSB_METHOD(isVisible),
        JSB_METHOD(setVisible),
        JSB_METHOD(getColor),
        JSB_METHOD(getDisplayedColor),
        JSB_METHOD(updateDisplayedColor),
        JSB_METHOD(getOpacity),
        JSB_METHOD(setOpacity),
        JSB_METHOD(getDisplayedOpacity),
        JSB_METHOD(updateDisplayedOpacity),
        JSB_METHOD(isCascadeColorEnabled),
        JSB_METHOD(setCascadeColorEnabled),
        JSB_METHOD(isCascadeOpacityEnabled),
        JSB_METHOD(setCascadeOpacityEnabled),
        JSB_METHOD(isOpacityModifyRGB),
        JSB_METHOD(setOpacityModifyRGB),

        // Shader program, drawing and camera mask.
        JSB_METHOD_AS("getShaderProgram", getGLProgram),
        JSB_METHOD_AS("setShaderProgram", setGLProgram),
        JSB_METHOD(getGLProgramState),
        JSB_METHOD(setGLProgramState),
        JSB_OVERLOADS(draw, void(), void(Renderer*, const Mat4&, uint32_t)),
        JSB_OVERLOADS(visit, void(), void(Renderer*, const Mat4&, uint32_t)),
        JSB_METHOD(getCameraMask),
        JSB_METHOD(setCameraMask, &setCameraMask),

        // Actions.
        JSB_METHOD(runAction),
        JSB_METHOD(stopAction),
        JSB_METHOD(stopActionByTag),
        JSB_METHOD(stopAllActionsByTag),
        JSB_METHOD(stopActionsByFlags),
        JSB_METHOD(stopAllActions),
        JSB_METHOD(getActionByTag),
        JSB_METHOD(getNumberOfRunningActions),
        JSB_OVERLOADS(getActionManager, ActionManager*()),
        JSB_METHOD(setActionManager),

        // Scheduler, update and event dispatcher.
        JSB_OVERLOADS(getScheduler, Scheduler*()),
        JSB_METHOD(setScheduler),
        JSB_METHOD(isScheduled),
        JSB_METHOD(update),
        JSB_METHOD(getEventDispatcher),
        JSB_METHOD(setEventDispatcher),

        // Life-cycle callbacks (read back as null) and enumeration.
        JSB_METHOD(setOnEnterCallback),
        JSB_METHOD(getOnEnterCallback),
        JSB_METHOD(setOnExitCallback),
        JSB_METHOD(getOnExitCallback),
        JSB_METHOD(setonEnterTransitionDidFinishCallback),
        JSB_METHOD(getonEnterTransitionDidFinishCallback),
        JSB_METHOD(setonExitTransitionDidStartCallback),
        JSB_METHOD(getonExitTransitionDidStartCallback),
        JSB_METHOD(enumerateChildren),

        // Components, user object and physics body.
        JSB_METHOD(addComponent),
        JSB_METHOD(getComponent),
        JSB_OVERLOADS(removeComponent, bool(Component*), bool(const std::string&)),
        JSB_METHOD(removeAllComponents),
        JSB_METHOD(setUserObject),
        JSB_METHOD(getPhysicsBody),
        JSB_METHOD(setPhysicsBody),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Node)
