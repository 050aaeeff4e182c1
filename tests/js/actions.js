// The action natives: curve actions from point lists, the wrapping operations
// that keep the JS object, sequences and spawns, and callbacks into scripts.
// Actions run on a node of their own, stepped through the director's
// scheduler (the action manager's clock); the first step after a start counts
// as time 0.
// expect-stderr: is not a function

var scheduler = cc.director.getScheduler();

// Runs `action` on a running node placed at `start` and steps it to each
// time in `times` (seconds since the start). The node's position at each
// time, and whether the action still runs after the last one.
function runThrough(action, start, times) {
    var n = new cc.Node();
    n.retain();
    n.setPosition(start[0], start[1]);
    n.onEnter();
    n.runAction(action);
    scheduler.update(0);
    var at = 0, positions = [];
    times.forEach(function (t) {
        scheduler.update(t - at);
        at = t;
        var p = n.getPosition();
        positions.push([p.x, p.y]);
    });
    var running = n.getNumberOfRunningActions() > 0;
    n.stopAllActions();
    n.onExit();
    n.release();
    return { positions: positions, running: running };
}

function near(a, b) { return Math.abs(a - b) < 1e-3; }

function assertPositions(actual, expected, what) {
    assertEq(actual.length, expected.length, what);
    expected.forEach(function (p, i) {
        assert(near(actual[i][0], p[0]) && near(actual[i][1], p[1]),
               what + " at step " + i + ": expected " + p + ", got " + actual[i]);
    });
}

function pt(x, y) { return { x: x, y: y }; }

// A straight move by dx at even speed: a Bezier curve whose control points
// lie on the line at its thirds.
function line(duration, dx) {
    return cc.BezierBy.create(duration, [pt(dx / 3, 0), pt(2 * dx / 3, 0), pt(dx, 0)]);
}

// A spline through four points; its middle segment bulges by 15 times
// (1 - tension) / 2 at its halfway time.
var SPLINE = [pt(0, 0), pt(30, 60), pt(90, 60), pt(120, 0)];
function splineCheckpoints(origin, tension) {
    var o = origin;
    return [[o[0], o[1]], [o[0] + 30, o[1] + 60], [o[0] + 60, o[1] + 60 + 15 * (1 - tension) / 2],
            [o[0] + 90, o[1] + 60], [o[0] + 120, o[1]]];
}
var SPLINE_TIMES = [0, 1, 1.5, 2, 3];

test("curve actions pass through their control and end points", function () {
    // The Bezier curve from (10, 20) with control points (0, 64) and (64, 64)
    // and end (64, 0), relative to its start; at a quarter of the time it is
    // at 27/64 c1 + 9/64 c2 + 1/64 end, which tells the control points apart.
    var bezierPoints = [[20, 56], [42, 68], [74, 20]];
    var bezierTimes = [0.5, 1, 2];
    var relative = [pt(0, 64), pt(64, 64), pt(64, 0)];
    var absolute = [pt(10, 84), pt(74, 84), pt(74, 20)];
    var cases = [
        // name, the action, its start, the times, the positions there
        ["BezierBy.create", function () { return cc.BezierBy.create(2, relative); }, bezierTimes, bezierPoints],
        ["BezierTo.create", function () { return cc.BezierTo.create(2, absolute); }, bezierTimes, bezierPoints],
        ["BezierBy.initWithDuration", function () {
            var a = new cc.BezierBy();
            assertEq(a.initWithDuration(2, relative), true);
            return a;
        }, bezierTimes, bezierPoints],
        ["BezierTo.initWithDuration", function () {
            var a = new cc.BezierTo();
            assertEq(a.initWithDuration("2", absolute.concat([pt(999, 999)])), true);
            return a;
        }, bezierTimes, bezierPoints],
        ["CardinalSplineTo.create", function () { return cc.CardinalSplineTo.create(3, SPLINE, 0.2); },
         SPLINE_TIMES, splineCheckpoints([0, 0], 0.2)],
        ["CardinalSplineBy.create", function () { return cc.CardinalSplineBy.create(3, SPLINE, 1); },
         SPLINE_TIMES, splineCheckpoints([10, 20], 1)],
        ["CatmullRomTo.create", function () { return cc.CatmullRomTo.create(3, SPLINE); },
         SPLINE_TIMES, splineCheckpoints([0, 0], 0.5)],
        ["CatmullRomBy.create", function () { return cc.CatmullRomBy.create(3, SPLINE); },
         SPLINE_TIMES, splineCheckpoints([10, 20], 0.5)],
        ["CardinalSplineTo.initWithDuration", function () {
            var a = new cc.CardinalSplineTo();
            assertEq(a.initWithDuration(3, SPLINE, 0.2), true);
            return a;
        }, SPLINE_TIMES, splineCheckpoints([0, 0], 0.2)],
        ["CatmullRomTo.initWithDuration", function () {
            var a = cc.CatmullRomTo.create(1, [pt(500, 500)]);
            assertEq(a.initWithDuration(3, SPLINE), true);
            return a;
        }, SPLINE_TIMES, splineCheckpoints([0, 0], 0.5)],
        ["CatmullRomBy.initWithDuration", function () {
            var a = cc.CatmullRomBy.create(1, []);
            assertEq(a.initWithDuration(3, SPLINE), true);
            return a;
        }, SPLINE_TIMES, splineCheckpoints([10, 20], 0.5)],
    ];
    cases.forEach(function (c) {
        var action = c[1]();
        assert(action instanceof cc[c[0].split(".")[0]], c[0]);
        var run = runThrough(action, [10, 20], c[2]);
        assertPositions(run.positions, c[3], c[0]);
        assert(!run.running, c[0] + " ends with its duration");
    });
});

test("curve edge cases", function () {
    assertThrows(function () { cc.BezierBy.create(1, [pt(1, 1), pt(2, 2)]); }, "Error processing arguments");
    assertThrows(function () { cc.BezierTo.create(1, "abc"); }, "Error processing arguments");
    assertThrows(function () { new cc.BezierTo().initWithDuration(1, [pt(1, 1)]); },
                 "js_cocos2dx_Bezier_initWithDuration : Error processing arguments");
    assertThrows(function () { cc.CardinalSplineTo.create(1, SPLINE); },
                 "wrong number of arguments: 2, was expecting 3");
    assertThrows(function () { cc.CatmullRomBy.create(1, [pt(0, 0), 5]); }, "Error processing arguments");
    // A duration that throws ends the call with what it threw.
    var bad = { valueOf: function () { throw new Error("no duration"); } };
    assertThrows(function () { cc.BezierBy.create(bad, [pt(0, 0), pt(0, 0), pt(0, 0)]); }, "no duration");
    assertThrows(function () { cc.CardinalSplineBy.create(bad, SPLINE, 0); }, "no duration");
    // A spline without points is made, and moves nothing.
    var empty = cc.CardinalSplineBy.create(1, [], 0);
    assert(empty instanceof cc.CardinalSplineBy);
    assertPositions(runThrough(empty, [10, 20], [1]).positions, [[10, 20]], "no points");
});

test("repeat, repeatForever and _speed keep the JS object", function () {
    var cases = [
        // what is done to a one-second move by 10, the positions at 1, 2 and
        // 3 seconds (at 0.5 for the fast one), whether it still runs then
        ["repeat(3)", function (a) { return a.repeat(3); }, [1, 2, 3], [10, 20, 30], false],
        ["repeat('2.7')", function (a) { return a.repeat("2.7"); }, [1, 2, 3], [10, 20, 20], false],
        ["repeatForever()", function (a) { return a.repeatForever(); }, [1, 2, 3.5], [10, 20, 35], true],
        ["_speed(2)", function (a) { return a._speed(2); }, [0.25, 0.5], [5, 10], false],
        ["_speed(0)", function (a) { return a._speed(0); }, [1, 2], [0, 0], true],
        ["repeat(2)._speed(4)", function (a) { return a.repeat(2)._speed(4); }, [0.25, 0.5], [10, 20], false],
    ];
    cases.forEach(function (c) {
        var a = line(1, 10);
        assert(c[1](a) === a, c[0] + " returns the same object");
        assert(a instanceof cc.BezierBy && Object.getPrototypeOf(a) === cc.BezierBy.prototype, c[0] + " keeps its class");
        forceGC();
        var run = runThrough(a, [0, 0], c[2]);
        assertPositions(run.positions, c[3].map(function (x) { return [x, 0]; }), c[0]);
        assertEq(run.running, c[4], c[0] + " still running");
    });
});

test("a refused wrap leaves the pairing as it was", function () {
    var cases = [
        [function (a) { a.repeat(0.9); }, "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0"],
        [function (a) { a.repeat(NaN); }, "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0"],
        [function (a) { a.repeat(-3); }, "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0"],
        // Counts past the int32 range do not wrap round to a small one.
        [function (a) { a.repeat(Math.pow(2, 32) + 1); },
         "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0"],
        [function (a) { a.repeat(Infinity); }, "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0"],
        [function (a) { a.repeat(); }, "js_cocos2dx_ActionInterval_repeat : wrong number of arguments: 0, was expecting 1"],
        [function (a) { a._speed(-1); }, "js_cocos2dx_ActionInterval_speed : Speed must not be negative"],
        [function (a) { a._speed(1, 2); }, "js_cocos2dx_ActionInterval_speed : wrong number of arguments: 2, was expecting 1"],
        [function (a) { a.repeatForever(1); },
         "js_cocos2dx_ActionInterval_repeatForever : wrong number of arguments: 1, was expecting 0"],
        [function (a) { a.easing({ tag: 9 }, { tag: 2 }); },
         "js_cocos2dx_ActionInterval_easing : Invalid action: At least one action was expecting parameter"],
    ];
    cases.forEach(function (c) {
        var a = line(1, 10);
        assertThrows(function () { c[0](a); }, c[1]);
        var run = runThrough(a, [0, 0], [0.5, 1, 2]);
        assertPositions(run.positions, [[5, 0], [10, 0], [10, 0]], c[1]);
        assert(!run.running, c[1]);
    });
});

test("each wrap needs an action of the class it wraps", function () {
    var ops = {
        repeat: ["js_cocos2dx_ActionInterval_repeat", [2]],
        repeatForever: ["js_cocos2dx_ActionInterval_repeatForever", []],
        _speed: ["js_cocos2dx_ActionInterval_speed", [2]],
        easing: ["js_cocos2dx_ActionInterval_easing", [{ tag: 3 }]],
    };
    var cases = [
        // what `this` stands for, the operations it takes
        ["a speed", function () { return line(1, 10)._speed(2); }, []],
        ["an instant callback", function () { return cc.CallFunc.create(function () {}); }, ["repeat"]],
        ["a node", function () { return new cc.Node(); }, []],
        ["a plain object", function () { return {}; }, []],
        ["a repeat", function () { return line(1, 10).repeat(2); }, ["repeat", "repeatForever", "_speed", "easing"]],
        ["an ease", function () { return line(1, 10).easing({ tag: 3 }); }, ["repeat", "repeatForever", "_speed", "easing"]],
    ];
    cases.forEach(function (c) {
        for (var op in ops) {
            var self = c[1]();
            var call = function () { return cc.ActionInterval.prototype[op].apply(self, ops[op][1]); };
            if (c[2].indexOf(op) >= 0)
                assert(call() === self, c[0] + " takes " + op);
            else
                assertThrows(call, ops[op][0] + " : Invalid Native Object", c[0] + " " + op);
        }
    });
});

test("easing descriptors", function () {
    // Each case: the descriptors, the positions of a one-second move by 100
    // at 0.25, 0.5 and 1 second.
    var cases = [
        ["none", [], [25, 50, 100]],
        ["unknown tags, non-objects and unreadable tags are skipped",
         [{ tag: 99 }, 5, "x", { tag: 1.5 }, { tag: -1 }, {}, null,
          { get tag() { throw new Error("unreadable"); } }], [25, 50, 100]],
        ["ease in, rate 2", [{ tag: 0, param: 2 }], [6.25, 25, 100]],
        ["ease in, rate 2 as a string", [{ tag: "0", param: "2" }], [6.25, 25, 100]],
        ["ease in inside ease out", [{ tag: 0, param: 2 }, { tag: 1, param: 2 }], [25, 50, 100]],
        ["quadratic in", [{ tag: 19 }], [6.25, 25, 100]],
        ["Bezier ease of the straight line", [{ tag: 18, param: 0, param2: 1 / 3, param3: 2 / 3, param4: 1 }],
         [25, 50, 100]],
        ["Bezier ease without all its values is skipped",
         [{ tag: 18, param: 0, param2: 1, get param3() { throw new Error("x"); }, param4: 1 }], [25, 50, 100]],
    ];
    cases.forEach(function (c) {
        var a = line(1, 100);
        assert(a.easing.apply(a, c[1]) === a, c[0]);
        var run = runThrough(a, [0, 0], [0.25, 0.5, 1]);
        assertPositions(run.positions, c[2].map(function (x) { return [x, 0]; }), c[0]);
    });
    // The elastic eases work without a period, the rate eases do not.
    [9, 10, 11].forEach(function (tag) { line(1, 100).easing({ tag: tag }); });
    [0, 1, 2].forEach(function (tag) {
        assertThrows(function () { line(1, 100).easing({ tag: tag, param: NaN }); },
                     "js_cocos2dx_ActionInterval_easing : Invalid action: At least one action was expecting parameter");
    });
});

test("sequences and spawns from an array or from arguments", function () {
    var node = new cc.Node();
    var cases = [
        // how it is made, the positions at 0.5, 1, 1.5 and 2 seconds
        ["Sequence([a, b])", function () { return cc.Sequence.create([line(1, 10), line(1, 20)]); }, [5, 10, 20, 30]],
        ["Sequence(a, b)", function () { return cc.Sequence.create(line(1, 10), line(1, 20)); }, [5, 10, 20, 30]],
        ["Sequence([a, 5, node, b])", function () { return cc.Sequence.create([line(1, 10), 5, node, line(1, 20)]); },
         [5, 10, 20, 30]],
        ["Sequence(a)", function () { return cc.Sequence.create(line(2, 40)); }, [10, 20, 30, 40]],
        ["Spawn([a, b])", function () { return cc.Spawn.create([line(1, 10), line(2, 20)]); }, [10, 20, 25, 30]],
        ["Spawn(a, b)", function () { return cc.Spawn.create(line(1, 10), line(2, 20)); }, [10, 20, 25, 30]],
        ["Spawn([a, {}, b])", function () { return cc.Spawn.create([line(1, 10), {}, line(2, 20)]); },
         [10, 20, 25, 30]],
    ];
    cases.forEach(function (c) {
        var group = c[1]();
        var kind = c[0].indexOf("Sequence") === 0 ? cc.Sequence : cc.Spawn;
        assert(group instanceof kind, c[0]);
        var run = runThrough(group, [0, 0], [0.5, 1, 1.5, 2]);
        assertPositions(run.positions, c[2].map(function (x) { return [x, 0]; }), c[0]);
        assert(!run.running, c[0]);
    });
    var failing = [
        [function () { cc.Sequence.create(); }, "wrong number of arguments"],
        [function () { cc.Spawn.create(); }, "wrong number of arguments"],
        [function () { cc.Sequence.create(line(1, 1), 5); }, "Invalid Native Object"],
        [function () { cc.Spawn.create(line(1, 1), {}); }, "Invalid Native Object"],
        [function () { cc.Sequence.create(line(1, 1), node); }, "Invalid Native Object"],
        [function () { cc.Spawn.create(5); }, "Invalid Native Object"],
    ];
    failing.forEach(function (c) { assertThrows(c[0], c[1]); });
    assertEq(cc.Sequence.create([]), null);
    assertEq(cc.Spawn.create([5, node]), null);
});

test("cc.CallFunc calls its function when it runs", function () {
    var obj = { name: "obj" }, data = { name: "data" };
    var calls = [];
    function record() {
        "use strict";
        calls.push({ self: this, args: Array.prototype.slice.call(arguments) });
    }
    var cases = [
        // the arguments of create, the `this` and extra data the function gets
        ["(f, obj, data)", [record, obj, data], obj, data],
        ["(f)", [record], null, undefined],
        ["(f, undefined, 7)", [record, undefined, 7], null, 7],
        ["(f, 5)", [record, 5], 5, undefined],
        ["(f, null, null)", [record, null, null], null, undefined],
    ];
    cases.forEach(function (c) {
        calls = [];
        var callback = cc.CallFunc.create.apply(cc.CallFunc, c[1]);
        assert(callback instanceof cc.CallFunc, c[0]);
        var n = new cc.Node();
        n.retain();
        n.onEnter();
        n.runAction(cc.Sequence.create(line(1, 10), callback));
        scheduler.update(0);
        scheduler.update(0.5);
        assertEq(calls.length, 0, c[0] + " waits for its turn");
        scheduler.update(0.5);
        assertEq(calls.length, 1, c[0]);
        assert(calls[0].self === c[2], c[0] + " this");
        assertEq(calls[0].args.length, 2, c[0]);
        assert(calls[0].args[0] === n, c[0] + " sender");
        assert(calls[0].args[1] === c[3], c[0] + " data");
        scheduler.update(1);
        assertEq(calls.length, 1, c[0] + " once");
        n.onExit();
        n.release();
    });
    [[], [record, 1, 2, 3]].forEach(function (args) {
        assertThrows(function () { cc.CallFunc.create.apply(cc.CallFunc, args); }, "Invalid number of arguments");
    });
});

test("initWithFunction replaces the callback", function () {
    var seen = [];
    var callback = cc.CallFunc.create(function () { seen.push("old"); });
    callback.initWithFunction(function (sender, data) { seen.push(this.name + " " + data); }, { name: "new" }, 3);
    assertEq(callback.initWithFunction(function () {}, null), undefined);
    callback.initWithFunction(function (sender, data) { seen.push(this.name + " " + data); }, { name: "newer" }, 4);
    runThrough(callback, [0, 0], [0]);
    assertEq(seen.join(), "newer 4");
    assertThrows(function () { callback.initWithFunction(); }, "Invalid number of arguments");
    assertThrows(function () { cc.CallFunc.prototype.initWithFunction.call({}, function () {}); },
                 "Invalid Native Object");
    assertThrows(function () { cc.CallFunc.prototype.initWithFunction.call(line(1, 1), function () {}); },
                 "Invalid Native Object");
    // A value that is no function is called, and the script engine's error
    // reported; nothing else happens.
    var odd = cc.CallFunc.create(5);
    assertEq(runThrough(odd, [0, 0], [0]).running, false);
});

test("a script subclass's update gets the progress inside a sequence", function () {
    var seen = [];
    var Custom = cc.BezierBy.extend({
        ctor: function () {
            this._super();
            this.initWithDuration(1, [pt(0, 50), pt(50, 50), pt(50, 0)]);
        },
        update: function (t) { seen.push(t); },
    });
    var run = runThrough(cc.Sequence.create(line(1, 10), new Custom()), [0, 0], [0.5, 1.5, 2]);
    assertEq(seen.join(), "0.5,1");
    assertPositions(run.positions, [[5, 0], [10, 0], [10, 0]], "only the native part moves the node");
    assert(!run.running);
});

test("published with the manual registration's attributes", function () {
    var statics = [[cc.Sequence, "create", 0], [cc.Spawn, "create", 0], [cc.CallFunc, "create", 1],
                   [cc.BezierBy, "create", 2], [cc.BezierTo, "create", 2], [cc.CardinalSplineBy, "create", 2],
                   [cc.CardinalSplineTo, "create", 2], [cc.CatmullRomBy, "create", 2], [cc.CatmullRomTo, "create", 2]];
    statics.forEach(function (s) {
        var d = Object.getOwnPropertyDescriptor(s[0], s[1]);
        assert(!d.writable && !d.enumerable && !d.configurable, s[0].name + "." + s[1]);
        assertEq(d.value.length, s[2], s[0].name + "." + s[1]);
    });
    var methods = [[cc.ActionInterval, "repeat", 1], [cc.ActionInterval, "repeatForever", 0],
                   [cc.ActionInterval, "_speed", 1], [cc.ActionInterval, "easing", 0],
                   [cc.CallFunc, "initWithFunction", 1], [cc.BezierBy, "initWithDuration", 2],
                   [cc.BezierTo, "initWithDuration", 2], [cc.CardinalSplineTo, "initWithDuration", 3],
                   [cc.CatmullRomBy, "initWithDuration", 2], [cc.CatmullRomTo, "initWithDuration", 2]];
    methods.forEach(function (m) {
        var d = Object.getOwnPropertyDescriptor(m[0].prototype, m[1]);
        assert(d.writable && d.enumerable && !d.configurable, m[0].name + ".prototype." + m[1]);
        assertEq(d.value.length, m[2], m[0].name + ".prototype." + m[1]);
    });
    assert(cc.BezierTo.prototype.initWithDuration !== cc.BezierBy.prototype.initWithDuration);
    assert(!cc.CardinalSplineBy.prototype.hasOwnProperty("initWithDuration"));
});

done();
