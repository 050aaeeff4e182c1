// jsb.loadRemoteImg against the HTTP peer: a PNG and a JPEG become textures
// cached under their URL, a cached URL gives the same object, what is no
// image (or no http URL, or a redirect to one) gives false alone, the
// argument messages, and a throwing callback leaves later requests working.
// gc-each-frame
// expect-stderr: thrown by the callback on purpose
// expect-stdout: Function: js_load_remote_image
// expect-stdout: js_load_remote_image : Error processing arguments

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var cache = cc.director.getTextureCache();

// Requests `url` and records how the callback was called; finish(check)
// gets the record once the callback has run.
function request(url, finish, check) {
    var returned = false;
    jsb.loadRemoteImg(url, function () {
        var call = { args: Array.prototype.slice.call(arguments), self: this, afterReturn: returned };
        finish(function () { check(call); });
    });
    returned = true;
}

var firstPng = null;

asyncStep("a PNG becomes a texture, cached under its URL, after the native returned", function (finish) {
    var url = HTTP + "/fixtures/red.png";
    request(url, finish, function (call) {
        assert(call.afterReturn, "called inside loadRemoteImg");
        assertEq(call.self, this, "this is the global object");
        assertEq(call.args.length, 2);
        assertEq(call.args[0], true);
        var texture = call.args[1];
        assert(texture instanceof cc.Texture2D, "a cc.Texture2D");
        assertEq(texture.getPixelsWide(), 4);
        assertEq(texture.getPixelsHigh(), 2);
        assertEq(cache.getTextureForKey(url), texture, "cached under the URL");
        firstPng = texture;
    });
});

asyncStep("a second request for a cached URL gives the same object", function (finish) {
    request(HTTP + "/fixtures/red.png", finish, function (call) {
        assertEq(call.args[0], true);
        assert(firstPng !== null && call.args[1] === firstPng, "the same cc.Texture2D object");
    });
});

asyncStep("a JPEG becomes a texture", function (finish) {
    request(HTTP + "/fixtures/blue.jpg", finish, function (call) {
        assertEq(call.args[0], true);
        assertEq(call.args[1].getPixelsWide(), 8);
        assertEq(call.args[1].getPixelsHigh(), 6);
    });
});

// Each ends in the callback with false alone, and nothing is cached.
[["bytes that are no image", HTTP + "/text"],
 ["a 404", HTTP + "/missing"],
 ["a file: URL", "file:///etc/hostname"],
 ["a redirect to a file: URL", HTTP + "/redirect?to=file:///etc/hostname"],
 ["a number, taken as the URL's text", 12345],
 ["no URL at all", ""]].forEach(function (c) {
    asyncStep(c[0] + " gives false alone", function (finish) {
        request(c[1], finish, function (call) {
            assertEq(call.args.length, 1);
            assertEq(call.args[0], false);
            assertEq(cache.getTextureForKey(String(c[1])), null, "nothing cached");
        });
    });
});

// Polls every frame until `ready()` holds (or a few seconds pass), then
// calls then(ready()).
function when(ready, then) {
    var polls = 0;
    scene.schedule(function poll() {
        var ok = ready();
        if (!ok && ++polls < 500) return;
        scene.unschedule(poll);
        then(ok);
    }, 0.01);
}

asyncStep("a throwing callback is reported, and the next request still works", function (finish) {
    var thrown = false;
    jsb.loadRemoteImg(HTTP + "/fixtures/red.png?again", function () {
        thrown = true;
        throw new Error("thrown by the callback on purpose");
    });
    when(function () { return thrown; }, function () {
        request(HTTP + "/fixtures/blue.jpg?again", finish, function (call) {
            assert(thrown, "the throwing callback ran");
            assertEq(call.args[0], true);
        });
    });
});

asyncStep("a null or undefined callback still loads and caches", function (finish) {
    jsb.loadRemoteImg(HTTP + "/fixtures/red.png?null", null);
    jsb.loadRemoteImg(HTTP + "/fixtures/red.png?undefined", undefined);
    when(function () {
        return cache.getTextureForKey(HTTP + "/fixtures/red.png?null") !== null &&
               cache.getTextureForKey(HTTP + "/fixtures/red.png?undefined") !== null;
    }, function (both) { finish(function () { assert(both, "both textures cached"); }); });
});

asyncStep("a callback that is no function starts nothing", function (finish) {
    var url = HTTP + "/fixtures/red.png?refused";
    assertThrows(function () { jsb.loadRemoteImg(url, 5); }, "js_load_remote_image : Error processing arguments");
    // An answered request comes after a later one that is answered.
    request(HTTP + "/fixtures/blue.jpg?later", finish, function () {
        assertEq(cache.getTextureForKey(url), null);
    });
});

test("the argument messages", function () {
    var f = function () {};
    [[function () { jsb.loadRemoteImg(); }, "js_load_remote_image : wrong number of arguments"],
     [function () { jsb.loadRemoteImg(HTTP + "/text"); }, "js_load_remote_image : wrong number of arguments"],
     [function () { jsb.loadRemoteImg(HTTP + "/text", f, f); }, "js_load_remote_image : wrong number of arguments"],
     [function () { jsb.loadRemoteImg(undefined, f); }, "js_load_remote_image : Error processing arguments"],
     [function () { jsb.loadRemoteImg({}, f); }, "js_load_remote_image : Error processing arguments"],
     [function () { jsb.loadRemoteImg(HTTP + "/text", "f"); }, "js_load_remote_image : Error processing arguments"],
     [function () { jsb.loadRemoteImg(HTTP + "/text", {}); }, "js_load_remote_image : Error processing arguments"]
    ].forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
});

test("jsb.loadRemoteImg is read-only and permanent, of length 2", function () {
    var d = Object.getOwnPropertyDescriptor(jsb, "loadRemoteImg");
    assertEq(d.writable, false);
    assertEq(d.configurable, false);
    assertEq(d.enumerable, false);
    assertEq(jsb.loadRemoteImg.length, 2);
});

runAsyncSteps(scene);
