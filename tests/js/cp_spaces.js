// cp.Space in the game's own host: members added and removed, post-step
// callbacks, collision handlers and their verdicts, and a throwing handler
// surfacing from step, logged with the callback's name.
// Chipmunk (built with its debug checks) says that a post-step callback
// queued outside a step waits for the next one.
// expect-stderr: Adding a post-step callback when the space is not locked is unnecessary
// expect-stdout: js_bindings_chipmunk_manual: Line:
// expect-stdout: Error calling collision callback: begin

var v0 = {x: 0, y: 0};

// A space with a static floor along the x axis; balls overlap it from the
// start, so their first step begins a contact (collision types 0 and 0).
function scene() {
    var space = new cp.Space();
    var ground = new cp.Body(Infinity, Infinity);
    space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
    return space;
}
function ball(space, x) {
    var body = space.addBody(new cp.Body(1, 1));
    return space.addShape(new cp.CircleShape(body, 2, {x: x, y: 1}));
}

test("add returns its argument, remove returns undefined", function () {
    var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);
    [["addBody", "removeBody", new cp.Body(1, 1)],
     ["addShape", "removeShape", new cp.CircleShape(new cp.Body(1, 1), 1, v0)],
     ["addStaticShape", "removeStaticShape", new cp.SegmentShape(ground, v0, {x: 1, y: 0}, 1)],
     ["addConstraint", "removeConstraint", new cp.PivotJoint(new cp.Body(1, 1), new cp.Body(1, 1), v0)],
    ].forEach(function (row) {
        assertEq(space[row[0]](row[2]), row[2], row[0]);
        forceGC();
        assertEq(space[row[1]](row[2]), undefined, row[1]);
        assertThrows(function () { space[row[1]](row[2]); }, "Error processing arguments", row[1] + " again");
    });
});

test("post-step functions run after the step, in call order, with a null this", function () {
    var space = scene(), order = [];
    ball(space, 0);
    function note(name) {
        return function () { "use strict"; order.push(name + (this === null ? "" : "?")); };
    }
    var twice = note("twice");
    space.setDefaultCollisionHandler(function () {
        order.push("begin");
        space.addPostStepCallback(twice);
        space.addPostStepCallback(note("other"));
        space.addPostStepCallback(twice);
    }, null, null, null);
    space.step(1 / 60);
    assertEq(order.join(), "begin,twice,other,twice");
});

test("a post-step function queued outside a step runs after the next one", function () {
    var space = scene(), order = [];
    space.addPostStepCallback(function () { order.push("after"); });
    forceGC();
    assertEq(order.length, 0);
    space.step(1 / 60);
    assertEq(order.join(), "after");
});

test("only the boolean false vetoes a contact", function () {
    var verdicts = [false, true, 0, undefined, null, {}, ""];
    var through = verdicts.map(function (verdict) {
        var space = scene(), posts = 0;
        ball(space, 0);
        space.addCollisionHandler(0, 0, function () { return verdict; }, null, function () { ++posts; }, null);
        space.step(1 / 60);
        space.step(1 / 60);
        return posts > 0;
    });
    assertEq(through.join(), "false,true,true,true,true,true,true");
});

test("a throwing begin vetoes, the later ones still run, and step throws the first", function () {
    var space = scene(), begins = 0, posts = 0, first = new RangeError("first");
    ball(space, -10);
    ball(space, 10);
    space.setDefaultCollisionHandler(function (arb, s) {
        assert(arb instanceof cp.Arbiter && s === space && this === space);
        throw ++begins === 1 ? first : new Error("second");
    }, null, function () { ++posts; }, null);
    var caught = null;
    try { space.step(1 / 60); } catch (e) { caught = e; }
    assertEq(caught, first);
    space.step(1 / 60);
    assertEq(begins + ":" + posts, "2:0");
});

test("changes of a stepping space are refused; a post-step function makes them", function () {
    var space = scene(), shape = ball(space, 0), seen = [];
    space.setDefaultCollisionHandler(function () {
        try { space.removeShape(shape); } catch (e) { seen.push(e.message); }
        space.addPostStepCallback(function () { seen.push(space.removeShape(shape)); });
    }, null, null, function () { seen.push("separate"); });
    space.step(1 / 60);
    assertEq(seen.join(), "Error processing arguments,separate,");
});

test("removeCollisionHandler and the cp twins return undefined", function () {
    var space = scene(), h = space.getHandle();
    assertEq(space.addCollisionHandler(1, 2, null, null, null, null), undefined);
    assertEq(space.removeCollisionHandler(2, 1), undefined);
    assertEq(space.removeCollisionHandler(2, 1), undefined);
    assertEq(cp.spaceAddCollisionHandler(h, 1, 2, function () {}, null, null, null), undefined);
    assertEq(cp.spaceRemoveCollisionHandler(h, 1, 2), undefined);
});

done();
