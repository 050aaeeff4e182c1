// gc-each-frame-too
// A failed conversion logs under the native's name, then its message:
// expect-stdout: Function: js_cocos2dx_extension_ControlHuePicker_create
// expect-stdout: js_cocos2dx_extension_ControlHuePicker_create : Error processing arguments
// A number as a file name is that number's text:
// expect-stdout: cocos2d: cannot load the image "8": not found
// The colour pickers, the potentiometer, the slider, the stepper and the
// switch: their natives, the counts and kinds of their arguments, the
// overloads their counts and conversions choose, and value changes reaching
// script targets.

var P = "js_cocos2dx_extension_";
var VALUE_CHANGED = 256;

function own(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && typeof proto[n] === "function";
    });
}

test("the natives of each class and their declared lengths", function () {
    // [class, natives on the prototype, "ctor" among them]
    [["ControlColourPicker", 9, true], ["ControlHuePicker", 10, false],
     ["ControlSaturationBrightnessPicker", 8, false], ["ControlPotentiometer", 19, true],
     ["ControlSlider", 21, true], ["ControlStepper", 21, true], ["ControlSwitch", 6, true]].forEach(function (c) {
        var proto = cc[c[0]].prototype;
        assertEq(own(proto).length, c[1], c[0]);
        assertEq(proto.hasOwnProperty("ctor"), c[2], c[0] + " ctor");
        assertEq(typeof cc[c[0]].create, "function", c[0] + ".create");
    });
    [[cc.ControlColourPicker, "create", 0], [cc.ControlHuePicker, "create", 2],
     [cc.ControlSaturationBrightnessPicker, "create", 2], [cc.ControlPotentiometer, "create", 3],
     [cc.ControlSlider, "create", 3], [cc.ControlStepper, "create", 2], [cc.ControlSwitch, "create", 4],
     [cc.ControlSlider.prototype, "initWithSprites", 3], [cc.ControlSwitch.prototype, "initWithMaskSprite", 4],
     [cc.ControlSwitch.prototype, "setOn", 1], [cc.ControlSwitch.prototype, "ctor", 0],
     [cc.ControlStepper.prototype, "setValueWithSendingEvent", 2],
     [cc.ControlPotentiometer.prototype, "angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint", 4],
    ].forEach(function (l) { assertEq(l[0][l[1]].length, l[2], l[1]); });
});

// Every method of the seven classes, with the kinds of its arguments:
// n number, b bool, p point, f file name, e event, s sprite, l label,
// t touch, P progress timer, N node, r any engine object, h hue picker,
// c saturation and brightness picker. "static" and "overloaded" rows get the
// short count message; an overloaded row's failed conversion gives it too.
var METHODS = [
    ["ControlColourPicker", "create", "", "static"],
    ["ControlColourPicker", "colourSliderValueChanged", "re"], ["ControlColourPicker", "hueSliderValueChanged", "re"],
    ["ControlColourPicker", "getBackground", ""], ["ControlColourPicker", "getHuePicker", ""],
    ["ControlColourPicker", "getcolourPicker", ""], ["ControlColourPicker", "setBackground", "s"],
    ["ControlColourPicker", "setHuePicker", "h"], ["ControlColourPicker", "setcolourPicker", "c"],
    ["ControlHuePicker", "create", "Np", "static"], ["ControlHuePicker", "initWithTargetAndPos", "Np"],
    ["ControlHuePicker", "getBackground", ""], ["ControlHuePicker", "getHue", ""],
    ["ControlHuePicker", "getHuePercentage", ""], ["ControlHuePicker", "getSlider", ""],
    ["ControlHuePicker", "getStartPos", ""], ["ControlHuePicker", "setBackground", "s"],
    ["ControlHuePicker", "setHue", "n"], ["ControlHuePicker", "setHuePercentage", "n"],
    ["ControlHuePicker", "setSlider", "s"],
    ["ControlSaturationBrightnessPicker", "create", "Np", "static"],
    ["ControlSaturationBrightnessPicker", "initWithTargetAndPos", "Np"],
    ["ControlSaturationBrightnessPicker", "getBackground", ""], ["ControlSaturationBrightnessPicker", "getBrightness", ""],
    ["ControlSaturationBrightnessPicker", "getOverlay", ""], ["ControlSaturationBrightnessPicker", "getSaturation", ""],
    ["ControlSaturationBrightnessPicker", "getShadow", ""], ["ControlSaturationBrightnessPicker", "getSlider", ""],
    ["ControlSaturationBrightnessPicker", "getStartPos", ""],
    ["ControlPotentiometer", "create", "fff", "static"],
    ["ControlPotentiometer", "angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint", "pppp"],
    ["ControlPotentiometer", "distanceBetweenPointAndPoint", "pp"], ["ControlPotentiometer", "getMaximumValue", ""],
    ["ControlPotentiometer", "getMinimumValue", ""], ["ControlPotentiometer", "getPreviousLocation", ""],
    ["ControlPotentiometer", "getProgressTimer", ""], ["ControlPotentiometer", "getThumbSprite", ""],
    ["ControlPotentiometer", "getValue", ""], ["ControlPotentiometer", "initWithTrackSprite_ProgressTimer_ThumbSprite", "sPs"],
    ["ControlPotentiometer", "potentiometerBegan", "p"], ["ControlPotentiometer", "potentiometerMoved", "p"],
    ["ControlPotentiometer", "potentiometerEnded", "p"], ["ControlPotentiometer", "setMaximumValue", "n"],
    ["ControlPotentiometer", "setMinimumValue", "n"], ["ControlPotentiometer", "setPreviousLocation", "p"],
    ["ControlPotentiometer", "setProgressTimer", "P"], ["ControlPotentiometer", "setThumbSprite", "s"],
    ["ControlPotentiometer", "setValue", "n"],
    ["ControlSlider", "create", "ssss", "overloaded"], ["ControlSlider", "initWithSprites", "ssss", "overloaded"],
    ["ControlSlider", "getBackgroundSprite", ""], ["ControlSlider", "getMaximumAllowedValue", ""],
    ["ControlSlider", "getMaximumValue", ""], ["ControlSlider", "getMinimumAllowedValue", ""],
    ["ControlSlider", "getMinimumValue", ""], ["ControlSlider", "getProgressSprite", ""],
    ["ControlSlider", "getSelectedThumbSprite", ""], ["ControlSlider", "getThumbSprite", ""],
    ["ControlSlider", "getValue", ""], ["ControlSlider", "locationFromTouch", "t"],
    ["ControlSlider", "setBackgroundSprite", "s"], ["ControlSlider", "setMaximumAllowedValue", "n"],
    ["ControlSlider", "setMaximumValue", "n"], ["ControlSlider", "setMinimumAllowedValue", "n"],
    ["ControlSlider", "setMinimumValue", "n"], ["ControlSlider", "setProgressSprite", "s"],
    ["ControlSlider", "setSelectedThumbSprite", "s"], ["ControlSlider", "setThumbSprite", "s"],
    ["ControlSlider", "setValue", "n"],
    ["ControlStepper", "create", "ss", "static"],
    ["ControlStepper", "getMinusLabel", ""], ["ControlStepper", "getMinusSprite", ""],
    ["ControlStepper", "getPlusLabel", ""], ["ControlStepper", "getPlusSprite", ""], ["ControlStepper", "getValue", ""],
    ["ControlStepper", "initWithMinusSpriteAndPlusSprite", "ss"], ["ControlStepper", "isContinuous", ""],
    ["ControlStepper", "setMaximumValue", "n"], ["ControlStepper", "setMinimumValue", "n"],
    ["ControlStepper", "setMinusLabel", "l"], ["ControlStepper", "setMinusSprite", "s"],
    ["ControlStepper", "setPlusLabel", "l"], ["ControlStepper", "setPlusSprite", "s"],
    ["ControlStepper", "setStepValue", "n"], ["ControlStepper", "setValue", "n"],
    ["ControlStepper", "setValueWithSendingEvent", "nb"], ["ControlStepper", "setWraps", "b"],
    ["ControlStepper", "startAutorepeat", ""], ["ControlStepper", "stopAutorepeat", ""],
    ["ControlStepper", "updateLayoutUsingTouchLocation", "p"],
    ["ControlSwitch", "create", "ssssll", "overloaded"], ["ControlSwitch", "hasMoved", ""],
    ["ControlSwitch", "initWithMaskSprite", "ssssll", "overloaded"], ["ControlSwitch", "isOn", ""],
    ["ControlSwitch", "locationFromTouch", "t"], ["ControlSwitch", "setOn", "bb", "overloaded"],
];

// A value of each kind that converts, and ones that do not: not an object
// (or NaN), a paired object of another class, an object without a native.
var GOOD = {n: 1.5, b: true, p: {x: 1, y: 2}, f: "track.png", e: VALUE_CHANGED, s: null, l: null, t: null,
            P: null, N: null, r: null, h: null, c: null};
function bad(kind) {
    var values = {n: ["x", NaN], p: [5, {x: 1, y: NaN}], f: [undefined, null, {}], e: ["x"],
                  s: [7, new cc.Node()], l: [7, new cc.Sprite()], t: [7, new cc.Node()], P: [7, new cc.Sprite()],
                  N: [7], r: [7], h: [7, new cc.ControlSlider()], c: [7, new cc.ControlHuePicker()]}[kind] || [];
    return values;
}
var OBJECT_KINDS = "slPtNrhc";

test("every method: its count message, its argument messages, and a call that converts", function () {
    METHODS.forEach(function (m) {
        var cls = cc[m[0]], name = m[1], kinds = m[2], form = m[3] || "";
        var native = P + m[0] + "_" + name;
        var isStatic = name === "create";
        var self = isStatic ? cls : new cls();
        var fn = isStatic ? cls[name] : cls.prototype[name];
        var call = function (args) { return fn.apply(self, args); };
        var good = kinds.split("").map(function (k) { return GOOD[k]; });
        var label = m[0] + "." + name;
        // One more argument than the most it takes.
        var tooMany = good.concat([1]);
        assertThrows(function () { call(tooMany); },
                     native + " : wrong number of arguments" +
                     (isStatic || form ? "" : ": " + tooMany.length + ", was expecting " + good.length), label);
        var argMessage = native + (form === "overloaded" ? " : wrong number of arguments" : " : Error processing arguments");
        var converting = kinds.search(/[^b]/);
        if (converting >= 0) {
            bad(kinds[converting]).forEach(function (value) {
                var args = good.slice();
                args[converting] = value;
                assertThrows(function () { call(args); }, argMessage, label + " with " + String(value));
            });
            if (OBJECT_KINDS.indexOf(kinds[converting]) >= 0) {
                var args = good.slice();
                args[converting] = {};
                assertThrows(function () { call(args); }, "Invalid Native Object", label + " with a plain object");
            }
        }
        // Nulls and numbers that convert, on a control that knows no init:
        // no failure (the file names are real; a switch's labels go too).
        call(form === "overloaded" && m[0] === "ControlSwitch" && name !== "setOn" ? good.slice(0, 4) :
             form === "overloaded" && name !== "setOn" ? good.slice(0, 3) : good);
        forceGC();
    });
});

var sprite = function () { return new cc.Sprite(); };

test("the slider's create: sprites first with three, file names first with four", function () {
    var bg = sprite(), progress = sprite(), thumb = sprite(), selected = sprite();
    // [arguments, what the new slider holds]
    var CASES = [
        [[bg, progress, thumb], function (s) {
            // The three-sprite form makes a selected thumb of its own.
            return s.getBackgroundSprite() === bg && s.getThumbSprite() === thumb &&
                   s.getSelectedThumbSprite() instanceof cc.Sprite && s.getSelectedThumbSprite() !== thumb;
        }],
        [["track.png", "track.png", "thumb.png"], function (s) {
            return s.getBackgroundSprite() instanceof cc.Sprite &&
                   s.getContentSize().width === 8 && s.getThumbSprite().getContentSize().width === 40;
        }],
        [[null, null, null, null], function (s) { return s.getBackgroundSprite() === null && s.getSelectedThumbSprite() === null; }],
        [["track.png", "track.png", "thumb.png", "thumb.png"], function (s) {
            return s.getSelectedThumbSprite().getContentSize().width === 40;
        }],
        [[bg, progress, thumb, selected], function (s) { return s.getSelectedThumbSprite() === selected; }],
        [[null, progress, null], function (s) { return s.getProgressSprite() === progress && s.getThumbSprite() === null; }],
    ];
    CASES.forEach(function (c) {
        var s = cc.ControlSlider.create.apply(null, c[0]);
        forceGC();
        assert(s instanceof cc.ControlSlider, JSON.stringify(c[0]));
        assert(c[1](s), "create(" + c[0].map(String).join() + ")");
    });
    // [arguments, message]
    var WRONG = "js_cocos2dx_extension_ControlSlider_create : wrong number of arguments";
    [[[bg, progress, "thumb.png"], WRONG], [[bg, progress, 5], WRONG], [["a", "b"], WRONG],
     [["track.png", "track.png", "thumb.png", true], WRONG], [[bg, new cc.Node(), thumb], WRONG],
     [[null, null, null, null, null], WRONG], [[{}, "track.png", "thumb.png"], "Invalid Native Object"],
     [[bg, progress, thumb, {}], "Invalid Native Object"]].forEach(function (c) {
        assertThrows(function () { cc.ControlSlider.create.apply(null, c[0]); }, c[1], c[0].map(String).join());
    });
    // A file that gives no image gives no slider.
    assertEq(cc.ControlSlider.create("track.png", "none.png", "thumb.png"), null);
});

test("the slider's initWithSprites by count", function () {
    var s = new cc.ControlSlider();
    var thumb = sprite(), selected = sprite();
    assertEq(s.initWithSprites(sprite(), sprite(), thumb), true);
    assert(s.getSelectedThumbSprite() !== null && s.getSelectedThumbSprite() !== thumb, "three: a selected thumb made");
    assertEq(s.initWithSprites(null, null, thumb, selected), true);
    assert(s.getSelectedThumbSprite() === selected, "four: the selected thumb given");
    var WRONG = "js_cocos2dx_extension_ControlSlider_initWithSprites : wrong number of arguments";
    [[[], WRONG], [[null, null], WRONG], [[null, null, null, null, null], WRONG], [[null, 3, null], WRONG],
     [[null, null, null, new cc.Label()], WRONG], [[null, {}, null], "Invalid Native Object"]].forEach(function (c) {
        assertThrows(function () { s.initWithSprites.apply(s, c[0]); }, c[1], c[0].map(String).join());
    });
    assert(s.getSelectedThumbSprite() === selected, "a failed call changes nothing");
});

test("the switch's create, initWithMaskSprite and setOn by count", function () {
    var parts = [sprite(), sprite(), sprite(), sprite()];
    var on = new cc.Label(), off = new cc.Label();
    var four = cc.ControlSwitch.create.apply(null, parts);
    assert(four instanceof cc.ControlSwitch && four.isOn() === false, "four sprites");
    var six = cc.ControlSwitch.create(parts[0], parts[1], parts[2], parts[3], null, null);
    assert(six instanceof cc.ControlSwitch, "six with null labels");
    var labelled = new cc.ControlSwitch();
    assertEq(labelled.initWithMaskSprite(sprite(), sprite(), sprite(), sprite(), on, off), true);
    assertEq(labelled.initWithMaskSprite(null, null, null, null), true);
    // [function, arguments]; each raises its short count message.
    [["create", []], ["create", [null, null, null]], ["create", parts.concat([null])],
     ["create", [parts[0], 5, parts[2], parts[3]]], ["create", parts.concat([on, 7])],
     ["create", parts.concat([on, sprite()])], ["create", [on, parts[1], parts[2], parts[3]]],
     ["initWithMaskSprite", [null, null, null, 5]], ["initWithMaskSprite", parts.concat([null, null, null])],
     ["initWithMaskSprite", [null, null, null, null, null]],
     ["setOn", []], ["setOn", [true, true, true]]].forEach(function (c) {
        var isStatic = c[0] === "create";
        assertThrows(function () { (isStatic ? cc.ControlSwitch : four)[c[0]].apply(four, c[1]); },
                     P + "ControlSwitch_" + c[0] + " : wrong number of arguments", c[0] + "(" + c[1].map(String).join() + ")");
    });
    assertThrows(function () { cc.ControlSwitch.create(parts[0], {}, null, null); }, "Invalid Native Object");
    four.setOn(1);
    assertEq(four.isOn(), true);
    four.setOn("", true);
    assertEq(four.isOn(), false);
    assertEq(four.hasMoved(), false);
});

test("the potentiometer's create takes a number's text as a file name", function () {
    var p = cc.ControlPotentiometer.create("track.png", 7, "thumb.png");
    assert(p instanceof cc.ControlPotentiometer, "made from the file named 7");
    assert(p.getProgressTimer() instanceof cc.ProgressTimer);
    assert(p.getThumbSprite() instanceof cc.Sprite);
    assertEq(cc.ControlPotentiometer.create("track.png", 8, "thumb.png"), null);
    assertThrows(function () { cc.ControlPotentiometer.create("track.png", true, "thumb.png"); },
                 P + "ControlPotentiometer_create : Error processing arguments");
    // Floats: the value stays within the limits as the control keeps it.
    p.setMaximumValue(10);
    p.setValue(2.5);
    assertEq(p.getValue(), 2.5);
    assertEq(p.getProgressTimer().getPercentage(), 25);
    p.setValue(12);
    assertEq(p.getValue(), 10);
    assertThrows(function () { p.setValue("much"); }, P + "ControlPotentiometer_setValue : Error processing arguments");
    assertEq(p.getValue(), 10);
    assertEq(p.distanceBetweenPointAndPoint({x: 0, y: 0}, {x: 3, y: 4}), 5);
    assertEq(p.angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
        {x: 0, y: 0}, {x: 1, y: 0}, {x: 0, y: 0}, {x: 0, y: 1}), 90);
});

test("the stepper keeps its doubles", function () {
    var s = cc.ControlStepper.create(sprite(), null);
    s.setValue(0.1);
    assertEq(s.getValue(), 0.1);
    s.setStepValue(0.1);
    s.setMaximumValue(0.30000000000000004);
    s.setValueWithSendingEvent(0.1 + 0.2, false);
    assertEq(s.getValue(), 0.1 + 0.2);
    assertEq(s.isContinuous(), true);
    assert(s.getMinusSprite() instanceof cc.Sprite && s.getPlusSprite() === null);
    assert(s.getMinusLabel() instanceof cc.Label, "a label of its own");
    assertEq(s.getMinusLabel().getString() + s.getPlusLabel().getString(), "-+");
    assertThrows(function () { s.setValueWithSendingEvent(1); },
                 P + "ControlStepper_setValueWithSendingEvent : wrong number of arguments: 1, was expecting 2");
    assertThrows(function () { cc.ControlStepper.create({}, null); }, "Invalid Native Object");
    assertThrows(function () { cc.ControlStepper.create(5, null); }, P + "ControlStepper_create : Error processing arguments");
    assertThrows(function () { cc.ControlStepper.create(null); }, P + "ControlStepper_create : wrong number of arguments");
});

test("the pickers: create with a target and a place, and the colour picker's parts", function () {
    assertThrows(function () { cc.ControlHuePicker.create(new cc.Node(), {x: 10, y: NaN}); },
                 P + "ControlHuePicker_create : Error processing arguments");
    var sb = cc.ControlSaturationBrightnessPicker.create(null, {x: 3, y: 4});
    assert(sb instanceof cc.ControlSaturationBrightnessPicker);
    assertEq(JSON.stringify(sb.getStartPos()), JSON.stringify({x: 3, y: 4}));
    assertEq(sb.getParent(), null);
    var holder = new cc.Node();
    var hue = cc.ControlHuePicker.create(holder, {x: 5, y: 6});
    assert(hue.getParent() === holder, "a child of its target");
    assert(hue.getSlider() instanceof cc.Sprite && hue.getBackground() instanceof cc.Sprite);
    hue.setHue(90);
    assertEq(hue.getHuePercentage(), 0.25);
    hue.setHuePercentage(2);
    assertEq(hue.getHue(), 360);

    var picker = cc.ControlColourPicker.create();
    var huePart = picker.getHuePicker();
    assert(huePart instanceof cc.ControlHuePicker, "the hue picker");
    forceGC();
    assert(picker.getHuePicker() === huePart, "the same object again");
    assert(picker.getcolourPicker() instanceof cc.ControlSaturationBrightnessPicker, "the square");
    assert(picker.getBackground() instanceof cc.Sprite);
    // Red at first; a hue of 120 from the ring makes it green.
    assertEq(JSON.stringify(picker.getColor()), JSON.stringify({r: 255, g: 0, b: 0}));
    huePart.setHue(120);
    picker.hueSliderValueChanged(huePart, VALUE_CHANGED);
    assertEq(JSON.stringify(picker.getColor()), JSON.stringify({r: 0, g: 255, b: 0}));
    // Any paired object is a sender.
    picker.colourSliderValueChanged(new cc.Node(), 0);
    assertEq(JSON.stringify(picker.getColor()), JSON.stringify({r: 0, g: 255, b: 0}));
    picker.setHuePicker(null);
    assertEq(picker.getHuePicker(), null);
    picker.hueSliderValueChanged(null, VALUE_CHANGED);
});

test("value changes reach script targets", function () {
    var heard = [];
    var listen = function (control, tag) {
        var target = {};
        control.addTargetWithActionForControlEvents(target, function (sender, event) {
            heard.push(tag + (this === target && sender === control ? "" : "!") + ":" + event);
        }, VALUE_CHANGED);
        return control;
    };
    var slider = listen(cc.ControlSlider.create(sprite(), sprite(), sprite()), "slider");
    var dial = listen(new cc.ControlPotentiometer(), "dial");
    var stepper = listen(cc.ControlStepper.create(sprite(), sprite()), "stepper");
    var sw = listen(cc.ControlSwitch.create(sprite(), sprite(), sprite(), sprite()), "switch");
    var picker = listen(cc.ControlColourPicker.create(), "picker");
    forceGC();
    // [call, heard]
    [[function () { slider.setValue(0.5); }, "slider:256"],
     [function () { dial.setValue(0.5); }, "dial:256"],
     [function () { stepper.setValue(3); }, "stepper:256"],
     [function () { stepper.setValueWithSendingEvent(4, true); }, "stepper:256"],
     [function () { stepper.setValueWithSendingEvent(5, false); }, ""],
     [function () { sw.setOn(true); }, "switch:256"],
     [function () { sw.setOn(false, false); }, "switch:256"],
     [function () { picker.colourSliderValueChanged(null, VALUE_CHANGED); }, "picker:256"],
     // A hue picker's own setter tells no one.
     [function () { picker.getHuePicker().setHue(30); }, ""],
    ].forEach(function (c) {
        c[0]();
        forceGC();
        assertEq(heard.join(), c[1], String(c[0]));
        heard = [];
    });
    assertEq(stepper.getValue(), 5);
});

done();
