// cc.GLNode: its class, and script subclasses drawn inside the frame with
// their transform as the model-view matrix.
// reads-pixels
// expect-stderr: thrown by a GL node's draw

var MODELVIEW = 0;

test("cc.GLNode is a cc.Node class scripts make and extend", function () {
    assertEq(Object.getPrototypeOf(cc.GLNode.prototype), cc.Node.prototype);
    assertEq(typeof cc.GLNode.extend, "function");
    var made = new cc.GLNode(), created = cc.GLNode.create();
    assert(made instanceof cc.GLNode && made instanceof cc.Node, "new");
    assert(created instanceof cc.GLNode, "create");
    assert(made !== created, "two nodes");
    assertEq(cc.GLNode.create(1, 2) instanceof cc.GLNode, true, "create ignores its arguments");
    made.setTag(7);
    assertEq(made.getTag(), 7, "a node's methods work on it");
    assertThrows(function () { new cc.GLNode(1); }, "wrong number of arguments: 1, was expecting 0");
    assertThrows(function () { new cc.GLNode(undefined, 2); }, "wrong number of arguments: 2, was expecting 0");
    assertEq(typeof GLNode, "undefined", "no global beyond cc.GLNode");
});

// Each records what the model-view matrix holds while its "draw" runs.
var Recorder = cc.GLNode.extend({
    ctor: function () {
        this._super();
        this.seen = [];
    },
    draw: function () {
        var m = cc.director.getMatrix(MODELVIEW);
        this.seen.push(m[12] + "," + m[13]);
        assertEq(this instanceof Recorder, true);
    }
});
var Thrower = cc.GLNode.extend({
    calls: 0,
    draw: function () {
        this.calls++;
        // Unbalanced on purpose: what the script leaves on the stack is its own.
        throw new Error("thrown by a GL node's draw");
    }
});

var scene = new cc.Scene();
var recorder = new Recorder(), inner = new Recorder(), thrower = new Thrower(), plain = cc.GLNode.create();
var late = cc.GLNode.create(), lateCalls = 0;
recorder.setPosition(30, 40);
inner.setPosition(5, 6);
recorder.addChild(inner);
scene.addChild(recorder);
scene.addChild(thrower);
scene.addChild(plain);
scene.addChild(late);
var loose = cc.GLNode.create();
var frames = 0, perFrame = [];
var B = [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1];

scene.schedule(function () {
    frames++;
    perFrame.push(recorder.seen.length);
    if (frames === 2) {
        test("a node from create that no parent took is gone after its frame", function () {
            assertThrows(function () { loose.getTag(); }, "js_cocos2dx_Node_getTag : Invalid Native Object");
            assertEq(__isObjectValid(plain), true, "the one in the scene stays");
        });
    }
    // A draw of its own from the third frame's drawing to the fourth's.
    if (frames === 3) late.draw = function () { lateCalls++; };
    if (frames === 5) late.draw = null;
    if (frames < 6) return;
    scene.unscheduleAllCallbacks();
    test("draw runs once a frame with the node's transform loaded", function () {
        for (var i = 2; i < perFrame.length; i++) assertEq(perFrame[i] - perFrame[i - 1], 1, "frame " + i);
        assert(recorder.seen.length >= 4, "drawn " + recorder.seen.length + " times");
        assert(recorder.seen.every(function (s) { return s === "30,40"; }), recorder.seen.join(" "));
        assert(inner.seen.every(function (s) { return s === "35,46"; }), "a child's: " + inner.seen.join(" "));
        assertEq(inner.seen.length, recorder.seen.length);
    });
    test("a draw that throws leaves the frames going and the model-view stack as it was", function () {
        assertEq(thrower.calls, recorder.seen.length);
        // With one matrix on the stack, popping is refused and B stays on top.
        cc.director.loadMatrix(MODELVIEW, B);
        cc.director.popMatrix(MODELVIEW);
        assertEq(cc.director.getMatrix(MODELVIEW).join(), B.join(), "one matrix on the stack");
        cc.director.loadIdentityMatrix(MODELVIEW);
    });
    test("a node without a draw of its own calls nothing", function () {
        // cc.Node's own draw would only queue the node again.
        assertEq(plain.draw, cc.Node.prototype.draw);
        assert(plain.isRunning(), "in the scene");
        assertEq(lateCalls, 2, "a draw given later, then taken away");
    });
    done();
});
cc.director.runWithScene(scene);
