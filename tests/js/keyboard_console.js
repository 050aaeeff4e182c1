// expect-stdout: console says hello
// expect-stdout: 12
// cc.EventKeyboard made by scripts, the touches of cc.EventTouch,
// console.log and the global garbageCollect.

// Checks that run a frame later.
var scheduledChecks = [];

test("cc.EventKeyboard: registered by hand after cc.Event", function () {
    assertEq(typeof cc.EventKeyboard, "function");
    assertEq(Object.getPrototypeOf(cc.EventKeyboard.prototype), cc.Event.prototype);
    assertEq(cc.EventKeyboard.extend, undefined);
    assertEq(Object.getOwnPropertyNames(cc.EventKeyboard.prototype).sort().join(), "__nativeObj,constructor");
    var e = new cc.EventKeyboard("a", true);
    assert(e instanceof cc.Event);
    assertEq(e.__nativeObj, true);
    // cc.Event's methods reach the keyboard event.
    assertEq(e.getType(), 1);
    assertEq(e.isStopped(), false);
    e.stopPropagation();
    assertEq(e.isStopped(), true);
    assertEq(e.getCurrentTarget(), null);
});

test("the start-up scripts' parseKeyCode maps names to the engine's key codes", function () {
    [
        ["a", 124], ["z", 149], ["A", 93], ["7", 83], ["escape", 6], ["Escape", 6], ["space", 59],
        ["enter", 164], ["left", 26], ["f12", 58], [40, 40], ["nokey", undefined], [null, undefined],
    ].forEach(function (c) { assertEq(parseKeyCode(c[0]), c[1], String(c[0])); });
});

// The key code and pressed flag a keyboard event carries, as a keyboard
// listener receives them.
function dispatched(event) {
    var got = [];
    var listener = cc.EventListenerKeyboard.create();
    listener._onKeyPressed = function (code, e) { got.push("down", code, e === event); };
    listener._onKeyReleased = function (code, e) { got.push("up", code, e === event); };
    var dispatcher = cc.director.getEventDispatcher();
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    try {
        dispatcher.dispatchEvent(event);
    } finally {
        dispatcher.removeListener(listener);
    }
    return got.join();
}

test("new cc.EventKeyboard asks parseKeyCode for the key code", function () {
    [
        [["a", true], "down,124,true"],
        [["escape", 0], "up,6,true"],
        [[22, "yes"], "down,22,true"],
        [["b"], "up,125,true"],
        [["c", true, "extra"], "down,126,true"],
    ].forEach(function (c) {
        assertEq(dispatched(Reflect.construct(cc.EventKeyboard, c[0])), c[1], JSON.stringify(c[0]));
    });
});

test("parseKeyCode gets every argument; its answer must be a number", function () {
    var saved = parseKeyCode;
    var seen = [];
    var message = "js_cocos2dx_EventKeyboard_constructor : Error processing arguments";
    try {
        parseKeyCode = function () { seen.push([].slice.call(arguments).join("|")); return "9"; };
        assertEq(dispatched(new cc.EventKeyboard("a", true, 3)), "down,9,true");
        assertEq(seen.join(), "a|true|3");
        parseKeyCode = function () { return "not a number"; };
        assertThrows(function () { new cc.EventKeyboard("a", true); }, message);
        parseKeyCode = function () { throw new Error("from parseKeyCode"); };
        assertThrows(function () { new cc.EventKeyboard("a", true); }, "from parseKeyCode");
        parseKeyCode = undefined;
        assertThrows(function () { new cc.EventKeyboard("a", true); }, message, "without parseKeyCode");
        assertThrows(function () { new cc.EventKeyboard(); }, message, "without parseKeyCode nor arguments");
    } finally {
        globalThis.parseKeyCode = saved;
    }
    assertThrows(function () { new cc.EventKeyboard("no such key", true); }, message, "a name without a code");
});

test("setTouches keeps the touches in order and skips other elements; getTouches gives them back", function () {
    var event = new cc.EventTouch();
    assertEq(event.getTouches().length, 0);
    var a = new cc.Touch(), b = new cc.Touch();
    var list = [a, 5, null, {}, new cc.Node(), b, undefined, a];
    list[10] = b;  // a hole before it
    assertEq(event.setTouches(list), undefined);
    var touches = event.getTouches();
    assert(Array.isArray(touches));
    assertEq(touches.length, 4);
    [a, b, a, b].forEach(function (t, i) { assertEq(touches[i], t, "touch " + i); });
    event.setTouches([]);
    assertEq(event.getTouches().length, 0);
    // A getter that throws is skipped like any element that is no touch.
    var odd = [a];
    Object.defineProperty(odd, 1, {get: function () { throw new Error("from a getter"); }});
    odd.push(b);
    event.setTouches(odd);
    assertEq(event.getTouches().length, 2);
});

test("the touch natives' failures", function () {
    var event = new cc.EventTouch();
    [
        [function () { event.getTouches(1); }, "js_cocos2dx_EventTouch_getTouches : wrong number of arguments: 1, was expecting 0"],
        [function () { event.setTouches(); }, "js_cocos2dx_EventTouch_setTouches : wrong number of arguments: 0, was expecting 1"],
        [function () { event.setTouches([], []); }, "js_cocos2dx_EventTouch_setTouches : wrong number of arguments: 2, was expecting 1"],
        [function () { cc.EventTouch.prototype.getTouches.call({}); }, "js_cocos2dx_EventTouch_getTouches : Invalid Native Object"],
        [function () { cc.EventTouch.prototype.setTouches.call(new cc.Touch(), []); }, "js_cocos2dx_EventTouch_setTouches : Invalid Native Object"],
    ].forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("touches given to an event live as long as it holds them", function () {
    var event = new cc.EventTouch();
    cc.Node.prototype.retain.call(event);  // cc.Event has no retain of its own
    event.setTouches([new cc.Touch()]);
    scheduledChecks.push(function () {
        // A frame later the touch's own autorelease has gone by.
        var touches = event.getTouches();
        assertEq(touches.length, 1);
        assert(touches[0] instanceof cc.Touch);
        assertEq(typeof touches[0].getLocation().x, "number");
        event.setTouches([]);
        cc.Node.prototype.release.call(event);
    });
});

test("console.log takes exactly one string or number", function () {
    var d = Object.getOwnPropertyDescriptor(console, "log");
    assert(!d.writable && !d.configurable && !d.enumerable, "log is read-only and permanent");
    assertEq(d.value.length, 1);
    assertEq(console.log("console says hello"), undefined);
    console.log(12);
    [
        [function () { console.log("a", "b"); }, "js_console_log : wrong number of arguments"],
        [function () { console.log(); }, "js_console_log : wrong number of arguments"],
        [function () { console.log(null); }, "js_console_log : Error processing arguments"],
        [function () { console.log({}); }, "js_console_log : Error processing arguments"],
    ].forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("garbageCollect is a global function that collects", function () {
    var d = Object.getOwnPropertyDescriptor(globalThis, "garbageCollect");
    assert(!d.writable && !d.configurable && !d.enumerable, "read-only and permanent");
    assertEq(d.value.length, 1);
    assertEq(garbageCollect(1, 2), undefined);
    assert(garbageCollect !== __jsc__.garbageCollect, "a function object of its own");
});

var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.scheduleOnce(function () {
    scene.scheduleOnce(function () {
        scheduledChecks.forEach(function (check, i) { test("check a frame later " + i, check); });
        done();
    });
});
