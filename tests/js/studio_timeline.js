// Timeline actions, timelines and key frames of ccs: the rows and their
// messages, the values frames take and give, what stepping a timeline does to
// its node, and the four callbacks on a running timeline.
// gc-each-frame-too
// expect-stderr: thrown by the last frame
// expect-stdout: Function: js_cocos2dx_studio_ActionTimeline_addFrameEndCallFunc
// expect-stdout: js_cocos2dx_studio_ActionTimeline_addFrameEndCallFunc : Error processing arguments
// forbid-stdout: Function: js_cocos2dx_studio_ActionTimeline_gotoFrameAndPlay
// expect-stdout: ActionTimeline: gotoFrameAndPlay(0) plays nothing: the duration is 0 (setDuration gives it)
// forbid-stdout: ActionTimeline: gotoFrameAndPlay(1)

var FRAME = 1 / 60;
function play(action, frames) {
    for (var i = 0; i < frames; ++i) action.step(FRAME);
}
function info(action, name) {
    var i = action.getAnimationInfo(name);
    return [i.name, i.startIndex, i.endIndex].join();
}
// An action playing one timeline on `node` (or none).
function actionWith(frames, node) {
    var action = ccs.ActionTimeline.create(), line = ccs.Timeline.create();
    frames.forEach(function (f) { line.addFrame(f); });
    if (node) line.setNode(node);
    action.addTimeline(line);
    return action;
}
function frameAt(Class, index, set) {
    var f = new Class();
    f.setFrameIndex(index);
    if (set) set(f);
    return f;
}

test("gotoFrameAndPlay takes its four forms by count, and refuses the rest without counts", function () {
    var a = ccs.ActionTimeline.create();
    a.setDuration(60);
    var position = function () { return [a.getStartFrame(), a.getEndFrame(), a.getCurrentFrame(), a.isPlaying()].join(); };
    a.gotoFrameAndPlay(5);
    assertEq(position(), "5,60,5,true", "(start)");
    a.gotoFrameAndPause(8);
    assertEq(a.isPlaying(), false);
    a.gotoFrameAndPlay(2, false);
    assertEq(position(), "2,60,2,true", "(start, loop)");
    a.gotoFrameAndPlay(0, 30, true);
    assertEq(position(), "0,30,0,true", "(start, end, loop)");
    a.gotoFrameAndPlay(2, 20, 7, false);
    assertEq(position(), "2,20,7,true", "(start, end, current, loop)");
    var message = "js_cocos2dx_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments";
    [[], ["x"], [0, "x", true], [0, 1, 2, 3, 4], [0, 1, "x", true]].forEach(function (args) {
        assertThrows(function () { a.gotoFrameAndPlay.apply(a, args); }, message, JSON.stringify(args));
    });
    assertEq(position(), "2,20,7,true", "a refused call changes nothing");
    // A string is a true loop flag: the range plays round again.
    a.gotoFrameAndPlay(0, "no");
    a.setDuration(2);
    a.gotoFrameAndPlay(0, "no");
    play(a, 5);
    assertEq([a.getCurrentFrame(), a.isPlaying()].join(), "1,true");
    a.gotoFrameAndPlay(0, 2, false);
    play(a, 5);
    assertEq([a.getCurrentFrame(), a.isPlaying()].join(), "2,false", "without loop it stops at the end");
    // A huge speed over a huge range plays a bounded number of frames a step.
    a.setTimeSpeed(1e30);
    a.gotoFrameAndPlay(0, 2147483647, false);
    a.step(1);
    assertEq(a.getCurrentFrame(), 999);
    a.setTimeSpeed(-5);
    a.step(1);
    assertEq(a.getCurrentFrame(), 999, "a negative speed stands still");
});

test("animation records by name: the conversions, NaN refused, a new object each read", function () {
    var a = ccs.ActionTimeline.create();
    assertEq(a.addAnimationInfo({ name: 5, startIndex: "3", endIndex: 9.7 }), undefined);
    assertEq(info(a, "5"), "5,3,9");
    assertEq(a.isAnimationInfoExists(5), true);
    assertEq(a.isAnimationInfoExists("6"), false);
    var first = a.getAnimationInfo("5"), second = a.getAnimationInfo("5");
    assert(first !== second, "two reads, two objects");
    assertEq(JSON.stringify(first), '{"name":"5","startIndex":3,"endIndex":9}');
    assertEq(JSON.stringify(second), JSON.stringify(first));
    [{ name: "n", startIndex: 0, endIndex: NaN }, { name: "n", startIndex: "x", endIndex: 1 }, { name: {}, startIndex: 0, endIndex: 1 },
     "n", null].forEach(function (bad) {
        assertThrows(function () { a.addAnimationInfo(bad); },
                     "js_cocos2dx_studio_ActionTimeline_addAnimationInfo : Error processing arguments", JSON.stringify(bad));
    });
    assertEq(a.isAnimationInfoExists("n"), false);
    a.play("5", false);
    assertEq([a.getStartFrame(), a.getEndFrame(), a.getCurrentFrame()].join(), "3,9,3");
    a.removeAnimationInfo("5");
    assertEq(a.isAnimationInfoExists("5"), false);
    assertEq(info(a, "5"), ",0,0", "an unknown name gives the engine's empty record");
});

test("the rows' other messages", function () {
    var a = ccs.ActionTimeline.create(), line = ccs.Timeline.create(), f = new ccs.PositionFrame();
    var ROWS = [
        [function () { ccs.ActionTimeline.create(1); }, "js_cocos2dx_studio_ActionTimeline_create : wrong number of arguments"],
        [function () { ccs.ActionTimelineData.create(); }, "js_cocos2dx_studio_ActionTimelineData_create : wrong number of arguments"],
        [function () { ccs.ActionTimelineData.create("x"); },
         "js_cocos2dx_studio_ActionTimelineData_create : Error processing arguments"],
        [function () { a.isAnimationInfoExists(); },
         "js_cocos2dx_studio_ActionTimeline_IsAnimationInfoExists : wrong number of arguments: 0, was expecting 1"],
        [function () { a.addFrameEndCallFunc(1, "k"); },
         "js_cocos2dx_studio_ActionTimeline_addFrameEndCallFunc : wrong number of arguments: 2, was expecting 3"],
        [function () { a.setAnimationEndCallFunc(function () {}); },
         "js_cocos2dx_studio_ActionTimeline_setAnimationEndCallFunc : wrong number of arguments: 1, was expecting 2"],
        [function () { a.setTimeSpeed(NaN); }, "js_cocos2dx_studio_ActionTimeline_setTimeSpeed : Error processing arguments"],
        [function () { a.addTimeline(f); }, "js_cocos2dx_studio_ActionTimeline_addTimeline : Error processing arguments"],
        [function () { f.setFrameIndex(NaN); }, "js_cocos2dx_studio_Frame_setFrameIndex : Error processing arguments"],
        [function () { f.apply("half"); }, "js_cocos2dx_studio_Frame_apply : Error processing arguments"],
        [function () { f.setNode(5); }, "js_cocos2dx_studio_Frame_setNode : Error processing arguments"],
        [function () { f.setTimeline({}); }, "Invalid Native Object"],
        [function () { line.setNode(5); }, "js_cocos2dx_studio_Timeline_setNode : Error processing arguments"],
        [function () { line.setNode({}); }, "Invalid Native Object"],
        [function () { line.insertFrame(f, "x"); }, "js_cocos2dx_studio_Timeline_insertFrame : Error processing arguments"],
        [function () { ccs.ScaleFrame.create(1); }, "js_cocos2dx_studio_ScaleFrame_create : wrong number of arguments"],
        [function () { ccs.EventFrame.create(null); }, "js_cocos2dx_studio_EventFrame_create : wrong number of arguments"],
        [function () { ccs.Frame.prototype.getFrameIndex.call(line); },
         "js_cocos2dx_studio_Frame_getFrameIndex : Invalid Native Object"],
    ];
    ROWS.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
    var data = ccs.ActionTimelineData.create(7.9);
    assertEq(data.getActionTag(), 7);
    assertEq(data.init(3), true);
    data.setActionTag(-2);
    assertEq(data.getActionTag(), -2);
});

test("frames take and give their values as the value kinds convert them", function () {
    function through(Class, set, get) {
        var f = Class.create();
        f[set].apply(f, Array.prototype.slice.call(arguments, 3));
        return f[get]();
    }
    var CASES = [
        // [class, setter, getter, argument, what the getter gives]
        [ccs.AlphaFrame, "setAlpha", "getAlpha", 300, 44],
        [ccs.AlphaFrame, "setAlpha", "getAlpha", 256, 0],
        [ccs.AlphaFrame, "setAlpha", "getAlpha", -1, 255],
        [ccs.AlphaFrame, "setAlpha", "getAlpha", 12.9, 12],
        [ccs.ColorFrame, "setColor", "getColor", { r: 256, g: -1, b: 10.9 }, '{"r":0,"g":255,"b":10}'],
        [ccs.PositionFrame, "setPosition", "getX", { x: "left", y: 1 }, NaN],
        [ccs.PositionFrame, "setPosition", "getPosition", { x: 3, y: -4.5 }, '{"x":3,"y":-4.5}'],
        [ccs.AnchorPointFrame, "setAnchorPoint", "getAnchorPoint", { x: 0.5, y: 1 }, '{"x":0.5,"y":1}'],
        [ccs.VisibleFrame, "setVisible", "isVisible", "", false],
        [ccs.VisibleFrame, "setVisible", "isVisible", {}, true],
        [ccs.VisibleFrame, "setVisible", "isVisible", 0, false],
        [ccs.ZOrderFrame, "setZOrder", "getZOrder", -3.7, -3],
        [ccs.RotationFrame, "setRotation", "getRotation", "45", 45],
        [ccs.ScaleFrame, "setScale", "getScaleY", 2.5, 2.5],
        [ccs.SkewFrame, "setSkewY", "getSkewY", 30, 30],
        [ccs.RotationSkewFrame, "setSkewX", "getSkewX", 15, 15],
        [ccs.TextureFrame, "setTextureName", "getTextureName", "hero.png", "hero.png"],
        [ccs.BlendFuncFrame, "setBlendFunc", "getBlendFunc", { src: 1, dst: 771 }, '{"src":1,"dst":771}'],
        [ccs.EventFrame, "setEvent", "getEvent", 12, "12"],
        [ccs.InnerActionFrame, "setInnerActionType", "getInnerActionType", 2.9, 2],
        [ccs.InnerActionFrame, "setSingleFrameIndex", "getSingleFrameIndex", "7", 7],
        [ccs.InnerActionFrame, "setStartFrameIndex", "getStartFrameIndex", -1, -1],
        [ccs.InnerActionFrame, "setEndFrameIndex", "getEndFrameIndex", 1e10, -2147483648],
        [ccs.PositionFrame, "setFrameIndex", "getFrameIndex", -1, 4294967295],
        [ccs.PositionFrame, "setFrameIndex", "getFrameIndex", 2147483648, 2147483648],
        [ccs.PositionFrame, "setTweenType", "getTweenType", 3.9, 3],
        [ccs.PositionFrame, "setTween", "isTween", null, false],
    ];
    CASES.forEach(function (c) {
        var got = through(c[0], c[1], c[2], c[3]);
        if (typeof got === "object") got = JSON.stringify(got);
        assertEq(got, c[4], c[1] + "(" + JSON.stringify(c[3]) + ")");
    });
    // The NaN-refusing setters, and values of no form.
    var FAILS = [
        ["PositionFrame", "setX", "left"], ["PositionFrame", "setPosition", 5], ["AlphaFrame", "setAlpha", NaN],
        ["RotationFrame", "setRotation", undefined], ["ScaleFrame", "setScaleX", "big"], ["ColorFrame", "setColor", "red"],
        ["ZOrderFrame", "setZOrder", NaN], ["SkewFrame", "setSkewX", {}], ["BlendFuncFrame", "setBlendFunc", 1],
    ];
    FAILS.forEach(function (c) {
        var f = ccs[c[0]].create();
        assertThrows(function () { f[c[1]](c[2]); }, "js_cocos2dx_studio_" + c[0] + "_" + c[1] + " : Error processing arguments",
                     c[1]);
    });
    var p = new ccs.PositionFrame();
    p.setPosition({ x: 1, y: 2 });
    assertThrows(function () { p.setX("left"); });
    assertEq(p.getX(), 1, "unchanged");
    var skewed = new ccs.RotationSkewFrame();
    assert(skewed instanceof ccs.SkewFrame);
    assertEq(skewed.getFrameIndex(), 0);
    var event = ccs.EventFrame.create();
    event.setEvent("step");
    assertEq(event.init(), undefined);
    assertEq(event.getEvent(), "");
    assertEq(event.isEnterWhenPassed(), true);
    assertEq(new ccs.VisibleFrame().isEnterWhenPassed(), false);
});

test("a cloned scale frame is a new ccs.ScaleFrame with the same values, a timeline clones its frames", function () {
    var s = ccs.ScaleFrame.create();
    s.setScaleX(2);
    s.setScaleY(3);
    s.setFrameIndex(4);
    s.setTween(false);
    var c = s.clone();
    assert(c instanceof ccs.ScaleFrame && c !== s);
    assertEq([c.getScaleX(), c.getScaleY(), c.getFrameIndex(), c.isTween(), c.getTimeline()].join(), "2,3,4,false,");
    var line = ccs.Timeline.create();
    line.setActionTag(9);
    line.addFrame(s);
    line.addFrame(ccs.EventFrame.create());
    var copy = line.clone();
    var frames = copy.getFrames();
    assertEq(frames.length, 2);
    assert(frames[0] instanceof ccs.ScaleFrame && frames[0] !== s);
    assert(frames[1] instanceof ccs.EventFrame);
    assertEq(frames[0].getTimeline(), copy);
    assertEq(copy.getActionTag(), 9);
});

test("a timeline's frames, node and action", function () {
    var line = ccs.Timeline.create(), node = new cc.Node();
    var empty = line.getFrames();
    assert(Array.isArray(empty) && empty.length === 0);
    var a = ccs.PositionFrame.create(), b = ccs.AlphaFrame.create(), c = ccs.ColorFrame.create();
    line.addFrame(a);
    line.addFrame(c);
    line.insertFrame(b, 1);
    var frames = line.getFrames(), again = line.getFrames();
    assert(frames !== again);
    assertEq(frames.length, 3);
    assert(frames[0] === a && frames[1] === b && frames[2] === c && again[1] === b);
    assertEq(b.getTimeline(), line);
    line.setNode(node);
    assertEq(line.getNode(), node);
    assertEq(c.getNode(), node, "the frames get the node");
    line.removeFrame(b);
    assertEq(line.getFrames().length, 2);
    assertEq(b.getTimeline(), null);
    line.setNode(null);
    assertEq(line.getNode(), null);
    var action = ccs.ActionTimeline.create();
    action.addTimeline(line);
    assertEq(line.getActionTimeline(), action);
    assertEq(action.getTimelines()[0], line);
    action.removeTimeline(line);
    assertEq(line.getActionTimeline(), null);
    assertEq(action.getTimelines().length, 0);
    line.setActionTimeline(action);
    assertEq(line.getActionTimeline(), action);
});

test("frames set their node's values, tweened between key frames", function () {
    // [class, set the value at frame 0, at frame 10, read the node, at frame 5]
    var CASES = [
        [ccs.PositionFrame, function (f) { f.setPosition({ x: 0, y: 10 }); }, function (f) { f.setPosition({ x: 100, y: 30 }); },
         function (n) { return n.getPositionX() + "," + n.getPositionY(); }, "50,20"],
        [ccs.ScaleFrame, function (f) { f.setScale(1); }, function (f) { f.setScaleX(3); f.setScaleY(1); },
         function (n) { return n.getScaleX() + "," + n.getScaleY(); }, "2,1"],
        [ccs.RotationFrame, function (f) { f.setRotation(0); }, function (f) { f.setRotation(90); },
         function (n) { return n.getRotation(); }, "45"],
        [ccs.SkewFrame, function (f) { f.setSkewX(10); }, function (f) { f.setSkewX(20); },
         function (n) { return n.getSkewX(); }, "15"],
        [ccs.RotationSkewFrame, function (f) { f.setSkewX(0); f.setSkewY(0); }, function (f) { f.setSkewX(40); f.setSkewY(20); },
         function (n) { return n.getRotationX() + "," + n.getRotationY(); }, "20,10"],
        [ccs.AlphaFrame, function (f) { f.setAlpha(0); }, function (f) { f.setAlpha(200); },
         function (n) { return n.getOpacity(); }, "100"],
        [ccs.ColorFrame, function (f) { f.setColor({ r: 0, g: 100, b: 255 }); }, function (f) { f.setColor({ r: 200, g: 100, b: 55 }); },
         function (n) { var c = n.getColor(); return [c.r, c.g, c.b].join(); }, "100,100,155"],
        // Values without a tween hold until the next key frame.
        [ccs.AnchorPointFrame, function (f) { f.setAnchorPoint({ x: 0.25, y: 0.75 }); }, function (f) { f.setAnchorPoint({ x: 1, y: 1 }); },
         function (n) { var p = n.getAnchorPoint(); return p.x + "," + p.y; }, "0.25,0.75"],
        [ccs.VisibleFrame, function (f) { f.setVisible(false); }, function (f) { f.setVisible(true); },
         function (n) { return n.isVisible(); }, "false"],
        [ccs.ZOrderFrame, function (f) { f.setZOrder(4); }, function (f) { f.setZOrder(8); },
         function (n) { return n.getLocalZOrder(); }, "4"],
    ];
    CASES.forEach(function (c, i) {
        var node = new cc.Node(), name = "case " + i;
        var first = frameAt(c[0], 0, c[1]), last = frameAt(c[0], 10, c[2]);
        var line = actionWith([first, last], node).getTimelines()[0];
        line.gotoFrame(5);
        assertEq(String(c[3](node)), c[4], name + " at frame 5");
    });
    // apply: the way from an entered frame to the next, eased by the tween type.
    var node = new cc.Node(), from = frameAt(ccs.PositionFrame, 0), to = frameAt(ccs.PositionFrame, 10);
    to.setX(100);
    var line = actionWith([from, to], node).getTimelines()[0];
    line.gotoFrame(0);
    from.apply("0.5");
    assertEq(node.getPositionX(), 50);
    from.setTweenType(4);  // quadratic, in
    from.apply(0.5);
    assertEq(node.getPositionX(), 25);
    from.setTween(false);
    from.apply(1);
    assertEq(node.getPositionX(), 25, "a frame without tween does not move");
    // A sprite's blend function.
    var sprite = new cc.Sprite(), blend = frameAt(ccs.BlendFuncFrame, 0, function (f) { f.setBlendFunc({ src: 1, dst: 0 }); });
    actionWith([blend], sprite).getTimelines()[0].gotoFrame(0);
    assertEq(JSON.stringify(sprite.getBlendFunc()), '{"src":1,"dst":0}');
});

test("a timeline built in code plays nothing until it is given a duration, and says so", function () {
    var node = new cc.Node();
    var to = frameAt(ccs.PositionFrame, 4, function (f) { f.setX(40); });
    var action = actionWith([frameAt(ccs.PositionFrame, 0), to], node);
    assertEq(action.getDuration(), 0);
    action.gotoFrameAndPlay(0);  // logged
    play(action, 10);
    assertEq([action.getEndFrame(), action.getCurrentFrame(), node.getPositionX()].join(), "0,0,0", "stands still");
    action.setDuration(4);
    action.gotoFrameAndPlay(1, false);  // not logged
    play(action, 2);
    assertEq([action.getCurrentFrame(), node.getPositionX()].join(), "2,20");
});

test("an action run by its node plays its timelines on the director's frames", function () {
    var node = new cc.Node();
    node.setTag(5);
    node.retain();
    node.onEnter();
    var from = frameAt(ccs.PositionFrame, 0), to = frameAt(ccs.PositionFrame, 4, function (f) { f.setX(40); });
    var action = actionWith([from, to], node);
    node.runAction(action);
    action.gotoFrameAndPlay(0, 4, false);
    var scheduler = cc.director.getScheduler();
    for (var i = 0; i < 3; ++i) scheduler.update(FRAME);
    assertEq([action.getCurrentFrame(), node.getPositionX()].join(), "2,20");
    action.setTimeSpeed(2);
    scheduler.update(FRAME);
    assertEq([action.getCurrentFrame(), node.getPositionX(), action.isPlaying()].join(), "4,40,false");
    // An inner action frame drives the timeline action its node runs under its own tag.
    var inner = ccs.ActionTimeline.create();
    inner.setDuration(30);
    inner.setTag(node.getTag());
    node.runAction(inner);
    var drive = frameAt(ccs.InnerActionFrame, 0, function (f) {
        f.setInnerActionType(2);  // one frame
        f.setSingleFrameIndex(7);
    });
    var outer = actionWith([drive], node);
    outer.gotoFrameAndPlay(0, 3, false);
    play(outer, 1);
    assertEq([inner.getCurrentFrame(), inner.isPlaying()].join(), "7,false");
    drive.setInnerActionType(0);  // looping range
    drive.setStartFrameIndex(10);
    drive.setEndFrameIndex(20);
    outer.gotoFrameAndPlay(0, 3, false);
    play(outer, 1);
    assertEq([inner.getStartFrame(), inner.getEndFrame(), inner.isPlaying()].join(), "10,20,true");
    node.stopAllActions();
    node.onExit();
    node.release();
});

test("frame-end callbacks fire by frame in key order; removed by key, by frame, all", function () {
    var a = ccs.ActionTimeline.create(), calls = [];
    function record(name) { return function () { calls.push(name + (this === a ? "" : "!")); }; }
    assertEq(a.addFrameEndCallFunc(1, "b", record("1b")), undefined);
    a.addFrameEndCallFunc(1, "a", record("1a"));
    a.addFrameEndCallFunc(2, "a", record("2a"));
    a.addFrameEndCallFunc(0, "start", record("0"));
    var round = function () {
        calls = [];
        a.gotoFrameAndPlay(0, 3, false);
        play(a, 6);
        return calls.join();
    };
    assertEq(round(), "0,1a,1b,2a", "the frame played to reaches its callbacks too; `this` is the timeline");
    // A non-numeric frame installs nothing (the old callback stays); undefined
    // installs an empty callback in place of the old one.
    assertThrows(function () { a.addFrameEndCallFunc("one", "b", record("x")); },
                 "js_cocos2dx_studio_ActionTimeline_addFrameEndCallFunc : Error processing arguments");
    assertEq(round(), "0,1a,1b,2a");
    assertEq(a.addFrameEndCallFunc(1, "b", undefined), undefined);
    assertEq(round(), "0,1a,2a");
    a.removeFrameEndCallFunc(1, "a");
    assertEq(round(), "0,2a");
    a.removeFrameEndCallFuncs(2);
    assertEq(round(), "0");
    a.clearFrameEndCallFuncs();
    assertEq(round(), "");
});

test("the last-frame and animation-end callbacks; a throwing one is reported and runs again", function () {
    var a = ccs.ActionTimeline.create(), calls = [];
    a.addAnimationInfo({ name: "walk", startIndex: 1, endIndex: 3 });
    a.addAnimationInfo({ name: "run", startIndex: 2, endIndex: 3 });
    a.setAnimationEndCallFunc("walk", function () { calls.push("walk" + (this === a)); });
    a.setAnimationEndCallFunc("run", function () { calls.push("run"); });
    a.setLastFrameCallFunc(function () { calls.push("last" + (this === a)); });
    a.play("walk", false);
    play(a, 2);
    assertEq(calls.join(), "", "not before the end");
    play(a, 5);
    assertEq(calls.join(), "lasttrue,walktrue", "the end of the range played, once");
    calls = [];
    a.clearLastFrameCallFunc();
    a.setAnimationEndCallFunc("walk", null);
    a.play("walk", true);
    play(a, 6);
    assertEq(calls.join(), "", "cleared");
    var thrown = 0;
    a.setLastFrameCallFunc(function () { thrown++; throw new Error("thrown by the last frame"); });
    a.gotoFrameAndPlay(0, 1, true);
    play(a, 4);
    assertEq(thrown, 2, "called again at the next firing");
    assertEq(a.isPlaying(), true, "and the timeline plays on");
});

test("the frame-event function gets the event frame's own object, the same at every firing", function () {
    var event = ccs.EventFrame.create();
    event.setFrameIndex(2);
    event.setEvent("step");
    var line = ccs.Timeline.create();
    line.addFrame(frameAt(ccs.PositionFrame, 0));
    line.addFrame(event);
    var a = ccs.ActionTimeline.create();
    a.addTimeline(line);
    var got = [];
    a.setFrameEventCallFunc(function (frame) {
        got.push([arguments.length, frame === event, frame instanceof ccs.EventFrame, frame.getEvent(), this === a].join());
        forceGC();
    });
    a.gotoFrameAndPlay(0, 3, true);
    play(a, 8);
    assertEq(got.join(" "), "1,true,true,step,true 1,true,true,step,true", "once a round");
    // An engine-made event frame arrives as its class, one object at every firing.
    var frames = [];
    var copy = line.clone();
    a.removeTimeline(line);
    a.addTimeline(copy);
    a.setFrameEventCallFunc(function (frame) { frames.push(frame); });
    a.gotoFrameAndPlay(0, 3, true);
    forceGC();
    play(a, 8);
    assertEq(frames.length, 2);
    assert(frames[0] instanceof ccs.EventFrame && frames[0] === frames[1] && frames[0] !== event);
    // An event frame jumped to does not fire; one before the range played does not either.
    frames = [];
    a.gotoFrameAndPause(2);
    a.gotoFrameAndPlay(3, 5, false);
    play(a, 3);
    assertEq(frames.length, 0);
    a.clearFrameEventCallFunc();
    a.gotoFrameAndPlay(0, 3, false);
    play(a, 4);
    assertEq(frames.length, 0, "cleared");
});

test("callbacks that change the timeline while it steps", function () {
    var a = ccs.ActionTimeline.create(), calls = [];
    // One that moves the playing ends the step that ran it.
    a.addFrameEndCallFunc(2, "jump", function () { calls.push(2); a.gotoFrameAndPlay(5, 6, false); });
    a.addFrameEndCallFunc(5, "five", function () { calls.push(5); });
    a.gotoFrameAndPlay(0, 6, false);
    a.step(10 * FRAME);
    assertEq([calls.join(), a.getCurrentFrame()].join(" "), "2 5");
    a.step(FRAME);
    assertEq(calls.join(), "2,5");
    // One that clears every callback, itself among them, while it runs.
    calls = [];
    a.clearFrameEndCallFuncs();
    a.addFrameEndCallFunc(1, "a", function () { calls.push("a"); a.clearFrameEndCallFuncs(); });
    a.addFrameEndCallFunc(1, "b", function () { calls.push("b"); });
    a.setLastFrameCallFunc(function () { calls.push("last"); a.setLastFrameCallFunc(null); });
    a.gotoFrameAndPlay(0, 2, true);
    play(a, 7);
    assertEq(calls.join(), "a,last");
});

done();
