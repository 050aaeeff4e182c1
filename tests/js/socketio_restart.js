// A restart with a connected client and an echo on its way: the client
// leaves with the old runtime, none of its handlers runs in the new one, and
// a connect to the same URL there gets a client of its own that connects.
// main.js runs once in each runtime; a file under the writable path tells
// the second run from the first.
// gc-each-frame-too
// forbid-stdout: a late handler ran

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "socketio_restart.marker";

if (!fu.isFileExist(marker)) {
    fu.writeStringToFile("first run", marker);
    var client = SocketIO.connect(SIO);
    client.on("connect", function () {
        // (What the server sent with its accept may come in this same frame.)
        ["connect", "echo", "disconnect", "error"].forEach(function (name) {
            client.on(name, function () { log("a late handler ran: " + name); });
        });
        client.emit("echo", "in flight");
        __restartVM();
    });
} else {
    fu.removeFile(marker);
    var scene = new cc.Scene();
    cc.director.runWithScene(scene);
    var got = [];
    var client = SocketIO.connect(SIO);
    client.on("connect", function () { got.push("connect"); client.emit("echo", "new runtime"); });
    client.on("echo", function (data) { got.push(data); client.disconnect(); });
    client.on("disconnect", function () {
        // A while for anything late of the old client.
        scene.scheduleOnce(function () {
            test("the new runtime's client connects and works", function () {
                assertEq(got.join(), "connect,new runtime");
            });
            done();
        }, 0.5);
    });
}
