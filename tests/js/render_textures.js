// cc.RenderTexture: its table, its edge cases and saveToFile in every form.
// saveToFile reads the texture's pixels back, offscreen as in a window:
// reads-pixels
// A callback that is no function is wrapped all the same and fails when the
// engine calls it:
// expect-stderr: is not a function

var RGBA8888 = 2, RGB888 = 3, PVRTC4 = 10;
var GL_DEPTH24_STENCIL8 = 0x88F0;
var dir = cc.FileUtils.getInstance().getWritablePath();

function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (n) {
        return typeof holder[n] === "function" && n !== "constructor" && n !== "extend";
    });
}

function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}

// The image a file decodes to, or null.
function decoded(path) {
    var image = new cc.Image();
    return image.initWithImageFile(path) ? image : null;
}

test("the class: parent, extend, methods in table order and declared lengths", function () {
    assert(new cc.RenderTexture() instanceof cc.Node);
    assertEq(cc.RenderTexture.extend, cc.Class.extend);
    assertEq(ownFunctions(cc.RenderTexture.prototype).join(), [
        "setVirtualViewport", "clearStencil", "getClearDepth", "getClearStencil", "end", "setClearStencil",
        "setSprite", "getSprite", "isAutoDraw", "setKeepMatrix", "setClearFlags", "begin", "setAutoDraw",
        "setClearColor", "endToLua", "beginWithClear", "clearDepth", "getClearColor", "clear", "getClearFlags",
        "newImage", "setClearDepth", "initWithWidthAndHeight", "ctor", "saveToFile"].join());
    assertEq(ownFunctions(cc.RenderTexture).join(), "create");
    // [name, length]
    [["beginWithClear", 4], ["clear", 4], ["newImage", 0], ["initWithWidthAndHeight", 3], ["setVirtualViewport", 3],
     ["saveToFile", 4], ["ctor", 0]].forEach(function (r) {
        assertEq(cc.RenderTexture.prototype[r[0]].length, r[1], r[0]);
    });
    assertEq(cc.RenderTexture.create.length, 2);
});

test("create and initWithWidthAndHeight by count; what the stand-in does not make gives null or false", function () {
    var made = [
        cc.RenderTexture.create(8, 4), cc.RenderTexture.create(8, 4, RGB888),
        cc.RenderTexture.create(8, 4, RGBA8888, GL_DEPTH24_STENCIL8), cc.RenderTexture.create("8", 4.9),
    ];
    made.forEach(function (rt, i) {
        assert(rt instanceof cc.RenderTexture, "made " + i);
        assert(rt.getSprite() instanceof cc.Sprite, "a sprite shows it " + i);
        assertEq(rt.getSprite().getTexture().getPixelsWide(), 8, "width " + i);
        assertEq(rt.getSprite().getTexture().getPixelsHigh(), 4, "height " + i);
    });
    // [arguments, what create gives]
    [[[0, 4], null], [[8, -1], null], [[100000, 4], null], [[8, 4, PVRTC4], null], [[8, 4, RGBA8888, 1234], null]]
        .forEach(function (c) { assertEq(cc.RenderTexture.create.apply(null, c[0]), c[1], c[0].join()); });
    var rt = new cc.RenderTexture();
    assertEq(rt.getSprite(), null, "no sprite before init");
    assertEq(rt.initWithWidthAndHeight(2, 2, RGBA8888), true);
    assertEq(rt.initWithWidthAndHeight(2, 2, PVRTC4, 0), false);
    assertEq(rt.getSprite().getTexture().getPixelsWide(), 2, "a refused init changes nothing");
    expectMessages([
        [function () { cc.RenderTexture.create(8); }, "js_cocos2dx_RenderTexture_create : wrong number of arguments"],
        [function () { cc.RenderTexture.create(8, 4, "x"); },
         "js_cocos2dx_RenderTexture_create : wrong number of arguments"],
        [function () { cc.RenderTexture.create(8, 4, 2, 0, 0); },
         "js_cocos2dx_RenderTexture_create : wrong number of arguments"],
        [function () { rt.initWithWidthAndHeight(8, 4); },
         "js_cocos2dx_RenderTexture_initWithWidthAndHeight : wrong number of arguments"],
    ]);
});

test("clearing, counts and NaN", function () {
    var rt = cc.RenderTexture.create(4, 4);
    rt.beginWithClear(1, 0, 0, 1);
    rt.end();
    rt.beginWithClear(0, 1, 0, 1, 0.5);
    rt.end();
    rt.beginWithClear(0, 0, 1, 1, 0.5, 3);
    rt.endToLua();
    rt.clear(0.5, 0.5, 0.5, 1);
    rt.clearDepth(1);
    rt.clearStencil(0);
    rt.begin();
    rt.end();
    rt.end();  // one too many changes nothing
    expectMessages([
        [function () { rt.beginWithClear(1, 0, 0); },
         "js_cocos2dx_RenderTexture_beginWithClear : wrong number of arguments"],
        [function () { rt.beginWithClear(1, NaN, 0, 1); },
         "js_cocos2dx_RenderTexture_beginWithClear : wrong number of arguments"],
        [function () { rt.beginWithClear(1, 0, 0, 1, 1, 0, 0); },
         "js_cocos2dx_RenderTexture_beginWithClear : wrong number of arguments"],
        [function () { rt.clear(1, 0, NaN, 1); }, "js_cocos2dx_RenderTexture_clear : Error processing arguments"],
        [function () { rt.clear(1, 0, 0); },
         "js_cocos2dx_RenderTexture_clear : wrong number of arguments: 3, was expecting 4"],
        [function () { rt.clearDepth(NaN); }, "js_cocos2dx_RenderTexture_clearDepth : Error processing arguments"],
        [function () { rt.begin(1); }, "js_cocos2dx_RenderTexture_begin : wrong number of arguments: 1, was expecting 0"],
    ]);
});

test("newImage: 0 or 1 argument, any value as the flag", function () {
    var rt = cc.RenderTexture.create(3, 2);
    [[], [true], [false], [0], ["x"], [undefined], [{}]].forEach(function (args) {
        var image = rt.newImage.apply(rt, args);
        assert(image instanceof cc.Image, args.length + " argument(s)");
        assertEq(image.getWidth() + "x" + image.getHeight(), "3x2");
        assertEq(image.hasAlpha(), true);
    });
    assertThrows(function () { rt.newImage(true, 1); },
                 "js_cocos2dx_RenderTexture_newImage : wrong number of arguments: 2, was expecting 0");
    assertEq(new cc.RenderTexture().newImage(), null, "nothing to read before init");
});

test("stored state reads back", function () {
    var rt = cc.RenderTexture.create(4, 4);
    rt.setClearDepth(0.1);
    assertEq(rt.getClearDepth(), Math.fround(0.1), "the nearest float");
    assert(rt.getClearDepth() !== 0.1, "not the double");
    rt.setClearStencil(7);
    assertEq(rt.getClearStencil(), 7);
    rt.setClearFlags(0x4100);
    assertEq(rt.getClearFlags(), 0x4100);
    rt.setClearFlags(-1);
    assertEq(rt.getClearFlags(), 4294967295, "uint32");
    rt.setClearColor({r: 255, g: 51, b: 0, a: 255});
    var c = rt.getClearColor();
    assertEq([c.r, c.g, c.b, c.a].join(), "255,51,0,255");
    assertEq(rt.isAutoDraw(), false);
    rt.setAutoDraw(1);
    assertEq(rt.isAutoDraw(), true);
    rt.setKeepMatrix(true);
    rt.setVirtualViewport({x: 1, y: 2}, {x: 0, y: 0, width: 4, height: 4}, {x: 0, y: 0, width: 8, height: 8});
    var sprite = rt.getSprite();
    rt.setSprite(null);
    assertEq(rt.getSprite(), null, "setSprite(null) leaves none");
    rt.setSprite(sprite);
    assertEq(rt.getSprite(), sprite);
    expectMessages([
        [function () { rt.setSprite(new cc.Node()); }, "js_cocos2dx_RenderTexture_setSprite : Error processing arguments"],
        [function () { rt.setSprite({}); }, "Invalid Native Object"],
        [function () { rt.setVirtualViewport({x: 1}, {}, {}); },
         "js_cocos2dx_RenderTexture_setVirtualViewport : Error processing arguments"],
    ]);
});

// saveToFile: the forms by count and by whether the second argument reads as
// an int32 format (0 JPEG, 1 PNG).
var saver = cc.RenderTexture.create(6, 5);
saver.retain();
saver.clear(1, 0, 0, 1);
var calls = [];
var savedIn;
function noted(tag) {
    return function (rt, path) { calls.push({tag: tag, rt: rt, path: path, self: this, frame: cc.director.getTotalFrames()}); };
}
var notCalled = noted("never");

function saveInEveryForm() {
    savedIn = cc.director.getTotalFrames();
    test("saveToFile: every form", testSaving);
}

function testSaving() {
    // [arguments, result, file written, its type, alpha kept]
    var rows = [
        [["one.png"], true, "one.png", 1, true],
        [["format1.png", 1], true, "format1.png", 1, true],
        [["format0.png", 0], true, "format0.png", 0, false],
        [["flag.png", "x"], true, "flag.png", 1, true],
        [["noalpha.png", NaN], true, "noalpha.png", 1, false],
        [["false.png", false], true, "false.png", 0, false],
        [["formatflag.png", true, notCalled], true, "formatflag.png", 1, true],
        [["callback.png", undefined, noted("flag form")], true, "callback.png", 1, false],
        [["four.png", 0, true, noted("format form")], true, "four.png", 0, false],
        [["four.jpg", 1, false, noted("format 1 in a .jpg")], true, "four.jpg", 1, false],
        [["nocall.png", undefined, 5], true, "nocall.png", 1, false],
        [["one.bmp"], false, null],
        [["format2.png", 2], false, null],
        [["../escape.png"], false, null],
    ];
    rows.forEach(function (r) {
        var what = JSON.stringify(r[0].map(function (a) { return typeof a === "function" ? "f" : a; }));
        assertEq(saver.saveToFile.apply(saver, r[0]), r[1], what);
        if (!r[2]) return;
        var image = decoded(dir + r[2]);
        assert(image, what + ": written");
        assertEq(image.getWidth() + "x" + image.getHeight(), "6x5", what);
        assertEq(image.getFileType(), r[3], what + ": type");
        assertEq(image.hasAlpha(), r[4], what + ": alpha");
    });
    expectMessages([
        [function () { saver.saveToFile(); }, "js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments"],
        [function () { saver.saveToFile("a.png", 1, true, notCalled, 0); },
         "js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments"],
        [function () { saver.saveToFile("a.png", "x", true, notCalled); },
         "js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments"],
        [function () { saver.saveToFile({}, 1); }, "js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments"],
        [function () { saver.saveToFile("a.png", {valueOf: function () { throw new Error("no format"); }}); },
         "no format"],
        [function () { cc.RenderTexture.prototype.saveToFile.call(new cc.Node(), "a.png"); },
         "js_cocos2dx_RenderTexture_saveToFile : Invalid Native Object"],
    ]);
    assertEq(calls.length, 0, "no callback in the frame that saved");
}

// Saved in a frame, so that the callbacks' frame can be told from it.
var scene = new cc.Scene();
var waited = 0;
scene.schedule(function () {
    if (savedIn === undefined) return saveInEveryForm();
    if (calls.length < 3 && ++waited < 600) return;
    scene.unscheduleAllCallbacks();
    test("callbacks run in a later frame with the render texture and the path, once each", function () {
        assertEq(calls.map(function (c) { return c.tag; }).sort().join(),
                 ["flag form", "format 1 in a .jpg", "format form"].join());
        calls.forEach(function (c) {
            assert(c.frame > savedIn, c.tag + ": later");
            assertEq(c.rt, saver, c.tag + ": the render texture");
            assertEq(c.self, saver, c.tag + ": this is the render texture saveToFile was called on");
            assert(decoded(c.path), c.tag + ": the file exists at " + c.path);
            assertEq(c.path.indexOf(dir), 0, c.tag + ": under the writable path");
        });
    });
    saver.release();
    done();
});
cc.director.runWithScene(scene);
