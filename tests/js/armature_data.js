// gc-each-frame-too
// expect-stderr: js_cocos2dx_studio_Frame_setEasingParams: the script was ended: the easing parameters are not an array
// expect-stderr: js_set_ContourData_vertexList: the script was ended: the value is not an array of points
// expect-stderr: js_set_TextureData_contourDataList: the script was ended: the value is not an array of contour data
// The armature data of ccs: the data manager (files, records, asynchronous
// loading), the records with their fields as properties, and the displays
// and colliders of bones. Fixtures: armature_data.files/armature/hero.json
// (armature and animation "hero": bones "body" and its child "arm" at
// (10, 20)) and other.json (the same as "other").

var manager = ccs.ArmatureDataManager.getInstance();
var M = "js_cocos2dx_studio_ArmatureDataManager_";

test("addArmatureFileInfo: three strings, or one; anything else is a wrong count", function () {
    [
        [function () { manager.addArmatureFileInfo("armature/hero.json", "x"); }, M + "addArmatureFileInfo : wrong number of arguments"],
        [function () { manager.addArmatureFileInfo("", undefined, "armature/hero.json"); },
         M + "addArmatureFileInfo : wrong number of arguments"],
        [function () { manager.addArmatureFileInfo(); }, M + "addArmatureFileInfo : wrong number of arguments"],
        [function () { manager.addArmatureFileInfo({}); }, M + "addArmatureFileInfo : wrong number of arguments"],
    ].forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
    assertEq(manager.getAnimationData("hero"), null, "nothing was loaded");

    manager.addArmatureFileInfo("", "", "armature/hero.json");
    assertEq(manager.isAutoLoadSpriteFile(), false, "the three-argument form names its sheet");
    assert(manager.getAnimationData("hero") instanceof ccs.AnimationData);
    manager.addArmatureFileInfo("armature/hero.json");  // loaded already: not read again
    assertEq(manager.isAutoLoadSpriteFile(), true);
    assertEq(manager.init(), true);
});

test("the maps: armature data have no class (undefined), animation data are their objects", function () {
    var armatures = manager.getArmatureDatas();
    assertEq(Object.keys(armatures).join(), "hero");
    assert("hero" in armatures && armatures.hero === undefined);
    assertEq(manager.getArmatureData("hero"), null);
    assertEq(manager.getArmatureData("nobody"), null);
    var animations = manager.getAnimationDatas();
    assertEq(Object.keys(animations).join(), "hero");
    assert(animations.hero === manager.getAnimationData("hero"), "one object per record");
    assertEq(animations.hero.name, "hero");
    assertEq(animations.hero.getMovementCount(), 2);
    assert(animations.hero.getMovement("walk") instanceof ccs.MovementData);
    assertEq(animations.hero.getMovement("walk").getMovementBoneData("body"), null, "bone data have no class");
});

test("the four add natives take two or three arguments", function () {
    var anim = ccs.AnimationData.create(), texture = ccs.TextureData.create();
    [
        ["addAnimationData", ["a", anim]], ["addArmatureData", ["a", null]], ["addTextureData", ["a", texture]],
        ["addSpriteFrameFromFile", ["", ""]],
    ].forEach(function (c) {
        var native = M + c[0];
        manager[c[0]].apply(manager, c[1]);  // two: no file
        manager[c[0]].apply(manager, c[1].concat("records.json"));
        assertThrows(function () { manager[c[0]].apply(manager, c[1].concat("records.json", "x")); },
                     native + " : wrong number of arguments: 4, was expecting 2", c[0]);
        assertThrows(function () { manager[c[0]].apply(manager, c[1].slice(0, 1)); },
                     native + " : wrong number of arguments: 1, was expecting 2", c[0]);
    });
    assert(manager.getAnimationData("a") === anim && manager.getTextureData("a") === texture);
    assertThrows(function () { manager.addTextureData("b", anim); }, M + "addTextureData : Error processing arguments");
    assertThrows(function () { manager.addTextureData("b", {}); }, "Invalid Native Object");
    // The records of a file go with it.
    manager.removeArmatureFileInfo("records.json");
    assertEq(manager.getAnimationData("a"), null);
    assertEq(manager.getTextureData("a"), null);
    manager.addTextureData("a", texture);
    manager.removeTextureData("a");
    assertEq(manager.getTextureData("a"), null);
    manager.addAnimationData("a", anim);
    manager.removeAnimationData("a");
    assertEq(manager.getAnimationData("a"), null);
});

test("getColor, setColor; addVertex; the records' statics", function () {
    var base = ccs.BaseData.create();
    var color = base.getColor();
    assertEq([color.r, color.g, color.b, color.a].join(), "255,255,255,255");
    assert(base.getColor() !== color, "a new object each call");
    base.setColor({r: 1, g: 2, b: 3, a: 4});
    assertEq(base.r + "," + base.g + "," + base.b + "," + base.a, "1,2,3,4");
    base.setColor({r: 9, g: 8, b: 7});  // a missing component reads as 0
    assertEq(base.a, 0);
    assertThrows(function () { base.setColor(5); }, "js_cocos2dx_studio_BaseData_setColor : Error processing arguments");
    assertThrows(function () { base.setColor(); },
                 "js_cocos2dx_studio_BaseData_setColor : wrong number of arguments: 0, was expecting 1");

    var contour = new ccs.ContourData();
    contour.addVertex({x: 1, y: 2});
    assertThrows(function () { contour.addVertex({x: "left", y: 2}); },
                 "js_cocos2dx_studio_ContourData_addVertex : Error processing arguments");
    assertEq(JSON.stringify(contour.vertextList), '[{"x":1,"y":2}]');
    assertEq(contour.init(), true);
    assertEq(contour.vertextList.length, 0);

    var texture = new ccs.TextureData();
    texture.addContourData(contour);
    assert(texture.getContourData(0) === contour);
    assertEq(texture.getContourData(1), null);
    [ccs.BaseData, ccs.AnimationData, ccs.MovementData, ccs.ContourData, ccs.TextureData].forEach(function (C) {
        assert(C.create() instanceof C);
        assertThrows(function () { C.create(1); });
    });
});

test("a manager kept across destroyInstance reaches nothing, hand-written natives included", function () {
    var kept = ccs.ArmatureDataManager.getInstance();
    assert(kept === manager && ccs.ArmatureDataManager.getInstance() === kept);
    ccs.ArmatureDataManager.destroyInstance();
    assertThrows(function () { kept.getAnimationData("hero"); }, M + "getAnimationData : Invalid Native Object");
    assertThrows(function () { kept.addArmatureFileInfoAsync("armature/hero.json", null, null); },
                 "Invalid Native Object");
    manager = ccs.ArmatureDataManager.getInstance();
    assert(manager !== kept);
    assertEq(manager.getAnimationData("hero"), null, "a new manager, empty");
    manager.addArmatureFileInfo("armature/hero.json");
});

// --- the fields --------------------------------------------------------------------

var FIELDS = {
    BaseData: ["x", "y", "zOrder", "skewX", "skewY", "scaleX", "scaleY", "tweenRotate", "isUseColorInfo", "a", "r",
               "g", "b"],
    AnimationData: ["name", "movementNames", "movementDataDic"],
    MovementData: ["name", "duration", "scale", "durationTo", "durationTween", "loop", "tweenEasing"],
    ContourData: ["vertextList"],
    TextureData: ["contourDataList", "name", "width", "height", "pivotX", "pivotY"],
};

test("the fields are enumerable, permanent accessors of the prototypes, in order", function () {
    Object.keys(FIELDS).forEach(function (c) {
        var proto = ccs[c].prototype;
        var own = Object.keys(proto).filter(function (k) { return FIELDS[c].indexOf(k) >= 0; });
        assertEq(own.join(), FIELDS[c].join(), c);
        FIELDS[c].forEach(function (f) {
            var d = Object.getOwnPropertyDescriptor(proto, f);
            assert(typeof d.get === "function" && typeof d.set === "function", c + "." + f);
            assertEq(d.enumerable, true);
            assertEq(d.configurable, false);
            assertEq(ccs[c].create().hasOwnProperty(f), false, "not on the object itself");
        });
    });
    assertEq("vertexList" in ccs.ContourData.prototype, false);
});

// [class, field, value written, value read back]
var ROUND_TRIPS = [
    ["BaseData", "x", 3, 3], ["BaseData", "x", 3.5, 3.5], ["BaseData", "y", 0.1, Math.fround(0.1)],
    ["BaseData", "skewX", -2, -2], ["BaseData", "scaleY", "2.5", 2.5], ["BaseData", "x", NaN, NaN],
    ["BaseData", "zOrder", 7.9, 7], ["BaseData", "zOrder", -7.9, -7], ["BaseData", "a", 128, 128],
    ["BaseData", "isUseColorInfo", true, true], ["BaseData", "isUseColorInfo", 2, true],
    ["BaseData", "isUseColorInfo", 0, false], ["BaseData", "isUseColorInfo", null, false],
    ["BaseData", "isUseColorInfo", undefined, false],
    ["AnimationData", "name", "hero", "hero"], ["MovementData", "name", 12, "12"],
    ["MovementData", "duration", 30, 30], ["MovementData", "scale", 1.5, 1.5], ["MovementData", "loop", false, false],
    ["MovementData", "tweenEasing", -1, -1], ["TextureData", "name", "arm.png", "arm.png"],
    ["TextureData", "width", 64, 64], ["TextureData", "pivotX", 0.25, 0.25],
];

test("scalar fields round trip", function () {
    ROUND_TRIPS.forEach(function (c) {
        var record = ccs[c[0]].create();
        record[c[1]] = c[2];
        assertEq(record[c[1]], c[3], c.join());
    });
    var base = ccs.BaseData.create();
    assertEq(base.scaleX, 1);
    assertEq(base.isUseColorInfo, false);
});

test("the string setters refuse what is no string or number, keeping the field", function () {
    ["AnimationData", "MovementData", "TextureData"].forEach(function (c) {
        var record = ccs[c].create();
        record.name = "kept";
        [{}, [], null, true].forEach(function (v) {
            assertThrows(function () { record.name = v; }, "js_set_" + c + "_name : Error processing arguments", c);
        });
        assertEq(record.name, "kept");
    });
});

test("the fields of a prototype or of an unpaired object fail with their own texts", function () {
    assertThrows(function () { return ccs.BaseData.prototype.x; }, "js_get_BaseData_x : Invalid native object.");
    assertThrows(function () { ccs.BaseData.prototype.a = 1; }, "js_set_BaseData_a : Invalid native object.");
    var bare = Object.create(ccs.TextureData.prototype);
    assertThrows(function () { return bare.contourDataList; },
                 "js_get_TextureData_contourDataList : Invalid native object.");
    assertThrows(function () { bare.name = "x"; }, "js_set_TextureData_name : Invalid native object.");
    // Another class's record is no record of this one.
    var movement = ccs.MovementData.create();
    var getter = Object.getOwnPropertyDescriptor(ccs.AnimationData.prototype, "movementNames").get;
    assertThrows(function () { getter.call(movement); }, "js_get_AnimationData_movementNames : Invalid native object.");
    assertThrows(function () { return Object.create(ccs.ContourData.prototype).vertextList; },
                 "js_get_ContourData_vertexList : Invalid native object.");
});

test("movementNames: an array of strings both ways", function () {
    var anim = ccs.AnimationData.create();
    assertEq(anim.movementNames.length, 0);
    anim.movementNames = ["walk", "run"];
    assertEq(anim.movementNames.join(), "walk,run");
    assert(anim.movementNames !== anim.movementNames, "a new array each read");
    assertThrows(function () { anim.movementNames = ["walk", 1]; }, "not supported type in array");
    assertThrows(function () { anim.movementNames = "walk"; },
                 "js_set_AnimationData_movementNames : Error processing arguments.");
    assertEq(anim.movementNames.join(), "walk,run");
    anim.movementNames = [];
    assertEq(anim.movementNames.length, 0);
});

test("movementDataDic: replaced by an object, kept by null and by a refused one", function () {
    var anim = ccs.AnimationData.create();
    var idle = ccs.MovementData.create(), run = ccs.MovementData.create();
    anim.addMovement(ccs.MovementData.create());  // under ""
    anim.movementDataDic = {idle: idle, run: run, 0: idle};  // index names are left out
    var dic = anim.movementDataDic;
    assertEq(Object.keys(dic).sort().join(), "idle,run");
    assert(dic.idle === idle && dic.run === run);
    assertEq(anim.getMovement("idle"), idle);
    anim.movementDataDic = null;
    anim.movementDataDic = undefined;
    assertEq(Object.keys(anim.movementDataDic).sort().join(), "idle,run");
    [
        [5, "js_set_AnimationData_movementDataDic: the js value is not an object."],
        [{a: idle, b: 5}, "js_set_AnimationData_movementDataDic : Error processing arguments."],
        [{a: {}}, "js_set_AnimationData_movementDataDic : Invalid Native Object."],
        [{a: ccs.BaseData.create()}, "js_set_AnimationData_movementDataDic : Invalid Native Object."],
    ].forEach(function (c) {
        assertThrows(function () { anim.movementDataDic = c[0]; }, c[1], String(c[1]));
    });
    assertEq(Object.keys(anim.movementDataDic).sort().join(), "idle,run", "kept");
    anim.movementDataDic = {};
    assertEq(anim.getMovementCount(), 0);
});

test("contourDataList: ContourData objects, refused whole for one bad element, emptied by []", function () {
    var texture = ccs.TextureData.create();
    var a = ccs.ContourData.create(), b = ccs.ContourData.create();
    texture.contourDataList = [a, b];
    var list = texture.contourDataList;
    assert(list.length === 2 && list[0] === a && list[1] === b);
    assertThrows(function () { texture.contourDataList = [a, 5]; },
                 "js_set_TextureData_contourDataList : Error processing arguments");
    assertThrows(function () { texture.contourDataList = [{}]; }, "Invalid Native Object");
    assertEq(texture.contourDataList.length, 2, "kept");
    texture.contourDataList = [];
    assertEq(texture.contourDataList.length, 0);
});

test("vertextList: points in index order, elements that are no points left out", function () {
    var contour = ccs.ContourData.create();
    contour.vertextList = [{x: 1, y: 2}, {x: 3}, {x: 5, y: 6}, 7, {x: NaN, y: 1}, {x: "8", y: 9}];
    assertEq(JSON.stringify(contour.vertextList), '[{"x":1,"y":2},{"x":5,"y":6},{"x":8,"y":9}]');
    contour.vertextList = [];
    assertEq(contour.vertextList.length, 0);
});

test("easing parameters of a frame round trip", function () {
    var frame = ccs.PositionFrame.create();
    assertEq(frame.getEasingParams().length, 0);
    frame.setEasingParams([0.5, 1]);
    assertEq(frame.getEasingParams().join(), "0.5,1");
    frame.setEasingParams([0.1, "2", -3]);
    assertEq(frame.getEasingParams().join(), [Math.fround(0.1), 2, -3].join());
    assert(frame.clone().getEasingParams().join() === frame.getEasingParams().join());
    frame.setEasingParams([]);
    assertEq(frame.getEasingParams().length, 0);
    [
        [function () { frame.getEasingParams(1); }, "wrong number of arguments: 1, was expecting 0"],
        [function () { frame.setEasingParams(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { frame.setEasingParams([1], 2); }, "wrong number of arguments: 2, was expecting 1"],
        [function () { ccs.Frame.prototype.getEasingParams.call({}); }, "Invalid Native Object"],
        [function () { ccs.Frame.prototype.setEasingParams.call(ccs.Timeline.create(), [1]); },
         "Invalid Native Object"],
        [function () { frame.setEasingParams([{valueOf: function () { throw new Error("no number"); }}]); },
         "no number"],
    ].forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
});

// --- displays and colliders --------------------------------------------------------

// The arm's image has one collision contour: a triangle.
var armTexture = ccs.TextureData.create();
armTexture.name = "armature/arm.png";
var triangle = ccs.ContourData.create();
triangle.vertextList = [{x: 0, y: 0}, {x: 4, y: 0}, {x: 4, y: 4}];
armTexture.addContourData(triangle);
manager.addTextureData("armature/arm.png", armTexture);
var hero = ccs.Armature.create("hero");
var body = hero.getBone("body"), arm = hero.getBone("arm");

test("a display of a texture with contours collides; its bodies follow the bone", function () {
    assertEq(body.getColliderDetector(), null, "no contours: no detector");
    var detector = arm.getColliderDetector();
    assert(detector instanceof ccs.ColliderDetector);
    assert(detector.getBone() === arm);
    assertEq(detector.getActive(), true);
    var bodies = detector.getColliderBodyList();
    assertEq(bodies.length, 1);
    assert(bodies[0] instanceof ccs.ColliderBody);
    assert(detector.getColliderBodyList()[0] === bodies[0], "the same object each call");
    arm.getDisplayRenderNode().updateArmatureTransform();  // places the bones
    assertEq(JSON.stringify(bodies[0].getCalculatedVertexList()), '[{"x":10,"y":20},{"x":14,"y":20},{"x":14,"y":24}]');
    var m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 2, 0, 1];
    detector.updateTransform(m);
    assertEq(JSON.stringify(bodies[0].getCalculatedVertexList()), '[{"x":-1,"y":2},{"x":3,"y":2},{"x":3,"y":6}]');
    assertThrows(function () { detector.updateTransform(5); },
                 "js_cocos2dx_studio_ColliderDetector_updateTransform : Error processing arguments");
    assertThrows(function () { bodies[0].getCalculatedVertexList(1); }, "wrong number of arguments: 1, was expecting 0");
    assertThrows(function () { ccs.ColliderBody.prototype.getCalculatedVertexList.call({}); }, "Invalid Native Object");
    assert(arm.getDisplayManager().getCurrentDecorativeDisplay().getColliderDetector() === detector);
    detector.removeAll();
    assertEq(detector.getColliderBodyList().length, 0);
});

var D = "js_cocos2dx_studio_";
test("the overloaded natives: containPoint, addDisplay, Skin.create, ColliderDetector init and create", function () {
    var manager = body.getDisplayManager();
    body.getDisplayRenderNode().updateArmatureTransform();
    [
        [function () { manager.containPoint(1); }, D + "DisplayManager_containPoint : wrong number of arguments"],
        [function () { manager.containPoint(1, 2, 3); }, D + "DisplayManager_containPoint : wrong number of arguments"],
        [function () { manager.containPoint("left", 2); }, D + "DisplayManager_containPoint : wrong number of arguments"],
        [function () { manager.addDisplay(new cc.Node()); }, D + "DisplayManager_addDisplay : wrong number of arguments"],
        [function () { manager.addDisplay(5, 0); }, D + "DisplayManager_addDisplay : wrong number of arguments"],
        [function () { manager.addDisplay(new cc.Node(), "x"); }, D + "DisplayManager_addDisplay : wrong number of arguments"],
        [function () { manager.addDisplay({}, 0); }, "Invalid Native Object"],
        [function () { ccs.Skin.create("a", "b"); }, D + "Skin_create : wrong number of arguments"],
        [function () { ccs.Skin.createWithSpriteFrameName(); }, D + "Skin_createWithSpriteFrameName : wrong number of arguments"],
        [function () { ccs.Skin.createWithSpriteFrameName({}); },
         D + "Skin_createWithSpriteFrameName : Error processing arguments"],
        [function () { ccs.ColliderDetector.create({}); }, "Invalid Native Object"],
        [function () { ccs.ColliderDetector.create(1, 2); }, D + "ColliderDetector_create : wrong number of arguments"],
        [function () { ccs.ColliderDetector.create().init({}); }, "Invalid Native Object"],
        [function () { ccs.ColliderDetector.create().init(5); }, D + "ColliderDetector_init : wrong number of arguments"],
        [function () { ccs.DisplayManager.create(); }, D + "DisplayManager_create : wrong number of arguments"],
    ].forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });

    // The body's 16-pixel image, centred on the bone at the origin.
    assertEq(manager.containPoint(0, 0), true);
    assertEq(manager.containPoint({x: 7, y: -7}), true);
    assertEq(manager.containPoint(100, 0), false);
    assertEq(manager.containPoint({x: 0, y: 100}), false);
    assertEq(manager.getContentSize().width, 16);
    assertEq(manager.getAnchorPoint().x, 0.5);
    assertEq(manager.getAnchorPointInPoints().x, 8);
    assertEq(manager.getBoundingBox().width, 16);
    manager.setVisible(false);
    assertEq(manager.isVisible(), false);
    assertEq(manager.containPoint(0, 0), false, "nothing visible is shown");
    manager.setVisible(true);

    var count = manager.getDecorativeDisplayList().length;
    var node = new cc.Node();
    manager.addDisplay(node, 5);  // the node variant, appended
    assertEq(manager.getDecorativeDisplayList().length, count + 1);
    assert(manager.getDecorativeDisplayByIndex(count).getDisplay() === node);
    assertEq(manager.getDecorativeDisplayByIndex(count).getDisplayData(), null);
    manager.addDisplay(null, count);  // the node variant with no node
    assertEq(manager.getDecorativeDisplayByIndex(count).getDisplay(), null);
    manager.changeDisplayWithIndex(count, false);
    assertEq(manager.getCurrentDisplayIndex(), count);
    assertEq(manager.getDisplayRenderNode(), null);
    manager.setCurrentDecorativeDisplay(manager.getDecorativeDisplayByIndex(0));
    assertEq(manager.getCurrentDisplayIndex(), 0);
    assert(manager.getDisplayRenderNode() instanceof ccs.Skin);
    manager.removeDisplay(count);
    assertEq(ccs.DisplayManager.create(null).getDecorativeDisplayList().length, 0);

    var skin = ccs.Skin.create();
    assert(skin instanceof ccs.Skin && skin instanceof cc.Sprite);
    assertEq(ccs.Skin.create(5).getDisplayName(), "5");
    assertEq(ccs.Skin.create("armature/arm.png").getContentSize().width > 0, true);
    assertEq(ccs.Skin.createWithSpriteFrameName("no frame"), null);
    assert(body.getDisplayRenderNode().getBone() === body);
    assertEq(body.getDisplayRenderNode().getDisplayName(), "armature/body.png");
    assertEq(body.getDisplayRenderNode().getNodeToWorldTransformAR().length, 16);
    skin.setBone(arm);
    assert(skin.getBone() === arm);

    var bare = ccs.ColliderDetector.create();
    assertEq(bare.getBone(), null);
    assert(ccs.ColliderDetector.create(arm).getBone() === arm);
    assertEq(bare.init(arm), true);
    assert(bare.getBone() === arm);
    assertEq(bare.init(), true);
    assertEq(bare.getBone(), null);
    bare.setActive(false);
    assertEq(bare.getActive(), false);

    var decorative = ccs.DecorativeDisplay.create();
    assertEq(decorative.getColliderDetector(), null);
    decorative.setColliderDetector(bare);
    assert(decorative.getColliderDetector() === bare);
    assertEq(decorative.getDisplayData(), null);
    assertEq(decorative.init(), true);
});

// --- asynchronous loading, and what ends scripts, over frames --------------------------

var scene = new cc.Scene();
cc.director.runWithScene(scene);

asyncStep("three arguments: the progress reaches the function, with the target as this, in a later frame",
    function (finish) {
        var target = {name: "target"};
        var calls = [];
        var started = cc.director.getTotalFrames();
        manager.addArmatureFileInfoAsync("armature/other.json", function (progress) {
            calls.push([this, progress, cc.director.getTotalFrames()]);
            finish(function () {
                assertEq(calls.length, 1);
                assert(calls[0][0] === target, "the target is this");
                assertEq(calls[0][1], 1);
                assert(calls[0][2] > started, "a later frame");
                assert(manager.getAnimationData("other") instanceof ccs.AnimationData, "loaded");
                assertEq(manager.isAutoLoadSpriteFile(), true);
            });
        }, target);
        assertEq(manager.getAnimationData("other"), null, "not loaded yet");
    });

asyncStep("five arguments, two loads at once: the progress of both, in order", function (finish) {
    manager.removeArmatureFileInfo("armature/other.json");
    manager.removeArmatureFileInfo("armature/hero.json");
    var seen = [];
    var target = {};
    var progress = function (p) {
        seen.push(p);
        if (p < 1) return;
        finish(function () {
            assertEq(seen.join(), "0.5,1");
            assert(manager.getAnimationData("hero") && manager.getAnimationData("other"));
            assertEq(manager.isAutoLoadSpriteFile(), false, "the five-argument form names a sheet");
        });
    };
    manager.addArmatureFileInfoAsync("armature/other.json", progress, target);
    manager.addArmatureFileInfoAsync("", "", "armature/hero.json", progress, target);
    assertThrows(function () { manager.addArmatureFileInfoAsync("a", "b", "c", progress); }, "Invalid number of arguments");
    assertThrows(function () { manager.addArmatureFileInfoAsync(); }, "Invalid number of arguments");
});

asyncStep("a load without a function still loads, and a missing file reports too", function (finish) {
    manager.removeArmatureFileInfo("armature/other.json");
    manager.addArmatureFileInfoAsync("armature/other.json", null, null);
    manager.addArmatureFileInfoAsync("armature/none.json", function (p) {
        finish(function () {
            assertEq(p, 1);
            assert(manager.getAnimationData("other") instanceof ccs.AnimationData);
        });
    }, null);
});

// Each of these ends its script without an error a catch clause could see.
var ends = [
    function () { ccs.PositionFrame.create().setEasingParams(5); },
    function () { ccs.ContourData.create().vertextList = 5; },
    function () { ccs.TextureData.create().contourDataList = null; },
];
asyncStep("the silent failures end their script, and the game goes on", function (finish) {
    var next = 0, reached = [];
    var run = function () {
        if (next < ends.length) {
            var end = ends[next++];
            try {
                end();
            } finally {
                reached.push(next);
            }
            return;
        }
        scene.unschedule(run);
        finish(function () {
            assertEq(reached.length, 0);
            assertEq(next, ends.length);
        });
    };
    scene.schedule(run, 0);
});

runAsyncSteps(scene);
