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
// A pointer to a member function loses its default arguments in C++, so wrappers like this one put
// the default back. removeChildByTag(7) reaches the engine as (7, true), which also stops the
// child's actions and scheduled callbacks. A script that means to add the child again with those
// intact has to pass false.
void removeChildByTag(Node* node, int tag, std::optional<bool> cleanup) {
    node->removeChildByTag(tag, cleanup.value_or(true));
}
// Removes the first child of that name, not all that share it. Cleanup defaults to true here as
// well.
void removeChildByName(Node* node, const std::string& name, std::optional<bool> cleanup) {
    node->removeChildByName(name, cleanup.value_or(true));
}
// The mask has 16 bits, one for each camera flag, and a camera draws the node when its own flag is
// among them. A mask of 3 (1 + 2) therefore shows the node to the cameras with flags 1 and 2.
// Without a second argument the mask is written to the whole subtree, replacing whatever masks the
// descendants had; false limits the change to this node.
void setCameraMask(Node* node, unsigned short mask, std::optional<bool> applyChildren) {
    node->setCameraMask(mask, applyChildren.value_or(true));
}

// The rows here also serve the node classes of the other tables, whose objects reach them through
// the prototype chain, so a change to one affects sprites, layers, menus and lights too. Where a
// row lists a single signature, as for getChildren, getParent or getScheduler, it is there to
// choose among C++ overloads: the engine has a const and a non-const form, and the bare name would
// be ambiguous. For getPosition it picks the form returning a point over the one filling two
// floats.
struct NodeTable : jsb::CreateTable<Node, "js_cocos2dx_Node"> {
    // Overloads that differ in argument count are told apart by it: removeFromParent() takes the
    // plain member, removeFromParent(false) the one with a cleanup flag. addChild has two forms
    // with three arguments, a tag or a name last. The tag is listed first and should stay there,
    // because a number can also be read as a string and a tag of 7 could otherwise end up as the
    // name "7". Renamed rows keep script names that differ from the engine's: getVertexZ is
    // getPositionZ, and getRotationX is getRotationSkewX.
    JSB_METHOD_ROWS(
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
        JSB_METHODS(reorderChild, sortAllChildren, getChildByTag, getChildByName),
        JSB_OVERLOADS(getChildren, Vector<Node*>&()),
        JSB_METHOD(getChildrenCount),
        JSB_OVERLOADS(getParent, Node*()),
        JSB_METHODS(setParent, getScene, isRunning, init, getDescription),
        // Tag, name and drawing order.
        JSB_METHODS(getTag, setTag, getName, setName, getLocalZOrder, setLocalZOrder, getGlobalZOrder,
                    setGlobalZOrder, getOrderOfArrival, setOrderOfArrival),
        // Position, rotation, scale, skew, anchor point and size.
        JSB_OVERLOADS(getPosition, const Vec2&() const),
        JSB_METHODS(getPositionX, setPositionX, getPositionY, setPositionY),
        JSB_METHOD_AS("getVertexZ", getPositionZ),
        JSB_METHOD_AS("setVertexZ", setPositionZ),
        JSB_METHODS(getPosition3D, setPosition3D, getNormalizedPosition, setNormalizedPosition, getRotation,
                    setRotation),
        JSB_METHOD_AS("getRotationX", getRotationSkewX),
        JSB_METHOD_AS("setRotationX", setRotationSkewX),
        JSB_METHOD_AS("getRotationY", getRotationSkewY),
        JSB_METHOD_AS("setRotationY", setRotationSkewY),
        JSB_METHODS(getRotation3D, setRotation3D, getRotationQuat, setRotationQuat, getScale),
        JSB_OVERLOADS(setScale, void(float), void(float, float)),
        JSB_METHODS(getScaleX, setScaleX, getScaleY, setScaleY, getScaleZ, setScaleZ, getSkewX, setSkewX, getSkewY,
                    setSkewY, getAnchorPoint, getAnchorPointInPoints, ignoreAnchorPointForPosition,
                    isIgnoreAnchorPointForPosition, getContentSize, getBoundingBox),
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
        JSB_METHODS(setNodeToParentTransform, updateTransform, convertToNodeSpace, convertToNodeSpaceAR,
                    convertTouchToNodeSpace, convertTouchToNodeSpaceAR),
        // Visibility, colour and opacity.
        JSB_METHODS(isVisible, setVisible, getColor, getDisplayedColor, updateDisplayedColor, getOpacity, setOpacity,
                    getDisplayedOpacity, updateDisplayedOpacity, isCascadeColorEnabled, setCascadeColorEnabled,
                    isCascadeOpacityEnabled, setCascadeOpacityEnabled, isOpacityModifyRGB, setOpacityModifyRGB),
        // Shader program, drawing and camera mask.
        JSB_METHOD_AS("getShaderProgram", getGLProgram),
        JSB_METHOD_AS("setShaderProgram", setGLProgram),
        JSB_METHODS(getGLProgramState, setGLProgramState),
        JSB_OVERLOADS(draw, void(), void(Renderer*, const Mat4&, uint32_t)),
        JSB_OVERLOADS(visit, void(), void(Renderer*, const Mat4&, uint32_t)),
        JSB_METHOD(getCameraMask),
        JSB_METHOD(setCameraMask, &setCameraMask),
        // Actions.
        JSB_METHODS(runAction, stopAction, stopActionByTag, stopAllActionsByTag, stopActionsByFlags, stopAllActions,
                    getActionByTag, getNumberOfRunningActions),
        JSB_OVERLOADS(getActionManager, ActionManager*()),
        JSB_METHOD(setActionManager),
        // Scheduler, update and event dispatcher.
        JSB_OVERLOADS(getScheduler, Scheduler*()),
        JSB_METHODS(setScheduler, isScheduled, update, getEventDispatcher, setEventDispatcher),
        // Life-cycle callbacks (read back as null) and enumeration.
        JSB_METHODS(setOnEnterCallback, getOnEnterCallback, setOnExitCallback, getOnExitCallback,
                    setonEnterTransitionDidFinishCallback, getonEnterTransitionDidFinishCallback,
                    setonExitTransitionDidStartCallback, getonExitTransitionDidStartCallback, enumerateChildren),
        // Components, user object and physics body.
        JSB_METHODS(addComponent, getComponent),
        JSB_OVERLOADS(removeComponent, bool(Component*), bool(const std::string&)),
        JSB_METHODS(removeAllComponents, setUserObject, getPhysicsBody, setPhysicsBody));
};

}  // namespace

// Stands outside the unnamed namespace, since names inside it can't be reached from other files.
// The struct can stay inside, as only this line uses it.
JSB_CLASS_TABLES(js_cocos2dx, Node)
