// The gl functions in a host without any GL context (no display, offscreen
// forbidden): calls convert as usual, make no GL call and give undefined or
// 0, the failures stay, and the game keeps running its frames.
// expect-stdout: gl: no GL context (the host is headless): gl functions make no GL call and give undefined or 0

var ARRAY_BUFFER = 0x8892, STATIC_DRAW = 0x88E4;

test("calls give their neutral values", function () {
    var results = [
        gl.clearColor(0.5, 0.25, 0, 1), gl.clear(0x4000), gl._createProgram(), gl._createShader(0x8B31),
        gl.getError(), gl.isEnabled(0x0BE2), gl.checkFramebufferStatus(0x8D40),
        gl._getUniformLocation(1, "u_colour"), gl._getAttribLocation(1, "a_position"),
        gl.bufferData(ARRAY_BUFFER, new Float32Array(4), STATIC_DRAW),
        gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4)),
        gl.uniform4fv(0, 1, new Float32Array(4)), gl.uniformMatrix4fv(0, 0, new Float32Array(16)),
        gl.vertexAttribPointer(0, 2, 0x1406, 0, 0, 0), gl.drawArrays(4, 0, 3),
    ];
    assertEq(results.map(String).join(),
             "undefined,undefined,0,0,0,0,0,0,0,undefined,undefined,undefined,undefined,undefined,undefined");
});

test("the failures stay", function () {
    assertThrows(function () { gl.finish(1); }, "Invalid number of arguments");
    assertThrows(function () { gl.clearColor("x", 0, 0, 1); }, "Error processing arguments");
    assertThrows(function () { gl.bufferData(ARRAY_BUFFER, [1, 2], STATIC_DRAW); }, "Not an ArrayBufferView object");
});

test("the hand-written functions give their neutral answers", function () {
    assertEq(JSON.stringify([gl.getSupportedExtensions(), gl._createTexture(), gl._getActiveAttrib(1, 0),
                             gl._getShaderSource(1), gl._getAttachedShaders(1), gl.getTexParameter(0x0DE1, 0x2801)]),
             '[[],0,{"size":-1,"type":-1,"name":""},"",[],0]');
    assertEq(gl._getUniform(1, 0).length, 0);
});

// A few frames later, calls from a scheduled callback as well; a GL node in
// the scene is never drawn, as nothing is.
var scene = new cc.Scene(), frames = 0;
var Drawn = cc.GLNode.extend({ draws: 0, draw: function () { this.draws++; } });
var node = new Drawn();
scene.addChild(node);
scene.schedule(function () {
    gl.clear(0x4000);
    if (++frames < 5) return;
    scene.unscheduleAllCallbacks();
    test("the host keeps running", function () { assertEq(gl.getError(), 0); });
    test("a GL node is not drawn", function () { assertEq(node.draws, 0); });
    done();
});
cc.director.runWithScene(scene);
