// cc.GLProgram, cc.ShaderCache and cc.GLProgramState on the window's GL
// context: compiling and linking, which overload a uniform setter takes,
// callbacks, messages, and how long programs live.
// expect-stderr: thrown by a uniform callback

var VERTEX = [
    "attribute vec4 a_position;",
    "attribute vec2 a_texCoord;",
    "uniform float u_float;",
    "uniform int u_int;",
    "uniform vec2 u_vec2;",
    "uniform vec3 u_vec3;",
    "uniform vec4 u_vec4;",
    "uniform mat4 u_mat4;",
    "uniform vec2 u_vec2s[3];",
    "uniform vec3 u_vec3s[2];",
    "uniform float u_floats[2];",
    "varying vec2 v_texCoord;",
    "void main() {",
    "    float s = u_float + float(u_int) + u_vec2.x + u_vec3.x + u_vec4.x + u_mat4[0].x",
    "            + u_vec2s[2].x + u_vec3s[1].x + u_floats[1];",
    "    gl_Position = CC_MVPMatrix * a_position + vec4(s);",
    "    v_texCoord = a_texCoord;",
    "}"].join("\n");
var FRAGMENT = [
    "varying vec2 v_texCoord;",
    "uniform sampler2D u_texture;",
    "void main() {",
    "    gl_FragColor = texture2D(u_texture, v_texCoord);",
    "}"].join("\n");
// Only two uniforms, both vec4: they take locations 0 and 1.
var TWO_VEC4 = "uniform vec4 u_first;\nuniform vec4 u_second;\nvoid main() { gl_FragColor = u_first + u_second; }";
var TINY_VERTEX = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }";

var NAMES = ["u_float", "u_int", "u_vec2", "u_vec3", "u_vec4", "u_mat4", "u_vec2s", "u_vec3s", "u_floats", "u_texture"];
var IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var V4 = {x: 1, y: 2, z: 3, w: 4};

function linked(vertex, fragment) {
    var p = new cc.GLProgram();
    assertEq(p.initWithString(vertex, fragment), true, "compiles: " + p.getVertexShaderLog() + p.getFragmentShaderLog());
    assertEq(p.link(), true, "links");
    p.updateUniforms();
    p.retain();
    return p;
}

var program = linked(VERTEX, FRAGMENT);
// Lives until the frame ends (scripts cannot retain a program state).
var state = cc.GLProgramState.create(program);
var L = {};
NAMES.forEach(function (n) { L[n] = program.getUniformLocation(n); });

// The uniforms a call gave a value: every uniform first gets a callback, and
// the one whose callback no longer runs on apply is the one the call set.
function reached(target, names, call) {
    var fired = {};
    names.forEach(function (n) { target.setUniformCallback(n, function () { fired[n] = true; }); });
    call();
    target.apply(IDENTITY);
    return names.filter(function (n) { return !fired[n]; }).join();
}

test("a program compiles, links and reports GL's own locations", function () {
    assert(program.getProgram() > 0, "a GL name");
    assertEq(typeof program.getProgram(), "number");
    NAMES.forEach(function (n) {
        assert(L[n] >= 0, n + " has a location");
        assertEq(program.getUniformLocationForName(n), L[n], n);
    });
    assertEq(program.getUniformLocation("u_nope"), -1);
    assertEq(program.getAttribLocation("a_position"), 0, "bound before linking");
    var u = program.getUniform("u_vec2s");
    assertEq([u.name, u.location, u.size].join(), ["u_vec2s", L.u_vec2s, 3].join());
    assertEq(program.getUniform("u_nope"), null);
    assertEq(program.getVertexAttrib("a_position"), null, "an attribute the program has: still null");
    assertEq(state.getUniformCount(), NAMES.length);
    assertEq(state.getVertexAttribCount(), 2);
    assertEq(state.getGLProgram(), program);
    assertEq(cc.GLProgramState.getOrCreateWithGLProgram(program), cc.GLProgramState.getOrCreateWithGLProgram(program));
    assert(state.clone() instanceof cc.GLProgramState);
    var bad = new cc.GLProgram();
    assertEq(bad.initWithString("void main() { gl_Position = nonsense; }", FRAGMENT), false);
    assert(bad.getVertexShaderLog().length > 0, "the driver's log");
    var fromStatics = cc.GLProgram.createWithByteArrays(TINY_VERTEX, TWO_VEC4);
    assert(fromStatics instanceof cc.GLProgram && fromStatics.getProgram() > 0, "linked by the static");
    assertEq(cc.GLProgram.createWithByteArrays(TINY_VERTEX, "not glsl"), null);
});

test("functions, their lengths and attributes", function () {
    // [holder, name, length, writable, enumerable]; none is configurable.
    var rows = [
        [cc.GLProgram, "create", 1, false, false],
        [cc.GLProgram, "createWithString", 1, false, false],
        [cc, "glEnableVertexAttribs", 1, false, false],
        [cc.GLProgram.prototype, "setUniformLocationF32", 1, true, true],
        [cc.GLProgram.prototype, "getProgram", 1, true, true],
        [cc.GLProgram.prototype, "setUniformLocationWithMatrixfvUnion", 4, true, true],
        [cc.GLProgram.prototype, "retain", 0, true, true],
        [cc.GLProgramState.prototype, "setVertexAttribPointer", 6, true, true],
        [cc.GLProgramState.prototype, "setUniformVec4", 2, true, true],
        [cc.GLProgram.prototype, "initWithString", 2, true, true],
        [cc.GLProgram.prototype, "setUniformsForBuiltins", 0, true, true],
        [cc.GLProgram.prototype, "ctor", 0, true, true],
        [cc.GLProgram, "createWithFilenames", 2, true, true],
        [cc.ShaderCache, "getInstance", 0, true, true],
        [cc.GLProgramState.prototype, "applyAttributes", 0, true, true],
        [cc.GLProgramState.prototype, "setUniformVec2v", 3, true, true],
        [cc.GLProgramState.prototype, "setUniformTexture", 2, true, true],
        [cc.GLProgramState, "getOrCreateWithShaders", 3, true, true],
    ];
    rows.forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(r[0], r[1]);
        assert(d, r[1] + " is defined");
        assertEq([typeof d.value, d.value.length, d.writable, d.enumerable, d.configurable].join(),
                 ["function", r[2], r[3], r[4], false].join(), r[1]);
    });
});

test("uniform setters take a location before a name", function () {
    var two = linked(TINY_VERTEX, TWO_VEC4);
    var twoState = cc.GLProgramState.create(two);
    var TWO = ["u_first", "u_second"];
    function at(location) {
        return TWO.filter(function (n) { return two.getUniformLocation(n) === location; }).join();
    }
    var texture = new cc.Texture2D();
    var cases = [
        ["float by location", function () { state.setUniformFloat(L.u_float, 1); }, "u_float"],
        ["float by numeric string", function () { state.setUniformFloat(String(L.u_float), 1); }, "u_float"],
        ["float by name", function () { state.setUniformFloat("u_float", "2.5"); }, "u_float"],
        ["float by another name", function () { state.setUniformFloat("u_nope", 1); }, ""],
        ["int by location", function () { state.setUniformInt(L.u_int, 2); }, "u_int"],
        ["int by name", function () { state.setUniformInt("u_int", 2); }, "u_int"],
        ["vec2 by numeric string", function () { state.setUniformVec2(String(L.u_vec2), {x: 1, y: 2}); }, "u_vec2"],
        ["vec3 by name", function () { state.setUniformVec3("u_vec3", {x: 1, y: 2, z: 3}); }, "u_vec3"],
        ["mat4 by location", function () { state.setUniformMat4(L.u_mat4, IDENTITY); }, "u_mat4"],
        ["vec2 array, count above its points", function () { state.setUniformVec2v(L.u_vec2s, 10, [{x: 1, y: 2}]); }, "u_vec2s"],
        ["vec3 array by name", function () { state.setUniformVec3v("u_vec3s", 2, [{x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6}]); }, "u_vec3s"],
        ["vec4 from a number: a name", function () { state.setUniformVec4(L.u_vec4, V4); }, ""],
        ["vec4 by name", function () { state.setUniformVec4("u_vec4", V4); }, "u_vec4"],
        ["texture name by name", function () { state.setUniformTexture("u_texture", 0); }, "u_texture"],
        ["texture name 0 from null", function () { state.setUniformTexture("u_texture", null); }, "u_texture"],
        ["texture object by name", function () { state.setUniformTexture("u_texture", texture); }, "u_texture"],
        ["texture from a number: a name", function () { state.setUniformTexture(L.u_texture, 0); }, ""],
        ["callback from a number: empty", function () { state.setUniformCallback(L.u_float, 5); }, "u_float"],
    ];
    cases.forEach(function (c) { assertEq(reached(state, NAMES, c[1]), c[2], c[0]); });
    // Location forms from values that are neither strings nor numbers.
    var onTwo = [
        ["vec4 from null: location 0", function () { twoState.setUniformVec4(null, V4); }, at(0)],
        ["vec4 from true: location 1", function () { twoState.setUniformVec4(true, V4); }, at(1)],
    ];
    onTwo.forEach(function (c) { assertEq(reached(twoState, TWO, c[1]), c[2], c[0]); });
    assert(at(0) && at(1) && at(0) !== at(1), "two locations");
    two.release();
});

test("a uniform callback runs on apply with the state as this", function () {
    var seen = [];
    state.setUniformCallback("u_float", function (p, u) {
        seen.push(this === state, p === program, u.name, u.location === L.u_float, arguments.length);
    });
    state.apply(IDENTITY);
    assertEq(seen.join(), "true,true,u_float,true,2");
    seen = [];
    state.setUniformCallback(L.u_float, function (p, u) { seen.push(u.name); });
    state.applyUniforms();
    assertEq(seen.join(), "u_float", "by location");
    state.setUniformFloat("u_float", 1);
});

test("a uniform callback that throws is reported and apply returns", function () {
    var calls = 0;
    state.setUniformCallback("u_int", function () { calls++; throw new Error("thrown by a uniform callback"); });
    assertEq(state.apply(IDENTITY), undefined);
    assertEq(calls, 1);
    state.setUniformInt("u_int", 0);
});

test("the vertex-attribute callback receives null", function () {
    var seen = [];
    state.setVertexAttribCallback("a_texCoord", function (attrib) { seen.push(arguments.length, attrib, this === state); });
    state.applyAttributes();
    state.applyAttributes(false);
    assertEq(seen.join(), "1,,true,1,,true");
    assertEq(seen[1], null);
    assertEq(state.getVertexAttribsFlags(), 1 << program.getAttribLocation("a_texCoord"));
    state.setVertexAttribPointer("a_position", 2, 0x1406, false, 8, 16);
    cc.glEnableVertexAttribs(state.getVertexAttribsFlags());
    cc.glEnableVertexAttribs(0);
});

test("messages", function () {
    var cases = [
        [function () { program.initWithString("a", "b", "c", "d"); }, "js_cocos2dx_GLProgram_initWithByteArrays : wrong number of arguments"],
        [function () { program.init("a"); }, "js_cocos2dx_GLProgram_initWithFilenames : wrong number of arguments"],
        [function () { program.link(1); }, "js_cocos2dx_GLProgram_link : wrong number of arguments: 1, was expecting 0"],
        [function () { program.setUniformLocationWith1f(L.u_float, NaN); }, "js_cocos2dx_GLProgram_setUniformLocationWith1f : Error processing arguments"],
        [function () { program.setUniformsForBuiltins("x"); }, "js_cocos2dx_GLProgram_setUniformsForBuiltins : wrong number of arguments"],
        [function () { cc.GLProgram.createWithFilenames("a"); }, "js_cocos2dx_GLProgram_createWithFilenames : wrong number of arguments"],
        [function () { cc.GLProgram.prototype.getProgram.call({}); }, "Invalid Native Object"],
        [function () { program.getProgram(1); }, "wrong number of arguments: 1, was expecting 0"],
        [function () { program.setUniformLocationWithMatrixfvUnion(0, [1, 2, 3], 1); }, "wrong number of arguments: 3, was expecting 4"],
        [function () { program.setUniformLocationWithMatrixfvUnion(L.u_mat4, [1, 2, 3], 1, 2); }, "Error processing arguments"],
        [function () { program.setUniformLocationWithMatrixfvUnion(L.u_mat4, IDENTITY, 2, 4); }, "Error processing arguments"],
        [function () { program.setUniformLocationF32("x", 1); }, "Error processing arguments"],
        [function () { cc.GLProgram.prototype.setUniformLocationF32.call({}, 0, 1); }, "Invalid Native Object"],
        [function () { cc.GLProgram.create("a.vsh"); }, "wrong number of arguments: 1, was expecting 2"],
        [function () { cc.GLProgram.createWithString("a", "b", "c"); }, "wrong number of arguments: 3, was expecting 2"],
        [function () { cc.glEnableVertexAttribs(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { cc.glEnableVertexAttribs("x"); }, "Error processing arguments"],
        [function () { cc.ShaderCache.getInstance().addProgram({}, "key"); }, "Invalid Native Object"],
        [function () { new cc.GLProgramState(); }, "Constructor for the requested class is not available, please refer to the API reference."],
        [function () { cc.GLProgramState.create(); }, "js_cocos2dx_GLProgramState_create : wrong number of arguments"],
        [function () { cc.GLProgramState.create(undefined); }, "js_cocos2dx_GLProgramState_create : Error processing arguments"],
        [function () { cc.GLProgramState.create({}); }, "Invalid Native Object"],
        [function () { state.setUniformInt(1, 2, 3); }, "js_cocos2dx_GLProgramState_setUniformInt : wrong number of arguments"],
        [function () { state.setUniformFloat("u_float", NaN); }, "js_cocos2dx_GLProgramState_setUniformFloat : wrong number of arguments"],
        [function () { state.applyAttributes(true, 2); }, "js_cocos2dx_GLProgramState_applyAttributes : wrong number of arguments: 2, was expecting 0"],
        [function () { state.setUniformTexture("u_texture", {}); }, "Invalid Native Object"],
        [function () { state.setUniformVec3v("u_vec3s", 1, null); }, "js_cocos2dx_GLProgramState_setUniformVec3v : wrong number of arguments"],
        [function () { state.setUniformVec2v("u_vec2s", 1, [{x: 1}]); }, "js_cocos2dx_GLProgramState_setUniformVec2v : wrong number of arguments"],
        [function () { state.setVertexAttribCallback("a_position"); }, "js_cocos2dx_GLProgramState_setVertexAttribCallback : wrong number of arguments: 1, was expecting 2"],
        [function () { state.setVertexAttribCallback({}, function () {}); }, "js_cocos2dx_GLProgramState_setVertexAttribCallback : Error processing arguments"],
        [function () { state.setVertexAttribPointer("a_position", 2, 0x1406, false, 8); }, "js_cocos2dx_GLProgramState_setVertexAttribPointer : wrong number of arguments: 5, was expecting 6"],
        [function () { state.setVertexAttribPointer("a_position", "x", 0x1406, false, 8, 0); }, "js_cocos2dx_GLProgramState_setVertexAttribPointer : Error processing arguments"],
        [function () { state.setUniformVec4("u_vec4"); }, "js_cocos2dx_GLProgramState_setUniformVec4 : wrong number of arguments: 1, was expecting 2"],
        [function () { state.setUniformVec4("u_vec4", {x: 1}); }, "js_cocos2dx_GLProgramState_setUniformVec4 : wrong number of arguments: 2, was expecting 2"],
        [function () { cc.GLProgramState.prototype.setUniformVec4.call({}, "u_vec4", V4); }, "js_cocos2dx_GLProgramState_setUniformVec4 : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
    // No script form exists for the float array: every call fails.
    [[L.u_floats, 2, [1, 2]], ["u_floats", 0, null], ["u_floats", 1, 5]].forEach(function (args) {
        assertThrows(function () { state.setUniformFloatv.apply(state, args); },
                     "js_cocos2dx_GLProgramState_setUniformFloatv : wrong number of arguments");
    });
});

test("calls that convert", function () {
    program.setUniformLocationWith1f(L.u_float, "0.5");
    program.setUniformLocationI32(L.u_int, "3");
    assertEq(program.setUniformLocationF32(L.u_float), undefined, "one argument: nothing to set");
    program.setUniformLocationF32(L.u_vec2, 1, 2);
    program.setUniformLocationWithMatrixfvUnion(L.u_mat4, IDENTITY, 1, 4);
    program.setUniformLocationWithMatrixfvUnion(L.u_mat4, [], 1, 5);
    program.setUniformsForBuiltins();
    program.setUniformsForBuiltins(IDENTITY);
    assertEq(program.initWithString(TINY_VERTEX, 5), false, "a number is the source's text");
    program.reset();
    assertEq(program.getProgram(), 0);
    assertEq(program.init("shaders/tiny.vsh", "shaders/tiny.fsh"), true);
    assertEq(program.link(), true);
    assert(program.getUniformLocation("u_color") >= 0);
    assert(cc.GLProgram.createWithFilenames("shaders/tiny.vsh", "shaders/tiny.fsh") instanceof cc.GLProgram);
    assert(cc.GLProgramState.getOrCreateWithShaders("shaders/tiny.vsh", "shaders/tiny.fsh", "") instanceof cc.GLProgramState);
});

test("the shader cache", function () {
    var shared = cc.ShaderCache.getInstance();
    assert(shared === cc.ShaderCache.getInstance(), "one JS object");
    var own = new cc.ShaderCache();
    assert(own !== shared && own instanceof cc.ShaderCache);
    var colour = shared.getProgram("ShaderPositionColor");
    assert(colour instanceof cc.GLProgram && colour.getProgram() > 0, "the default programs");
    assertEq(own.getProgram("ShaderPositionColor"), null, "a new cache starts empty");
    assert(cc.GLProgramState.getOrCreateWithGLProgramName("ShaderPositionTexture") instanceof cc.GLProgramState);
    own.addProgram(colour, "mine");
    assertEq(own.getProgram("mine"), colour);
    own.addProgram(null, "mine");
    assertEq(own.getProgram("mine"), null);
    shared.reloadDefaultShaders();
    assertEq(shared.getProgram("ShaderPositionColor"), colour, "reloaded in place");
    shared.reloadDefaultGLProgramsRelativeToLights();
    shared.loadDefaultShaders();
    assert(shared.getProgram("ShaderPositionColor") !== colour, "loaded afresh");
});

test("scripts extend cc.GLProgram", function () {
    assertEq(cc.GLProgram.extend, cc.Class.extend);
    var Sub = cc.GLProgram.extend({ ctor: function () { this._super(); this.made = true; } });
    var a = new Sub(), b = new Sub();
    assert(a.made && a instanceof cc.GLProgram);
    assertEq(a.initWithString(TINY_VERTEX, TWO_VEC4), true);
    assertEq(a.link(), true);
    assertEq(b.getProgram(), 0, "a program of its own");
    assert(a.getProgram() > 0);
    assertEq(typeof cc.ShaderCache.extend, "undefined");
    assertEq(typeof cc.GLProgramState.extend, "undefined");
});

// Programs made by create go with the frame unless retained; those made by
// createWithString are the script's until it releases them.
var fromFiles = cc.GLProgram.create("shaders/tiny.vsh", "shaders/tiny.fsh");
var retained = cc.GLProgram.create("shaders/tiny.vsh", "shaders/tiny.fsh");
retained.retain();
var fromSource = cc.GLProgram.createWithString(TINY_VERTEX, TWO_VEC4);

test("made programs start unlinked", function () {
    assertEq(fromSource.getProgram() > 0, true, "compiled");
    assertEq(fromSource.getUniformLocation("u_first"), -1, "not linked yet");
    assertEq(fromSource.link(), true);
    assertEq(fromFiles.link(), true);
});

var scene = new cc.Scene();
scene.scheduleOnce(function () {
    test("create's programs end with their frame, createWithString's do not", function () {
        assertEq(__isObjectValid(fromFiles), false);
        assertThrows(function () { fromFiles.getProgram(); }, "Invalid Native Object");
        assertEq(__isObjectValid(retained), true);
        assertEq(__isObjectValid(fromSource), true);
        assert(fromSource.getProgram() > 0);
        retained.release();
        fromSource.release();
    });
    program.release();
    done();
}, 0);
cc.director.runWithScene(scene);
