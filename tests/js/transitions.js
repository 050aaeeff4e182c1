// Transitions in the running host, over real frames: scenes whose script
// overrides note each life-cycle hook are replaced through transitions, one
// of them cut short by a plain scene; a clock outside the scenes (the
// notification node) takes the steps.
var journal = [];
var Noted = cc.Scene.extend({
    onEnter: function () { journal.push(this.label + ".enter"); this._super(); },
    onEnterTransitionDidFinish: function () { journal.push(this.label + ".entered"); this._super(); },
    onExitTransitionDidStart: function () { journal.push(this.label + ".leaving"); this._super(); },
    onExit: function () { journal.push(this.label + ".exit"); this._super(); },
});
function noted(label) {
    var scene = new Noted();
    scene.init();
    scene.label = label;
    scene.retain();
    return scene;
}
var a = noted("a"), b = noted("b"), c = noted("c");
cc.director.runWithScene(a);

var running = [];
function noteRunning() {
    var now = cc.director.getRunningScene();
    var name = now && now.label ? now.label : now instanceof cc.TransitionScene ? "transition" : "none";
    if (running[running.length - 1] !== name) running.push(name);
}

var steps = [
    // a runs from the first frame's drawing on, after the clock's first tick.
    function () { return cc.director.getRunningScene() === a; },
    function () {
        journal = [];
        running = [];
        cc.director.replaceScene(cc.TransitionFade.create(0.2, b, {r: 0, g: 0, b: 255}));
        return true;
    },
    function () { return cc.director.getRunningScene() === b; },
    function () {
        test("a fade hands a over to b, each hook once and in order", function () {
            assertEq(running.join(), "transition,b");
            assertEq(journal.join(), "a.leaving,b.enter,a.exit,b.entered");
        });
        journal = [];
        running = [];
        cc.director.replaceScene(cc.TransitionSlideInR.create(5, c));
        return true;
    },
    function () {
        test("while it runs, the transition holds both scenes, both running", function () {
            var t = cc.director.getRunningScene();
            assert(t instanceof cc.TransitionSlideInR);
            assertEq(t.getInScene(), c);
            assert(b.isRunning() && c.isRunning(), "both run");
            assert(t.getDuration() > 4.9);
        });
        cc.director.replaceScene(a);
        return true;
    },
    function () {
        test("a scene replacing the transition is entered, the others exited once", function () {
            assertEq(running.join(), "transition,a");
            assertEq(journal.join(), "b.leaving,c.enter,b.exit,c.leaving,c.exit,a.enter,a.entered");
            assert(a.isRunning() && !b.isRunning() && !c.isRunning());
        });
        return true;
    },
];

var clock = new cc.Node();
var waiting = 0;
clock.schedule(function () {
    noteRunning();
    if (steps.length === 0) return;
    if (++waiting > 600) {
        test("the steps end", function () { assert(false, "timed out"); });
        steps = [];
    } else if (steps[0]()) {
        steps.shift();
    } else {
        return;
    }
    if (steps.length === 0) {
        [a, b, c].forEach(function (s) { s.release(); });
        done();
    }
});
cc.director.setNotificationNode(clock);
