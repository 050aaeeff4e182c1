// The gl functions on a real GL context (Xvfb's or the offscreen one): what
// they refuse and with which message, and what they do to GL's state.
// Each failure writes its two log lines:
// expect-stdout: Function: JSB_glClearColor
// expect-stdout: Error processing arguments
//
// expect-stdout: Function: JSB_glFinish
// expect-stdout: Invalid number of arguments
// and "_getUniformLocation" says the name it looks up:
// expect-stdout: u_colour 

var COLOR_BUFFER_BIT = 0x4000, RGBA = 0x1908, RGB = 0x1907, UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT = 0x1403;
var ARRAY_BUFFER = 0x8892, STATIC_DRAW = 0x88E4, TEXTURE_2D = 0x0DE1, TRIANGLES = 4, FLOAT = 0x1406;
var PACK_ALIGNMENT = 0x0D05, UNPACK_ALIGNMENT = 0x0CF5, POLYGON_OFFSET_FILL = 0x8037, DXT1 = 0x83F0;
var SCISSOR_TEST = 0x0C11;

// A headless host would pass nothing here: say so and let ctest count a skip.
var probe = gl._createProgram();
if (probe === 0) {
    log("skipped: no GL context");
    done();
} else {
    gl._deleteProgram(probe);
    run();
}

function pixel() {
    var p = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, RGBA, UNSIGNED_BYTE, p);
    return Array.prototype.join.call(p);
}

// A program with a vec4 uniform, for the calls GL takes only with a program
// in use.
function colourProgram() {
    var p = new cc.GLProgram();
    p.retain();
    assert(p.initWithString("#version 100\nattribute vec4 a_position;\nvoid main() { gl_Position = a_position; }",
                            "#version 100\nprecision mediump float;\nuniform vec4 u_colour;\n" +
                            "void main() { gl_FragColor = u_colour; }"), "compiles");
    assert(p.link(), "links");
    return p;
}

function run() {
    gl.disable(SCISSOR_TEST);

    test("clearColor and clear, read back with readPixels", function () {
        gl.clearColor(0.5, 0.25, 0, 1);
        gl.clear(COLOR_BUFFER_BIT);
        assertEq(pixel(), "128,64,0,255");
        assertEq(gl.getError(), 0);
    });

    test("a refused clearColor clears nothing", function () {
        gl.clearColor(0, 0, 1, 1);
        gl.clear(COLOR_BUFFER_BIT);
        assertThrows(function () { gl.clearColor("no number", 1, 0, 1); }, "Error processing arguments");
        gl.clear(COLOR_BUFFER_BIT);
        assertEq(pixel(), "0,0,255,255");
    });

    test("every argument is converted, also after one failed", function () {
        var read = [];
        function arg(name, value) { return {valueOf: function () { read.push(name); return value; }}; }
        assertThrows(function () { gl.clearColor(arg("r", NaN), arg("g", 0), "x", arg("a", 1)); },
                     "Error processing arguments");
        assertEq(read.join(), "r,g,a");
        read = [];
        assertThrows(function () {
            gl.clearColor(arg("r", 0), {valueOf: function () { throw new Error("thrown by valueOf"); }}, arg("b", 0), 1);
        }, "thrown by valueOf");
        assertEq(read.join(), "r", "nothing runs once a conversion threw");
    });

    test("the errors, as a table", function () {
        var small = {
            "uniform4fv": function () { gl.uniform4fv(-1, 2, new Float32Array(7)); },
            "uniform1fv": function () { gl.uniform1fv(-1, 1, new Float32Array(0)); },
            "uniform2iv": function () { gl.uniform2iv(-1, 3, new Int32Array(5)); },
            "uniform3iv": function () { gl.uniform3iv(-1, 1, [1, 2]); },
            "uniformMatrix2fv": function () { gl.uniformMatrix2fv(-1, 0, new Float32Array(3)); },
            "uniformMatrix3fv": function () { gl.uniformMatrix3fv(-1, 0, new Float32Array(8)); },
            "uniformMatrix4fv": function () { gl.uniformMatrix4fv(-1, 0, new Float32Array(15)); },
            "vertexAttrib1fv": function () { gl.vertexAttrib1fv(0, new Float32Array(0)); },
            "vertexAttrib4fv": function () { gl.vertexAttrib4fv(0, new Float32Array(3)); },
            "readPixels": function () { gl.readPixels(0, 0, 2, 2, RGBA, UNSIGNED_BYTE, new Uint8Array(15)); },
            "readPixels, aligned rows": function () {
                // Three RGB pixels take 9 bytes, and rows start every 12.
                gl.readPixels(0, 0, 3, 2, RGB, UNSIGNED_BYTE, new Uint8Array(20));
            },
            "readPixels, a format GL has no size for here": function () {
                gl.readPixels(0, 0, 1, 1, 0x1234, UNSIGNED_BYTE, new Uint8Array(64));
            },
            "readPixels into a DataView": function () {
                gl.readPixels(0, 0, 1, 1, RGBA, FLOAT, new DataView(new ArrayBuffer(15)));
            },
            "_texImage2D": function () {
                gl._texImage2D(TEXTURE_2D, 0, RGBA, 2, 2, 0, RGBA, UNSIGNED_BYTE, new Uint8Array(15));
            },
            "_texSubImage2D": function () {
                gl._texSubImage2D(TEXTURE_2D, 0, 0, 0, 2, 1, RGBA, FLOAT, new Float32Array(7));
            },
            "compressedTexImage2D": function () {
                gl.compressedTexImage2D(TEXTURE_2D, 0, DXT1, 4, 4, 0, 8, new Uint8Array(7));
            },
            "compressedTexSubImage2D": function () {
                gl.compressedTexSubImage2D(TEXTURE_2D, 0, 0, 0, 4, 4, DXT1, 8, new Uint8Array(7));
            },
            "drawElements": function () { gl.drawElements(TRIANGLES, 3, UNSIGNED_SHORT, new Uint16Array(2)); },
            "vertexAttribPointer with no array buffer bound": function () {
                gl._bindBuffer(ARRAY_BUFFER, 0);
                gl.vertexAttribPointer(0, 2, FLOAT, 0, 0, 0);
            },
        };
        var cases = [
            // counts
            [function () { gl.finish(1); }, "Invalid number of arguments"],
            [function () { gl.clearColor(1, 0, 0); }, "Invalid number of arguments"],
            [function () { gl.getError(0); }, "Invalid number of arguments"],
            [function () { gl.activeTexture(); }, "Invalid number of arguments"],
            // declared 4, accepted 3
            [function () { gl.uniformMatrix4fv(-1, 0, new Float32Array(16), 0); }, "Invalid number of arguments"],
            [function () { gl.bufferData(ARRAY_BUFFER, new Float32Array(1), STATIC_DRAW, 0); },
             "Invalid number of arguments"],
            // NaN per kind, and values that do not convert
            [function () { gl.activeTexture(NaN); }, "Error processing arguments"],
            [function () { gl.clearStencil(undefined); }, "Error processing arguments"],
            [function () { gl.lineWidth("wide"); }, "Error processing arguments"],
            [function () { gl.depthMask({}); }, "Error processing arguments"],
            [function () { gl._bindAttribLocation(1, 0, Symbol("s")); }, "can't convert symbol to string"],
            [function () { gl.uniform4fv(NaN, 1, new Float32Array(4)); }, "Error processing arguments"],
            [function () { gl.vertexAttribPointer(0, 2, FLOAT, 0, 0, NaN); }, "Error processing arguments"],
            // views and typed arrays
            [function () { gl.bufferData(ARRAY_BUFFER, [1, 2], STATIC_DRAW); }, "Not an ArrayBufferView object"],
            [function () { gl.bufferData(ARRAY_BUFFER, 8, STATIC_DRAW); }, "Not an ArrayBufferView object"],
            [function () { gl.bufferData(ARRAY_BUFFER, null, STATIC_DRAW); }, "Error converting value to object"],
            [function () { gl.uniform1fv(-1, 1, new Int32Array(1)); }, "TypedArray type different than expected type"],
            [function () { gl.uniform1iv(-1, 1, new Float32Array(1)); }, "TypedArray type different than expected type"],
            [function () { gl.uniform1iv(-1, 1, new Uint32Array(1)); }, "TypedArray type different than expected type"],
            [function () { gl.vertexAttrib2fv(0, new Float64Array(2)); }, "TypedArray type different than expected type"],
            [function () { gl.uniform2fv(-1, 1, "ab"); }, "Object shall be a TypedArray or Sequence"],
        ];
        Object.keys(small).forEach(function (name) { cases.push([small[name], "Error processing arguments", name]); });
        cases.forEach(function (c) { assertThrows(c[0], c[1], c[2] || String(c[0])); });
        assertEq(gl.getError(), 0, "no refused call reached GL");
    });

    test("views that hold exactly what GL reads or writes", function () {
        var p = new Uint8Array(21);
        gl.pixelStorei(PACK_ALIGNMENT, 4);
        gl.readPixels(0, 0, 3, 2, RGB, UNSIGNED_BYTE, p);
        assertEq(Array.prototype.slice.call(p, 12, 15).join(), "0,0,255", "the second row starts at byte 12");
        gl.pixelStorei(PACK_ALIGNMENT, 1);
        gl.readPixels(0, 0, 3, 2, RGB, UNSIGNED_BYTE, new Uint8Array(18));
        gl.pixelStorei(PACK_ALIGNMENT, 4);
        assertEq(gl.getError(), 0);
        // Location -1 is ignored, with a program in use.
        var p = colourProgram();
        gl._useProgram(p.getProgram());
        gl.uniform4fv(-1, 2, new Float32Array(8));
        gl.uniform3iv(-1, 1, [1, 2, 3]);
        gl.uniformMatrix4fv(-1, 0, new Float32Array(16));
        gl.uniform4fv(-1, 0, new Float32Array(0));
        gl._useProgram(0);
        p.release();
        assertEq(gl.getError(), 0);
        gl.vertexAttrib4fv(5, new Float32Array([1, 2, 3, 4]));
        gl.vertexAttrib2fv(5, [1, 2]);
        gl.readPixels(0, 0, 0, 0, RGBA, UNSIGNED_BYTE, new Uint8Array(0));
        assertEq(gl.getError(), 0);
    });

    test("results: numbers, booleans as 0 and 1", function () {
        gl.enable(POLYGON_OFFSET_FILL);
        assertEq(gl.isEnabled(POLYGON_OFFSET_FILL), 1);
        gl.disable(POLYGON_OFFSET_FILL);
        assertEq(gl.isEnabled(POLYGON_OFFSET_FILL), 0);
        var program = gl._createProgram();
        assertEq(typeof program, "number");
        assert(program > 0, "a program name");
        assertEq(gl.isProgram(program), 1);
        gl._deleteProgram(program);
        assertEq(gl.isProgram(program), 0);
        assertEq(gl.getError(), 0);
        gl.enable(0xDEAD);
        assertEq(gl.getError(), 0x0500, "GL_INVALID_ENUM");
        assertEq(gl.checkFramebufferStatus(0x8D40), 0x8CD5, "GL_FRAMEBUFFER_COMPLETE");
    });

    test("the OpenGL ES 2.0 calls", function () {
        gl.clearDepthf(0.5);
        gl.depthRangef(0.25, 0.75);
        gl.releaseShaderCompiler();
        gl.depthRangef(0, 1);
        gl.clearDepthf(1);
        assertEq(gl.getError(), 0);
    });

    test("uniform and attribute locations are GL's; the looked-up name is printed", function () {
        var p = colourProgram();
        assertEq(gl._getUniformLocation(p.getProgram(), "u_colour"), p.getUniformLocation("u_colour"));
        log("");
        assertEq(gl._getAttribLocation(p.getProgram(), "a_position"), p.getAttribLocation("a_position"));
        assertEq(gl._getAttribLocation(p.getProgram(), "a_none"), -1);
        p.release();
        assertEq(gl.getError(), 0);
    });

    done();
}
