// Scene transitions as scripts see them: the messages of their natives, the
// overloads picked by count, the orientation and flag conversions, the
// prototype tables, the ease part reached through a second base, and
// transitions run by the director over frames: the running scenes, each
// scene's life-cycle events, what the scenes show meanwhile, and scenes or
// transitions that replace a transition before it ends.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// Gives the tests of the scripted calls three globals that the script strings name: a scene to
// bring in, a plain size object and an action. The scene and the action are retained because
// create hands back autoreleased objects, which could otherwise be freed at the end of a frame
// while the script variables still name them. TearDown gives back exactly those two references;
// size is a plain object and has none to give.
class TransitionBindingsTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("var scene = cc.Scene.create(); scene.retain();"
             "var size = {width: 4, height: 4};"
             "var move = cc.MoveBy.create(1, {x: 5, y: 0}); move.retain();");
    }
    void TearDown() override {
        // The releases are scripts themselves, so they run before the base fixture is torn down. A
        // retain added to SetUp needs its match here.
        eval("scene.release(); move.release();");
        ScriptSceneTest::TearDown();
    }
};

TEST_F(TransitionBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    // One expression that must fail, and how. A wrong count is raised straight away, so its
    // logName is null; a failed conversion, an unpaired argument or a wrong receiver names the
    // native expected in the log. In the overloaded natives a failed conversion falls through to
    // the count error and so has null too: TransitionFade.create(1, scene, 'red') complains of the
    // number of arguments although three is a count it accepts.
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // Some rows pin the order of the checks as well as the text. Given (NaN, {}, 0),
    // TransitionSceneOriented reports the unpaired scene, so the bad duration did not stop it from
    // looking at the next argument. Given (NaN, {}), TransitionFade reports a count error, so
    // there the bad duration ends the overload before the scene is looked at. Reordering the
    // conversions in a native would swap these messages.
    const Row rows[] = {
        // The scene: null passes (below); undefined, numbers and a paired
        // object of another class fail; an unpaired object ends the call.
        {"cc.TransitionScene.create(1, undefined)", "js_cocos2dx_TransitionScene_create : Error processing arguments",
         "js_cocos2dx_TransitionScene_create"},
        {"cc.TransitionScene.create(1, 5)", "js_cocos2dx_TransitionScene_create : Error processing arguments",
         "js_cocos2dx_TransitionScene_create"},
        {"cc.TransitionScene.create(1, {})", "Invalid Native Object", "js_cocos2dx_TransitionScene_create"},
        {"cc.TransitionRotoZoom.create(1, move)", "js_cocos2dx_TransitionRotoZoom_create : Error processing arguments",
         "js_cocos2dx_TransitionRotoZoom_create"},
        // The duration: NaN fails; an unpaired scene ends the call first.
        {"cc.TransitionScene.create(NaN, scene)", "js_cocos2dx_TransitionScene_create : Error processing arguments",
         "js_cocos2dx_TransitionScene_create"},
        {"cc.TransitionSceneOriented.create(NaN, {}, 0)", "Invalid Native Object",
         "js_cocos2dx_TransitionSceneOriented_create"},
        {"cc.TransitionCrossFade.create('soon', scene)",
         "js_cocos2dx_TransitionCrossFade_create : Error processing arguments", "js_cocos2dx_TransitionCrossFade_create"},
        // Counts.
        {"cc.TransitionScene.create(1)", "js_cocos2dx_TransitionScene_create : wrong number of arguments", nullptr},
        {"cc.TransitionScene.create(1, scene, 0)", "js_cocos2dx_TransitionScene_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionSceneOriented.create(1, scene)",
         "js_cocos2dx_TransitionSceneOriented_create : wrong number of arguments", nullptr},
        {"cc.TransitionPageTurn.create(1, scene)", "js_cocos2dx_TransitionPageTurn_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionFlipX.create(1, scene, 0, 0)", "js_cocos2dx_TransitionFlipX_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionScene.create(1, scene).initWithDuration(1)",
         "js_cocos2dx_TransitionScene_initWithDuration : wrong number of arguments: 1, was expecting 2", nullptr},
        {"new cc.TransitionSceneOriented().initWithDuration(1, scene)",
         "js_cocos2dx_TransitionSceneOriented_initWithDuration : wrong number of arguments: 2, was expecting 3",
         nullptr},
        {"new cc.TransitionPageTurn().initWithDuration(1, scene)",
         "js_cocos2dx_TransitionPageTurn_initWithDuration : wrong number of arguments: 2, was expecting 3", nullptr},
        {"cc.TransitionMoveInL.create(1, scene).action(1)",
         "js_cocos2dx_TransitionMoveInL_action : wrong number of arguments: 1, was expecting 0", nullptr},
        {"cc.TransitionFadeTR.create(1, scene).easeActionWithAction()",
         "js_cocos2dx_TransitionFadeTR_easeActionWithAction : wrong number of arguments: 0, was expecting 1", nullptr},
        // The overloads: a failed conversion reads as a count error; an
        // unpaired scene still ends the call.
        {"cc.TransitionFade.create(1, scene, 'red')", "js_cocos2dx_TransitionFade_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionFade.create(1, undefined)", "js_cocos2dx_TransitionFade_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionFade.create(NaN, {})", "js_cocos2dx_TransitionFade_create : wrong number of arguments", nullptr},
        {"cc.TransitionFade.create(1, {})", "Invalid Native Object", "js_cocos2dx_TransitionFade_create"},
        {"cc.TransitionFade.create(1)", "js_cocos2dx_TransitionFade_create : wrong number of arguments", nullptr},
        {"new cc.TransitionFade().initWithDuration(1, scene, 'red')",
         "js_cocos2dx_TransitionFade_initWithDuration : wrong number of arguments", nullptr},
        {"new cc.TransitionFade().initWithDuration(1)",
         "js_cocos2dx_TransitionFade_initWithDuration : wrong number of arguments", nullptr},
        {"cc.TransitionFlipX.create(1, scene, NaN)", "js_cocos2dx_TransitionFlipX_create : wrong number of arguments",
         nullptr},
        {"cc.TransitionZoomFlipAngular.create(NaN, scene)",
         "js_cocos2dx_TransitionZoomFlipAngular_create : wrong number of arguments", nullptr},
        // Sizes and actions.
        {"cc.TransitionPageTurn.create(1, scene, true).actionWithSize(5)",
         "js_cocos2dx_TransitionPageTurn_actionWithSize : Error processing arguments",
         "js_cocos2dx_TransitionPageTurn_actionWithSize"},
        {"cc.TransitionFadeTR.create(1, scene).actionWithSize('big')",
         "js_cocos2dx_TransitionFadeTR_actionWithSize : Error processing arguments",
         "js_cocos2dx_TransitionFadeTR_actionWithSize"},
        {"cc.TransitionShrinkGrow.create(1, scene).easeActionWithAction(7)",
         "js_cocos2dx_TransitionShrinkGrow_easeActionWithAction : Error processing arguments",
         "js_cocos2dx_TransitionShrinkGrow_easeActionWithAction"},
        {"cc.TransitionShrinkGrow.create(1, scene).easeActionWithAction({})", "Invalid Native Object",
         "js_cocos2dx_TransitionShrinkGrow_easeActionWithAction"},
        {"cc.TransitionShrinkGrow.create(1, scene).easeActionWithAction(scene)",
         "js_cocos2dx_TransitionShrinkGrow_easeActionWithAction : Error processing arguments",
         "js_cocos2dx_TransitionShrinkGrow_easeActionWithAction"},
        // Receivers without a native object of the class.
        {"cc.TransitionScene.prototype.getDuration.call({})",
         "js_cocos2dx_TransitionScene_getDuration : Invalid Native Object", "js_cocos2dx_TransitionScene_getDuration"},
        {"cc.TransitionScene.prototype.finish.call(scene)", "js_cocos2dx_TransitionScene_finish : Invalid Native Object",
         "js_cocos2dx_TransitionScene_finish"},
        {"cc.TransitionMoveInL.prototype.action.call(cc.TransitionSlideInL.create(1, scene))",
         "js_cocos2dx_TransitionMoveInL_action : Invalid Native Object", "js_cocos2dx_TransitionMoveInL_action"},
    };
    // The rows run one after another on the same `scene` and `move`, so a call added to the table
    // must leave both usable for the rows below it.
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
    // new on the interface fails without an error text.
    EXPECT_EQ(eval("new cc.TransitionEaseScene()"), "<uncatchable>");
}

TEST_F(TransitionBindingsTest, ValuesReachTheEngineAndComeBack) {
    // Each row is a script and the text of its result. Variables set by one row stay defined for
    // later rows, hence the distinct names none, cf, self and made. Array join writes null as
    // nothing, which gives "true," in the first row; the rows with === null then tell null from
    // undefined. FadeOutBLTiles derives from FadeOutTRTiles, so an instanceof for TR alone would
    // also accept the BL action; the row expecting false rules that out. MoveInB and FadeBL share
    // their parent's script function, so the differing results come from the C++ override.
    const char* const rows[][2] = {
        // A null scene is kept as none.
        {"var none = cc.TransitionScene.create(1, null); [none instanceof cc.TransitionScene, none.getInScene()].join()",
         "true,"},
        {"cc.TransitionScene.create(1, null).getInScene() === null", "true"},
        {"new cc.TransitionFade().getInScene() === null", "true"},
        {"cc.TransitionScene.create(1, scene).getInScene() === scene", "true"},
        // Durations: strings are read, floats come back widened.
        {"cc.TransitionScene.create('2', scene).getDuration()", "2"},
        {"cc.TransitionJumpZoom.create(0.1, scene).getDuration()", "0.10000000149011612"},
        // Each create returns its own class, which answers the scene methods.
        {"var cf = cc.TransitionCrossFade.create(1, scene); [cf instanceof cc.TransitionCrossFade, cf instanceof "
         "cc.TransitionScene, cf instanceof cc.Scene, typeof cf.getChildren].join()",
         "true,true,true,function"},
        {"cc.TransitionSplitRows.create(1, scene) instanceof cc.TransitionSplitCols", "true"},
        {"cc.TransitionProgressOutIn.create(1, scene) instanceof cc.TransitionProgress", "true"},
        // The overloads by count.
        {"cc.TransitionFade.create(1, scene) instanceof cc.TransitionFade", "true"},
        {"cc.TransitionFade.create(1, scene, {r: 255, g: 0, b: 0}) instanceof cc.TransitionFade", "true"},
        {"[new cc.TransitionFade().initWithDuration(1, scene), new cc.TransitionFade().initWithDuration(1, scene, "
         "{r: 1, g: 2, b: 3})].join()",
         "true,true"},
        {"cc.TransitionFlipY.create(1, scene) instanceof cc.TransitionFlipY", "true"},
        {"cc.TransitionZoomFlipX.create(1, scene, 1) instanceof cc.TransitionZoomFlipX", "true"},
        {"new cc.TransitionSceneOriented().initWithDuration(1, scene, 1)", "true"},
        // A transition cannot bring itself in.
        {"var self = new cc.TransitionScene(); self.initWithDuration(1, self)", "false"},
        // The interface: no create, no objects.
        {"[typeof cc.TransitionEaseScene.create, cc.TransitionFadeTR.create(1, scene) instanceof "
         "cc.TransitionEaseScene].join()",
         "undefined,false"},
        // Which override ran: each class's own action.
        {"cc.TransitionMoveInB.create(1, scene).action() instanceof cc.MoveTo", "true"},
        {"cc.TransitionMoveInB.create(1, scene).action === cc.TransitionMoveInL.prototype.action", "true"},
        {"cc.TransitionSlideInT.create(1, scene).action() instanceof cc.MoveBy", "true"},
        {"[cc.TransitionSplitCols.create(1, scene).action() instanceof cc.SplitCols, "
         "cc.TransitionSplitRows.create(1, scene).action() instanceof cc.SplitRows].join()",
         "true,true"},
        {"cc.TransitionSplitCols.create(1, scene).action() instanceof cc.SplitRows", "false"},
        {"cc.TransitionFadeTR.create(1, scene).actionWithSize(size) instanceof cc.FadeOutBLTiles", "false"},
        {"cc.TransitionFadeTR.create(1, scene).actionWithSize(size) instanceof cc.FadeOutTRTiles", "true"},
        {"cc.TransitionFadeBL.create(1, scene).actionWithSize(size) instanceof cc.FadeOutBLTiles", "true"},
        {"cc.TransitionFadeUp.create(1, scene).actionWithSize(size) instanceof cc.FadeOutUpTiles", "true"},
        {"cc.TransitionFadeDown.create(1, scene).actionWithSize(size) instanceof cc.FadeOutDownTiles", "true"},
        {"cc.TransitionFadeBL.create(1, scene).actionWithSize === cc.TransitionFadeTR.prototype.actionWithSize",
         "true"},
        {"cc.TransitionPageTurn.create(1, scene, false).actionWithSize(size) instanceof cc.PageTurn3D", "true"},
        {"cc.TransitionPageTurn.create(1, scene, true).actionWithSize(size) instanceof cc.ReverseTime", "true"},
        // The ease of a null action is null.
        {"cc.TransitionSlideInL.create(1, scene).easeActionWithAction(null)", "null"},
        {"cc.TransitionEaseScene.prototype.easeActionWithAction.call(cc.TransitionMoveInR.create(1, scene), null)",
         "null"},
        // A transition made by new has no duration until initialised.
        {"var made = new cc.TransitionRotoZoom(); [made.getDuration(), made.initWithDuration(3, scene), "
         "made.getDuration()].join()",
         "0,true,3"},
    };
    // eval gives text, so a boolean is compared as "true" or "false". The script is printed on a
    // mismatch, because many rows expect the same word and the values would not tell which one
    // failed.
    for (const auto& row : rows) EXPECT_EQ(eval(row[0]), row[1]) << row[0];
}

// The orientation is an int passed on truncated and unchecked; the page
// turn's flag is any value's truth.
TEST_F(TransitionBindingsTest, OrientationAndFlagConversions) {
    // Conversion drops the fraction toward zero, so 1.7 gives 1 and 2.9 gives 2, and the string
    // '1' is read as a number. The values -3 and 7 must arrive unchanged, which shows that no
    // range check or clamping happens on the way.
    const std::pair<const char*, int> orientations[] = {
        {"cc.TransitionFlipX.create(1, scene, 1.7)", 1},
        {"cc.TransitionFlipY.create(1, scene, '1')", 1},
        {"cc.TransitionZoomFlipY.create(1, scene, -3)", -3},
        {"cc.TransitionFlipAngular.create(1, scene, 7)", 7},
        {"cc.TransitionSceneOriented.create(1, scene, 2.9)", 2},
        // The defaults of the two-argument forms.
        {"cc.TransitionFlipX.create(1, scene)", 1},
        {"cc.TransitionFlipY.create(1, scene)", 0},
        {"cc.TransitionZoomFlipAngular.create(1, scene)", 1},
    };
    for (const auto& [call, expected] : orientations) {
        eval(std::string("var t = ") + call);
        // The orientation is read from the C++ object, as the script tables below offer no getter
        // for it. One lookup type serves all rows because the flip classes derive from
        // TransitionSceneOriented.
        auto* made = nativeOf<TransitionSceneOriented>("t");
        ASSERT_NE(made, nullptr) << call;
        // Compared as int, since rows such as 7 and -3 hold values that no enumerator names.
        EXPECT_EQ(static_cast<int>(made->getOrientation()), expected) << call;
    }
    // The first member is script source spliced into the call, not a value: '' is the empty
    // string, which is false, while '0' is a string with one character and therefore true, unlike
    // the number 0.
    const std::pair<const char*, bool> flags[] = {
        {"''", false}, {"{}", true}, {"0", false}, {"'0'", true}, {"undefined", false}, {"NaN", false}, {"1", true},
    };
    for (const auto& [flag, expected] : flags) {
        eval(std::string("var p = cc.TransitionPageTurn.create(1, scene, ") + flag + ")");
        auto* made = nativeOf<TransitionPageTurn>("p");
        // A null here ends the test, since the next line reads through the pointer.
        ASSERT_NE(made, nullptr) << flag;
        EXPECT_EQ(made->isBackwards(), expected) << flag;
    }
}

// Each class's own functions in table order, "ctor", create and extend; the
// interface has neither ctor, create nor extend.
TEST_F(TransitionBindingsTest, PrototypesHoldTheirTablesInOrder) {
    // The form that describe gives: own keys of the prototype, then own keys of the constructor,
    // then whether it has extend, parted by semicolons. This is the text of a class that adds no
    // function of its own. The interface ends in ";;" because both of its last two parts are
    // empty.
    const char* const plain = "__nativeObj,ctor;create;extend";
    const std::pair<const char*, const char*> rows[] = {
        {"TransitionScene", "__nativeObj,getInScene,finish,initWithDuration,getDuration,hideOutShowIn,ctor;create;extend"},
        {"TransitionSceneOriented", "__nativeObj,initWithDuration,ctor;create;extend"},
        {"TransitionEaseScene", "__nativeObj,easeActionWithAction;;"},
        {"TransitionMoveInL", "__nativeObj,action,easeActionWithAction,ctor;create;extend"},
        {"TransitionSlideInL", "__nativeObj,action,easeActionWithAction,ctor;create;extend"},
        {"TransitionShrinkGrow", "__nativeObj,easeActionWithAction,ctor;create;extend"},
        {"TransitionTurnOffTiles", "__nativeObj,easeActionWithAction,ctor;create;extend"},
        {"TransitionSplitCols", "__nativeObj,action,easeActionWithAction,ctor;create;extend"},
        {"TransitionFadeTR", "__nativeObj,easeActionWithAction,actionWithSize,ctor;create;extend"},
        {"TransitionPageTurn", "__nativeObj,actionWithSize,initWithDuration,ctor;create;extend"},
        {"TransitionFade", "__nativeObj,initWithDuration,ctor;create;extend"},
    };
    // Object.keys lists own enumerable names in the order they were defined, so the text checks
    // both the contents and the order of a table, and an inherited function does not show. That is
    // why TransitionMoveInR counts as plain although its objects answer action. The key extend is
    // filtered out and asked for separately, so its place among the constructor's keys does not
    // matter, and hasOwnProperty keeps an inherited one from counting.
    auto describe = [this](const std::string& name) {
        const std::string c = "cc." + name;
        return eval("[Object.keys(" + c + ".prototype).join(), Object.keys(" + c +
                    ").filter(function (k) { return k != 'extend'; }).join(), " + c +
                    ".hasOwnProperty('extend') ? 'extend' : ''].join(';')");
    };
    for (const auto& [name, expected] : rows) EXPECT_EQ(describe(name), expected) << name;
    // These classes override behaviour in C++ without new script functions. One that gains a
    // native of its own has to move to the table above.
    for (const char* name :
         {"TransitionRotoZoom", "TransitionJumpZoom", "TransitionMoveInR", "TransitionMoveInT", "TransitionMoveInB",
          "TransitionSlideInR", "TransitionSlideInB", "TransitionSlideInT", "TransitionFlipX", "TransitionFlipY",
          "TransitionFlipAngular", "TransitionZoomFlipX", "TransitionZoomFlipY", "TransitionZoomFlipAngular",
          "TransitionCrossFade", "TransitionSplitRows", "TransitionFadeBL", "TransitionFadeUp", "TransitionFadeDown",
          "TransitionProgress", "TransitionProgressRadialCCW", "TransitionProgressRadialCW",
          "TransitionProgressHorizontal", "TransitionProgressVertical", "TransitionProgressInOut",
          "TransitionProgressOutIn"})
        EXPECT_EQ(describe(name), plain) << name;
    // Own keys say nothing about inheritance, so the direct parent is checked here for a sample of
    // classes. The interface hangs straight off Object.prototype, which is why objects with an
    // ease part are still not instances of it in scripts.
    EXPECT_EQ(eval("[Object.getPrototypeOf(cc.TransitionScene.prototype) === cc.Scene.prototype, "
                   "Object.getPrototypeOf(cc.TransitionFadeDown.prototype) === cc.TransitionFadeTR.prototype, "
                   "Object.getPrototypeOf(cc.TransitionZoomFlipY.prototype) === cc.TransitionSceneOriented.prototype, "
                   "Object.getPrototypeOf(cc.TransitionProgressInOut.prototype) === cc.TransitionProgress.prototype, "
                   "Object.getPrototypeOf(cc.TransitionEaseScene.prototype) === Object.prototype].join()"),
              "true,true,true,true,true");
}

// The ease part sits at another address than the object: each class's own
// native and the interface's reach the same member, and a receiver without
// that part is refused.
TEST_F(TransitionBindingsTest, EasePartOfEachClass) {
    // Each pair is a class and the class whose prototype holds its easeActionWithAction. The
    // second name also serves as the key into the map below, which is read with at, so an owner
    // missing there throws instead of passing unnoticed. A class that inherits the function names
    // its parent: TransitionSplitRows is paired with TransitionSplitCols.
    const std::pair<const char*, const char*> rows[] = {
        {"TransitionMoveInL", "TransitionMoveInL"},     {"TransitionMoveInR", "TransitionMoveInL"},
        {"TransitionMoveInT", "TransitionMoveInL"},     {"TransitionMoveInB", "TransitionMoveInL"},
        {"TransitionSlideInL", "TransitionSlideInL"},   {"TransitionSlideInR", "TransitionSlideInL"},
        {"TransitionSlideInB", "TransitionSlideInL"},   {"TransitionSlideInT", "TransitionSlideInL"},
        {"TransitionShrinkGrow", "TransitionShrinkGrow"}, {"TransitionTurnOffTiles", "TransitionTurnOffTiles"},
        {"TransitionSplitCols", "TransitionSplitCols"}, {"TransitionSplitRows", "TransitionSplitCols"},
        {"TransitionFadeTR", "TransitionFadeTR"},       {"TransitionFadeBL", "TransitionFadeTR"},
        {"TransitionFadeUp", "TransitionFadeTR"},       {"TransitionFadeDown", "TransitionFadeTR"},
    };
    // What the family's ease makes of `move`.
    const std::map<std::string, std::string> eased = {
        {"TransitionMoveInL", "cc.EaseOut"},     {"TransitionSlideInL", "cc.EaseOut"},
        {"TransitionShrinkGrow", "cc.EaseOut"},  {"TransitionSplitCols", "cc.EaseInOut"},
        {"TransitionTurnOffTiles", "cc.MoveBy"}, {"TransitionFadeTR", "cc.MoveBy"},
    };
    // The same object is asked twice, once through its own function and once through the
    // interface's with call. The two results are compared by prototype and not by identity,
    // because an ease wraps the action in a new object on each call. Since the prototypes match,
    // the instanceof on `own` speaks for both. For the two families that expect cc.MoveBy, the
    // action comes back without an ease around it.
    for (const auto& [name, owner] : rows) {
        const std::string script =
            std::string("var t = cc.") + name + ".create(1, scene);" +
            "var own = t.easeActionWithAction(move);"
            "var viaBase = cc.TransitionEaseScene.prototype.easeActionWithAction.call(t, move);"
            "[t.easeActionWithAction === cc." + owner + ".prototype.easeActionWithAction,"
            " Object.getPrototypeOf(own) === Object.getPrototypeOf(viaBase), own instanceof " + eased.at(owner) +
            "].join()";
        // In order: the function is the owner's, both routes give the same kind of action, and
        // that kind is the one in the map.
        EXPECT_EQ(eval(script), "true,true,true") << name;
    }
    // Any other receiver: transitions without the part, scenes, actions, plain objects.
    for (const char* receiver : {"cc.TransitionFade.create(1, scene)", "cc.TransitionPageTurn.create(1, scene, true)",
                                 "cc.TransitionProgress.create(1, scene)", "scene", "move", "cc.Node.create()",
                                 "{}"})
        expectFailure(std::string("cc.TransitionEaseScene.prototype.easeActionWithAction.call(") + receiver +
                          ", move)",
                      "js_cocos2dx_TransitionEaseScene_easeActionWithAction : Invalid Native Object",
                      "js_cocos2dx_TransitionEaseScene_easeActionWithAction");
    // A class's own native refuses another family's object.
    expectFailure("cc.TransitionMoveInL.prototype.easeActionWithAction.call(cc.TransitionFadeTR.create(1, scene), move)",
                  "js_cocos2dx_TransitionMoveInL_easeActionWithAction : Invalid Native Object",
                  "js_cocos2dx_TransitionMoveInL_easeActionWithAction");
}

// --- transitions run by the director ---

// Scenes whose life-cycle events are written down, each with an action of
// its own that must keep running while the scene runs.
class TransitionRunTest : public ScriptSceneTest {
protected:
    // Brings up three recorded scenes with `a` on stage. Every callback writes "name:event", so
    // one list shows the order of events across scenes: "a:leaving" followed by "b:enter" means
    // that a was told first.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("var a = cc.Scene.create(), b = cc.Scene.create(), c = cc.Scene.create();");
        // The map filled below holds bare pointers, so the scenes are put under keep before any
        // pointer is taken.
        keep({"a", "b", "c"});
        for (const char* name : {"a", "b", "c"}) {
            Scene* scene = nativeOf<Scene>(name);
            scenes[name] = scene;
            // Copied into each callback, which outlives this loop; `this` is captured as well, and
            // for that reason TearDown clears the callbacks.
            const std::string n = name;
            scene->setOnEnterCallback([this, n] { events.push_back(n + ":enter"); });
            scene->setonEnterTransitionDidFinishCallback([this, n] { events.push_back(n + ":entered"); });
            scene->setonExitTransitionDidStartCallback([this, n] { events.push_back(n + ":leaving"); });
            scene->setOnExitCallback([this, n] { events.push_back(n + ":exit"); });
            // An action that repeats forever does not end by itself, so its absence later means
            // that the scene was cleaned up. A scene that merely left the stage still counts 1
            // running action, one that was cleaned up counts 0.
            scene->runAction(RepeatForever::create(RotateBy::create(1, 10)));
        }
        runScene("a");
        // Drops what `a` reported on its way in, so a test begins with an empty list and with `a`
        // already entered. ReplacedWhileRunning allows for that missing enter in its sums.
        events.clear();
    }
    void TearDown() override {
        // Puts an empty scene on stage first, which ends any transition a test left running and
        // takes a, b and c off. That may still set off callbacks, so they are cleared after this
        // frame and not before it.
        eval("cc.director.replaceScene(cc.Scene.create())");
        step(0);
        for (auto& [name, scene] : scenes) {
            scene->setOnEnterCallback(nullptr);
            scene->setonEnterTransitionDidFinishCallback(nullptr);
            scene->setonExitTransitionDidStartCallback(nullptr);
            scene->setOnExitCallback(nullptr);
        }
        ScriptSceneTest::TearDown();
    }
    // One frame of `dt` seconds; notes a running scene that differs from the last.
    void step(float dt) {
        // Time is driven by hand: the scheduler is advanced by dt, then the director is told to
        // count its next delta as zero, so the real time between two frames does not reach the
        // actions. step(0.2f) thus moves them by 0.2 seconds on a slow machine too. The running
        // scene is read after the frame because a replacement asked for by a script takes effect
        // during it, so step(0) is enough to switch scenes without spending time.
        Director* director = Director::getInstance();
        director->getScheduler()->update(dt);
        director->setNextDeltaTimeZero(true);
        frame();
        Scene* running = director->getRunningScene();
        // Compared by pointer, so a transition that replaces another adds a second "transition",
        // while a scene that stays adds nothing however many frames pass.
        if (running != lastRunning) {
            lastRunning = running;
            order.push_back(nameOf(running));
        }
    }
    // The three held scenes are looked up first. Whatever else is on stage reads as "transition"
    // or, like the empty scene from TearDown, "other".
    std::string nameOf(Scene* scene) const {
        for (const auto& [name, held] : scenes)
            if (held == scene) return name;
        return dynamic_cast<TransitionScene*>(scene) ? "transition" : "other";
    }
    int count(const std::string& event) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const std::string& e : events) n += e == event;
        return n;
    }
    // Null when the scene on stage is not a transition, which lets a loop use it as the sign that
    // the transition has ended.
    TransitionScene* running() const { return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()); }

    // Ordered by name and filled in SetUp. The pointers add no reference, which the reference
    // counts checked later depend on.
    std::map<std::string, Scene*> scenes;
    std::vector<std::string> events;
    std::vector<std::string> order;
    // The scene seen by the latest step. A test that checks `order` sets this to the scene on
    // stage beforehand; left null, it would make the first step record that scene too.
    Scene* lastRunning = nullptr;
};

// Runs each row as a whole replacement: start, a look at 0.2 of 0.6 seconds, then the end. The two
// scenes trade places from row to row, so every transition also starts from what the previous one
// left behind, and a scale, position or hidden flag not put back shows up.
TEST_F(TransitionRunTest, EachClassRunsAndHandsOver) {
    using Check = std::function<bool(TransitionScene*, Scene* out, Scene* in)>;
    const Size win = Director::getInstance()->getWinSize();
    // A proxy shows tiles only while a grid is set on it, so both the proxy and its grid must be
    // there.
    auto gridOf = [](NodeGrid* proxy) { return proxy && proxy->getGrid() != nullptr; };
    struct Row {
        const char* create;
        // What shows a third into the transition.
        Check midway;
    };
    // The checks tell a class from its relatives by what is halfway done. Strict bounds are used
    // on purpose: a value still at its start or already at its end fails. Lambdas that use win or
    // gridOf capture by reference, which holds because the table is used within this function.
    const Row rows[] = {
        {"cc.TransitionScene.create(0.6, b)", [](TransitionScene*, Scene* out, Scene* in) {
             return out->isVisible() && in->isVisible() && in->getPosition() == Vec2::ZERO;
         }},
        {"cc.TransitionRotoZoom.create(0.6, b)",
         [](TransitionScene*, Scene* out, Scene* in) {
             // The incoming scene is still tiny: its growth belongs to the second half, which
             // starts at 0.3 seconds.
             return out->getScale() < 1 && out->getRotation() > 0 && in->getScale() < 0.01f;
         }},
        {"cc.TransitionJumpZoom.create(0.6, b)",
         [&](TransitionScene*, Scene* out, Scene* in) {
             // Exact comparison works here because the incoming scene is still waiting, at half
             // size and one window width to the right, and no action has changed those values yet.
             return out->getScale() < 1 && in->getScale() == 0.5f && in->getPositionX() == win.width;
         }},
        {"cc.TransitionMoveInL.create(0.6, b)",
         [&](TransitionScene*, Scene* out, Scene* in) {
             // Moving in leaves the outgoing scene in place; the slide below moves both.
             return in->getPositionX() > -win.width && in->getPositionX() < 0 && out->getPosition() == Vec2::ZERO;
         }},
        {"cc.TransitionMoveInT.create(0.6, b)",
         [&](TransitionScene*, Scene*, Scene* in) { return in->getPositionY() > 0 && in->getPositionY() < win.height; }},
        {"cc.TransitionSlideInR.create(0.6, b)",
         [&](TransitionScene*, Scene* out, Scene* in) {
             // Both scenes travel as one strip, so they stay one window width apart. The tolerance
             // covers float rounding in two separate moves.
             return in->getPositionX() > 0 && in->getPositionX() < win.width && out->getPositionX() < 0 &&
                    std::abs(in->getPositionX() - out->getPositionX() - win.width) < 0.01f;
         }},
        {"cc.TransitionShrinkGrow.create(0.6, b)",
         [](TransitionScene*, Scene* out, Scene* in) {
             return out->getScale() < 1 && in->getScale() > 0.001f && in->getScale() < 1;
         }},
        {"cc.TransitionFlipX.create(0.6, b)",
         [](TransitionScene*, Scene* out, Scene* in) { return out->isVisible() && !in->isVisible(); }},
        {"cc.TransitionZoomFlipY.create(0.6, b, 1)",
         [](TransitionScene*, Scene* out, Scene* in) { return !in->isVisible() && out->getScale() < 1; }},
        {"cc.TransitionFade.create(0.6, b, {r: 255, g: 0, b: 0})",
         [](TransitionScene* t, Scene*, Scene* in) {
             // The colour layer is on its way to opaque, about 170 of 255 after 0.2 of the first
             // 0.3 seconds, and the incoming scene stays hidden until the colour covers the
             // screen.
             LayerColor* layer = static_cast<TransitionFade*>(t)->getLayer();
             return layer && layer->getOpacity() > 0 && layer->getOpacity() < 255 &&
                    layer->getColor() == Color3B(255, 0, 0) && !in->isVisible();
         }},
        {"cc.TransitionCrossFade.create(0.6, b)",
         [](TransitionScene* t, Scene*, Scene*) {
             auto* cross = static_cast<TransitionCrossFade*>(t);
             // The picture is looked up only if the texture exists, so a missing texture fails the
             // check instead of crashing.
             Sprite* picture = cross->getOutTexture() ? cross->getOutTexture()->getSprite() : nullptr;
             return cross->getInTexture() && picture && picture->getOpacity() < 255 && picture->getOpacity() > 0;
         }},
        {"cc.TransitionTurnOffTiles.create(0.6, b)",
         [&](TransitionScene* t, Scene* out, Scene*) {
             NodeGrid* proxy = static_cast<TransitionTurnOffTiles*>(t)->getGridProxy();
             return gridOf(proxy) && proxy->getTarget() == out;
         }},
        {"cc.TransitionSplitRows.create(0.6, b)",
         [&](TransitionScene* t, Scene* out, Scene* in) {
             // Cast to the parent class, which provides the proxy. The grid is what tells rows
             // from columns: one column by three rows. In this first half it is the outgoing scene
             // that is split.
             NodeGrid* proxy = static_cast<TransitionSplitCols*>(t)->getGridProxy();
             return gridOf(proxy) && proxy->getTarget() == out && !in->isVisible() &&
                    proxy->getGrid()->getGridSize() == Size(1, 3);
         }},
        {"cc.TransitionFadeBL.create(0.6, b)",
         [&](TransitionScene* t, Scene*, Scene*) {
             return gridOf(static_cast<TransitionFadeTR*>(t)->getGridProxy());
         }},
        {"cc.TransitionPageTurn.create(0.6, b, true)",
         [&](TransitionScene* t, Scene*, Scene* in) {
             // With the flag true the page is turned back into view, so the proxy holds the
             // incoming scene, and that scene must be visible from the start.
             NodeGrid* proxy = static_cast<TransitionPageTurn*>(t)->getGridProxy();
             return gridOf(proxy) && proxy->getTarget() == in && in->isVisible();
         }},
        {"cc.TransitionProgressRadialCW.create(0.6, b)",
         [](TransitionScene* t, Scene* out, Scene*) {
             // The direction flag distinguishes this class from its counter-clockwise sibling. The
             // outgoing scene itself is hidden while the timer shows its picture.
             ProgressTimer* timer = static_cast<TransitionProgress*>(t)->getProgressTimer();
             return timer && timer->isReverseDirection() && timer->getPercentage() < 100 &&
                    timer->getPercentage() > 0 && !out->isVisible();
         }},
        {"cc.TransitionProgressInOut.create(0.6, b)",
         [](TransitionScene* t, Scene*, Scene*) {
             // BAR separates this class from the radial ones; the percentage lies between its two
             // ends.
             ProgressTimer* timer = static_cast<TransitionProgress*>(t)->getProgressTimer();
             return timer && timer->getType() == ProgressTimer::Type::BAR && timer->getPercentage() > 0 &&
                    timer->getPercentage() < 100;
         }},
    };
    Scene* a = scenes["a"];
    Scene* b = scenes["b"];
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Each row ends with the other scene on stage, so the next one has to run the opposite way.
    bool fromA = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.create);
        Scene* out = fromA ? a : b;
        Scene* in = fromA ? b : a;
        std::string create = row.create;
        // Swaps the target for a row that runs from b to a. The seven characters "(0.6, b" become
        // "(0.6, a" and anything after them, such as a colour or flag, stays. A new row must
        // contain exactly this text, or find returns npos and replace throws.
        if (!fromA) create.replace(create.find("(0.6, b"), 7, "(0.6, a");
        const std::string outName = fromA ? "a" : "b", inName = fromA ? "b" : "a";
        events.clear();
        order.clear();
        // Sets the outgoing scene as already seen, so `order` starts with the transition.
        lastRunning = out;
        eval("cc.director.replaceScene(" + create + ")");
        step(0);
        TransitionScene* t = running();
        // Everything below reads through `t`, so the test stops here without a transition on
        // stage.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getInScene(), in);
        EXPECT_EQ(t->getOutScene(), out);
        EXPECT_FALSE(dispatcher->isEnabled()) << "input is off meanwhile";
        // The incoming scene has entered while the outgoing one has been told to leave but not yet
        // exited: both are live during the transition.
        EXPECT_EQ(events, (std::vector<std::string>{outName + ":leaving", inName + ":enter"}));
        step(0);  // the actions' first tick
        // An interval action takes its first tick as its zero point and ignores the delta. Without
        // the empty step before this one, the 0.2 seconds would be lost and the check would see
        // the starting state.
        step(0.2f);
        EXPECT_TRUE(row.midway(t, out, in));
        // Stops as soon as the transition leaves the stage. The limit of eight gives 0.8 seconds
        // for the remaining 0.4, so a transition that hangs fails the next check and does not loop
        // forever.
        for (int i = 0; i < 8 && running(); ++i) step(0.1f);
        EXPECT_EQ(order, (std::vector<std::string>{"transition", inName}));
        // The outgoing scene exits before the incoming one hears that the transition is over.
        EXPECT_EQ(events, (std::vector<std::string>{outName + ":leaving", inName + ":enter", outName + ":exit",
                                                    inName + ":entered"}));
        EXPECT_TRUE(dispatcher->isEnabled());
        // The scenes have their places back, the outgoing one is let go and
        // the incoming one runs its own actions.
        EXPECT_EQ(in->getPosition(), Vec2::ZERO);
        // Exact, because a finished transition sets the scale instead of leaving the last value of
        // an action.
        EXPECT_EQ(in->getScale(), 1.0f);
        EXPECT_TRUE(in->isVisible() && out->isVisible());
        EXPECT_EQ(out->getReferenceCount(), 1u) << "held by the test only";
        // One is the repeating action from the setup; more would mean that an action of the
        // transition is still attached.
        EXPECT_EQ(in->getNumberOfRunningActions(), 1);
        EXPECT_EQ(out->getNumberOfRunningActions(), 0) << "the replaced scene was cleaned up";
        // Cleanup took this action away. The scene comes in again in the next row, where it is
        // expected to have one, so it gets a new one now.
        out->runAction(RepeatForever::create(RotateBy::create(1, 10)));
        fromA = !fromA;
    }
}

// A transition pushed keeps the outgoing scene on the stack, not cleaned up.
TEST_F(TransitionRunTest, PushedTransitionLeavesTheSceneBelow) {
    // Eight steps of 0.1 seconds leave ample room for the 0.3 of the slide and its hand-over.
    eval("cc.director.pushScene(cc.TransitionSlideInL.create(0.3, b))");
    for (int i = 0; i < 8; ++i) step(0.1f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scenes["b"]);
    // The scene has exited but kept its action, since the director still has it below b. A
    // replaced scene would show 0 here, as in the test above.
    EXPECT_EQ(scenes["a"]->getNumberOfRunningActions(), 1);
    eval("cc.director.popScene()");
    step(0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scenes["a"]);
    // The pop needs no transition, so in its single frame b leaves and exits, then a enters and is
    // told at once that it has fully entered.
    EXPECT_EQ(events, (std::vector<std::string>{"a:leaving", "b:enter", "a:exit", "b:entered", "b:leaving", "b:exit",
                                                "a:enter", "a:entered"}));
}

// Replacing the scene while a transition runs, by a scene or by another
// transition: every scene entered is exited once, the scene that comes on is
// entered, and the one left running keeps its actions.
TEST_F(TransitionRunTest, ReplacedWhileRunning) {
    // The replacement is script source, either a scene's name or a call that makes a transition.
    // The first "transition" in each order is the cross fade that gets interrupted; a second one
    // is the transition that replaces it.
    struct Row {
        const char* replacement;
        const char* finalScene;
        std::vector<std::string> order;
    };
    // The targets cover each role in the interrupted cross fade from a to b: c takes no part in
    // it, b is already coming in, and a is on its way out.
    const Row rows[] = {
        {"c", "c", {"transition", "c"}},
        {"cc.TransitionFade.create(0.3, c)", "c", {"transition", "transition", "c"}},
        {"cc.TransitionMoveInR.create(0.3, b)", "b", {"transition", "transition", "b"}},
        {"cc.TransitionScene.create(0.3, a)", "a", {"transition", "transition", "a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.replacement);
        // Brings `a` back on stage whatever the previous row ended with, so all rows start alike.
        eval("cc.director.replaceScene(a)");
        step(0);
        // Scenes cleaned up in the previous row have lost their action and get a new one. The
        // others are left alone, because the check at the end wants exactly one.
        for (auto& [name, scene] : scenes)
            if (scene->getNumberOfRunningActions() == 0) scene->runAction(RepeatForever::create(RotateBy::create(1, 1)));
        // Cleared after the switch back to `a`, so that the events of this preparation stay out of
        // the counts.
        events.clear();
        order.clear();
        lastRunning = scenes["a"];
        eval("cc.director.replaceScene(cc.TransitionCrossFade.create(0.6, b))");
        step(0);
        // Well short of the 0.6 seconds, so the replacement comes while the cross fade still holds
        // both scenes.
        step(0.2f);
        eval(std::string("cc.director.replaceScene(") + row.replacement + ")");
        // 0.8 seconds, enough for a replacing transition of 0.3 to finish too.
        for (int i = 0; i < 8; ++i) step(0.1f);
        const std::string last = row.finalScene;
        EXPECT_EQ(order, row.order);
        for (const char* name : {"a", "b", "c"}) {
            // a ran before the events were written down.
            const int change = (name == last ? 1 : 0) - (name == std::string("a") ? 1 : 0);
            // Enters minus exits says whether a scene ended on stage. When c comes last, c gives
            // 1, b gives 0 because it came in and left again, and a gives -1 because its enter was
            // not recorded. When a comes last, its own sum is 1 - 1 = 0.
            EXPECT_EQ(count(std::string(name) + ":enter") - count(std::string(name) + ":exit"), change) << name;
            // The sum alone would not notice a scene that entered twice and exited twice.
            EXPECT_LE(count(std::string(name) + ":exit"), 1) << name;
        }
        Scene* now = scenes[last];
        EXPECT_EQ(Director::getInstance()->getRunningScene(), now);
        EXPECT_TRUE(now->isRunning());
        EXPECT_EQ(now->getNumberOfRunningActions(), 1) << "the scene that came on was not cleaned up";
        // A second notice would come if the interrupted transition also reported its end to this
        // scene.
        EXPECT_EQ(count(last + ":entered"), 1);
        // The interrupted transition turned input off, and it must be back on even though that
        // transition did not run to its end.
        EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    }
}

// Finishing: without an in-scene the running scene stays; finish called on a
// transition that is not running changes nothing.
TEST_F(TransitionRunTest, FinishWithoutInSceneOrOffStage) {
    // This transition is made but not handed to the director. The step afterwards gives anything
    // that finish might have scheduled a chance to run before the checks.
    eval("var idle = cc.TransitionFade.create(0.2, b); idle.finish();");
    step(0.1f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scenes["a"]);
    EXPECT_TRUE(scenes["a"]->isVisible());
    EXPECT_TRUE(events.empty());
    eval("cc.director.replaceScene(cc.TransitionScene.create(0.2, null))");
    // Half a second, well past the 0.2 of the transition, so it has had its time and still stays
    // on stage.
    for (int i = 0; i < 5; ++i) step(0.1f);
    TransitionScene* t = running();
    ASSERT_NE(t, nullptr) << "no scene to hand over to";
    EXPECT_EQ(t->getInScene(), nullptr);
    // `a` was told that it is leaving but has not exited: with nothing to hand over to, the
    // transition keeps it as its outgoing scene.
    EXPECT_EQ(events, (std::vector<std::string>{"a:leaving"}));
    eval("cc.director.replaceScene(b)");
    step(0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scenes["b"]);
    // Only the replacement brings the exit of `a`, and it comes before b enters. As b arrives
    // without a transition, its two notices follow each other directly.
    EXPECT_EQ(events, (std::vector<std::string>{"a:leaving", "a:exit", "b:enter", "b:entered"}));
    // The count is back to the test's own reference, so the transition has let go of its outgoing
    // scene although it had no scene to bring in.
    EXPECT_EQ(scenes["a"]->getReferenceCount(), 1u);
}

}  // namespace
