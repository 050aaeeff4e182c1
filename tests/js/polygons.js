// jsb.PolygonInfo, jsb.AutoPolygon and the sprite natives that take a
// polygon. square.png is 32 x 32: an opaque 16 x 16 square at (8, 8) in a
// transparent field.

function rectText(r) { return [r.x, r.y, r.width, r.height].join(); }
function rect(x, y, w, h) { return {x: x, y: y, width: w, height: h}; }
function near(actual, expected, what) {
    assert(Math.abs(actual - expected) < 1e-3, what + ": expected about " + expected + ", got " + actual);
}

test("the classes, their namespaces, parents and attributes", function () {
    assertEq(typeof jsb.PolygonInfo, "function");
    assertEq(typeof jsb.AutoPolygon, "function");
    assertEq(Object.getPrototypeOf(jsb.PolygonInfo.prototype), Object.prototype);
    assertEq(Object.getPrototypeOf(jsb.AutoPolygon.prototype), Object.prototype);
    assertEq(jsb.PolygonInfo.extend, undefined);
    assertEq(jsb.AutoPolygon.prototype.generatePolygon, undefined);
    [["getArea", 0], ["getTriaglesCount", 0], ["getVertCount", 0]].forEach(function (m) {
        var d = Object.getOwnPropertyDescriptor(jsb.PolygonInfo.prototype, m[0]);
        assert(d && d.enumerable && !d.configurable, m[0] + " is enumerable and permanent");
        assertEq(d.value.length, m[1], m[0] + " length");
    });
    ["__nativeObj", "rect", "filename"].forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(jsb.PolygonInfo.prototype, name);
        assert(d && d.get && d.enumerable && !d.configurable, name + " is an enumerable, permanent accessor");
        assertEq(!!d.set, name !== "__nativeObj", name + " setter");
    });
    var g = Object.getOwnPropertyDescriptor(jsb.AutoPolygon, "generatePolygon");
    assert(g.enumerable && !g.configurable, "generatePolygon is enumerable and permanent");
    assertEq(g.value.length, 1);
    ["initWithPolygon", "setPolygonInfo"].forEach(function (name) {
        assertEq(cc.Sprite.prototype[name].length, 1, name);
    });
    assertEq(new jsb.PolygonInfo().__nativeObj, true);
    assertEq(new jsb.AutoPolygon("square.png").__nativeObj, true);
});

test("a new polygon information is empty; rect and filename keep what converts", function () {
    var info = new jsb.PolygonInfo(1, "ignored", {});
    assertEq(rectText(info.rect), "0,0,0,0");
    assertEq(info.filename, "");
    assertEq(info.getArea(), 0);
    assertEq(info.getTriaglesCount(), 0);
    assertEq(info.getVertCount(), 0);

    info.rect = rect(1, 2, 3, 4);
    assertEq(rectText(info.rect), "1,2,3,4");
    [["x", "a string"], [null, "null"], [undefined, "undefined"], [7, "a number"]].forEach(function (c) {
        info.rect = c[0];
        assertEq(rectText(info.rect), "1,2,3,4", c[1] + " leaves the rectangle");
    });
    info.filename = "a.png";
    info.filename = 5;
    assertEq(info.filename, "5");
    [[null, "null"], [{}, "an object"], [true, "a boolean"]].forEach(function (c) {
        info.filename = c[0];
        assertEq(info.filename, "5", c[1] + " leaves the file name");
    });
    // What a value's getter throws is the script's own.
    assertThrows(function () { info.rect = {get x() { throw new Error("from x"); }}; }, "from x");
    assertEq(rectText(info.rect), "1,2,3,4");
});

test("the accessors and methods fail without a native object", function () {
    var proto = jsb.PolygonInfo.prototype;
    function get(name) { return function () { return proto[name]; }; }
    function set(name) { return function () { proto[name] = 1; }; }
    function call(name) { return function () { proto[name](); }; }
    [
        [get("rect"), "js_get_PolygonInfo_rect : Invalid native object."],
        [get("filename"), "js_get_PolygonInfo_filename : Invalid native object."],
        [set("rect"), "js_set_PolygonInfo_rect : Invalid native object."],
        [set("filename"), "js_set_PolygonInfo_filename : Invalid native object."],
        [call("getArea"), "js_cocos2dx_PolygonInfo_getArea : Invalid Native Object"],
        [call("getTriaglesCount"), "js_cocos2dx_PolygonInfo_getTriaglesCount : Invalid Native Object"],
        [call("getVertCount"), "js_cocos2dx_PolygonInfo_getVertCount : Invalid Native Object"],
        [function () { proto.getArea.call(new cc.Node()); }, "js_cocos2dx_PolygonInfo_getArea : Invalid Native Object"],
        [function () { Object.getOwnPropertyDescriptor(proto, "rect").get.call(new jsb.AutoPolygon("square.png")); },
         "js_get_PolygonInfo_rect : Invalid native object."],
    ].forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
    var info = new jsb.PolygonInfo();
    [["getArea", 1], ["getTriaglesCount", 2], ["getVertCount", 3]].forEach(function (c) {
        var args = [1, 2, 3].slice(0, c[1]);
        var message = "js_cocos2dx_PolygonInfo_" + c[0] + " : wrong number of arguments: " + c[1] + ", was expecting 0";
        assertThrows(function () { info[c[0]].apply(info, args); }, message, message);
    });
});

test("_ctor receives the constructor's arguments", function () {
    var seen = [];
    jsb.PolygonInfo.prototype._ctor = function () { seen.push(["info", this].concat([].slice.call(arguments))); };
    jsb.AutoPolygon.prototype._ctor = function () { seen.push(["auto", this].concat([].slice.call(arguments))); };
    try {
        var info = new jsb.PolygonInfo(1, "two");
        var auto = new jsb.AutoPolygon("square.png", 3);
        assertEq(seen.length, 2);
        assertEq(seen[0][1], info);
        assertEq(seen[0].slice(2).join(), "1,two");
        assertEq(seen[1][1], auto);
        assertEq(seen[1].slice(2).join(), "square.png,3");
        jsb.PolygonInfo.prototype._ctor = function () { throw new Error("from _ctor"); };
        assertThrows(function () { new jsb.PolygonInfo(); }, "from _ctor");
    } finally {
        delete jsb.PolygonInfo.prototype._ctor;
        delete jsb.AutoPolygon.prototype._ctor;
    }
});

test("new jsb.AutoPolygon needs a file name", function () {
    var message = "js_cocos2dx_AutoPolygon_constructor : Error processing arguments";
    [[], [null], [{}]].forEach(function (args) {
        assertThrows(function () { Reflect.construct(jsb.AutoPolygon, args); }, message, args.length + " arguments");
    });
    assert(new jsb.AutoPolygon(12) instanceof jsb.AutoPolygon, "a number is a file name");
    assert(new jsb.AutoPolygon("no-such.png") instanceof jsb.AutoPolygon, "a missing image is no failure");
});

test("generatePolygon with one to four arguments, and the failures", function () {
    var gen = jsb.AutoPolygon.generatePolygon;
    // The square, whatever the tolerance: its outline has four corners.
    [
        [["square.png"], "0,0,32,32"],
        [["square.png", rect(0, 0, 0, 0)], "0,0,32,32"],
        [["square.png", rect(4, 4, 24, 24)], "4,4,24,24"],
        [["square.png", rect(0, 0, 32, 32), 0], "0,0,32,32"],
        [["square.png", rect(0, 0, 32, 32), 10, 0.5], "0,0,32,32"],
        [["square.png", rect(0, 0, 32, 32), "2", "0.9"], "0,0,32,32"],
    ].forEach(function (c) {
        var what = JSON.stringify(c[0]);
        var info = gen.apply(null, c[0]);
        assert(info instanceof jsb.PolygonInfo, what);
        assertEq(info.filename, "square.png", what);
        assertEq(rectText(info.rect), c[1], what);
        near(info.getArea(), 256, what + " area");
        assertEq(info.getTriaglesCount(), 2, what);
        assertEq(info.getVertCount(), 4, what);
    });
    // No pixel above the threshold, or none in the rectangle: no triangles.
    [
        ["square.png", rect(0, 0, 32, 32), 2, 1],
        ["square.png", rect(0, 0, 8, 8)],
        ["square.png", rect(100, 100, 8, 8)],
        ["no-such.png"],
    ].forEach(function (args) {
        var info = gen.apply(null, args);
        assertEq(info.getTriaglesCount(), 0, JSON.stringify(args));
        assertEq(info.getArea(), 0, JSON.stringify(args));
    });
    var counts = "js_cocos2dx_AutoPolygon_generatePolygon : wrong number of arguments";
    var args = "js_cocos2dx_AutoPolygon_generatePolygon : Error processing arguments";
    [
        [[], counts],
        [["square.png", rect(0, 0, 0, 0), 2, 0.05, 5], counts],
        [[null], args],
        [["square.png", "x"], args],
        [["square.png", rect(0, 0, 0, 0), NaN], args],
        [["square.png", rect(0, 0, 0, 0), 2, NaN], args],
        [["square.png", rect(0, 0, 0, 0), "two"], args],
    ].forEach(function (c) {
        assertThrows(function () { gen.apply(null, c[0]); }, c[1], c[0].length + " arguments: " + c[1]);
    });
});

test("each result is an object of its own", function () {
    var a = jsb.AutoPolygon.generatePolygon("square.png");
    var b = jsb.AutoPolygon.generatePolygon("square.png");
    assert(a !== b);
    a.filename = "changed";
    assertEq(b.filename, "square.png");
    garbageCollect();
    assertEq(a.filename, "changed");
    assertEq(b.getTriaglesCount(), 2);
});

test("a sprite initialised with a polygon takes its image and rectangle", function () {
    var info = jsb.AutoPolygon.generatePolygon("square.png", rect(4, 4, 24, 24));
    var sprite = new cc.Sprite();
    assertEq(sprite.initWithPolygon(info), true);
    assert(sprite.getTexture() instanceof cc.Texture2D);
    assertEq(rectText(sprite.getTextureRect()), "4,4,24,24");
    assertEq(sprite.getContentSize().width, 24);
    assertEq(sprite.setPolygonInfo(new jsb.PolygonInfo()), undefined);

    var missing = new jsb.PolygonInfo();
    missing.filename = "no-such.png";
    assertEq(new cc.Sprite().initWithPolygon(missing), false);
});

test("the sprite natives take one polygon information object", function () {
    var sprite = new cc.Sprite();
    ["initWithPolygon", "setPolygonInfo"].forEach(function (name) {
        var native = "js_cocos2dx_Sprite_" + name;
        [
            [function () { sprite[name](); }, native + " : wrong number of arguments: 0, was expecting 1"],
            [function () { sprite[name](new jsb.PolygonInfo(), 2); }, native + " : wrong number of arguments: 2, was expecting 1"],
            [function () { sprite[name](null); }, native + " : Error processing arguments"],
            [function () { sprite[name](5); }, native + " : Error processing arguments"],
            [function () { sprite[name]({}); }, "Invalid Native Object"],
            [function () { sprite[name](new jsb.AutoPolygon("square.png")); }, native + " : Error processing arguments"],
            [function () { cc.Sprite.prototype[name].call({}, new jsb.PolygonInfo()); }, native + " : Invalid Native Object"],
        ].forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
    });
});

done();
