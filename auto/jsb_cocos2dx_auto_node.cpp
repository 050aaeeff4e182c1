// cc.Node: the scene graph's element.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "physics/PhysicsBody.h"
#include "renderer/Renderer.h"

using namespace cocos2d;

namespace {

// What the callback getters give a script: a callback cannot be read back.
struct NoScriptCallback {};

}  // namespace

template <>
struct jsb::Result<NoScriptCallback> {
    static JS::Value to(JSContext*, NoScriptCallback) { return JS::NullValue(); }
};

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

NoScriptCallback noCallback(Node*) { return {}; }

const JSFunctionSpec methods[] = {
    // Children, parent and scene.
    JSB_OVERLOADS("addChild", js_cocos2dx_Node_addChild, 1, jsb::sig<void(Node*)>(&Node::addChild),
                  jsb::sig<void(Node*, int)>(&Node::addChild), jsb::sig<void(Node*, int, int)>(&Node::addChild),
                  jsb::sig<void(Node*, int, const std::string&)>(&Node::addChild)),
    JSB_METHOD("removeChild", js_cocos2dx_Node_removeChild, &removeChild),
    JSB_METHOD("removeChildByTag", js_cocos2dx_Node_removeChildByTag, &removeChildByTag),
    JSB_METHOD("removeChildByName", js_cocos2dx_Node_removeChildByName, &removeChildByName),
    JSB_OVERLOADS("removeAllChildren", js_cocos2dx_Node_removeAllChildrenWithCleanup, 0, &Node::removeAllChildren,
                  &Node::removeAllChildrenWithCleanup),
    JSB_OVERLOADS("removeFromParent", js_cocos2dx_Node_removeFromParentAndCleanup, 0, &Node::removeFromParent,
                  &Node::removeFromParentAndCleanup),
    JSB_METHOD("reorderChild", js_cocos2dx_Node_reorderChild, &Node::reorderChild),
    JSB_METHOD("sortAllChildren", js_cocos2dx_Node_sortAllChildren, &Node::sortAllChildren),
    JSB_METHOD("getChildByTag", js_cocos2dx_Node_getChildByTag, &Node::getChildByTag),
    JSB_METHOD("getChildByName", js_cocos2dx_Node_getChildByName, &Node::getChildByName),
    JSB_OVERLOADS("getChildren", js_cocos2dx_Node_getChildren, 0, jsb::sig<Vector<Node*>&()>(&Node::getChildren)),
    JSB_METHOD("getChildrenCount", js_cocos2dx_Node_getChildrenCount, &Node::getChildrenCount),
    JSB_OVERLOADS("getParent", js_cocos2dx_Node_getParent, 0, jsb::sig<Node*()>(&Node::getParent)),
    JSB_METHOD("setParent", js_cocos2dx_Node_setParent, &Node::setParent),
    JSB_METHOD("getScene", js_cocos2dx_Node_getScene, &Node::getScene),
    JSB_METHOD("isRunning", js_cocos2dx_Node_isRunning, &Node::isRunning),
    JSB_METHOD("init", js_cocos2dx_Node_init, &Node::init),
    JSB_METHOD("getDescription", js_cocos2dx_Node_getDescription, &Node::getDescription),

    // Tag, name and drawing order.
    JSB_METHOD("getTag", js_cocos2dx_Node_getTag, &Node::getTag),
    JSB_METHOD("setTag", js_cocos2dx_Node_setTag, &Node::setTag),
    JSB_METHOD("getName", js_cocos2dx_Node_getName, &Node::getName),
    JSB_METHOD("setName", js_cocos2dx_Node_setName, &Node::setName),
    JSB_METHOD("getLocalZOrder", js_cocos2dx_Node_getLocalZOrder, &Node::getLocalZOrder),
    JSB_METHOD("setLocalZOrder", js_cocos2dx_Node_setLocalZOrder, &Node::setLocalZOrder),
    JSB_METHOD("getGlobalZOrder", js_cocos2dx_Node_getGlobalZOrder, &Node::getGlobalZOrder),
    JSB_METHOD("setGlobalZOrder", js_cocos2dx_Node_setGlobalZOrder, &Node::setGlobalZOrder),
    JSB_METHOD("getOrderOfArrival", js_cocos2dx_Node_getOrderOfArrival, &Node::getOrderOfArrival),
    JSB_METHOD("setOrderOfArrival", js_cocos2dx_Node_setOrderOfArrival, &Node::setOrderOfArrival),

    // Position, rotation, scale, skew, anchor point and size.
    JSB_OVERLOADS("getPosition", js_cocos2dx_Node_getPosition, 0, jsb::sig<const Vec2&() const>(&Node::getPosition)),
    JSB_METHOD("getPositionX", js_cocos2dx_Node_getPositionX, &Node::getPositionX),
    JSB_METHOD("setPositionX", js_cocos2dx_Node_setPositionX, &Node::setPositionX),
    JSB_METHOD("getPositionY", js_cocos2dx_Node_getPositionY, &Node::getPositionY),
    JSB_METHOD("setPositionY", js_cocos2dx_Node_setPositionY, &Node::setPositionY),
    JSB_METHOD("getVertexZ", js_cocos2dx_Node_getPositionZ, &Node::getPositionZ),
    JSB_METHOD("setVertexZ", js_cocos2dx_Node_setPositionZ, &Node::setPositionZ),
    JSB_METHOD("getPosition3D", js_cocos2dx_Node_getPosition3D, &Node::getPosition3D),
    JSB_METHOD("setPosition3D", js_cocos2dx_Node_setPosition3D, &Node::setPosition3D),
    JSB_METHOD("getNormalizedPosition", js_cocos2dx_Node_getNormalizedPosition, &Node::getNormalizedPosition),
    JSB_METHOD("setNormalizedPosition", js_cocos2dx_Node_setNormalizedPosition, &Node::setNormalizedPosition),
    JSB_METHOD("getRotation", js_cocos2dx_Node_getRotation, &Node::getRotation),
    JSB_METHOD("setRotation", js_cocos2dx_Node_setRotation, &Node::setRotation),
    JSB_METHOD("getRotationX", js_cocos2dx_Node_getRotationSkewX, &Node::getRotationSkewX),
    JSB_METHOD("setRotationX", js_cocos2dx_Node_setRotationSkewX, &Node::setRotationSkewX),
    JSB_METHOD("getRotationY", js_cocos2dx_Node_getRotationSkewY, &Node::getRotationSkewY),
    JSB_METHOD("setRotationY", js_cocos2dx_Node_setRotationSkewY, &Node::setRotationSkewY),
    JSB_METHOD("getRotation3D", js_cocos2dx_Node_getRotation3D, &Node::getRotation3D),
    JSB_METHOD("setRotation3D", js_cocos2dx_Node_setRotation3D, &Node::setRotation3D),
    JSB_METHOD("getRotationQuat", js_cocos2dx_Node_getRotationQuat, &Node::getRotationQuat),
    JSB_METHOD("setRotationQuat", js_cocos2dx_Node_setRotationQuat, &Node::setRotationQuat),
    JSB_METHOD("getScale", js_cocos2dx_Node_getScale, &Node::getScale),
    JSB_OVERLOADS("setScale", js_cocos2dx_Node_setScale, 1, jsb::sig<void(float)>(&Node::setScale),
                  jsb::sig<void(float, float)>(&Node::setScale)),
    JSB_METHOD("getScaleX", js_cocos2dx_Node_getScaleX, &Node::getScaleX),
    JSB_METHOD("setScaleX", js_cocos2dx_Node_setScaleX, &Node::setScaleX),
    JSB_METHOD("getScaleY", js_cocos2dx_Node_getScaleY, &Node::getScaleY),
    JSB_METHOD("setScaleY", js_cocos2dx_Node_setScaleY, &Node::setScaleY),
    JSB_METHOD("getScaleZ", js_cocos2dx_Node_getScaleZ, &Node::getScaleZ),
    JSB_METHOD("setScaleZ", js_cocos2dx_Node_setScaleZ, &Node::setScaleZ),
    JSB_METHOD("getSkewX", js_cocos2dx_Node_getSkewX, &Node::getSkewX),
    JSB_METHOD("setSkewX", js_cocos2dx_Node_setSkewX, &Node::setSkewX),
    JSB_METHOD("getSkewY", js_cocos2dx_Node_getSkewY, &Node::getSkewY),
    JSB_METHOD("setSkewY", js_cocos2dx_Node_setSkewY, &Node::setSkewY),
    JSB_METHOD("getAnchorPoint", js_cocos2dx_Node_getAnchorPoint, &Node::getAnchorPoint),
    JSB_METHOD("getAnchorPointInPoints", js_cocos2dx_Node_getAnchorPointInPoints, &Node::getAnchorPointInPoints),
    JSB_METHOD("ignoreAnchorPointForPosition", js_cocos2dx_Node_ignoreAnchorPointForPosition,
               &Node::ignoreAnchorPointForPosition),
    JSB_METHOD("isIgnoreAnchorPointForPosition", js_cocos2dx_Node_isIgnoreAnchorPointForPosition,
               &Node::isIgnoreAnchorPointForPosition),
    JSB_METHOD("getContentSize", js_cocos2dx_Node_getContentSize, &Node::getContentSize),
    JSB_METHOD("getBoundingBox", js_cocos2dx_Node_getBoundingBox, &Node::getBoundingBox),

    // Transforms and coordinate conversion: the names without 3D are the
    // affine forms.
    JSB_OVERLOADS("getNodeToParentTransform", js_cocos2dx_Node_getNodeToParentAffineTransform, 0,
                  jsb::sig<AffineTransform() const>(&Node::getNodeToParentAffineTransform),
                  jsb::sig<AffineTransform(Node*) const>(&Node::getNodeToParentAffineTransform)),
    JSB_OVERLOADS("getNodeToParentTransform3D", js_cocos2dx_Node_getNodeToParentTransform, 0,
                  jsb::sig<const Mat4&() const>(&Node::getNodeToParentTransform),
                  jsb::sig<Mat4(Node*) const>(&Node::getNodeToParentTransform)),
    JSB_METHOD("getNodeToWorldTransform", js_cocos2dx_Node_getNodeToWorldAffineTransform,
               &Node::getNodeToWorldAffineTransform),
    JSB_METHOD("getNodeToWorldTransform3D", js_cocos2dx_Node_getNodeToWorldTransform, &Node::getNodeToWorldTransform),
    JSB_METHOD("getParentToNodeTransform", js_cocos2dx_Node_getParentToNodeAffineTransform,
               &Node::getParentToNodeAffineTransform),
    JSB_METHOD("getParentToNodeTransform3D", js_cocos2dx_Node_getParentToNodeTransform, &Node::getParentToNodeTransform),
    JSB_METHOD("getWorldToNodeTransform", js_cocos2dx_Node_getWorldToNodeAffineTransform,
               &Node::getWorldToNodeAffineTransform),
    JSB_METHOD("getWorldToNodeTransform3D", js_cocos2dx_Node_getWorldToNodeTransform, &Node::getWorldToNodeTransform),
    JSB_METHOD("setNodeToParentTransform", js_cocos2dx_Node_setNodeToParentTransform, &Node::setNodeToParentTransform),
    JSB_METHOD("updateTransform", js_cocos2dx_Node_updateTransform, &Node::updateTransform),
    JSB_METHOD("convertToNodeSpace", js_cocos2dx_Node_convertToNodeSpace, &Node::convertToNodeSpace),
    JSB_METHOD("convertToNodeSpaceAR", js_cocos2dx_Node_convertToNodeSpaceAR, &Node::convertToNodeSpaceAR),
    JSB_METHOD("convertTouchToNodeSpace", js_cocos2dx_Node_convertTouchToNodeSpace, &Node::convertTouchToNodeSpace),
    JSB_METHOD("convertTouchToNodeSpaceAR", js_cocos2dx_Node_convertTouchToNodeSpaceAR,
               &Node::convertTouchToNodeSpaceAR),

    // Visibility, colour and opacity.
    JSB_METHOD("isVisible", js_cocos2dx_Node_isVisible, &Node::isVisible),
    JSB_METHOD("setVisible", js_cocos2dx_Node_setVisible, &Node::setVisible),
    JSB_METHOD("getColor", js_cocos2dx_Node_getColor, &Node::getColor),
    JSB_METHOD("getDisplayedColor", js_cocos2dx_Node_getDisplayedColor, &Node::getDisplayedColor),
    JSB_METHOD("updateDisplayedColor", js_cocos2dx_Node_updateDisplayedColor, &Node::updateDisplayedColor),
    JSB_METHOD("getOpacity", js_cocos2dx_Node_getOpacity, &Node::getOpacity),
    JSB_METHOD("setOpacity", js_cocos2dx_Node_setOpacity, &Node::setOpacity),
    JSB_METHOD("getDisplayedOpacity", js_cocos2dx_Node_getDisplayedOpacity, &Node::getDisplayedOpacity),
    JSB_METHOD("updateDisplayedOpacity", js_cocos2dx_Node_updateDisplayedOpacity, &Node::updateDisplayedOpacity),
    JSB_METHOD("isCascadeColorEnabled", js_cocos2dx_Node_isCascadeColorEnabled, &Node::isCascadeColorEnabled),
    JSB_METHOD("setCascadeColorEnabled", js_cocos2dx_Node_setCascadeColorEnabled, &Node::setCascadeColorEnabled),
    JSB_METHOD("isCascadeOpacityEnabled", js_cocos2dx_Node_isCascadeOpacityEnabled, &Node::isCascadeOpacityEnabled),
    JSB_METHOD("setCascadeOpacityEnabled", js_cocos2dx_Node_setCascadeOpacityEnabled, &Node::setCascadeOpacityEnabled),
    JSB_METHOD("isOpacityModifyRGB", js_cocos2dx_Node_isOpacityModifyRGB, &Node::isOpacityModifyRGB),
    JSB_METHOD("setOpacityModifyRGB", js_cocos2dx_Node_setOpacityModifyRGB, &Node::setOpacityModifyRGB),

    // Shader program, drawing and camera mask.
    JSB_METHOD("getShaderProgram", js_cocos2dx_Node_getGLProgram, &Node::getGLProgram),
    JSB_METHOD("setShaderProgram", js_cocos2dx_Node_setGLProgram, &Node::setGLProgram),
    JSB_METHOD("getGLProgramState", js_cocos2dx_Node_getGLProgramState, &Node::getGLProgramState),
    JSB_METHOD("setGLProgramState", js_cocos2dx_Node_setGLProgramState, &Node::setGLProgramState),
    JSB_OVERLOADS("draw", js_cocos2dx_Node_draw, 0, jsb::sig<void()>(&Node::draw),
                  jsb::sig<void(Renderer*, const Mat4&, uint32_t)>(&Node::draw)),
    JSB_OVERLOADS("visit", js_cocos2dx_Node_visit, 0, jsb::sig<void()>(&Node::visit),
                  jsb::sig<void(Renderer*, const Mat4&, uint32_t)>(&Node::visit)),
    JSB_METHOD("getCameraMask", js_cocos2dx_Node_getCameraMask, &Node::getCameraMask),
    JSB_METHOD("setCameraMask", js_cocos2dx_Node_setCameraMask, &setCameraMask),

    // Actions.
    JSB_METHOD("runAction", js_cocos2dx_Node_runAction, &Node::runAction),
    JSB_METHOD("stopAction", js_cocos2dx_Node_stopAction, &Node::stopAction),
    JSB_METHOD("stopActionByTag", js_cocos2dx_Node_stopActionByTag, &Node::stopActionByTag),
    JSB_METHOD("stopAllActionsByTag", js_cocos2dx_Node_stopAllActionsByTag, &Node::stopAllActionsByTag),
    JSB_METHOD("stopActionsByFlags", js_cocos2dx_Node_stopActionsByFlags, &Node::stopActionsByFlags),
    JSB_METHOD("stopAllActions", js_cocos2dx_Node_stopAllActions, &Node::stopAllActions),
    JSB_METHOD("getActionByTag", js_cocos2dx_Node_getActionByTag, &Node::getActionByTag),
    JSB_METHOD("getNumberOfRunningActions", js_cocos2dx_Node_getNumberOfRunningActions,
               &Node::getNumberOfRunningActions),
    JSB_OVERLOADS("getActionManager", js_cocos2dx_Node_getActionManager, 0,
                  jsb::sig<ActionManager*()>(&Node::getActionManager)),
    JSB_METHOD("setActionManager", js_cocos2dx_Node_setActionManager, &Node::setActionManager),

    // Scheduler, update and event dispatcher.
    JSB_OVERLOADS("getScheduler", js_cocos2dx_Node_getScheduler, 0, jsb::sig<Scheduler*()>(&Node::getScheduler)),
    JSB_METHOD("setScheduler", js_cocos2dx_Node_setScheduler, &Node::setScheduler),
    JSB_METHOD("isScheduled", js_cocos2dx_Node_isScheduled, &Node::isScheduled),
    JSB_METHOD("update", js_cocos2dx_Node_update, &Node::update),
    JSB_METHOD("getEventDispatcher", js_cocos2dx_Node_getEventDispatcher, &Node::getEventDispatcher),
    JSB_METHOD("setEventDispatcher", js_cocos2dx_Node_setEventDispatcher, &Node::setEventDispatcher),

    // Life-cycle callbacks and enumeration.
    JSB_METHOD("setOnEnterCallback", js_cocos2dx_Node_setOnEnterCallback, &Node::setOnEnterCallback),
    JSB_METHOD("getOnEnterCallback", js_cocos2dx_Node_getOnEnterCallback, &noCallback),
    JSB_METHOD("setOnExitCallback", js_cocos2dx_Node_setOnExitCallback, &Node::setOnExitCallback),
    JSB_METHOD("getOnExitCallback", js_cocos2dx_Node_getOnExitCallback, &noCallback),
    JSB_METHOD("setonEnterTransitionDidFinishCallback", js_cocos2dx_Node_setonEnterTransitionDidFinishCallback,
               &Node::setonEnterTransitionDidFinishCallback),
    JSB_METHOD("getonEnterTransitionDidFinishCallback", js_cocos2dx_Node_getonEnterTransitionDidFinishCallback,
               &noCallback),
    JSB_METHOD("setonExitTransitionDidStartCallback", js_cocos2dx_Node_setonExitTransitionDidStartCallback,
               &Node::setonExitTransitionDidStartCallback),
    JSB_METHOD("getonExitTransitionDidStartCallback", js_cocos2dx_Node_getonExitTransitionDidStartCallback,
               &noCallback),
    JSB_METHOD("enumerateChildren", js_cocos2dx_Node_enumerateChildren, &Node::enumerateChildren),

    // Components, user object and physics body.
    JSB_METHOD("addComponent", js_cocos2dx_Node_addComponent, &Node::addComponent),
    JSB_METHOD("getComponent", js_cocos2dx_Node_getComponent, &Node::getComponent),
    JSB_OVERLOADS("removeComponent", js_cocos2dx_Node_removeComponent, 1,
                  jsb::sig<bool(Component*)>(&Node::removeComponent),
                  jsb::sig<bool(const std::string&)>(&Node::removeComponent)),
    JSB_METHOD("removeAllComponents", js_cocos2dx_Node_removeAllComponents, &Node::removeAllComponents),
    JSB_METHOD("setUserObject", js_cocos2dx_Node_setUserObject, &Node::setUserObject),
    JSB_METHOD("getPhysicsBody", js_cocos2dx_Node_getPhysicsBody, &Node::getPhysicsBody),
    JSB_METHOD("setPhysicsBody", js_cocos2dx_Node_setPhysicsBody, &Node::setPhysicsBody),
    JS_FS_END,
};

const JSFunctionSpec statics[] = {
    JSB_STATIC("create", js_cocos2dx_Node_create, &Node::create),
    JS_FS_END,
};

}  // namespace

const jsb::ClassTables js_cocos2dx_Node_tables = {methods, statics};
