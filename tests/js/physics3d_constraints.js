// The constraint classes of the physics3d module: the base class and the
// five joint kinds, their tables, how create and the overloaded methods pick
// a signature, their messages, and a hinge swinging in a scene's world.
// An unpaired object as a body, and a slider argument that does not convert,
// log two lines naming the module's source:
// expect-stdout: File ..\auto\jsb_cocos2dx_physics3d_auto: Line:
// expect-stdout: Invalid Native Object
//
// expect-stdout: File ..\auto\jsb_cocos2dx_physics3d_auto: Line:
// expect-stdout: js_cocos2dx_physics3d_Physics3DSliderConstraint_create : Error processing arguments
// A hinge added while its bodies are in another scene's world says so:
// expect-stdout: Physics3DWorld: the constraint joins a body of another world; it waits until its bodies are in this one

var P = "js_cocos2dx_physics3d_";
var WRONG = " : wrong number of arguments";
var BAD = " : Error processing arguments";

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
// A frame: the identity moved to (x, y, z).
function frame(x, y, z) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]; }
function v(x, y, z) { return { x: x, y: y, z: z }; }
function near(a, b, within) { return Math.abs(a - b) < (within || 1e-5); }
function translationOf(m) { return [m[12], m[13], m[14]]; }
function assertTranslation(m, x, y, z, message) {
    assertEq(m.length, 16, message);
    var t = translationOf(m);
    assert(near(t[0], x) && near(t[1], y) && near(t[2], z), (message || "") + ": at " + t.join());
}
// A box body of that mass at (x, y, z).
function body(mass, x, y, z) {
    return jsb.Physics3DRigidBody.create({
        mass: mass, shape: jsb.Physics3DShape.createBox(v(0.6, 0.6, 0.6)), originalTransform: frame(x, y, z) });
}

var JOINTS = ["Physics3D6DofConstraint", "Physics3DSliderConstraint", "Physics3DConeTwistConstraint",
              "Physics3DPointToPointConstraint", "Physics3DHingeConstraint"];

test("the base class and the five joints: prototypes, statics and method tables", function () {
    JOINTS.forEach(function (name) {
        assert(Object.getPrototypeOf(jsb[name].prototype) === jsb.Physics3DConstraint.prototype, name);
        assertEq(ownFunctions(jsb[name]).join(), "create", name);
    });
    assertEq(ownFunctions(jsb.Physics3DConstraint).join(), "");
    var counts = [["Physics3DConstraint", 12], ["Physics3D6DofConstraint", 11], ["Physics3DConeTwistConstraint", 17],
                  ["Physics3DHingeConstraint", 21], ["Physics3DPointToPointConstraint", 5],
                  ["Physics3DSliderConstraint", 64]];
    counts.forEach(function (r) { assertEq(ownFunctions(jsb[r[0]].prototype).length, r[1], r[0]); });
    assertEq(ownFunctions(jsb.Physics3DConstraint.prototype).sort().join(),
             ["setEnabled", "setBreakingImpulse", "getUserData", "getBreakingImpulse", "getBodyA", "isEnabled",
              "getOverrideNumSolverIterations", "getBodyB", "setOverrideNumSolverIterations", "getConstraintType",
              "setUserData", "getbtContraint"].sort().join());
    // The script names keep their spellings.
    assert(jsb.Physics3DHingeConstraint.prototype.hasOwnProperty("getMotorTargetVelosity"));
    assert(jsb.Physics3DConeTwistConstraint.prototype.hasOwnProperty("GetPointForAngle"));
    // Declared argument counts of create: the fewest a signature takes.
    [["Physics3D6DofConstraint", 3], ["Physics3DSliderConstraint", 5], ["Physics3DConeTwistConstraint", 2],
     ["Physics3DPointToPointConstraint", 2], ["Physics3DHingeConstraint", 2]].forEach(function (r) {
        assertEq(jsb[r[0]].create.length, r[1], r[0]);
    });
    [["Physics3DHingeConstraint", "setLimit", 2], ["Physics3DConeTwistConstraint", "setLimit", 3],
     ["Physics3DHingeConstraint", "setMotorTarget", 2], ["Physics3DHingeConstraint", "getHingeAngle", 0],
     ["Physics3DPointToPointConstraint", "init", 2], ["Physics3DSliderConstraint", "setFrames", 2]].forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(jsb[r[0]].prototype, r[1]);
        assertEq(d.value.length, r[2], r[0] + "." + r[1]);
        assert(d.enumerable && !d.configurable, "enumerable and permanent");
    });
});

test("new: each joint kind has its type, no Bullet constraint, no bodies", function () {
    var rows = [["Physics3DPointToPointConstraint", 1], ["Physics3DHingeConstraint", 2],
                ["Physics3DSliderConstraint", 3], ["Physics3DConeTwistConstraint", 4], ["Physics3D6DofConstraint", 5]];
    rows.forEach(function (r) {
        var c = new jsb[r[0]](1, "two", {});
        assert(c instanceof jsb[r[0]] && c instanceof jsb.Physics3DConstraint, r[0]);
        assertEq(c.__nativeObj, true);
        assertEq(c.getConstraintType(), r[1], r[0]);
        assertEq(c.getBodyA(), null, r[0]);
        assertEq(c.getBodyB(), null, r[0]);
        assertEq(c.getbtContraint(), null, r[0]);
        assertEq(c.getUserData(), null, r[0]);
        assertEq(c.isEnabled(), false, r[0]);
    });
    // Arguments go to _ctor.
    var got = null;
    jsb.Physics3DHingeConstraint.prototype._ctor = function (a, b) { got = [a, b]; };
    var made = new jsb.Physics3DHingeConstraint(7, "x");
    delete jsb.Physics3DHingeConstraint.prototype._ctor;
    assertEq(made.getConstraintType(), 2);
    assertEq(got.join(), "7,x");
    assertThrows(function () { new jsb.Physics3DConstraint(); },
                 "Constructor for the requested class is not available, please refer to the API reference.");
});

test("the base methods' messages", function () {
    var c = new jsb.Physics3DHingeConstraint();
    var N = P + "Physics3DConstraint_";
    assertAllThrow([
        [function () { c.setUserData({}); }, N + "setUserData" + BAD],
        [function () { c.setUserData(null); }, N + "setUserData" + BAD],
        [function () { c.setUserData(5); }, N + "setUserData" + BAD],
        [function () { c.setUserData(); }, N + "setUserData" + WRONG + ": 0, was expecting 1"],
        [function () { c.setBreakingImpulse(undefined); }, N + "setBreakingImpulse" + BAD],
        [function () { c.setBreakingImpulse("many"); }, N + "setBreakingImpulse" + BAD],
        [function () { c.setOverrideNumSolverIterations(NaN); }, N + "setOverrideNumSolverIterations" + BAD],
        [function () { c.getBodyA(1); }, N + "getBodyA" + WRONG + ": 1, was expecting 0"],
        [function () { c.getUserData(1); }, N + "getUserData" + WRONG + ": 1, was expecting 0"],
        [function () { c.setEnabled(); }, N + "setEnabled" + WRONG + ": 0, was expecting 1"],
        [function () { c.getbtContraint(null); }, N + "getbtContraint" + WRONG + ": 1, was expecting 0"],
        [function () { jsb.Physics3DConstraint.prototype.isEnabled.call({}); }, N + "isEnabled : Invalid Native Object"],
        [function () { jsb.Physics3DConstraint.prototype.getBodyA.call(new cc.Node()); },
         N + "getBodyA : Invalid Native Object"],
    ]);
});

test("create without bodies: null bodies, objects of another class, unpaired objects, counts", function () {
    var f = frame(0, 0, 0), H = P + "Physics3DHingeConstraint_create", S = P + "Physics3DSliderConstraint_create";
    // A null body reaches the engine, which makes no constraint of it.
    assertEq(jsb.Physics3DHingeConstraint.create(null, f), null);
    assertEq(jsb.Physics3DHingeConstraint.create(null, v(0, 0, 0), v(0, 0, 1)), null);
    assertEq(jsb.Physics3D6DofConstraint.create(null, f, true), null);
    assertEq(jsb.Physics3DConeTwistConstraint.create(null, null, f, f), null);
    assertEq(jsb.Physics3DPointToPointConstraint.create(null, v(0, 0, 0)), null);
    assertEq(jsb.Physics3DSliderConstraint.create(null, null, f, f, true), null);
    var eight = [null, null, v(0, 0, 0), v(0, 0, 0), v(0, 0, 1), v(0, 0, 1), true, true];
    assertAllThrow([
        // A paired object of another class is no body: its signature fails.
        [function () { jsb.Physics3DHingeConstraint.create(new cc.Node(), f); }, H + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(null, new cc.Node(), f, f); }, H + WRONG],
        [function () { jsb.Physics3DPointToPointConstraint.create(new cc.Node(), v(0, 0, 0)); },
         P + "Physics3DPointToPointConstraint_create" + WRONG],
        [function () { jsb.Physics3DSliderConstraint.create(new cc.Node(), null, f, f, true); }, S + BAD],
        [function () { jsb.Physics3DSliderConstraint.create(null, undefined, f, f, true); }, S + BAD],
        [function () { jsb.Physics3DSliderConstraint.create(null, null, f, f); }, S + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(undefined, v(0, 0, 0), v(0, 0, 1)); }, H + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(); }, H + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(null); }, H + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create.apply(null, eight); }, H + WRONG],
        // An unpaired object ends the call at once.
        [function () { jsb.Physics3DHingeConstraint.create({}, f); }, "Invalid Native Object"],
        [function () { jsb.Physics3DSliderConstraint.create(null, {}, f, f, true); }, "Invalid Native Object"],
    ]);
});

test("the base methods on a hinge of one body", function () {
    var a = body(1, 0, 0, 0);
    var h = jsb.Physics3DHingeConstraint.create(a, v(-1, 0, 0), v(0, 0, 1));
    assert(h instanceof jsb.Physics3DHingeConstraint);
    assert(h.getBodyA() === a, "the script's own body");
    assert(h.getBodyA() === a, "on every call");
    forceGC();
    assert(h.getBodyA() === a, "after a collection too");
    assertEq(h.getBodyB(), null);
    assertEq(h.getbtContraint(), null);
    assertEq(h.getUserData(), null);
    assertEq(h.getConstraintType(), 2);
    h.setBreakingImpulse("12.5");
    assertEq(h.getBreakingImpulse(), 12.5);
    assertEq(h.isEnabled(), true);
    h.setEnabled(0);
    assertEq(h.isEnabled(), false);
    h.setEnabled("on");
    assertEq(h.isEnabled(), true);
    h.setOverrideNumSolverIterations("7");
    assertEq(h.getOverrideNumSolverIterations(), 7);
    assertThrows(function () { h.setUserData(a); }, P + "Physics3DConstraint_setUserData" + BAD);
    assertEq(h.getUserData(), null);
});

test("hinge create: the candidates of each count, in order", function () {
    var a = body(1, 0, 0, 0), b = body(1, 2, 0, 0);
    var N = P + "Physics3DHingeConstraint_create";
    // [arguments, checks of the hinge made]
    var one = function (x, y, z) {
        return function (h) { assertEq(h.getBodyB(), null); assertTranslation(h.getAFrame(), x, y, z, "frame in A"); };
    };
    var two = function (ax, bx) {
        return function (h) {
            assert(h.getBodyB() === b, "body B");
            assertTranslation(h.getAFrame(), ax, 0, 0, "frame in A");
            assertTranslation(h.getBFrame(), bx, 0, 0, "frame in B");
        };
    };
    var rows = [
        [[a, frame(4, 5, 6)], one(4, 5, 6)],
        // An array has no numeric x, y, z: the frame candidate takes it, the
        // third value as its flag.
        [[a, frame(4, 5, 6), "any"], one(4, 5, 6)],
        [[a, frame(4, 5, 6), undefined], one(4, 5, 6)],
        [[a, v(1, 2, 3), v(0, 0, 1)], one(1, 2, 3)],
        [[a, v(1, 2, 3), v(0, 0, 1), true], one(1, 2, 3)],
        [[a, b, frame(4, 0, 0), frame(7, 0, 0)], two(4, 7)],
        [[a, b, frame(4, 0, 0), frame(7, 0, 0), true], two(4, 7)],
        [[a, b, v(1, 0, 0), v(-1, 0, 0), v(0, 0, 1), v(0, 0, 1)], two(1, -1)],
        [[a, b, v(1, 0, 0), v(-1, 0, 0), v(0, 0, 1), v(0, 0, 1), false], two(1, -1)],
    ];
    rows.forEach(function (r, i) {
        var h = jsb.Physics3DHingeConstraint.create.apply(null, r[0]);
        assert(h instanceof jsb.Physics3DHingeConstraint, "row " + i);
        assert(h.getBodyA() === a, "row " + i + ": body A");
        r[1](h);
    });
    // No body: the engine makes none.
    assertEq(jsb.Physics3DHingeConstraint.create(null, frame(0, 0, 0)), null);
    assertEq(jsb.Physics3DHingeConstraint.create(a, null, frame(0, 0, 0), frame(0, 0, 0)), null);
    var eight = [a, b, v(0, 0, 0), v(0, 0, 0), v(0, 0, 1), v(0, 0, 1), true, true];
    assertAllThrow([
        [function () { jsb.Physics3DHingeConstraint.create(); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(a); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create.apply(null, eight); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(undefined, v(0, 0, 0), v(0, 0, 1)); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(a, v(1, 2), v(0, 0, 1)); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(a, 5); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(a, b, v(0, 0, 0), v(0, 0, 1)); }, N + WRONG],
        // A paired object of another class is no body.
        [function () { jsb.Physics3DHingeConstraint.create(new cc.Node(), frame(0, 0, 0)); }, N + WRONG],
        [function () { jsb.Physics3DHingeConstraint.create(a, new cc.Node(), frame(0, 0, 0), frame(0, 0, 0)); },
         N + WRONG],
        // An unpaired object ends the call at once.
        [function () { jsb.Physics3DHingeConstraint.create({}, v(0, 0, 0), v(0, 0, 1)); }, "Invalid Native Object"],
        [function () { jsb.Physics3DHingeConstraint.create(a, {}, frame(0, 0, 0), frame(0, 0, 0)); },
         "Invalid Native Object"],
    ]);
    // Nothing after the unpaired object is read.
    var read = false;
    var spy = { get x() { read = true; return 0; }, y: 0, z: 0 };
    assertThrows(function () { jsb.Physics3DHingeConstraint.create({}, spy, spy); }, "Invalid Native Object");
    assertEq(read, false);
});

test("hinge: setMotorTarget and getHingeAngle by count and kind", function () {
    var a = body(1, 0, 0, 0);
    var h = jsb.Physics3DHingeConstraint.create(a, v(-1, 0, 0), v(0, 0, 1));
    var N = P + "Physics3DHingeConstraint_";
    h.setMotorTarget(1, 0.5);
    assert(near(h.getMotorTargetVelosity(), 2), "angle over time: " + h.getMotorTargetVelosity());
    // Half a radian about the hinge axis, over a quarter second.
    h.setMotorTarget({ x: 0, y: 0, z: Math.sin(0.25), w: Math.cos(0.25) }, 0.25);
    assert(near(Math.abs(h.getMotorTargetVelosity()), 2, 1e-3), "rotation over time: " + h.getMotorTargetVelosity());
    h.setMotorTarget("3", "1");
    assert(near(h.getMotorTargetVelosity(), 3), "numbers from strings");
    assertEq(typeof h.getHingeAngle(), "number");
    assertEq(h.getHingeAngle(frame(0, 0, 0), frame(0, 0, 0)), 0);
    assertAllThrow([
        [function () { h.setMotorTarget({}, undefined); }, N + "setMotorTarget" + WRONG],
        [function () { h.setMotorTarget({ x: 0, y: 0, z: 0 }, 1); }, N + "setMotorTarget" + WRONG],
        [function () { h.setMotorTarget(1); }, N + "setMotorTarget" + WRONG],
        [function () { h.setMotorTarget(1, 2, 3); }, N + "setMotorTarget" + WRONG],
        [function () { h.getHingeAngle(frame(0, 0, 0)); }, N + "getHingeAngle" + WRONG],
        [function () { h.getHingeAngle(frame(0, 0, 0), 5); }, N + "getHingeAngle" + WRONG],
        [function () { h.getHingeAngle(1, 2, 3); }, N + "getHingeAngle" + WRONG],
        [function () { jsb.Physics3DHingeConstraint.prototype.getHingeAngle.call({}); },
         N + "getHingeAngle : Invalid Native Object"],
    ]);
});

test("limits: the hinge's 2 to 5 floats, the cone twist's 3 to 6", function () {
    var a = body(1, 0, 0, 0);
    var h = jsb.Physics3DHingeConstraint.create(a, v(-1, 0, 0), v(0, 0, 1));
    h.setLimit(-0.5, "0.25");
    assertEq(h.getLowerLimit(), -0.5);
    assertEq(h.getUpperLimit(), 0.25);
    h.setLimit(-0.25, 0.5, 0.5, 0.5, 0.5);
    assertEq(h.getLowerLimit(), -0.25);
    var c = jsb.Physics3DConeTwistConstraint.create(a, frame(0, 1, 0));
    c.setLimit(0.25, 0.5, 0.75);
    assertEq([c.getSwingSpan1(), c.getSwingSpan2(), c.getTwistSpan()].join(), "0.25,0.5,0.75");
    var H = P + "Physics3DHingeConstraint_setLimit", C = P + "Physics3DConeTwistConstraint_setLimit";
    assertAllThrow([
        [function () { h.setLimit(1); }, H + WRONG + ": 1, was expecting 2"],
        [function () { h.setLimit(1, 2, 3, 4, 5, 6); }, H + WRONG + ": 6, was expecting 2"],
        [function () { h.setLimit(0, NaN); }, H + BAD],
        [function () { h.setLimit(0, 1, 1, 1, "x"); }, H + BAD],
        [function () { c.setLimit(1, 2); }, C + WRONG + ": 2, was expecting 3"],
        [function () { c.setLimit(1, 2, 3, 4, 5, 6, 7); }, C + WRONG + ": 7, was expecting 3"],
        [function () { c.setLimit(1, 2, 3, undefined); }, C + BAD],
    ]);
    assertEq(h.getLowerLimit(), -0.25, "a failed call leaves the limit");
    assertEq(c.getTwistSpan(), 0.75);
});

test("create of the other four joints by count", function () {
    var a = body(1, 0, 0, 0), b = body(1, 2, 0, 0);
    var rows = [
        ["Physics3D6DofConstraint", [a, frame(0, 0, 0), true], 5],
        ["Physics3D6DofConstraint", [a, b, frame(0, 0, 0), frame(0, 0, 0), 0], 5],
        ["Physics3DConeTwistConstraint", [a, frame(0, 1, 0)], 4],
        ["Physics3DConeTwistConstraint", [a, b, frame(0, 1, 0), frame(0, -1, 0)], 4],
        ["Physics3DPointToPointConstraint", [a, v(1, 0, 0)], 1],
        ["Physics3DPointToPointConstraint", [a, b, v(1, 0, 0), v(-1, 0, 0)], 1],
        ["Physics3DSliderConstraint", [a, b, frame(0, 0, 0), frame(0, 0, 0), true], 3],
    ];
    rows.forEach(function (r, i) {
        var c = jsb[r[0]].create.apply(null, r[1]);
        assert(c instanceof jsb[r[0]], "row " + i);
        assertEq(c.getConstraintType(), r[2], "row " + i);
        assert(c.getBodyA() === a, "row " + i + ": body A");
        assert(c.getBodyB() === (r[1][1] === b ? b : null), "row " + i + ": body B");
    });
    // No body: the engine makes none.
    assertEq(jsb.Physics3D6DofConstraint.create(null, frame(0, 0, 0), true), null);
    assertEq(jsb.Physics3DSliderConstraint.create(a, null, frame(0, 0, 0), frame(0, 0, 0), true), null);
    var f = frame(0, 0, 0);
    var cases = [
        ["Physics3D6DofConstraint", [a, f, true, 1], WRONG],
        ["Physics3D6DofConstraint", [undefined, f, true], WRONG],
        ["Physics3D6DofConstraint", [a, v(0, 0, 0), true], WRONG],
        ["Physics3D6DofConstraint", [a, b, f, f], WRONG],
        ["Physics3DConeTwistConstraint", [a, f, f], WRONG],
        ["Physics3DConeTwistConstraint", [a], WRONG],
        ["Physics3DConeTwistConstraint", [a, "frame"], WRONG],
        ["Physics3DPointToPointConstraint", [a, 5], WRONG],
        ["Physics3DPointToPointConstraint", [a, b, v(0, 0, 0)], WRONG],
        ["Physics3DPointToPointConstraint", [new cc.Node(), v(0, 0, 0)], WRONG],
        ["Physics3DSliderConstraint", [a, b, f, f], WRONG],
        ["Physics3DSliderConstraint", [a, b, f, f, true, 1], WRONG],
        ["Physics3DSliderConstraint", [a, undefined, f, f, true], BAD],
        ["Physics3DSliderConstraint", [a, b, v(0, 0, 0), f, true], BAD],
        ["Physics3DSliderConstraint", [new cc.Node(), b, f, f, true], BAD],
    ];
    cases.forEach(function (r, i) {
        assertThrows(function () { jsb[r[0]].create.apply(null, r[1]); }, P + r[0] + "_create" + r[2], "case " + i);
    });
    JOINTS.filter(function (n) { return n !== "Physics3DHingeConstraint"; }).forEach(function (name) {
        var args = name === "Physics3DSliderConstraint" ? [{}, b, f, f, true] : [{}, b, f, f];
        if (name === "Physics3D6DofConstraint") args.push(true);
        assertThrows(function () { jsb[name].create.apply(null, args); }, "Invalid Native Object", name);
    });
});

test("point to point: new then init, and the pivots", function () {
    var a = body(1, 0, 0, 0), b = body(1, 2, 0, 0);
    var N = P + "Physics3DPointToPointConstraint_";
    var c = new jsb.Physics3DPointToPointConstraint();
    assertEq(c.init(a, v(1, 0, 0)), true);
    assert(c.getBodyA() === a);
    assertEq(c.init(a, v(1, 0, 0)), false, "made once only");
    assertEq(new jsb.Physics3DPointToPointConstraint().init(a, b, v(1, 0, 0), v(-1, 0, 0)), true);
    assertEq(new jsb.Physics3DPointToPointConstraint().init(null, v(1, 0, 0)), false);
    assertEq(JSON.stringify(c.getPivotPointInA()), '{"x":1,"y":0,"z":0}');
    assert(c.getPivotPointInA() !== c.getPivotPointInA(), "a new object each call");
    c.setPivotPointInB(v(3, 4, 5));
    assertEq(JSON.stringify(c.getPivotPointInB()), '{"x":3,"y":4,"z":5}');
    assertAllThrow([
        [function () { c.init(a, v(1, 0, 0), 3); }, N + "init" + WRONG],
        [function () { c.init(a, 5); }, N + "init" + WRONG],
        [function () { c.init({}, v(0, 0, 0)); }, "Invalid Native Object"],
        [function () { jsb.Physics3DPointToPointConstraint.prototype.init.call({}, a, v(0, 0, 0)); },
         N + "init : Invalid Native Object"],
        [function () { c.setPivotPointInA(5); }, N + "setPivotPointInA" + BAD],
        [function () { c.setPivotPointInA(); }, N + "setPivotPointInA" + WRONG + ": 0, was expecting 1"],
        [function () { c.getPivotPointInB(1); }, N + "getPivotPointInB" + WRONG + ": 1, was expecting 0"],
    ]);
});

test("six degrees of freedom: limits as new objects, isLimited by index", function () {
    var a = body(1, 0, 0, 0);
    var N = P + "Physics3D6DofConstraint_";
    var c = jsb.Physics3D6DofConstraint.create(a, frame(0, 0, 0), false);
    var lower = c.getLinearLowerLimit();
    assert(lower !== c.getLinearLowerLimit(), "a new object each call");
    lower.y = -2;
    assertEq(c.getLinearLowerLimit().y, 0, "unchanged until set");
    c.setLinearLowerLimit(lower);
    c.setLinearUpperLimit(v(0, 0, 0));
    assertEq(JSON.stringify(c.getLinearLowerLimit()), '{"x":0,"y":-2,"z":0}');
    assertEq(c.isLimited("1"), true);
    c.setAngularLowerLimit(v(-0.5, 0, 0));
    c.setAngularUpperLimit(v(0.5, 0, 0));
    assertEq(c.getAngularUpperLimit().x, 0.5);
    assertEq(c.isLimited(3), true);
    assertEq(c.isLimited(9), false);
    c.setUseFrameOffset(0);
    assertEq(c.getUseFrameOffset(), false);
    c.setUseFrameOffset("yes");
    assertEq(c.getUseFrameOffset(), true);
    assertAllThrow([
        [function () { c.isLimited(NaN); }, N + "isLimited" + BAD],
        [function () { c.isLimited(); }, N + "isLimited" + WRONG + ": 0, was expecting 1"],
        [function () { c.setLinearUpperLimit([1, 2, 3]); }, N + "setLinearUpperLimit" + BAD],
        [function () { c.getAngularLowerLimit(0); }, N + "getAngularLowerLimit" + WRONG + ": 1, was expecting 0"],
    ]);
});

test("cone twist: frames, spans, the point for an angle", function () {
    var a = body(1, 0, 0, 0);
    var N = P + "Physics3DConeTwistConstraint_";
    var c = jsb.Physics3DConeTwistConstraint.create(a, frame(0, 1, 0));
    assert(c.getAFrame() !== c.getAFrame(), "a new array each call");
    assertTranslation(c.getAFrame(), 0, 1, 0, "frame in A");
    c.setFrames(frame(0, 2, 0), frame(0, 0, 0));
    assertTranslation(c.getAFrame(), 0, 2, 0, "set frame in A");
    c.setFixThresh(0.5);
    assertEq(c.getFixThresh(), 0.5);
    c.setLimit(0.5, 0.5, 0.5);
    var p = c.GetPointForAngle(0, 2);
    assertEq(Object.keys(p).join(), "x,y,z");
    assert(near(Math.sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 2), "at that distance");
    c.setDamping(0.1);
    c.enableMotor(1);
    c.setMaxMotorImpulse(2);
    c.setMaxMotorImpulseNormalized(0.5);
    assertEq(typeof c.getTwistAngle(), "number");
    assertAllThrow([
        [function () { c.setFrames(frame(0, 0, 0)); }, N + "setFrames" + WRONG + ": 1, was expecting 2"],
        [function () { c.setFrames(frame(0, 0, 0), {}); }, N + "setFrames" + BAD],
        [function () { c.GetPointForAngle(0); }, N + "GetPointForAngle" + WRONG + ": 1, was expecting 2"],
        [function () { c.setDamping("wet"); }, N + "setDamping" + BAD],
    ]);
});

// The slider's 64 methods by kind: [name, kind]. Float setters have their
// getter; the positions and the linear reference flag have none.
var SLIDER_FLOATS = ["LowerLinLimit", "UpperLinLimit", "LowerAngLimit", "UpperAngLimit", "SoftnessDirLin",
                     "RestitutionDirLin", "DampingDirLin", "SoftnessDirAng", "RestitutionDirAng", "DampingDirAng",
                     "SoftnessLimLin", "RestitutionLimLin", "DampingLimLin", "SoftnessLimAng", "RestitutionLimAng",
                     "DampingLimAng", "SoftnessOrthoLin", "RestitutionOrthoLin", "DampingOrthoLin",
                     "SoftnessOrthoAng", "RestitutionOrthoAng", "DampingOrthoAng", "TargetLinMotorVelocity",
                     "MaxLinMotorForce", "TargetAngMotorVelocity", "MaxAngMotorForce"];
var SLIDER_ROWS = [].concat(
    SLIDER_FLOATS.map(function (n) { return ["get" + n, "float getter"]; }),
    [["getLinearPos", "float getter"], ["getAngularPos", "float getter"]],
    SLIDER_FLOATS.map(function (n) { return ["set" + n, "float setter"]; }),
    ["getPoweredLinMotor", "getPoweredAngMotor", "getUseFrameOffset", "getUseLinearReferenceFrameA"].map(
        function (n) { return [n, "boolean getter"]; }),
    [["getFrameOffsetA", "frame getter"], ["getFrameOffsetB", "frame getter"]],
    ["setPoweredLinMotor", "setPoweredAngMotor", "setUseFrameOffset"].map(function (n) { return [n, "boolean setter"]; }),
    [["setFrames", "frames"]]);

test("slider: all 64 names, their counts and the setters' NaN", function () {
    assertEq(SLIDER_ROWS.length, 64);
    assertEq(ownFunctions(jsb.Physics3DSliderConstraint.prototype).sort().join(),
             SLIDER_ROWS.map(function (r) { return r[0]; }).sort().join());
    var c = jsb.Physics3DSliderConstraint.create(body(0, 0, 0, 0), body(1, 0, 0, 0), frame(0, 0, 0), frame(0, 0, 0),
                                                 true);
    var expected = { "float getter": 0, "boolean getter": 0, "frame getter": 0, "float setter": 1,
                     "boolean setter": 1, "frames": 2 };
    SLIDER_ROWS.forEach(function (r) {
        var name = r[0], n = expected[r[1]], native = P + "Physics3DSliderConstraint_" + name;
        var tooMany = [];
        for (var i = 0; i <= n; ++i) tooMany.push(1);
        assertThrows(function () { c[name].apply(c, tooMany); },
                     native + WRONG + ": " + (n + 1) + ", was expecting " + n, name);
        if (r[1] === "float setter") {
            assertThrows(function () { c[name]("not a number"); }, native + BAD, name);
            assertThrows(function () { c[name](NaN); }, native + BAD, name);
        }
        assertThrows(function () { jsb.Physics3DSliderConstraint.prototype[name].call({}); },
                     native + " : Invalid Native Object", name);
    });
    SLIDER_FLOATS.forEach(function (n) {
        c["set" + n]("0.25");
        assertEq(c["get" + n](), 0.25, n);
    });
    c.setPoweredLinMotor(0);
    assertEq(c.getPoweredLinMotor(), false);
    c.setPoweredLinMotor("on");
    assertEq(c.getPoweredLinMotor(), true);
    assertEq(c.getUseLinearReferenceFrameA(), true);
    c.setFrames(frame(1, 0, 0), frame(0, 2, 0));
    assertTranslation(c.getFrameOffsetA(), 1, 0, 0, "frame offset A");
    assertTranslation(c.getFrameOffsetB(), 0, 2, 0, "frame offset B");
    assert(c.getFrameOffsetA() !== c.getFrameOffsetA(), "a new array each call");
    assertThrows(function () { c.setFrames(frame(0, 0, 0), "frame"); },
                 P + "Physics3DSliderConstraint_setFrames" + BAD);
});

// A pivot is in its body's space; with one body, the world point it hangs
// from is where the pivot is when the constraint is made. A component's body
// stays where its description put it until its node is synced to it.
test("point to point: the world anchor is the pivot where the body is when made", function () {
    var node = new cc.Node();
    var held = body(1, 0, 0, 0);
    var component = jsb.Physics3DComponent.create(held);
    node.addComponent(component);
    node.setPosition3D(v(3, 4, 0));
    var early = jsb.Physics3DPointToPointConstraint.create(held, v(0, 1, 0));
    var b = early.getPivotPointInB();
    assert(near(b.x, 0) && near(b.y, 1) && near(b.z, 0), "made before a sync: " + JSON.stringify(b));
    component.syncNodeToPhysics();
    var late = jsb.Physics3DPointToPointConstraint.create(held, v(0, 1, 0));
    b = late.getPivotPointInB();
    assert(near(b.x, 3) && near(b.y, 5) && near(b.z, 0), "made after: " + JSON.stringify(b));
    b = early.getPivotPointInB();
    assert(near(b.x, 0) && near(b.y, 1), "the first stays: " + JSON.stringify(b));
});

// Script numbers reach Bullet as 32-bit floats: a joint is not made from one
// infinite as a float (1e39), and a setter given one changes nothing (one
// log line each); 1e-320 and 1e-46 are 0 as floats and taken as 0.
test("joints and numbers 0 or infinite as 32-bit floats", function () {
    var a = body(1, 0, 0, 0), b = body(1, 2, 0, 0), huge = 1e39;
    var made = [
        jsb.Physics3DPointToPointConstraint.create(a, v(huge, 0, 0)),
        jsb.Physics3DHingeConstraint.create(a, b, v(1, 0, 0), v(-1, 0, 0), v(0, 0, huge), v(0, 0, 1)),
        jsb.Physics3DHingeConstraint.create(a, frame(0, huge, 0)),
        jsb.Physics3DSliderConstraint.create(a, b, frame(0, 0, 0), frame(huge, 0, 0), true),
        jsb.Physics3DConeTwistConstraint.create(a, frame(0, 0, -huge)),
        jsb.Physics3D6DofConstraint.create(a, b, frame(0, 0, 0), frame(0, huge, 0), true),
    ];
    made.forEach(function (m, i) { assertEq(m, null, "made " + i); });
    var slider = jsb.Physics3DSliderConstraint.create(a, b, frame(0, 0, 0), frame(0, 0, 0), true);
    SLIDER_FLOATS.forEach(function (n) {
        slider["set" + n](0.25);
        slider["set" + n](huge);
        assertEq(slider["get" + n](), 0.25, n + "(1e39) changes nothing");
        [1e-320, 1e-46].forEach(function (t) {
            slider["set" + n](t);
            assertEq(slider["get" + n](), 0, n + "(" + t + ")");
        });
    });
    var hinge = jsb.Physics3DHingeConstraint.create(a, b, v(1, 0, 0), v(-1, 0, 0), v(0, 0, 1), v(0, 0, 1));
    hinge.setLimit(-1, 1);
    hinge.setLimit(-huge, huge);
    assertEq([hinge.getLowerLimit(), hinge.getUpperLimit()].join(), "-1,1");
    hinge.enableAngularMotor(true, 2, 3);
    hinge.setMaxMotorImpulse(huge);
    hinge.enableAngularMotor(true, huge, 1);
    assertEq([hinge.getMotorTargetVelosity(), hinge.getMaxMotorImpulse()].join(), "2,3");
    hinge.setBreakingImpulse(5);
    hinge.setBreakingImpulse(-huge);
    assertEq(hinge.getBreakingImpulse(), 5);
    var sixDof = jsb.Physics3D6DofConstraint.create(a, frame(0, 0, 0), false);
    sixDof.setLinearLowerLimit(v(0, -huge, 0));
    assertEq(JSON.stringify(sixDof.getLinearLowerLimit()), '{"x":0,"y":0,"z":0}');
    var p2p = jsb.Physics3DPointToPointConstraint.create(a, v(1, 0, 0));
    p2p.setPivotPointInA(v(huge, 0, 0));
    assertEq(JSON.stringify(p2p.getPivotPointInA()), '{"x":1,"y":0,"z":0}');
});

// A hinge about Z through the origin, between a static anchor there and a
// box 1 to its right, in the world of a running scene: the box swings down
// under gravity on its circle.
var scene = new cc.Scene();
scene.initWithPhysics();

asyncStep("a hinge in the scene's world swings its body about the axis, at its distance from the pivot",
          function (finish) {
    var world = scene.getPhysics3DWorld();
    var anchor = body(0, 0, 0, 0), box = body(1, 1, 0, 0);
    world.addPhysics3DObject(anchor);
    world.addPhysics3DObject(box);
    var hinge = jsb.Physics3DHingeConstraint.create(anchor, box, v(0, 0, 0), v(-1, 0, 0), v(0, 0, 1), v(0, 0, 1));
    world.addPhysics3DConstraint(hinge);
    var elapsed = 0, lowest = 0, worst = 0, widest = 0;
    var watch = function (dt) {
        var p = translationOf(box.getWorldTransform());
        worst = Math.max(worst, Math.abs(Math.sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 1), Math.abs(p[2]));
        lowest = Math.min(lowest, p[1]);
        widest = Math.max(widest, Math.abs(hinge.getHingeAngle()));
        elapsed += dt;
        if (elapsed < 1.5) return;
        scene.unschedule(watch);
        finish(function () {
            assert(worst < 0.03, "off its circle by " + worst);
            assert(lowest < -0.9, "it swung down to " + lowest);
            assert(widest > 1.2, "its widest angle: " + widest);
            assert(hinge.getBodyB() === box, "body B is the script's own");
        });
    };
    scene.schedule(watch, 0);
});

// Hinges whose bodies are not all in the scene's world: a box never added,
// bodies in another scene's world, a box taken out. The scene steps on, and
// the first hinge acts once its box is added.
asyncStep("a hinge waits while a body is out of its world and acts once it is in", function (finish) {
    var world = scene.getPhysics3DWorld();
    var hinge = function (a, b) {
        return jsb.Physics3DHingeConstraint.create(a, b, v(0, 0, 0), v(-1, 0, 0), v(0, 0, 1), v(0, 0, 1));
    };
    var anchor = body(0, 0, 5, 5), box = body(1, 1, 5, 5);
    world.addPhysics3DObject(anchor);
    world.addPhysics3DConstraint(hinge(anchor, box));
    var elsewhere = new cc.Scene();
    elsewhere.initWithPhysics();
    var farAnchor = body(0, 0, 5, 10), farBox = body(1, 1, 5, 10);
    elsewhere.getPhysics3DWorld().addPhysics3DObject(farAnchor);
    elsewhere.getPhysics3DWorld().addPhysics3DObject(farBox);
    world.addPhysics3DConstraint(hinge(farAnchor, farBox));
    var leftAnchor = body(0, 0, 5, 15), leftBox = body(1, 1, 5, 15);
    world.addPhysics3DObject(leftAnchor);
    world.addPhysics3DObject(leftBox);
    world.addPhysics3DConstraint(hinge(leftAnchor, leftBox));
    var frames = 0, elapsed = 0, worst = 0, lowest = 5;
    var watch = function (dt) {
        ++frames;
        if (frames === 2) world.removePhysics3DObject(leftBox);
        if (frames === 5) world.addPhysics3DObject(box);
        if (frames <= 5) return;
        var p = translationOf(box.getWorldTransform());
        worst = Math.max(worst, Math.abs(Math.sqrt(p[0] * p[0] + (p[1] - 5) * (p[1] - 5)) - 1));
        lowest = Math.min(lowest, p[1]);
        elapsed += dt;
        if (elapsed < 1) return;
        scene.unschedule(watch);
        finish(function () {
            assert(worst < 0.03, "off its circle by " + worst);
            assert(lowest < 4.1, "it swung down to " + lowest);
        });
    };
    scene.schedule(watch, 0);
});

cc.director.runWithScene(scene);
runAsyncSteps(scene);
