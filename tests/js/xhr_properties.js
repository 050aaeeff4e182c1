// XMLHttpRequest without a server: the class, its sixteen properties and
// nine methods, the messages of objects without a native, and the life of
// an object nobody keeps.
// gc-each-frame-too
// expect-stderr: js_MinXmlHttpRequest_setRequestHeader: the script was ended: setRequestHeader takes a name and a value
// expect-stderr: js_MinXmlHttpRequest_getResponseHeader: the script was ended: getResponseHeader takes a header name
// expect-stderr: js_MinXmlHttpRequest_send: the script was ended: send takes a string, an ArrayBuffer or a view of one

var callbackNames = ["onloadstart", "onabort", "onerror", "onload", "onloadend", "ontimeout", "onreadystatechange"];
var propertyNames = callbackNames.concat(["responseType", "withCredentials", "timeout", "readyState", "status",
                                          "statusText", "responseText", "responseXML", "response"]);
var methodNames = ["open", "abort", "send", "setRequestHeader", "getAllResponseHeaders", "getResponseHeader",
                   "overrideMimeType", "retain", "release"];
var proto = XMLHttpRequest.prototype;

test("the class: 16 accessors and 9 methods, no constants", function () {
    assertEq(typeof XMLHttpRequest, "function");
    assertEq(XMLHttpRequest.length, 0);
    assertEq(XMLHttpRequest.UNSENT, undefined);
    assertEq(XMLHttpRequest.DONE, undefined);
    propertyNames.forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(proto, name);
        assert(d, name);
        assertEq(typeof d.get, "function", name + " getter");
        var readOnly = ["readyState", "status", "statusText", "responseText", "responseXML", "response"];
        assertEq(typeof d.set, readOnly.indexOf(name) >= 0 ? "undefined" : "function", name + " setter");
        assertEq(d.enumerable, true, name);
        assertEq(d.configurable, false, name);
    });
    methodNames.forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(proto, name);
        assertEq(typeof d.value, "function", name);
        assertEq(d.value.length, 0, name);
        assertEq(d.enumerable, true, name);
        assertEq(d.configurable, false, name);
    });
});

test("a new object", function () {
    var xhr = new XMLHttpRequest();
    assert(xhr instanceof XMLHttpRequest);
    assertEq(xhr.readyState, 0);
    assertEq(xhr.status, 0);
    assertEq(xhr.statusText, "");
    assertEq(xhr.responseText, "");
    assertEq(xhr.response, "");
    assertEq(xhr.responseXML, null);
    assertEq(xhr.responseType, "");
    assertEq(xhr.withCredentials, true);
    assertEq(xhr.timeout, "0");
    assertEq(xhr.getAllResponseHeaders(), "");
    assertEq(xhr.getResponseHeader("Content-Type"), undefined);
    callbackNames.forEach(function (name) { assertEq(xhr[name], null, name); });
    assertEq(xhr.overrideMimeType("text/plain", 1, {}), undefined);
});

test("responseType: read as \"\", only the three names change it", function () {
    var xhr = new XMLHttpRequest();
    xhr.responseType = "json";
    assertEq(xhr.responseType, "");
    assertEq(xhr.response, null, "json before a response");
    xhr.responseType = "arraybuffer";
    assertEq(xhr.response, null, "arraybuffer before a response");
    xhr.responseType = "blob";  // accepted, changes nothing
    assertEq(xhr.response, null, "still arraybuffer");
    xhr.responseType = "json\0";
    assertEq(xhr.response, null, "a near match changes nothing");
    xhr.responseType = "text";
    assertEq(xhr.response, "");
    [1, null, undefined, {}, true].forEach(function (bad) {
        assertThrows(function () { xhr.responseType = bad; }, "Invalid response type", String(bad));
    });
});

test("timeout reads as a decimal string", function () {
    var xhr = new XMLHttpRequest();
    var rows = [[2500, "2500"], ["2500", "2500"], [2500.9, "2500"], ["12abc", "12"], ["abc", "0"],
                [0, "0"], ["9007199254740993", "9007199254740993"]];
    rows.forEach(function (row) {
        xhr.timeout = row[0];
        assertEq(xhr.timeout, row[1], String(row[0]));
    });
    xhr.timeout = 40;
    assertThrows(function () { xhr.timeout = Symbol("s"); });
    assertEq(xhr.timeout, "40", "a failed conversion keeps the value");
});

test("withCredentials keeps booleans, null changes nothing", function () {
    var xhr = new XMLHttpRequest();
    xhr.withCredentials = false;
    assertEq(xhr.withCredentials, false);
    xhr.withCredentials = null;
    assertEq(xhr.withCredentials, false);
    xhr.withCredentials = true;
    assertEq(xhr.withCredentials, true);
});

test("callbacks: an object fills, null keeps, undefined empties", function () {
    var xhr = new XMLHttpRequest();
    callbackNames.forEach(function (name) {
        var f = function () {};
        var g = function () {};
        xhr[name] = f;
        assertEq(xhr[name], f, name);
        xhr[name] = null;
        assertEq(xhr[name], f, name + " after null");
        xhr[name] = g;
        assertEq(xhr[name], g, name + " replaced");
        xhr[name] = 5;
        assertEq(xhr[name], g, name + " after a number");
        xhr[name] = undefined;
        assertEq(xhr[name], null, name + " after undefined");
    });
});

test("open: one argument, and the ready state", function () {
    var xhr = new XMLHttpRequest();
    assertThrows(function () { xhr.open("GET"); }, "invalid call: MinXmlHttpRequest::open");
    assertThrows(function () { xhr.open(); }, "invalid call: MinXmlHttpRequest::open");
    assertEq(xhr.readyState, 0);
    xhr.open("GET", "http://127.0.0.1:1/x.json", false);
    assertEq(xhr.readyState, 1);
    assertEq(xhr.response, null, "the .json switch: no response yet");
    xhr.abort();
    assertEq(xhr.readyState, 0);
});

test("setRequestHeader refuses what is no header", function () {
    var xhr = new XMLHttpRequest();
    var rows = [
        ["Bad Name", "v", "setRequestHeader: \"Bad Name\" is no header name"],
        ["", "v", "setRequestHeader: \"\" is no header name"],
        ["X:Y", "v", "setRequestHeader: \"X:Y\" is no header name"],
        ["X-A", "v\r\nX-B: w", "setRequestHeader: the value of X-A holds a line break"],
        ["X-A", "v\n", "setRequestHeader: the value of X-A holds a line break"],
        ["X-A", "\rv", "setRequestHeader: the value of X-A holds a line break"],
    ];
    rows.forEach(function (row) {
        assertThrows(function () { xhr.setRequestHeader(row[0], row[1]); }, row[2], JSON.stringify(row));
    });
    xhr.setRequestHeader("X-Fine", "a b; c=d");
});

test("the getters and methods on the prototype, and on other objects", function () {
    propertyNames.forEach(function (name) {
        assertThrows(function () { return proto[name]; }, "Invalid getter call for property " + name, name);
    });
    ["onload", "responseType", "timeout", "withCredentials"].forEach(function (name) {
        var setter = Object.getOwnPropertyDescriptor(proto, name).set;
        assertThrows(function () { setter.call({}, 1); }, "Invalid setter call for property " + name, name);
    });
    ["open", "abort", "send", "setRequestHeader", "getAllResponseHeaders", "getResponseHeader"].forEach(function (name) {
        assertThrows(function () { proto[name]("GET", "http://127.0.0.1/"); },
                     "Invalid object call for function " + name, name);
        assertThrows(function () { proto[name].call(new cc.Node(), "a", "b"); },
                     "Invalid object call for function " + name, name + " on a node");
        assertThrows(function () { proto[name].call(3); }, "Invalid object call for function " + name, name);
    });
    assertThrows(function () { proto.retain(); }, "js_cocos2dx_retain : Invalid Native Object");
    assertEq(proto.overrideMimeType(), undefined);
});

// Each failure without a message ends its calling script: each in a frame
// of its own, so that the test goes on.
var ends = [
    function (xhr) { xhr.setRequestHeader("X-Only-A-Name"); },
    function (xhr) { xhr.getResponseHeader(42); },
    function (xhr) { xhr.open("GET", "http://127.0.0.1:1/"); xhr.send(null); },
];
var sentAfterEnd = 0;

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var unretained = new XMLHttpRequest();
var retained = new XMLHttpRequest();
retained.retain();
retained.onload = function () {};
var frame = 0;
scene.schedule(function tick() {
    ++frame;
    if (frame <= ends.length) {
        var xhr = new XMLHttpRequest();
        xhr.onloadstart = function () { ++sentAfterEnd; };
        try {
            ends[frame - 1](xhr);
        } finally {
            sentAfterEnd += 100;  // an end skips this
        }
        return;
    }
    scene.unschedule(tick);
    test("failures without a message end the script, nothing sent", function () {
        assertEq(sentAfterEnd, 0);
    });
    test("an object nobody kept has no native a frame later", function () {
        assertThrows(function () { return unretained.readyState; }, "Invalid getter call for property readyState");
        assertThrows(function () { unretained.onload = null; }, "Invalid setter call for property onload");
        assertThrows(function () { unretained.open("GET", "http://127.0.0.1/"); },
                     "Invalid object call for function open");
        assertThrows(function () { unretained.release(); }, "js_cocos2dx_release : Invalid Native Object");
    });
    test("a retained one keeps its native and callbacks until released", function () {
        assertEq(retained.readyState, 0);
        assertEq(typeof retained.onload, "function");
        retained.release();
    });
    scene.scheduleOnce(function () {
        test("and loses it a frame after its release", function () {
            assertThrows(function () { return retained.onload; }, "Invalid getter call for property onload");
        });
        done();
    }, 0);
}, 0);
