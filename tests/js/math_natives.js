// The point helpers on cc and the 3D math of cc.math: exact engine results,
// NaN carried through the lenient point reading, the two messages and the
// argument counts, the matrix length complaint that still computes.
// A point that is no object: logged with the native's name, then raised.
// expect-stdout: Function: js_cocos2dx_ccpAdd
// expect-stdout: Error processing arguments
// The 15-number matrix is only logged, and the product still made.
// expect-stdout: array length error: 15, was expecting 16

function p(x, y) { return {x: x, y: y}; }
function v3(x, y, z) { return {x: x, y: y, z: z}; }
function assertPoint(actual, expected, message) {
    Object.keys(expected).forEach(function (k) { assertEq(actual[k], expected[k], (message || "") + " ." + k); });
}
function assertNear(actual, expected, message) {
    Object.keys(expected).forEach(function (k) {
        assert(Math.abs(actual[k] - expected[k]) < 1e-5, (message || "") + " ." + k + ": " + actual[k] + " vs " + expected[k]);
    });
}
var IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
function translation(x, y, z) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]; }
// An oriented box from its centre, half extents and the angle about z.
function box(center, extents, angle) {
    var c = Math.cos(angle || 0), s = Math.sin(angle || 0);
    var xAxis = v3(c, s, 0), yAxis = v3(-s, c, 0), zAxis = v3(0, 0, 1);
    function scaled(a, e) { return v3(a.x * e, a.y * e, a.z * e); }
    return {center: center, xAxis: xAxis, yAxis: yAxis, zAxis: zAxis, extents: extents,
            extentX: scaled(xAxis, extents.x), extentY: scaled(yAxis, extents.y), extentZ: scaled(zAxis, extents.z)};
}

test("point helpers: exact results of the engine's float arithmetic", function () {
    // [function, arguments, expected]
    var rows = [
        [cc.pAdd, [p(1, 2), p(3, 4)], p(4, 6)],
        [cc.pSub, [p(4, 6), p(3, 4)], p(1, 2)],
        [cc.pNeg, [p(1, -2)], p(-1, 2)],
        [cc.pMult, [p(1, 2), "2"], p(2, 4)],
        [cc.pMidpoint, [p(0, 0), p(2, 4)], p(1, 2)],
        [cc.pPerp, [p(1, 2)], p(-2, 1)],
        [cc.pRPerp, [p(1, 2)], p(2, -1)],
        [cc.pProject, [p(1, 1), p(2, 0)], p(1, 0)],
        [cc.pRotate, [p(1, 0), p(0, 1)], p(0, 1)],
        [cc.pRotate, [p(2, 1), p(0, -1)], p(1, -2)],
        [cc.pNormalize, [p(3, 4)], p(0.6000000238418579, 0.800000011920929)],
        [cc.pNormalize, [p(0, 0)], p(0, 0)],
        [cc.pClamp, [p(5, -5), p(0, 0), p(1, 1)], p(1, 0)],
        [cc.pAdd, [{x: 0.1, y: 0}, {x: 0.2, y: 0}], p(0.30000001192092896, 0)],
    ];
    rows.forEach(function (r, i) { assertPoint(r[0].apply(cc, r[1]), r[2], "row " + i); });
    // [function, arguments, number]
    var numbers = [
        [cc.pCross, [p(1, 0), p(0, 1)], 1],
        [cc.pDot, [p(1, 0), p(0, 1)], 0],
        [cc.pDot, [p(2, 3), p(4, 5)], 23],
        [cc.pLengthSQ, [p(3, 4)], 25],
        [cc.pLength, [p(3, 4)], 5],
        [cc.pDistance, [p(0, 0), p(3, 4)], 5],
        [cc.pDistanceSQ, [p(1, 1), p(4, 5)], 25],
        [cc.pLength, [p(0.1, 0)], 0.10000000149011612],
    ];
    numbers.forEach(function (r, i) { assertEq(r[0].apply(cc, r[1]), r[2], "number row " + i); });
});

test("a missing coordinate is NaN carried through, except in pNormalize", function () {
    assertEq(cc.pLength({x: 3}), NaN);
    assertPoint(cc.pAdd({x: 1}, p(1, 1)), p(2, NaN));
    assertPoint(cc.pMult(p(1, 2), undefined), p(NaN, NaN), "the scale keeps NaN");
    assertThrows(function () { cc.pNormalize({x: 3}); }, "Error processing arguments");
    assertThrows(function () { cc.pAdd(1, p(1, 1)); }, "Error processing arguments");
});

test("wrong counts: the count given and the count required, without a name", function () {
    // [function, arguments given, required]
    var rows = [
        [cc.pAdd, 1, 2], [cc.pSub, 3, 2], [cc.pNeg, 0, 1], [cc.pMult, 1, 2], [cc.pMidpoint, 0, 2],
        [cc.pDot, 1, 2], [cc.pCross, 3, 2], [cc.pPerp, 2, 1], [cc.pRPerp, 0, 1], [cc.pProject, 1, 2],
        [cc.pRotate, 1, 2], [cc.pNormalize, 2, 1], [cc.pClamp, 2, 3], [cc.pLengthSQ, 0, 1], [cc.pLength, 2, 1],
        [cc.pDistance, 1, 2], [cc.pDistanceSQ, 3, 2],
        [cc.math.mat4CreateTranslation, 0, 1], [cc.math.mat4CreateRotation, 2, 1], [cc.math.mat4Multiply, 1, 2],
        [cc.math.mat4MultiplyVec3, 3, 2], [cc.math.mat4GetInversed, 0, 1], [cc.math.mat4TransformPoint, 1, 2],
        [cc.math.mat4TransformVector, 0, 2], [cc.math.quatMultiply, 1, 2], [cc.math.obbGetCorners, 2, 1],
        [cc.math.obbIntersectsObb, 1, 2], [cc.math.rayIntersectsObb, 3, 2],
    ];
    rows.forEach(function (r, i) {
        var args = [];
        for (var k = 0; k < r[1]; ++k) args.push(p(1, 1));
        assertThrows(function () { r[0].apply(null, args); },
                     "wrong number of arguments: " + r[1] + ", was expecting " + r[2], "row " + i);
    });
});

test("matrices: translation, rotation, products, inverse and transforms", function () {
    assertEq(cc.math.mat4CreateTranslation(v3(1, 2, 3)).join(), translation(1, 2, 3).join());
    assertEq(cc.math.mat4CreateRotation({x: 0, y: 0, z: 0, w: 1}).join(), IDENTITY.join());
    assertEq(cc.math.mat4CreateRotation({x: 0, y: 0, z: 1, w: 0}).join(),
             [-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1].join(), "half a turn about z");
    assertEq(cc.math.mat4Multiply(translation(1, 2, 3), translation(4, 5, 6)).join(), translation(5, 7, 9).join());
    assertEq(cc.math.mat4GetInversed(translation(1, 2, 3)).join(), translation(-1, -2, -3).join());
    assertPoint(cc.math.mat4TransformPoint(IDENTITY, v3(1, 2, 3)), v3(1, 2, 3));
    assertPoint(cc.math.mat4TransformPoint(translation(1, 2, 3), v3(1, 1, 1), "extra"), v3(2, 3, 4), "extra ignored");
    assertPoint(cc.math.mat4MultiplyVec3(translation(1, 2, 3), v3(1, 1, 1)), v3(1, 1, 1), "a direction");
    assertPoint(cc.math.mat4TransformVector(IDENTITY, {x: 1, y: 2, z: 3, w: 4}), {x: 1, y: 2, z: 3, w: 4});
    assertPoint(cc.math.mat4TransformVector(translation(1, 2, 3), {x: 1, y: 1, z: 1, w: 0}, 5), {x: 1, y: 1, z: 1, w: 0});
    assertPoint(cc.math.mat4TransformVector(translation(1, 2, 3), {x: 1, y: 1, z: 1, w: 2}), {x: 3, y: 5, z: 7, w: 2});
    var short = IDENTITY.slice(0, 15);
    assertEq(cc.math.mat4Multiply(short, translation(1, 2, 3)).join(), translation(1, 2, 3).join(),
             "the short matrix keeps the identity's last element");
    assertThrows(function () { cc.math.mat4Multiply(IDENTITY, ["a"].concat(IDENTITY.slice(1))); },
                 "not supported type in matrix");
    assertThrows(function () { cc.math.mat4GetInversed({}); }, "Error processing arguments");
});

test("quaternion products keep their order", function () {
    var i = {x: 1, y: 0, z: 0, w: 0}, j = {x: 0, y: 1, z: 0, w: 0}, k = {x: 0, y: 0, z: 1, w: 0};
    assertPoint(cc.math.quatMultiply(i, j), k, "i j = k");
    assertPoint(cc.math.quatMultiply(j, i), {x: 0, y: 0, z: -1, w: 0}, "j i = -k");
    assertPoint(cc.math.quatMultiply(k, k), {x: 0, y: 0, z: 0, w: -1}, "a whole turn");
});

test("oriented boxes: corners in the engine's order, intersecting and separate pairs", function () {
    var corners = cc.math.obbGetCorners(box(v3(0, 0, 0), v3(1, 2, 3)));
    assert(Array.isArray(corners) && corners.length === 8);
    var expected = [[-1, 2, 3], [-1, -2, 3], [1, -2, 3], [1, 2, 3], [1, 2, -3], [1, -2, -3], [-1, -2, -3], [-1, 2, -3]];
    expected.forEach(function (c, n) { assertPoint(corners[n], v3(c[0], c[1], c[2]), "corner " + n); });
    var unit = box(v3(0, 0, 0), v3(1, 1, 1));
    // [other box, intersects]
    var pairs = [
        [box(v3(1.5, 0, 0), v3(1, 1, 1)), true],
        [box(v3(2, 0, 0), v3(1, 1, 1)), true],
        [box(v3(3, 0, 0), v3(1, 1, 1)), false],
        [box(v3(0, 0, 2.5), v3(1, 1, 1)), false],
        [box(v3(2.3, 0, 0), v3(1, 1, 1), Math.PI / 4), true],
        [box(v3(2.5, 0, 0), v3(1, 1, 1), Math.PI / 4), false],
        [box(v3(0, 0, 0), v3(0.1, 0.1, 0.1)), true],
    ];
    pairs.forEach(function (r, n) {
        assertEq(cc.math.obbIntersectsObb(unit, r[0]), r[1], "pair " + n);
        assertEq(cc.math.obbIntersectsObb(r[0], unit), r[1], "pair " + n + " reversed");
    });
    assertThrows(function () { cc.math.obbGetCorners({center: v3(0, 0, 0)}); }, "Error processing arguments");
});

test("rays against boxes: hits and misses", function () {
    var unit = box(v3(0, 0, 0), v3(1, 1, 1));
    // [origin, direction, hits]
    var rows = [
        [v3(-5, 0, 0), v3(1, 0, 0), true],
        [v3(-5, 0, 0), v3(3, 0, 0), true],
        [v3(-5, 0, 0), v3(0, 1, 0), false],
        [v3(5, 0, 0), v3(1, 0, 0), false],
        [v3(-5, 0.5, 0.5), v3(1, 0, 0), true],
        [v3(-5, 1.5, 0), v3(1, 0, 0), false],
        [v3(0, 0, 0), v3(0, 0, 1), true],
        [v3(-5, -5, 0), v3(1, 1, 0), true],
    ];
    rows.forEach(function (r, n) {
        assertEq(cc.math.rayIntersectsObb({origin: r[0], direction: r[1]}, unit), r[2], "ray " + n);
    });
    assertEq(cc.math.rayIntersectsObb({origin: v3(-5, 1.2, 0), direction: v3(1, 0, 0)},
                                      box(v3(0, 0, 0), v3(1, 1, 1), Math.PI / 4)), true, "a turned box reaches 1.41");
    assertThrows(function () { cc.math.rayIntersectsObb({origin: v3(0, 0, 0)}, unit); }, "Error processing arguments");
});

test("published read-only and permanent on cc and cc.math", function () {
    [[cc, "pAdd", 1], [cc, "pSub", 0], [cc, "pClamp", 2], [cc.math, "mat4TransformPoint", 3],
     [cc.math, "obbIntersectsObb", 1], [cc.math, "quatMultiply", 2]].forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(r[0], r[1]);
        assert(d && !d.writable && !d.configurable && !d.enumerable, r[1]);
        assertEq(r[0][r[1]].length, r[2], r[1] + " length");
    });
});

done();
