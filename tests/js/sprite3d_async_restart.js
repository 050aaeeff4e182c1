// A restart while asynchronous model loads are in flight: their callbacks
// belong to the runtime that goes, and are never called; the new runtime
// loads again. main.js runs once in each runtime; a file under the writable
// path tells the second run from the first.

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "sprite3d_async_restart.marker";

if (!fu.isFileExist(marker)) {
    fu.writeStringToFile("first run", marker);
    var fromOldRuntime = function () { log("FAIL a load answered the runtime that restarted"); };
    jsb.Sprite3D.createAsync("cube.obj", fromOldRuntime, null, {kept: true});
    jsb.Sprite3D.createAsync("cube.obj", "square.png", fromOldRuntime, {}, {kept: true});
    __restartVM();
} else {
    fu.removeFile(marker);
    var answered = null;
    var scene = new cc.Scene();
    var waited = 0;
    jsb.Sprite3D.createAsync("cube.obj", function (sprite) { answered = sprite; }, null, null);
    scene.schedule(function () {
        if (answered === null && ++waited < 1200) return;
        scene.unscheduleAllCallbacks();
        test("the new runtime loads again", function () {
            assert(answered instanceof jsb.Sprite3D, "answered");
        });
        done();
    });
    cc.director.runWithScene(scene);
}
