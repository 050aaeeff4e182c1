// cp shapes and their query records: the circle's queries and their records'
// properties, a poly shape's vertices and planes, a segment's tangents, the
// cached box, the filter values read back unsigned, and what Chipmunk would
// stop the process on, refused.
// expect-stdout: js_bindings_chipmunk_auto_classes: Line:
// expect-stdout: Error processing arguments

var v0 = {x: 0, y: 0}, ALL = 0xffffffff;
// 6.2's winding: clockwise.
var SQUARE = [0, 0, 0, 10, 10, 10, 10, 0];

function xy(v) { return v.x + "," + v.y; }
function accessor(proto, name) { return Object.getOwnPropertyDescriptor(proto, name); }
function circleAtOrigin() {
    var circle = new cp.CircleShape(new cp.Body(1, 1), 5, v0);
    circle.cacheBB();
    return circle;
}

test("the accessor properties: names in order, which can be set, enumerable and permanent", function () {
    // [prototype, "name" for read-only or "name=" for settable, ...]
    [[cp.Arbiter.prototype, "a,b,body_a,body_b"],
     [cp.Body.prototype, "vx,vy,m_inv,i_inv"],
     [cp.Shape.prototype, "bb_l=,bb_b=,bb_r=,bb_t="],
     [cp.SegmentShape.prototype, "a_tangent,b_tangent"],
     [cp.PolyShape.prototype, "verts,planes"],
     [cp.SegmentQueryInfo, "shape=,t=,n="],
     [cp.NearestPointQueryInfo, "shape=,p=,d="],
     [cp.SplittingPlane, "n,d"],
     [cp.CircleShape.prototype, ""],
    ].forEach(function (row) {
        var proto = row[0];
        var names = Object.getOwnPropertyNames(proto).filter(function (n) { return accessor(proto, n).get; });
        assertEq(names.map(function (n) { return n + (accessor(proto, n).set ? "=" : ""); }).join(), row[1]);
        names.forEach(function (n) {
            var d = accessor(proto, n);
            assert(d.enumerable && !d.configurable, n + " is enumerable and permanent");
        });
    });
});

test("segmentQuery of a circle: fraction, normal, hit point and single-precision distance", function () {
    var circle = circleAtOrigin();
    var start = {x: -10, y: 0}, end = {x: 10, y: 0};
    var info = circle.segmentQuery(start, end);
    assertEq(Object.getPrototypeOf(info), cp.SegmentQueryInfo);
    assertEq(info.t, 0.25);
    assertEq(xy(info.n), "-1,0");
    assertEq(info.shape, circle, "the shape's own object");
    assertEq(xy(info.hitPoint(start, end)), "-5,0");
    assertEq(info.hitDist(start, end), 5);
    // A third of a unit away: the distance comes back as a float would hold it.
    var near = {x: -5 - 1 / 3, y: 0};
    var d = circle.segmentQuery(near, end).hitDist(near, end);
    assertEq(d, Math.fround(1 / 3));
    assert(d !== 1 / 3, "not the double");
    assertEq(circle.segmentQuery({x: -10, y: 6}, {x: 10, y: 6}), null, "a miss");
    assertThrows(function () { info.hitPoint(start); }, "Invalid number of arguments");
    assertThrows(function () { info.hitDist(start, null); }, "Not a valid JS object");
});

test("nearestPointQuery of a circle: a new record each time, with the point and distance", function () {
    var circle = circleAtOrigin();
    var first = circle.nearestPointQuery({x: 10, y: 0}), second = circle.nearestPointQuery({x: 10, y: 0});
    assertEq(Object.getPrototypeOf(first), cp.NearestPointQueryInfo);
    assert(first !== second, "two queries, two objects");
    assertEq(first.d, 5);
    assertEq(xy(first.p), "5,0");
    assertEq(first.shape, circle);
    assertEq(circle.nearestPointQuery({x: 1, y: 0}).d, -4, "inside: negative");
});

test("query records: their fields read back as set; a value that does not convert changes nothing", function () {
    var circle = circleAtOrigin(), other = circleAtOrigin();
    var seg = circle.segmentQuery({x: -10, y: 0}, {x: 10, y: 0}), near = circle.nearestPointQuery({x: 10, y: 0});
    // [record, property, value set, value read as text]
    [[seg, "t", 0, "0"], [seg, "t", "0.5", "0.5"], [seg, "n", {x: "1", y: 2}, "1,2"],
     [near, "d", "3", "3"], [near, "p", {x: 7, y: -1}, "7,-1"]].forEach(function (r) {
        r[0][r[1]] = r[2];
        var read = r[0][r[1]];
        assertEq(typeof read === "object" ? xy(read) : String(read), r[3], r[1] + " = " + r[2]);
    });
    seg.shape = other;
    assertEq(seg.shape, other);
    // [assignment, message]
    [[function () { seg.n = null; }, "Not a valid JS object"],
     [function () { near.p = 5; }, undefined],
     [function () { seg.shape = {}; }, "Error converting jsval to object"],
     [function () { seg.shape = new cp.Body(1, 1); }, "Error converting jsval to object"],
     [function () { near.d = {valueOf: function () { throw new Error("no number"); }}; }, "no number"],
    ].forEach(function (r, i) {
        if (r[1] === undefined) r[0](); else assertThrows(r[0], r[1], "row " + i);
    });
    assertEq(xy(seg.n) + " " + seg.shape + " " + near.d, "1,2 " + other + " 3", "kept");
    assert(isNaN(near.p.x), "a number reads as an object with no x");
});

test("a clockwise square: its vertex count, vertices and planes, and the planes' identity", function () {
    var body = new cp.Body(1, 1), poly = new cp.PolyShape(body, SQUARE, v0);
    assert(poly instanceof cp.PolyShape && poly instanceof cp.Shape);
    assertEq(poly.getNumVerts(), 4);
    assertEq(poly.verts.join(), SQUARE.join(), "in the order given");
    assert(poly.verts !== poly.verts, "a new array on each read");
    for (var i = 0; i < 4; i++) assertEq(xy(poly.getVert(i)), SQUARE[2 * i] + "," + SQUARE[2 * i + 1], "vertex " + i);
    var planes = poly.planes;
    assertEq(planes.length, 4);
    // Plane i lies on the edge from vertex i to vertex i + 1, facing out.
    assertEq(planes.map(function (p) { return xy(p.n) + " " + p.d; }).join("; "), "-1,0 0; 0,1 10; 1,0 10; 0,-1 0");
    planes.forEach(function (p) { assertEq(Object.getPrototypeOf(p), cp.SplittingPlane); });
    forceGC();
    var again = poly.planes;
    assert(again !== planes, "a new array");
    for (var k = 0; k < 4; k++) assertEq(again[k], planes[k], "the same plane object " + k);
    var moved = new cp.PolyShape(body, SQUARE, {x: 1, y: 2});
    assertEq(moved.verts.join(), "1,2,1,12,11,12,11,2", "the offset is added");
});

test("getVert: the index truncates; NaN and indexes past the last vertex are refused", function () {
    var poly = new cp.PolyShape(new cp.Body(1, 1), SQUARE, v0);
    assertEq(xy(poly.getVert(1.7)), "0,10");
    assertEq(xy(poly.getVert("3")), "10,0");
    [NaN, 4, -1, 1e10, "x"].forEach(function (index) {
        assertThrows(function () { poly.getVert(index); }, "Error processing arguments", String(index));
    });
});

test("cp.PolyShape takes only a convex polygon wound clockwise", function () {
    var body = new cp.Body(1, 1);
    // [vertices, message]
    [[[0, 0, 10, 0, 10, 10, 0, 10], "Error processing arguments"],
     [[0, 0, 0, 10, 2, 2, 10, 0], "Error processing arguments"],
     [[0, 0, 0, 10], "Error processing arguments"],
     [[], "Error processing arguments"],
     [[0, 0, 0, 10, 10, NaN], "Error processing arguments"],
     [[0, 0, 0, 10, 10], "Array lenght should be even"],
     [{length: 2}, "Object must be an array"],
    ].forEach(function (r) {
        assertThrows(function () { new cp.PolyShape(body, r[0], v0); }, r[1], JSON.stringify(r[0]));
    });
    assertEq(new cp.PolyShape(body, [0, 0, 0, 10, 10, 0], v0).getNumVerts(), 3, "a triangle");
    assertEq(new cp.PolyShape(body, ["0", 0, 0, "10", 10, 0], v0).getNumVerts(), 3, "numeric strings");
});

test("a segment: its ends, normal and radius, and its tangents after setNeighbors", function () {
    var seg = new cp.SegmentShape(new cp.Body(1, 1), v0, {x: 10, y: 0}, 2);
    assertEq([xy(seg.getA()), xy(seg.getB()), seg.getRadius()].join(" "), "0,0 10,0 2");
    var n = seg.getNormal();
    assertEq(n.x + "," + Math.abs(n.y), "0,1", "a unit normal across the segment");
    assertEq(seg.setNeighbors({x: -1, y: 0}, {x: 11, y: 0}), undefined);
    assertEq(xy(seg.a_tangent) + " " + xy(seg.b_tangent), "-1,0 1,0");
    var circle = new cp.CircleShape(new cp.Body(1, 1), 3, {x: 1, y: 2});
    assertEq(xy(circle.getOffset()) + " " + circle.getRadius(), "1,2 3");
});

test("the cached box: set side by side with numbers and numeric strings, read through getBB", function () {
    var circle = circleAtOrigin();
    assertEq([circle.bb_l, circle.bb_b, circle.bb_r, circle.bb_t].join(), "-5,-5,5,5");
    circle.bb_l = 1;
    circle.bb_b = "2";
    circle.bb_r = "3.5";
    circle.bb_t = 4;
    assertEq([circle.bb_l, circle.bb_b, circle.bb_r, circle.bb_t].join(), "1,2,3.5,4");
    var bb = circle.getBB();
    assertEq([bb.l, bb.b, bb.r, bb.t].join(), "1,2,3.5,4");
    assert(circle.getBB() !== bb, "a new object on every call");
    circle.bb_l = "x";
    assert(isNaN(circle.bb_l), "NaN kept");
    bb = circle.cacheBB();
    assertEq([bb.l, bb.b, bb.r, bb.t].join(), "-5,-5,5,5", "cacheBB works it out again");
    // Rotated a quarter turn and moved to (10, 0).
    bb = circle.update({x: 10, y: 0}, {x: 0, y: 1});
    assertEq([bb.l, bb.b, bb.r, bb.t].join(), "5,-5,15,5");
    assertEq(circle.pointQuery({x: 12, y: 0}) + ":" + circle.pointQuery(v0), "1:0");
});

test("sensor, layers, group and collision type round trips; unsigned values read back unsigned", function () {
    var shape = circleAtOrigin();
    // [name, value set, value read]
    [["Layers", 4294967295, 4294967295], ["Layers", -1, 4294967295], ["Layers", 2147483648, 2147483648],
     ["Layers", "5", 5], ["Group", -1, 4294967295], ["Group", 7, 7],
     // The group and the type are read as int32s: past their range, -2147483648.
     ["Group", 4294967295, 2147483648], ["CollisionType", 3, 3], ["CollisionType", -2, 4294967294], ["Sensor", 1, 1], ["Sensor", 5, 5],
     ["Sensor", 0, 0], ["Sensor", true, 1]].forEach(function (r) {
        assertEq(shape["set" + r[0]](r[1]), undefined);
        var read = shape["get" + r[0]]();
        assertEq(typeof read, "number", r[0]);
        assertEq(read, r[2], r[0] + " " + r[1]);
    });
    ["Layers", "Group", "CollisionType", "Sensor"].forEach(function (name) {
        assertThrows(function () { shape["set" + name](NaN); }, "Error processing arguments", name);
    });
});

test("the other shape accessors, and where the shape is", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1)), other = new cp.Body(2, 2);
    var shape = new cp.CircleShape(body, 1, v0);
    shape.setSensor(1);
    assertEq(shape.getBody(), body);
    assertEq(shape.getSpace(), null);
    assertEq(shape.active(), false);
    assertEq(shape.setBody(other), undefined);
    assertEq(shape.getBody(), other);
    shape.setBody(body);
    space.addShape(shape);
    assertEq(shape.getSpace(), space);
    assertEq(shape.active(), true, "a boolean, while getSensor gives " + shape.getSensor());
    // [name, value]
    [["Elasticity", 0.5], ["Friction", "0.25"], ["SurfaceVelocity", {x: 1, y: -2}]].forEach(function (r) {
        shape["set" + r[0]](r[1]);
        var read = shape["get" + r[0]]();
        assertEq(typeof read === "object" ? xy(read) : read, typeof r[1] === "object" ? xy(r[1]) : +r[1], r[0]);
    });
});

// What Chipmunk would stop the process on: [what, call]
test("broken Chipmunk preconditions of shapes are refused with Error processing arguments", function () {
    var space = new cp.Space(), body = space.addBody(new cp.Body(1, 1));
    var inSpace = space.addShape(new cp.CircleShape(body, 1, v0)), circle = circleAtOrigin();
    var poly = new cp.PolyShape(body, SQUARE, v0), seg = new cp.SegmentShape(body, v0, {x: 1, y: 0}, 1);
    [["setBody on a shape in a space", function () { inSpace.setBody(new cp.Body(1, 1)); }],
     ["a negative elasticity", function () { circle.setElasticity(-1); }],
     ["a NaN friction", function () { circle.setFriction(NaN); }],
     ["a circle's accessor on a poly shape", function () { cp.CircleShape.prototype.getRadius.call(poly); }],
     ["a segment's accessor on a circle", function () { cp.SegmentShape.prototype.setNeighbors.call(circle, v0, v0); }],
     ["a poly shape's accessor on a segment", function () { cp.PolyShape.prototype.getNumVerts.call(seg); }],
     ["verts of a circle", function () { return accessor(cp.PolyShape.prototype, "verts").get.call(circle); }],
     ["planes of a segment", function () { return accessor(cp.PolyShape.prototype, "planes").get.call(seg); }],
     ["a tangent of a circle", function () { return accessor(cp.SegmentShape.prototype, "a_tangent").get.call(circle); }],
    ].forEach(function (r) {
        assertThrows(r[1], "Error processing arguments", r[0]);
    });
    assertEq(inSpace.getBody(), body, "unchanged");
});

test("accessors: `this` is the object itself, of the class's kind", function () {
    var body = new cp.Body(1, 1), circle = circleAtOrigin();
    var bbGet = accessor(cp.Shape.prototype, "bb_l").get, bbSet = accessor(cp.Shape.prototype, "bb_l").set;
    // [call, message]
    [[function () { return bbGet.call(body); }, "Invalid private object"],
     [function () { return bbGet.call({}); }, "Invalid private object"],
     [function () { return cp.Shape.prototype.bb_l; }, "Invalid private object"],
     [function () { return bbGet.call(5); }, "Invalid jsthis object"],
     [function () { return bbGet.call(undefined); }, "Invalid jsthis object"],
     [function () { bbSet.call(body, 1); }, "Invalid private object"],
     [function () { return accessor(cp.Body.prototype, "vx").get.call(circle); }, "Invalid private object"],
     [function () { return accessor(cp.SplittingPlane, "d").get.call(circle); }, "Invalid private object"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
    assertEq(bbGet.call(circle, 1, 2, 3), -5, "no count is checked");
    bbSet.call(circle);
    assert(isNaN(circle.bb_l), "no value: undefined, NaN");
});

test("a body's velocity and inverse mass and moment", function () {
    var body = new cp.Body(4, 8);
    body.setVel({x: 3, y: -1});
    assertEq([body.vx, body.vy, body.m_inv, body.i_inv].join(), "3,-1,0.25,0.125");
    var fixed = new cp.Body(Infinity, Infinity);
    assertEq(fixed.m_inv + ":" + fixed.i_inv, "0:0");
});

test("a freed shape leaves the records that held it, and its planes", function () {
    var info = circleAtOrigin().segmentQuery({x: -10, y: 0}, {x: 10, y: 0});
    var planes = new cp.PolyShape(new cp.Body(1, 1), SQUARE, v0).planes;
    // The records and planes keep no shape alive: once collected, the shape goes.
    forceGC();
    forceGC();
    assertEq(info.shape, undefined, "the record holds none");
    assertEq(info.t, 0.25, "its other fields stay");
    assertThrows(function () { return planes[0].d; }, "Invalid private object");
});

test("destroyed shapes are refused by their methods and properties", function () {
    var circle = circleAtOrigin(), poly = new cp.PolyShape(new cp.Body(1, 1), SQUARE, v0);
    circle.destroy();
    poly.destroy();
    [function () { circle.getRadius(); }, function () { return circle.bb_l; }, function () { circle.bb_l = 1; },
     function () { return poly.verts; }, function () { return poly.planes; }, function () { poly.getVert(0); },
     function () { circle.segmentQuery(v0, {x: 1, y: 0}); }].forEach(function (f, i) {
        assertThrows(f, "Error processing arguments", "call " + i);
    });
});

done();
