// WebSocket against the WebSocket peer: the class and its constants, the
// constructor's arguments, a connection's life with readyState at each step,
// what messages arrive as, send's and close's errors, refused connects, and
// what `this` must be.
// gc-each-frame-too
// expect-stderr: thrown on purpose

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var frame = 0;
scene.schedule(function () { ++frame; }, 0);

function later(seconds, body) { scene.scheduleOnce(body, seconds); }

var proto = WebSocket.prototype;

test("the class: send, close, readyState and four constants", function () {
    assertEq(typeof WebSocket, "function");
    assertEq(WebSocket.length, 0);
    [["send", 1], ["close", 0]].forEach(function (row) {
        var d = Object.getOwnPropertyDescriptor(proto, row[0]);
        assertEq(typeof d.value, "function", row[0]);
        assertEq(d.value.length, row[1], row[0]);
        assertEq([d.enumerable, d.configurable].join(), "true,false", row[0]);
    });
    var d = Object.getOwnPropertyDescriptor(proto, "readyState");
    assertEq(typeof d.get, "function");
    assertEq(d.set, undefined);
    assertEq([d.enumerable, d.configurable].join(), "true,false");
});

test("the constants cannot be changed", function () {
    ["CONNECTING", "OPEN", "CLOSING", "CLOSED"].forEach(function (name, value) {
        var d = Object.getOwnPropertyDescriptor(WebSocket, name);
        assertEq(d.value, value, name);
        assertEq([d.enumerable, d.writable, d.configurable].join(), "true,false,false", name);
        WebSocket[name] = 7;
        assertEq(WebSocket[name], value, name + " after an assignment");
        assertThrows(function () { "use strict"; WebSocket[name] = 7; }, undefined, name);
        assertEq(delete WebSocket[name], false, name);
        assertThrows(function () { Object.defineProperty(WebSocket, name, { value: 7 }); }, undefined, name);
        assertEq(WebSocket[name], value, name);
    });
});

test("constructor errors", function () {
    var rows = [
        // [arguments, message]
        [[], "wrong number of arguments: 0, was expecting 1 or 2"],
        [[WS, "a", "b"], "wrong number of arguments: 3, was expecting 1 or 2"],
        [[{}], "Error processing arguments"],
        [[undefined], "Error processing arguments"],
        [[WS, {}], "Object must be an array"],
        [[WS, { length: 1, 0: "chat" }], "Object must be an array"],
        [[WS, [{}]], "Error processing arguments"],
        [[WS, ["chat", null]], "Error processing arguments"],
    ];
    rows.forEach(function (row, i) {
        assertThrows(function () {
            var args = row[0];
            if (args.length === 0) new WebSocket();
            else if (args.length === 2) new WebSocket(args[0], args[1]);
            else if (args.length === 3) new WebSocket(args[0], args[1], args[2]);
            else new WebSocket(args[0]);
        }, row[1], "row " + i);
    });
});

test("URL is the first argument as given, protocol always \"\"", function () {
    var ws = new WebSocket(WS, ["chat"]);
    assertEq(ws.URL, WS);
    assertEq(ws.protocol, "");
    var numbered = new WebSocket(12345);
    assertEq(numbered.URL, 12345, "not converted");
    assertEq(numbered.protocol, "");
    ["URL", "protocol"].forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(ws, name);
        assertEq([d.enumerable, d.writable, d.configurable].join(), "true,false,false", name);
    });
    assertEq(ws.readyState, WebSocket.CONNECTING);
    assert(ws instanceof WebSocket);
    ws.close();
    assertEq(ws.readyState, WebSocket.CLOSING);
});

test("send, close and readyState need a WebSocket as this", function () {
    var node = new cc.Node();
    var xhr = new XMLHttpRequest();
    var getReadyState = Object.getOwnPropertyDescriptor(proto, "readyState").get;
    [node, xhr, {}, proto, 5, null].forEach(function (self, i) {
        assertThrows(function () { proto.send.call(self, "x"); }, "Invalid Native Object", "send " + i);
        assertThrows(function () { proto.close.call(self); }, "Invalid Native Object", "close " + i);
        assertThrows(function () { getReadyState.call(self); }, "Invalid Native Object", "readyState " + i);
    });
    assertEq(node.getChildrenCount(), 0, "the node is untouched");
});

// Every event as "type:readyState[:data]", with `this` and the argument
// count checked.
function recorder(ws, events) {
    ["onopen", "onmessage", "onerror", "onclose"].forEach(function (name) {
        ws[name] = function (event) {
            assertEq(this, ws, name + " this");
            assertEq(arguments.length, 1, name + " arguments");
            var text = event.type + ":" + ws.readyState;
            if (event.type === "message") {
                text += ":" + (typeof event.data === "string" ? event.data
                                                              : "[" + Array.prototype.join.call(new Uint8Array(event.data)) + "]");
                assertEq(Object.keys(event).join(), "type,data");
            } else {
                assertEq(Object.keys(event).join(), "type");
            }
            events.push(text);
            if (ws["after" + event.type]) ws["after" + event.type](event);
        };
    });
}

asyncStep("open, text, a view over part of a buffer, a buffer, close; then no native", function (finish) {
    var events = [];
    var ws = new WebSocket(WS);
    var states = [ws.readyState];
    recorder(ws, events);
    var buffer = new Uint8Array([10, 11, 12, 13, 14, 15]).buffer;
    ws.afteropen = function () {
        ws.send("hello");
        ws.send(new Uint8Array(buffer, 2, 3));
        ws.send(new DataView(buffer, 5, 1));
        ws.send(new Uint8Array([1, 0, 255]).buffer);
        ws.send("fragments");
    };
    var messages = 0;
    ws.aftermessage = function (event) {
        if (event.type === "message" && ++messages === 5) {
            assert(event.data !== null);
            ws.close();
            states.push(ws.readyState);
        }
    };
    ws.afterclose = function () {
        later(0, function () {
            var errors = [];
            [function () { return ws.readyState; }, function () { ws.send("x"); }, function () { ws.close(); }]
                .forEach(function (f) {
                    try { f(); errors.push("none"); } catch (e) { errors.push(e.message); }
                });
            finish(function () {
                assertEq(events.join(" "), "open:1 message:1:hello message:1:[12,13,14] message:1:[15] " +
                                           "message:1:[1,0,255] message:1:fragmented close:3");
                assertEq(states.join(), "0,2");
                assertEq(errors.join(), "Invalid Native Object,Invalid Native Object,Invalid Native Object");
            });
        });
    };
});

asyncStep("a binary message arrives as an ArrayBuffer, a text one cut at its NUL", function (finish) {
    var ws = new WebSocket(WS);
    var got = [];
    ws.onopen = function () {
        ws.send(new Uint8Array([0, 1, 0, 2]));
        ws.send("nul");
    };
    ws.onmessage = function (event) {
        got.push(event.data);
        if (got.length === 2) ws.close();
    };
    ws.onclose = function () {
        finish(function () {
            assert(got[0] instanceof ArrayBuffer);
            assertEq(Array.prototype.join.call(new Uint8Array(got[0])), "0,1,0,2");
            assertEq(got[1], "ab");
        });
    };
});

asyncStep("the protocol argument: what the peer was offered", function (finish) {
    var rows = [
        // [second argument, Sec-WebSocket-Protocol the peer saw]
        ["chat", "chat"],
        [["chat", "superchat"], "chat, superchat"],
        [[], ""],
        [[1, "two"], "1, two"],
        [5, ""],
        [null, ""],
        [undefined, ""],
        [true, ""],
    ];
    var seen = [];
    var i = 0;
    function openNext() {
        if (i === rows.length) {
            finish(function () {
                rows.forEach(function (row, k) { assertEq(seen[k], row[1], "row " + k); });
            });
            return;
        }
        var ws = new WebSocket(WS, rows[i++][0]);
        ws.onopen = function () { ws.send("protocols"); };
        ws.onmessage = function (event) { seen.push(event.data); ws.close(); };
        ws.onerror = function () { seen.push("error"); };
        ws.onclose = function () { openNext(); };
    }
    openNext();
});

asyncStep("send's errors raise and fail; the connection goes on", function (finish) {
    var ws = new WebSocket(WS);
    var results = [];
    ws.onopen = function () {
        var rows = [
            // [arguments, message]
            [[new ArrayBuffer(0)], "data type to be sent is unsupported."],
            [[new Uint8Array(0)], "data type to be sent is unsupported."],
            [[5], "data type to be sent is unsupported."],
            [[null], "data type to be sent is unsupported."],
            [[undefined], "data type to be sent is unsupported."],
            [[{}], "data type to be sent is unsupported."],
            [[[1, 2]], "data type to be sent is unsupported."],
            [[], "wrong number of arguments: 0, was expecting 1"],
            [["a", "b"], "wrong number of arguments: 2, was expecting 1"],
        ];
        if (typeof SharedArrayBuffer === "function")
            rows.push([[new Uint8Array(new SharedArrayBuffer(4))], "data type to be sent is unsupported."],
                      [[new SharedArrayBuffer(4)], "data type to be sent is unsupported."]);
        rows.forEach(function (row) {
            try {
                proto.send.apply(ws, row[0]);
                results.push("no error");
            } catch (e) {
                results.push(e.message === row[1] ? "ok" : e.message);
            }
        });
        try { ws.close(1); } catch (e) { results.push(e.message); }
        ws.send("still open");
    };
    ws.onmessage = function (event) { results.push(event.data); ws.close(); };
    ws.onclose = function () {
        finish(function () {
            var expected = [];
            var rowCount = typeof SharedArrayBuffer === "function" ? 11 : 9;
            for (var k = 0; k < rowCount; ++k) expected.push("ok");
            expected.push("wrong number of arguments: 1, was expecting 0", "still open");
            assertEq(results.join(), expected.join());
        });
    };
});

asyncStep("a refused connect: onerror, then onclose; without onerror silent", function (finish) {
    var events = [];
    var loud = new WebSocket("ws://127.0.0.1:" + CLOSED + "/");
    recorder(loud, events);
    var quiet = new WebSocket("ws://127.0.0.1:" + CLOSED + "/");
    var quietCloses = 0;
    quiet.onclose = function (event) { ++quietCloses; assertEq(event.type, "close"); };
    var badUrl = new WebSocket("http://127.0.0.1/");
    var badEvents = [];
    recorder(badUrl, badEvents);
    later(3, function () {
        var quietState;
        try { quietState = quiet.readyState; } catch (e) { quietState = e.message; }
        finish(function () {
            assertEq(events.join(), "error:0,close:3");
            assertEq(badEvents.join(), "error:0,close:3");
            assertEq(quietCloses, 1);
            assertEq(quietState, "Invalid Native Object", "released after its close");
        });
    });
});

asyncStep("the peer's close: onclose alone", function (finish) {
    var events = [];
    var ws = new WebSocket(WS);
    recorder(ws, events);
    ws.afteropen = function () { ws.send("bye"); };
    ws.afterclose = function () {
        finish(function () { assertEq(events.join(), "open:1,close:3"); });
    };
});

asyncStep("a callback that throws is reported; a promise settled in onmessage runs its then in the same frame",
     function (finish) {
    var ws = new WebSocket(WS);
    var got = [], messageFrame = -1, thenFrame = -1;
    ws.onopen = function () { ws.send("first"); ws.send("second"); };
    ws.onmessage = function (event) {
        got.push(event.data);
        if (event.data === "first") throw new Error("thrown on purpose");
        messageFrame = frame;
        new Promise(function (resolve) { resolve(); }).then(function () { thenFrame = frame; });
        ws.close();
    };
    ws.onclose = function () {
        later(0.1, function () {
            finish(function () {
                assertEq(got.join(), "first,second");
                assert(messageFrame >= 0);
                assertEq(thenFrame, messageFrame);
            });
        });
    };
});

runAsyncSteps(scene);
