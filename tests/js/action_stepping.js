// Actions stepped by the director's scheduler with uneven frame times, and by
// an action manager of the script's own: end states, when an action is done
// and removed, pausing off stage, removal by tag and by flags, actions that
// remove themselves or their target while they run, and script overrides of
// "update".

var scheduler = cc.director.getScheduler();

function r(v) { return Math.round(v * 1000) / 1000; }

// A running node at the origin, kept until `drop`.
function stageNode() {
    var n = new cc.Node();
    n.retain();
    n.onEnter();
    return n;
}
function drop(n) {
    n.stopAllActions();
    if (n.isRunning()) n.onExit();
    n.release();
}

// Steps the scheduler through the frame times given.
function frames(times) { times.forEach(function (dt) { scheduler.update(dt); }); }

test("an action is done once its duration has passed, then removed", function () {
    var n = stageNode();
    var move = n.runAction(cc.MoveBy.create(1, { x: 30, y: 0 }));
    frames([0, 0.1, 0.25, 0.05]);
    assertEq(r(n.getPositionX()), 12);
    assert(!move.isDone());
    assertEq(r(move.getElapsed()), 0.4);
    frames([0.59]);
    assert(!move.isDone(), "just before the end");
    assertEq(n.getNumberOfRunningActions(), 1);
    frames([0.3]);
    assertEq(n.getPositionX(), 30, "exactly at the end, not past it");
    assertEq(n.getNumberOfRunningActions(), 0, "removed at once");
    assertEq(move.getTarget(), null, "and stopped");
    drop(n);
});

test("a zero duration completes on the first step", function () {
    var n = stageNode();
    n.runAction(cc.ScaleTo.create(0, 4));
    frames([0]);
    assertEq(n.getScale(), 4);
    assertEq(n.getNumberOfRunningActions(), 0);
    drop(n);
});

test("By actions reverse to the opposite By, and a clone runs as its original", function () {
    var n = stageNode();
    var by = cc.RotateBy.create(1, 40, 60);
    n.runAction(cc.Sequence.create(by, by.reverse(), by.clone()));
    frames([0, 1, 0.5]);
    assertEq([r(n.getRotationX()), r(n.getRotationY())].join(), "20,30");
    frames([0.5, 1]);
    assertEq([r(n.getRotationX()), r(n.getRotationY())].join(), "40,60");
    var jump = cc.JumpBy.create(1, { x: 10, y: 4 }, 5, 2);
    n.runAction(cc.Sequence.create(jump, jump.reverse()));
    frames([0, 1, 1]);
    assertEq([r(n.getPositionX()), r(n.getPositionY())].join(), "0,0");
    n.runAction(cc.Sequence.create(cc.ScaleBy.create(1, 2, 4), cc.ScaleBy.create(1, 2, 4).reverse()));
    frames([0, 1, 1]);
    assertEq([n.getScaleX(), n.getScaleY()].join(), "1,1");
    drop(n);
});

test("a node off the stage has its actions paused; back on it, they go on", function () {
    var n = stageNode();
    n.runAction(cc.MoveBy.create(1, { x: 10, y: 0 }));
    frames([0, 0.5]);
    n.onExit();
    frames([0.2, 0.2]);
    assertEq(r(n.getPositionX()), 5, "paused");
    assertEq(n.getNumberOfRunningActions(), 1);
    n.onEnter();
    frames([0.25]);
    assertEq(r(n.getPositionX()), 7.5);
    n.cleanup();
    assertEq(n.getNumberOfRunningActions(), 0, "cleanup removes them");
    drop(n);
});

test("removal by tag, all by tag, and by flags", function () {
    var n = stageNode();
    function tagged(tag, flags, dx) {
        var a = cc.MoveBy.create(1, { x: dx, y: 0 });
        a.setTag(tag);
        a.setFlags(flags);
        return n.runAction(a);
    }
    var first = tagged(1, 0, 1), second = tagged(1, 0, 10), other = tagged(2, 6, 100), flagged = tagged(3, 4, 1000);
    var manager = cc.director.getActionManager();
    assert(manager.getActionByTag(1, n) === first, "the first of a tag");
    manager.removeActionByTag(1, n);
    assertEq(n.getNumberOfRunningActions(), 3);
    assert(manager.getActionByTag(1, n) === second);
    manager.removeActionsByFlags(2, n);
    assertEq(n.getNumberOfRunningActions(), 2, "other had flag 2");
    assert(manager.getActionByTag(2, n) === null);
    manager.removeAllActionsByTag(1, n);
    assertEq(manager.getNumberOfRunningActionsInTarget(n), 1);
    frames([0, 1]);
    assertEq(n.getPositionX(), 1000, "only the flagged one ran");
    [first, second, other].forEach(function (a) { assertEq(a.getTarget(), null, "removed actions are stopped"); });
    drop(n);
});

test("an action that removes itself or its target mid-step leaves the manager sound", function () {
    var n = stageNode(), parent = stageNode();
    parent.addChild(n);
    var removed = [];
    var SelfRemoving = cc.MoveBy.extend({
        update: function (t) {
            cc.MoveBy.prototype.update.call(this, t);
            if (t > 0.4) {
                removed.push(t);
                cc.director.getActionManager().removeAction(this);
            }
        },
    });
    var self = new SelfRemoving();
    self.initWithDuration(1, { x: 10, y: 0 });
    var after = cc.MoveBy.create(1, { x: 0, y: 10 });
    n.runAction(self);
    n.runAction(after);
    frames([0, 0.3, 0.2]);
    assertEq(removed.length, 1);
    assertEq(n.getNumberOfRunningActions(), 1, "only itself went");
    assertEq(r(n.getPositionY()), 5, "the next action still ran in that step");
    frames([0.2]);
    assertEq(r(n.getPositionX()), 5, "no step after the removal");

    // Removing the target from the stage and all its actions, mid-step.
    var Dropping = cc.MoveBy.extend({
        update: function (t) {
            if (t > 0) {
                n.stopAllActions();
                n.removeFromParent(true);
            }
        },
    });
    var dropping = new Dropping();
    dropping.initWithDuration(1, { x: 1, y: 0 });
    n.runAction(dropping);
    n.runAction(cc.MoveBy.create(1, { x: 1, y: 1 }));
    frames([0, 0.5, 0.5]);
    assertEq(n.getParent(), null);
    assertEq(n.getNumberOfRunningActions(), 0);
    drop(n);
    drop(parent);
    frames([0.1]);
});

test("a script update gets the progress; the native update runs only when called", function () {
    var n = stageNode();
    var seen = [];
    var Watched = cc.MoveTo.extend({
        update: function (t) {
            seen.push(r(t));
            if (this.callNative) cc.MoveTo.prototype.update.call(this, t);
        },
    });
    var silent = new Watched();
    silent.initWithDuration(2, { x: 10, y: 20 });
    n.runAction(silent);
    frames([0, 0.5, 1.1, 0.8]);
    assertEq(seen.join(), "0,0.25,0.8,1");
    assertEq([n.getPositionX(), n.getPositionY()].join(), "0,0", "the native update did not run");

    seen = [];
    var loud = new Watched();
    loud.callNative = true;
    loud.initWithDuration(2, { x: 10, y: 20 });
    n.runAction(loud);
    frames([0, 0.5]);
    assertEq(seen.join(), "0,0.25");
    assertEq([r(n.getPositionX()), r(n.getPositionY())].join(), "2.5,5", "the override's call of the native");
    // Called by the script itself, the override runs, and its native call too.
    loud.update(0.5);
    assertEq([r(n.getPositionX()), r(n.getPositionY())].join(), "5,10");
    drop(n);
});

test("an action manager made by the script runs only when the script ticks it", function () {
    var n = stageNode();
    var manager = new cc.ActionManager();
    n.setActionManager(manager);
    n.runAction(cc.SkewBy.create(1, 10, 0));
    frames([0, 0.5]);
    assertEq(n.getSkewX(), 0, "the director's manager does not run it");
    manager.update(0);
    manager.update(0.25);
    assertEq(r(n.getSkewX()), 2.5);
    manager.pauseTarget(n);
    manager.update(0.25);
    assertEq(r(n.getSkewX()), 2.5);
    manager.resumeTarget(n);
    manager.update(1);
    assertEq(n.getSkewX(), 10);
    assertEq(manager.getNumberOfRunningActionsInTarget(n), 0);
    n.runAction(cc.MoveBy.create(1, { x: 1, y: 0 }));
    manager.removeAllActions();
    assertEq(n.getNumberOfRunningActions(), 0);
    drop(n);
});

done();
