// The flat functions on cp: handles, the conversions by C type, the results
// by C type, the counts, refusals of what names no live object or breaks a
// Chipmunk precondition, what the free functions refuse, and handles mixed
// with the cp classes on one space. The whole table runs twice: once, and
// again after a restart of the script runtime.
// A count refused: logged from this family's source.
// expect-stdout: js_bindings_chipmunk_functions: Line:
// expect-stdout: Invalid number of arguments
// and a refused argument with the native's name
// expect-stdout: , Function: JSB_cpSpacePointQueryFirst
// expect-stdout: Error processing arguments
// and a conversion's own message raised, the native's only logged
// expect-stdout: Not a valid JS object
// expect-stdout: , Function: JSB_cpBodySetPos
// expect-stdout: Error processing arguments

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "cp_functions.marker";
var afterRestart = fu.isFileExist(marker);

// [name length, ...] in the order the functions are defined on cp.
var FUNCTIONS =
    "arbiterGetCount 1,arbiterGetDepth 2,arbiterGetElasticity 1,arbiterGetFriction 1,arbiterGetNormal 2," +
    "arbiterGetPoint 2,arbiterGetSurfaceVelocity 1,arbiterIgnore 1,arbiterIsFirstContact 1," +
    "arbiterSetElasticity 2,arbiterSetFriction 2,arbiterSetSurfaceVelocity 2,arbiterTotalImpulse 1," +
    "arbiterTotalImpulseWithFriction 1,arbiterTotalKE 1,areaForCircle 2,areaForSegment 3,bBArea 1," +
    "bBClampVect 2,bBContainsBB 2,bBContainsVect 2,bBExpand 2,bBIntersects 2,bBIntersectsSegment 3," +
    "bBMerge 2,bBMergedArea 2,bBNew 4,bBNewForCircle 2,bBSegmentQuery 3,bBWrapVect 2,bodyActivate 1," +
    "bodyActivateStatic 2,bodyApplyForce 3,bodyApplyImpulse 3,bodyDestroy 1,bodyFree 1,bodyGetAngVel 1," +
    "bodyGetAngVelLimit 1,bodyGetAngle 1,bodyGetForce 1,bodyGetMass 1,bodyGetMoment 1,bodyGetPos 1," +
    "bodyGetRot 1,bodyGetSpace 1,bodyGetTorque 1,bodyGetVel 1,bodyGetVelAtLocalPoint 2," +
    "bodyGetVelAtWorldPoint 2,bodyGetVelLimit 1,bodyInit 3,bodyInitStatic 1,bodyIsRogue 1," +
    "bodyIsSleeping 1,bodyIsStatic 1,bodyKineticEnergy 1,bodyLocal2World 2,bodyNew 2,bodyNewStatic 0," +
    "bodyResetForces 1,bodySetAngVel 2,bodySetAngVelLimit 2,bodySetAngle 2,bodySetForce 2,bodySetMass 2," +
    "bodySetMoment 2,bodySetPos 2,bodySetTorque 2,bodySetVel 2,bodySetVelLimit 2,bodySleep 1," +
    "bodySleepWithGroup 2,bodyUpdatePosition 2,bodyUpdateVelocity 4,bodyWorld2Local 2,boxShapeNew 3," +
    "boxShapeNew2 2,circleShapeGetOffset 1,circleShapeGetRadius 1,circleShapeNew 3," +
    "constraintActivateBodies 1,constraintDestroy 1,constraintFree 1,constraintGetA 1,constraintGetB 1," +
    "constraintGetErrorBias 1,constraintGetImpulse 1,constraintGetMaxBias 1,constraintGetMaxForce 1," +
    "constraintGetSpace 1,constraintSetErrorBias 2,constraintSetMaxBias 2,constraintSetMaxForce 2," +
    "dampedRotarySpringGetDamping 1,dampedRotarySpringGetRestAngle 1,dampedRotarySpringGetStiffness 1," +
    "dampedRotarySpringNew 5,dampedRotarySpringSetDamping 2,dampedRotarySpringSetRestAngle 2," +
    "dampedRotarySpringSetStiffness 2,dampedSpringGetAnchr1 1,dampedSpringGetAnchr2 1," +
    "dampedSpringGetDamping 1,dampedSpringGetRestLength 1,dampedSpringGetStiffness 1,dampedSpringNew 7," +
    "dampedSpringSetAnchr1 2,dampedSpringSetAnchr2 2,dampedSpringSetDamping 2," +
    "dampedSpringSetRestLength 2,dampedSpringSetStiffness 2,gearJointGetPhase 1,gearJointGetRatio 1," +
    "gearJointNew 4,gearJointSetPhase 2,gearJointSetRatio 2,grooveJointGetAnchr2 1," +
    "grooveJointGetGrooveA 1,grooveJointGetGrooveB 1,grooveJointNew 5,grooveJointSetAnchr2 2," +
    "grooveJointSetGrooveA 2,grooveJointSetGrooveB 2,initChipmunk 0,momentForBox 3,momentForBox2 2," +
    "momentForCircle 4,momentForSegment 3,pinJointGetAnchr1 1,pinJointGetAnchr2 1,pinJointGetDist 1," +
    "pinJointNew 4,pinJointSetAnchr1 2,pinJointSetAnchr2 2,pinJointSetDist 2,pivotJointGetAnchr1 1," +
    "pivotJointGetAnchr2 1,pivotJointNew 3,pivotJointNew2 4,pivotJointSetAnchr1 2,pivotJointSetAnchr2 2," +
    "polyShapeGetNumVerts 1,polyShapeGetVert 2,ratchetJointGetAngle 1,ratchetJointGetPhase 1," +
    "ratchetJointGetRatchet 1,ratchetJointNew 4,ratchetJointSetAngle 2,ratchetJointSetPhase 2," +
    "ratchetJointSetRatchet 2,resetShapeIdCounter 0,rotaryLimitJointGetMax 1,rotaryLimitJointGetMin 1," +
    "rotaryLimitJointNew 4,rotaryLimitJointSetMax 2,rotaryLimitJointSetMin 2,segmentShapeGetA 1," +
    "segmentShapeGetB 1,segmentShapeGetNormal 1,segmentShapeGetRadius 1,segmentShapeNew 4," +
    "segmentShapeSetNeighbors 3,shapeCacheBB 1,shapeDestroy 1,shapeFree 1,shapeGetBB 1,shapeGetBody 1," +
    "shapeGetCollisionType 1,shapeGetElasticity 1,shapeGetFriction 1,shapeGetGroup 1,shapeGetLayers 1," +
    "shapeGetSensor 1,shapeGetSpace 1,shapeGetSurfaceVelocity 1,shapePointQuery 2,shapeSetBody 2," +
    "shapeSetCollisionType 2,shapeSetElasticity 2,shapeSetFriction 2,shapeSetGroup 2,shapeSetLayers 2," +
    "shapeSetSensor 2,shapeSetSurfaceVelocity 2,shapeUpdate 3,simpleMotorGetRate 1,simpleMotorNew 3," +
    "simpleMotorSetRate 2,slideJointGetAnchr1 1,slideJointGetAnchr2 1,slideJointGetMax 1," +
    "slideJointGetMin 1,slideJointNew 6,slideJointSetAnchr1 2,slideJointSetAnchr2 2,slideJointSetMax 2," +
    "slideJointSetMin 2,spaceActivateShapesTouchingShape 2,spaceAddBody 2,spaceAddConstraint 2," +
    "spaceAddShape 2,spaceAddStaticShape 2,spaceContainsBody 2,spaceContainsConstraint 2," +
    "spaceContainsShape 2,spaceDestroy 1,spaceFree 1,spaceGetCollisionBias 1," +
    "spaceGetCollisionPersistence 1,spaceGetCollisionSlop 1,spaceGetCurrentTimeStep 1,spaceGetDamping 1," +
    "spaceGetEnableContactGraph 1,spaceGetGravity 1,spaceGetIdleSpeedThreshold 1,spaceGetIterations 1," +
    "spaceGetSleepTimeThreshold 1,spaceGetStaticBody 1,spaceInit 1,spaceIsLocked 1,spaceNew 0," +
    "spacePointQueryFirst 4,spaceReindexShape 2,spaceReindexShapesForBody 2,spaceReindexStatic 1," +
    "spaceRemoveBody 2,spaceRemoveConstraint 2,spaceRemoveShape 2,spaceRemoveStaticShape 2," +
    "spaceSetCollisionBias 2,spaceSetCollisionPersistence 2,spaceSetCollisionSlop 2,spaceSetDamping 2," +
    "spaceSetEnableContactGraph 2,spaceSetGravity 2,spaceSetIdleSpeedThreshold 2,spaceSetIterations 2," +
    "spaceSetSleepTimeThreshold 2,spaceStep 2,spaceUseSpatialHash 3,fabs 1,fclamp 3,fclamp01 1,flerp 3," +
    "flerpconst 3,fmax 2,fmin 2,vadd 2,vclamp 2,vcross 2,vdist 2,vdistsq 2,vdot 2,veql 2,vforangle 1," +
    "vlength 1,vlengthsq 1,vlerp 3,vlerpconst 3,vmult 2,vnear 3,vneg 1,vnormalize 1,vnormalize_safe 1," +
    "vperp 1,vproject 2,vrotate 2,vrperp 1,vslerp 3,vslerpconst 3,vsub 2,vtoangle 1,vunrotate 2";

var v0 = {x: 0, y: 0};
var PE = "Error processing arguments", COUNT = "Invalid number of arguments";

function near(a, b) { return a === b || Math.abs(a - b) < 1e-9 || (a !== a && b !== b); }
function assertNear(actual, expected, what) {
    if (typeof expected === "object" && expected !== null) {
        var keys = Object.keys(expected);
        assertEq(Object.keys(actual).join(), keys.join(), what + ": properties");
        keys.forEach(function (k) {
            if (!near(actual[k], expected[k])) assertEq(actual[k], expected[k], what + "." + k);
        });
    } else if (!near(actual, expected)) {
        assertEq(actual, expected, what);
    }
}
function messageOf(f) {
    try { f(); } catch (e) { return e.message; }
    return "no exception";
}

// A small scene made through handles: a space, two dynamic bodies, a circle
// on the first, a segment on the second, a pivot joint between them.
function handleScene() {
    var s = {space: cp.spaceNew(), a: cp.bodyNew(1, 10), b: cp.bodyNew(2, 20)};
    s.circle = cp.circleShapeNew(s.a, 2, {x: 1, y: 0});
    s.segment = cp.segmentShapeNew(s.b, {x: 0, y: 0}, {x: 4, y: 0}, 1);
    s.joint = cp.pivotJointNew(s.a, s.b, v0);
    return s;
}
// Frees a scene's objects (what is in the space goes with it).
function freeScene(s) {
    cp.spaceFree(s.space);
    cp.constraintFree(s.joint);
    each([s.circle, s.segment], cp.shapeFree);
    each([s.a, s.b], cp.bodyFree);
}
// f(handle) for each handle (forEach would pass three arguments).
function each(handles, f) { handles.forEach(function (h) { f(h); }); }

function runAll(when) {
    function check(name, body) { test(when + name, body); }

    check("the functions stand in the ASCII order of their C names, the hand-written ones after them", function () {
        var names = Object.getOwnPropertyNames(cp).filter(function (n) { return typeof cp[n] === "function" &&
                                                                               /^[a-z]/.test(n); });
        assertEq(names.slice(0, 273).map(function (n) { return n + " " + cp[n].length; }).join(), FUNCTIONS);
        assertEq(names[273], "spaceAddCollisionHandler", "then the hand-written ones");
        names.slice(0, 273).forEach(function (n) {
            var d = Object.getOwnPropertyDescriptor(cp, n);
            assertEq(d.enumerable + "," + d.configurable, "true,false", n);
            assertEq(cp[n].name, n, n);
        });
        assertEq(delete cp.vadd, false, "permanent");
        assertEq(typeof cp.vadd, "function");
    });

    check("one argument more or fewer than the count is refused, before anything is read", function () {
        var read = 0, spy = {valueOf: function () { ++read; return 1; }};
        FUNCTIONS.split(",").forEach(function (entry) {
            var name = entry.split(" ")[0], length = +entry.split(" ")[1];
            var counts = length > 0 ? [length - 1, length + 1] : [1];
            counts.forEach(function (count) {
                if (name === "pivotJointNew" && count === 4) return;
                var args = [];
                for (var i = 0; i < count; ++i) args.push(spy);
                assertEq(messageOf(function () { cp[name].apply(cp, args); }), COUNT, name + " with " + count);
            });
        });
        assertEq(read, 0, "no argument was read");
        [2, 5].forEach(function (count) {
            var args = [];
            for (var i = 0; i < count; ++i) args.push(1);
            assertEq(messageOf(function () { cp.pivotJointNew.apply(cp, args); }), COUNT, "pivotJointNew " + count);
        });
    });

    check("pivotJointNew with four arguments makes the joint pivotJointNew2 makes", function () {
        var a = cp.bodyNew(1, 1), b = cp.bodyNew(1, 1);
        cp.bodySetPos(b, {x: 10, y: 0});
        var three = cp.pivotJointNew(a, b, {x: 5, y: 0});
        var four = cp.pivotJointNew(a, b, {x: 1, y: 2}, {x: 3, y: 4});
        var two = cp.pivotJointNew2(a, b, {x: 1, y: 2}, {x: 3, y: 4});
        [three, four, two].forEach(function (j) { assertEq(typeof j, "number"); assert(j > 0); });
        assertNear(cp.pivotJointGetAnchr1(three), {x: 5, y: 0}, "a pivot: each anchor where it is on its body");
        assertNear(cp.pivotJointGetAnchr2(three), {x: -5, y: 0}, "3");
        [four, two].forEach(function (j) {
            assertNear(cp.pivotJointGetAnchr1(j), {x: 1, y: 2}, "anchor 1");
            assertNear(cp.pivotJointGetAnchr2(j), {x: 3, y: 4}, "anchor 2");
        });
        assertEq(cp.constraintGetA(four) + ":" + cp.constraintGetB(four), a + ":" + b);
        // The fourth argument is read only when given.
        var read = 0;
        cp.pivotJointNew(a, b, {get x() { ++read; return 0; }, y: 0});
        assertEq(read, 1);
    });

    check("handles: live objects of the parameter's kind, the handle 0 for none", function () {
        var s = handleScene(), freed = cp.bodyNew(1, 1), destroyed = cp.bodyNew(1, 1);
        cp.bodyFree(freed);
        cp.bodyDestroy(destroyed);
        var slide = cp.slideJointNew(s.a, s.b, v0, v0, 0, 1);
        // [call, result ("!" an error's message)]
        [[function () { return cp.bodyGetMass(s.a); }, 1],
         [function () { return cp.bodyGetMass(String(s.b)); }, 2],
         [function () { return cp.bodyGetMass(s.a + 0.5); }, 1],
         [function () { return cp.bodyGetMass(new cp.Body(3, 1).getHandle()); }, 3],
         [function () { return cp.bodyGetMass(987654321); }, "!" + PE],
         [function () { return cp.bodyGetMass(-s.a); }, "!" + PE],
         [function () { return cp.bodyGetMass(0); }, "!" + PE],
         [function () { return cp.bodyGetMass(NaN); }, "!" + PE],
         [function () { return cp.bodyGetMass(undefined); }, "!" + PE],
         [function () { return cp.bodyGetMass({}); }, "!" + PE],
         [function () { return cp.bodyGetMass(new cp.Body(3, 1)); }, "!" + PE],
         [function () { return cp.bodyGetMass(freed); }, "!" + PE],
         [function () { return cp.bodyGetMass(destroyed); }, "!" + PE],
         [function () { return cp.bodyGetMass(s.circle); }, "!" + PE],
         [function () { return cp.bodyGetMass(s.space); }, "!" + PE],
         [function () { return cp.shapeGetBody(s.a); }, "!" + PE],
         [function () { return cp.shapeGetBody(s.circle); }, s.a],
         [function () { return cp.constraintGetA(s.circle); }, "!" + PE],
         [function () { return cp.spaceGetIterations(s.a); }, "!" + PE],
         [function () { return cp.circleShapeGetRadius(s.circle); }, 2],
         [function () { return cp.circleShapeGetRadius(s.segment); }, "!" + PE],
         [function () { return cp.segmentShapeGetRadius(s.circle); }, "!" + PE],
         [function () { return cp.pivotJointGetAnchr1(slide); }, "!" + PE],
         [function () { return cp.slideJointGetMax(s.joint); }, "!" + PE],
         [function () { return cp.slideJointGetMax(slide); }, 1],
        ].forEach(function (row, i) {
            var expected = row[1];
            if (typeof expected === "string" && expected[0] === "!")
                assertEq(messageOf(row[0]), expected.slice(1), "row " + i);
            else
                assertEq(row[0](), expected, "row " + i);
        });
        cp.constraintFree(slide);
        cp.bodyFree(destroyed);
        freeScene(s);
    });

    check("numbers: ToNumber with NaN passed on; ints and flags refuse NaN; the unsigned kinds keep 32 bits", function () {
        var s = handleScene();
        // [setter, getter, object, value set, value read ("!" an error's message)]
        [["bodySetAngle", "bodyGetAngle", s.a, "2", 2], ["bodySetAngle", "bodyGetAngle", s.a, undefined, NaN],
         ["bodySetAngle", "bodyGetAngle", s.a, {valueOf: function () { return 1.5; }}, 1.5],
         ["bodySetAngle", "bodyGetAngle", s.a, null, 0], ["bodySetAngle", "bodyGetAngle", s.a, -Infinity, -Infinity],
         ["bodySetTorque", "bodyGetTorque", s.a, "x", NaN], ["bodySetTorque", "bodyGetTorque", s.a, {}, NaN],
         ["spaceSetIterations", "spaceGetIterations", s.space, 10.7, 10],
         ["spaceSetIterations", "spaceGetIterations", s.space, "3", 3],
         ["spaceSetIterations", "spaceGetIterations", s.space, NaN, "!" + PE],
         ["spaceSetIterations", "spaceGetIterations", s.space, undefined, "!" + PE],
         ["shapeSetSensor", "shapeGetSensor", s.circle, true, 1], ["shapeSetSensor", "shapeGetSensor", s.circle, 0, 0],
         ["shapeSetSensor", "shapeGetSensor", s.circle, 1, 1], ["shapeSetSensor", "shapeGetSensor", s.circle, NaN, "!" + PE],
         ["shapeSetCollisionType", "shapeGetCollisionType", s.circle, 7, 7],
         ["shapeSetCollisionType", "shapeGetCollisionType", s.circle, -1, 4294967295],
         // Read as an int32 whose bits are kept: past the int32 range, its least value.
         ["shapeSetCollisionType", "shapeGetCollisionType", s.circle, 4294967295, 2147483648],
         ["shapeSetCollisionType", "shapeGetCollisionType", s.circle, NaN, "!" + PE],
         ["shapeSetGroup", "shapeGetGroup", s.circle, -1, 4294967295],
         ["shapeSetGroup", "shapeGetGroup", s.circle, 2147483648, 2147483648],
         ["shapeSetGroup", "shapeGetGroup", s.circle, "5", 5],
         ["shapeSetGroup", "shapeGetGroup", s.circle, undefined, "!" + PE],
         ["shapeSetLayers", "shapeGetLayers", s.circle, 4294967295, 4294967295],
         ["shapeSetLayers", "shapeGetLayers", s.circle, -1, 4294967295],
         ["shapeSetLayers", "shapeGetLayers", s.circle, 2147483647, 2147483647],
         ["shapeSetLayers", "shapeGetLayers", s.circle, NaN, "!" + PE],
         ["spaceSetCollisionPersistence", "spaceGetCollisionPersistence", s.space, 3, 3],
         ["spaceSetCollisionPersistence", "spaceGetCollisionPersistence", s.space, 4294967295, 4294967295],
         ["spaceSetCollisionPersistence", "spaceGetCollisionPersistence", s.space, NaN, "!" + PE],
        ].forEach(function (row, i) {
            var what = "row " + i + " " + row[0] + "(" + describeValue(row[3]) + ")";
            var before = cp[row[1]](row[2]);
            if (typeof row[4] === "string") {
                assertEq(messageOf(function () { cp[row[0]](row[2], row[3]); }), row[4].slice(1), what);
                assertEq(cp[row[1]](row[2]), before, what + ": unchanged");
            } else {
                assertEq(cp[row[0]](row[2], row[3]), undefined, what);
                var read = cp[row[1]](row[2]);
                assertEq(typeof read, "number", what);
                assertEq(read, row[4], what);
            }
        });
        freeScene(s);
    });

    check("vectors and boxes: any object, missing properties NaN; null refused with the conversion's message", function () {
        var body = cp.bodyNew(1, 1);
        // [call, result ("!" an error's message)]
        [[function () { cp.bodySetPos(body, {x: "3", y: 4}); return cp.bodyGetPos(body); }, {x: 3, y: 4}],
         [function () { cp.bodySetPos(body, {}); return cp.bodyGetPos(body); }, {x: NaN, y: NaN}],
         [function () { cp.bodySetPos(body, 5); return cp.bodyGetPos(body); }, {x: NaN, y: NaN}],
         [function () { cp.bodySetPos(body, [1, 2]); return cp.bodyGetPos(body); }, {x: NaN, y: NaN}],
         [function () { return cp.bodySetPos(body, null); }, "!Not a valid JS object"],
         [function () { return cp.bodySetPos(body, undefined); }, "!Not a valid JS object"],
         [function () { return cp.bBArea({l: 0, b: 0, r: 2, t: 3}); }, 6],
         [function () { return cp.bBArea({l: "0", b: 0, r: 2, t: "3"}); }, 6],
         [function () { return cp.bBArea({l: 0, b: 0, r: 2}); }, NaN],
         [function () { return cp.bBArea(null); }, "!Not a valid JS object"],
         [function () { return cp.momentForBox2(1, 7); }, NaN],
         // A vector where a number goes: NaN, no error.
         [function () { cp.bodyUpdateVelocity(body, v0, {x: 1, y: 1}, 1); return cp.bodyGetVel(body); },
          {x: NaN, y: NaN}],
        ].forEach(function (row, i) {
            if (typeof row[1] === "string") assertEq(messageOf(row[0]), row[1].slice(1), "row " + i);
            else assertNear(row[0](), row[1], "row " + i);
        });
        cp.bodyFree(body);
    });

    check("vector and box results are new objects on every call, their properties enumerable and permanent", function () {
        var body = cp.bodyNew(1, 1), shape = cp.circleShapeNew(body, 1, v0);
        cp.shapeCacheBB(shape);
        var given = {x: 3, y: 4};
        cp.bodySetPos(body, given);
        // [call, keys]
        [[function () { return cp.bodyGetPos(body); }, "x,y"], [function () { return cp.vadd(v0, v0); }, "x,y"],
         [function () { return cp.bBNew(0, 0, 1, 1); }, "l,b,r,t"], [function () { return cp.shapeGetBB(shape); }, "l,b,r,t"],
         [function () { return cp.shapeCacheBB(shape); }, "l,b,r,t"],
         [function () { return cp.shapeUpdate(shape, v0, {x: 1, y: 0}); }, "l,b,r,t"],
        ].forEach(function (row, i) {
            var p = row[0](), q = row[0]();
            assert(p !== q, "row " + i + ": two objects");
            assertEq(Object.keys(p).join(), row[1], "row " + i);
            var d = Object.getOwnPropertyDescriptor(p, row[1][0]);
            assertEq(d.enumerable + "," + d.configurable, "true,false", "row " + i);
        });
        assert(cp.bodyGetPos(body) !== given, "not the object passed in");
        assertNear(cp.bodyGetPos(body), {x: 3, y: 4}, "pos");
        cp.shapeFree(shape);
        cp.bodyFree(body);
    });

    check("results by C type: handles, 0 or null for none, 0 and 1, unsigned, undefined", function () {
        var s = handleScene(), ground = cp.spaceGetStaticBody(s.space);
        var floor = cp.segmentShapeNew(ground, {x: -10, y: -5}, {x: 10, y: -5}, 1);
        // [call, result, type]
        [[function () { return cp.bodyGetSpace(s.a); }, 0, "number"],
         [function () { return cp.shapeGetSpace(s.circle); }, 0, "number"],
         [function () { return cp.constraintGetSpace(s.joint); }, 0, "number"],
         [function () { return cp.spaceAddBody(s.space, s.a); }, s.a, "number"],
         [function () { return cp.spaceAddShape(s.space, s.circle); }, s.circle, "number"],
         [function () { return cp.spaceAddStaticShape(s.space, floor); }, floor, "number"],
         [function () { return cp.spaceAddConstraint(s.space, s.joint); }, s.joint, "number"],
         [function () { return cp.bodyGetSpace(s.a); }, s.space, "number"],
         [function () { return cp.constraintGetSpace(s.joint); }, s.space, "number"],
         [function () { return cp.shapeGetBody(floor); }, ground, "number"],
         [function () { return cp.spacePointQueryFirst(s.space, {x: 50, y: 50}, 4294967295, 0); }, null, "object"],
         [function () { return cp.spacePointQueryFirst(s.space, {x: 1, y: 0}, 4294967295, 0); }, s.circle, "number"],
         [function () { return cp.spacePointQueryFirst(s.space, {x: 5, y: -4.5}, -1, 0); }, floor, "number"],
         [function () { return cp.spacePointQueryFirst(s.space, {x: 1, y: 0}, 0, 0); }, null, "object"],
         [function () { return cp.spaceContainsBody(s.space, s.a); }, 1, "number"],
         [function () { return cp.spaceContainsBody(s.space, s.b); }, 0, "number"],
         [function () { return cp.bodyIsStatic(ground); }, 1, "number"],
         [function () { return cp.bodyIsRogue(s.b); }, 1, "number"],
         [function () { return cp.bodyIsSleeping(s.a); }, 0, "number"],
         [function () { return cp.spaceIsLocked(s.space); }, 0, "number"],
         [function () { return cp.bBContainsVect(cp.bBNew(0, 0, 1, 1), {x: 2, y: 0}); }, 0, "number"],
         [function () { cp.shapeSetLayers(s.circle, 4294967295); return cp.shapeGetLayers(s.circle); },
          4294967295, "number"],
         [function () { return cp.spaceRemoveBody(s.space, s.a); }, undefined, "undefined"],
         [function () { return cp.bodySetMass(s.b, 4); }, undefined, "undefined"],
         [function () { return cp.initChipmunk(); }, undefined, "undefined"],
         [function () { return cp.resetShapeIdCounter(); }, undefined, "undefined"],
         [function () { return cp.fabs(NaN); }, NaN, "number"],
        ].forEach(function (row, i) {
            var value;
            try { value = row[0](); } catch (e) { throw new Error("row " + i + ": " + e.message); }
            assertEq(typeof value, row[2], "row " + i);
            assertEq(value, row[1], "row " + i);
        });
        freeScene(s);
        cp.shapeFree(floor);
    });

    check("the scalar and vector math", function () {
        var h = Math.SQRT1_2;
        // [function, arguments, result]
        [["fabs", [-2.5], 2.5], ["fclamp", [5, 0, 3], 3], ["fclamp", [-1, 0, 3], 0], ["fclamp01", [2], 1],
         ["fclamp01", [-0.5], 0], ["fclamp01", ["0.25"], 0.25], ["flerp", [0, 10, 0.25], 2.5],
         ["flerpconst", [0, 10, 3], 3], ["flerpconst", [0, 10, 30], 10], ["fmax", ["3", 2], 3], ["fmin", [2, -1], -1],
         ["vadd", [{x: 1, y: 2}, {x: 3, y: 4}], {x: 4, y: 6}], ["vclamp", [{x: 3, y: 4}, 2.5], {x: 1.5, y: 2}],
         ["vcross", [{x: 1, y: 0}, {x: 0, y: 1}], 1], ["vdist", [v0, {x: 3, y: 4}], 5],
         ["vdistsq", [v0, {x: 3, y: 4}], 25], ["vdot", [{x: 1, y: 2}, {x: 3, y: 4}], 11],
         ["veql", [{x: 1, y: 2}, {x: 1, y: "2"}], 1], ["veql", [{x: 1, y: 2}, {x: 1, y: 3}], 0],
         ["vforangle", [0], {x: 1, y: 0}], ["vforangle", [Math.PI / 2], {x: 0, y: 1}],
         ["vlength", [{x: 3, y: 4}], 5], ["vlengthsq", [{x: 3, y: 4}], 25],
         ["vlerp", [v0, {x: 10, y: 20}, 0.5], {x: 5, y: 10}], ["vlerp", [v0, {x: 10, y: 20}, NaN], {x: NaN, y: NaN}],
         ["vlerpconst", [v0, {x: 10, y: 0}, 3], {x: 3, y: 0}], ["vmult", [{x: 1, y: 2}, 3], {x: 3, y: 6}],
         ["vnear", [v0, {x: 3, y: 4}, 5.5], 1], ["vnear", [v0, {x: 3, y: 4}, 4], 0],
         ["vneg", [{x: 1, y: -2}], {x: -1, y: 2}], ["vnormalize", [{x: 3, y: 4}], {x: 0.6, y: 0.8}],
         ["vnormalize", [v0], {x: NaN, y: NaN}], ["vnormalize_safe", [v0], {x: 0, y: 0}],
         ["vnormalize_safe", [{x: 0, y: -2}], {x: 0, y: -1}], ["vperp", [{x: 1, y: 2}], {x: -2, y: 1}],
         ["vrperp", [{x: 1, y: 2}], {x: 2, y: -1}], ["vproject", [{x: 2, y: 3}, {x: 1, y: 0}], {x: 2, y: 0}],
         ["vrotate", [{x: 1, y: 2}, {x: 0, y: 1}], {x: -2, y: 1}], ["vunrotate", [{x: -2, y: 1}, {x: 0, y: 1}], {x: 1, y: 2}],
         ["vslerp", [{x: 1, y: 0}, {x: 0, y: 1}, 0.5], {x: h, y: h}],
         ["vslerpconst", [{x: 1, y: 0}, {x: 0, y: 1}, Math.PI / 4], {x: h, y: h}],
         ["vsub", [{x: 5, y: 5}, {x: 1, y: 2}], {x: 4, y: 3}], ["vtoangle", [{x: 0, y: 1}], Math.PI / 2],
        ].forEach(function (row) {
            var value = cp[row[0]].apply(cp, row[1]);
            assertNear(value, row[2], row[0] + "(" + JSON.stringify(row[1]) + ")");
        });
        assert(cp.vadd(v0, v0) !== cp.vadd(v0, v0), "two objects");
    });

    check("bounding boxes, areas and moments", function () {
        var box = {l: 0, b: 0, r: 10, t: 10}, unit = {l: 0, b: 0, r: 1, t: 1}, far = {l: 2, b: 2, r: 3, t: 3};
        [["bBNew", [0, 0, 2, 3], {l: 0, b: 0, r: 2, t: 3}], ["bBArea", [cp.bBNew(0, 0, 2, 3)], 6],
         ["bBClampVect", [box, {x: 12, y: -3}], {x: 10, y: 0}], ["bBWrapVect", [box, {x: 12, y: -3}], {x: 2, y: 7}],
         ["bBContainsBB", [{l: 0, b: 0, r: 3, t: 3}, unit], 1], ["bBContainsBB", [unit, {l: 0, b: 0, r: 3, t: 3}], 0],
         ["bBContainsVect", [unit, {x: 0.5, y: 0.5}], 1], ["bBIntersects", [unit, far], 0],
         ["bBIntersects", [unit, {l: 0.5, b: 0.5, r: 3, t: 3}], 1],
         ["bBExpand", [unit, {x: 3, y: -2}], {l: 0, b: -2, r: 3, t: 1}], ["bBMerge", [unit, far], {l: 0, b: 0, r: 3, t: 3}],
         ["bBMergedArea", [unit, far], 9], ["bBNewForCircle", [{x: 1, y: 1}, 2], {l: -1, b: -1, r: 3, t: 3}],
         ["bBSegmentQuery", [{l: 0, b: 0, r: 2, t: 2}, {x: -1, y: 1}, {x: 3, y: 1}], 0.25],
         ["bBSegmentQuery", [unit, {x: -1, y: 5}, {x: 3, y: 5}], Infinity],
         ["bBIntersectsSegment", [{l: 0, b: 0, r: 2, t: 2}, {x: -1, y: 1}, {x: 3, y: 1}], 1],
         ["areaForCircle", [0, 2], 4 * Math.PI], ["areaForSegment", [v0, {x: 3, y: 4}, 1], Math.PI + 10],
         ["momentForBox", [12, 3, 4], 25], ["momentForBox2", [12, {l: 0, b: 0, r: 3, t: 4}], 100],
         ["momentForCircle", [2, 0, 2, {x: 3, y: 4}], 54], ["momentForSegment", [3, v0, {x: 6, y: 0}], 36],
        ].forEach(function (row) {
            assertNear(cp[row[0]].apply(cp, row[1]), row[2], row[0] + "(" + JSON.stringify(row[1]) + ")");
        });
    });

    check("bodies: making, reading and moving them", function () {
        var b = cp.bodyNew("1", 10), fixed = cp.bodyNewStatic();
        assertEq(cp.bodyGetMass(b) + ":" + cp.bodyGetMoment(b), "1:10");
        assertEq(cp.bodyIsStatic(fixed) + ":" + cp.bodyIsStatic(b), "1:0");
        assertEq(cp.bodyInit(b, 2, 3), b, "init gives its body back");
        assertEq(cp.bodyGetMass(b) + ":" + cp.bodyGetMoment(b), "2:3");
        assertEq(cp.bodyInitStatic(b), b);
        assertEq(cp.bodyIsStatic(b), 1);
        cp.bodyInit(b, 2, 4);
        cp.bodySetAngle(b, Math.PI / 2);
        assertNear(cp.bodyGetRot(b), {x: 0, y: 1}, "rot");
        cp.bodySetPos(b, {x: 1, y: 1});
        assertNear(cp.bodyLocal2World(b, {x: 1, y: 0}), {x: 1, y: 2}, "local2World");
        assertNear(cp.bodyWorld2Local(b, {x: 1, y: 2}), {x: 1, y: 0}, "world2Local");
        cp.bodySetAngle(b, 0);
        cp.bodyApplyImpulse(b, {x: 2, y: 0}, v0);
        assertNear(cp.bodyGetVel(b), {x: 1, y: 0}, "impulse / mass");
        assertEq(cp.bodyKineticEnergy(b), 2);
        cp.bodyApplyForce(b, {x: 0, y: 4}, {x: 1, y: 0});
        assertNear(cp.bodyGetForce(b), {x: 0, y: 4}, "force");
        assertEq(cp.bodyGetTorque(b), 4);
        cp.bodyUpdateVelocity(b, {x: 0, y: -1}, 1, 0.5);
        assertNear(cp.bodyGetVel(b), {x: 1, y: 0.5}, "gravity and force over half a second");
        assertEq(cp.bodyGetAngVel(b), 0.5, "torque / moment over half a second");
        cp.bodyUpdatePosition(b, 2);
        assertNear(cp.bodyGetPos(b), {x: 3, y: 2}, "moved");
        assertEq(cp.bodyGetAngle(b), 1, "turned");
        cp.bodySetAngle(b, 0);
        assertNear(cp.bodyGetVelAtLocalPoint(b, {x: 0, y: 2}), {x: 0, y: 0.5}, "velocity at a local point");
        assertNear(cp.bodyGetVelAtWorldPoint(b, {x: 3, y: 4}), {x: 0, y: 0.5}, "velocity at a world point");
        cp.bodyResetForces(b);
        assertNear(cp.bodyGetForce(b), v0, "reset");
        cp.bodySetVelLimit(b, 0.5);
        cp.bodySetAngVelLimit(b, "0.25");
        assertEq(cp.bodyGetVelLimit(b) + ":" + cp.bodyGetAngVelLimit(b), "0.5:0.25");
        cp.bodySetVel(b, {x: 3, y: 4});
        cp.bodySetAngVel(b, 2);
        cp.bodyUpdateVelocity(b, v0, 1, 1);
        assertNear(cp.bodyGetVel(b), {x: 0.3, y: 0.4}, "clamped to the limit");
        assertEq(cp.bodyGetAngVel(b), 0.25);
        cp.bodySetForce(b, {x: 1, y: 1});
        cp.bodySetTorque(b, 1);
        cp.bodySetMass(b, 8);
        cp.bodySetMoment(b, 9);
        assertEq(cp.bodyGetMass(b) + ":" + cp.bodyGetMoment(b), "8:9");
        cp.bodyActivate(b);
        each([b, fixed], cp.bodyFree);
    });

    check("shapes: the constructors and accessors", function () {
        var b = cp.bodyNew(1, 1);
        var circle = cp.circleShapeNew(b, "2", {x: 1, y: 0}), segment = cp.segmentShapeNew(b, v0, {x: 4, y: 0}, 1);
        var box = cp.boxShapeNew(b, 2, 4), box2 = cp.boxShapeNew2(b, {l: 0, b: 0, r: 3, t: 1});
        assertEq(cp.circleShapeGetRadius(circle), 2);
        assertNear(cp.circleShapeGetOffset(circle), {x: 1, y: 0}, "offset");
        assertNear(cp.segmentShapeGetA(segment), v0, "a");
        assertNear(cp.segmentShapeGetB(segment), {x: 4, y: 0}, "b");
        var n = cp.segmentShapeGetNormal(segment);
        assertEq(n.x + ":" + Math.abs(n.y), "0:1", "normal");
        assertEq(cp.segmentShapeGetRadius(segment), 1);
        assertEq(cp.segmentShapeSetNeighbors(segment, {x: -1, y: 0}, {x: 5, y: 0}), undefined);
        assertEq(cp.polyShapeGetNumVerts(box) + ":" + cp.polyShapeGetNumVerts(box2), "4:4");
        var verts = [0, 1, 2, 3].map(function (i) { var v = cp.polyShapeGetVert(box2, i); return v.x + " " + v.y; });
        assertEq(verts.join(), "0 0,0 1,3 1,3 0", "clockwise, as given");
        assertEq(messageOf(function () { cp.polyShapeGetVert(box2, 4); }), PE);
        assertEq(messageOf(function () { cp.polyShapeGetNumVerts(circle); }), PE);
        assertNear(cp.shapeCacheBB(circle), {l: -1, b: -2, r: 3, t: 2}, "cached box");
        assertNear(cp.shapeGetBB(circle), {l: -1, b: -2, r: 3, t: 2}, "box");
        assertNear(cp.shapeUpdate(circle, {x: 10, y: 0}, {x: 0, y: 1}), {l: 8, b: -1, r: 12, t: 3}, "updated box");
        assertEq(cp.shapePointQuery(circle, {x: 10, y: 1}) + ":" + cp.shapePointQuery(circle, v0), "1:0");
        // [setter, getter, value]
        [["shapeSetElasticity", "shapeGetElasticity", 0.5], ["shapeSetFriction", "shapeGetFriction", "0.75"]].forEach(
            function (row) {
                cp[row[0]](circle, row[2]);
                assertEq(cp[row[1]](circle), +row[2], row[0]);
            });
        assertEq(messageOf(function () { cp.shapeSetElasticity(circle, -1); }), PE);
        cp.shapeSetSurfaceVelocity(circle, {x: 1, y: 2});
        assertNear(cp.shapeGetSurfaceVelocity(circle), {x: 1, y: 2}, "surface velocity");
        var other = cp.bodyNew(1, 1);
        cp.shapeSetBody(circle, other);
        assertEq(cp.shapeGetBody(circle), other);
        each([circle, segment, box, box2], cp.shapeFree);
        each([b, other], cp.bodyFree);
    });

    check("constraints: each kind's constructor and accessors", function () {
        var a = cp.bodyNew(1, 1), b = cp.bodyNew(1, 1), p = {x: 1, y: 2}, q = {x: 3, y: -1};
        cp.bodySetPos(b, {x: 5, y: 0});
        // [constructor, arguments after the bodies, [accessor, value] ...]
        [["dampedRotarySpringNew", [1, 2, 3], ["RestAngle", 1, 4], ["Stiffness", 2, 5], ["Damping", 3, 6]],
         ["dampedSpringNew", [p, q, 4, 5, 6], ["Anchr1", p, q], ["Anchr2", q, p], ["RestLength", 4, 1],
          ["Stiffness", 5, 2], ["Damping", 6, 3]],
         ["gearJointNew", [1, 2], ["Phase", 1, 3], ["Ratio", 2, 4]],
         ["grooveJointNew", [p, q, v0], ["GrooveA", p, q], ["GrooveB", q, p], ["Anchr2", v0, q]],
         ["pinJointNew", [p, q], ["Anchr1", p, q], ["Anchr2", q, p], ["Dist", Math.sqrt(58), 2]],
         ["pivotJointNew2", [p, q], ["Anchr1", p, q], ["Anchr2", q, p]],
         ["ratchetJointNew", [1, 2], ["Phase", 1, 3], ["Ratchet", 2, 4], ["Angle", 0, 5]],
         ["rotaryLimitJointNew", [-1, 1], ["Min", -1, -2], ["Max", 1, 2]],
         ["simpleMotorNew", [2.5], ["Rate", 2.5, "3.5"]],
         ["slideJointNew", [p, q, "10", 20], ["Anchr1", p, q], ["Anchr2", q, p], ["Min", 10, 1], ["Max", 20, 2]],
        ].forEach(function (row) {
            var joint = cp[row[0]].apply(cp, [a, b].concat(row[1]));
            var kind = row[0].replace(/New2?$/, "");
            assertEq(typeof joint, "number", row[0]);
            assertEq(cp.constraintGetA(joint) + ":" + cp.constraintGetB(joint), a + ":" + b, row[0]);
            row.slice(2).forEach(function (acc) {
                var get = kind + "Get" + acc[0], set = kind + "Set" + acc[0];
                assertNear(cp[get](joint), acc[1], get);
                assertEq(cp[set](joint, acc[2]), undefined, set);
                assertNear(cp[get](joint), typeof acc[2] === "string" ? +acc[2] : acc[2], get + " after " + set);
            });
            // The common accessors.
            cp.constraintSetMaxForce(joint, 100);
            cp.constraintSetErrorBias(joint, "0.5");
            cp.constraintSetMaxBias(joint, 7);
            assertEq([cp.constraintGetMaxForce(joint), cp.constraintGetErrorBias(joint), cp.constraintGetMaxBias(joint),
                      cp.constraintGetImpulse(joint), cp.constraintGetSpace(joint)].join(), "100,0.5,7,0,0", row[0]);
            assertEq(messageOf(function () { cp.constraintSetMaxForce(joint, -1); }), PE, row[0]);
            assertEq(cp.constraintActivateBodies(joint), undefined);
            cp.constraintFree(joint);
        });
        var joint = cp.pinJointNew(a, b, p, q);
        assertEq(messageOf(function () { cp.slideJointGetMin(joint); }), PE, "another kind's accessor");
        assertEq(messageOf(function () { cp.pinJointNew(a, a, p, q); }), PE, "a joint of one body");
        cp.constraintFree(joint);
        each([a, b], cp.bodyFree);
    });

    check("spaces: adding, stepping and reading them", function () {
        var s = handleScene(), ground = cp.spaceGetStaticBody(s.space);
        var floor = cp.segmentShapeNew(ground, {x: -100, y: -5}, {x: 100, y: -5}, 1);
        assertEq(cp.bodyIsStatic(ground) + ":" + cp.bodyGetSpace(ground), "1:" + s.space);
        cp.spaceAddStaticShape(s.space, floor);
        cp.spaceAddBody(s.space, s.a);
        cp.spaceAddShape(s.space, s.circle);
        assertEq(cp.spaceContainsShape(s.space, s.circle) + ":" + cp.spaceContainsShape(s.space, s.segment), "1:0");
        cp.spaceSetGravity(s.space, {x: 0, y: -10});
        var g = cp.spaceGetGravity(s.space);
        assert(g !== cp.spaceGetGravity(s.space), "a new object on every call");
        assertNear(g, {x: 0, y: -10}, "gravity");
        // [setter, getter, value]
        [["Damping", 0.5], ["IdleSpeedThreshold", 2], ["SleepTimeThreshold", 3], ["CollisionSlop", 0.25],
         ["CollisionBias", 0.125], ["EnableContactGraph", 1], ["Iterations", 20], ["CollisionPersistence", 5],
        ].forEach(function (row) {
            assertEq(cp["spaceSet" + row[0]](s.space, row[1]), undefined);
            assertEq(cp["spaceGet" + row[0]](s.space), row[1], row[0]);
        });
        cp.spaceSetDamping(s.space, 1);
        cp.spaceStep(s.space, "0.5");
        assertEq(cp.spaceGetCurrentTimeStep(s.space), 0.5);
        assertNear(cp.bodyGetVel(s.a), {x: 0, y: -5}, "fallen for half a second");
        assertEq(cp.spaceUseSpatialHash(s.space, 10, 100), undefined);
        cp.bodySetPos(s.a, {x: 20, y: 20});
        assertEq(cp.spacePointQueryFirst(s.space, {x: 21, y: 20}, -1, 0), null, "not reindexed yet");
        cp.spaceReindexShapesForBody(s.space, s.a);
        assertEq(cp.spacePointQueryFirst(s.space, {x: 21, y: 20}, -1, 0), s.circle, "reindexed");
        cp.bodySetPos(s.a, {x: 40, y: 40});
        cp.spaceReindexShape(s.space, s.circle);
        assertEq(cp.spacePointQueryFirst(s.space, {x: 41, y: 40}, -1, 0), s.circle);
        // Layers and group filter the query.
        cp.shapeSetLayers(s.circle, 2);
        cp.shapeSetGroup(s.circle, 9);
        assertEq(cp.spacePointQueryFirst(s.space, {x: 41, y: 40}, 1, 0), null, "another layer");
        assertEq(cp.spacePointQueryFirst(s.space, {x: 41, y: 40}, 2, 9), null, "the same group");
        assertEq(cp.spacePointQueryFirst(s.space, {x: 41, y: 40}, 3, 8), s.circle);
        cp.spaceReindexStatic(s.space);
        assertEq(cp.spaceActivateShapesTouchingShape(s.space, floor), undefined);
        cp.spaceRemoveShape(s.space, s.circle);
        cp.spaceRemoveBody(s.space, s.a);
        cp.spaceRemoveStaticShape(s.space, floor);
        assertEq(cp.spaceContainsBody(s.space, s.a), 0);
        assertEq(cp.spaceInit(s.space), s.space, "an empty space starts again");
        assertEq(cp.spaceGetIterations(s.space), 10);
        cp.shapeFree(floor);
        freeScene(s);
    });

    check("Chipmunk's preconditions are refused: twice, not held, held elsewhere, locked", function () {
        var s = handleScene(), other = cp.spaceNew(), calls = [];
        cp.spaceAddBody(s.space, s.a);
        cp.spaceAddShape(s.space, s.circle);
        var fixed = cp.bodyNewStatic();
        // [call] each refused with "Error processing arguments"
        [function () { cp.spaceAddBody(s.space, s.a); }, function () { cp.spaceAddBody(other, s.a); },
         function () { cp.spaceAddShape(s.space, s.circle); }, function () { cp.spaceRemoveBody(other, s.a); },
         function () { cp.spaceRemoveShape(s.space, s.segment); },
         function () { cp.spaceRemoveConstraint(s.space, s.joint); },
         function () { cp.spaceAddShape(other, s.segment); cp.spaceAddShape(s.space, s.segment); },
         function () { cp.spaceAddBody(s.space, fixed); },
         function () { cp.spaceRemoveBody(s.space, cp.spaceGetStaticBody(s.space)); },
         function () { cp.bodyNew(0, 1); }, function () { cp.bodySetMass(s.a, -1); },
         function () { cp.spaceSetIterations(s.space, 0); }, function () { cp.spaceUseSpatialHash(s.space, 0, 1); },
         function () { cp.bodySleep(s.b); }, function () { cp.bodyActivateStatic(s.a, 0); },
         function () { cp.shapeSetBody(s.circle, s.b); },
        ].forEach(function (f, i) { assertEq(messageOf(f), PE, "row " + i); });
        cp.spaceRemoveShape(other, s.segment);
        // From inside a step: the space is locked.
        var ground = cp.spaceGetStaticBody(s.space);
        var floor = cp.spaceAddStaticShape(s.space, cp.segmentShapeNew(ground, {x: -9, y: 0}, {x: 9, y: 0}, 1));
        cp.spaceAddCollisionHandler(s.space, 0, 0, function (arb, space) {
            [function () { cp.spaceAddBody(space, s.b); }, function () { cp.spaceRemoveShape(space, s.circle); },
             function () { cp.spaceFree(space); }, function () { cp.spaceStep(space, 1); },
             function () { cp.spaceInit(space); }, function () { cp.spaceUseSpatialHash(space, 1, 1); },
            ].forEach(function (f) { calls.push(messageOf(f)); });
            calls.push(cp.spaceIsLocked(space));
            return true;
        }, null, null, null);
        cp.spaceStep(s.space, 1 / 60);
        assertEq(calls.join(), [PE, PE, PE, PE, PE, PE, 1].join());
        assertEq(cp.spaceContainsBody(s.space, s.b), 0);
        cp.spaceRemoveStaticShape(s.space, floor);
        cp.shapeFree(floor);
        cp.spaceFree(other);
        cp.bodyFree(fixed);
        freeScene(s);
    });

    check("a collision through handles: the arbiter's functions in a handler", function () {
        var space = cp.spaceNew(), ground = cp.spaceGetStaticBody(space), seen = [];
        var floor = cp.spaceAddStaticShape(space, cp.segmentShapeNew(ground, {x: -9, y: 0}, {x: 9, y: 0}, 1));
        var ball = cp.spaceAddBody(space, cp.bodyNew(1, 1));
        var circle = cp.spaceAddShape(space, cp.circleShapeNew(ball, 2, {x: 0, y: 2.5}));
        cp.shapeSetCollisionType(circle, 1);
        cp.shapeSetFriction(circle, 0.5);
        cp.spaceAddCollisionHandler(space, 1, 0, function (arb, s) {
            assertEq(s, space, "the space's handle");
            var count = cp.arbiterGetCount(arb);
            seen.push(typeof arb, count > 0, cp.arbiterIsFirstContact(arb));
            seen.push(typeof cp.arbiterGetDepth(arb, "0"), messageOf(function () { cp.arbiterGetDepth(arb, undefined); }),
                      messageOf(function () { cp.arbiterGetDepth(arb, count); }));
            var n = cp.arbiterGetNormal(arb, 0);
            assert(n !== cp.arbiterGetNormal(arb, 0), "a new normal object");
            seen.push(Math.round(n.x) + " " + Math.round(n.y), typeof cp.arbiterGetPoint(arb, 0).x);
            cp.arbiterSetElasticity(arb, 0.25);
            cp.arbiterSetFriction(arb, "0.125");
            cp.arbiterSetSurfaceVelocity(arb, {x: 1, y: 0});
            seen.push(cp.arbiterGetElasticity(arb), cp.arbiterGetFriction(arb), typeof cp.arbiterGetSurfaceVelocity(arb));
            return true;
        }, null, function (arb) {
            seen.push("post", typeof cp.arbiterTotalImpulse(arb).y, typeof cp.arbiterTotalImpulseWithFriction(arb).x,
                      typeof cp.arbiterTotalKE(arb));
        }, null);
        cp.spaceStep(space, 1 / 60);
        assertEq(seen.join(), "number,true,1,number," + PE + "," + PE + ",0 -1,number,0.25,0.125,object,post,number,number,number");
        // Ignored, the contact goes.
        cp.spaceAddCollisionHandler(space, 1, 0, null, function (arb) { cp.arbiterIgnore(arb); return true; }, null, null);
        cp.spaceStep(space, 1 / 60);
        cp.spaceFree(space);
        cp.shapeFree(circle);
        cp.shapeFree(floor);
        cp.bodyFree(ball);
    });

    check("every argument is read, in order, even after one has failed; the first exception is the one raised", function () {
        var body = cp.bodyNew(1, 1), read = [];
        function spy(name, value) { return {valueOf: function () { read.push(name); return value; }}; }
        assertEq(messageOf(function () {
            cp.bodyApplyForce("no handle", {get x() { read.push("x"); return 1; }, y: 0}, {y: 0, get x() {
                read.push("r"); return 0; }});
        }), PE);
        assertEq(read.join(), "x,r");
        read = [];
        assertEq(messageOf(function () {
            cp.spacePointQueryFirst(NaN, {get x() { read.push("x"); return 1; }, y: 0}, spy("layers", 1), spy("group", 1));
        }), PE);
        assertEq(read.join(), "x,layers,group");
        read = [];
        assertEq(messageOf(function () {
            cp.bBNew({valueOf: function () { read.push("l"); throw new Error("first"); }}, spy("b", 0),
                     {valueOf: function () { read.push("r"); throw new Error("second"); }}, spy("t", 0));
        }), "first");
        assertEq(read.join(), "l,b,r,t");
        read = [];
        assertEq(messageOf(function () { cp.bodySetPos(body, null); }), "Not a valid JS object");
        // An object freed by a later argument's valueOf is refused.
        var doomed = cp.bodyNew(1, 1);
        assertEq(messageOf(function () {
            cp.bodySetAngle(doomed, {valueOf: function () { cp.bodyFree(doomed); return 1; }});
        }), PE);
        assertEq(messageOf(function () { cp.bodyGetMass(doomed); }), PE, "freed");
        cp.bodyFree(body);
    });

    check("the free and destroy functions take only what nothing else holds", function () {
        var s = handleScene();
        cp.spaceAddBody(s.space, s.a);
        cp.spaceAddShape(s.space, s.circle);
        cp.spaceAddConstraint(s.space, s.joint);
        var owned = {body: new cp.Body(1, 1), space: new cp.Space()};
        owned.shape = new cp.CircleShape(owned.body, 1, v0);
        owned.joint = new cp.PivotJoint(owned.body, new cp.Body(1, 1), v0);
        // [call] each refused
        [function () { cp.bodyFree(s.a); }, function () { cp.bodyDestroy(s.a); },
         function () { cp.bodyFree(s.b); }, function () { cp.bodyDestroy(s.b); },
         function () { cp.shapeFree(s.circle); }, function () { cp.shapeDestroy(s.circle); },
         function () { cp.constraintFree(s.joint); }, function () { cp.constraintDestroy(s.joint); },
         function () { cp.bodyFree(cp.spaceGetStaticBody(s.space)); },
         function () { cp.bodyFree(owned.body.getHandle()); }, function () { cp.bodyDestroy(owned.body.getHandle()); },
         function () { cp.shapeFree(owned.shape.getHandle()); }, function () { cp.constraintFree(owned.joint.getHandle()); },
         function () { cp.spaceFree(owned.space.getHandle()); }, function () { cp.spaceDestroy(owned.space.getHandle()); },
         function () { cp.bodyFree(0); }, function () { cp.spaceFree(0); },
        ].forEach(function (f, i) { assertEq(messageOf(f), PE, "row " + i); });
        assertEq(owned.body.getMass(), 1, "the owned objects live on");
        assertEq(owned.space.getIterations(), 10);
        // Freeing the space takes its members out: they live on.
        assertEq(cp.spaceFree(s.space), undefined);
        assertEq(messageOf(function () { cp.spaceGetIterations(s.space); }), PE, "the space is gone");
        assertEq(cp.bodyGetSpace(s.a) + ":" + cp.shapeGetSpace(s.circle) + ":" + cp.constraintGetSpace(s.joint), "0:0:0");
        // The body goes once nothing is attached to it.
        assertEq(messageOf(function () { cp.bodyFree(s.a); }), PE, "a shape and a joint are attached");
        cp.shapeFree(s.circle);
        assertEq(messageOf(function () { cp.bodyFree(s.a); }), PE, "a joint is attached");
        cp.constraintFree(s.joint);
        assertEq(cp.bodyFree(s.a), undefined);
        assertEq(messageOf(function () { cp.bodyFree(s.a); }), PE, "freed twice");
        // Destroyed: refused by everything but its free function.
        cp.shapeDestroy(s.segment);
        assertEq(messageOf(function () { cp.shapeGetBody(s.segment); }), PE);
        assertEq(messageOf(function () { cp.shapeDestroy(s.segment); }), PE);
        assertEq(cp.shapeFree(s.segment), undefined);
        cp.bodyDestroy(s.b);
        assertEq(messageOf(function () { cp.bodyGetMass(s.b); }), PE);
        cp.bodyFree(s.b);
        // What a cp object only borrows may be freed; the object then stands for nothing.
        var fixed = new cp.Body(Infinity, Infinity);
        cp.bodyFree(fixed.getHandle());
        assertEq(messageOf(function () { fixed.getMass(); }), "Invalid private object");
        var spaceDone = cp.spaceNew();
        cp.spaceDestroy(spaceDone);
        assertEq(messageOf(function () { cp.spaceStep(spaceDone, 1); }), PE);
        cp.spaceFree(spaceDone);
    });

    check("handles and cp class objects on one space", function () {
        var space = new cp.Space(), h = space.getHandle();
        space.setGravity({x: 0, y: -10});
        var b = cp.spaceAddBody(h, cp.bodyNew(1, 1));
        var object = new cp.Body(1, 1);
        assertEq(cp.spaceAddBody(h, object.getHandle()), object.getHandle());
        assertEq(object.getSpace(), space, "the space's own object");
        assertEq(cp.bodyGetSpace(b), h);
        assertEq(cp.spaceGetStaticBody(h), space.getStaticBody().getHandle());
        space.step(1);
        assertNear(cp.bodyGetVel(b), {x: 0, y: -10}, "a handle's body falls with the space's object");
        assertNear(object.getVel(), {x: 0, y: -10}, "so does the object's");
        cp.spaceStep(h, 1);
        assertNear(object.getVel(), {x: 0, y: -20}, "stepped through the handle");
        space.removeBody(new cp.Base(b));
        assertEq(cp.spaceContainsBody(h, b), 0);
        // Added by the space's method, the object lives while it is in the
        // space, though nothing else holds it; taken out through its
        // handle, it is collected and its body freed.
        var kept = (function () { return space.addBody(new cp.Body(5, 1)).getHandle(); })();
        forceGC();
        assertEq(cp.bodyGetMass(kept), 5, "kept by the space");
        assertEq(messageOf(function () { cp.bodyFree(kept); }), PE, "its object owns it");
        cp.spaceRemoveBody(h, kept);
        forceGC();
        forceGC();
        assertEq(messageOf(function () { cp.bodyGetMass(kept); }), PE, "collected with its object");
        cp.spaceRemoveBody(h, object.getHandle());
        cp.bodyFree(b);
    });
}

if (!afterRestart) {
    fu.writeStringToFile("first run", marker);
    runAll("");
    if (__results.failed > 0) {
        fu.removeFile(marker);
        done();
    } else {
        __restartVM();
    }
} else {
    fu.removeFile(marker);
    runAll("after a restart: ");
    done();
}
