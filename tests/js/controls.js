// gc-each-frame-too
// A control-event callback that throws is reported, and the control goes on:
// expect-stderr: the callback threw
// The hand-written target natives log under their own names, with the bare texts:
// expect-stdout: Function: js_cocos2dx_CCControl_addTargetWithActionForControlEvents
// expect-stdout: Error processing control event
// and so does removal, also of an argument of the wrong kind:
// expect-stdout: Function: js_cocos2dx_CCControl_removeTargetWithActionForControlEvents
// expect-stdout: Error processing arguments
// The control base and the push button: their natives, the counts and kinds
// of their arguments, what their getters return, and script targets of
// control events.

var NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4;
var TOUCH_DOWN = 1, DRAG_INSIDE = 2;
var B = "js_cocos2dx_extension_ControlButton_";

test("the natives, their lengths and the hand-written ones' attributes", function () {
    var own = function (proto) {
        return Object.getOwnPropertyNames(proto).filter(function (n) {
            return n !== "constructor" && typeof proto[n] === "function";
        });
    };
    // 12 generated and the two hand-written target functions; 39 with "ctor".
    assertEq(own(cc.Control.prototype).length, 14);
    assertEq(own(cc.ControlButton.prototype).length, 39);
    assertEq(cc.ControlButton.prototype.hasOwnProperty("ctor"), true);
    var LENGTHS = [
        [cc.Control, "create", 0], [cc.ControlButton, "create", 0],
        [cc.Control.prototype, "getTouchLocation", 1], [cc.Control.prototype, "sendActionsForControlEvents", 1],
        [cc.Control.prototype, "getState", 0], [cc.ControlButton.prototype, "ctor", 0],
        [cc.ControlButton.prototype, "getCurrentTitle", 0], [cc.ControlButton.prototype, "setMargins", 2],
        [cc.ControlButton.prototype, "initWithTitleAndFontNameAndFontSize", 3],
        [cc.ControlButton.prototype, "setBackgroundSpriteFrameForState", 2],
    ];
    LENGTHS.forEach(function (l) { assertEq(l[0][l[1]].length, l[2], l[1]); });
    ["addTargetWithActionForControlEvents", "removeTargetWithActionForControlEvents"].forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(cc.Control.prototype, name);
        assertEq(d.value.length, 3, name);
        assertEq(d.enumerable && d.writable && !d.configurable, true, name);
    });
});

test("create chooses the engine overload by the count", function () {
    var label = new cc.Label();
    var sprite = new ccui.Scale9Sprite();
    // [arguments, what the new button shows]
    var CASES = [
        [[], function (b) { return b.getTitleLabel() instanceof cc.Label && b.getBackgroundSprite() instanceof ccui.Scale9Sprite; }],
        [[null], function (b) { return b.getTitleLabel() instanceof cc.Label && b.getBackgroundSprite() === null; }],
        [[sprite], function (b) { return b.getBackgroundSprite() === sprite; }],
        [[label, sprite], function (b) { return b.getTitleLabel() === label && b.getBackgroundSprite() === sprite; }],
        [[null, null], function (b) { return b.getTitleLabel() === null && b.getBackgroundSprite() === null; }],
        [["Go", "Arial", "12"], function (b) {
            return b.getTitleTTFSizeForState(NORMAL) === 12 && b.getTitleTTFForState(NORMAL) === "Arial" &&
                   b.getCurrentTitle() === "Go" && b.getTitleLabel().getString() === "Go";
        }],
    ];
    CASES.forEach(function (c) {
        var b = cc.ControlButton.create.apply(null, c[0]);
        forceGC();
        assert(b instanceof cc.ControlButton, JSON.stringify(c[0]));
        assert(c[1](b), "create(" + c[0].length + " arguments)");
    });
    assert(cc.Control.create() instanceof cc.Control);
});

// [call, message]: each must throw exactly this.
var MESSAGES = [
    // create: an argument that fits no overload is a count failure, an
    // object without a native one fails at once.
    [function () { cc.ControlButton.create(5); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create(new cc.Sprite()); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create(null, "x"); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create("Go", "Arial", NaN); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create("Go", undefined, 12); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create(1, 2, 3, 4); }, B + "create : wrong number of arguments"],
    [function () { cc.ControlButton.create({}); }, "Invalid Native Object"],
    [function () { cc.ControlButton.create(null, {}); }, "Invalid Native Object"],
    [function () { cc.Control.create(1); }, "js_cocos2dx_extension_Control_create : wrong number of arguments"],
    // Methods with one signature.
    [function () { button.setTitleForState("x"); },
     B + "setTitleForState : wrong number of arguments: 1, was expecting 2"],
    [function () { button.getCurrentTitle(1); }, B + "getCurrentTitle : wrong number of arguments"],
    [function () { button.setBackgroundSpriteForState(7, NORMAL); }, B + "setBackgroundSpriteForState : Error processing arguments"],
    [function () { button.setBackgroundSpriteForState(new cc.Sprite(), NORMAL); },
     B + "setBackgroundSpriteForState : Error processing arguments"],
    [function () { button.setBackgroundSpriteForState({}, NORMAL); }, "Invalid Native Object"],
    [function () { button.setTitleLabel(undefined); }, B + "setTitleLabel : Error processing arguments"],
    [function () { button.setTitleForState("x", NaN); }, B + "setTitleForState : Error processing arguments"],
    [function () { button.setScaleRatio("big"); }, B + "setScaleRatio : Error processing arguments"],
    [function () { button.isTouchInside(5); }, "js_cocos2dx_extension_Control_isTouchInside : Error processing arguments"],
    [function () { cc.ControlButton.prototype.isPushed.call({}); }, B + "isPushed : Invalid Native Object"],
    [function () { cc.Control.prototype.isEnabled.call(new cc.Node()); },
     "js_cocos2dx_extension_Control_isEnabled : Invalid Native Object"],
    // The hand-written target functions: bare texts.
    [function () { button.addTargetWithActionForControlEvents({}, function () {}); },
     "wrong number of arguments: 2, was expecting 3"],
    [function () { button.removeTargetWithActionForControlEvents({}, function () {}, 1, 2); },
     "wrong number of arguments: 4, was expecting 3"],
    [function () { button.addTargetWithActionForControlEvents({}, function () {}, "x"); }, "Error processing control event"],
    [function () { button.removeTargetWithActionForControlEvents({}, function () {}, NaN); }, "Error processing control event"],
    [function () { button.addTargetWithActionForControlEvents(5, function () {}, 1); }, "Error processing arguments"],
    [function () { button.addTargetWithActionForControlEvents(undefined, function () {}, 1); }, "Error processing arguments"],
    [function () { button.addTargetWithActionForControlEvents({}, {}, 1); }, "Error processing arguments"],
    [function () { button.removeTargetWithActionForControlEvents({}, "f", 1); }, "Error processing arguments"],
    [function () { cc.Control.prototype.addTargetWithActionForControlEvents.call({}, {}, function () {}, 1); },
     "Invalid Native Object"],
    [function () { cc.Control.prototype.removeTargetWithActionForControlEvents.call(new cc.Node(), {}, function () {}, 1); },
     "Invalid Native Object"],
];

var button = cc.ControlButton.create("Go", "Arial", 12);
button.retain();

test("each kind of native fails with its message and changes nothing", function () {
    MESSAGES.forEach(function (c) {
        assertThrows(c[0], c[1], String(c[0]));
        forceGC();
    });
    assertEq(button.getTitleForState(NORMAL), "Go");
    assertEq(button.getScaleRatio() > 1, true);
});

test("states and flags: numbers truncated, flags by truth value", function () {
    var b = cc.ControlButton.create("Go", "Arial", 12);
    b.setTitleForState("Hot", 2.7);
    assertEq(b.getTitleForState(HIGHLIGHTED), "Hot");
    assertEq(b.getTitleForState(1.9), "Go");
    // A state without a title of its own shows the normal one.
    assertEq(b.getTitleForState(DISABLED), "Go");
    // [value, enabled]
    [["", false], ["0", true], [{}, true], [0, false], [NaN, false], [[], true], [null, false]].forEach(function (c) {
        b.setEnabled(c[0]);
        assertEq(b.isEnabled(), c[1], JSON.stringify(c[0]));
        assertEq(b.getState(), c[1] ? NORMAL : DISABLED, JSON.stringify(c[0]));
    });
    b.setEnabled(true);
    b.setHighlighted("yes");
    assertEq(b.getState(), HIGHLIGHTED);
    assertEq(b.getCurrentTitle(), "Hot");
    b.setTitleColorForState({r: 255, g: 0, b: 0}, HIGHLIGHTED);
    assertEq(JSON.stringify(b.getCurrentTitleColor()), JSON.stringify({r: 255, g: 0, b: 0}));
    assertEq(JSON.stringify(b.getTitleLabel().getColor()), JSON.stringify({r: 255, g: 0, b: 0}));
    b.setHighlighted(0);
    b.setSelected(1);
    assertEq(b.isSelected() && !b.isHighlighted(), true);
});

test("getters return the engine's objects as their own classes, null where none", function () {
    var b = cc.ControlButton.create("Go", "Arial", 12);
    var label = b.getTitleLabel();
    assert(label instanceof cc.Label, "a label returned as a node is a cc.Label");
    assert(b.getTitleLabelForState(NORMAL) === label, "the same object again");
    assert(b.getBackgroundSprite() instanceof ccui.Scale9Sprite);
    var bare = cc.ControlButton.create(null, null);
    assertEq(bare.getTitleLabel(), null);
    assertEq(bare.getBackgroundSpriteForState(HIGHLIGHTED), null);
    var own = new cc.Sprite();
    var hot = new ccui.Scale9Sprite();
    bare.setBackgroundSpriteForState(hot, HIGHLIGHTED);
    bare.setTitleLabelForState(own, NORMAL);
    assert(bare.getBackgroundSpriteForState(HIGHLIGHTED) === hot);
    assert(bare.getTitleLabel() === own, "a sprite as label stays a cc.Sprite");
    bare.setBackgroundSpriteFrameForState(null, NORMAL);
    assertEq(bare.getBackgroundSprite(), null);
    // A new button knows no init: it has neither.
    var made = new cc.ControlButton();
    assertEq(made.getTitleLabel(), null);
    made.initWithTitleAndFontNameAndFontSize("Made", "Arial", 20);
    assertEq(made.getCurrentTitle(), "Made");
    assertEq(made.getTitleTTFSizeForState(NORMAL), 20);
});

test("the button's look: margins, preferred size, anchor, zoom", function () {
    var b = cc.ControlButton.create("Go", "Arial", 12);
    b.setMargins(10.7, 4);
    assertEq(b.getHorizontalOrigin(), 10);
    assertEq(b.getVerticalMargin(), 4);
    var fitted = b.getContentSize();
    assert(Math.abs(fitted.width - (b.getTitleLabel().getContentSize().width + 20)) < 1e-3, "fitted to the label");
    b.setPreferredSize({width: 100, height: 30});
    assertEq(b.doesAdjustBackgroundImage(), false);
    assertEq(JSON.stringify(b.getBackgroundSprite().getContentSize()), JSON.stringify({width: 100, height: 30}));
    b.setPreferredSize({width: 0, height: 0});
    assertEq(b.doesAdjustBackgroundImage(), true);
    b.setLabelAnchorPoint({x: 0, y: 1});
    assertEq(JSON.stringify(b.getTitleLabel().getAnchorPoint()), JSON.stringify({x: 0, y: 1}));
    b.setZoomOnTouchDown(false);
    b.setScaleRatio(1.5);
    assertEq(b.getZoomOnTouchDown(), false);
    assertEq(b.getScaleRatio(), 1.5);
    assertEq(b.isPushed(), false);
    assertEq(b.hasVisibleParents(), true);
    assertEq(b.isTouchInside(null), false);
    assertEq(JSON.stringify(b.getTouchLocation(null)), JSON.stringify({x: 0, y: 0}));
    b.needsLayout();
});

// --- control-event targets ---

// Target objects that note each call as "<tag>:<event>", with "!" where the
// sender is not the one they expect; `note` is their callback.
function recorder(tag) { return {tag: tag, heard: [], sender: null}; }
function note(sender, event) { this.heard.push(this.tag + (sender === this.sender ? "" : "!") + ":" + event); }
function heard(r) { var h = r.heard.join(); r.heard = []; return h; }

test("the same registration twice calls once per event", function () {
    var b = cc.ControlButton.create();
    var r = recorder("a"), other = recorder("b");
    r.sender = other.sender = b;
    b.addTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    forceGC();
    b.addTargetWithActionForControlEvents(r, note, "1");
    b.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "a:1");
    // Another target object is another registration.
    b.addTargetWithActionForControlEvents(other, note, TOUCH_DOWN);
    b.sendActionsForControlEvents(TOUCH_DOWN | DRAG_INSIDE);
    assertEq(heard(r) + "|" + heard(other), "a:1|b:1");
});

test("two masks make two targets; each removal by its exact mask removes its own", function () {
    var b = cc.ControlButton.create();
    var r = recorder("a");
    r.sender = b;
    b.addTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    b.addTargetWithActionForControlEvents(r, note, DRAG_INSIDE);
    forceGC();
    b.sendActionsForControlEvents(TOUCH_DOWN | DRAG_INSIDE);
    assertEq(heard(r), "a:1,a:2");
    // The union matches neither: both stay.
    assertEq(b.removeTargetWithActionForControlEvents(r, note, TOUCH_DOWN | DRAG_INSIDE), undefined);
    b.sendActionsForControlEvents(TOUCH_DOWN | DRAG_INSIDE);
    assertEq(heard(r), "a:1,a:2");
    b.removeTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    forceGC();
    b.sendActionsForControlEvents(TOUCH_DOWN | DRAG_INSIDE);
    assertEq(heard(r), "a:2");
    // Removed once, it is no longer there to remove.
    b.removeTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    b.removeTargetWithActionForControlEvents(r, note, 2.5);
    b.sendActionsForControlEvents(TOUCH_DOWN | DRAG_INSIDE);
    assertEq(heard(r), "");
    // No events, no registration: the control refuses it, and it goes.
    b.addTargetWithActionForControlEvents(r, note, 0);
    forceGC();
    b.sendActionsForControlEvents(-1);
    assertEq(heard(r), "");
    // Never added: nothing to remove, and no failure.
    assertEq(b.removeTargetWithActionForControlEvents({}, function () {}, 64), undefined);
    assertEq(b.removeTargetWithActionForControlEvents(null, note, 1), undefined);
});

test("a null target object: the callback runs, and removes by null", function () {
    var b = cc.ControlButton.create();
    var calls = [];
    var fn = function (sender, event) { calls.push((sender === b) + ":" + event); };
    b.addTargetWithActionForControlEvents(null, fn, DRAG_INSIDE);
    b.addTargetWithActionForControlEvents(null, fn, DRAG_INSIDE);
    forceGC();
    b.sendActionsForControlEvents(DRAG_INSIDE);
    assertEq(calls.join(), "true:2");
    b.removeTargetWithActionForControlEvents(null, fn, DRAG_INSIDE);
    b.sendActionsForControlEvents(DRAG_INSIDE);
    assertEq(calls.join(), "true:2");
});

test("a callback that throws is reported and the control goes on", function () {
    var b = cc.ControlButton.create();
    var r = recorder("after");
    r.sender = b;
    b.addTargetWithActionForControlEvents({}, function () { throw new Error("the callback threw"); }, TOUCH_DOWN);
    b.addTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    b.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "after:1");
    b.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "after:1");
});

test("a second control receives the same registration, and keeps it on removal from the first", function () {
    var first = cc.ControlButton.create(), second = cc.ControlButton.create();
    var r = recorder("a");
    first.addTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    second.addTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    forceGC();
    r.sender = second;
    second.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "a:1");
    first.removeTargetWithActionForControlEvents(r, note, TOUCH_DOWN);
    second.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "a:1");
    r.sender = first;
    first.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(heard(r), "");
});

test("a callback may remove its own registration and others while the control dispatches", function () {
    var b = cc.ControlButton.create();
    var calls = [];
    var second = function () { calls.push("second"); };
    var first = function () {
        calls.push("first");
        b.removeTargetWithActionForControlEvents(null, first, TOUCH_DOWN);
        b.removeTargetWithActionForControlEvents(null, second, TOUCH_DOWN);
        forceGC();
    };
    b.addTargetWithActionForControlEvents(null, first, TOUCH_DOWN);
    b.addTargetWithActionForControlEvents(null, second, TOUCH_DOWN);
    b.sendActionsForControlEvents(TOUCH_DOWN);
    b.sendActionsForControlEvents(TOUCH_DOWN);
    assertEq(calls.join(), "first");
});

button.release();
done();
