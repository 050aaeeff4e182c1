// gc-each-frame-too
// Builder documents read by cc._Reader, the animation manager's natives and
// messages, and sequences over frames with their completion callback.
//
// A failed file-name conversion of "load" logs under the native's own name:
// expect-stdout: Function: js_cocos2dx_CCBReader_readNodeGraphFromFile
// expect-stdout: Error processing arguments
// A document that cannot be read is named, with why:
// expect-stdout: cocosbuilder: cannot read the document "missing.json": not found
// The miscounts of "load", "loadScene" and "setCompletedAnimationCallback" end their scripts:
// expect-stderr: js_cocos2dx_CCBReader_readNodeGraphFromFile: the script was ended: it takes 1 to 3 arguments, not 0
// expect-stderr: js_cocos2dx_CCBReader_readNodeGraphFromFile: the script was ended: it takes 1 to 3 arguments, not 4
// expect-stderr: js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile: the script was ended: it takes 1 to 3 arguments, not 0
// expect-stderr: js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback: the script was ended: it takes a this-object and a function, and got none

var M = "js_cocos2dx_builder_CCBAnimationManager_", R = "js_cocos2dx_builder_CCBReader_";
var INVALID = "Invalid Native Object";

function own(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && typeof proto[n] === "function";
    });
}
function child(node, name) { return node.getChildByName(name); }

test("the classes, their natives and the hand-written ones' attributes", function () {
    assertEq(own(cc.BuilderAnimationManager.prototype).length, 38, "37 and setCompletedAnimationCallback");
    assertEq(own(cc._Reader.prototype).length, 19, "18 and load");
    assertEq(cc._Reader.setResolutionScale.length, 1);
    assertEq(cc.BuilderAnimationManager.prototype.runAnimationsForSequenceNamedTweenDuration.length, 2);
    [[cc._Reader, "create"], [cc._Reader, "loadScene"], [cc._Reader.prototype, "load"],
     [cc.BuilderAnimationManager.prototype, "setCompletedAnimationCallback"]].forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(r[0], r[1]);
        assertEq(d.value.length, 2, r[1]);
        assertEq(d.enumerable || d.writable || d.configurable, false, r[1] + " is read-only and permanent");
    });
    assert(cc.BuilderAnimationManager.prototype.__nativeObj && cc._Reader.prototype.__nativeObj);
});

test("new of the reader by count, and of the manager with any arguments", function () {
    var source = new cc._Reader();
    source.setCCBRootPath("docs/");
    // [arguments, what the new reader shows]
    var MADE = [
        [[], function (r) { return r.getCCBRootPath() === ""; }],
        [[null], function (r) { return r.getCCBRootPath() === ""; }],
        [[source], function (r) { return r !== source && r.getCCBRootPath() === "docs/"; }],
        [[null, null], function (r) { return r.getAnimationManager() === null; }],
        [[null, null, null], function (r) { return r.getOwnerOutletNames().length === 0; }],
        [[null, null, null, null], function (r) { return r.getCCBRootPath() === ""; }],
    ];
    MADE.forEach(function (c) {
        var r = new (Function.prototype.bind.apply(cc._Reader, [null].concat(c[0])))();
        forceGC();
        assert(r instanceof cc._Reader && c[1](r), c[0].length + " arguments");
    });
    var WRONG = R + "constructor : wrong number of arguments";
    var REFUSED = [
        [[1, 2], WRONG], [[5], WRONG], [[new cc.Node()], WRONG], [[null, new cc.Node()], WRONG],
        [[1, 2, 3, 4, 5], WRONG], [[null, null, null, null, null], WRONG],
        [[{}], INVALID], [[{}, null], INVALID], [[null, null, {}], INVALID],
    ];
    REFUSED.forEach(function (c) {
        assertThrows(function () { new (Function.prototype.bind.apply(cc._Reader, [null].concat(c[0])))(); },
                     c[1], JSON.stringify(c[0]));
    });
    var seen = null;
    cc.BuilderAnimationManager.prototype._ctor = function () { seen = Array.prototype.slice.call(arguments); };
    var m = new cc.BuilderAnimationManager(1, 2);
    delete cc.BuilderAnimationManager.prototype._ctor;
    assert(m instanceof cc.BuilderAnimationManager);
    assertEq(JSON.stringify(seen), "[1,2]");
    assertEq(m.init(), true);
});

test("the managers' and readers' own answers and messages", function () {
    var m = new cc.BuilderAnimationManager(), r = new cc._Reader(), node = new cc.Node();
    assertEq(m.getRunningSequenceName(), null, "nothing runs");
    assertEq(r.getAnimationManager(), null, "no manager before a read");
    assertEq(m.getAutoPlaySequenceId(), -1);
    assertEq(m.getSequenceId("none"), -1);
    assertEq(m.getSequenceDuration("none"), -1);
    m.setSequences([{}, {}, node, null]);  // nothing in them is a sequence
    m.setSequences([]);
    assertEq(m.actionForSoundChannel(null), null);
    assertEq(m.actionForCallbackChannel(null), null);
    assertEq(r.readSoundKeyframesForSeq(null), false, "no document is being read");
    assertEq(r.readUTF8(), "");
    m.setRootNode(node);
    assert(m.getRootNode() === node);
    m.setRootContainerSize({width: 30, height: 40});
    assertEq(m.getContainerSize(null).width, 30);
    m.addDocumentOutletName("a"); m.addDocumentOutletNode(node);
    m.addDocumentCallbackName("b"); m.addDocumentCallbackNode(node); m.addDocumentCallbackControlEvents(5);
    assertEq(m.getDocumentOutletNames().join(), "a");
    assert(m.getDocumentOutletNodes()[0] === node && m.getDocumentCallbackNodes()[0] === node);
    assertEq(m.getDocumentCallbackNames().join() + m.getDocumentCallbackControlEvents().join(), "b5");
    m.setDocumentControllerName("Ctl");
    assertEq(m.getDocumentControllerName(), "Ctl");
    r.addOwnerOutletName("o"); r.addOwnerCallbackControlEvents(3); r.addOwnerOutletNode(node);
    assertEq(r.getOwnerOutletNames().join() + r.getOwnerCallbackControlEvents().join(), "o3");
    assert(r.getOwnerOutletNodes()[0] === node);
    r.setAnimationManager(m);
    assert(r.getAnimationManager() === m && r.getAnimationManager() === m, "the same object each time");

    var MESSAGES = [
        [function () { m.setSequences(5); }, M + "setSequences : Error processing arguments"],
        [function () { m.setSequences({length: 2}); }, M + "setSequences : Error processing arguments"],
        [function () { m.setSequences(new Array(Math.pow(2, 32) - 1)); }, M + "setSequences : Error processing arguments"],
        [function () { m.moveAnimationsFromNode(5, node); }, M + "moveAnimationsFromNode : Error processing arguments"],
        [function () { m.setBaseValue(1, {}, { toString: function () { throw new Error("read"); } }); }, INVALID],
        [function () { m.setRootNode(); }, M + "setRootNode : wrong number of arguments: 0, was expecting 1"],
        [function () { m.actionForSoundChannel(node); }, M + "actionForSoundChannel : Error processing arguments"],
        [function () { m.actionForCallbackChannel(m); }, M + "actionForCallbackChannel : Error processing arguments"],
        [function () { m.setDelegate(node); }, M + "setDelegate : Error processing arguments"],
        [function () { m.runAnimationsForSequenceIdTweenDuration(0, NaN); },
         M + "runAnimationsForSequenceIdTweenDuration : Error processing arguments"],
        [function () { cc.BuilderAnimationManager.prototype.debug.call(node); }, M + "debug : Invalid Native Object"],
        [function () { r.readCallbackKeyframesForSeq(node); }, R + "readCallbackKeyframesForSeq : Error processing arguments"],
        [function () { r.setAnimationManager(node); }, R + "setAnimationManager : Error processing arguments"],
        [function () { cc._Reader.setResolutionScale("many"); }, R + "setResolutionScale : Error processing arguments"],
        [function () { cc._Reader.setResolutionScale(); }, R + "setResolutionScale : wrong number of arguments"],
        [function () { cc._Reader.prototype.load.call({}, "hero.json"); }, INVALID],
        [function () { cc._Reader.prototype.load.call(5, "hero.json"); }, INVALID],
        [function () { cc._Reader.loadScene("hero.json"); }, INVALID],
        [function () { cc._Reader.loadScene.call(r, "hero.json", {}); }, INVALID],
        [function () { r.load(undefined); }, "Error processing arguments"],
        [function () { r.load("hero.json", null, 5); }, "Error processing arguments"],
        [function () { m.setCompletedAnimationCallback.call({}, {}, function () {}); }, INVALID],
    ];
    MESSAGES.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
    m.setDelegate(null);
});

test("reading a document into a node: its tree, lists and auto-play sequence", function () {
    var reader = cc._Reader.create();
    var root = reader.load("hero.json");
    forceGC();
    assert(root instanceof cc.Layer, "a Layer");
    assertEq(root.getName(), "stage");
    var hero = child(root, "hero"), title = child(root, "title"), spinner = child(root, "spinner");
    assert(hero instanceof cc.Sprite && title instanceof cc.Label && child(root, "menu") instanceof cc.Menu);
    assert(child(child(root, "menu"), "start") instanceof cc.MenuItem);
    assertEq(title.getString(), "Hello");
    var win = cc.director.getWinSize();
    assertEq(title.getPositionX(), 200, "50% of the root's 400");
    assertEq(spinner.getRotation() + "," + spinner.getScaleX() + "," + spinner.getTag() + "," + spinner.isVisible(), "15,2,7,false");
    assertEq(hero.getPositionX() + "," + hero.getPositionY(), "0,0", "the first keyframe of the auto-play sequence");
    var m = reader.getAnimationManager();
    assert(m instanceof cc.BuilderAnimationManager && reader.getAnimationManager() === m);
    assert(m.getRootNode() === root);
    assertEq(m.getRunningSequenceName(), "Walk");
    assertEq(m.getAutoPlaySequenceId(), 0);
    assertEq(m.getSequenceId("Fade"), 1);
    assertEq(Math.round(m.getSequenceDuration("Walk") * 1000), 300);
    assertEq(m.getDocumentOutletNames().join(), "title");
    assert(m.getDocumentOutletNodes()[0] === title);
    assertEq(m.getKeyframeCallbacks().join(), "root:step");
    assertEq(m.getRootContainerSize().width, win.width);
    // Without an owner, the owner's outlets and callbacks are kept by name.
    assertEq(reader.getOwnerOutletNames().join() + "|" + reader.getOwnerCallbackNames().join(), "hero|onPress:");
    assert(reader.getNodesWithAnimationManagers()[0] === root && reader.getAnimationManagersForNodes()[0] === m);
    assertEq(reader.load("missing.json"), null);
    assert(reader.getAnimationManager() === m, "a failed read changes nothing");
});

test("reading with an owner and a parent size, and into a scene", function () {
    var owner = new cc.Node(), reader = cc._Reader.create();
    var root = reader.load("hero.json", owner, {width: 300, height: 200});
    assertEq(child(root, "title").getPositionX(), 200, "the root's own size is the title's container");
    assertEq(reader.getAnimationManager().getRootContainerSize().height, 200);
    assert(reader.getOwnerOutletNodes()[0] === child(root, "hero"));
    assert(reader.getOwnerCallbackNodes()[0] === child(child(root, "menu"), "start"));
    // A plain object is no owner: "load" reads without one.
    var plain = cc._Reader.create();
    assert(plain.load("hero.json", {}) instanceof cc.Layer);
    var scene = cc._Reader.loadScene.call(reader, "hero.json", owner, {width: 10, height: 10});
    assert(scene instanceof cc.Scene);
    assert(scene.getChildByName("stage") instanceof cc.Layer);
    assert(cc._Reader.loadScene.call(reader, "hero.json") instanceof cc.Scene);
    assertEq(cc._Reader.loadScene.call(reader, "missing.json"), null);
});

// The proxy's own class is not bound: its object is one of cc.Node, the class "load" returns.
test("a node of the class \"\" is a callback proxy; each create registers a loader", function () {
    var a = cc._Reader.create(), b = cc._Reader.create();
    assert(a !== b && a instanceof cc._Reader && b instanceof cc._Reader);
    var root = a.load("proxy.json");
    assert(root instanceof cc.Node);
    assertEq(root.getName(), "proxy");
    // Nothing is called without an owner.
    child(child(root, "menu"), "press").activate();
    // A reader made with new has the shared library, where "" is served too.
    assertEq(new cc._Reader().load("proxy.json").getName(), "proxy");
});

// Across frames (each collecting and compacting with gc-each-frame): the
// auto-play sequence moves the hero to its last keyframe and completes once;
// a second run completes again; the completion callback gets its this-object
// and no arguments, and a callback without this-object or function is never
// called. The miscounts end their scripts uncatchably.
var reader = cc._Reader.create();
var stage = reader.load("hero.json");
// The root keeps its manager: the reader may go.
var manager = reader.getAnimationManager();
var heard = [];
var self = {name: "self"};
manager.setCompletedAnimationCallback(self, function () {
    heard.push((this === self ? "self" : "other") + ":" + arguments.length + ":" + manager.getLastCompletedSequenceName());
});
var silent = 0;
function loaded(file) {
    var r = cc._Reader.create();
    var root = r.load(file);
    return {root: root, manager: r.getAnimationManager()};
}
var nothis = loaded("hero.json"), nofunc = loaded("hero.json"), looping = loaded("loop.json");
nothis.manager.setCompletedAnimationCallback(null, function () { silent++; });
nofunc.manager.setCompletedAnimationCallback(self);
var loops = 0;
looping.manager.setCompletedAnimationCallback(looping, function () { loops++; });
reader = null;
var scene = new cc.Scene();
[stage, nothis.root, nofunc.root, looping.root].forEach(function (n) { scene.addChild(n); });
cc.director.runWithScene(scene);

var ends = [
    function () { cc._Reader.create().load(); },
    function () { cc._Reader.create().load("a", null, {width: 1, height: 1}, 4); },
    function () { cc._Reader.loadScene.call(cc._Reader.create()); },
    function () { manager.setCompletedAnimationCallback(); },
];
var reached = [], frames = 0, secondRun = false, position = null;
scene.schedule(function () {
    frames++;
    if (ends.length) {
        var end = ends.shift();
        try {
            end();
        } finally {
            reached.push(frames);  // a catchable error would come here; an end does not
        }
        return;
    }
    if (heard.length === 1 && !secondRun) {
        var hero = child(stage, "hero");
        position = hero.getPositionX() + "," + hero.getPositionY();
        secondRun = true;
        manager.runAnimationsForSequenceNamed("Walk");
        return;
    }
    if (heard.length < 2 && frames < 600) return;
    scene.unscheduleAllCallbacks();
    test("the sprite ends at its last keyframe, and each completion calls back once", function () {
        assertEq(position, "120,80");
        assertEq(heard.join(), "self:0:Walk,self:0:Walk");
        assertEq(manager.getRunningSequenceName(), null);
        assertEq(silent, 0, "no this-object, or no function: never called");
    });
    test("a chained sequence completes again and again", function () {
        assert(loops >= 2, "loops: " + loops);
        assertEq(looping.manager.getRunningSequenceName(), "Blink");
    });
    test("the miscounts end their scripts uncatchably, and the game goes on", function () {
        assertEq(reached.length, 0);
    });
    done();
});
