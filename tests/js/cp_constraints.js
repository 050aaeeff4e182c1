// cp.Arbiter inside collision handlers, cp.Constraint, and the accessors of
// the ten joint classes: their tables, round trips, counts, and what
// Chipmunk would stop the process on (a contact index out of range, a joint
// accessor on another kind of joint), refused; an arbiter's shape that no
// object stands for ends the script that reads it.
// expect-stderr: JSB_cpArbiter_get_a: the script was ended: no script object stands for it
// expect-stdout: js_bindings_chipmunk_auto_classes: Line:
// expect-stdout: Error processing arguments

var v0 = {x: 0, y: 0}, v1 = {x: 1, y: 0};
function xy(v) { return v.x + "," + v.y; }

// [class, constructor arguments after the two bodies, its values as "Name:kind"
// (n a number, v a vector), in the ASCII order of the names]
var JOINTS = [
    ["DampedRotarySpring", [1, 2, 3], "Damping:n RestAngle:n Stiffness:n"],
    ["DampedSpring", [v0, v1, 1, 2, 3], "Anchr1:v Anchr2:v Damping:n RestLength:n Stiffness:n"],
    ["GearJoint", [1, 2], "Phase:n Ratio:n"],
    ["GrooveJoint", [v0, {x: 10, y: 0}, v1], "Anchr2:v GrooveA:v GrooveB:v"],
    ["PinJoint", [v0, v1], "Anchr1:v Anchr2:v Dist:n"],
    ["PivotJoint", [v0], "Anchr1:v Anchr2:v"],
    ["RatchetJoint", [1, 2], "Angle:n Phase:n Ratchet:n"],
    ["RotaryLimitJoint", [0, 1], "Max:n Min:n"],
    ["SimpleMotor", [1], "Rate:n"],
    ["SlideJoint", [v0, v1, 0, 1], "Anchr1:v Anchr2:v Max:n Min:n"],
];
function make(row) { return new cp[row[0]](new cp.Body(1, 1), new cp.Body(1, 1), ...row[1]); }
function valuesOf(row) { return row[2].split(" ").map(function (v) { return v.split(":"); }); }
function methodList(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        var d = Object.getOwnPropertyDescriptor(proto, n);
        return n !== "constructor" && "value" in d;
    }).map(function (n) { return n + " " + proto[n].length; }).join();
}

test("each joint class has its getters, then its setters, in name order", function () {
    JOINTS.forEach(function (row) {
        var values = valuesOf(row);
        var expected = values.map(function (v) { return "get" + v[0] + " 0"; })
            .concat(values.map(function (v) { return "set" + v[0] + " 1"; })).join();
        assertEq(methodList(cp[row[0]].prototype), expected, row[0]);
    });
    assertEq(methodList(cp.Constraint.prototype),
             "activateBodies 0,destroy 0,getA 0,getB 0,getErrorBias 0,getImpulse 0,getMaxBias 0,getMaxForce 0," +
             "getSpace 0,setErrorBias 1,setMaxBias 1,setMaxForce 1");
    assertEq(methodList(cp.Arbiter.prototype),
             "getCount 0,getDepth 1,getElasticity 0,getFriction 0,getNormal 1,getPoint 1,getSurfaceVelocity 0," +
             "ignore 0,isFirstContact 0,setElasticity 1,setFriction 1,setSurfaceVelocity 1,totalImpulse 0," +
             "totalImpulseWithFriction 0,totalKE 0,getShapes 2,getBodies 2");
});

test("joint values read back as set: numbers (numeric strings too) and new vector objects", function () {
    JOINTS.forEach(function (row) {
        var joint = make(row);
        valuesOf(row).forEach(function (v) {
            var what = row[0] + "." + v[0], get = "get" + v[0], set = "set" + v[0];
            if (v[1] === "v") {
                assertEq(joint[set]({x: "3", y: -4}), undefined, what);
                var a = joint[get](), b = joint[get]();
                assertEq(xy(a), "3,-4", what);
                assert(a !== b, what + ": a new object on every call");
            } else {
                assertEq(joint[set]("7"), undefined, what);
                assertEq(joint[get](), 7, what);
                joint[set](NaN);
                assert(isNaN(joint[get]()), what + ": NaN kept");
            }
        });
    });
});

test("joint accessors take exactly their count", function () {
    JOINTS.forEach(function (row) {
        var joint = make(row);
        valuesOf(row).forEach(function (v) {
            var what = row[0] + "." + v[0];
            assertThrows(function () { joint["get" + v[0]](1); }, "Invalid number of arguments", what + " getter");
            assertThrows(function () { joint["set" + v[0]](); }, "Invalid number of arguments", what + " setter");
            assertThrows(function () { joint["set" + v[0]](1, 2); }, "Invalid number of arguments", what + " setter");
        });
    });
});

test("a joint accessor on another kind of joint is refused, and changes nothing", function () {
    JOINTS.forEach(function (row, i) {
        var other = JOINTS[(i + 1) % JOINTS.length], joint = make(other);
        var value = valuesOf(row)[0], proto = cp[row[0]].prototype;
        var what = row[0] + ".get" + value[0] + " on a " + other[0];
        assertThrows(function () { proto["get" + value[0]].call(joint); }, "Error processing arguments", what);
        assertThrows(function () { proto["set" + value[0]].call(joint, value[1] === "v" ? v1 : 1); },
                     "Error processing arguments", what);
        assertThrows(function () { proto["get" + value[0]].call(new cp.Body(1, 1)); }, "Invalid private object", what);
    });
});

test("constraint methods: its bodies' own objects, its space, its limits", function () {
    var a = new cp.Body(1, 1), b = new cp.Body(1, 1), space = new cp.Space();
    var pin = new cp.PinJoint(a, b, v0, v1);
    assertEq(pin.getA(), a);
    assertEq(pin.getB(), b);
    assertEq(pin.getSpace(), null);
    space.addBody(a);
    space.addBody(b);
    space.addConstraint(pin);
    assertEq(pin.getSpace(), space);
    // [name, value]
    [["MaxForce", 100], ["ErrorBias", "0.5"], ["MaxBias", 0]].forEach(function (r) {
        assertEq(pin["set" + r[0]](r[1]), undefined);
        assertEq(pin["get" + r[0]](), +r[1], r[0]);
        assertThrows(function () { pin["set" + r[0]](-1); }, "Error processing arguments", r[0] + " -1");
        assertThrows(function () { pin["set" + r[0]](NaN); }, "Error processing arguments", r[0] + " NaN");
        assertEq(pin["get" + r[0]](), +r[1], r[0] + " unchanged");
    });
    pin.setMaxForce(Infinity);
    pin.setMaxBias(Infinity);
    pin.setDist(10);
    assertEq(pin.getDist(), 10);
    b.setPos({x: 20, y: 0});
    space.step(1 / 60);
    assert(pin.getImpulse() > 0, "the pin pulled: " + pin.getImpulse());
    assertEq(pin.activateBodies(), undefined);
    pin.destroy();
    assertThrows(function () { pin.getDist(); }, "Error processing arguments", "destroyed");
});

// A ball (collision type 1) resting in a static floor (type 2), which its
// first step begins touching.
function floorAndBall() {
    var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);
    var floor = space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
    var body = space.addBody(new cp.Body(1, 1));
    var ball = space.addShape(new cp.CircleShape(body, 2, {x: 0, y: 1}));
    floor.setCollisionType(2);
    ball.setCollisionType(1);
    space.setGravity({x: 0, y: -100});
    return {space: space, floor: floor, ball: ball, body: body, ground: ground};
}

// What a function does to the arbiter, as text: its result or its error.
function outcome(f) {
    try {
        var r = f();
        return typeof r === "object" && r !== null ? xy(r) : typeof r + " " + r;
    } catch (e) {
        return "error " + e.message;
    }
}

test("an arbiter inside a begin handler: contacts, its shapes and bodies, its surface values", function () {
    var s = floorAndBall(), seen = {}, kept = null;
    s.space.addCollisionHandler(1, 2, function (arb, space) {
        kept = arb;
        var count = arb.getCount();
        seen.count = count;
        seen.points = [];
        for (var i = 0; i < count; i++) {
            var p = arb.getPoint(i);
            seen.points.push(p !== arb.getPoint(i) && xy(arb.getNormal(i)));
        }
        seen.depth = outcome(function () { return arb.getDepth("0") === arb.getDepth(0) && arb.getDepth(0) < 0; });
        seen.first = outcome(function () { return arb.isFirstContact(); });
        seen.elasticity = outcome(function () { arb.setElasticity(0.5); return arb.getElasticity(); });
        seen.friction = outcome(function () { arb.setFriction("0.25"); return arb.getFriction(); });
        seen.surface = outcome(function () { arb.setSurfaceVelocity({x: 2, y: 0}); return arb.getSurfaceVelocity(); });
        seen.refused = [function () { return arb.getPoint(count); }, function () { return arb.getNormal(-1); },
                        function () { return arb.getDepth(count + 5); }, function () { return arb.getPoint(NaN); },
                        function () { return arb.getCount(1); }].map(outcome).join("; ");
        var shapes = [arb.a, arb.b];
        seen.shapes = shapes.indexOf(s.ball) >= 0 && shapes.indexOf(s.floor) >= 0 &&
                      arb.body_a === arb.a.getBody() && arb.body_b === arb.b.getBody();
        return true;
    }, null, function (arb) {
        var j = arb.totalImpulse();
        seen.postSolve = outcome(function () { return j.x === 0 && j.y !== 0 && arb.totalKE() > 0; });
        seen.impulse = xy(j);
    }, null);
    s.space.step(1 / 60);
    assertEq(seen.count, 1, "a circle touches a segment at one point");
    assertEq(seen.points.join(";"), "0,-1", "a new point object each call; the normal from the ball to the floor");
    assertEq(seen.depth, "boolean true", "the index \"0\" converts to 0; a depth is negative");
    assertEq(seen.first, "number 1", "a number");
    assertEq(seen.elasticity, "number 0.5");
    assertEq(seen.friction, "number 0.25");
    assertEq(seen.surface, "2,0");
    assertEq(seen.refused, ["Error processing arguments", "Error processing arguments", "Error processing arguments",
                            "Error processing arguments", "Invalid number of arguments"].map(function (m) {
        return "error " + m;
    }).join("; "));
    assert(seen.shapes, "a, b, body_a and body_b are the objects already paired");
    assertEq(seen.postSolve, "boolean true", "the floor and the ball push each other apart: " + seen.impulse);
    // After the step the arbiter holds that step's contact; the surface
    // velocity set in begin drags the ball along the floor.
    assertEq(xy(kept.totalImpulse()), seen.impulse, "after the step");
    var withFriction = kept.totalImpulseWithFriction();
    assert(withFriction.x !== 0 && withFriction.y === kept.totalImpulse().y, "with friction: " + xy(withFriction));
    s.space.step(1 / 60);
    assertEq(kept.isFirstContact(), 0, "the next step's contact is no longer the first");
});

test("ignore: the pair no longer collides until it separates", function () {
    var s = floorAndBall(), begins = 0, posts = 0;
    s.space.addCollisionHandler(1, 2, function (arb) { begins++; arb.ignore(); return true; }, null,
                                function () { posts++; }, null);
    for (var i = 0; i < 5; i++) s.space.step(1 / 60);
    assertEq(begins + ":" + posts, "1:0");
    assert(s.body.getPos().y < 0, "the ball falls through the floor");
});

// A ball whose object was given another handle: its shape has no object.
// getShapes makes one (frame 1); reading "a" before anything made one ends
// the handler's script and the step's (frame 2).
function unpairedBall(onBegin) {
    var s = floorAndBall();
    s.ball.setHandle(0);
    s.space.addCollisionHandler(1, 2, onBegin, null, null, null);
    return s;
}
var frames = 0, shapes = "", reached = [];
var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.schedule(function () {
    frames++;
    if (frames === 1) {
        unpairedBall(function (arb) {
            shapes = arb.getShapes().map(function (x) { return x instanceof cp.Shape; }).join();
            return true;
        }).space.step(1 / 60);
    } else if (frames === 2) {
        var s = unpairedBall(function (arb) {
            try { arb.b; arb.a; } catch (e) { reached.push("caught " + e); }
            reached.push("handler went on");
            return true;
        });
        try { s.space.step(1 / 60); } catch (e) { reached.push("caught " + e); }
        reached.push("step returned");
    } else {
        scene.unscheduleAllCallbacks();
        test("an arbiter's shape without an object: getShapes gives both; reading it ends the script", function () {
            assertEq(shapes, "true,true");
            assertEq(reached.length, 0, reached.join());
        });
        done();
    }
});
