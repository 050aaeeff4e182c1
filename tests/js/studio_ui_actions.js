// gc-each-frame-too
// expect-stdout: UI actions of ui/panel.json: the node "not in this panel" of the action "slide" is not found under the root
// ccs.ActionManager and ccs.ActionObject: UI actions loaded from JSON text
// (docs/file-formats.md, "UI action files") through initWithDictionaryEx, played by the
// director's scheduler (stepped by hand here), with a cc.CallFunc at the end.
var FILE = "ui/panel.json";
var TEXT = cc.FileUtils.getInstance().getStringFromFile(FILE);
var manager = ccs.ActionManager.getInstance();
var scheduler = cc.director.getScheduler();

// A panel with a button and, deeper down, a label.
function panel() {
    var root = new cc.Node(), button = new cc.Sprite(), box = new cc.Node(), label = new cc.Node();
    button.setName("button");
    label.setName("label");
    root.addChild(button);
    root.addChild(box);
    box.addChild(label);
    return { root: root, button: button, label: label };
}
function step(seconds) { scheduler.update(seconds); }
function messages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
}

test("the manager is one object; an unnamed action's name is null", function () {
    assert(manager instanceof ccs.ActionManager);
    assert(ccs.ActionManager.getInstance() === manager);
    var made = new ccs.ActionObject();
    assertEq(made.getName(), null);
    made.setName("mine");
    assertEq(made.getName(), "mine");
    assertEq(made.getUnitTime(), Math.fround(0.1));
    assertEq(made.getTotalTime(), 0);
    assertEq(made.isPlaying(), false);
});

test("a named action moves its nodes over its frames and runs its CallFunc at the end", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var slide = manager.getActionByName(FILE, "slide");
    assert(slide instanceof ccs.ActionObject);
    assertEq(slide.getName(), "slide");
    assertEq(slide.getTotalTime(), 2, "the node not found adds no frames");
    var ended = [], target = {};
    var returned = manager.playActionByName(FILE, "slide", cc.CallFunc.create(function () {
        ended.push(this === target);
    }, target));
    assert(returned === slide);
    assertEq(slide.isPlaying(), true);
    assertEq(p.button.getPositionX(), 0, "frame 0 at once");
    step(0.5);  // frame 5
    assertEq([p.button.getPositionX(), p.button.getPositionY(), p.button.getOpacity()].join(), "50,20,155");
    assertEq(p.button.getScaleX(), 1, "before its first key a property keeps the node's own value");
    assertEq(p.label.getScaleY(), 3, "a node found deeper under the root");
    assertEq(slide.getCurrentTime(), 0.5);
    step(0.5);  // frame 10
    assertEq([p.button.getPositionX(), p.button.getPositionY(), p.button.getScaleX(), p.button.getRotation(),
              p.button.getOpacity(), p.button.isVisible()].join(), "100,30,2,90,55,true");
    assertEq(ended.length, 0);
    step(5);    // past the end
    assertEq([p.button.getPositionX(), p.button.isVisible()].join(), "50,false");
    assertEq(ended.join(), "true");
    assertEq(slide.isPlaying(), false);
    assertEq(slide.getCurrentTime(), 2);
    step(1);
    assertEq(ended.length, 1, "once");
});

test("pause goes on from where it was, stop starts over and drops the CallFunc", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var slide = manager.getActionByName(FILE, "slide");
    var ended = 0;
    slide.play(cc.CallFunc.create(function () { ended++; }));
    step(0.5);
    slide.pause();
    assertEq(slide.isPlaying(), false);
    step(1);
    assertEq(p.button.getPositionX(), 50, "paused");
    slide.play();
    step(0.5);
    assertEq(p.button.getPositionX(), 100, "on from frame 5");
    slide.play(cc.CallFunc.create(function () { ended++; }));
    slide.stop();
    step(5);
    assertEq(ended, 0, "a stopped action runs no CallFunc");
    assertEq(p.button.getPositionX(), 0, "the play before stop started over");
    assert(manager.stopActionByName(FILE, "slide") === slide);
    slide.simulationActionUpdate(1);
    assertEq(slide.getCurrentTime(), 0, "not playing: no step");
    slide.updateToFrameByTime(1);
    assertEq([slide.getCurrentTime(), p.button.getPositionX()].join(), "1,100");
    assertEq(ended, 0, "a jump ends nothing");
    slide.setCurrentTime(1.5);
    assertEq(slide.getCurrentTime(), 1.5);
});

test("a looping action starts over and never ends; unit times scale the frames", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var blink = manager.getActionByName(FILE, "blink");
    assertEq(blink.getLoop(), true);
    assertEq(blink.getUnitTime(), 0.5);
    var ended = 0;
    blink.play(cc.CallFunc.create(function () { ended++; }));
    assertEq(p.label.isVisible(), false);
    step(0.6);
    assertEq(p.label.isVisible(), true);
    step(0.5);  // 1.1 s: past the end (1 s), so 0.1 s in again
    assertEq(p.label.isVisible(), false);
    assertEq(blink.isPlaying(), true);
    assertEq(ended, 0);
    blink.setUnitTime(0);  // refused
    blink.setUnitTime(-1);
    assertEq(blink.getUnitTime(), 0.5);
    blink.setUnitTime(1);
    assertEq(blink.getTotalTime(), 2);
    blink.stop();
});

test("a CallFunc may play its action again, or release every action", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var slide = manager.getActionByName(FILE, "slide");
    var rounds = 0;
    slide.play(cc.CallFunc.create(function () {
        if (++rounds === 1) slide.play();
    }));
    step(3);
    assertEq(rounds, 1);
    assertEq(slide.isPlaying(), true, "played again from its end");
    step(3);
    assertEq(rounds, 1, "the second play was given no CallFunc");
    manager.playActionByName(FILE, "slide", cc.CallFunc.create(function () { manager.releaseActions(); }));
    step(3);
    assertEq(manager.getActionByName(FILE, "slide"), null, "released from its own end");
});

test("an action without nodes ends at once; one without a CallFunc just stops", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var still = manager.getActionByName(FILE, "still");
    var ended = 0;
    still.play(cc.CallFunc.create(function () { ended++; }));
    step(0);
    assertEq([ended, still.isPlaying()].join(), "1,false");
    assert(manager.playActionByName(FILE, "still") === still);
    assert(manager.playActionByName(FILE, "still", null) === still);
    step(0);
    assertEq(still.isPlaying(), false);
});

test("loading a file again replaces its actions; release forgets them", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var first = manager.getActionByName(FILE, "slide");
    first.play();
    manager.initWithDictionaryEx(FILE, '{"actions": [{"name": "other"}]}', p.root);
    assertEq(first.isPlaying(), false, "the replaced action stopped");
    assertEq(manager.getActionByName(FILE, "slide"), null);
    assert(manager.getActionByName(FILE, "other") instanceof ccs.ActionObject);
    manager.releaseActions();
    assertEq(manager.getActionByName(FILE, "other"), null);
});

// Documents that load nothing: the file's actions stay as they were.
var NOT_LOADED = [
    "not json at all",
    "",
    "[1, 2]",
    '{"actions": 5}',
    '{"actions": [5]}',
    '{"actions": [{"name": 1}]}',
    '{"actions": [{}]}',
    '{"actions": [{"name": "a"}, {"name": "a"}]}',
    '{"actions": [{"name": "a", "unitTime": 0}]}',
    '{"actions": [{"name": "a", "loop": "yes"}]}',
    '{"actions": [{"name": "a", "nodes": [{"node": "button", "frames": [{"frame": 2}, {"frame": 2}]}]}]}',
    '{"actions": [{"name": "a", "nodes": [{"node": "button", "frames": [{"frame": -1}]}]}]}',
    '{"actions": [{"name": "a", "nodes": [{"node": "button", "frames": [{"frame": 1.5}]}]}]}',
    '{"actions": [{"name": "a", "nodes": [{"node": "button", "frames": [{"frame": 0, "x": "1"}]}]}]}',
    '{"actions": [{"name": "a", "nodes": [{"frames": []}]}]}',
    '[' + new Array(100001).join("[") + new Array(100001).join("]") + ']',
];

test("text that is no action document succeeds and loads nothing", function () {
    var p = panel();
    NOT_LOADED.forEach(function (text) {
        manager.initWithDictionaryEx("bad.json", '{"actions": [{"name": "kept"}]}', p.root);
        manager.initWithDictionaryEx("bad.json", text, p.root);
        assert(manager.getActionByName("bad.json", "kept") instanceof ccs.ActionObject, text.slice(0, 80));
        assertEq(manager.getActionByName("bad.json", "a"), null, text.slice(0, 80));
    });
    manager.initWithDictionaryEx(7, '{"actions": [{"name": "n"}]}', p.root);  // a number names the file
    assert(manager.getActionByName("7", "n") instanceof ccs.ActionObject);
    manager.initWithDictionaryEx("any.json", '{"actions": [{"name": "n"}]}', new cc.Scene());
    assert(manager.getActionByName("any.json", "n") !== null, "any node is a root");
    manager.releaseActions();
});

var INIT_MESSAGES = [
    [function () { manager.initWithDictionaryEx(FILE, TEXT, null); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments"],
    [function () { manager.initWithDictionaryEx(FILE, TEXT, 5); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments"],
    [function () { manager.initWithDictionaryEx(FILE, TEXT, {}); }, "Invalid Native Object"],
    [function () { manager.initWithDictionaryEx({}, TEXT, new cc.Node()); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments"],
    [function () { manager.initWithDictionaryEx(FILE, null, new cc.Node()); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments"],
    [function () { manager.initWithDictionaryEx({}, TEXT, {}); }, "Invalid Native Object"],
    [function () { manager.initWithDictionaryEx(FILE, TEXT); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : wrong number of arguments: 2, was expecting 3"],
    [function () { ccs.ActionManager.prototype.initWithDictionaryEx.call(new cc.Node(), FILE, TEXT, new cc.Node()); },
     "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Invalid Native Object"],
];

var MANAGER_MESSAGES = [
    [function () { manager.playActionByName(FILE, "slide", 5); },
     "js_cocos2dx_studio_ActionManagerEx_playActionByName : wrong number of arguments"],
    [function () { manager.playActionByName(FILE, "slide", new cc.Node()); },
     "js_cocos2dx_studio_ActionManagerEx_playActionByName : wrong number of arguments"],
    [function () { manager.playActionByName(FILE, "slide", {}); }, "Invalid Native Object"],
    [function () { manager.playActionByName(FILE); },
     "js_cocos2dx_studio_ActionManagerEx_playActionByName : wrong number of arguments"],
    [function () { manager.getActionByName(FILE); },
     "js_cocos2dx_studio_ActionManagerEx_getActionByName : wrong number of arguments: 1, was expecting 2"],
    [function () { manager.stopActionByName(FILE, null); },
     "js_cocos2dx_studio_ActionManagerEx_stopActionByName : Error processing arguments"],
    [function () { ccs.ActionManager.getInstance(1); },
     "js_cocos2dx_studio_ActionManagerEx_getInstance : wrong number of arguments"],
    // Binary exports are never read, whatever the arguments.
    [function () { manager.initWithBinary(FILE, new cc.Node(), null, null); },
     "js_cocos2dx_studio_ActionManagerEx_initWithBinary : Error processing arguments"],
    [function () { manager.initWithBinary(FILE, {}, null, null); }, "Invalid Native Object"],
    [function () { manager.initWithBinary(FILE, 5, {}, null); }, "Invalid Native Object"],
    [function () { manager.initWithBinary(FILE, new cc.Node(), null); },
     "js_cocos2dx_studio_ActionManagerEx_initWithBinary : wrong number of arguments: 3, was expecting 4"],
];

var OBJECT_MESSAGES = [
    [function () { new ccs.ActionObject().initWithBinary(null, null, new cc.Node()); },
     "js_cocos2dx_studio_ActionObject_initWithBinary : Error processing arguments"],
    [function () { new ccs.ActionObject().play(5); }, "js_cocos2dx_studio_ActionObject_play : wrong number of arguments"],
    [function () { new ccs.ActionObject().play(null, null); },
     "js_cocos2dx_studio_ActionObject_play : wrong number of arguments"],
    [function () { new ccs.ActionObject().play({}); }, "Invalid Native Object"],
    [function () { new ccs.ActionObject().addActionNode(new cc.Node()); },
     "js_cocos2dx_studio_ActionObject_addActionNode : Error processing arguments"],
    [function () { new ccs.ActionObject().removeActionNode(5); },
     "js_cocos2dx_studio_ActionObject_removeActionNode : Error processing arguments"],
    [function () { new ccs.ActionObject().addActionNode({}); }, "Invalid Native Object"],
    [function () { new ccs.ActionObject().setUnitTime(NaN); },
     "js_cocos2dx_studio_ActionObject_setUnitTime : Error processing arguments"],
    [function () { new ccs.ActionObject().setName(null); },
     "js_cocos2dx_studio_ActionObject_setName : Error processing arguments"],
];

test("the managers' and action objects' messages", function () {
    messages(INIT_MESSAGES);
    messages(MANAGER_MESSAGES);
    messages(OBJECT_MESSAGES);
    var a = new ccs.ActionObject();
    a.addActionNode(null);     // null reaches the engine, which adds nothing
    a.removeActionNode(null);
    assertEq(a.getTotalTime(), 0);
});

test("playActionByName with two strings: the action, or null when there is none", function () {
    var p = panel();
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    assert(manager.playActionByName(FILE, "slide") instanceof ccs.ActionObject);
    assertEq(manager.playActionByName(FILE, "nothing"), null);
    assertEq(manager.playActionByName("nothing.json", "slide"), null);
    assertEq(manager.getActionByName(FILE, "nothing"), null);
    assertEq(manager.stopActionByName(FILE, "nothing"), null);
    manager.releaseActions();
});

test("a script-made action object's _ctor gets the constructor's arguments", function () {
    ccs.ActionObject.prototype._ctor = function (a, b) { this.got = [a, b].join(); };
    try {
        assertEq(new ccs.ActionObject(1, "x").got, "1,x");
    } finally {
        delete ccs.ActionObject.prototype._ctor;
    }
});

// Played for real: the director's own frames step it to its end.
var scene = new cc.Scene();
cc.director.runWithScene(scene);
asyncStep("a playing action is stepped by the scheduler to its CallFunc", function (finish) {
    var p = panel();
    scene.addChild(p.root);
    manager.initWithDictionaryEx(FILE, TEXT, p.root);
    var started = Date.now();
    manager.playActionByName(FILE, "slide", cc.CallFunc.create(function () {
        finish(function () {
            assertEq([p.button.getPositionX(), p.button.isVisible()].join(), "50,false");
            assert(Date.now() - started >= 1500, "took its two seconds, near enough");
            manager.releaseActions();
        });
    }));
});
asyncStep("destroyInstance forgets the manager; getInstance makes a new one", function (finish) {
    ccs.ActionManager.destroyInstance();
    // From a frame of its own: a step may not finish inside the call that starts it.
    scene.scheduleOnce(function () {
        finish(function () {
            assertThrows(function () { manager.releaseActions(); },
                         "js_cocos2dx_studio_ActionManagerEx_releaseActions : Invalid Native Object");
            assert(ccs.ActionManager.getInstance() !== manager);
        });
    }, 0);
});
runAsyncSteps(scene);
