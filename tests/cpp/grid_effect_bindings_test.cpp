// The grid effects as scripts see them: the messages of their natives, the
// conversions (flags that never fail, truncated counts, widened floats),
// the prototype tables, the virtual tile functions reached through the
// natives of FadeOutTRTiles, the grid a grid node holds while an effect runs
// on it, and hostile sizes, tile positions and counts.
#include <cmath>
#include <string>

#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// Supplies one script instance of several effects and a grid node g, which the tests address by
// their global names. Most tests evaluate script and compare its result as text; those about
// movement also take the native grid out of g and read its vertices or tiles. An effect gets its
// grid when g runs it, and time passes only when a test calls advance. Script globals last for the
// whole test, so later rows of a table may rely on earlier ones.
class GridEffectBindingsTest : public ScriptSceneTest {
protected:
    // The base must be set up first, since eval needs its script engine. Effects from create are
    // retained because they would otherwise go with the autorelease pool; flip comes from new and
    // is not. g.onEnter matters: cocos2d adds actions to a node that is not running in a paused
    // state, and advance would then move nothing.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("var size = {width: 4, height: 4};"
             "var liquid = cc.Liquid.create(1, size, 2, 5); liquid.retain();"
             "var lens = cc.Lens3D.create(1, size, {x: 1, y: 2}, 30); lens.retain();"
             "var twirl = cc.Twirl.create(1, size, {x: 1, y: 2}, 3, 4); twirl.retain();"
             "var flip = new cc.FlipX3D();"
             "var shuffle = cc.ShuffleTiles.create(1, size, 7); shuffle.retain();"
             "var off = cc.TurnOffTiles.create(1, size); off.retain();"
             "var jump = cc.JumpTiles3D.create(1, size, 2, 3); jump.retain();"
             "var fade = cc.FadeOutTRTiles.create(1, size); fade.retain();"
             "var g = cc.NodeGrid.create(); g.retain(); g.onEnter();");
    }
    // Undoes SetUp in reverse: actions stop before the node leaves and is released, then each
    // retained effect gives back its reference. flip is missing from the list because it was never
    // retained. The base goes last, as these lines still need its engine.
    void TearDown() override {
        eval("g.stopAllActions(); g.onExit(); g.release();"
             "[liquid, lens, twirl, shuffle, off, jump, fade].forEach(function (a) { a.release(); });");
        ScriptSceneTest::TearDown();
    }
    // Runs the action manager's frame of `dt` seconds.
    void advance(float dt) { eval("cc.director.getActionManager().update(" + std::to_string(dt) + ")"); }
    // The native object behind the script's g, for tests that read grid geometry directly.
    NodeGrid* gridNode() { return nativeOf<NodeGrid>("g"); }
};

TEST_F(GridEffectBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    // One failing call with the exact message it must raise.
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // The message shows which check failed. A wrong count is raised without log lines; a bad
    // receiver or a failed conversion also names the native in the log. Statics do not give the
    // count, instance methods do, as in "0, was expecting 1". An inherited native reports the
    // class that defines it: initWithSize on a FlipY3D fails as js_cocos2dx_FlipX3D_initWithSize.
    // Points need both coordinates, so {x: 1} is refused, and so are numbers that convert to NaN,
    // such as 'x', or size where SplitRows wants a count.
    const Row rows[] = {
        // Counts of the statics, and their conversions.
        {"cc.Waves3D.create(5, {width: 15, height: 10}, 5)", "js_cocos2dx_Waves3D_create : wrong number of arguments",
         nullptr},
        {"cc.Waves.create(1, size, 5, 40, true)", "js_cocos2dx_Waves_create : wrong number of arguments", nullptr},
        {"cc.FlipX3D.create()", "js_cocos2dx_FlipX3D_create : wrong number of arguments", nullptr},
        {"cc.FlipY3D.create(1, 2)", "js_cocos2dx_FlipY3D_create : wrong number of arguments", nullptr},
        {"cc.Ripple3D.create(2, {width: 32, height: 24}, {x: 1}, 240, 4, 160)",
         "js_cocos2dx_Ripple3D_create : Error processing arguments", "js_cocos2dx_Ripple3D_create"},
        {"cc.PageTurn3D.create(1, 5)", "js_cocos2dx_PageTurn3D_create : Error processing arguments",
         "js_cocos2dx_PageTurn3D_create"},
        {"cc.Lens3D.create(1, size, {x: 1, y: 2}, 'wide')", "js_cocos2dx_Lens3D_create : Error processing arguments",
         "js_cocos2dx_Lens3D_create"},
        {"cc.Liquid.create(NaN, size, 1, 1)", "js_cocos2dx_Liquid_create : Error processing arguments",
         "js_cocos2dx_Liquid_create"},
        {"cc.Twirl.create(1, size, {x: 0, y: NaN}, 1, 1)", "js_cocos2dx_Twirl_create : Error processing arguments",
         "js_cocos2dx_Twirl_create"},
        {"cc.Shaky3D.create(1, size, 'x', true)", "js_cocos2dx_Shaky3D_create : Error processing arguments",
         "js_cocos2dx_Shaky3D_create"},
        {"cc.FadeOutTRTiles.create(1, 5)", "js_cocos2dx_FadeOutTRTiles_create : Error processing arguments",
         "js_cocos2dx_FadeOutTRTiles_create"},
        {"cc.FadeOutTRTiles.create(1)", "js_cocos2dx_FadeOutTRTiles_create : wrong number of arguments", nullptr},
        {"cc.FadeOutDownTiles.create(1, null)", "js_cocos2dx_FadeOutDownTiles_create : Error processing arguments",
         "js_cocos2dx_FadeOutDownTiles_create"},
        {"cc.ShakyTiles3D.create(1, size, 'x', 0)", "js_cocos2dx_ShakyTiles3D_create : Error processing arguments",
         "js_cocos2dx_ShakyTiles3D_create"},
        {"cc.ShatteredTiles3D.create(1, size, 2)", "js_cocos2dx_ShatteredTiles3D_create : wrong number of arguments",
         nullptr},
        {"cc.SplitCols.create(1, 'many')", "js_cocos2dx_SplitCols_create : Error processing arguments",
         "js_cocos2dx_SplitCols_create"},
        {"cc.SplitRows.create(1)", "js_cocos2dx_SplitRows_create : wrong number of arguments", nullptr},
        {"cc.WavesTiles3D.create(1, size, 2, {})", "js_cocos2dx_WavesTiles3D_create : Error processing arguments",
         "js_cocos2dx_WavesTiles3D_create"},
        // The overloaded create: a failed conversion reads as a count error.
        {"cc.TurnOffTiles.create(1, size, 'x')", "js_cocos2dx_TurnOffTiles_create : wrong number of arguments",
         nullptr},
        {"cc.TurnOffTiles.create(1, 5)", "js_cocos2dx_TurnOffTiles_create : wrong number of arguments", nullptr},
        {"cc.TurnOffTiles.create(1)", "js_cocos2dx_TurnOffTiles_create : wrong number of arguments", nullptr},
        // Instance methods: `this`, counts, conversions.
        {"cc.Twirl.prototype.getPosition.call({})", "js_cocos2dx_Twirl_getPosition : Invalid Native Object",
         "js_cocos2dx_Twirl_getPosition"},
        {"cc.Liquid.prototype.setAmplitude.call(cc.Waves.create(1, size, 1, 1, true, true), 1)",
         "js_cocos2dx_Liquid_setAmplitude : Invalid Native Object", "js_cocos2dx_Liquid_setAmplitude"},
        {"lens.setConcave()", "js_cocos2dx_Lens3D_setConcave : wrong number of arguments: 0, was expecting 1",
         nullptr},
        {"lens.setLensEffect('x')", "js_cocos2dx_Lens3D_setLensEffect : Error processing arguments",
         "js_cocos2dx_Lens3D_setLensEffect"},
        {"lens.setPosition({x: 1})", "js_cocos2dx_Lens3D_setPosition : Error processing arguments",
         "js_cocos2dx_Lens3D_setPosition"},
        {"liquid.setAmplitude('x')", "js_cocos2dx_Liquid_setAmplitude : Error processing arguments",
         "js_cocos2dx_Liquid_setAmplitude"},
        {"liquid.setAmplitudeRate()",
         "js_cocos2dx_Liquid_setAmplitudeRate : wrong number of arguments: 0, was expecting 1", nullptr},
        {"jump.getAmplitude(1)", "js_cocos2dx_JumpTiles3D_getAmplitude : wrong number of arguments: 1, was expecting 0",
         nullptr},
        {"liquid.initWithDuration(1, size, 2)",
         "js_cocos2dx_Liquid_initWithDuration : wrong number of arguments: 3, was expecting 4", nullptr},
        {"new cc.Ripple3D().initWithDuration(1, size, {x: 0, y: 0}, 1, 'x', 1)",
         "js_cocos2dx_Ripple3D_initWithDuration : Error processing arguments", "js_cocos2dx_Ripple3D_initWithDuration"},
        {"flip.initWithDuration(1, size)",
         "js_cocos2dx_FlipX3D_initWithDuration : wrong number of arguments: 2, was expecting 1", nullptr},
        {"new cc.FlipY3D().initWithSize(2, {width: 1, height: 1})",
         "js_cocos2dx_FlipX3D_initWithSize : Error processing arguments", "js_cocos2dx_FlipX3D_initWithSize"},
        {"new cc.SplitRows().initWithDuration(1, size)",
         "js_cocos2dx_SplitRows_initWithDuration : Error processing arguments", "js_cocos2dx_SplitRows_initWithDuration"},
        {"fade.testFunc(5, 0.5)", "js_cocos2dx_FadeOutTRTiles_testFunc : Error processing arguments",
         "js_cocos2dx_FadeOutTRTiles_testFunc"},
        {"fade.transformTile({x: 1, y: 1})",
         "js_cocos2dx_FadeOutTRTiles_transformTile : wrong number of arguments: 1, was expecting 2", nullptr},
        {"off.turnOnTile(5)", "js_cocos2dx_TurnOffTiles_turnOnTile : Error processing arguments",
         "js_cocos2dx_TurnOffTiles_turnOnTile"},
        {"shuffle.getDelta(null)", "js_cocos2dx_ShuffleTiles_getDelta : Error processing arguments",
         "js_cocos2dx_ShuffleTiles_getDelta"},
        // The natives that always fail, whatever they are given, after their
        // count check.
        {"shuffle.placeTile({x: 1, y: 1}, {})", "js_cocos2dx_ShuffleTiles_placeTile : Error processing arguments",
         "js_cocos2dx_ShuffleTiles_placeTile"},
        {"shuffle.placeTile({x: 1, y: 1})",
         "js_cocos2dx_ShuffleTiles_placeTile : wrong number of arguments: 1, was expecting 2", nullptr},
        {"shuffle.shuffle([1, 2], 2)", "js_cocos2dx_ShuffleTiles_shuffle : Error processing arguments",
         "js_cocos2dx_ShuffleTiles_shuffle"},
        {"shuffle.shuffle()", "js_cocos2dx_ShuffleTiles_shuffle : wrong number of arguments: 0, was expecting 2",
         nullptr},
        {"off.shuffle(null, 3)", "js_cocos2dx_TurnOffTiles_shuffle : Error processing arguments",
         "js_cocos2dx_TurnOffTiles_shuffle"},
        {"off.shuffle(1, 2, 3)", "js_cocos2dx_TurnOffTiles_shuffle : wrong number of arguments: 3, was expecting 2",
         nullptr},
        {"cc.ShuffleTiles.prototype.shuffle.call({}, 1, 2)", "js_cocos2dx_ShuffleTiles_shuffle : Invalid Native Object",
         "js_cocos2dx_ShuffleTiles_shuffle"},
        // Constructors.
        {"new cc.PageTurn3D()",
         "Constructor for the requested class is not available, please refer to the API reference.", nullptr},
    };
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

// The arguments the always-failing natives convert run before they fail:
// the point of placeTile (first) and the count of shuffle (second).
TEST_F(GridEffectBindingsTest, AlwaysFailingNativesConvertInOrder) {
    // The getters of p and the valueOf of c write into seen, so each result lists the conversions
    // in the order they ran. The first row defines p and c for the others and must stay first.
    // placeTile reads x, then y, and never the count. shuffle(p, c) yields a count alone, so its
    // first argument is not read, and off.shuffle(c, c) yields one count and not two.
    const char* const rows[][2] = {
        {"var seen = []; var p = {get x() { seen.push('x'); return 1; }, get y() { seen.push('y'); return 2; }};"
         "var c = {valueOf: function () { seen.push('count'); return 3; }};"
         "try { shuffle.placeTile(p, c); } catch (e) {} seen.join()",
         "x,y"},
        {"seen = []; try { shuffle.shuffle(p, c); } catch (e) {} seen.join()", "count"},
        {"seen = []; try { off.shuffle(c, c); } catch (e) {} seen.join()", "count"},
    };
    // The joined list is compared whole, so a missing, extra or reordered conversion fails the
    // row.
    for (const auto& row : rows) EXPECT_EQ(eval(row[0]), row[1]) << row[0];
}

TEST_F(GridEffectBindingsTest, ValuesReachTheEngineAndComeBack) {
    // Amplitudes pass through a 32-bit float, so 0.1 returns as the double nearest to that float,
    // 0.10000000149011612; even the string '0.1' converts first. Rows share script state and keep
    // their order: flip, fy and page are changed by one row and read by a later one. Setting q.x
    // to 50 alters only the returned copy, so the next getPosition still gives the 1 from SetUp.
    // The _ctor row deletes its hook before reading the result, otherwise the later new
    // cc.ShuffleTiles calls would run it too.
    const char* const rows[][2] = {
        // Floats come back widened.
        {"liquid.setAmplitude(0.1); liquid.getAmplitude()", "0.10000000149011612"},
        {"liquid.setAmplitudeRate(0.1); liquid.getAmplitudeRate()", "0.10000000149011612"},
        {"twirl.setAmplitude('0.1'); twirl.getAmplitude()", "0.10000000149011612"},
        {"jump.setAmplitudeRate(0.1); jump.getAmplitudeRate()", "0.10000000149011612"},
        {"lens.setLensEffect(0.1); lens.getLensEffect()", "0.10000000149011612"},
        {"cc.Waves3D.create(1, size, 2, 0.1).getAmplitude()", "0.10000000149011612"},
        {"cc.WavesTiles3D.create(1, size, 2, 0.1).getAmplitude()", "0.10000000149011612"},
        {"cc.Ripple3D.create(1, size, {x: 0, y: 0}, 9, 2, 0.1).getAmplitude()", "0.10000000149011612"},
        // Each class's own accessors: setting one effect's amplitude leaves another's.
        {"var w = cc.Waves.create(1, size, 1, 7, true, true); liquid.setAmplitude(3); w.getAmplitude()", "7"},
        // Positions: a new object each call, changed only through setPosition.
        {"var q = twirl.getPosition(); q.x = 50; [twirl.getPosition().x, q === twirl.getPosition()].join()",
         "1,false"},
        {"lens.setPosition({x: 5, y: 6}); JSON.stringify(lens.getPosition())", "{\"x\":5,\"y\":6}"},
        {"var r = cc.Ripple3D.create(1, size, {x: 3, y: 4}, 9, 2, 1); r.setPosition({x: 7, y: 8});"
         "JSON.stringify(r.getPosition())",
         "{\"x\":7,\"y\":8}"},
        // The grid size of a split is its count, truncated; its grid rides on getGrid.
        {"JSON.stringify(cc.SplitCols.create(1, 3.7).getGrid().getGridSize())", "{\"width\":3,\"height\":1}"},
        {"JSON.stringify(cc.SplitRows.create(1, 2.2).getGrid().getGridSize())", "{\"width\":1,\"height\":2}"},
        {"new cc.SplitRows().initWithDuration(1, 4)", "true"},
        // The flip's size comes first, its duration second; only one cell turns.
        {"[flip.initWithSize({width: 1, height: 1}, 2), flip.getDuration()].join()", "true,2"},
        {"flip.initWithSize({width: 15, height: 10}, 3)", "false"},
        {"[flip.initWithDuration(4), flip.getDuration()].join()", "true,4"},
        {"var fy = new cc.FlipY3D(); [fy.initWithDuration === flip.initWithDuration, fy.initWithDuration(5),"
         " fy.getDuration()].join()",
         "true,true,5"},
        {"cc.FlipY3D.create(2) instanceof cc.FlipY3D", "true"},
        // PageTurn3D: made only by create, or bare while initializing; its
        // initWithDuration is cc.GridAction's.
        {"var page = cc.PageTurn3D.create(1, {width: 15, height: 10}); page instanceof cc.PageTurn3D", "true"},
        {"page.initWithDuration === cc.GridAction.prototype.initWithDuration", "true"},
        {"[page.initWithDuration(3, {width: 2, height: 2}), page.getDuration()].join()", "true,3"},
        {"initializing = true; var bare = new cc.PageTurn3D(); initializing = false;"
         "[bare instanceof cc.PageTurn3D, (function () { try { bare.getDuration(); } catch (e) { return e.message; } })()]"
         ".join()",
         "true,js_cocos2dx_FiniteTimeAction_getDuration : Invalid Native Object"},
        // new runs "_ctor" with its arguments, also where there is no "ctor".
        {"cc.ShuffleTiles.prototype._ctor = function (a, b) { this.got = [a, b].join(); };"
         "var s = new cc.ShuffleTiles(1, 2); delete cc.ShuffleTiles.prototype._ctor; s.got",
         "1,2"},
        {"new cc.Lens3D().initWithDuration(1, size, {x: 0, y: 0}, 3)", "true"},
        {"new cc.ShuffleTiles().initWithDuration(1, size, 3)", "true"},
        {"new cc.JumpTiles3D().initWithDuration(1, size, 3, 2)", "true"},
        {"new cc.ShakyTiles3D().initWithDuration(1, size, 3, 'yes')", "true"},
        {"new cc.FadeOutUpTiles().initWithDuration(1, size)", "true"},
        // getDelta: a new plain object each call.
        {"var d = shuffle.getDelta({width: 1, height: 1}); [Object.keys(d).join(), d === shuffle.getDelta({width: 1,"
         " height: 1}), Object.getPrototypeOf(d) === Object.prototype].join()",
         "width,height,false,true"},
        // The TurnOffTiles overloads: three arguments first, then two.
        {"cc.TurnOffTiles.create(1, size, 9) instanceof cc.TurnOffTiles", "true"},
        {"cc.TurnOffTiles.create(1, size) instanceof cc.TurnOffTiles", "true"},
    };
    // eval returns text, so booleans and numbers are compared as JavaScript prints them, and the
    // script itself serves as the failure message.
    for (const auto& row : rows) EXPECT_EQ(eval(row[0]), row[1]) << row[0];
}

// What each class publishes: its prototype's own functions in table order,
// "ctor" and extend where it has them.
TEST_F(GridEffectBindingsTest, PrototypesHoldTheirTablesInOrder) {
    // Each expected string has three parts split by semicolons: the prototype's own keys, the
    // class's own keys without extend, and the word extend if the class has it. Lens3D has none,
    // so its string ends in a bare semicolon. Inherited functions are absent: FlipY3D lists only
    // __nativeObj and ctor, although initWithSize works on it through FlipX3D.
    const char* const rows[][2] = {
        {"FlipX3D", "__nativeObj,initWithSize,initWithDuration,ctor;create;extend"},
        {"FlipY3D", "__nativeObj,ctor;create;extend"},
        {"Lens3D", "__nativeObj,setConcave,initWithDuration,setLensEffect,getLensEffect,setPosition,getPosition;create;"},
        {"Liquid", "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitude,getAmplitudeRate,setAmplitude;create;"},
        {"Ripple3D",
         "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitudeRate,setAmplitude,getAmplitude,setPosition,"
         "getPosition;create;"},
        {"Shaky3D", "__nativeObj,initWithDuration;create;"},
        {"Twirl",
         "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitudeRate,setAmplitude,getAmplitude,setPosition,"
         "getPosition;create;"},
        {"Waves3D", "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitude,getAmplitudeRate,setAmplitude;create;"},
        {"Waves", "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitude,getAmplitudeRate,setAmplitude;create;"},
        {"PageTurn3D", "__nativeObj;create;"},
        {"FadeOutTRTiles", "__nativeObj,turnOnTile,turnOffTile,transformTile,testFunc,ctor;create;extend"},
        {"FadeOutBLTiles", "__nativeObj,ctor;create;extend"},
        {"FadeOutUpTiles", "__nativeObj,ctor;create;extend"},
        {"FadeOutDownTiles", "__nativeObj,ctor;create;extend"},
        {"JumpTiles3D",
         "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitude,getAmplitudeRate,setAmplitude,ctor;create;extend"},
        {"WavesTiles3D",
         "__nativeObj,setAmplitudeRate,initWithDuration,getAmplitude,getAmplitudeRate,setAmplitude;create;"},
        {"ShakyTiles3D", "__nativeObj,initWithDuration;create;"},
        {"ShatteredTiles3D", "__nativeObj,initWithDuration;create;"},
        {"ShuffleTiles", "__nativeObj,placeTile,shuffle,initWithDuration,getDelta;create;"},
        {"TurnOffTiles", "__nativeObj,turnOnTile,turnOffTile,shuffle,initWithDuration;create;"},
        {"SplitCols", "__nativeObj,initWithDuration;create;"},
        {"SplitRows", "__nativeObj,initWithDuration;create;"},
    };
    for (const auto& row : rows) {
        const std::string c = std::string("cc.") + row[0];
        // Object.keys gives own enumerable keys in the order they were added, so registering the
        // same functions in another order fails the row. extend is filtered out and then asked for
        // with hasOwnProperty, which gives the same answer whether or not it is enumerable.
        EXPECT_EQ(eval("[Object.keys(" + c + ".prototype).join(), Object.keys(" + c + ").filter(function (k) {" +
                       " return k != 'extend'; }).join(), " + c + ".hasOwnProperty('extend') ? 'extend' : ''].join(';')"),
                  row[1])
            << row[0];
    }
    // The parents: each effect answers the grid action functions.
    EXPECT_EQ(eval("[cc.FlipY3D.prototype instanceof cc.FlipX3D, cc.FadeOutDownTiles.prototype instanceof "
                   "cc.FadeOutUpTiles, cc.FadeOutBLTiles.prototype instanceof cc.FadeOutTRTiles, "
                   "cc.Waves.prototype instanceof cc.Grid3DAction, cc.SplitRows.prototype instanceof "
                   "cc.TiledGrid3DAction].join()"),
              "true,true,true,true,true");
}

// testFunc and transformTile are bound once, on FadeOutTRTiles, and reach
// each subclass's own: each fades along its own direction.
TEST_F(GridEffectBindingsTest, FadeOutTestFuncIsEachSubclasssOwn) {
    // Each result is for tile (2, 1) of a 4 by 4 grid at time 0.5. Half of the grid is 2 by 2, so
    // the diagonal front sums to 4 and the tile to 3: 3/4 to the sixth is about 0.178, and its
    // inverse about 5.619. By rows, the tile's 1 stands against 2, giving about 0.016 or exactly
    // 64.
    const char* const rows[][2] = {
        {"FadeOutTRTiles", "0.178"},    // (3 / 4)^6: the diagonal front, from the bottom-left
        {"FadeOutBLTiles", "5.619"},    // (4 / 3)^6: the same front, from the top-right
        {"FadeOutUpTiles", "0.016"},    // (1 / 2)^6: by rows, rising
        {"FadeOutDownTiles", "64"},     // (2 / 1)^6: by rows, sinking
    };
    for (const auto& row : rows) {
        const std::string c = std::string("cc.") + row[0];
        // The function is taken from FadeOutTRTiles and called on an instance of each class, so a
        // differing result can only come from the instance's own override. Rounding to three
        // decimals keeps float noise out of the text.
        EXPECT_EQ(eval("Math.round(cc.FadeOutTRTiles.prototype.testFunc.call(" + c +
                       ".create(1, {width: 4, height: 4}), {width: 2, height: 1}, 0.5) * 1000) / 1000"),
                  row[1])
            << row[0];
    }
    // Ends of the time: whole at the start, gone at the end where the front
    // has passed.
    EXPECT_EQ(eval("[fade.testFunc({width: 2, height: 1}, 0), cc.FadeOutBLTiles.create(1, size).testFunc("
                   "{width: 2, height: 1}, 1)].join()"),
              "1,0");

    // transformTile: the TR form shrinks a tile both ways, the Up form in
    // height only.
    eval("var up = cc.FadeOutUpTiles.create(1, {width: 2, height: 2}); up.retain(); g.runAction(up);"
         "var tr = cc.FadeOutTRTiles.create(1, {width: 2, height: 2}); tr.retain();");
    // The cast gives null both for no grid and for one of another kind, and the assertion then
    // stops the test before the pointer is used.
    auto* grid = dynamic_cast<TiledGrid3D*>(gridNode()->getGrid());
    ASSERT_NE(grid, nullptr);
    // Taken by value, so it outlives this grid and can be compared with the second effect's tile
    // too; both grids are 2 by 2.
    const Quad3 whole = grid->getOriginalTile(Vec2(1, 1));
    eval("up.transformTile({x: 1, y: 1}, 0.5)");
    // getTile must be called again after the transform, because the earlier quad is a copy that
    // does not follow the grid.
    Quad3 tile = grid->getTile(Vec2(1, 1));
    // The Up form leaves the left edge where it was and raises the bottom edge, so only y grows.
    EXPECT_FLOAT_EQ(tile.bl.x, whole.bl.x);
    EXPECT_GT(tile.bl.y, whole.bl.y);
    eval("g.stopAllActions(); g.runAction(tr); tr.transformTile({x: 1, y: 1}, 0.5)");
    // Stopping up and running tr gives the node another grid, so the old pointer must not be used
    // again.
    grid = dynamic_cast<TiledGrid3D*>(gridNode()->getGrid());
    ASSERT_NE(grid, nullptr);
    tile = grid->getTile(Vec2(1, 1));
    EXPECT_GT(tile.bl.x, whole.bl.x);
    EXPECT_GT(tile.bl.y, whole.bl.y);
    // Both effects were retained by the script above, so they are stopped first and then released
    // by hand.
    eval("g.stopAllActions(); up.release(); tr.release();");
}

// Flags never fail, and counts and integers arrive truncated: seen in the
// vertices an effect moves.
TEST_F(GridEffectBindingsTest, FlagsAndTruncatedCountsReachTheEffect) {
    // Waves3D at a quarter of its time: one whole wave puts the corner at
    // the top of its swing; 1.9 waves would not.
    eval("var waves = cc.Waves3D.create(4, {width: 2, height: 2}, 1.9, 10); g.runAction(waves);");
    // An interval action spends its first update on starting its clock at zero, whatever the step.
    // This zero step uses that up, so the next second counts in full: 1 of 4 seconds, or time
    // 0.25.
    advance(0);
    advance(1);
    auto* grid = dynamic_cast<Grid3D*>(gridNode()->getGrid());
    ASSERT_NE(grid, nullptr);
    // With the count cut to 1, the corner's phase is a quarter turn and its height the full
    // amplitude of 10. With 1.9 waves it would be 0.95 of a half turn, and the height only about
    // 1.56.
    EXPECT_NEAR(grid->getVertex(Vec2(0, 0)).z, 10.0f, 1e-3f);
    eval("g.stopAllActions()");

    // Shaky3D with a range under one moves nothing; its flag is a boolean
    // of any value.
    struct ShakeRow {
        // The script text for the last two arguments, the range and the flag, pasted in after the
        // grid size.
        const char* args;
        bool moves;
    };
    // Truncation goes towards zero, so 0.9 and -0.9 both become 0 and nothing moves, while 3.5
    // becomes 3. The negative range -3 still moves vertices. The flags are strings, numbers, null
    // and undefined to show that none of them is refused.
    const ShakeRow shakes[] = {{"0.9, 'yes'", false}, {"-0.9, 0", false}, {"3.5, null", true}, {"-3, undefined", true}};
    for (const ShakeRow& row : shakes) {
        eval(std::string("var shaky = cc.Shaky3D.create(1, {width: 4, height: 4}, ") + row.args + "); g.runAction(shaky);");
        // One zero step is enough, since the effect already displaces its vertices in its first
        // update.
        advance(0);
        // The previous round stopped its effect, so the grid is fetched anew for this one.
        grid = dynamic_cast<Grid3D*>(gridNode()->getGrid());
        ASSERT_NE(grid, nullptr) << row.args;
        bool moved = false;
        // Looks at the nine inner vertices of the 4 by 4 grid and accepts movement in any of them,
        // because a random shift may come out as zero for a single vertex.
        for (int x = 1; x < 4; ++x)
            for (int y = 1; y < 4; ++y)
                moved = moved || !(grid->getVertex(Vec2(x, y)) == grid->getOriginalVertex(Vec2(x, y)));
        EXPECT_EQ(moved, row.moves) << row.args;
        eval("g.stopAllActions()");
    }

    // Waves' two flags, in order: horizontal moves y, vertical moves x.
    struct WavesRow {
        // Script text for the horizontal and the vertical flag, in that order.
        const char* flags;
        bool movesX;
        bool movesY;
    };
    // The second row turns horizontal off with 0 and vertical on with 'v', so only x may move. The
    // first row does the opposite with real booleans. Swapped flags would fail both.
    const WavesRow waveRows[] = {{"true, false", false, true}, {"0, 'v'", true, false}, {"'', null", false, false}};
    for (const WavesRow& row : waveRows) {
        eval(std::string("var wv = cc.Waves.create(4, {width: 2, height: 2}, 1, 10, ") + row.flags + "); g.runAction(wv);");
        advance(0);
        // Brings the four-second effect to time 0.25, where a wave that is switched on has left
        // its rest position.
        advance(1);
        grid = dynamic_cast<Grid3D*>(gridNode()->getGrid());
        ASSERT_NE(grid, nullptr) << row.flags;
        // Vertex (1, 1) is the centre of the 2 by 2 grid. The comparison is exact because a flag
        // that is off must leave its coordinate untouched, not merely close.
        const Vec3 now = grid->getVertex(Vec2(1, 1)), was = grid->getOriginalVertex(Vec2(1, 1));
        EXPECT_EQ(now.x != was.x, row.movesX) << row.flags;
        EXPECT_EQ(now.y != was.y, row.movesY) << row.flags;
        eval("g.stopAllActions()");
    }
}

// A grid node running an effect holds a grid of the effect's size and kind
// while it runs, and none once it is done, unless the grid is to be reused.
TEST_F(GridEffectBindingsTest, GridNodeHoldsTheEffectsGridWhileItRuns) {
    // An effect of one second and the grid size it must bring, in the form JSON.stringify prints.
    struct Row {
        const char* effect;
        const char* size;
    };
    // Two rows have no size argument to copy: SplitCols turns its count of 3 into 3 by 1, and
    // FlipY3D uses a single cell. All last one second, which the steps below count on.
    const Row rows[] = {
        {"cc.Waves3D.create(1, {width: 5, height: 3}, 2, 4)", "{\"width\":5,\"height\":3}"},
        {"cc.ShuffleTiles.create(1, {width: 4, height: 2}, 3)", "{\"width\":4,\"height\":2}"},
        {"cc.SplitCols.create(1, 3)", "{\"width\":3,\"height\":1}"},
        {"cc.FlipY3D.create(1)", "{\"width\":1,\"height\":1}"},
        {"cc.PageTurn3D.create(1, {width: 6, height: 6})", "{\"width\":6,\"height\":6}"},
    };
    for (const Row& row : rows) {
        eval(std::string("var e = ") + row.effect + "; g.runAction(e);");
        // Checked before any update, so the grid must be in place as soon as runAction returns.
        EXPECT_EQ(eval("JSON.stringify(g.getGrid().getGridSize())"), row.size) << row.effect;
        // While the effect runs on a grid node, its getGrid hands out the very grid the node
        // holds, so identity is compared and not only size.
        EXPECT_EQ(eval("[g.getGrid().isActive(), e.getGrid() === g.getGrid(), "
                       "JSON.stringify(e.getGrid().getGridRect()) === JSON.stringify(g.getGrid().getGridRect())].join()"),
                  "true,true,true")
            << row.effect;
        advance(0);
        // Half of the second has passed, so the effect is under way and its grid must still be
        // there.
        advance(0.5);
        EXPECT_EQ(eval("g.getGrid() !== null && !e.isDone()"), "true") << row.effect;
        // The steps add up to 1.1 seconds, safely past the end, so the action finishes and is
        // removed in this update.
        advance(0.6);
        // join writes null as nothing, so ",0" means no grid and no running action.
        EXPECT_EQ(eval("[g.getGrid(), g.getNumberOfRunningActions()].join()"), ",0") << row.effect;
    }
    EXPECT_EQ(eval("g.runAction(cc.Waves3D.create(1, size, 2, 4)); g.getGrid() instanceof cc.Grid3D"), "true");
    EXPECT_EQ(eval("g.stopAllActions(); g.runAction(cc.JumpTiles3D.create(1, size, 2, 4));"
                   "g.getGrid() instanceof cc.TiledGrid3D"),
              "true");
    eval("g.stopAllActions()");

    // A grid whose reuse count is positive stays, and the next effect of its
    // kind and size draws through it, using one reuse up.
    eval("var first = cc.Waves3D.create(1, size, 2, 4); g.runAction(first); var kept = g.getGrid();");
    // Starts the clock of the first effect; the half second that follows leaves it running while
    // the reuse count is set.
    advance(0);
    advance(0.5);
    // The count has to be set before the effect ends, because the end is when the node would
    // otherwise drop the grid.
    eval("kept.setReuseGrid(1)");
    advance(0.6);
    // The first effect is over after 1.1 seconds, yet the node keeps the same grid, still active,
    // because one reuse is left.
    EXPECT_EQ(eval("[g.getGrid() === kept, kept.isActive()].join()"), "true,true");
    eval("var second = cc.Ripple3D.create(1, size, {x: 0, y: 0}, 50, 2, 4); g.runAction(second);");
    // Ripple3D has the same size and also uses a Grid3D, so it takes over the kept grid, and the
    // count falls from 1 to 0.
    EXPECT_EQ(eval("[g.getGrid() === kept, kept.getReuseGrid()].join()"), "true,0");
    advance(0);
    advance(1.1);
    // With no reuse left, the end of the second effect removes the grid as usual.
    EXPECT_EQ(eval("g.getGrid()"), "null");

    // On another target an effect only runs its time.
    EXPECT_EQ(eval("var plain = new cc.Node(); plain.retain(); plain.onEnter(); var w3 = cc.Waves3D.create(1, size, 2,"
                   " 4); plain.runAction(w3); w3.getGrid() !== null && w3.getGrid() !== w3.getGrid()"),
              "true");
    // The plain node has entered, so its actions are not paused and the same two steps carry the
    // effect past its one second. Its getGrid builds a new grid for each call here, as there is no
    // node to hold one.
    advance(0);
    advance(1.1);
    EXPECT_EQ(eval("[w3.isDone(), plain.getNumberOfRunningActions()].join()"), "true,0");
    // The node was retained by the script, so it has to leave and be released here; TearDown knows
    // only about g.
    eval("plain.onExit(); plain.release();");
}

// Sizes the grids refuse make every create null and every initialiser
// false; tile positions and counts beyond the grid do nothing and read
// nothing beyond it.
TEST_F(GridEffectBindingsTest, HostileSizesPositionsAndCountsFailOrDoNothing) {
    // These cover a value that is no number, a negative side, a side of 2^31 that exceeds a signed
    // 32-bit integer, an empty grid and infinity. The last has ordinary sides of 300 but 90,000
    // cells, so checking each side alone would let it through.
    const char* const sizes[] = {
        "{width: NaN, height: 4}", "{width: -1, height: 4}",     "{width: 4, height: 2147483648}",
        "{width: 0, height: 0}",   "{width: Infinity, height: 1}", "{width: 300, height: 300}",
    };
    // The @ marks where a size is pasted in. TurnOffTiles appears twice because its overloads with
    // and without a seed build their effect separately.
    const char* const creates[] = {
        "cc.Waves3D.create(1, @, 2, 3)",
        "cc.Lens3D.create(1, @, {x: 0, y: 0}, 3)",
        "cc.Liquid.create(1, @, 2, 3)",
        "cc.Ripple3D.create(1, @, {x: 0, y: 0}, 3, 2, 3)",
        "cc.Shaky3D.create(1, @, 2, true)",
        "cc.Twirl.create(1, @, {x: 0, y: 0}, 2, 3)",
        "cc.Waves.create(1, @, 2, 3, true, true)",
        "cc.PageTurn3D.create(1, @)",
        "cc.FadeOutTRTiles.create(1, @)",
        "cc.FadeOutBLTiles.create(1, @)",
        "cc.FadeOutUpTiles.create(1, @)",
        "cc.FadeOutDownTiles.create(1, @)",
        "cc.JumpTiles3D.create(1, @, 2, 3)",
        "cc.WavesTiles3D.create(1, @, 2, 3)",
        "cc.ShakyTiles3D.create(1, @, 2, true)",
        "cc.ShatteredTiles3D.create(1, @, 2, true)",
        "cc.ShuffleTiles.create(1, @, 2)",
        "cc.TurnOffTiles.create(1, @, 2)",
        "cc.TurnOffTiles.create(1, @)",
    };
    // Each size meets each create, 6 by 19, or 114 calls. The expected text is null, so an
    // exception would fail the row as well.
    for (const char* size : sizes)
        for (const char* create : creates) {
            std::string call = create;
            // A template must contain the @: without it find returns npos, and replace throws
            // out_of_range.
            call.replace(call.find('@'), 1, size);
            EXPECT_EQ(eval(call), "null") << call;
        }
    // Here the bad value comes from a split count, which becomes one side of the grid, or goes to
    // an initialiser on an object that already exists. A count of 70000 is an ordinary integer and
    // is still refused.
    const char* const refused[] = {
        "cc.SplitCols.create(1, 0)",
        "cc.SplitCols.create(1, -1)",  // 2^32 - 1 columns
        "cc.SplitRows.create(1, 2147483648)",
        "flip.initWithSize({width: NaN, height: 1}, 1)",
        "new cc.Waves3D().initWithDuration(1, {width: -1, height: 2}, 1, 1)",
        "new cc.ShuffleTiles().initWithDuration(1, {width: 2147483648, height: 1}, 1)",
        "new cc.SplitRows().initWithDuration(1, 70000)",
        "cc.GridAction.prototype.initWithDuration.call(new cc.Lens3D(), 1, {width: NaN, height: NaN})",
    };
    for (const char* call : refused) {
        // The table mixes both kinds of call, so either answer is accepted: null from a create,
        // false from an initialiser.
        const std::string result = eval(call);
        EXPECT_TRUE(result == "null" || result == "false") << call << ": " << result;
    }

    // Tile positions beyond a running grid: nothing moves, and what is read
    // outside it is zero.
    eval("var t = cc.FadeOutTRTiles.create(1, size); g.runAction(t); var o = cc.TurnOffTiles.create(1, size, 3);");
    // The grid belongs to t, which runs on g. o is created but never run, so calling it also
    // covers an effect that has no target.
    auto* grid = dynamic_cast<TiledGrid3D*>(gridNode()->getGrid());
    ASSERT_NE(grid, nullptr);
    // Each text starts with the x value and carries its own y. The 4 by 4 grid has positions 0 to
    // 3, so 4 is the first one outside on either axis; the others lie beyond the 32-bit integers,
    // are negative or are not a number.
    const char* const positions[] = {"NaN, y: 1", "-1, y: 0", "2147483648, y: 0", "4, y: 0", "0, y: 4", "1e30, y: 1e30",
                                     "-2147483649, y: -1"};
    for (const char* position : positions) {
        const std::string p = std::string("{x: ") + position + "}";
        // Builds the same position as a size. "4, y: 0" first gives {width: 4, y: 0}, and
        // replacing "y:" makes it {width: 4, height: 0}.
        const std::string s = std::string("{width: ") + position + "}";
        std::string sized = s;
        sized.replace(sized.find("y:"), 2, "height:");
        // A point with NaN is refused by its conversion; the rest reach the
        // effects.
        testing::internal::CaptureStdout();
        // Covers the three point functions of t, the tile function of the idle o, and testFunc,
        // which takes a size. Output is captured because a refused NaN also writes to the log.
        for (const std::string& call : {"t.turnOffTile(" + p + ")", "t.transformTile(" + p + ", 0.5)",
                                        "t.turnOnTile(" + p + ")", "o.turnOffTile(" + p + ")",
                                        "t.testFunc(" + sized + ", 0.5)"}) {
            const std::string result = eval(call);
            // rfind with position 0 tests for a prefix. An exception is accepted only where the
            // position starts with NaN; any other position must go through quietly, though its
            // effect is nil.
            EXPECT_TRUE(result.rfind("<exception", 0) != 0 || std::string(position).rfind("NaN", 0) == 0)
                << call << ": " << result;
        }
        // The log text is thrown away, but the capture must be closed in every round, since gtest
        // does not allow a second one while the first is open.
        testing::internal::GetCapturedStdout();
        // Unlike the point conversion, this size conversion lets NaN through, so the effect itself
        // has to answer with zero for what lies outside its grid.
        EXPECT_EQ(eval("JSON.stringify(shuffle.getDelta(" + sized + "))"), "{\"width\":0,\"height\":0}") << position;
    }
    // Runs after all positions and compares all 16 tiles, so a write that wrapped round or was
    // clamped to an edge tile would show.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(grid->getTile(Vec2(x, y)), grid->getOriginalTile(Vec2(x, y))) << x << "," << y;
    // And inside it they do act.
    eval("t.turnOffTile({x: 1, y: 2})");
    // The control for the checks above: turning off a tile inside the grid collapses it to a quad
    // of zeros, so the untouched tiles were not due to calls that never act.
    EXPECT_EQ(grid->getTile(Vec2(1, 2)), Quad3());
    eval("g.stopAllActions()");

    // Counts that index nothing run clean at any size.
    eval("[cc.JumpTiles3D.create(1, size, 4294967295, 1e38), cc.Shaky3D.create(1, size, -2147483648, true),"
         " cc.ShakyTiles3D.create(1, size, 2147483647, true), cc.ShatteredTiles3D.create(1, size, -2147483648, true),"
         " cc.Liquid.create(1, size, 4294967295, 3), cc.Twirl.create(1, size, {x: 1e30, y: -1e30}, 4294967295, 1e30),"
         " cc.Ripple3D.create(1, size, {x: 0, y: 0}, 0, 4294967295, 3), cc.Lens3D.create(1, size, {x: 0, y: 0}, -5)]"
         ".forEach(function (e) { g.runAction(e); cc.director.getActionManager().update(0);"
         " cc.director.getActionManager().update(0.5); g.stopAllActions(); })");
    // Each of the eight effects was run, stepped twice and stopped in turn, so a grid left here
    // would mean that stopping did not clean up.
    EXPECT_EQ(eval("g.getGrid()"), "null");
}

}  // namespace
