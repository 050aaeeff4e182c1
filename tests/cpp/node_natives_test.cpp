// The hand-written node, layer and scene natives: which failures write the two
// log lines and which are raised at once, and with which names.
#include <string>

#include "game_fixture.h"
#include "bridge/function_wrapper.h"

namespace {

class NodeNativesTest : public LaunchedHostTest {};

TEST_F(NodeNativesTest, FailuresAreLoggedOrRaisedAtOnce) {
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    const Row rows[] = {
        {"cc.Node.prototype.setPosition.call({}, 1, 2)", "Invalid Native Object", nullptr},
        {"n.setPosition()", "wrong number of arguments: 0, was expecting 1", nullptr},
        {"n.setPosition(undefined)", "Error processing arguments", "js_cocos2dx_CCNode_setPosition"},
        {"n.setAnchorPoint(1, 'a')", "Error processing arguments", "js_cocos2dx_CCNode_setAnchorPoint"},
        {"cc.Node.prototype.setContentSize.call({}, 1, 2)", "Invalid Native Object", nullptr},
        {"n.setContentSize(5, 'a')", "Error processing arguments", "js_cocos2dx_CCNode_setContentSize"},
        {"cc.Node.prototype.setColor.call({}, {})", "js_cocos2dx_Node_setColor : Invalid Native Object",
         "js_cocos2dx_CCNode_setColor"},
        {"n.setColor()", "js_cocos2dx_Node_setColor : wrong number of arguments: 0, was expecting 1", nullptr},
        {"n.setColor(1)", "js_cocos2dx_Node_setColor : Error processing arguments", "js_cocos2dx_CCNode_setColor"},
        {"n.convertToWorldSpace(1, 2)",
         "js_cocos2dx_CCNode_convertToWorldSpace : wrong number of arguments: 2, was expecting 0 or 1", nullptr},
        {"n.convertToWorldSpaceAR(1)", "js_cocos2dx_CCNode_convertToWorldSpaceAR : Error processing arguments",
         "js_cocos2dx_CCNode_convertToWorldSpaceAR"},
        {"n.setAdditionalTransform(undefined)", "js_cocos2dx_Node_setAdditionalTransform : wrong number of arguments",
         nullptr},
        {"cc.Node.prototype.setAdditionalTransform.call({}, [])",
         "js_cocos2dx_Node_setAdditionalTransform : Invalid Native Object", "js_cocos2dx_Node_setAdditionalTransform"},
        {"cc.Layer.prototype.init.call({})", "js_cocos2dx_CCLayer_init : Invalid Native Object",
         "js_cocos2dx_CCLayer_init"},
        {"cc.Layer.create().init(1)", "js_cocos2dx_CCLayer_init : wrong number of arguments: 1, was expecting 0",
         nullptr},
        {"cc.Scene.prototype.init.call({})", "js_cocos2dx_Scene_init : Invalid Native Object",
         "js_cocos2dx_CCScene_init"},
        {"new cc.Scene().init(1, 2)", "js_cocos2dx_Scene_init : wrong number of arguments: 2, was expecting 0", nullptr},
        // Generated natives, for contrast.
        {"cc.Node.prototype.getTag.call({})", "js_cocos2dx_Node_getTag : Invalid Native Object",
         "js_cocos2dx_Node_getTag"},
        {"n.addChild({})", "Invalid Native Object", "js_cocos2dx_Node_addChild"},
        {"n.addChild(5)", "js_cocos2dx_Node_addChild : wrong number of arguments", nullptr},
    };
    eval("var n = new cc.Node();");
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

// A node's life-cycle callback keeps its function and `this` rooted exactly as
// long as the node holds the callback.
TEST_F(NodeNativesTest, CallbackRootsGoWithTheCallback) {
    const std::size_t before = JSFunctionWrapper::liveCount();
    eval("var n = new cc.Node(); n.retain(); n.setOnEnterCallback(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1);
    eval("n.setOnEnterCallback(function () {}); n.setOnExitCallback(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 2) << "the replaced one went";
    eval("n.setOnExitCallback(5);");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1);
    eval("n.enumerateChildren('x', function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1) << "a one-call callback goes with the call";
    eval("n.release();");
    frame();  // the end of the frame lets the node go
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before) << "and the rest with the node";
}

}  // namespace
