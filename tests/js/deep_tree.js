// A chain of 100 000 nodes made by a script is entered, drawn, cascaded,
// exited, cleaned up and dropped: the walks down the tree never run the host
// out of native stack, a script override on every level included.
var depth = 100000;
var journal = { entered: 0, exited: 0, cleaned: 0 };
var Deep = cc.Node.extend({
    onEnter: function () { journal.entered++; this._super(); },
    onExit: function () { journal.exited++; this._super(); },
    cleanup: function () { journal.cleaned++; this._super(); }
});

var top = new Deep();
var last = top;
for (var i = 1; i < depth; ++i) {
    var child = i % 2 ? new cc.Node() : new Deep();
    child.setCascadeOpacityEnabled(true);
    child.setCascadeColorEnabled(true);
    last.addChild(child);
    last = child;
}
top.setCascadeOpacityEnabled(true);
top.setCascadeColorEnabled(true);

var scene = new cc.Scene();
scene.addChild(top);
cc.director.runWithScene(scene);

var steps = [
    function () {
        test("every level is entered with the scene", function () {
            assert(last.isRunning(), "the deepest node runs");
            assertEq(journal.entered, depth / 2);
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
            assertEq(journal.exited, depth / 2);
            assertEq(journal.cleaned, depth / 2);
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
