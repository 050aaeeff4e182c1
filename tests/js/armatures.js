// gc-each-frame-too
// expect-stderr: thrown by a frame callback
// Armatures, bones and their animation, driven by the fixture armature
// "hero" (armatures.files/armature/hero.json): two bones, "body" and its
// child "arm", and two movements, "walk" (20 frames, looping, a frame event
// "step" on body at frame 10) and "wave" (10 frames, once, 4 frames of
// blending in).

var manager = ccs.ArmatureDataManager.getInstance();
manager.addArmatureFileInfo("armature/hero.json");

var FRAME = 1 / 60;
// Steps an animation by whole frames, as the scheduler would.
function step(animation, frames) {
    for (var i = 0; i < frames; i++) animation.update(FRAME);
}

test("the fixture gives an armature of two bones and two movements", function () {
    var hero = ccs.Armature.create("hero");
    assert(hero instanceof ccs.Armature && hero instanceof cc.Node);
    var bones = hero.getBoneDic();
    assertEq(Object.getPrototypeOf(bones), Object.prototype, "a plain object");
    assertEq(Object.keys(bones).sort().join(), "arm,body");
    assert(bones.body === hero.getBone("body") && bones.arm === hero.getBone("arm"), "the bones' own objects");
    assert(bones.arm instanceof ccs.Bone);
    assert(hero.getBone("arm").getParentBone() === hero.getBone("body"));
    assertEq(hero.getBone("body").getParentBone(), null);
    assert(hero.getBone("arm").getArmature() === hero);
    assertEq(hero.getArmatureData(), null, "armature data has no script class");
    assertEq(hero.getVersion(), 0.5);
    assertEq(hero.getAnimation().getMovementCount(), 2);
    assert(hero.getAnimation() instanceof ccs.ArmatureAnimation);
    assert(hero.getBone("arm").getTween() instanceof ccs.Tween);
    assert(hero.getBone("arm").getTween().getAnimation() === hero.getAnimation());
    var display = hero.getBone("body").getDisplayRenderNode();
    assert(display instanceof ccs.Skin, "a skin of the image");
    assertEq(display.getContentSize().width, 16);
    assertEq(hero.getBone("body").getDisplayRenderNodeType(), 0);
    assertEq(hero.getBone("nobody"), null);
    assertEq(ccs.Armature.create("nobody"), null, "no such armature data");
    assertEq(Object.keys(ccs.Armature.create().getBoneDic()).length, 0, "an empty armature");
});

test("bones are placed from their parents; the box covers their displays", function () {
    var hero = ccs.Armature.create("hero");
    assert(hero.getBone("arm").getWorldInfo() instanceof ccs.BaseData);
    var m = hero.getBone("arm").getNodeToArmatureTransform();
    assertEq(m[12], 10);
    assertEq(m[13], 20);
    // body 16 x 16 about (0, 0), arm 8 x 8 about (10, 20).
    var box = hero.boundingBox();
    assertEq([box.x, box.y, box.width, box.height].join(), "-8,-8,22,32");
    hero.setPosition(100, 50);
    box = hero.boundingBox();
    assertEq([box.x, box.y].join(), "92,42");
    hero.updateOffsetPoint();
    var offset = hero.getOffsetPoints();
    assertEq([offset.x, offset.y].join(), "8,8");
});

test("the play family reaches the engine with its defaults", function () {
    var hero = ccs.Armature.create("hero");
    var a = hero.getAnimation();
    // [what is played, frames stepped, movement then, frame index, playing, complete]
    var cases = [
        // play: -1 and -1 take the movement's blending in (none) and loop flag (walk loops).
        [function () { a.play("walk"); }, 25, "walk", 5, true, false],
        // play with a blend-in of 10 frames: the movement starts after them.
        [function () { a.play("walk", 10); }, 5, "walk", 0, true, false],
        [function () { a.play("walk", 10); }, 15, "walk", 5, true, false],
        // An explicit 0 does not loop.
        [function () { a.play("walk", 0, 0); }, 25, "", 20, false, true],
        // wave's own 4 frames of blending in, then its 10 frames, once.
        [function () { a.playWithIndex(1); }, 13, "wave", 9, true, false],
        [function () { a.playWithIndex(1); }, 14, "", 10, false, true],
        [function () { a.playWithIndex(0, 0); }, 25, "walk", 5, true, false],
        [function () { a.playWithIndex(0, 0, 0); }, 25, "", 20, false, true],
        // Lists: each movement once, in order, again from the first by default.
        [function () { a.playWithIndexes([1, 0]); }, 14 + 5, "walk", 5, true, false],
        [function () { a.playWithIndexes([1, 0], 0); }, 10 + 20 + 3, "wave", 3, true, false],
        [function () { a.playWithIndexes([1], 0, 0); }, 10 + 20, "", 10, false, true],
        [function () { a.playWithNames(["wave", "walk"]); }, 14 + 5, "walk", 5, true, false],
        [function () { a.playWithNames(["walk"], 0, false); }, 25, "", 20, false, true],
        [function () { a.playWithNames(["nothing", "wave"], 0, true); }, 11, "wave", 1, true, false],
    ];
    cases.forEach(function (c, i) {
        a.stop();
        c[0]();
        step(a, c[1]);
        var got = [a.getCurrentMovementID(), a.getCurrentFrameIndex(), a.isPlaying(), a.isComplete()].join();
        assertEq(got, c.slice(2).join(), "case " + i);
    });
});

test("the play family's failures", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    a.play("walk");
    var P = "js_cocos2dx_studio_ArmatureAnimation_";
    var cases = [
        [function () { a.play(); }, P + "play : wrong number of arguments: 0, was expecting 1"],
        [function () { a.play("walk", 1, 2, 3); }, P + "play : wrong number of arguments: 4, was expecting 1"],
        [function () { a.playWithIndex(); }, P + "playWithIndex : wrong number of arguments: 0, was expecting 1"],
        [function () { a.playWithIndex(0, 1, 2, 3); }, P + "playWithIndex : wrong number of arguments: 4, was expecting 1"],
        [function () { a.playWithIndexes(); }, P + "playWithIndexes : wrong number of arguments: 0, was expecting 1"],
        [function () { a.playWithNames([], 1, 2, 3); }, P + "playWithNames : wrong number of arguments: 4, was expecting 1"],
        // The array conversion raises its own error, which the script sees.
        [function () { a.playWithIndexes([1, "x"]); }, "not supported type in array"],
        [function () { a.playWithNames(5); }, P + "playWithNames : Error processing arguments"],
        [function () { a.play("walk", "soon"); }, P + "play : Error processing arguments"],
        [function () { a.setSpeedScale("fast"); }, P + "setSpeedScale : Error processing arguments"],
        [function () { a.setSpeedScale(NaN); }, P + "setSpeedScale : Error processing arguments"],
        [function () { a.play.call({}, "walk"); }, P + "play : Invalid Native Object"],
    ];
    cases.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
    assertEq(a.getCurrentMovementID(), "walk", "nothing else was played");
    a.setSpeedScale("2");
    assertEq(a.getSpeedScale(), 2);
    step(a, 3);
    assertEq(a.getCurrentFrameIndex(), 6, "twice as fast");
});

test("ProcessBase's play, shadowed on the animation and the tween, still reaches them", function () {
    var hero = ccs.Armature.create("hero");
    var a = hero.getAnimation();
    assert(a.play !== ccs.ProcessBase.prototype.play && ccs.Tween.prototype.play !== ccs.ProcessBase.prototype.play);
    a.play("wave", 0);
    step(a, 10);
    assertEq(a.isComplete(), true);
    // Four integers: no blending in, no tweening, looping, no easing.
    ccs.ProcessBase.prototype.play.call(a, 0, 0, 1, 0);
    assertEq([a.isPlaying(), a.isComplete(), a.getCurrentFrameIndex()].join(), "true,false,0");
    step(a, 15);
    assertEq([a.isPlaying(), a.getCurrentFrameIndex()].join(), "true,5", "it loops now");
    assertThrows(function () { ccs.ProcessBase.prototype.play.call(a, 0, 0, 1); },
                 "js_cocos2dx_studio_ProcessBase_play : wrong number of arguments: 3, was expecting 4");
    var tween = hero.getBone("arm").getTween();
    assertThrows(function () { tween.play({}, 0, 0, 0, 0); }, "Invalid Native Object");
    tween.play(null, 0, 0, 0, 0);
    assertEq(tween.isPlaying(), true);
    assertEq(new ccs.ProcessBase().isPlaying(), false);
    assertThrows(function () { ccs.Tween.create(5); }, "js_cocos2dx_studio_Tween_create : Error processing arguments");
    assertThrows(function () { ccs.Tween.create(); }, "js_cocos2dx_studio_Tween_create : wrong number of arguments");
    assertEq(ccs.Tween.create(null), null, "no tween without a bone");
});

test("create, init and addDisplay try their signatures in order", function () {
    var parent = ccs.Bone.create("parent");
    var sprite = new cc.Sprite();
    var A = "js_cocos2dx_studio_Armature_", B = "js_cocos2dx_studio_Bone_";
    // [call, expected: a function checking the result, or the message]
    var cases = [
        [function () { return ccs.Armature.create(); }, function (r) { return Object.keys(r.getBoneDic()).length === 0; }],
        [function () { return ccs.Armature.create("hero"); }, function (r) { return r.getBone("arm") !== null; }],
        [function () { return ccs.Armature.create("hero", null); }, function (r) { return r.getParentBone() === null; }],
        [function () { return ccs.Armature.create("hero", parent); }, function (r) { return r.getParentBone() === parent; }],
        [function () { return ccs.Armature.create("hero", 5); }, A + "create : wrong number of arguments"],
        [function () { return ccs.Armature.create("hero", parent, 1); }, A + "create : wrong number of arguments"],
        [function () { return ccs.Armature.create("hero", {}); }, "Invalid Native Object"],
        [function () { return new ccs.Armature().init("hero"); }, function (r) { return r === true; }],
        [function () { return new ccs.Armature().init("nobody"); }, function (r) { return r === false; }],
        [function () { var a = new ccs.Armature(); a.init("hero", parent); return a; },
         function (r) { return r.getParentBone() === parent && r.getBone("body") !== null; }],
        [function () { return new ccs.Armature().init("hero", {}); }, "Invalid Native Object"],
        [function () { return new ccs.Armature().init("hero", 5); }, A + "init : wrong number of arguments"],
        [function () { return new ccs.Armature().init(); }, A + "init : wrong number of arguments"],
        [function () { return ccs.Bone.create(); }, function (r) { return r instanceof ccs.Bone && r.getName() === ""; }],
        [function () { return ccs.Bone.create("b"); }, function (r) { return r.getName() === "b"; }],
        [function () { return ccs.Bone.create("b", 1); }, B + "create : wrong number of arguments"],
        [function () { var b = ccs.Bone.create(); b.addDisplay(sprite, 0); b.changeDisplayWithIndex(0, true); return b; },
         function (r) { return r.getDisplayRenderNode() === sprite && r.getDisplayRenderNodeType() === 0; }],
        // Null takes the node signature: an empty display.
        [function () { var b = ccs.Bone.create(); b.addDisplay(null, 0); b.changeDisplayWithIndex(0, true); return b; },
         function (r) { return r.getDisplayRenderNode() === null && r.getDisplayManager() instanceof ccs.DisplayManager; }],
        [function () { return ccs.Bone.create().addDisplay(5, 0); }, B + "addDisplay : wrong number of arguments"],
        [function () { return ccs.Bone.create().addDisplay(sprite, "first"); }, B + "addDisplay : wrong number of arguments"],
        [function () { return ccs.Bone.create().addDisplay({}, 0); }, "Invalid Native Object"],
        [function () { return ccs.Bone.create().addDisplay(sprite); }, B + "addDisplay : wrong number of arguments"],
        [function () { return ccs.Bone.create().removeFromParent(); },
         B + "removeFromParent : wrong number of arguments: 0, was expecting 1"],
    ];
    cases.forEach(function (c, i) {
        if (typeof c[1] === "string") {
            assertThrows(c[0], c[1], "case " + i);
        } else {
            assert(c[1](c[0]()), "case " + i);
        }
    });
});

test("bones: child bones, displays and parents that would make a cycle", function () {
    var hero = ccs.Armature.create("hero");
    var body = hero.getBone("body"), arm = hero.getBone("arm");
    arm.changeDisplayWithIndex(1, false);
    assertEq(arm.getDisplayRenderNode().getContentSize().width, 16, "the second display");
    arm.changeDisplayWithIndex(-1, false);
    assertEq(arm.getDisplayRenderNode(), null);
    arm.changeDisplayWithName("armature/arm.png", false);
    assertEq(arm.getDisplayRenderNode().getContentSize().width, 8);
    // A bone cannot become its own ancestor, however it is asked.
    body.setParentBone(arm);
    arm.addChildBone(body);
    arm.setParentBone(arm);
    assertEq(body.getParentBone(), null);
    assert(arm.getParentBone() === body);
    hero.changeBoneParent(body, "arm");
    assertEq(body.getParentBone(), null);
    hero.addBone(ccs.Bone.create("loose"), "");
    hero.addBone(ccs.Bone.create("arm"), "body");  // a name taken: refused
    arm.removeFromParent(true);
    assertEq(arm.getParentBone(), null);
    hero.removeBone(body, true);
    assertEq(hero.getBone("body"), null);
    assertEq(body.getArmature(), null);
    assertEq(Object.keys(hero.getBoneDic()).sort().join(), "arm,loose");
    var batch = ccs.BatchNode.create();
    assert(batch instanceof ccs.BatchNode);
    hero.setBatchNode(batch);
    assert(hero.getBatchNode() === batch);
    hero.setBlendFunc({src: 1, dst: 771});
    var blend = hero.getBlendFunc();
    assertEq([blend.src, blend.dst].join(), "1,771");
});

test("an extend subclass's ctor pairs its own engine armature and passes its arguments to _ctor", function () {
    var Hero = ccs.Armature.extend({
        ctor: function (name, tag) {
            this._super(name, tag);
        },
        _ctor: function (name, tag) {
            this.init(name);
            this.setTag(tag);
        },
    });
    var one = new Hero("hero", 7), two = new Hero("hero", 8);
    assert(one instanceof ccs.Armature && __isObjectValid(one));
    assertEq(one.getTag(), 7);
    assertEq(two.getTag(), 8);
    assert(one.getBone("arm") !== two.getBone("arm"), "each its own engine armature");
    assert(one.getBone("arm").getArmature() === one, "the engine armature comes back as the subclass's object");
});

// --- events -------------------------------------------------------------------------

test("movement and frame callbacks: their arguments, order and this", function () {
    var hero = ccs.Armature.create("hero");
    var a = hero.getAnimation();
    var heard = [], target = {};
    a.setMovementEventCallFunc(function () {
        heard.push(["move", this === target, arguments.length, arguments[0] === hero, arguments[1], arguments[2]].join());
    }, target);
    a.setFrameEventCallFunc(function () {
        heard.push(["frame", this === target, arguments.length, arguments[0] === hero.getBone("body"),
                    arguments[1], arguments[2], arguments[3]].join());
    }, target);
    a.play("walk");
    step(a, 25);
    a.play("wave", 0);
    step(a, 12);
    assertEq(heard.join("|"), [
        "move,true,3,true,0,walk",       // start
        "frame,true,4,true,step,10,10",
        "move,true,3,true,2,walk",       // loop complete
        "move,true,3,true,0,wave",
        "move,true,3,true,1,wave",       // complete
    ].join("|"));
    // A step that passes the frame reports the frame reached as well.
    heard.length = 0;
    a.play("walk");
    a.update(12.5 * FRAME);
    assertEq(heard.join("|"), "move,true,3,true,0,walk|frame,true,4,true,step,10,12");
});

test("without a target the callback's this is null", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    var seen = "unset";
    a.setMovementEventCallFunc(function () { "use strict"; seen = this; });
    a.play("walk");
    step(a, 1);
    assertEq(seen, null);
});

test("null clears the engine slot; a second set replaces the first", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    var heard = [];
    a.setMovementEventCallFunc(function () { heard.push("first"); });
    a.setMovementEventCallFunc(function () { heard.push("second"); });
    a.setFrameEventCallFunc(function () { heard.push("frame"); }, null);
    a.play("walk");
    step(a, 11);
    assertEq(heard.join(), "second,frame");
    assertEq(a.setMovementEventCallFunc(null), undefined);
    assertEq(a.setFrameEventCallFunc(null, 1, 2), undefined, "null first clears whatever follows");
    a.play("walk");
    step(a, 25);
    assertEq(heard.join(), "second,frame");
    a.setMovementEventCallFunc(undefined);  // holds nothing: nothing is called
    a.play("walk");
    step(a, 1);
    assertEq(heard.join(), "second,frame");
});

test("the event setters' failures", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    var f = function () {};
    var cases = [
        [function () { a.setMovementEventCallFunc(); }, "Invalid number of arguments"],
        [function () { a.setFrameEventCallFunc(); }, "Invalid number of arguments"],
        [function () { a.setMovementEventCallFunc(f, {}, 1); }, "Invalid number of arguments"],
        [function () { a.setFrameEventCallFunc(f, {}, 1); }, "Invalid number of arguments"],
        [function () { a.setFrameEventCallFunc.call({}, f); }, "Invalid Native Object"],
        [function () { a.setMovementEventCallFunc.call(5, f); }, "Invalid Native Object"],
    ];
    cases.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
    var d = Object.getOwnPropertyDescriptor(ccs.ArmatureAnimation.prototype, "setFrameEventCallFunc");
    assertEq([d.enumerable, d.configurable, d.value.length].join(), "true,false,2");
});

test("a throwing callback is reported and the animation plays on", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    var calls = 0, moves = 0;
    a.setFrameEventCallFunc(function () {
        calls++;
        throw new Error("thrown by a frame callback");
    });
    a.setMovementEventCallFunc(function () { moves++; });
    a.play("walk");
    step(a, 35);
    assertEq(calls, 2, "both passes over the frame");
    assertEq(moves, 2, "start, then the loop's end");
    assertEq([a.isPlaying(), a.getCurrentFrameIndex()].join(), "true,15");
});

test("a callback may play, stop and replace itself", function () {
    var a = ccs.Armature.create("hero").getAnimation();
    var heard = [];
    // Playing again on every start: each start waits for the next step.
    a.setMovementEventCallFunc(function (arm, type, id) {
        heard.push(type + id);
        if (type === 0) a.play(id === "walk" ? "wave" : "walk", 0);
    });
    a.play("walk");
    step(a, 3);
    assertEq(heard.join(), "0walk,0wave,0walk");
    a.setFrameEventCallFunc(function () {
        a.setFrameEventCallFunc(function () { heard.push("replaced"); });
        a.stop();
    });
    a.setMovementEventCallFunc(null);
    heard.length = 0;
    a.play("walk", 0);
    step(a, 11);
    assertEq(a.isComplete(), true);
    a.play("walk", 0);
    step(a, 11);
    assertEq(heard.join(), "replaced");
});

// The scheduler steps a running armature: its frame advances and its events
// arrive without anyone calling update.
var scene = new cc.Scene();
cc.director.runWithScene(scene);
var hero = null;
asyncStep("a running armature is stepped by the scheduler", function (finish) {
    hero = ccs.Armature.create("hero");
    scene.addChild(hero);
    var heard = [];
    hero.getAnimation().setFrameEventCallFunc(function (bone, name) { heard.push(name); });
    hero.getAnimation().play("walk");
    var start = hero.getBone("body").getNodeToArmatureTransform()[12];
    scene.schedule(function check() {
        if (heard.length === 0) return;
        scene.unschedule(check);
        finish(function () {
            assertEq(heard[0], "step");
            assert(hero.getBone("body").getNodeToArmatureTransform()[12] !== start, "the body moved");
            hero.retain();
            hero.removeFromParent();  // cleaned up: its schedules stop
        });
    }, 0);
});
asyncStep("an armature cleaned up and added again plays on", function (finish) {
    scene.addChild(hero);
    hero.release();
    var frame = hero.getAnimation().getCurrentFrameIndex();
    scene.schedule(function check() {
        if (hero.getAnimation().getCurrentFrameIndex() === frame) return;
        scene.unschedule(check);
        finish(function () { hero.removeFromParent(); });
    }, 0);
});
runAsyncSteps(scene);
