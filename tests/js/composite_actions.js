// Instant, callback, composite and time-control actions as scripts run them:
// timing tables stepped with frame times that straddle the boundaries, what
// each instant action does at its single step, the retargeting, following
// and frame actions, and callbacks that throw or change the manager while it
// steps. frames.plist holds a, b and c, three 16 x 16 frames of sheet.png.
// expect-stderr: thrown inside an action

var scheduler = cc.director.getScheduler();
cc.SpriteFrameCache.getInstance().addSpriteFrames("frames.plist");
var A = cc.SpriteFrameCache.getInstance().getSpriteFrame("a");
var B = cc.SpriteFrameCache.getInstance().getSpriteFrame("b");
var C = cc.SpriteFrameCache.getInstance().getSpriteFrame("c");

function r(v) { return Math.round(v * 1000) / 1000; }
function xy(n) { return r(n.getPositionX()) + "," + r(n.getPositionY()); }

// A running node at the origin (a new cc.Node unless given), kept until `drop`.
function stageNode(node) {
    var n = node || new cc.Node();
    n.retain();
    n.onEnter();
    return n;
}
function drop(n) {
    n.stopAllActions();
    if (n.isRunning()) n.onExit();
    n.release();
}
function spriteShowing(frame) {
    var sprite = new cc.Sprite();
    sprite.setSpriteFrame(frame);
    return sprite;
}
function frames(times) { times.forEach(function (dt) { scheduler.update(dt); }); }
function move(duration, x, y) { return cc.MoveBy.create(duration, {x: x, y: y || 0}); }

// Each case makes its action for a node, then steps it: [frame time, what
// `read` gives after it, running actions after it]. The first step of a run
// counts as 0 whatever its frame time.
test("timing", function () {
    var calls = 0;
    function count() { calls++; }
    var forever = [[0, "0,0", 1]];
    // Ten rounds of 0.5 s in frames that never meet a round's end.
    for (var i = 1; i < 70; i++) forever.push([1 / 14, null, 1]);
    forever.push([1 / 14, "10,0", 1]);
    var cases = [
        {name: "a sequence of two moves ends exactly at their sum",
         make: function () { return cc.Sequence.create(move(0.5, 10), move(1, 20)); },
         steps: [[0.3, "0,0", 1], [0.3, "6,0", 1], [0.3, "12,0", 1], [0.6, "24,0", 1],
                 [0.29, "29.8,0", 1], [0.02, "30,0", 0]]},
        {name: "a spawn of a short and a long action takes the long one's time",
         make: function () { return cc.Spawn.create(move(0.5, 10), move(2, 0, 20)); },
         steps: [[0, "0,0", 1], [0.25, "5,2.5", 1], [0.5, "10,7.5", 1], [1.24, "10,19.9", 1], [0.02, "10,20", 0]]},
        {name: "repeat 3 of a 0.5 s move ends after 1.5 s",
         make: function () { return cc.Repeat.create(move(0.5, 2), 3); },
         steps: [[0, "0,0", 1], [0.4, "1.6,0", 1], [0.4, "3.2,0", 1], [0.69, "5.96,0", 1], [0.02, "6,0", 0]]},
        {name: "repeat forever over ten rounds shows no drift",
         make: function () { return cc.RepeatForever.create(move(0.5, 1)); },
         steps: forever},
        {name: "speed 2 halves the time",
         make: function () { return cc.Speed.create(move(1, 10), 2); },
         steps: [[0, "0,0", 1], [0.25, "5,0", 1], [0.24, "9.8,0", 1], [0.02, "10,0", 0]]},
        {name: "reverse time runs its action backwards",
         make: function () { return cc.ReverseTime.create(move(1, 10)); },
         steps: [[0, "10,0", 1], [0.25, "7.5,0", 1], [0.74, "0.1,0", 1], [0.02, "0,0", 0]]},
        {name: "a delay waits its time",
         make: function () { return cc.Sequence.create(cc.DelayTime.create(0.5), move(0.5, 10)); },
         steps: [[0, "0,0", 1], [0.49, "0,0", 1], [0.26, "5,0", 1], [0.3, "10,0", 0]]},
        {name: "a sequence with instant actions at both ends fires each once",
         make: function () {
             calls = 0;
             return cc.Sequence.create(cc.CallFunc.create(count), move(0.5, 10), cc.CallFunc.create(count));
         },
         read: function (n) { return calls + ":" + xy(n); },
         steps: [[0, "1:0,0", 1], [0.2, "1:4,0", 1], [0.29, "1:9.8,0", 1], [0.02, "2:10,0", 0], [0.5, "2:10,0", 0]]},
        {name: "a callback fires once per round inside a repeat",
         make: function () {
             calls = 0;
             return cc.Repeat.create(cc.Sequence.create(cc.DelayTime.create(0.1), cc.CallFunc.create(count)), 3);
         },
         read: function () { return String(calls); },
         steps: [[0, "0", 1], [0.05, "0", 1], [0.1, "1", 1], [0.04, "1", 1], [0.5, "3", 0]]},
    ];
    cases.forEach(function (c) {
        var n = stageNode();
        n.runAction(c.make());
        c.steps.forEach(function (step, i) {
            frames([step[0]]);
            var what = c.name + ", after frame " + i;
            if (step[1] !== null) assertEq((c.read || xy)(n), step[1], what);
            assertEq(n.getNumberOfRunningActions(), step[2], what);
        });
        drop(n);
    });
});

test("the reverse of a By composite returns the node to its start", function () {
    var n = stageNode();
    n.setPosition(100, 50);
    var there = cc.Sequence.create(move(0.5, 10, 5),
                                   cc.Spawn.create(move(0.5, 0, 10), cc.RotateBy.create(1, 90)),
                                   cc.Repeat.create(cc.ScaleBy.create(0.25, 2), 2));
    var back = there.reverse();
    assert(back instanceof cc.Sequence);
    assertEq(back.getDuration(), there.getDuration());
    n.runAction(cc.Sequence.create(there, back));
    frames([0, 1, 0.7, 0.3]);
    assertEq([xy(n), r(n.getRotation()), r(n.getScale())].join(), "110,65,90,4", "there");
    frames([1.3, 0.7, 0.1]);
    assertEq([xy(n), r(n.getRotation()), r(n.getScale())].join(), "100,50,0,1", "and back");
    assertEq(n.getNumberOfRunningActions(), 0);
    drop(n);
});

test("a script's update override runs inside the time-control actions", function () {
    var seen = [];
    var Probe = cc.DelayTime.extend({ update: function (t) { seen.push(r(t)); } });
    function probe() {
        var p = new Probe();
        p.initWithDuration(1);
        return p;
    }
    var n = stageNode(), other = stageNode();
    n.runAction(cc.Spawn.create(cc.ReverseTime.create(probe()), cc.TargetedAction.create(other, probe())));
    frames([0, 0.5, 0.5]);
    assertEq(seen.join(), "1,0,0.5,0.5,0,1");
    drop(n);
    drop(other);
});

test("a callback runs once per run, with the node and its data", function () {
    var seen = [];
    var n = stageNode();
    var call = cc.CallFunc.create(function (node, data) { seen.push([node === n, this.name, data].join()); },
                                  {name: "owner"}, 7);
    call.retain();
    assert(call instanceof cc._CallFunc);
    n.runAction(call);
    frames([0, 0.1]);
    n.runAction(call);
    frames([0.1]);
    assertEq(seen.join(";"), "true,owner,7;true,owner,7");
    call.execute();
    assertEq(seen.length, 3, "execute calls it too");
    call.release();
    drop(n);
});

test("what instant actions do at their single step", function () {
    var sprite = spriteShowing(A);
    sprite.retain();
    var cases = [
        ["show", function (n) { n.setVisible(false); return cc.Show.create(); }, function (n) { return n.isVisible(); }, true],
        ["hide", function () { return cc.Hide.create(); }, function (n) { return n.isVisible(); }, false],
        ["toggle", function () { return cc.ToggleVisibility.create(); }, function (n) { return n.isVisible(); }, false],
        ["toggle twice", function () { return cc.Sequence.create(cc.ToggleVisibility.create(), cc.ToggleVisibility.create()); },
         function (n) { return n.isVisible(); }, true],
        ["place", function () { return cc.Place.create({x: 3, y: 4}); }, xy, "3,4"],
        ["show reversed hides", function () { return cc.Show.create().reverse(); }, function (n) { return n.isVisible(); }, false],
        ["hide reversed shows", function (n) { n.setVisible(false); return cc.Hide.create().reverse(); },
         function (n) { return n.isVisible(); }, true],
        ["flip x on a sprite", function () { return cc.FlipX.create(true); }, function (s) { return s.isFlippedX(); }, true, sprite],
        ["a flip reverses to the opposite flip",
         function (s) { s.setFlippedY(true); return cc.FlipY.create(true).reverse(); },
         function (s) { return s.isFlippedY(); }, false, sprite],
        ["an empty string flips nothing", function (s) { s.setFlippedX(true); return cc.FlipX.create(""); },
         function (s) { return s.isFlippedX(); }, false, sprite],
        ["a flip leaves other nodes alone", function () { return cc.FlipX.create(true); }, xy, "0,0"],
    ];
    cases.forEach(function (c) {
        var n = stageNode(c[4]);
        n.runAction(c[1](n));
        frames([0]);
        assertEq(c[2](n), c[3], c[0]);
        assertEq(n.getNumberOfRunningActions(), 0, c[0] + ": done");
        drop(n);
    });
    sprite.release();
    assert(cc.Show.create().reverse() instanceof cc.Hide);
    assert(cc.Hide.create().reverse() instanceof cc.Show);
    assert(cc.ToggleVisibility.create().reverse() instanceof cc.ToggleVisibility);
});

test("remove-self takes its node out of its parent, cleaning up unless told not to", function () {
    [[[], 0], [[true], 0], [[false], 1]].forEach(function (c) {
        var parent = stageNode();
        var child = new cc.Node();
        parent.addChild(child);
        child.runAction(move(5, 10));
        child.runAction(cc.Sequence.create(cc.DelayTime.create(0.1), cc.RemoveSelf.create.apply(cc.RemoveSelf, c[0])));
        frames([0, 0.2]);
        assertEq(child.getParent(), null, "removed " + c[0]);
        assertEq(child.getNumberOfRunningActions(), c[1], "actions left " + c[0]);
        drop(parent);
    });
});

test("callbacks that remove their node, stop its actions, run new ones or throw", function () {
    var parent = stageNode();
    var child = new cc.Node();
    child.retain();
    parent.addChild(child);
    child.runAction(cc.Sequence.create(move(0.2, 10), cc.CallFunc.create(function (node) { node.removeFromParent(); }),
                                       move(0.2, 10)));
    frames([0, 0.3, 0.3]);
    assertEq([child.getParent(), xy(child), child.getNumberOfRunningActions()].join(), ",10,0,0",
             "removed in the middle of a sequence, the rest does not run");
    child.release();

    var n = stageNode();
    n.runAction(cc.Sequence.create(move(0.2, 10), cc.CallFunc.create(function (node) {
        node.stopAllActions();
        node.runAction(move(0.5, 0, 10));
    }), move(0.2, 10)));
    n.runAction(move(0.4, 0, 4));
    // The stop ends both running actions in that frame; the new move starts
    // at the next.
    frames([0, 0.3, 0.3, 0.3, 0.3]);
    assertEq([xy(n), n.getNumberOfRunningActions()].join(), "10,10,0", "stopped and started anew");

    n.runAction(cc.Sequence.create(cc.CallFunc.create(function () { throw new Error("thrown inside an action"); }),
                                   move(0.5, 10)));
    frames([0, 0.5]);
    assertEq(xy(n), "20,10", "the actions went on after the error");
    drop(n);
    drop(parent);
});

test("targeted actions run on their forced target", function () {
    var n = stageNode(), other = stageNode();
    var targeted = cc.TargetedAction.create(other, move(1, 10));
    assertEq(targeted.getForcedTarget(), other);
    n.runAction(targeted);
    frames([0, 0.5]);
    assertEq(xy(other) + "/" + xy(n), "5,0/0,0");
    frames([0.5]);
    assertEq(n.getNumberOfRunningActions(), 0);
    targeted.setForcedTarget(null);
    assertEq(targeted.getForcedTarget(), null);
    drop(n);
    drop(other);
});

test("follow keeps the followed node centred, within its boundary", function () {
    var visible = cc.director.getVisibleSize();
    var layer = stageNode(), hero = stageNode();
    hero.setPosition(100, 50);
    var follow = cc.Follow.create(hero);
    assert(!follow.isBoundarySet());
    layer.runAction(follow);
    frames([0]);
    assertEq(xy(layer), (visible.width / 2 - 100) + "," + (visible.height / 2 - 50));
    layer.stopAllActions();
    var bounded = cc.Follow.create(hero, {x: 0, y: 0, width: visible.width * 3, height: visible.height});
    assert(bounded.isBoundarySet());
    layer.runAction(bounded);
    frames([0]);
    assertEq(xy(layer), "0,0", "the world's left edge stays on screen");
    hero.setPosition(visible.width * 3 - 10, 50);
    frames([0.1]);
    assertEq(xy(layer), -visible.width * 2 + ",0", "and so does its right edge");
    hero.onExit();
    frames([0.1]);
    assertEq(layer.getNumberOfRunningActions(), 0, "done once the followed node leaves");
    drop(layer);
    drop(hero);
});

test("animate shows the frames by their delay units, loop after loop", function () {
    var animation = cc.Animation.createWithAnimationFrames(
        [cc.AnimationFrame.create(A, 1, {}), cc.AnimationFrame.create(B, 2, {}), cc.AnimationFrame.create(C, 1, {})],
        0.25, 2);
    animation.setRestoreOriginalFrame(true);
    var animate = cc.Animate.create(animation);
    assertEq(animate.getDuration(), 2);
    assertEq(animate.getAnimation(), animation);
    var sprite = stageNode(spriteShowing(B));
    function shown() {
        return [A, B, C].map(function (f) { return sprite.isFrameDisplayed(f) ? "abc"[[A, B, C].indexOf(f)] : ""; })
            .join("") + animate.getCurrentFrameIndex();
    }
    sprite.runAction(animate);
    var seen = [];
    [0, 0.125, 0.125, 0.5, 0.125, 0.25, 0.625, 0.25].forEach(function (dt) { frames([dt]); seen.push(shown()); });
    assertEq(seen.join(), "a0,a0,b1,c2,c2,a0,c2,b2", "frames of two loops, then the original one");
    assertEq(sprite.getNumberOfRunningActions(), 0);
    drop(sprite);

    var back = stageNode(spriteShowing(A));
    back.runAction(animate.reverse());
    frames([0]);
    assertEq(back.isFrameDisplayed(C), true, "the reverse starts with the last frame");
    drop(back);
});

test("a create whose inner action is null gives null", function () {
    var n = new cc.Node();
    [cc.Repeat.create(null, 3), cc.RepeatForever.create(null), cc.Speed.create(null, 2), cc.ReverseTime.create(null),
     cc.TargetedAction.create(n, null), cc.Animate.create(null), cc.Follow.create(null)]
        .forEach(function (made, i) { assertEq(made, null, "case " + i); });
    var repeat = new cc.Repeat();
    assertEq(repeat.getInnerAction(), null);
    assertEq(repeat.initWithAction(null, 2), false);
    var s = stageNode();
    s.runAction(repeat);
    s.runAction(new cc.Sequence());
    frames([0, 0.1]);
    assertEq(s.getNumberOfRunningActions(), 0, "empty composites are done without stepping anything");
    drop(s);
});

done();
