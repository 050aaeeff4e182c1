// Events, listeners, the event dispatcher, touches, the scheduler and the task pool.
// expect-stderr: thrown by a custom listener
// expect-stderr: thrown in the cocos thread

var dispatcher = cc.director.getEventDispatcher();

test("event constructors", function () {
    assertEq(new cc.Event(0).getType(), 0);
    assertEq(new cc.EventCustom("game_on_show").getEventName(), "game_on_show");
    assert(new cc.EventFocus(null, null) instanceof cc.Event);
    assert(new cc.EventTouch() instanceof cc.Event);
    var mouse = new cc.EventMouse(0);
    mouse.setLocation(3, 4);
    assertEq(mouse.getLocationX(), 3);
    assertEq(mouse.getLocationY(), 4);
    mouse.setScrollData(1, 2);
    assertEq(mouse.getScrollX(), 1);
    assertEq(mouse.getScrollY(), 2);
    mouse.setButton(1);
    assertEq(mouse.getButton(), 1);
    var acc = new cc.EventAcceleration({x: 1, y: 2, z: 3, timestamp: 4});
    assert(acc instanceof cc.Event);
});

test("event and listener messages", function () {
    var mouse = new cc.EventMouse(0);
    var cases = [
        [function () { new cc.Event(); }, "js_cocos2dx_Event_constructor : Error processing arguments"],
        [function () { new cc.EventCustom(); }, "js_cocos2dx_EventCustom_constructor : Error processing arguments"],
        [function () { new cc.EventFocus({}, null); }, "Invalid Native Object"],
        [function () { cc.EventListenerCustom.create(function () {}, "name"); },
         "js_cocos2dx_EventListenerCustom_create : Error processing arguments"],
        [function () { cc.EventListenerAcceleration.create(); },
         "js_cocos2dx_EventListenerAcceleration_create : wrong number of arguments"],
        [function () { mouse.getLocationX(1); },
         "js_cocos2dx_EventMouse_getCursorX : wrong number of arguments: 1, was expecting 0"],
        [function () { mouse.setLocation("a", 1); }, "js_cocos2dx_EventMouse_setCursorPosition : Error processing arguments"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
});

test("listeners keep their class through clone", function () {
    var custom = cc.EventListenerCustom.create("name", 5);
    assert(custom instanceof cc.EventListenerCustom);
    var copy = custom.clone();
    assert(copy instanceof cc.EventListenerCustom);
    assert(copy !== custom);
    var oneByOne = new cc.EventListenerTouchOneByOne();
    assertEq(oneByOne.init(), true);
    oneByOne.setSwallowTouches(true);
    assertEq(oneByOne.isSwallowTouches(), true);
    oneByOne.setEnabled(false);
    assertEq(oneByOne.isEnabled(), false);
});

test("a dispatched custom event reaches its listeners with one JS object", function () {
    var seen = [];
    var first = dispatcher.addCustomListener("ping", function (event) {
        seen.push(event);
        throw new Error("thrown by a custom listener");
    });
    var second = dispatcher.addCustomListener("ping", function (event) {
        seen.push(event);
        assert(this === dispatcher);
    });
    assert(first instanceof cc.EventListenerCustom);
    var event = new cc.EventCustom("ping");
    dispatcher.dispatchEvent(event);
    assertEq(seen.length, 2, "the second listener runs after the first threw");
    assert(seen[0] === event && seen[1] === event);
    dispatcher.removeListener(first);
    dispatcher.removeListener(second);
    dispatcher.dispatchEvent(event);
    assertEq(seen.length, 2);
});

test("a listener made by create reaches its function", function () {
    var got = null;
    var listener = cc.EventListenerCustom.create("pong", function (e) { got = e; });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    var event = new cc.EventCustom("pong");
    dispatcher.dispatchEvent(event);
    assert(got === event);
    dispatcher.removeCustomListeners("pong");
    got = null;
    dispatcher.dispatchEvent(event);
    assertEq(got, null);
});

test("a custom listener with a number as name or a non-function", function () {
    var listener = dispatcher.addCustomListener(42, "not a function");
    assert(listener instanceof cc.EventListenerCustom);
    dispatcher.dispatchEvent(new cc.EventCustom("42"));
    dispatcher.removeListener(listener);
});

test("removeListeners by type, node and recursive flag", function () {
    var calls = 0, args = null;
    var listener = cc.EventListenerAcceleration.create(function (acc, event) { calls++; args = [acc, event]; });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    var event = new cc.EventAcceleration({x: 1, y: 2, z: 3, timestamp: 4});
    dispatcher.dispatchEvent(event);
    assertEq(calls, 1);
    assertEq(args[0].z, 3);
    assert(args[1] === event);
    dispatcher.removeListeners(5);  // the acceleration listener type
    dispatcher.dispatchEvent(event);
    assertEq(calls, 1);
    var parent = new cc.Node();
    dispatcher.addEventListenerWithSceneGraphPriority(cc.EventListenerCustom.create("n", function () {}), parent);
    dispatcher.removeListeners(parent);
    dispatcher.removeListeners(parent, true);
    dispatcher.removeListeners(null);
});

test("dispatcher messages", function () {
    var node = new cc.Node();
    var cases = [
        [function () { dispatcher.removeListeners("x"); },
         "js_cocos2dx_EventDispatcher_removeEventListenersForTarget : wrong number of arguments"],
        [function () { dispatcher.removeListeners(); },
         "js_cocos2dx_EventDispatcher_removeEventListenersForTarget : wrong number of arguments"],
        [function () { dispatcher.removeListeners({}); }, "Invalid Native Object"],
        [function () { dispatcher.pauseTarget(); },
         "js_cocos2dx_EventDispatcher_pauseEventListenersForTarget : wrong number of arguments: 0, was expecting 1"],
        [function () { dispatcher.pauseTarget(node, true, 3); },
         "js_cocos2dx_EventDispatcher_pauseEventListenersForTarget : wrong number of arguments: 3, was expecting 1"],
        [function () { dispatcher.pauseTarget(5); },
         "js_cocos2dx_EventDispatcher_pauseEventListenersForTarget : Error processing arguments"],
        [function () { dispatcher.dispatchEvent({}); }, "Invalid Native Object"],
        [function () { dispatcher.addCustomListener({toString: null, valueOf: null}, function () {}); },
         "js_cocos2dx_EventDispatcher_addCustomEventListener : Error processing arguments"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
    dispatcher.pauseTarget(node);
    dispatcher.resumeTarget(node, true);
    dispatcher.dispatchEvent(null);
    dispatcher.setEnabled(false);
    assertEq(dispatcher.isEnabled(), false);
    dispatcher.setEnabled(true);
});

test("touches", function () {
    var touch = new cc.Touch();
    touch.setTouchInfo(7, 10, 20);
    assertEq(touch.getID(), 7);
    var view = touch.getLocationInView();
    assertEq(view.x, 10);
    assertEq(view.y, 20);
    assertThrows(function () { touch.setTouchInfo(1, 2); },
                 "js_cocos2dx_Touch_setTouchInfo : wrong number of arguments: 2, was expecting 3");
    assertThrows(function () { touch.setTouchInfo(1, NaN, 2); }, "js_cocos2dx_Touch_setTouchInfo : Error processing arguments");
    assertThrows(function () { cc.Touch.prototype.getLocation.call(new cc.Node()); },
                 "js_cocos2dx_Touch_getLocation : Invalid Native Object");
});

test("scheduler table", function () {
    var s = new cc.Scheduler();
    assert(s !== new cc.Scheduler());
    s.setTimeScale(0.5);
    assertEq(s.getTimeScale(), 0.5);
    var cases = [
        [function () { s.setTimeScale({}); }, "js_cocos2dx_Scheduler_setTimeScale : Error processing arguments"],
        [function () { s.performFunctionInCocosThread(); },
         "js_cocos2dx_Scheduler_performFunctionInCocosThread : wrong number of arguments: 0, was expecting 1"],
        [function () { s.performFunctionInCocosThread(function () {}, function () {}); },
         "js_cocos2dx_Scheduler_performFunctionInCocosThread : wrong number of arguments: 2, was expecting 1"],
        [function () { cc.AsyncTaskPool.getInstance(1); }, "js_cocos2dx_AsyncTaskPool_getInstance : wrong number of arguments"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
    assertEq(s.performFunctionInCocosThread(5), undefined);
});

test("_ctor runs on a new scheduler with the constructor's arguments", function () {
    var got = null;
    cc.Scheduler.prototype._ctor = function (a, b) { got = [this, a, b]; };
    try {
        var s = new cc.Scheduler(1, 2);
        assert(got[0] === s);
        assertEq(got[1], 1);
        assertEq(got[2], 2);
    } finally {
        delete cc.Scheduler.prototype._ctor;
    }
});

test("the task pool is one object until destroyed", function () {
    var pool = cc.AsyncTaskPool.getInstance();
    assert(pool === cc.AsyncTaskPool.getInstance());
    cc.AsyncTaskPool.destoryInstance();
    assertThrows(function () { pool.stopTasks(0); }, "js_cocos2dx_AsyncTaskPool_stopTasks : Invalid Native Object");
    assert(cc.AsyncTaskPool.getInstance() !== pool);
});

// Queued functions run on a later frame, with the scheduler as `this`.
var scheduler = cc.director.getScheduler();
var order = [];
scheduler.performFunctionInCocosThread(function () { throw new Error("thrown in the cocos thread"); });
scheduler.performFunctionInCocosThread(function () {
    var self = this;
    test("queued functions run later, in order, with the scheduler as this", function () {
        assert(self === scheduler);
        assertEq(order.join(","), "queued");
    });
    order.push("ran");
    done();
});
order.push("queued");
