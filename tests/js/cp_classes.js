// The cp class family: the classes and their prototype chains, the
// constructors' counts and messages, cp.Base, the cp.Body constructor,
// bodies' user data in both forms, destroyed objects and `this` checks.
// A constructor's failure is logged with its name, from the class family's
// source; the hand-written ones log from the manual bindings' source.
// expect-stdout: js_bindings_chipmunk_auto_classes: Line:
// expect-stdout: No constructor
// and
// expect-stdout: js_bindings_chipmunk_manual: Line:
// expect-stdout: Invalid arguments. Expecting 1

// Pin joints get anchors apart: Chipmunk warns of a zero-length one.
var v0 = {x: 0, y: 0}, v1 = {x: 1, y: 0};
var CLASSES = [
    // [name, parent (null: none, the prototype itself is on cp)]
    ["Base", "Object"],
    ["Constraint", "Base"], ["GrooveJoint", "Constraint"], ["SimpleMotor", "Constraint"],
    ["PivotJoint", "Constraint"], ["PinJoint", "Constraint"], ["SlideJoint", "Constraint"],
    ["GearJoint", "Constraint"], ["DampedRotarySpring", "Constraint"], ["DampedSpring", "Constraint"],
    ["RatchetJoint", "Constraint"], ["RotaryLimitJoint", "Constraint"],
    ["Arbiter", "Base"], ["Space", "Base"], ["Body", "Base"], ["Shape", "Base"],
    ["CircleShape", "Shape"], ["SegmentShape", "Shape"], ["PolyShape", "Shape"],
    ["SegmentQueryInfo", null], ["NearestPointQueryInfo", null], ["SplittingPlane", null],
];

function prototypeOf(name) {
    if (name === "Object") return Object.prototype;
    return typeof cp[name] === "function" ? cp[name].prototype : cp[name];
}

test("22 classes, parents before children, each prototype on its parent's", function () {
    var published = Object.getOwnPropertyNames(cp).filter(function (name) {
        return /^[A-Z]/.test(name);
    });
    assertEq(published.join(), CLASSES.map(function (c) { return c[0]; }).join());
    CLASSES.forEach(function (c) {
        var proto = prototypeOf(c[0]);
        assertEq(typeof proto, "object", c[0]);
        assertEq(Object.getPrototypeOf(proto), prototypeOf(c[1] || "Object"), c[0] + " extends " + c[1]);
        assertEq(typeof cp[c[0]], c[1] === null ? "object" : "function", c[0]);
    });
});

test("the query records and the splitting plane cannot be made", function () {
    ["SegmentQueryInfo", "NearestPointQueryInfo", "SplittingPlane"].forEach(function (name) {
        assertEq(typeof cp[name], "object");
        var threw = null;
        try { new cp[name](); } catch (e) { threw = e; }
        assert(threw instanceof TypeError, name + ": " + threw);
    });
});

// Constructors: [class, argument kinds]; each kind has a good value, and a
// bad one raising its own message.
var b1 = new cp.Body(1, 1), b2 = new cp.Body(2, 2);
var CONSTRUCTORS = [
    ["Space", ""],
    ["CircleShape", "bnv"],
    ["SegmentShape", "bvvn"],
    ["DampedRotarySpring", "bbnnn"],
    ["DampedSpring", "bbvvnnn"],
    ["GearJoint", "bbnn"],
    ["GrooveJoint", "bbvvv"],
    ["PinJoint", "bbvv"],
    ["PivotJoint", "bbv"],
    ["PivotJoint", "bbvv"],
    ["RatchetJoint", "bbnn"],
    ["RotaryLimitJoint", "bbnn"],
    ["SimpleMotor", "bbn"],
    ["SlideJoint", "bbvvnn"],
    ["PolyShape", "bav"],
    ["Body", "nn"],
];
var bodies = [b1, b2];
function good(kinds) {
    var body = 0, vector = 0;
    return kinds.split("").map(function (k) {
        return k === "b" ? bodies[body++] : k === "v" ? {x: vector++, y: 2} : k === "a" ? [0, 0, 0, 1, 1, 0] : 3;
    });
}
var BAD = {
    b: [{}, "Error converting jsval to object"],
    v: [null, "Not a valid JS object"],
    n: [{valueOf: function () { throw new Error("no number"); }}, "no number"],
    a: [[0, 0, 1], "Array lenght should be even"],
};
// An argument whose conversion counts that it ran.
function counting(kind, counter) {
    if (kind === "v") return {get x() { counter.ran++; return 0; }, y: 0};
    if (kind === "n") return {valueOf: function () { counter.ran++; return 1; }};
    return null;
}

test("each constructor makes an object of its class, with or without new", function () {
    CONSTRUCTORS.forEach(function (c) {
        var made = new cp[c[0]](...good(c[1]));
        assertEq(Object.getPrototypeOf(made), cp[c[0]].prototype, c[0]);
        assert(made instanceof cp.Base, c[0] + " is a cp.Base");
    });
    assertEq(Object.getPrototypeOf(cp.Space()), cp.Space.prototype, "called without new");
    assertEq(Object.getPrototypeOf(cp.CircleShape(b1, 5, v0)), cp.CircleShape.prototype);
});

test("a count one off either way is refused", function () {
    CONSTRUCTORS.forEach(function (c) {
        var args = good(c[1]);
        var counts = c[0] === "PivotJoint" ? [2, 5] : [args.length + 1].concat(args.length ? [args.length - 1] : []);
        counts.forEach(function (n) {
            var given = args.slice(0, n);
            while (given.length < n) given.push(3);
            assertThrows(function () { new cp[c[0]](...given); }, "Invalid number of arguments", c[0] + " with " + n);
        });
    });
});

test("a bad argument raises its own message; the later arguments are still read", function () {
    CONSTRUCTORS.forEach(function (c) {
        var kinds = c[1];
        for (var i = 0; i < kinds.length; ++i) {
            var args = good(kinds);
            args[i] = BAD[kinds[i]][0];
            var counter = {ran: 0}, last = kinds.length - 1;
            var counted = i < last && counting(kinds[last], counter);
            if (counted) args[last] = counted;
            assertThrows(function () { new cp[c[0]](...args); }, BAD[kinds[i]][1], c[0] + " argument " + i);
            if (counted) assertEq(counter.ran, 1, c[0] + ": argument " + last + " read after argument " + i);
        }
    });
});

test("the three classes the library alone makes", function () {
    ["Arbiter", "Shape", "Constraint"].forEach(function (name) {
        assertThrows(function () { new cp[name](); }, "No constructor", name);
        assertThrows(function () { new cp[name](1); }, "Invalid number of arguments", name);
    });
});

test("cp.Body: static, kinematic and dynamic bodies; what Chipmunk would refuse is refused", function () {
    // [mass, moment] that make a body
    [[Infinity, Infinity], [Infinity, 1], [1, Infinity], [1, 1], ["2", "3"], [1e-9, 1e9]].forEach(function (m) {
        assert(new cp.Body(m[0], m[1]) instanceof cp.Body, String(m));
    });
    // [mass, moment] refused
    [[-Infinity, -Infinity], [NaN, 1], [1, NaN], [0, 1], [1, 0], [-1, 1], [1, -1], [undefined, 1], ["x", 1],
     [Infinity, -Infinity], [-Infinity, 1]].forEach(function (m) {
        assertThrows(function () { new cp.Body(m[0], m[1]); }, "Error processing arguments", String(m));
    });
    assertThrows(function () { new cp.Body(1); }, "Invalid number of arguments");
    assertThrows(function () { new cp.Body(1, 2, 3); }, "Invalid number of arguments");
});

test("joints that Chipmunk cannot solve are refused", function () {
    var s1 = new cp.Body(Infinity, Infinity), s2 = new cp.Body(Infinity, Infinity);
    assertThrows(function () { new cp.PinJoint(b1, b1, v0, v0); }, "Error processing arguments", "one body twice");
    assertThrows(function () { new cp.PinJoint(s1, s2, v0, v0); }, "Error processing arguments", "no dynamic body");
    assert(new cp.PinJoint(b1, s1, v0, v1) instanceof cp.PinJoint, "one dynamic body is enough");
});

test("cp.Base wraps any handle; two objects of one handle both work", function () {
    var body = new cp.Body(1, 1);
    var h = body.getHandle();
    assertEq(typeof h, "number");
    assert(h > 0, "a handle is a positive id");
    var base = new cp.Base(h);
    assertEq(base.getHandle(), h);
    assertEq(body.getHandle(), h);
    body.setUserData(base);
    assertEq(body.getUserData(), base, "the body's own object still works");
    assertEq(new cp.Base(0).getHandle(), 0, "the null handle");
    var other = new cp.Body(1, 1);
    base.setHandle(other.getHandle());
    assertEq(base.getHandle(), other.getHandle());
    assertEq(base.setHandle(h), undefined);
    assertEq(base.getHandle(), h);
    // [call, message]
    [[function () { new cp.Base(); }, "Invalid arguments. Expecting 1"],
     [function () { new cp.Base(1, 2); }, "Invalid arguments. Expecting 1"],
     [function () { new cp.Base("x"); }, "Error converting arguments for JSB_cpBase_constructor"],
     [function () { new cp.Base(2147483647); }, "Error converting arguments for JSB_cpBase_constructor"],
     [function () { base.getHandle(1); }, "Invalid number of arguments"],
     [function () { base.setHandle(); }, "Invalid number of arguments"],
     [function () { base.setHandle("x"); }, "Invalid parsing arguments"],
     [function () { cp.Base.prototype.getHandle.call({}); }, "Invalid private object"],
     [function () { cp.Base.prototype.setHandle.call({}, h); }, "Invalid private object"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
});

test("user data: the same object in both forms, across collections", function () {
    var body = new cp.Body(1, 1), h = body.getHandle();
    assertEq(body.getUserData(), null, "none at first");
    var data = {name: "data"};
    assertEq(body.setUserData(data), undefined);
    assertEq(body.getUserData(), data);
    assertEq(cp.bodyGetUserData(h), data);
    forceGC();
    assertEq(body.getUserData(), data, "after a collection");
    data = null;
    forceGC();
    forceGC();
    assertEq(body.getUserData().name, "data", "kept alive by the body");
    assertEq(cp.bodyGetUserData(h), body.getUserData());
    var other = {};
    assertEq(cp.bodySetUserData(h, other), undefined);
    assertEq(body.getUserData(), other);
    body.setUserData(5);
    assertEq(typeof body.getUserData(), "object", "a number is stored as its wrapper object");
    assertEq(body.getUserData().valueOf(), 5);
    body.setUserData(null);
    assertEq(body.getUserData(), null);
    cp.bodySetUserData(h, {});
    cp.bodySetUserData(h, undefined);
    assertEq(cp.bodyGetUserData(h), null);
    // A body nobody owns (a static one) keeps its data too.
    var ground = new cp.Body(Infinity, Infinity);
    ground.setUserData({name: "ground"});
    forceGC();
    assertEq(cp.bodyGetUserData(ground.getHandle()).name, "ground");
    ground.setUserData(null);
});

test("user data: counts and `this`", function () {
    var body = new cp.Body(1, 1), h = body.getHandle();
    // [call, message]
    [[function () { body.getUserData(1); }, "Invalid number of arguments"],
     [function () { body.setUserData(); }, "Invalid number of arguments"],
     [function () { cp.bodyGetUserData(); }, "Invalid number of arguments"],
     [function () { cp.bodySetUserData(h); }, "Invalid number of arguments"],
     [function () { cp.bodySetUserData("x", {}); }, "Error parsing arguments"],
     [function () { cp.bodySetUserData(new cp.Space().getHandle(), {}); }, "Error parsing arguments"],
     [function () { cp.Body.prototype.getUserData.call({}); }, "Invalid private object"],
     [function () { cp.Body.prototype.setUserData.call(new cp.Space(), 1); }, "Invalid private object"],
     [function () { cp.Body.prototype.getUserData.call(cp.Body.prototype); }, "Invalid private object"],
     [function () { cp.arbiterGetBodies(); }, "Invalid number of arguments"],
     [function () { cp.arbiterGetShapes(1, 2); }, "Invalid number of arguments"],
     [function () { cp.Arbiter.prototype.getBodies.call({}); }, "Invalid private object"],
     [function () { cp.Arbiter.prototype.getShapes.call(body); }, "Invalid private object"],
     [function () { cp.Arbiter.prototype.getShapes.call(body, 1); }, "Invalid number of arguments"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
});

test("wrappers: exact counts, `this` of the right kind", function () {
    var space = new cp.Space(), body = new cp.Body(1, 1);
    // [call, message]
    [[function () { body.destroy(1); }, "Invalid number of arguments"],
     [function () { cp.Body.prototype.destroy.call({}); }, "Invalid private object"],
     [function () { cp.Body.prototype.destroy.call(5); }, "Invalid private object"],
     [function () { cp.Body.prototype.destroy.call(undefined); }, "Invalid private object"],
     [function () { cp.Body.prototype.destroy.call(space); }, "Invalid private object"],
     [function () { cp.Space.prototype.destroy.call(new cp.Base(space.getHandle())); }, undefined],
    ].forEach(function (r, i) {
        if (r[1] === undefined) r[0](); else assertThrows(r[0], r[1], "row " + i);
    });
});

test("a destroyed object is refused wherever it is given", function () {
    var body = new cp.Body(1, 1), h = body.getHandle();
    body.setUserData({});
    assertEq(body.destroy(), undefined);
    // [call, message]
    [[function () { body.destroy(); }, "Error processing arguments"],
     [function () { body.getUserData(); }, "Error processing arguments"],
     [function () { body.setUserData(null); }, "Error processing arguments"],
     [function () { cp.bodyGetUserData(h); }, "Error processing arguments"],
     [function () { cp.bodySetUserData(h, null); }, "Error processing arguments"],
     [function () { new cp.CircleShape(body, 1, v0); }, "Error processing arguments"],
     [function () { new cp.PinJoint(b1, body, v0, v0); }, "Error processing arguments"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
    assertEq(body.getHandle(), h, "its handle stays until it is freed");
    var space = new cp.Space(), shape = new cp.CircleShape(b1, 1, v0), joint = new cp.PinJoint(b1, b2, v0, v1);
    [space, shape, joint].forEach(function (o, i) {
        o.destroy();
        assertThrows(function () { o.destroy(); }, "Error processing arguments", "object " + i);
    });
});

done();
