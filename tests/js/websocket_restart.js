// A restart with a WebSocket open and an echo on its way: the connection
// goes with the old runtime, none of its callbacks runs in the new one, and
// a new connection there works. main.js runs once in each runtime; a file
// under the writable path tells the second run from the first.
// gc-each-frame-too
// forbid-stdout: a late callback ran

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "websocket_restart.marker";

if (!fu.isFileExist(marker)) {
    fu.writeStringToFile("first run", marker);
    var ws = new WebSocket(WS);
    ws.onopen = function () {
        ws.onopen = ws.onmessage = ws.onerror = ws.onclose = function () { log("a late callback ran"); };
        ws.send("in flight");
        __restartVM();
    };
} else {
    fu.removeFile(marker);
    var scene = new cc.Scene();
    cc.director.runWithScene(scene);
    var got = [];
    var ws = new WebSocket(WS);
    ws.onopen = function () { ws.send("new runtime"); };
    ws.onmessage = function (event) { got.push(event.data); ws.close(); };
    ws.onclose = function () {
        // A while for anything late of the old connection.
        scene.scheduleOnce(function () {
            test("the new runtime's connection works", function () {
                assertEq(got.join(), "new runtime");
            });
            done();
        }, 0.5);
    };
}
