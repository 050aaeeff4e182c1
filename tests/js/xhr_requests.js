// XMLHttpRequest against the HTTP peer: the callbacks of each outcome in
// order, abort and time-out, headers both ways, bodies, response kinds, what
// open logs, and promise jobs run inside the delivery.
// gc-each-frame-too
// expect-stdout: [XMLHttpRequest] GET 127.0.0.1
// expect-stderr: thrown on purpose
// forbid-stdout: hunter2
// forbid-stdout: tokenvalue
// forbid-stdout: /private/path

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var frame = 0, longestFrameMs = 0;
scene.schedule(function (dt) {
    ++frame;
    longestFrameMs = Math.max(longestFrameMs, dt * 1000);
}, 0);

function later(seconds, body) { scene.scheduleOnce(body, seconds); }

// A new object kept across frames (released by the step that made it), with
// every callback recording its name, readyState and status as it runs.
function recorder(events) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    ["onloadstart", "onabort", "onerror", "onload", "onloadend", "ontimeout", "onreadystatechange"].forEach(function (name) {
        xhr[name] = function () {
            "use strict";
            assertEq(this, null, name + " this");
            assertEq(arguments.length, 0, name + " arguments");
            events.push(name.substring(2) + ":" + xhr.readyState + ":" + xhr.status);
        };
    });
    return xhr;
}

asyncStep("a 200: readystatechange, load, loadend, with the response", function (finish) {
    var events = [];
    var xhr = recorder(events);
    var seen = {};
    xhr.onloadend = function () {
        events.push("loadend");
        seen.text = xhr.responseText;
        seen.response = xhr.response;
        seen.statusText = xhr.statusText;
        seen.all = xhr.getAllResponseHeaders();
        seen.type = [xhr.getResponseHeader("Content-Type"), xhr.getResponseHeader("CONTENT-TYPE"),
                     xhr.getResponseHeader("content-type")];
        seen.absent = xhr.getResponseHeader("X-Absent");
        seen.length = xhr.getResponseHeader("Content-Length");
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,sent,readystatechange:4:200,load:4:200,loadend");
            assertEq(seen.text, "hello");
            assertEq(seen.response, "hello");
            assertEq(seen.statusText, "200 OK");
            seen.type.forEach(function (t) { assertEq(t, "text/plain; charset=utf-8"); });
            assertEq(seen.absent, undefined);
            assertEq(seen.length, "5");
            assertEq(seen.all.indexOf("\r"), -1, "no CR in the header lines");
            assert(seen.all.indexOf("content-type: text/plain; charset=utf-8\n") >= 0, seen.all);
        });
    };
    xhr.open("GET", HTTP + "/text");
    xhr.send();
    events.push("sent");
    assertEq(events.join(), "loadstart:1:0,sent", "onloadstart runs inside send");
});

asyncStep("a 404 is a response", function (finish) {
    var events = [];
    var xhr = recorder(events);
    xhr.onloadend = function () {
        var text = xhr.statusText, body = xhr.responseText;
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,readystatechange:4:404,load:4:404");
            assertEq(text, "404 Not");
            assertEq(body, "nf");
        });
    };
    xhr.open("get", HTTP + "/missing");
    xhr.send();
});

asyncStep("a refused connection: error and loadend, readyState stays 1", function (finish) {
    var events = [];
    var xhr = recorder(events);
    xhr.responseType = "json";
    xhr.onloadend = function () {
        var response = xhr.response, text = xhr.statusText;
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,error:1:0");
            assertEq(response, null, "json after a network error");
            assertEq(text, "");
        });
    };
    xhr.open("GET", "http://127.0.0.1:" + CLOSED + "/text");
    xhr.send();
});

// The time-out sums frame times, so it can fire up to a frame early by the
// wall clock (the first frame's time began before send) and late by as much;
// the response comes well after either.
asyncStep("a time-out: ontimeout, readyState 0, the late response ignored", function (finish) {
    var events = [];
    var xhr = recorder(events);
    xhr.timeout = 300;
    var sentAt = Date.now(), firedAfter = 0;
    longestFrameMs = 0;
    xhr.ontimeout = function () {
        firedAfter = Date.now() - sentAt;
        events.push("timeout:" + xhr.readyState);
    };
    xhr.open("GET", HTTP + "/slow?ms=1500");
    xhr.send();
    later(2.2, function () {
        var state = xhr.readyState, text = xhr.responseText;
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,timeout:1");
            assertEq(state, 0);
            assertEq(text, "", "the late body is not kept");
            assert(firedAfter >= 280 - longestFrameMs && firedAfter < 1500,
                   "fired after " + firedAfter + " ms, frames up to " + Math.round(longestFrameMs) + " ms");
        });
    });
});

asyncStep("abort: onabort inside abort, the later response ignored", function (finish) {
    var events = [];
    var xhr = recorder(events);
    xhr.open("GET", HTTP + "/slow?ms=300");
    xhr.send();
    xhr.abort();
    events.push("returned");
    later(1, function () {
        var state = xhr.readyState;
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,abort:0:0,returned");
            assertEq(state, 0);
        });
    });
});

asyncStep("abort does not stop the time-out", function (finish) {
    var events = [];
    var xhr = recorder(events);
    xhr.timeout = 200;
    xhr.open("GET", HTTP + "/slow?ms=700");
    xhr.send();
    xhr.abort();
    later(1.3, function () {
        xhr.release();
        finish(function () {
            assertEq(events.join(), "loadstart:1:0,abort:0:0,timeout:0:0");
        });
    });
});

asyncStep("request headers are joined and sent again by every send", function (finish) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    var echoes = [];
    xhr.setRequestHeader("X-Joined", "a");
    xhr.setRequestHeader("X-Joined", "b");
    assertThrows(function () { xhr.setRequestHeader("X-Evil", "v\r\nX-Injected: 1"); },
                 "setRequestHeader: the value of X-Evil holds a line break");
    xhr.onload = function () {
        echoes.push(xhr.response);
        if (echoes.length === 1) {
            xhr.open("GET", HTTP + "/echo");
            xhr.send();
            return;
        }
        xhr.release();
        finish(function () {
            echoes.forEach(function (echo, i) {
                assertEq(echo.headers["x-joined"], "a,b", "send " + i);
                assertEq(echo.headers["x-evil"], undefined);
                assertEq(echo.headers["x-injected"], undefined);
            });
        });
    };
    xhr.responseType = "json";
    xhr.open("GET", HTTP + "/echo");
    xhr.send();
});

asyncStep("the .json switch, and back to text", function (finish) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.onload = function () {
        var parsed = xhr.response;
        xhr.responseType = "text";
        var text = xhr.response;
        xhr.responseType = "json";
        var again = xhr.response;
        xhr.release();
        finish(function () {
            assertEq(typeof parsed, "object");
            assertEq(parsed.n, 1);
            assertEq(text, "{\"n\":1}");
            assert(again !== parsed && again.n === 1, "a fresh value on every read");
        });
    };
    xhr.open("GET", HTTP + "/data.json");
    xhr.send();
});

asyncStep("json that does not parse gives the text", function (finish) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.responseType = "json";
    xhr.onload = function () {
        var response = xhr.response;
        xhr.release();
        finish(function () { assertEq(response, "hello"); });
    };
    xhr.open("GET", HTTP + "/text");
    xhr.send();
});

asyncStep("bodies: sent for POST and PUT, dropped for GET and DELETE", function (finish) {
    var rows = [
        // [method, body, length the peer saw]
        ["POST", "hello", 5],
        ["post", "h\u00e9llo", 6],
        ["PUT", new Uint8Array([1, 0, 2, 3]).buffer, 4],
        ["POST", new Uint16Array([1, 2, 3]), 6],
        ["POST", new DataView(new ArrayBuffer(8), 2, 3), 3],
        ["GET", "dropped", 0],
        ["DELETE", "dropped", 0],
        ["delete", new Uint8Array(9), 0],
        ["POST", "", 0],
    ];
    var seen = [];
    var i = 0;
    function sendNext() {
        if (i === rows.length) {
            finish(function () {
                rows.forEach(function (row, k) {
                    assertEq(seen[k].method, row[0].toUpperCase(), "row " + k);
                    assertEq(seen[k].length, row[2], "row " + k + " " + row[0]);
                });
            });
            return;
        }
        var row = rows[i++];
        var xhr = new XMLHttpRequest();
        xhr.responseType = "json";
        xhr.onload = function () { seen.push(xhr.response); sendNext(); };
        xhr.onerror = function () { seen.push({}); sendNext(); };
        xhr.open(row[0], HTTP + "/echo");
        xhr.send(row[1]);
    }
    sendNext();
});

asyncStep("arraybuffer holds every byte, responseText stops at the NUL", function (finish) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.responseType = "arraybuffer";
    xhr.onload = function () {
        var a = xhr.response, b = xhr.response, text = xhr.responseText;
        xhr.responseType = "text";
        var asText = xhr.response;
        xhr.release();
        finish(function () {
            assert(a instanceof ArrayBuffer);
            assert(a !== b, "a fresh buffer on every read");
            assertEq(Array.prototype.join.call(new Uint8Array(a)), "97,98,0,99,100");
            assertEq(Array.prototype.join.call(new Uint8Array(b)), "97,98,0,99,100");
            assertEq(text, "ab");
            assertEq(asText, "ab");
        });
    };
    xhr.open("GET", HTTP + "/nul");
    xhr.send();
});

asyncStep("open logs the method and host only", function (finish) {
    var secret = HTTP.replace("http://", "http://user:hunter2@") + "/private/path?token=tokenvalue";
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.onload = function () {
        var status = xhr.status;
        xhr.release();
        finish(function () { assertEq(status, 404); });
    };
    xhr.open("GET", secret);
    xhr.send();
});

asyncStep("a callback that throws is reported, the next one still runs", function (finish) {
    var events = [];
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.onreadystatechange = function () { events.push("readystatechange"); throw new Error("thrown on purpose"); };
    xhr.onload = function () { events.push("load"); };
    xhr.onloadend = function () {
        events.push("loadend");
        xhr.release();
        finish(function () { assertEq(events.join(), "readystatechange,load,loadend"); });
    };
    xhr.open("GET", HTTP + "/text");
    xhr.send();
});

asyncStep("a promise settled in onload runs its then in the same frame", function (finish) {
    var xhr = new XMLHttpRequest();
    var loadFrame = -1, thenFrame = -1;
    xhr.onload = function () {
        loadFrame = frame;
        new Promise(function (resolve) { resolve(); }).then(function () { thenFrame = frame; });
    };
    xhr.onloadend = function () {
        later(0.1, function () {
            finish(function () {
                assert(loadFrame >= 0, "onload ran");
                assertEq(thenFrame, loadFrame);
            });
        });
    };
    xhr.open("GET", HTTP + "/text");
    xhr.send();
});

runAsyncSteps(scene);
