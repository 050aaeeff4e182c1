// expect-stderr: JSB_core_addGCRootObject: the script was ended: wrong number of arguments: 0, was expecting 1
// expect-stderr: JSB_core_removeGCRootObject: the script was ended: wrong number of arguments: 2, was expecting 1
// expect-stderr: abstract_class_constructor_cocos2dx: the script was ended: Director cannot be made with new
// expect-stderr: JSB_core_executeScript: the script was ended: running "no-such-script.js" failed
// expect-stderr: js_cocos2dx_EventTouch_setTouches: the script was ended: the touches are not an array
// expect-stderr: main.js:33:unhandled promise rejection: Error: nobody took it
// No script stops silently: each native that ends its calling script
// uncatchably says so in one line, and a rejected promise that no handler
// takes is reported once the jobs have run, like an uncaught error. Each end
// happens in a callback of its own; the callbacks after it still run.
var ends = [
    function () { __jsc__.addGCRootObject(); },
    function () { __jsc__.removeGCRootObject({}, {}); },
    function () { new cc.Director(); },
    function () { require("no-such-script.js"); },
    function () { new cc.EventTouch().setTouches({length: 1, 0: new cc.Touch()}); },
];
var reached = [];
var scene = new cc.Scene();
cc.director.runWithScene(scene);
var next = 0;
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
    var handled = Promise.reject(new Error("taken later"));
    Promise.reject(new Error("nobody took it"));
    Promise.resolve().then(function () { handled.catch(function () {}); });
    scene.unscheduleAllCallbacks();
    scene.scheduleOnce(function () {
        test("no end could be caught, and the game went on", function () {
            assertEq(reached.length, 0);
            assertEq(next, ends.length);
        });
        done();
    });
});
