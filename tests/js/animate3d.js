// gc-each-frame-too
// A clip that does not load says why in one line:
// expect-stdout: cocos2d: cannot load the animation "hero.clips": it holds no clip named "run"
// expect-stdout: cocos2d: cannot load the animation "broken.clips": the first clip: its duration is not a positive number
// A broken later clip loads nothing of its file, whichever clip is asked for:
// expect-stdout: cocos2d: cannot load the animation "later.clips": the clip "bad": its duration is not a positive number
// 3D animation: jsb.Animate3D and jsb.Animation3D, their tables, the
// overloads of create and init over counts and values, createWithFrames
// and its default frame rate, the shared transition time, clips from a
// clip file, and an Animate3D run on a sprite.

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    }).sort().join();
}

var wave = jsb.Animation3D.create("hero.clips", "wave");
var node = new cc.Node();

test("the method tables of Animate3D and Animation3D", function () {
    assertEq(ownFunctions(jsb.Animate3D.prototype), [
        "setKeyFrameUserInfo", "getSpeed", "setQuality", "setWeight", "removeFromMap", "initWithFrames",
        "getOriginInterval", "setSpeed", "init", "setOriginInterval", "getWeight", "getQuality"].sort().join());
    assertEq(ownFunctions(jsb.Animate3D), ["create", "getTransitionTime", "createWithFrames", "setTransitionTime"].sort().join());
    assertEq(ownFunctions(jsb.Animation3D.prototype), ["initWithFile", "init", "getBoneCurveByName", "getDuration"].sort().join());
    assertEq(ownFunctions(jsb.Animation3D), "create");
    assertEq(jsb.Animate3D.createWithFrames.length, 3);
    assertEq(jsb.Animate3D.prototype.init.length, 1);
});

test("Animation3D.create with one and two strings, getDuration, and what never works", function () {
    assert(wave instanceof jsb.Animation3D);
    assertEq(wave.getDuration(), 2);
    // The cache gives the same object for the same file and name.
    assert(jsb.Animation3D.create("hero.clips", "wave") === wave);
    // One string: the file's first clip.
    assertEq(jsb.Animation3D.create("hero.clips").getDuration(), 2);
    assertEq(jsb.Animation3D.create("hero.clips", "short").getDuration(), 0.5);
    assertEq(jsb.Animation3D.create("hero.clips", "run"), null);
    assertEq(jsb.Animation3D.create("broken.clips"), null);
    assertEq(jsb.Animation3D.create("later.clips"), null);
    assertEq(jsb.Animation3D.create("later.clips", "ok"), null);
    var clip = new jsb.Animation3D();
    assertEq(clip.getDuration(), 0);
    assertEq(clip.initWithFile("hero.clips", "short"), true);
    assertEq(clip.getDuration(), 0.5);
    // The clip has a curve for "root", but curves have no script class.
    assertEq(wave.getBoneCurveByName("root"), null);
    assertAllThrow([
        [function () { jsb.Animation3D.create(); }, "js_cocos2dx_3d_Animation3D_create : wrong number of arguments"],
        [function () { jsb.Animation3D.create("a", "b", "c"); }, "js_cocos2dx_3d_Animation3D_create : wrong number of arguments"],
        [function () { wave.init({}); }, "js_cocos2dx_3d_Animation3D_init : Error processing arguments"],
        [function () { wave.init(null); }, "js_cocos2dx_3d_Animation3D_init : Error processing arguments"],
        [function () { wave.init(); }, "js_cocos2dx_3d_Animation3D_init : wrong number of arguments: 0, was expecting 1"],
        [function () { wave.initWithFile("hero.clips"); },
         "js_cocos2dx_3d_Animation3D_initWithFile : wrong number of arguments: 1, was expecting 2"],
    ]);
    assertEq(wave.getDuration(), 2);
});

// create (static) and init (on a new action) share their overloads: three
// arguments (clip, from, duration) or one (clip). A row gives the
// arguments and what follows: the action's duration, null (false for init)
// or the message after the native's name.
var OVERLOAD_ROWS = [
    [[wave], 2],
    [[wave, 0.5, 1], 1],
    [[wave, 1.5, 5], 0.5],                 // cut at the clip's end
    [[wave, 3, 1], null],                  // starts past the end
    [[null], null],
    [[null, 0, 1], null],
    [[wave, "x", 1], " : wrong number of arguments"],
    [[wave, 0, NaN], " : wrong number of arguments"],
    [[5], " : wrong number of arguments"],
    [[node], " : wrong number of arguments"],  // a paired object of another class
    [[{}], "Invalid Native Object"],
    [[{}, 0, 1], "Invalid Native Object"],
    [[], " : wrong number of arguments"],
    [[wave, 1], " : wrong number of arguments"],
    [[wave, 0, 1, 2], " : wrong number of arguments"],
];

test("Animate3D.create over counts and values", function () {
    OVERLOAD_ROWS.forEach(function (row, i) {
        var call = function () { return jsb.Animate3D.create.apply(null, row[0]); };
        if (typeof row[1] === "string") {
            var expected = row[1].charAt(0) === " " ? "js_cocos2dx_3d_Animate3D_create" + row[1] : row[1];
            assertThrows(call, expected, "row " + i);
        } else if (row[1] === null) {
            assertEq(call(), null, "row " + i);
        } else {
            var action = call();
            assert(action instanceof jsb.Animate3D, "row " + i);
            assertEq(action.getDuration(), row[1], "row " + i);
        }
    });
});

test("Animate3D.prototype.init over counts and values", function () {
    OVERLOAD_ROWS.forEach(function (row, i) {
        var action = new jsb.Animate3D();
        var call = function () { return action.init.apply(action, row[0]); };
        if (typeof row[1] === "string") {
            var expected = row[1].charAt(0) === " " ? "js_cocos2dx_3d_Animate3D_init" + row[1] : row[1];
            assertThrows(call, expected, "row " + i);
        } else {
            assertEq(call(), row[1] !== null, "row " + i);
            if (row[1] !== null) assertEq(action.getDuration(), row[1], "row " + i);
        }
    });
    assertThrows(function () { jsb.Animate3D.prototype.init.call(node, wave); },
                 "js_cocos2dx_3d_Animate3D_init : Invalid Native Object");
});

// The frame rate the engine receives shows in the action's duration and
// origin interval: frames over rate.
test("createWithFrames: three arguments take 30 frames a second, a fourth its own", function () {
    [[[wave, 15, 45], 1], [[wave, 15, 45, 60], 0.5], [[wave, 0, 30, 15], 2]].forEach(function (row, i) {
        var action = jsb.Animate3D.createWithFrames.apply(null, row[0]);
        assertEq(action.getDuration(), row[1], "row " + i);
        assertEq(action.getOriginInterval(), row[1], "row " + i);
    });
    assertEq(jsb.Animate3D.createWithFrames(null, 0, 30), null);
    assertEq(jsb.Animate3D.createWithFrames(wave, 30, 15), null);
    assertEq(jsb.Animate3D.createWithFrames(wave, 0, 30, 0), null);
    var name = "js_cocos2dx_3d_Animate3D_createWithFrames";
    assertAllThrow([
        [function () { jsb.Animate3D.createWithFrames(wave, 0); }, name + " : wrong number of arguments"],
        [function () { jsb.Animate3D.createWithFrames(wave, 0, 30, 30, 1); }, name + " : wrong number of arguments"],
        [function () { jsb.Animate3D.createWithFrames(5, 0, 30); }, name + " : Error processing arguments"],
        [function () { jsb.Animate3D.createWithFrames(node, 0, 30); }, name + " : Error processing arguments"],
        [function () { jsb.Animate3D.createWithFrames(wave, 0, 30, NaN); }, name + " : Error processing arguments"],
        [function () { jsb.Animate3D.createWithFrames({}, 0, 30); }, "Invalid Native Object"],
    ]);
});

test("initWithFrames takes four arguments, no fewer and no more", function () {
    var action = new jsb.Animate3D();
    assertEq(action.initWithFrames(wave, 0, 30, 30), true);
    assertEq(action.getDuration(), 1);
    assertEq(action.initWithFrames(null, 0, 30, 30), false);
    var name = "js_cocos2dx_3d_Animate3D_initWithFrames";
    assertAllThrow([
        [function () { action.initWithFrames(wave, 0, 30); }, name + " : wrong number of arguments: 3, was expecting 4"],
        [function () { action.initWithFrames(wave, 0, 30, 30, 1); }, name + " : wrong number of arguments: 5, was expecting 4"],
        [function () { action.initWithFrames(5, 0, 30, 30); }, name + " : Error processing arguments"],
    ]);
});

test("the transition time: 0.2 is kept as a float, -1 is ignored", function () {
    jsb.Animate3D.setTransitionTime(0.2);
    assertEq(jsb.Animate3D.getTransitionTime(), Math.fround(0.2));
    assertEq(jsb.Animate3D.setTransitionTime(-1), undefined);
    assertEq(jsb.Animate3D.getTransitionTime(), Math.fround(0.2));
    assertAllThrow([
        [function () { jsb.Animate3D.getTransitionTime(1); },
         "js_cocos2dx_3d_Animate3D_getTransitionTime : wrong number of arguments"],
        [function () { jsb.Animate3D.setTransitionTime("x"); },
         "js_cocos2dx_3d_Animate3D_setTransitionTime : Error processing arguments"],
    ]);
});

test("speed, weight, quality, origin interval and key-frame user info", function () {
    var action = jsb.Animate3D.create(wave);
    assertEq(action.getSpeed(), 1);
    action.setSpeed(-4);
    assertEq(action.getSpeed(), -4);
    assertEq(action.getDuration(), 0.5);
    action.setSpeed(0);  // ignored
    assertEq(action.getSpeed(), -4);
    action.setOriginInterval(1);
    assertEq(action.getOriginInterval(), 1);
    assertEq(action.getDuration(), 0.25);
    assertEq(action.getWeight(), 1);
    action.setWeight(0.5);
    assertEq(action.getWeight(), 0.5);
    assertEq(action.getQuality(), cc.Configuration.getInstance().getAnimate3DQuality());
    action.setQuality(0);
    assertEq(action.getQuality(), 0);
    assertEq(action.setKeyFrameUserInfo(3, { sound: "step" }), undefined);
    assertEq(action.removeFromMap(), undefined);
    assertAllThrow([
        [function () { action.setKeyFrameUserInfo(3); },
         "js_cocos2dx_3d_Animate3D_setKeyFrameUserInfo : wrong number of arguments: 1, was expecting 2"],
        [function () { action.setWeight(NaN); }, "js_cocos2dx_3d_Animate3D_setWeight : Error processing arguments"],
        [function () { action.getSpeed.call(node); }, "js_cocos2dx_3d_Animate3D_getSpeed : Invalid Native Object"],
    ]);
});

// A model without a skeleton: the action runs its time over frames and ends.
var scene = new cc.Scene();
cc.director.runWithScene(scene);
asyncStep("an Animate3D run on a sprite ends after the clip's duration", function (finish) {
    var sprite = jsb.Sprite3D.create("cube.obj");
    scene.addChild(sprite);
    var clip = jsb.Animation3D.create("hero.clips", "short");
    // Within a frame of the clip's 0.5 s, however long the frames take (a
    // loaded machine, the sanitizers, a collection at every frame).
    var elapsed = 0, frames = 0, longest = 0, ended = -1;
    var count = function (dt) {
        elapsed += dt;
        frames++;
        longest = Math.max(longest, dt);
    };
    scene.schedule(count, 0);
    sprite.runAction(cc.Sequence.create(jsb.Animate3D.create(clip), cc.CallFunc.create(function () {
        ended = elapsed;
        longest = Math.max(longest, cc.director.getDeltaTime());
        scene.unschedule(count);
        finish(function () {
            assert(frames > 3, "over frames: " + frames);
            assert(Math.abs(ended - 0.5) <= 0.05 + longest,
                   "ended after " + ended + " s, the longest frame " + longest + " s");
        });
    })));
});
runAsyncSteps(scene);
