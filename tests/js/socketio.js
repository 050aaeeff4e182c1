// SocketIO against the Socket.IO peer: the class, the messages of the
// constructor, the statics and the client methods, what `this` must be, the
// tag, one client per URL, and the handlers' arguments and `this` through a
// connection's life.
// gc-each-frame-too
// expect-stderr: thrown on purpose

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var frame = 0;
scene.schedule(function () { ++frame; }, 0);

var proto = SocketIO.prototype;

test("the class: statics connect and close, client methods and the tag accessor", function () {
    assertEq(typeof SocketIO, "function");
    assertEq(SocketIO.length, 0);
    [[SocketIO, "connect", 1], [SocketIO, "close", 0], [proto, "send", 1], [proto, "emit", 2],
     [proto, "disconnect", 0], [proto, "on", 2]].forEach(function (row) {
        var d = Object.getOwnPropertyDescriptor(row[0], row[1]);
        assertEq(typeof d.value, "function", row[1]);
        assertEq(d.value.length, row[2], row[1]);
        assertEq([d.enumerable, d.configurable].join(), "true,false", row[1]);
    });
    var d = Object.getOwnPropertyDescriptor(proto, "tag");
    assertEq([typeof d.get, typeof d.set, d.enumerable, d.configurable].join(), "function,function,true,false");
});

test("the constructor's and the statics' messages", function () {
    var rows = [
        // [call, message]
        [function () { return new SocketIO(); }, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead"],
        [function () { return new SocketIO(SIO); }, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead"],
        [function () { return SocketIO(); }, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead"],
        [function () { return SocketIO.connect(); }, "JSB SocketIO.connect: Wrong number of arguments"],
        [function () { return SocketIO.connect(SIO, {}, 3); }, "JSB SocketIO.connect: Wrong number of arguments"],
        [function () { return SocketIO.connect({}); }, "Error processing arguments"],
        [function () { return SocketIO.connect(null); }, "Error processing arguments"],
        [function () { return SocketIO.connect(undefined, {}); }, "Error processing arguments"],
        [function () { return SocketIO.close(1); }, "JSB SocketIO.close: Wrong number of arguments"],
    ];
    rows.forEach(function (row, i) { assertThrows(row[0], row[1], "row " + i); });
    assertEq(SocketIO.close(), undefined);
    var close = SocketIO.close;
    assertEq(close(), undefined, "without the constructor as this");
});

test("a URL that names no server gives null", function () {
    ["not a url", "", "ftp://127.0.0.1/", "http://"].forEach(function (url) {
        assertEq(SocketIO.connect(url), null, JSON.stringify(url));
    });
});

test("the client methods, the tag accessor and on need a client as this", function () {
    var node = new cc.Node();
    var ws = new WebSocket(WS);
    var tag = Object.getOwnPropertyDescriptor(proto, "tag");
    var calls = [
        ["send", function (self) { proto.send.call(self, "x"); }],
        ["emit", function (self) { proto.emit.call(self, "x", "y"); }],
        ["disconnect", function (self) { proto.disconnect.call(self); }],
        ["on", function (self) { proto.on.call(self, "x", function () {}); }],
        ["tag get", function (self) { tag.get.call(self); }],
        ["tag set", function (self) { tag.set.call(self, "x"); }],
    ];
    [node, ws, {}, proto, SocketIO, 5, null].forEach(function (self, i) {
        calls.forEach(function (call) { assertThrows(function () { call[1](self); }, "Invalid Native Object", call[0] + " " + i); });
    });
    assertEq(node.getChildrenCount(), 0, "the node is untouched");
    ws.close();
});

test("argument counts and the tag; one client per URL, options ignored", function () {
    var client = SocketIO.connect(SIO + "/chat?sync=1");
    assert(client instanceof SocketIO);
    var rows = [
        // [call, message]
        [function () { client.send(); }, "Wrong number of arguments"],
        [function () { client.send("a", "b"); }, "Wrong number of arguments"],
        [function () { client.send(null); }, "Error processing arguments"],
        [function () { client.emit("a"); }, "JSB SocketIO.emit: Wrong number of arguments"],
        [function () { client.emit("a", "b", "c"); }, "JSB SocketIO.emit: Wrong number of arguments"],
        [function () { client.emit({}, "b"); }, "Error processing arguments"],
        [function () { client.emit("a", { b: 1 }); }, "Error processing arguments"],
        [function () { client.emit("a", undefined); }, "Error processing arguments"],
        [function () { client.disconnect(1); }, "JSB SocketIO.disconnect: Wrong number of arguments"],
        [function () { client.on("a"); }, "JSB SocketIO.on: Wrong number of arguments"],
        [function () { client.on(null, function () {}); }, "Error processing arguments"],
    ];
    rows.forEach(function (row, i) { assertThrows(row[0], row[1], "row " + i); });

    assertEq(client.tag, "");
    [["room", "room"], [7, "7"], [null, ""], ["again", "again"], [undefined, ""], [{}, ""], ["x", "x"]]
        .forEach(function (row) {
            client.tag = row[0];
            assertEq(client.tag, row[1], String(row[0]));
        });

    assertEq(SocketIO.connect(SIO + "/chat?sync=1"), client, "the same URL");
    assertEq(SocketIO.connect(SIO + "/chat", { forceNew: true }), client, "options ignored, another query");
    assertEq(SocketIO.connect(SIO.replace("http:", "ws:") + "/chat"), client, "another scheme");
    assert(SocketIO.connect(SIO + "/") !== client, "another namespace");
    assertEq(client.tag, "x", "the same client keeps its tag");
    assertEq(client.on("connect", function () {}), client, "on returns the client");
    SocketIO.connect(SIO + "/").disconnect();
    client.disconnect();
    assertEq(client.disconnect(), undefined, "a second disconnect does nothing");
});

// Every handler call as "name:argument", with `this` and the argument
// count checked.
function recorder(client, events, names) {
    names.forEach(function (name) {
        var returned = client.on(name, function (data) {
            assertEq(this, client, name + " this");
            assertEq(arguments.length, 1, name + " arguments");
            events.push(name + ":" + (data === null ? "null" : typeof data === "string" ? data : typeof data));
            if (client["after_" + name]) client["after_" + name](data);
        });
        assertEq(returned, client);
    });
}

asyncStep("a connection's life: each handler's argument and this", function (finish) {
    var client = SocketIO.connect(SIO);
    var events = [];
    recorder(client, events, ["connect", "welcome", "empty", "message", "echo", "disconnect", "error"]);
    var emitError = "";
    client.after_empty = function () {
        try { client.emit("echo", { not: "text" }); } catch (e) { emitError = e.message; }
        client.emit("echo", '{"a":[1,"two"]}');
        client.emit("echo", "plain");
        client.send("hi");
        client.emit("echo", "");
        client.emit("bye", "");
    };
    client.after_disconnect = function () {
        // The client is released once its handler has run.
        scene.scheduleOnce(function () {
            var after;
            try { client.send("x"); after = "no error"; } catch (e) { after = e.message; }
            finish(function () {
                assertEq(events.join("|"), 'connect:null|welcome:welcome to /|empty:null|echo:{"a":[1,"two"]}|' +
                                           'echo:plain|message:got "hi"|echo:null|disconnect:null');
                assertEq(emitError, "Error processing arguments", "an object payload");
                assertEq(after, "Invalid Native Object", "after the close");
            });
        }, 0.1);
    };
});

asyncStep("a second on replaces the first; a handler that throws is reported and the next event comes; " +
          "a promise settled in a handler runs its then in the same frame", function (finish) {
    var client = SocketIO.connect(SIO);
    var got = [], emptyFrame = -1, thenFrame = -2;
    client.on("welcome", function () { got.push("first welcome handler"); });
    client.on("welcome", function (data) {
        got.push(data);
        throw new Error("thrown on purpose");
    });
    client.on("empty", function (data) {
        got.push("empty " + data);
        emptyFrame = frame;
        Promise.resolve().then(function () { thenFrame = frame; });
        client.disconnect();
    });
    client.on("disconnect", function () {
        finish(function () {
            assertEq(got.join("|"), "welcome to /|empty null");
            assertEq(thenFrame, emptyFrame);
        });
    });
});

asyncStep("handlers set before the second connect stay: it gets the same client and its first delegate", function (finish) {
    var first = SocketIO.connect(SIO + "/chat");
    var events = [];
    recorder(first, events, ["connect", "welcome", "disconnect"]);
    var second = SocketIO.connect(SIO + "/chat", { reconnect: false });
    assertEq(second, first);
    first.after_welcome = function () { second.emit("bye", ""); };
    first.after_disconnect = function () {
        finish(function () { assertEq(events.join("|"), "connect:null|welcome:welcome to /chat|disconnect:null"); });
    };
});

asyncStep("a refused connection reaches error with the server's text, then disconnect", function (finish) {
    var events = [];
    var denied = SocketIO.connect(SIO + "/?deny=1");
    recorder(denied, events, ["connect", "error", "disconnect"]);
    var refusedEvents = [];
    var refused = SocketIO.connect("http://127.0.0.1:" + CLOSED);
    recorder(refused, refusedEvents, ["connect", "error", "disconnect"]);
    var ended = 0;
    denied.after_disconnect = refused.after_disconnect = function () {
        if (++ended < 2) return;
        finish(function () {
            assertEq(events.join("|"), 'error:{"message":"denied"}|disconnect:null');
            assertEq(refusedEvents.join("|"), 'error:{"message":"transport error"}|disconnect:null');
            assertEq(JSON.parse(events[0].slice(6)).message, "denied");
        });
    };
});

asyncStep("named events carry JSON text; a handler that is no function is reported, not called", function (finish) {
    var client = SocketIO.connect(SIO + "/chat?from=script");
    var got = [];
    client.on("welcome", 5);
    client.on("connect", function () { client.emit("query", ""); });
    client.on("query", function (data) {
        got.push(typeof data, JSON.parse(data).from);
        client.disconnect();
    });
    client.on("disconnect", function () { finish(function () { assertEq(got.join(), "string,script"); }); });
});

runAsyncSteps(scene);
