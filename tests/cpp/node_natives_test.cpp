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

namespace {

// release() from a script balances the script's own retain() calls and no
// more: one beyond them would take a reference the engine holds (a parent's)
// and leave it pointing at a freed node, so it logs one line and does
// nothing. (Were the node freed, the sanitized run would fail here.)
class ScriptReleaseTest : public ScriptSceneTest {};

TEST_F(ScriptReleaseTest, AReleaseBeyondTheScriptsRetainsLogsOneLineAndDoesNothing) {
    const std::string ignored =
        "js_cocos2dx_release: ignored, a release() beyond the retain() calls scripts made on this object\n";
    const struct {
        const char* calls;
        int ignoredLines;
    } rows[] = {
        {"c.release()", 1},
        {"c.release(); c.release()", 2},
        {"c.retain(); c.release()", 0},
        {"c.retain(); c.release(); c.release()", 1},
        {"c.retain(); c.retain(); c.release(); c.release(); c.release()", 1},
        {"c.retain(); c.release(); c.retain(); c.release()", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.calls);
        eval("var p = new cc.Node(); var c = new cc.Node(); p.addChild(c);");
        keep({"p"});
        frame();  // the pool lets go: the parent holds the child alone
        auto* child = nativeOf<cocos2d::Node>("c");
        ASSERT_NE(child, nullptr);
        testing::internal::CaptureStdout();
        eval(row.calls);
        const std::string logged = testing::internal::GetCapturedStdout();
        std::string expected;
        for (int i = 0; i < row.ignoredLines; ++i) expected += ignored;
        EXPECT_EQ(logged, expected);
        frame();
        EXPECT_EQ(child->getReferenceCount(), 1u) << "the parent's reference is the parent's";
        EXPECT_EQ(eval("p.getChildren()[0] === c && c.getParent() === p && c.getTag()"), "-1");
        eval("p.removeAllChildren();");
    }
}

TEST_F(ScriptReleaseTest, BalancedCallsFreeWhatOnlyTheScriptHeld) {
    const struct {
        const char* make;  // sets `o`, held by the script alone once retained
        bool retain;
    } rows[] = {
        {"var o = new cc.Node();", true},
        {"var o = cc.Sprite.create();", true},
        // A program made from sources is the script's own: one reference,
        // no retain needed.
        {"var o = cc.GLProgram.createWithString('void main() {}', 'void main() {}');", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.make);
        testing::internal::CaptureStdout();
        eval(std::string(row.make) + (row.retain ? " o.retain();" : ""));
        frame();
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        eval("o.release()");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(eval("__isObjectValid(o)"), "false") << "freed with the script's last reference";
    }
}

}  // namespace
