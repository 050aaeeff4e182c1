// cc.Director through the generated class pattern.
test("one JS object for the director and for each service", function () {
    var d = cc.Director.getInstance();
    assert(d instanceof cc.Director);
    assert(d === cc.Director.getInstance());
    assert(d.getScheduler() === d.getScheduler());
    assert(d.getScheduler() instanceof cc.Scheduler);
    assert(d.getEventDispatcher() instanceof cc.EventDispatcher);
    assert(d.getEventDispatcher() === d.getEventDispatcher());
    assert(d.getActionManager() instanceof cc.ActionManager);
    assert(d.getOpenGLView() instanceof cc.GLView);
});

test("no running scene before one runs", function () {
    assertEq(cc.Director.getInstance().getRunningScene(), null);
});

test("messages", function () {
    var d = cc.Director.getInstance();
    var cases = [
        [function () { cc.Director.getInstance(0); }, "js_cocos2dx_Director_getInstance : wrong number of arguments"],
        [function () { d.replaceScene(5); }, "js_cocos2dx_Director_replaceScene : Error processing arguments"],
        [function () { d.replaceScene({}); }, "Invalid Native Object"],
        [function () { d.setAnimationInterval({}); }, "js_cocos2dx_Director_setAnimationInterval : Error processing arguments"],
        [function () { d.loadMatrix({}, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]); },
         "js_cocos2dx_Director_loadMatrix : Error processing arguments"],
        [function () { d.pause(1); }, "js_cocos2dx_Director_pause : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.Director.prototype.getWinSize.call({}); }, "js_cocos2dx_Director_getWinSize : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
});

test("results", function () {
    var d = cc.Director.getInstance();
    assertEq(d.replaceScene(null), undefined);
    d.setDisplayStats("");
    assertEq(d.isDisplayStats(), false);
    d.setDisplayStats(1);
    assertEq(d.isDisplayStats(), true);
    d.setDisplayStats(false);
    var size = d.getWinSize();
    assertEq(size.width, 960);
    assertEq(size.height, 540);
    assertEq(typeof d.getTotalFrames(), "number");
    assertEq(Math.round(1 / d.getAnimationInterval()), 60);
    var gl = d.convertToGL({x: 10, y: 20});
    assertEq(gl.x, 10);
    assertEq(gl.y, 520);
    var m = d.getMatrix(0);
    assertEq(m.length, 16);
    d.pushMatrix(0);
    d.loadMatrix(0, [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1]);
    assertEq(d.getMatrix(0)[0], 2);
    d.popMatrix(0);
    assertEq(d.getMatrix(0)[0], m[0]);
    assertEq(cc.Director.prototype.setAlphaBlending.length, 1);
});

test("a scene runs from the next frame", function () {
    var d = cc.Director.getInstance();
    var scene = new cc.Scene();
    d.runWithScene(scene);
    assert(d.getRunningScene() === null || d.getRunningScene() === scene);
});

done();
