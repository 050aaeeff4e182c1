// gc-each-frame
// expect-stderr: abstract_class_constructor_cocos2dx_studio: the script was ended: ColliderBody cannot be made with new
// expect-stderr: abstract_class_constructor_cocos2dx_studio: the script was ended: ActionManager cannot be made with new
// expect-stderr: abstract_class_constructor_cocos2dx_studio: the script was ended: BatchNode cannot be made with new
// expect-stdout: Function: js_cocos2dx_studio_ActionObject_getLoop
// expect-stdout: js_cocos2dx_studio_ActionObject_getLoop : Invalid Native Object
// The ccs module: its 46 classes in order with their parents, `extend`,
// `__nativeObj`, the shared constructors, and one row of each kind of native
// with its messages.

// Each class with its parent class (null: none), in registration order.
var CLASSES = [
    ["BoneNode", "cc.Node"], ["SkeletonNode", "ccs.BoneNode"], ["Frame", null], ["ScaleFrame", "ccs.Frame"],
    ["ProcessBase", null], ["Tween", "ccs.ProcessBase"], ["ContourData", null], ["ComAudio", "cc.Component"],
    ["ActionTimeline", "cc.Action"], ["InnerActionFrame", "ccs.Frame"], ["ActionTimelineData", null],
    ["MovementData", null], ["ArmatureDataManager", null], ["ColorFrame", "ccs.Frame"], ["ZOrderFrame", "ccs.Frame"],
    ["Timeline", null], ["ColliderBody", null], ["InputDelegate", null], ["ComController", "cc.Component"],
    ["DecorativeDisplay", null], ["SkewFrame", "ccs.Frame"], ["RotationSkewFrame", "ccs.SkewFrame"],
    ["ColliderFilter", null], ["VisibleFrame", "ccs.Frame"], ["PositionFrame", "ccs.Frame"],
    ["RotationFrame", "ccs.Frame"], ["ColliderDetector", null], ["BatchNode", "cc.Node"], ["ActionObject", null],
    ["Skin", "cc.Sprite"], ["EventFrame", "ccs.Frame"], ["ComRender", "cc.Component"], ["DisplayManager", null],
    ["ArmatureAnimation", "ccs.ProcessBase"], ["Armature", "cc.Node"], ["ActionManager", null], ["Bone", "cc.Node"],
    ["ComAttribute", "cc.Component"], ["TextureData", null], ["BlendFuncFrame", "ccs.Frame"],
    ["AlphaFrame", "ccs.Frame"], ["ComExtensionData", "cc.Component"], ["AnimationData", null],
    ["AnchorPointFrame", "ccs.Frame"], ["TextureFrame", "ccs.Frame"], ["BaseData", null],
];
var EXTENDABLE = ["BoneNode", "SkeletonNode", "ComController", "Armature"];

test("ccs holds the 46 classes in order, each after its parent", function () {
    assertEq(Object.getOwnPropertyNames(ccs).join(), CLASSES.map(function (c) { return c[0]; }).join());
    CLASSES.forEach(function (c) {
        var parent = c[1] === null ? Object.prototype : eval(c[1]).prototype;
        assert(Object.getPrototypeOf(ccs[c[0]].prototype) === parent, c[0] + " inherits from " + c[1]);
    });
    assert("ActionManager" in ccs);
    assertEq(ccs.ActionManagerEx, undefined);
    assert(new ccs.SkeletonNode() instanceof cc.Node);
    assert(new ccs.RotationSkewFrame() instanceof ccs.Frame);
    assert(new ccs.Skin() instanceof cc.Sprite);
});

test("extend on exactly the four classes scripts subclass, each with its ctor", function () {
    CLASSES.forEach(function (c) {
        var extendable = EXTENDABLE.indexOf(c[0]) >= 0;
        assertEq(ccs[c[0]].extend === cc.Class.extend, extendable, c[0]);
        if (!extendable) assertEq(ccs[c[0]].hasOwnProperty("extend"), false, c[0]);
        assertEq(ccs[c[0]].prototype.hasOwnProperty("ctor"), extendable, c[0]);
    });
});

test("__nativeObj is true and permanent on every prototype", function () {
    CLASSES.forEach(function (c) {
        var proto = ccs[c[0]].prototype;
        var d = Object.getOwnPropertyDescriptor(proto, "__nativeObj");
        assert(d && typeof d.get === "function" && d.set === undefined, c[0]);
        assertEq(d.enumerable, true, c[0]);
        assertEq(d.configurable, false, c[0]);
        assertEq(delete proto.__nativeObj, false, c[0]);
        assertEq(proto.__nativeObj, true, c[0]);
    });
    assertEq(new ccs.Timeline().__nativeObj, true);
});

test("ccs.Frame is made only inside the initializing window", function () {
    var message = "Constructor for the requested class is not available, please refer to the API reference.";
    assertThrows(function () { new ccs.Frame(); }, message);
    initializing = true;
    try {
        var frame = new ccs.Frame(1, 2);
        assert(frame instanceof ccs.Frame);
        assertEq(__isObjectValid(frame), false);  // a bare object: no engine frame behind it
        // ... so a native refuses it as an argument.
        assertThrows(function () { ccs.Timeline.create().addFrame(frame); }, "Invalid Native Object");
    } finally {
        initializing = false;
    }
    assertThrows(function () { new ccs.Frame(); }, message);
});

// The rows, one per kind of native, with each message they give.
var action = new ccs.ActionObject();
var render = new ccs.ComRender();
var timeline = ccs.Timeline.create();
var manager = ccs.ArmatureDataManager.getInstance();
var MESSAGES = [
    // An instance method with one signature; `this` unpaired or of another class.
    [function () { ccs.ActionObject.prototype.getLoop.call({}); },
     "js_cocos2dx_studio_ActionObject_getLoop : Invalid Native Object"],
    [function () { ccs.ActionObject.prototype.getLoop.call(render); },
     "js_cocos2dx_studio_ActionObject_getLoop : Invalid Native Object"],
    [function () { action.getLoop(1); },
     "js_cocos2dx_studio_ActionObject_getLoop : wrong number of arguments: 1, was expecting 0"],
    [function () { timeline.addFrame(5); }, "js_cocos2dx_studio_Timeline_addFrame : Error processing arguments"],
    [function () { timeline.addFrame(render); }, "js_cocos2dx_studio_Timeline_addFrame : Error processing arguments"],
    [function () { timeline.addFrame({}); }, "Invalid Native Object"],
    [function () { render.setNode(timeline); }, "js_cocos2dx_studio_ComRender_setNode : Error processing arguments"],
    // An instance method with a defaulted last parameter.
    [function () { manager.addAnimationData("walk"); },
     "js_cocos2dx_studio_ArmatureDataManager_addAnimationData : wrong number of arguments: 1, was expecting 2"],
    [function () { manager.addAnimationData("walk", new ccs.AnimationData(), "a", "b"); },
     "js_cocos2dx_studio_ArmatureDataManager_addAnimationData : wrong number of arguments: 4, was expecting 2"],
    [function () { manager.addAnimationData("walk", 5); },
     "js_cocos2dx_studio_ArmatureDataManager_addAnimationData : Error processing arguments"],
    [function () { manager.addAnimationData("walk", {}); }, "Invalid Native Object"],
    // An overloaded instance method.
    [function () { new ccs.ComAudio().stopBackgroundMusic(true, 1); },
     "js_cocos2dx_studio_ComAudio_stopBackgroundMusic : wrong number of arguments"],
    [function () { ccs.ComAudio.prototype.stopBackgroundMusic.call(render); },
     "js_cocos2dx_studio_ComAudio_stopBackgroundMusic : Invalid Native Object"],
    // Static functions, with one signature and overloaded.
    [function () { ccs.ArmatureDataManager.getInstance(1); },
     "js_cocos2dx_studio_ArmatureDataManager_getInstance : wrong number of arguments"],
    [function () { ccs.ComRender.create(new cc.Node()); },
     "js_cocos2dx_studio_ComRender_create : wrong number of arguments"],
    [function () { ccs.ComRender.create(5, "r"); }, "js_cocos2dx_studio_ComRender_create : wrong number of arguments"],
    [function () { ccs.ComRender.create(timeline, "r"); },
     "js_cocos2dx_studio_ComRender_create : wrong number of arguments"],
    [function () { ccs.ComRender.create({}, "r"); }, "Invalid Native Object"],
    // The overloaded constructor.
    [function () { new ccs.ComRender(new cc.Node()); },
     "js_cocos2dx_studio_ComRender_constructor : wrong number of arguments"],
    [function () { new ccs.ComRender(timeline, "r"); },
     "js_cocos2dx_studio_ComRender_constructor : wrong number of arguments"],
    [function () { new ccs.ComRender({}, "r"); }, "Invalid Native Object"],
    // A parameter no script value converts to: the others are still read.
    [function () { action.initWithBinary(null, null, null); },
     "js_cocos2dx_studio_ActionObject_initWithBinary : Error processing arguments"],
    [function () { action.initWithBinary(null, {}, new cc.Node()); },
     "js_cocos2dx_studio_ActionObject_initWithBinary : Error processing arguments"],
    [function () { action.initWithBinary({}, null, null); }, "Invalid Native Object"],
    [function () { action.initWithBinary(null, null, {}); }, "Invalid Native Object"],
    [function () { action.initWithBinary(null, null); },
     "js_cocos2dx_studio_ActionObject_initWithBinary : wrong number of arguments: 2, was expecting 3"],
];

test("each kind of native fails with its messages", function () {
    MESSAGES.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
});

test("each kind of native calls the engine", function () {
    action.setLoop("yes");
    assertEq(action.getLoop(), true);
    new ccs.ComAudio().stopBackgroundMusic();
    new ccs.ComAudio().stopBackgroundMusic(true);
    timeline.addFrame(null);  // a null frame reaches the engine, which keeps none
    assertEq(timeline.getFrames().length, 0);

    var sprite = new cc.Sprite();
    var made = ccs.ComRender.create(sprite, 7);
    assert(made instanceof ccs.ComRender);
    assert(made.getNode() === sprite);
    assertEq(made.getName(), "7");
    assertEq(ccs.ComRender.create(null, "empty").getNode(), null);
    assertEq(ccs.ComRender.create().getNode(), null);

    var byNew = new ccs.ComRender(sprite, "r");
    assert(byNew.getNode() === sprite && byNew instanceof cc.Component);
    assertEq(byNew.getName(), "r");
    assertEq(new ccs.ComRender().getNode(), null);
    assert(ccs.BatchNode.create() instanceof ccs.BatchNode);  // while its new ends the script (below)
});

test("new passes its arguments to _ctor; ctor pairs a script subclass", function () {
    var got = null;
    ccs.ActionObject.prototype._ctor = function () { got = Array.prototype.slice.call(arguments); };
    ccs.ComRender.prototype._ctor = ccs.ActionObject.prototype._ctor;
    try {
        var a = new ccs.ActionObject(1, "two", null);
        assertEq(got.join(), "1,two,");
        assertEq(a.getLoop(), false);
        new ccs.ComRender(null, "r");
        assertEq(got.length, 2);
    } finally {
        delete ccs.ActionObject.prototype._ctor;
        delete ccs.ComRender.prototype._ctor;
    }

    var Controller = ccs.ComController.extend({
        ctor: function () {
            this._super();
            this.made = true;
        },
    });
    var c = new Controller();
    assert(c.made && c instanceof ccs.ComController && c instanceof cc.Component);
    assertEq(__isObjectValid(c), true);
    c.setName("brain");
    assertEq(c.getName(), "brain");
    assert(ccs.ComController.create() instanceof ccs.ComController);

    var bare = {};
    ccs.ComController.prototype.ctor.call(bare, 1, 2);
    assertEq(__isObjectValid(bare), true);
    assertEq(cc.Component.prototype.getName.call(bare), "");
});

test("the engine object's one JS object, and the converters", function () {
    assert(ccs.ArmatureDataManager.getInstance() === manager);
    var position = ccs.PositionFrame.create();
    var scale = new ccs.ScaleFrame();
    timeline.addFrame(position);
    timeline.addFrame(scale);
    var frames = timeline.getFrames();
    assert(frames !== timeline.getFrames(), "a new array every call");
    assertEq(frames.length, 2);
    assert(frames[0] === position && frames[1] === scale);
    assert(frames[0] instanceof ccs.PositionFrame);

    var walk = new ccs.AnimationData();
    manager.addAnimationData("walk", walk);
    manager.addAnimationData("run", walk, "run.json");
    manager.addAnimationData("", new ccs.AnimationData());  // no property has an empty name
    var datas = manager.getAnimationDatas();
    assertEq(Object.getPrototypeOf(datas), Object.prototype);
    assertEq(Object.keys(datas).sort().join(), "run,walk");
    assert(datas.walk === walk && datas.run === walk);
    assert(manager.getAnimationDatas() !== datas);
    assertEq(Object.keys(manager.getArmatureDatas()).length, 0);
});

test("destroyInstance: a manager kept from before reaches nothing", function () {
    var kept = ccs.ActionManager.getInstance();
    assert(kept === ccs.ActionManager.getInstance());
    kept.releaseActions();
    ccs.ActionManager.destroyInstance();
    assertThrows(function () { kept.releaseActions(); },
                 "js_cocos2dx_studio_ActionManagerEx_releaseActions : Invalid Native Object");
    var again = ccs.ActionManager.getInstance();
    assert(again !== kept && again instanceof ccs.ActionManager);
    again.releaseActions();

    var oldManager = ccs.ArmatureDataManager.getInstance();
    ccs.ArmatureDataManager.destroyInstance();
    assertThrows(function () { oldManager.getAnimationDatas(); },
                 "js_cocos2dx_studio_ArmatureDataManager_getAnimationDatas : Invalid Native Object");
    assertEq(Object.keys(ccs.ArmatureDataManager.getInstance().getAnimationDatas()).length, 0);
    manager = ccs.ArmatureDataManager.getInstance();
});

// Across frames (each one collecting and compacting): pairings hold. The
// manager keeps the record alive.
var keptData = new ccs.AnimationData();
manager.addAnimationData("kept", keptData);
keptData = {identity: keptData};
var scene = new cc.Scene();
var ends = [
    function () { new ccs.ColliderBody(); },
    function () { new ccs.ActionManager(); },
    function () { new ccs.BatchNode(); },
];
var next = 0, reached = [];
cc.director.runWithScene(scene);
scene.schedule(function () {
    if (next < ends.length) {
        var end = ends[next++];
        try {
            end();
        } finally {
            reached.push(next);  // a catchable error would come here; an end does not
        }
        return;
    }
    scene.unscheduleAllCallbacks();
    test("an abstract class's new ends its script uncatchably, and the game goes on", function () {
        assertEq(reached.length, 0);
        assertEq(next, ends.length);
    });
    test("after collections, the same engine objects give the same JS objects", function () {
        assert(ccs.ArmatureDataManager.getInstance() === manager);
        var kept = manager.getAnimationDatas().kept;
        assert(kept === keptData.identity && kept instanceof ccs.AnimationData);
    });
    done();
});
