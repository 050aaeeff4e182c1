// The gl functions that answer with strings, arrays, objects and typed
// arrays, and those that make and delete GL's objects one name at a time, on
// a small program of attributes and uniforms of several types.
// reads-pixels
// A failure writes its two log lines, in the prefixed form where the
// function has one:
// expect-stdout: Function: JSB_glGetTexParameterfv
// expect-stdout: JSB_glGetTexParameterfv: Invalid number of arguments
//
// expect-stdout: Function: JSB_glGetUniformfv
// expect-stdout: JSB_glGetUniformfv: Uniform Type not supported

var VERTEX_SHADER = 0x8B31, FRAGMENT_SHADER = 0x8B30, COMPILE_STATUS = 0x8B81, LINK_STATUS = 0x8B82;
var ACTIVE_UNIFORMS = 0x8B86, ACTIVE_ATTRIBUTES = 0x8B89, ATTACHED_SHADERS = 0x8B85, SHADER_TYPE = 0x8B4F;
var FLOAT = 0x1406, FLOAT_VEC3 = 0x8B51, FLOAT_VEC4 = 0x8B52, INT_VEC2 = 0x8B53, FLOAT_MAT4 = 0x8B5C;
var SAMPLER_2D = 0x8B5E, INVALID_VALUE = 0x0501;
var TEXTURE_2D = 0x0DE1, TEXTURE0 = 0x84C0, TEXTURE_MIN_FILTER = 0x2801, NEAREST = 0x2600;
var TEXTURE_BORDER_COLOR = 0x1004, ARRAY_BUFFER = 0x8892, RENDERBUFFER = 0x8D41, FRAMEBUFFER = 0x8D40;

var LONG_NAME = "u_tint_named_longer_than_every_attribute";
var VERTEX = "#version 100\n" +
    "attribute vec4 a_position;\nattribute float a_weight;\n" +
    "uniform mat4 u_matrix;\nuniform vec3 u_offset;\n" +
    "void main() { gl_Position = u_matrix * a_position * a_weight + vec4(u_offset, 0.0); }\n";
var FRAGMENT = "#version 100\nprecision mediump float;\n" +
    "uniform float u_alpha;\nuniform ivec2 u_cell;\nuniform sampler2D u_texture;\nuniform vec4 " + LONG_NAME + ";\n" +
    "void main() { gl_FragColor = texture2D(u_texture, vec2(u_cell)) * u_alpha + " + LONG_NAME + "; }\n";

var probe = gl._createProgram();
if (probe === 0) {
    log("skipped: no GL context");
    done();
} else {
    gl._deleteProgram(probe);
    run();
}

function shader(type, source) {
    var s = gl._createShader(type);
    gl._shaderSource(s, source);
    gl._compileShader(s);
    return s;
}

function values(typed) { return Object.prototype.toString.call(typed) + " " + Array.prototype.join.call(typed); }

function run() {
    var vs = shader(VERTEX_SHADER, VERTEX), fs = shader(FRAGMENT_SHADER, FRAGMENT);
    var p = gl._createProgram();
    gl._attachShader(p, vs);
    gl._attachShader(p, fs);
    gl._linkProgram(p);

    test("the program compiles and links; its parameters", function () {
        assertEq(gl._getShaderParameter(vs, COMPILE_STATUS), 1, gl._getShaderInfoLog(vs));
        assertEq(gl._getShaderParameter(fs, COMPILE_STATUS), 1, gl._getShaderInfoLog(fs));
        assertEq(gl._getProgramParameter(p, LINK_STATUS), 1, gl._getProgramInfoLog(p));
        assertEq(gl._getShaderParameter(fs, SHADER_TYPE), FRAGMENT_SHADER);
        assertEq(gl._getProgramParameter(p, ATTACHED_SHADERS), 2);
        assertEq(gl._getAttachedShaders(p).sort().join(), [vs, fs].sort().join());
        assertEq(JSON.stringify(gl._getAttachedShaders(987654)), "[]", "not a program");
        assertEq(gl.getError(), INVALID_VALUE);
    });

    test("info logs and sources", function () {
        assertEq(gl._getProgramInfoLog(p), "");
        assertEq(gl._getShaderSource(vs), VERTEX);
        assertEq(gl._getShaderSource(fs), FRAGMENT);
        var bare = gl._createShader(VERTEX_SHADER);
        assertEq(gl._getShaderSource(bare), "", "no source");
        assertEq(gl._getShaderInfoLog(bare), "", "never compiled");
        gl._shaderSource(bare, "// caf\u00e9 \u2014 kept as written\n");
        assertEq(gl._getShaderSource(bare), "// caf\u00e9 \u2014 kept as written\n");
        var broken = shader(FRAGMENT_SHADER, "#version 100\nvoid main() { this is no GLSL }\n");
        assertEq(gl._getShaderParameter(broken, COMPILE_STATUS), 0);
        assert(gl._getShaderInfoLog(broken).length > 0, "a failing shader says why");
        [bare, broken].forEach(function (s) { gl._deleteShader(s); });
        assertEq(gl.getError(), 0);
    });

    test("active attributes and uniforms, and an index past the end", function () {
        function all(count, get) {
            var found = {};
            for (var i = 0; i < count; i++) {
                var info = get(p, i);
                found[info.name] = info.size + "," + info.type;
            }
            return found;
        }
        var attributes = all(gl._getProgramParameter(p, ACTIVE_ATTRIBUTES), gl._getActiveAttrib);
        assertEq(attributes.a_position, "1," + FLOAT_VEC4);
        assertEq(attributes.a_weight, "1," + FLOAT);
        assertEq(Object.keys(attributes).length, 2);
        var uniforms = all(gl._getProgramParameter(p, ACTIVE_UNIFORMS), gl._getActiveUniform);
        var expected = {u_matrix: FLOAT_MAT4, u_offset: FLOAT_VEC3, u_alpha: FLOAT, u_cell: INT_VEC2,
                        u_texture: SAMPLER_2D};
        expected[LONG_NAME] = FLOAT_VEC4;
        Object.keys(expected).forEach(function (name) { assertEq(uniforms[name], "1," + expected[name], name); });
        assertEq(Object.keys(uniforms).length, 6);

        var past = gl._getActiveAttrib(p, 2);
        assertEq(JSON.stringify(past), '{"size":-1,"type":-1,"name":""}');
        assertEq(gl.getError(), INVALID_VALUE);
        assertEq(JSON.stringify(gl._getActiveUniform(p, 6)), '{"size":-1,"type":-1,"name":""}');
        assertEq(gl.getError(), INVALID_VALUE);
        var d = Object.getOwnPropertyDescriptor(gl._getActiveUniform(p, 0), "name");
        assert(d.enumerable && !d.configurable, "enumerable and permanent");
    });

    test("_getUniform answers by the uniform's type", function () {
        function loc(name) { return gl._getUniformLocation(p, name); }
        gl._useProgram(p);
        gl.uniform1f(loc("u_alpha"), 0.5);
        gl.uniform3f(loc("u_offset"), 1.5, -2, 3);
        gl.uniform2i(loc("u_cell"), 3, -4);
        var m = new Float32Array(16);
        for (var i = 0; i < 16; i++) m[i] = i + 0.5;
        gl.uniformMatrix4fv(loc("u_matrix"), 0, m);
        gl.uniform4f(loc(LONG_NAME), 0, 0.25, 0.5, 1);
        gl._useProgram(0);
        assertEq(values(gl._getUniform(p, loc("u_alpha"))), "[object Float32Array] 0.5");
        assertEq(values(gl._getUniform(p, loc("u_offset"))), "[object Float32Array] 1.5,-2,3");
        assertEq(values(gl._getUniform(p, loc("u_cell"))), "[object Int32Array] 3,-4");
        assertEq(values(gl._getUniform(p, loc("u_matrix"))), "[object Float32Array] " + Array.prototype.join.call(m));
        assertEq(values(gl._getUniform(p, loc(LONG_NAME))), "[object Float32Array] 0,0.25,0.5,1");
        [loc("u_texture"), -1, 4096].forEach(function (at) {
            assertThrows(function () { gl._getUniform(p, at); }, "JSB_glGetUniformfv: Uniform Type not supported",
                         "location " + at);
        });
        assertEq(gl.getError(), 0);
    });

    test("getTexParameter gives one number, also of a parameter GL answers with four", function () {
        var t = gl._createTexture();
        gl.activeTexture(TEXTURE0 + 15);
        gl._bindTexture(TEXTURE_2D, t);
        gl.texParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, NEAREST);
        assertEq(gl.getTexParameter(TEXTURE_2D, TEXTURE_MIN_FILTER), NEAREST);
        assertEq(gl.getTexParameter(TEXTURE_2D, TEXTURE_BORDER_COLOR), 0);
        gl._deleteTexture(t);
        gl.activeTexture(TEXTURE0);
        assertEq(gl.getError(), 0);
    });

    test("one name made and deleted at a time, of each kind", function () {
        var kinds = [
            ["_createBuffer", "_deleteBuffer", function (n) { gl._bindBuffer(ARRAY_BUFFER, n); }, "isBuffer"],
            ["_createRenderbuffer", "_deleteRenderbuffer", function (n) { gl._bindRenderbuffer(RENDERBUFFER, n); },
             "isRenderbuffer"],
            ["_createTexture", "_deleteTexture", function (n) {
                gl.activeTexture(TEXTURE0 + 15);
                gl._bindTexture(TEXTURE_2D, n);
                gl.activeTexture(TEXTURE0);
            }, "isTexture"],
            ["_createFramebuffer", "_deleteFramebuffer", null, "isFramebuffer"],
        ];
        kinds.forEach(function (k) {
            var a = gl[k[0]](), b = gl[k[0]]();
            assert(typeof a === "number" && a > 0 && b > 0 && a !== b, k[0] + " gives a new name each time: " + a + ", " + b);
            if (k[2]) {
                k[2](a);
                assertEq(gl[k[3]](a), 1, k[3] + " once bound");
            }
            assertEq(gl[k[1]](a), undefined);
            gl[k[1]](b);
            assertEq(gl[k[3]](a), 0, k[1]);
            assertEq(gl.getError(), 0, k[0]);
        });
    });

    test("the driver's extensions, one name each", function () {
        var names = gl.getSupportedExtensions();
        assert(Array.isArray(names) && names.length > 0, "names");
        assert(names.every(function (n) { return typeof n === "string" && n.length > 0 && !/[ ,]/.test(n); }),
               "no empty name and no separator: " + JSON.stringify(names.slice(-3)));
        assert(names.indexOf("GL_ARB_shader_objects") >= 0 || names.indexOf("GL_ARB_ES2_compatibility") >= 0,
               "a name every driver here has");
    });

    test("what they refuse, and with which message", function () {
        var cases = [
            [function () { gl.getSupportedExtensions(1); }, "Invalid number of arguments"],
            [function () { gl._createTexture(1); }, "Invalid number of arguments"],
            [function () { gl._createBuffer(undefined); }, "Invalid number of arguments"],
            [function () { gl._deleteFramebuffer(); }, "Invalid number of arguments"],
            [function () { gl._deleteRenderbuffer(1, 2); }, "Invalid number of arguments"],
            [function () { gl._getActiveAttrib(p); }, "Invalid number of arguments"],
            [function () { gl._getActiveUniform(p, 0, 0); }, "Invalid number of arguments"],
            [function () { gl._getAttachedShaders(); }, "Invalid number of arguments"],
            [function () { gl._getProgramInfoLog(p, 1); }, "Invalid number of arguments"],
            [function () { gl._getShaderSource(); }, "Invalid number of arguments"],
            [function () { gl._getProgramParameter(p); }, "Invalid number of arguments"],
            [function () { gl._shaderSource(vs); }, "Invalid number of arguments"],
            [function () { gl.getTexParameter(TEXTURE_2D, TEXTURE_MIN_FILTER, 0); },
             "JSB_glGetTexParameterfv: Invalid number of arguments"],
            [function () { gl._getUniform(p); }, "JSB_glGetUniformfv: Invalid number of arguments"],
            [function () { gl._deleteTexture(NaN); }, "Error processing arguments"],
            [function () { gl._getShaderInfoLog("vs"); }, "Error processing arguments"],
            [function () { gl._getActiveUniform(p, undefined); }, "Error processing arguments"],
            [function () { gl._shaderSource({}, "void main() {}"); }, "Error processing arguments"],
            [function () { gl._shaderSource(vs, Symbol("s")); }, "can't convert symbol to string"],
            [function () { gl.getTexParameter("texture", TEXTURE_MIN_FILTER); },
             "JSB_glGetTexParameterfv: Error processing arguments"],
            [function () { gl._getUniform(p, {}); }, "JSB_glGetUniformfv: Error processing arguments"],
        ];
        cases.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
        assertEq(gl._getShaderSource(vs), VERTEX, "a refused _shaderSource changes nothing");
        assertEq(gl.getError(), 0, "no refused call reached GL");
    });

    gl._deleteProgram(p);
    gl._deleteShader(vs);
    gl._deleteShader(fs);
    done();
}
