// `gl` after a restart: made afresh, its functions read-only and permanent.
// main.js runs once in each runtime; a file under the writable path tells the
// second run from the first.
"use strict";

var fu = cc.FileUtils.getInstance();
var marker = fu.getWritablePath() + "gl_restart.marker";

if (!fu.isFileExist(marker)) {
    fu.writeStringToFile("first run", marker);
    gl.fromFirstRuntime = true;
    __restartVM();
} else {
    fu.removeFile(marker);

    test("gl is made afresh", function () {
        assertEq(gl.fromFirstRuntime, undefined);
        assertEq(typeof gl.clear, "function");
    });

    test("its functions cannot be overwritten or deleted", function () {
        var clear = gl.clear;
        var d = Object.getOwnPropertyDescriptor(gl, "clear");
        assertEq([d.enumerable, d.writable, d.configurable].join(), "true,false,false");
        assertThrows(function () { gl.clear = function () {}; });
        assertThrows(function () { delete gl.clear; });
        assertThrows(function () { Object.defineProperty(gl, "clear", {value: 1}); });
        assertEq(gl.clear, clear);
        assertEq(gl.clear.name, "clear");
        assertEq(gl.clear.length, 1);
    });

    done();
}
