// Test helpers appended to the sample's boot script for script tests.
var __results = { passed: 0, failed: 0 };

function describeValue(v) {
    if (typeof v === "string") return JSON.stringify(v);
    try { return String(v); } catch (e) { return "<unprintable>"; }
}

function test(name, body) {
    try {
        body();
        __results.passed++;
    } catch (e) {
        __results.failed++;
        log("FAIL " + name + ": " + (e && e.message !== undefined ? e.message : describeValue(e)));
    }
}

function assert(condition, message) {
    if (!condition) throw new Error(message || "assertion failed");
}

function assertEq(actual, expected, message) {
    var same = actual === expected || (actual !== actual && expected !== expected);
    if (!same)
        throw new Error((message ? message + ": " : "") + "expected " + describeValue(expected) + ", got " + describeValue(actual));
}

// Runs `body` and checks that it throws an error whose message is `expected`.
function assertThrows(body, expected, message) {
    var threw = false;
    try {
        body();
    } catch (e) {
        threw = true;
        if (expected !== undefined) assertEq(e && e.message, expected, message);
    }
    if (!threw) throw new Error((message ? message + ": " : "") + "expected an exception");
}

// Asynchronous steps, run one after the other by runAsyncSteps(scene) from
// frames of the scene's scheduler: each body gets finish(check) to call
// once, and fails when it has not after ten seconds; done() follows the
// last.
var __asyncSteps = [];
function asyncStep(name, body) { __asyncSteps.push({ name: name, body: body }); }
function runAsyncSteps(scene) {
    var index = 0;
    function next() {
        if (index >= __asyncSteps.length) {
            done();
            return;
        }
        var s = __asyncSteps[index++];
        var finished = false;
        var finish = function (check) {
            if (finished) return;
            finished = true;
            scene.unschedule(overdue);
            test(s.name, check);
            // The next step starts from a frame of its own, not inside a callback.
            scene.scheduleOnce(next, 0);
        };
        var overdue = function () { finish(function () { throw new Error("no end after ten seconds"); }); };
        scene.scheduleOnce(overdue, 10);
        try {
            s.body(finish);
        } catch (e) {
            finish(function () { throw e; });
        }
    }
    next();
}

// Ends the test run: the closing line the runner looks for.
function done() {
    log(__results.passed + " passed, " + __results.failed + " failed");
    if (typeof cc !== "undefined" && cc.director && typeof cc.director.end === "function") cc.director.end();
}
