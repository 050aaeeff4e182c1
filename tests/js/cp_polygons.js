// The polygon functions on cp: area, centroid and moment of a flat vertex
// array, their counts and messages, and recenterPoly, which ends the script
// that calls it without anything a catch clause could see, while the game
// goes on.
// expect-stderr: JSB_cpRecenterPoly: the script was ended:
// expect-stdout: js_bindings_chipmunk_manual: Line:
// expect-stdout: Error parsing array

var CLOCKWISE = [0, 0, 0, 10, 10, 10, 10, 0], COUNTER = [0, 0, 10, 0, 10, 10, 0, 10];

test("the polygon functions on cp: enumerable, permanent, with their declared counts", function () {
    [["areaForPoly", 1], ["momentForPoly", 3], ["centroidForPoly", 1], ["recenterPoly", 1]].forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(cp, r[0]);
        assert(d.enumerable && !d.configurable, r[0]);
        assertEq(d.value.length, r[1], r[0]);
    });
    var names = Object.getOwnPropertyNames(cp);
    assertEq(names.slice(names.indexOf("bodySetUserData") + 1, names.indexOf("bodySetUserData") + 5).join(),
             "areaForPoly,momentForPoly,centroidForPoly,recenterPoly", "after the other hand-written functions");
});

test("area: positive clockwise, negative counter-clockwise; the centroid", function () {
    assertEq(cp.areaForPoly(CLOCKWISE), 100);
    assertEq(cp.areaForPoly(COUNTER), -100);
    assertEq(cp.areaForPoly(["0", 0, 0, "10", 10, 10, 10, 0]), 100, "numeric strings");
    var c = cp.centroidForPoly(CLOCKWISE);
    assertEq(c.x + "," + c.y, "5,5");
    assertEq(Object.keys(c).join(), "x,y");
    c = cp.centroidForPoly(COUNTER);
    assertEq(c.x + "," + c.y, "5,5", "either winding");
});

test("momentForPoly: a square about its centre; the mass as ToNumber gives it", function () {
    var centred = {x: -5, y: -5};
    // A square of side s and mass m about its centre: m s^2 / 6.
    assert(Math.abs(cp.momentForPoly(6, CLOCKWISE, centred) - 100) < 1e-9, "mass 6");
    assert(Math.abs(cp.momentForPoly("3", COUNTER, centred) - 50) < 1e-9, "mass \"3\", either winding");
    assert(isNaN(cp.momentForPoly(NaN, CLOCKWISE, centred)), "a NaN mass is kept");
    assert(cp.momentForPoly(6, CLOCKWISE, {x: 0, y: 0}) > 100, "off centre, more");
});

test("wrong counts, and a bad argument's own message", function () {
    // [call, message]
    [[function () { cp.areaForPoly(); }, "Invalid number of arguments"],
     [function () { cp.areaForPoly(CLOCKWISE, 1); }, "Invalid number of arguments"],
     [function () { cp.centroidForPoly(); }, "Invalid number of arguments"],
     [function () { cp.momentForPoly(1, CLOCKWISE); }, "Invalid number of arguments"],
     [function () { cp.momentForPoly(1, CLOCKWISE, {x: 0, y: 0}, 4); }, "Invalid number of arguments"],
     [function () { cp.areaForPoly([1, 2, 3]); }, "Array lenght should be even"],
     [function () { cp.centroidForPoly([1, 2, 3]); }, "Array lenght should be even"],
     [function () { cp.areaForPoly({length: 2, 0: 1, 1: 2}); }, "Object must be an array"],
     [function () { cp.areaForPoly(5); }, "Object must be an array"],
     [function () { cp.areaForPoly(null); }, "Object must be an array"],
     [function () { cp.momentForPoly(1, CLOCKWISE, null); }, "Not a valid JS object"],
     [function () { cp.momentForPoly({valueOf: function () { throw new Error("no mass"); }}, [1], null); }, "no mass"],
     [function () { cp.areaForPoly([0, {valueOf: function () { throw new Error("no x"); }}]); }, "no x"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
});

test("polygons Chipmunk cannot weigh give numbers, not a stopped process", function () {
    // [vertices]: none, one, two (a line), all on one point
    [[], [1, 1], [0, 0, 10, 0], [3, 3, 3, 3, 3, 3]].forEach(function (verts) {
        var what = JSON.stringify(verts);
        assertEq(typeof cp.areaForPoly(verts), "number", what);
        assertEq(typeof cp.centroidForPoly(verts).x, "number", what);
        assertEq(typeof cp.momentForPoly(1, verts, {x: 0, y: 0}), "number", what);
    });
    assertEq(cp.areaForPoly([]), 0);
});

// recenterPoly ends the script it is called from: a catch clause never
// sees it, and the next frame's script runs as usual.
var reached = [], calls = 0;
var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.schedule(function () {
    calls++;
    if (calls <= 2) {
        try {
            cp.recenterPoly(calls === 1 ? CLOCKWISE : undefined);
            reached.push("after");
        } catch (e) {
            reached.push("caught " + e);
        } finally {
            reached.push("finally");
        }
        return;
    }
    scene.unscheduleAllCallbacks();
    test("recenterPoly ends its script uncatchably; the game goes on", function () {
        assertEq(reached.length, 0, reached.join());
        assertEq(calls, 3);
        assertEq(cp.areaForPoly(CLOCKWISE), 100, "cp still works");
    });
    done();
});
