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

// Ends the test run: the closing line the runner looks for.
function done() {
    log(__results.passed + " passed, " + __results.failed + " failed");
    if (typeof cc !== "undefined" && cc.director && typeof cc.director.end === "function") cc.director.end();
}
