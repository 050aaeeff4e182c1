// cc.PhysicsSprite and cc.PhysicsDebugNode: their classes, the body and the
// space they take as handles, their messages, and both nodes drawing on
// after their space and body are taken apart and collected. physics_nodes.files
// holds the sprite sheet of sprites.js (red.png is 16 x 16) and "12", an
// 8 x 8 PNG named like a number.
// gc-each-frame-too
// leak-checked-offscreen
// expect-stderr: JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static: the script was ended: wrong number of arguments: 3, was expecting 1 or 2
// expect-stderr: JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static: the script was ended: wrong number of arguments: 0, was expecting 1 or 2
// expect-stderr: main.js:171:JSPROXY_CCPhysicsSprite_setCPBody: the script was ended: the argument is no handle of a live body (it takes body.getHandle())
// expect-stdout: Function: JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static
// expect-stdout: Invalid number of arguments

var v0 = {x: 0, y: 0};
cc.SpriteFrameCache.getInstance().addSpriteFrames("sheet.plist");

// A space with a static floor along the x axis and a ball whose circle
// overlaps it, so that the first steps push the ball up.
function scene() {
    var space = new cp.Space();
    var ground = new cp.Body(Infinity, Infinity);
    space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
    var body = space.addBody(new cp.Body(1, 1));
    space.addShape(new cp.CircleShape(body, 2, {x: 0, y: 1}));
    return {space: space, body: body};
}

function expectMessages(cases) {
    cases.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i + " (" + c[1] + ")"); });
}

test("the classes: parents, extend for the sprite only", function () {
    assert(new cc.PhysicsSprite() instanceof cc.Sprite);
    var node = new cc.PhysicsDebugNode();
    assert(node instanceof cc.DrawNode);
    assertEq(node.drawDot, cc.DrawNode.prototype.drawDot, "the draw node's methods");
    assertEq(cc.PhysicsSprite.extend, cc.Class.extend);
    assertEq(cc.PhysicsDebugNode.extend, undefined);
});

test("getCPBody: null, then the very cp.Body given by its handle, every time", function () {
    var world = scene(), sprite = new cc.PhysicsSprite();
    assertEq(sprite.getCPBody(), null);
    assertEq(sprite._setCPBody(world.body.getHandle()), undefined);
    assertEq(sprite.getCPBody(), world.body);
    forceGC();
    assertEq(sprite.getCPBody(), world.body, "the same object again");
    sprite._setCPBody(0);
    assertEq(sprite.getCPBody(), null, "handle 0 lets go");
});

test("a sprite follows its body and moves it", function () {
    var world = scene(), h = world.body.getHandle();
    var follows = new cc.PhysicsSprite(), ignores = new cc.PhysicsSprite();
    follows._setCPBody(h);
    ignores._setCPBody(h);
    ignores.setIgnoreBodyRotation(true);
    for (var i = 0; i < 5; ++i) world.space.step(1 / 60);
    assert(follows.getPosition().y > 0, "pushed up off the floor, to " + follows.getPosition().y);
    assertEq(ignores.getPosition().y, follows.getPosition().y);
    follows.setPosition(5, 50);
    follows.setRotation(90);
    assertEq(ignores.getPosition().x + "," + ignores.getPosition().y, "5,50", "the body moved");
    assertEq(ignores.getRotation(), 0, "ignored");
    ignores.setRotation(30);
    assertEq(follows.getRotation(), 90, "an ignoring sprite's rotation is its own");
    assert(follows.isDirty(), "dirty while it follows a body");
});

test("setIgnoreBodyRotation by truthiness", function () {
    var sprite = new cc.PhysicsSprite();
    [[["yes"], true], [[0], false], [[1], true], [[""], false], [[{}], true], [[], false]].forEach(function (row) {
        sprite.setIgnoreBodyRotation(!row[1]);
        sprite.setIgnoreBodyRotation.apply(sprite, row[0]);
        assertEq(sprite.getIgnoreBodyRotation(), row[1], JSON.stringify(row[0]));
    });
});

test("the create forms", function () {
    var fromNumber = cc.PhysicsSprite.create(12);
    assert(fromNumber instanceof cc.PhysicsSprite, "a number is a file name");
    assertEq(fromNumber.getContentSize().width, 8);
    var part = cc.PhysicsSprite.create("12", {x: 0, y: 0, width: 4, height: 2});
    assertEq(part.getContentSize().width + "x" + part.getContentSize().height, "4x2");
    assertEq(cc.PhysicsSprite.create("missing.png"), null);
    var named = cc.PhysicsSprite.createWithSpriteFrameName("red.png");
    assert(named instanceof cc.PhysicsSprite);
    assertEq(named.getContentSize().width, 16);
    assertEq(cc.PhysicsSprite.createWithSpriteFrameName("no such frame"), null);
    var frame = cc.SpriteFrameCache.getInstance().getSpriteFrame("red.png");
    assert(cc.PhysicsSprite.createWithSpriteFrame(frame) instanceof cc.PhysicsSprite);
    assertEq(cc.PhysicsSprite.createWithSpriteFrame(), null, "no frame");
});

test("a subclass's ctor gets each object its own engine sprite", function () {
    var Falling = cc.PhysicsSprite.extend({
        ctor: function () {
            this._super();
            this.made = true;
        }
    });
    var world = scene(), a = new Falling(), b = new Falling();
    assert(a instanceof cc.PhysicsSprite && a.made);
    a._setCPBody(world.body.getHandle());
    assertEq(a.getCPBody(), world.body);
    assertEq(b.getCPBody(), null, "b's sprite is another");
});

test("the debug node takes its space by handle", function () {
    var world = scene(), h = world.space.getHandle();
    var node = cc.PhysicsDebugNode._create(h);
    assert(node instanceof cc.PhysicsDebugNode);
    assertEq(node.getSpace(), h);
    var other = new cc.PhysicsDebugNode();
    assertEq(other.getSpace(), 0);
    other._setSpace(h);
    assertEq(other.getSpace(), h);
    assertEq(cc.PhysicsDebugNode._create(0), null, "no space, no node");
});

test("the messages", function () {
    var world = scene(), sprite = new cc.PhysicsSprite(), node = new cc.PhysicsDebugNode();
    var space = world.space.getHandle(), body = world.body.getHandle();
    var P = cc.PhysicsSprite.prototype, D = cc.PhysicsDebugNode.prototype;
    expectMessages([
        [function () { cc.PhysicsSprite.createWithSpriteFrameName("a", "b"); },
         "wrong number of arguments: 2, was expecting 1"],
        [function () { cc.PhysicsSprite.createWithSpriteFrameName(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { cc.PhysicsSprite.createWithSpriteFrame({}); }, "Invalid Native Object"],
        [function () { cc.PhysicsSprite.createWithSpriteFrame(new cc.Node()); }, "Invalid Native Object"],
        [function () { cc.PhysicsSprite.create("12", "no rectangle"); }, "Error processing arguments"],
        [function () { cc.PhysicsDebugNode._create("not a number"); }, "Error processing arguments"],
        [function () { cc.PhysicsDebugNode._create(body); }, "Error processing arguments"],
        [function () { cc.PhysicsDebugNode._create(); }, "Invalid number of arguments"],
        [function () { cc.PhysicsDebugNode._create(space, 1); }, "Invalid number of arguments"],
        [function () { node._setSpace(); }, "Invalid number of arguments"],
        [function () { node._setSpace(body); }, "Error processing arguments"],
        [function () { node.getSpace(1); }, "Invalid number of arguments"],
    ]);
    // `this` without an engine object of the class: a plain object, another
    // class's, the other physics node's, a primitive.
    [{}, new cc.Sprite(), node, 5].forEach(function (self, i) {
        ["getCPBody", "_setCPBody", "getIgnoreBodyRotation", "setIgnoreBodyRotation", "isDirty"].forEach(function (m) {
            assertThrows(function () { P[m].call(self, body); }, "Invalid Native Object", m + " on this " + i);
        });
    });
    [{}, new cc.DrawNode(), sprite].forEach(function (self, i) {
        assertThrows(function () { D._setSpace.call(self, space); }, "Invalid Native Object", "_setSpace on " + i);
        assertThrows(function () { D.getSpace.call(self); }, "Invalid Native Object", "getSpace on " + i);
    });
});

// Frame by frame: the nodes draw a stepping space; then the space and its
// body are let go and collected, and the nodes draw on, the sprite where the
// body last was and the debug node nothing. Last, "create" with a count it
// does not take ends its callback uncatchably, twice, and so does
// "_setCPBody" given the body rather than its handle.
var stage = new cc.Scene();
cc.director.runWithScene(stage);
var sprite = cc.PhysicsSprite.createWithSpriteFrameName("red.png");
var debugNode = new cc.PhysicsDebugNode();
stage.addChild(sprite);
stage.addChild(debugNode);
var world = scene();
sprite._setCPBody(world.body.getHandle());
debugNode._setSpace(world.space.getHandle());
var last = null, frame = 0, reached = [];
var ends = [
    function () { cc.PhysicsSprite.create("12", v0, 3); },
    function () { cc.PhysicsSprite.create(); },
    function () { sprite._setCPBody(new cp.Body(1, 1)); },  // the body, not its handle
];
stage.schedule(function () {
    ++frame;
    if (frame <= 3) {
        world.space.step(1 / 60);
        return;
    }
    if (frame === 4) {
        last = sprite.getPosition();
        world = null;
        forceGC();
        forceGC();
        return;
    }
    if (frame === 6) {
        test("after the teardown the nodes let go and draw on", function () {
            assertEq(debugNode.getSpace(), 0, "the space is gone");
            assertEq(sprite.getCPBody(), null, "the body is gone");
            assertEq(sprite.getPosition().x + "," + sprite.getPosition().y, last.x + "," + last.y);
            assert(last.y > 0, "it had been pushed up");
        });
        return;
    }
    if (frame > 6 && ends.length) {
        var end = ends.shift();
        try {
            end();
        } finally {
            reached.push(frame);  // a catchable error would come here
        }
        return;
    }
    if (frame > 6) {
        stage.unscheduleAllCallbacks();
        test("the create count and body ends could not be caught", function () { assertEq(reached.length, 0); });
        done();
    }
});
