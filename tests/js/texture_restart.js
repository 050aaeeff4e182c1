// A restart while image loads are pending: their callbacks belong to the
// runtime that goes, and are dropped without being called; the new runtime
// loads again. main.js runs once in each runtime; a file under the writable
// path tells the second run from the first.

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "texture_restart.marker";
var cache = cc.director.getTextureCache();

if (!fu.isFileExist(marker)) {
    fu.writeStringToFile("first run", marker);
    var fromOldRuntime = function () { log("FAIL a load answered the runtime that restarted"); };
    ["rgba.png", "rgb.png", "grey.png"].forEach(function (f) { cache.addImageAsync(f, fromOldRuntime); });
    new cc.TextureCache().addImageAsync("rgba.png", fromOldRuntime);
    __restartVM();
} else {
    fu.removeFile(marker);
    var answered = null;
    var scene = new cc.Scene();
    var waited = 0;
    cache.addImageAsync("rgb.png", function (texture) { answered = texture; });
    scene.schedule(function () {
        if (answered === null && ++waited < 1200) return;
        scene.unscheduleAllCallbacks();
        test("the new runtime loads again", function () {
            assert(answered instanceof cc.Texture2D, "answered");
            assertEq(answered, cache.getTextureForKey("rgb.png"));
        });
        done();
    });
    cc.director.runWithScene(scene);
}
