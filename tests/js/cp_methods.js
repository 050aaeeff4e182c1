// The method wrappers of cp.Body and cp.Space: their tables (and the shape
// classes'), the accessor pairs by value kind, the methods whose results are
// objects, the other methods on a small scene, and the Chipmunk
// preconditions they refuse.
// expect-stdout: js_bindings_chipmunk_auto_classes: Line:
// expect-stdout: Error processing arguments

var v0 = {x: 0, y: 0};

test("the wrappers stand in name order, then the hand-written members, each with its count", function () {
    // [class, "name count, ..."]
    [["Body", "activate 0,activateStatic 1,applyForce 2,applyImpulse 2,destroy 0,getAngVel 0,getAngVelLimit 0," +
              "getAngle 0,getForce 0,getMass 0,getMoment 0,getPos 0,getRot 0,getSpace 0,getTorque 0,getVel 0," +
              "getVelAtLocalPoint 1,getVelAtWorldPoint 1,getVelLimit 0,init 2,initStatic 0,isRogue 0,isSleeping 0," +
              "isStatic 0,kineticEnergy 0,local2World 1,resetForces 0,setAngVel 1,setAngVelLimit 1,setAngle 1," +
              "setForce 1,setMass 1,setMoment 1,setPos 1,setTorque 1,setVel 1,setVelLimit 1,sleep 0," +
              "sleepWithGroup 1,updatePosition 1,updateVelocity 3,world2Local 1," +
              "setUserData 1,getUserData 0,eachShape 1,eachConstraint 1,eachArbiter 1"],
     ["Space", "activateShapesTouchingShape 1,containsBody 1,containsConstraint 1,containsShape 1,destroy 0," +
               "getCollisionBias 0,getCollisionPersistence 0,getCollisionSlop 0,getCurrentTimeStep 0,getDamping 0," +
               "getEnableContactGraph 0,getGravity 0,getIdleSpeedThreshold 0,getIterations 0," +
               "getSleepTimeThreshold 0,getStaticBody 0,init 0,isLocked 0,pointQueryFirst 3,reindexShape 1," +
               "reindexShapesForBody 1,reindexStatic 0,setCollisionBias 1,setCollisionPersistence 1," +
               "setCollisionSlop 1,setDamping 1,setEnableContactGraph 1,setGravity 1,setIdleSpeedThreshold 1," +
               "setIterations 1,setSleepTimeThreshold 1,step 1,useSpatialHash 2," +
               "addShape 1,addCollisionHandler 6,setDefaultCollisionHandler 4,addStaticShape 1,removeConstraint 1," +
               "removeBody 1,removeCollisionHandler 2,removeStaticShape 1,addConstraint 1,addBody 1,removeShape 1," +
               "pointQuery 4,nearestPointQuery 5,segmentQuery 5,bbQuery 4,addPostStepCallback 1," +
               "segmentQueryFirst 4,nearestPointQueryNearest 4,eachShape 1,eachBody 1,eachConstraint 1"],
     ["Shape", "cacheBB 0,destroy 0,getBB 0,getBody 0,getCollisionType 0,getElasticity 0,getFriction 0,getGroup 0," +
               "getLayers 0,getSensor 0,getSpace 0,getSurfaceVelocity 0,pointQuery 1,setBody 1,setCollisionType 1," +
               "setElasticity 1,setFriction 1,setGroup 1,setLayers 1,setSensor 1,setSurfaceVelocity 1,update 2," +
               "active 0,nearestPointQuery 1,segmentQuery 2"],
     ["CircleShape", "getOffset 0,getRadius 0"],
     ["SegmentShape", "getA 0,getB 0,getNormal 0,getRadius 0,setNeighbors 2"],
     ["PolyShape", "getNumVerts 0,getVert 1"],
     ["SegmentQueryInfo", "hitPoint 2,hitDist 2"],
     ["NearestPointQueryInfo", ""],
     ["SplittingPlane", ""],
    ].forEach(function (row) {
        var proto = typeof cp[row[0]] === "function" ? cp[row[0]].prototype : cp[row[0]];
        // The methods: the accessor properties are no functions.
        var names = Object.getOwnPropertyNames(proto).filter(function (n) {
            return n !== "constructor" && "value" in Object.getOwnPropertyDescriptor(proto, n);
        });
        assertEq(names.map(function (n) { return n + " " + proto[n].length; }).join(), row[1], row[0]);
    });
});

// Accessor pairs: [class, name, kind]. Kinds: "f" a number (NaN kept), "v" a
// vector, "i" an int (NaN refused).
var ACCESSORS = [
    ["Body", "AngVel", "f"], ["Body", "AngVelLimit", "f"], ["Body", "Angle", "f"], ["Body", "Torque", "f"],
    ["Body", "VelLimit", "f"], ["Body", "Mass", "m"], ["Body", "Moment", "m"],
    ["Body", "Force", "v"], ["Body", "Pos", "v"], ["Body", "Vel", "v"],
    ["Space", "CollisionBias", "f"], ["Space", "CollisionSlop", "f"], ["Space", "Damping", "f"],
    ["Space", "IdleSpeedThreshold", "f"], ["Space", "SleepTimeThreshold", "f"], ["Space", "Gravity", "v"],
    ["Space", "Iterations", "i"], ["Space", "EnableContactGraph", "i"],
];
function objectOf(cls) { return cls === "Body" ? new cp.Body(1, 1) : new cp.Space(); }

test("accessor pairs: values read back as set, numeric strings converted", function () {
    ACCESSORS.forEach(function (a) {
        var o = objectOf(a[0]), get = "get" + a[1], set = "set" + a[1], what = a[0] + "." + set;
        if (a[2] === "v") {
            assertEq(o[set]({x: "3", y: -4.5}), undefined, what);
            var p = o[get](), q = o[get]();
            assertEq(p.x + "," + p.y, "3,-4.5", what);
            assert(p !== q, what + ": a new object on every call");
            p.x = 99;
            assertEq(o[get]().x, 3, what + ": the result is a copy");
        } else {
            assertEq(o[set]("7"), undefined, what);
            assertEq(o[get](), 7, what);
            o[set](2.5);
            assertEq(o[get](), a[2] === "i" ? 2 : 2.5, what + ": ints truncate");
        }
    });
});

test("NaN is kept by the number kinds and refused by the int kinds and by mass and moment", function () {
    ACCESSORS.forEach(function (a) {
        if (a[2] === "v") return;
        var o = objectOf(a[0]), get = "get" + a[1], set = "set" + a[1], what = a[0] + "." + set;
        o[set](3);
        if (a[2] === "f") {
            assertEq(o[set](NaN), undefined, what);
            assert(isNaN(o[get]()), what + " reads NaN back");
        } else {
            assertThrows(function () { o[set](NaN); }, "Error processing arguments", what);
            assertThrows(function () { o[set]("x"); }, "Error processing arguments", what);
            assertEq(o[get](), 3, what + ": unchanged");
        }
    });
});

test("a vector argument that is no object raises the conversion's own message", function () {
    var body = new cp.Body(1, 1), space = new cp.Space();
    [[function () { body.setPos(null); }, "Not a valid JS object"],
     [function () { body.applyForce(undefined, v0); }, "Not a valid JS object"],
     [function () { space.setGravity(); }, "Invalid number of arguments"],
     [function () { body.applyForce(v0); }, "Invalid number of arguments"],
     [function () { body.getPos(1); }, "Invalid number of arguments"],
     [function () { space.pointQueryFirst(v0, 1); }, "Invalid number of arguments"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
});

test("collision persistence is unsigned and the contact-graph flag reads back the int stored", function () {
    var space = new cp.Space();
    // [value set, value read]
    [[4294967295, 4294967295], [2147483648, 2147483648], [2147483647, 2147483647], [-1, 4294967295], ["3", 3],
     [0, 0]].forEach(function (r) {
        space.setCollisionPersistence(r[0]);
        assertEq(space.getCollisionPersistence(), r[1], "persistence " + r[0]);
    });
    [[5, 5], [0, 0], [-2, -2], [true, 1]].forEach(function (r) {
        space.setEnableContactGraph(r[0]);
        assertEq(space.getEnableContactGraph(), r[1], "contact graph " + r[0]);
    });
});

test("flags are the numbers 0 and 1, never booleans", function () {
    var space = new cp.Space(), body = new cp.Body(1, 1), shape = new cp.CircleShape(body, 1, v0);
    var fixed = new cp.Body(Infinity, Infinity);
    // [expression, value]
    [[function () { return body.isSleeping(); }, 0], [function () { return body.isStatic(); }, 0],
     [function () { return fixed.isStatic(); }, 1], [function () { return body.isRogue(); }, 1],
     [function () { return space.containsBody(body); }, 0], [function () { return space.containsShape(shape); }, 0],
     [function () { return space.isLocked(); }, 0],
     [function () { space.addBody(body); space.addShape(shape); return body.isRogue(); }, 0],
     [function () { return space.containsBody(body); }, 1], [function () { return space.containsShape(shape); }, 1],
    ].forEach(function (r, i) {
        var value = r[0]();
        assertEq(typeof value, "number", "row " + i);
        assertEq(value, r[1], "row " + i);
    });
});

test("object results: the objects already paired, or null", function () {
    var space = new cp.Space(), body = new cp.Body(1, 1);
    assertEq(body.getSpace(), null, "in no space");
    space.addBody(body);
    assertEq(body.getSpace(), space, "the space's own object");
    assertEq(body.getSpace(), space);
});

test("init returns the object itself; the static body is one object", function () {
    var body = new cp.Body(2, 3);
    assertEq(body.init(1, 1), body, "init");
    assertEq(body.getMass() + ":" + body.getMoment(), "1:1");
    assertEq(body.initStatic(), body, "initStatic");
    assertEq(body.isStatic(), 1);
    var space = new cp.Space();
    assertEq(space.init(), space, "an empty space starts again");
    var ground = space.getStaticBody();
    assert(ground instanceof cp.Body, "a cp.Body");
    assertEq(space.getStaticBody(), ground, "the same object every time");
    forceGC();
    assertEq(space.getStaticBody(), ground, "after a collection");
    assertEq(ground.isStatic(), 1);
});

test("pointQueryFirst gives the shape's own object, or null", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1));
    var circle = space.addShape(new cp.CircleShape(body, 5, v0));
    forceGC();
    assertEq(space.pointQueryFirst({x: 1, y: 1}, 0xffffffff, 0), circle);
    assertEq(space.pointQueryFirst({x: 10, y: 10}, 0xffffffff, 0), null);
    assertThrows(function () { space.pointQueryFirst(v0, NaN, 0); }, "Error processing arguments", "NaN layers");
});

test("step moves a body under gravity; the time step is kept", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1));
    space.setGravity({x: 0, y: -100});
    // Each step moves by the velocity it starts with, then adds gravity's.
    assertEq(space.step(0.5), undefined);
    assertEq(space.getCurrentTimeStep(), 0.5);
    assertEq(body.getVel().y + ":" + body.getPos().y, "-50:0", "first step");
    space.step(0.25);
    assertEq(space.getCurrentTimeStep(), 0.25);
    assertEq(body.getVel().y + ":" + body.getPos().y, "-75:-12.5", "second step");
    assertEq(body.getPos().x, 0);
});

test("the other methods on one body", function () {
    var body = new cp.Body(2, 4);
    // [expression, result as text]
    [["body.setVel({x: 1, y: 0}); var p = body.getVelAtWorldPoint({x: 30, y: -7}); p.x + ',' + p.y", "1,0"],
     ["body.setAngVel(1); var p = body.getVelAtLocalPoint({x: 0, y: 2}); p.x + ',' + p.y", "-1,0"],
     ["body.kineticEnergy()", "6"],
     ["body.setAngVel(0); body.setVel(v0); body.applyImpulse({x: 4, y: 0}, v0); body.getVel().x", "2"],
     ["body.applyForce({x: 0, y: 3}, v0); body.applyForce({x: 0, y: 3}, v0); body.getForce().y", "6"],
     ["body.applyForce({x: 1, y: 0}, {x: 0, y: 1}); body.getTorque()", "-1"],
     ["body.resetForces(); body.getForce().y + ':' + body.getTorque()", "0:0"],
     ["body.setPos({x: 10, y: 0}); body.setAngle(Math.PI / 2); var w = body.local2World({x: 1, y: 0}); " +
      "Math.round(w.x) + ',' + Math.round(w.y)", "10,1"],
     ["var l = body.world2Local({x: 10, y: 1}); Math.round(l.x) + ',' + Math.round(l.y)", "1,0"],
     ["var rot = body.getRot(); Math.round(rot.x) + ',' + Math.round(rot.y)", "0,1"],
     ["body.setVel(v0); body.updateVelocity({x: 0, y: -10}, 1, 0.5); body.getVel().y", "-5"],
     ["body.setPos(v0); body.updatePosition(2); body.getPos().y", "-10"],
     ["body.setVelLimit(1); body.updateVelocity({x: 0, y: -10}, 1, 1); body.getVel().y", "-1"],
     ["body.activate()", "undefined"],
    ].forEach(function (r) {
        assertEq(String(eval(r[0])), r[1], r[0]);
    });
});

test("the other methods on one space", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1));
    var shape = space.addShape(new cp.CircleShape(body, 1, v0));
    var ground = new cp.Body(Infinity, Infinity);
    space.addStaticShape(new cp.SegmentShape(ground, {x: -5, y: 0}, {x: 5, y: 0}, 1));
    var joint = new cp.PivotJoint(body, new cp.Body(1, 1), v0);
    // [expression, result as text]
    [["space.containsConstraint(joint)", "0"],
     ["space.addConstraint(joint); space.containsConstraint(joint)", "1"],
     ["space.useSpatialHash(10, 100)", "undefined"],
     ["body.setPos({x: 50, y: 50}); space.pointQueryFirst({x: 50, y: 50}, 0xffffffff, 0)", "null"],
     ["space.reindexShape(shape); space.pointQueryFirst({x: 50, y: 50}, 0xffffffff, 0) === shape", "true"],
     ["body.setPos({x: 60, y: 60}); space.reindexShapesForBody(body); " +
      "space.pointQueryFirst({x: 60, y: 60}, 0xffffffff, 0) === shape", "true"],
     ["ground.setPos({x: 100, y: 0}); space.reindexStatic(); " +
      "space.pointQueryFirst({x: 100, y: 0}, 0xffffffff, 0) !== null", "true"],
     ["space.setSleepTimeThreshold(0.5); space.activateShapesTouchingShape(shape)", "undefined"],
    ].forEach(function (r) {
        assertEq(String(eval(r[0])), r[1], r[0]);
    });
});

test("sleeping: a body sleeps alone or with a sleeping group, and wakes", function () {
    var space = new cp.Space();
    space.setSleepTimeThreshold(1);
    var a = space.addBody(new cp.Body(1, 1)), b = space.addBody(new cp.Body(1, 1));
    space.addShape(new cp.CircleShape(a, 1, v0));
    space.addShape(new cp.CircleShape(b, 1, {x: 10, y: 0}));
    assertEq(a.sleep(), undefined);
    assertEq(a.isSleeping(), 1);
    assertEq(b.sleepWithGroup(a), undefined);
    assertEq(b.isSleeping(), 1);
    b.activate();
    assertEq(a.isSleeping() + ":" + b.isSleeping(), "0:0", "a group wakes together");
});

test("a NaN that the number kinds keep never stops a step or a query", function () {
    // [what, change]
    [["damping", function (s, b) { s.setDamping(NaN); }],
     ["position", function (s, b) { b.setPos({x: NaN, y: NaN}); }],
     ["velocity", function (s, b) { b.setVel({x: NaN, y: 1}); }],
     ["angle", function (s, b) { b.setAngle(NaN); }],
     ["gravity", function (s, b) { s.setGravity({x: NaN, y: NaN}); }],
     ["slop and bias", function (s, b) { s.setCollisionSlop(NaN); s.setCollisionBias(NaN); }],
     ["sleep thresholds", function (s, b) { s.setSleepTimeThreshold(NaN); s.setIdleSpeedThreshold(NaN); }],
     ["time step", function (s, b) { s.step(NaN); }],
     ["limits", function (s, b) { b.setVelLimit(NaN); b.setAngVelLimit(NaN); }],
    ].forEach(function (r) {
        var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity), bodies = [];
        space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
        for (var i = 0; i < 5; i++) {
            var b = space.addBody(new cp.Body(1, 1));
            b.setPos({x: i * 3, y: 1});
            space.addShape(new cp.CircleShape(b, 2, v0));
            bodies.push(b);
        }
        space.setGravity({x: 0, y: -10});
        r[1](space, bodies[0]);
        for (var k = 0; k < 30; k++) space.step(1 / 60);
        space.pointQuery(v0, 0xffffffff, 0, function () {});
        space.segmentQueryFirst({x: -50, y: 1}, {x: 50, y: 1}, 0xffffffff, 0);
        space.nearestPointQueryNearest({x: 0, y: 1}, 10, 0xffffffff, 0);
    });
});

// What Chipmunk would stop the process on: [setup returning a call, what]
test("broken Chipmunk preconditions are refused with Error processing arguments", function () {
    function dynamic() { return new cp.Body(1, 1); }
    function fixed() { return new cp.Body(Infinity, Infinity); }
    function kinematic() { return new cp.Body(Infinity, 1); }
    function sleepy() { var s = new cp.Space(); s.setSleepTimeThreshold(1); return s; }
    [[function () { var b = dynamic(); return function () { b.setMass(NaN); }; }, "setMass NaN"],
     [function () { var b = dynamic(); return function () { b.setMass(0); }; }, "setMass 0"],
     [function () { var b = dynamic(); return function () { b.setMass(-1); }; }, "setMass -1"],
     [function () { var b = dynamic(); return function () { b.setMass(Infinity); }; }, "setMass Infinity"],
     [function () { var b = fixed(); return function () { b.setMass(2); }; }, "setMass on a static body"],
     [function () { var b = kinematic(); return function () { b.setMass(2); }; }, "setMass on a kinematic body"],
     [function () { var b = dynamic(); return function () { b.setMoment(NaN); }; }, "setMoment NaN"],
     [function () { var b = dynamic(); return function () { b.setMoment(0); }; }, "setMoment 0"],
     [function () { var b = dynamic(); return function () { b.setMoment(-3); }; }, "setMoment -3"],
     [function () { var b = fixed(); return function () { b.setMoment(2); }; }, "setMoment on a static body"],
     [function () { var b = kinematic(); return function () { b.setMoment(2); }; }, "setMoment on a kinematic body"],
     [function () { var b = dynamic(); return function () { b.init(0, 1); }; }, "init with mass 0"],
     [function () {
         var b = dynamic(), shape = new cp.CircleShape(b, 1, v0);
         return function () { b.activateStatic(shape); };
     }, "activateStatic on a dynamic body"],
     [function () {
         var s = sleepy(), a = s.addBody(dynamic()), g = s.addBody(dynamic());
         return function () { a.sleepWithGroup(g); };
     }, "sleepWithGroup with an awake group"],
     [function () { var b = dynamic(); return function () { b.sleep(); }; }, "sleep in no space"],
     [function () { var s = new cp.Space(), b = s.addBody(dynamic()); return function () { b.sleep(); }; },
      "sleep in a space that never sleeps"],
     [function () { var s = new cp.Space(); return function () { s.setIterations(0); }; }, "setIterations 0"],
     [function () { var s = new cp.Space(); return function () { s.setDamping(-1); }; }, "setDamping -1"],
     [function () { var s = new cp.Space(); return function () { s.useSpatialHash(0, 10); }; }, "cell size 0"],
     [function () { var s = new cp.Space(); return function () { s.useSpatialHash(10, 0); }; }, "cell count 0"],
     [function () { var s = new cp.Space(); s.addBody(dynamic()); return function () { s.init(); }; },
      "init of a space holding a body"],
     [function () {
         var s = new cp.Space(), shape = new cp.CircleShape(dynamic(), 1, v0);
         return function () { s.reindexShape(shape); };
     }, "reindexShape of a shape in no space"],
     [function () { var s = new cp.Space(); s.destroy(); return function () { s.step(1); }; }, "a destroyed space"],
     [function () { var b = dynamic(); b.destroy(); return function () { b.getPos(); }; }, "a destroyed body"],
    ].forEach(function (r) {
        assertThrows(r[0](), "Error processing arguments", r[1]);
    });
});

test("a space steps inside no query or walk; a step inside a handler is refused", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1)), seen = [];
    space.addShape(new cp.CircleShape(body, 1, v0));
    space.eachBody(function () {
        seen.push(space.isLocked() > 0);
        try { space.step(1); } catch (e) { seen.push(e.message); }
    });
    assertEq(seen.join(), "true,Error processing arguments");
    assertEq(space.isLocked(), 0);
});

done();
