// A chain of 100 000 nodes made by a script is entered, drawn, cascaded,
// exited, cleaned up and dropped, and its listeners are ordered, paused,
// resumed and removed: the walks down the tree never run the host out of
// native stack. Script overrides sit at a few levels: each one's super call
// nests the levels below it, so their number, not the depth, is bounded.
var depth = 100000;
var every = 20000;
var overrides = depth / every;
var journal = { entered: 0, exited: 0, cleaned: 0 };
var Deep = cc.Node.extend({
    onEnter: function () { journal.entered++; this._super(); },
    onExit: function () { journal.exited++; this._super(); },
    cleanup: function () { journal.cleaned++; this._super(); }
});

var top = new Deep();
var last = top;
for (var i = 1; i < depth; ++i) {
    var child = i % every ? new cc.Node() : new Deep();
    child.setCascadeOpacityEnabled(true);
    child.setCascadeColorEnabled(true);
    last.addChild(child);
    last = child;
}
top.setCascadeOpacityEnabled(true);
top.setCascadeColorEnabled(true);

var dispatcher = cc.director.getEventDispatcher();
var heard = 0;
dispatcher.addEventListenerWithSceneGraphPriority(
    cc.EventListenerCustom.create("deep", function () { heard++; }), last);
// Whether the deepest node's listener hears an event now.
function hears() {
    var before = heard;
    dispatcher.dispatchEvent(new cc.EventCustom("deep"));
    return heard > before;
}

var scene = new cc.Scene();
scene.addChild(top);
cc.director.runWithScene(scene);

var steps = [
    function () {
        test("every level is entered with the scene", function () {
            assert(last.isRunning(), "the deepest node runs");
            assertEq(journal.entered, overrides);
        });
        test("the deepest node's listener is ordered, paused, resumed and removed from the top", function () {
            assert(hears(), "heard while running");
            dispatcher.pauseTarget(top, true);
            assert(!hears(), "paused");
            dispatcher.resumeTarget(top, true);
            assert(hears(), "resumed");
            dispatcher.removeListeners(top, true);
            assert(!hears(), "removed");
        });
        top.setOpacity(128);
        top.setColor({r: 10, g: 20, b: 30});
        top.setCameraMask(2);
        top.updateTransform();
        test("cascades and the camera mask reach the deepest node", function () {
            assertEq(last.getDisplayedOpacity(), 128);
            assertEq(last.getDisplayedColor().g, 20);
            assertEq(last.getCameraMask(), 2);
        });
    },
    function () {
        // A frame drew the chain in between.
        test("the deepest node's world position sums every level", function () {
            top.setPosition(1, 0);
            assertEq(last.convertToWorldSpace({x: 0, y: 0}).x, 1);
        });
        last.retain();
        top.removeFromParent();
        test("every level is exited and cleaned up, and the chain let go", function () {
            assert(!last.isRunning(), "the deepest node stopped");
            assertEq(journal.exited, overrides);
            assertEq(journal.cleaned, overrides);
            assert(!__isObjectValid(top), "the top is gone");
            assertEq(last.getParent(), null);
        });
        last.release();
    },
    function () {
        test("the deepest node goes once let go", function () {
            assert(!__isObjectValid(last), "the deepest node is gone");
        });
        top = last = child = null;
        done();
    },
];

var next = 0;
scene.schedule(function () {
    if (next < steps.length) steps[next++]();
});
