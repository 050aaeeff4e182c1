// gc-each-frame-too
// expect-stderr: is not a function
// jsb.Sprite3D.createAsync: with four and five arguments it answers later
// (never inside the call) with the sprite and the callback argument, the
// target as `this`; the argument stays alive through collections until
// then; a callback that is not a function is reported and the game goes
// on; other counts are refused.

var scene = new cc.Scene();
cc.director.runWithScene(scene);

asyncStep("four arguments: (sprite, argument) later, the target as this", function (finish) {
    var target = {name: "target"}, argument = {tag: 4};
    var calls = [];
    var result = jsb.Sprite3D.createAsync("cube.obj", function (sprite, arg) {
        calls.push([this, sprite, arg]);
        finish(function () {
            assertEq(calls.length, 1);
            assert(calls[0][0] === target, "the target is this");
            assert(calls[0][1] instanceof jsb.Sprite3D, "a sprite");
            assertEq(calls[0][1].getMeshCount(), 1);
            assert(calls[0][2] === argument, "the argument");
        });
    }, target, argument);
    assertEq(result, undefined);
    assertEq(calls.length, 0, "never from inside the call");
});

asyncStep("five arguments: the texture too; the argument survives collections", function (finish) {
    jsb.Sprite3D.createAsync("cube.obj", "square.png", function (sprite, arg) {
        finish(function () {
            assert(sprite instanceof jsb.Sprite3D, "a sprite");
            assert(sprite.getMesh().getTexture() instanceof cc.Texture2D, "textured");
            assertEq(arg.tag, 5);
            assertEq(arg.inner.text, "kept");
        });
    }, null, {tag: 5, inner: {text: "kept"}});
    forceGC();
    forceGC();
});

asyncStep("a model that does not load: undefined for the sprite, a primitive argument as it was", function (finish) {
    jsb.Sprite3D.createAsync("missing.obj", function (sprite, arg) {
        finish(function () {
            assertEq(sprite, undefined);
            assertEq(arg, "text");
        });
    }, null, "text");
});

asyncStep("a callback that is not a function is reported; the next load still answers", function (finish) {
    jsb.Sprite3D.createAsync("cube.obj", 5, null, {});
    jsb.Sprite3D.createAsync("cube.obj", function (sprite) {
        finish(function () { assert(sprite instanceof jsb.Sprite3D); });
    }, null, null);
});

test("other counts are refused", function () {
    var f = function () {};
    [[], ["cube.obj", f, null], ["cube.obj", "square.png", f, null, null, 1]].forEach(function (args, i) {
        assertThrows(function () { jsb.Sprite3D.createAsync.apply(null, args); }, "wrong number of arguments",
                     "row " + i);
    });
});

runAsyncSteps(scene);
