// Walks over a space's and a body's objects and the space's queries: what
// each reports and with what, what they skip, a throwing function, changes
// made from a function, and the first-hit queries' records.

var v0 = {x: 0, y: 0}, ALL = 0xffffffff;

// Two bodies with a circle each, A at the origin and B at (10, 0), both of
// radius 1; a static floor segment along y = -5; a pivot joint between the
// bodies.
function scene() {
    var s = {space: new cp.Space()};
    s.a = s.space.addBody(new cp.Body(1, 1));
    s.b = s.space.addBody(new cp.Body(1, 1));
    s.b.setPos({x: 10, y: 0});
    s.circleA = s.space.addShape(new cp.CircleShape(s.a, 1, v0));
    s.circleB = s.space.addShape(new cp.CircleShape(s.b, 1, v0));
    s.ground = new cp.Body(Infinity, Infinity);
    s.floor = s.space.addStaticShape(new cp.SegmentShape(s.ground, {x: -20, y: -5}, {x: 20, y: -5}, 0));
    s.joint = s.space.addConstraint(new cp.PivotJoint(s.a, s.b, {x: 5, y: 0}));
    return s;
}

// Runs `walk(f)`, checking that it gives undefined, and returns what f got,
// each call's arguments in an array; f checks its `this`.
function collect(walk) {
    var calls = [];
    var result = walk(function () {
        "use strict";
        assertEq(this, null, "this");
        calls.push(Array.prototype.slice.call(arguments));
    });
    assertEq(result, undefined, "the walk's result");
    return calls;
}
function firsts(calls) { return calls.map(function (c) { return c[0]; }); }
function sameSet(actual, expected, what) {
    assertEq(actual.length, expected.length, what + ": count");
    expected.forEach(function (o) { assert(actual.indexOf(o) >= 0, what + ": an object missing"); });
}

test("walks report each object's own JS object, with a null this", function () {
    var s = scene();
    forceGC();
    // [what, walk, objects expected]
    [["space.eachBody", function (f) { return s.space.eachBody(f); }, [s.a, s.b]],
     ["space.eachShape", function (f) { return s.space.eachShape(f); }, [s.circleA, s.circleB, s.floor]],
     ["space.eachConstraint", function (f) { return s.space.eachConstraint(f); }, [s.joint]],
     ["body.eachShape", function (f) { return s.b.eachShape(f); }, [s.circleB]],
     ["body.eachConstraint", function (f) { return s.a.eachConstraint(f); }, [s.joint]],
     ["body.eachArbiter", function (f) { return s.a.eachArbiter(f); }, []],
     ["a body in no space", function (f) { return new cp.Body(1, 1).eachShape(f); }, []],
    ].forEach(function (r) {
        var calls = collect(r[1]);
        sameSet(firsts(calls), r[2], r[0]);
        calls.forEach(function (c) { assertEq(c.length, 1, r[0] + ": one argument"); });
    });
});

test("walks take exactly one argument", function () {
    var s = scene();
    [function () { s.space.eachBody(); }, function () { s.space.eachShape(function () {}, 1); },
     function () { s.space.eachConstraint(); }, function () { s.a.eachShape(); },
     function () { s.a.eachConstraint(1, 2); }, function () { s.a.eachArbiter(); },
    ].forEach(function (call, i) { assertThrows(call, "Invalid number of arguments", "row " + i); });
    assertThrows(function () { cp.Space.prototype.eachBody.call({}, function () {}); }, "Invalid private object");
});

test("callback queries report each shape found, with its details", function () {
    var s = scene();
    var calls = collect(function (f) { return s.space.pointQuery({x: 0.5, y: 0}, ALL, 0, f); });
    sameSet(firsts(calls), [s.circleA], "pointQuery");
    calls = collect(function (f) { return s.space.bbQuery({l: -2, b: -1, r: 12, t: 1}, ALL, 0, f); });
    sameSet(firsts(calls), [s.circleA, s.circleB], "bbQuery");
    calls = collect(function (f) { return s.space.nearestPointQuery({x: 3, y: 0}, 5, ALL, 0, f); });
    sameSet(firsts(calls), [s.circleA], "nearestPointQuery within 5");
    var c = calls[0];
    assertEq(c.length, 3);
    assertEq(c[1], 2, "distance");
    assertEq(c[2].x + "," + c[2].y, "1,0", "nearest point");
    calls = collect(function (f) { return s.space.segmentQuery({x: -5, y: 0}, {x: 5, y: 0}, ALL, 0, f); });
    sameSet(firsts(calls), [s.circleA], "segmentQuery");
    c = calls[0];
    assertEq(c.length, 3);
    assertEq(c[1], 0.4, "t");
    assertEq(c[2].x + "," + c[2].y, "-1,0", "normal");
    calls = collect(function (f) { return s.space.segmentQuery({x: 15, y: -10}, {x: 15, y: 0}, ALL, 0, f); });
    sameSet(firsts(calls), [s.floor], "static shapes are found");
});

test("every argument is converted before the query runs", function () {
    var s = scene(), reported = 0, read = 0;
    function f() { ++reported; }
    var counted = {valueOf: function () { ++read; return 0; }};
    // [call, message]
    [[function () { s.space.segmentQuery(null, {x: 5, y: 0}, ALL, counted, f); }, "Not a valid JS object"],
     [function () { s.space.pointQuery({x: 0, y: 0}, NaN, counted, f); }, "Error processing arguments"],
     [function () { s.space.bbQuery(null, ALL, counted, f); }, "Not a valid JS object"],
     [function () { s.space.nearestPointQuery(v0, {valueOf: function () { throw new Error("no distance"); }}, ALL,
                                              counted, f); }, "no distance"],
     [function () { s.space.pointQuery(v0, ALL, 0); }, "Invalid number of arguments"],
     [function () { s.space.segmentQuery(v0, v0, ALL, 0); }, "Invalid number of arguments"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
    assertEq(reported, 0, "no query ran");
    assertEq(read, 4, "the group was read even after an earlier failure");
});

test("a throwing function still sees every shape; the query then throws the first exception", function () {
    var s = scene();
    s.space.addShape(new cp.CircleShape(s.a, 2, v0));
    s.space.addShape(new cp.CircleShape(s.a, 3, v0));
    var seen = 0, first = new RangeError("first"), caught = null;
    try {
        s.space.pointQuery({x: 0.5, y: 0}, ALL, 0, function () { throw ++seen === 1 ? first : new Error("later"); });
    } catch (e) {
        caught = e;
    }
    assertEq(seen, 3, "all three shapes reported");
    assertEq(caught, first);
    seen = 0;
    assertThrows(function () { s.space.eachBody(function () { ++seen; throw new Error("each"); }); }, "each");
    assertEq(seen, 2, "both bodies reported");
    assertThrows(function () { s.space.eachShape(5); }, undefined, "a value that is no function");
    assertEq(s.space.isLocked(), 0, "unlocked after a failed walk");
});

test("changes from a function are refused while the space is locked; post-step functions make them", function () {
    // [what, walk with f]
    [["space.eachShape", function (s, f) { s.space.eachShape(f); }],
     ["body.eachShape", function (s, f) { s.a.eachShape(f); }],
     ["pointQuery", function (s, f) { s.space.pointQuery(v0, ALL, 0, f); }],
    ].forEach(function (r) {
        var s = scene(), log = [], done = false;
        r[1](s, function (shape) {
            if (shape !== s.circleA || done) return;
            done = true;
            log.push(s.space.isLocked() > 0 ? "locked" : "unlocked");
            try { s.space.removeShape(shape); } catch (e) { log.push(e.message); }
            s.space.addPostStepCallback(function () {
                s.space.removeShape(s.circleA);
                log.push("removed");
            });
            forceGC();
        });
        log.push(s.space.containsShape(s.circleA));
        assertEq(log.join(), "locked,Error processing arguments,removed,0", r[0]);
    });
});

test("first-hit queries give a new record for each hit, null for a miss", function () {
    var s = scene();
    // [what, query hitting circle A, query hitting nothing, class]
    [["segmentQueryFirst", function () { return s.space.segmentQueryFirst({x: -5, y: 0}, {x: 5, y: 0}, ALL, 0); },
      function () { return s.space.segmentQueryFirst({x: -5, y: 3}, {x: 5, y: 3}, ALL, 0); }, cp.SegmentQueryInfo],
     ["nearestPointQueryNearest", function () { return s.space.nearestPointQueryNearest({x: 3, y: 0}, 5, ALL, 0); },
      function () { return s.space.nearestPointQueryNearest({x: 5, y: 30}, 5, ALL, 0); }, cp.NearestPointQueryInfo],
    ].forEach(function (r) {
        var one = r[1](), two = r[1]();
        assertEq(Object.getPrototypeOf(one), r[3], r[0]);
        assert(one !== two, r[0] + ": two hits, two objects");
        assertEq(r[2](), null, r[0] + ": a miss");
    });
    forceGC();
    forceGC();
});

test("first-hit queries read missing arguments as undefined", function () {
    var s = scene();
    assertThrows(function () { s.space.segmentQueryFirst(); }, "Not a valid JS object");
    assertThrows(function () { s.space.nearestPointQueryNearest(v0); }, "Error processing arguments");
    assertThrows(function () { s.space.segmentQueryFirst(v0, v0, NaN, 0); }, "Error processing arguments");
    assertThrows(function () { cp.Space.prototype.segmentQueryFirst.call({}, v0, v0, ALL, 0); },
                 "Invalid private object");
});

test("a body's arbiters are reported only when a script has their objects", function () {
    var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);
    space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
    var balls = [-10, 10].map(function (x) {
        var body = space.addBody(new cp.Body(1, 1));
        space.addShape(new cp.CircleShape(body, 2, {x: x, y: 1}));
        return body;
    });
    var kept = null, begins = 0;
    space.setDefaultCollisionHandler(function (arb) {
        ++begins;
        if (!kept) kept = arb;
        return true;
    }, null, null, null);
    space.step(1 / 60);
    assertEq(begins, 2, "two contacts");
    forceGC();
    forceGC();
    var reported = [];
    balls.forEach(function (body) {
        body.eachArbiter(function (arb) { reported.push([body, arb, arb.getBodies()[0] === body]); });
    });
    assertEq(reported.length, 1, "only the arbiter kept");
    assertEq(reported[0][1], kept);
    assert(kept.getBodies().indexOf(reported[0][0]) >= 0, "reported by one of its own bodies");
    assert(reported[0][2], "the walked body first while it is walked");
});

done();
