// gc-each-frame-too
// fixture: spine
// expect-stderr: the event listener threw
// The four listeners of sp.SkeletonAnimation: when the runtime calls them,
// with what, with which `this`; a listener that throws; and the track
// entries of a mix, linked both ways, converted without end. Runs against
// the walker fixture: "walk" lasts 1 s with an event "step" at 0.5 s.

var FILES = ["walker.json", "walker.atlas"];
function walker() {
    var node = new sp.SkeletonAnimation(FILES[0], FILES[1]);
    node.retain();
    return node;
}

// Each listener notes what it heard, with whether `this` was the node.
function listen(node, heard) {
    node.setStartListener(function (track) { heard.push("start " + track + (this === node ? "" : " (other this)")); });
    node.setEndListener(function (track) { heard.push("end " + track); });
    node.setCompleteListener(function (track, loops) { heard.push("complete " + track + " " + loops); });
    node.setEventListener(function (track, e) { heard.push("event " + track + " " + e.data.name); });
}

test("setAnimation over a playing entry ends it, then starts the new one, before it returns", function () {
    var node = walker(), heard = [];
    listen(node, heard);
    node.setAnimation(0, "walk", true);
    assertEq(heard.join(), "start 0");
    forceGC();
    node.setAnimation(0, "jump", false);
    assertEq(heard.join(), "start 0,end 0,start 0");
    node.clearTrack(0);
    assertEq(heard.join(), "start 0,end 0,start 0,end 0");
    node.setAnimation(1, "walk", true);
    node.clearTracks();
    assertEq(heard.slice(4).join(), "start 1,end 1");
    node.release();
});

// [steps of update, what the listeners hear]
var TIMELINES = [
    [[0.4], ""],
    [[0.6], "event 0 step"],
    [[0.3, 0.3, 0.3], "event 0 step"],
    [[1.2], "event 0 step,complete 0 1"],
    [[2.5], "event 0 step,event 0 step,event 0 step,complete 0 2"],
    [[0.9, 0.2, 0.5], "event 0 step,complete 0 1,event 0 step"],
];

test("complete carries the loop count; an event key is heard once for each pass over it", function () {
    TIMELINES.forEach(function (t) {
        var node = walker(), heard = [];
        node.setAnimation(0, "walk", true);
        listen(node, heard);
        t[0].forEach(function (dt) {
            node.update(dt);
            forceGC();
        });
        assertEq(heard.join(), t[1], "steps " + t[0].join(" "));
        node.release();
    });
});

test("complete and event are called with the node's object as this; the event as second argument", function () {
    var node = walker(), calls = [];
    node.setCompleteListener(function (track, loops) { calls.push([this, track, loops]); });
    node.setEventListener(function (track, e) { calls.push([this, track, e]); });
    node.setAnimation(0, "walk", true);
    node.update(1.2);
    assertEq(calls.length, 2);
    var event = calls[0][2];
    assert(calls[0][0] === node && calls[1][0] === node, "this is the node");
    assertEq(calls[0][1], 0);
    assertEq(Object.keys(event).join(), "data,intValue,floatValue,stringValue");
    assertEq([event.data.name, event.intValue, event.floatValue, event.stringValue].join(), "step,1,0.5,left");
    assertEq([event.data.intValue, event.data.floatValue, event.data.stringValue].join(), "1,0.5,left");
    assertEq(calls[1][1] + " " + calls[1][2], "0 1");
    node.release();
});

test("a non-function clears a listener; a new function replaces the old", function () {
    var node = walker(), heard = [];
    listen(node, heard);
    node.setStartListener(null);
    node.setEndListener(5);
    node.setCompleteListener(undefined);
    node.setEventListener(function () { heard.push("second"); });
    node.setAnimation(0, "walk", true);
    node.setAnimation(0, "walk", true);
    node.update(1.2);
    assertEq(heard.join(), "second");
    node.release();
});

test("a listener that throws is reported and the update goes on", function () {
    var node = walker(), heard = [];
    listen(node, heard);
    node.setEventListener(function () { throw new Error("the event listener threw"); });
    node.setAnimation(0, "walk", true);
    var before = node.findBone("hip").x;
    node.update(1.25);
    assertEq(heard.join(), "start 0,complete 0 1", "later listeners still heard");
    assert(node.findBone("hip").x !== before, "the pose was applied");
    assertEq(node.getCurrent().time, 1.25);
    node.release();
});

test("a listener may replace the animation while it runs", function () {
    var node = walker(), heard = [];
    node.setCompleteListener(function () {
        heard.push("complete");
        node.setAnimation(0, "jump", false);
    });
    node.setEndListener(function (track) { heard.push("end " + track); });
    node.setAnimation(0, "walk", true);
    node.update(1.1);
    assertEq(heard.join(), "complete,end 0");
    assertEq(node.getCurrent().animation.name, "jump");
    node.release();
});

test("entries that mix are linked both ways and convert without end", function () {
    var node = walker();
    node.setMix("walk", "jump", 0.5);
    node.setAnimation(0, "walk", true);
    var queued = node.addAnimation(0, "jump", true, 0.2);
    assertEq(queued.animation.name, "jump");
    assert(Math.abs(queued.delay - 0.2) < 1e-6, "the queued entry keeps its delay");
    assertEq(node.getCurrent().next.animation.name, "jump", "queued behind walk");
    node.update(0.3);
    forceGC();
    var current = node.getCurrent();
    assertEq(current.animation.name, "jump");
    assert(current.mixDuration > 0, "mixing");
    var previous = current.previous;
    assertEq(previous.animation.name, "walk");
    assert(previous.hasOwnProperty("next"), "the link back is there");
    assertEq(previous.next, undefined, "the entry met again is undefined");
    assertEq(current.next, undefined);
    JSON.stringify(current);
    node.release();
});

test("a long queue converts in full", function () {
    var node = walker();
    node.setAnimation(0, "walk", false);
    for (var i = 0; i < 20000; ++i) node.addAnimation(0, i % 2 ? "walk" : "jump", false, 1);
    var entry = node.getCurrent(), length = 0;
    for (; entry; entry = entry.next) ++length;
    assertEq(length, 20001);
    node.clearTracks();
    node.release();
});

done();
