// The gl functions of a headless host: their registration, and calls that
// count and convert as usual but make no GL call (GLEW's entry points are
// null here: one would crash the test) and give undefined or 0.
#include <string>
#include <vector>

#include "bridge/type_registry.h"
#include "game_fixture.h"
#include "opengl/gl_node.h"

namespace {

// One row drives both table tests: the name and length are compared with the registered function,
// and the args are run to check the result. The row for clear, for example, becomes the script
// call gl.clear(0x4000), which must give undefined.
struct Function {
    const char* name;
    // Compared with the script function's length property, which is not always the number of
    // arguments accepted: _deleteBuffer declares 2 but is called with 1, and bufferSubData
    // declares 4 but is called with 3. It cannot be worked out from args.
    unsigned length;    // declared
    // Script source pasted between the parentheses of the call, so strings carry their own quotes
    // and an empty text makes a call with no arguments.
    const char* args;   // arguments it accepts
    // The text of JSON.stringify on the result. An undefined result stays the bare word undefined,
    // an empty string is two quote characters, and a typed array with no elements comes out as {}.
    const char* result;  // without GL, as JSON
};

// The functions, in the order they are defined.
const Function kFunctions[] = {
    {"getSupportedExtensions", 0, "", "[]"},
    {"activeTexture", 1, "0x84C0", "undefined"},
    {"_attachShader", 2, "1, 2", "undefined"},
    {"_bindAttribLocation", 3, "1, 0, 'a_position'", "undefined"},
    {"_bindBuffer", 2, "0x8892, 1", "undefined"},
    {"_bindFramebuffer", 2, "0x8D40, 0", "undefined"},
    {"_bindRenderbuffer", 2, "0x8D41, 0", "undefined"},
    {"_bindTexture", 2, "0x0DE1, 0", "undefined"},
    {"blendColor", 4, "0, 0, 0, 1", "undefined"},
    {"blendEquation", 1, "0x8006", "undefined"},
    {"blendEquationSeparate", 2, "0x8006, 0x8006", "undefined"},
    {"blendFunc", 2, "1, 0", "undefined"},
    {"blendFuncSeparate", 4, "1, 0, 1, 0", "undefined"},
    {"bufferData", 4, "0x8892, new Float32Array(4), 0x88E4", "undefined"},
    {"bufferSubData", 4, "0x8892, 0, new Float32Array(4)", "undefined"},
    {"checkFramebufferStatus", 1, "0x8D40", "0"},
    {"clear", 1, "0x4000", "undefined"},
    {"clearColor", 4, "0, 0, 0, 1", "undefined"},
    {"clearDepthf", 1, "1", "undefined"},
    {"clearStencil", 1, "0", "undefined"},
    {"colorMask", 4, "1, 1, 1, 1", "undefined"},
    {"_compileShader", 1, "1", "undefined"},
    {"compressedTexImage2D", 8, "0x0DE1, 0, 0x83F0, 4, 4, 0, 8, new Uint8Array(8)", "undefined"},
    {"compressedTexSubImage2D", 9, "0x0DE1, 0, 0, 0, 4, 4, 0x83F0, 8, new Uint8Array(8)", "undefined"},
    {"copyTexImage2D", 8, "0x0DE1, 0, 0x1908, 0, 0, 4, 4, 0", "undefined"},
    {"copyTexSubImage2D", 8, "0x0DE1, 0, 0, 0, 0, 0, 4, 4", "undefined"},
    {"_createProgram", 0, "", "0"},
    {"_createShader", 1, "0x8B31", "0"},
    {"cullFace", 1, "0x0405", "undefined"},
    {"_deleteBuffer", 2, "1", "undefined"},
    {"_deleteFramebuffer", 2, "1", "undefined"},
    {"_deleteProgram", 1, "1", "undefined"},
    {"_deleteRenderbuffer", 2, "1", "undefined"},
    {"_deleteShader", 1, "1", "undefined"},
    {"_deleteTexture", 2, "1", "undefined"},
    {"depthFunc", 1, "0x0201", "undefined"},
    {"depthMask", 1, "1", "undefined"},
    {"depthRangef", 2, "0, 1", "undefined"},
    {"detachShader", 2, "1, 2", "undefined"},
    {"disable", 1, "0x0B71", "undefined"},
    {"disableVertexAttribArray", 1, "0", "undefined"},
    {"drawArrays", 3, "4, 0, 3", "undefined"},
    {"drawElements", 4, "4, 3, 0x1403, new Uint16Array(3)", "undefined"},
    {"enable", 1, "0x0B71", "undefined"},
    {"enableVertexAttribArray", 1, "0", "undefined"},
    {"finish", 0, "", "undefined"},
    {"flush", 0, "", "undefined"},
    {"framebufferRenderbuffer", 4, "0x8D40, 0x8CE0, 0x8D41, 0", "undefined"},
    {"framebufferTexture2D", 5, "0x8D40, 0x8CE0, 0x0DE1, 0, 0", "undefined"},
    {"frontFace", 1, "0x0901", "undefined"},
    {"_createBuffer", 2, "", "0"},
    {"_createFramebuffer", 2, "", "0"},
    {"_createRenderbuffer", 2, "", "0"},
    {"_createTexture", 2, "", "0"},
    {"generateMipmap", 1, "0x0DE1", "undefined"},
    {"_getActiveAttrib", 7, "1, 0", R"({"size":-1,"type":-1,"name":""})"},
    {"_getActiveUniform", 7, "1, 0", R"({"size":-1,"type":-1,"name":""})"},
    {"_getAttachedShaders", 4, "1", "[]"},
    {"_getAttribLocation", 2, "1, 'a_position'", "0"},
    {"getError", 0, "", "0"},
    {"_getProgramInfoLog", 4, "1", R"("")"},
    {"_getProgramParameter", 3, "1, 0x8B82", "0"},
    {"_getShaderInfoLog", 4, "1", R"("")"},
    {"_getShaderSource", 4, "1", R"("")"},
    {"_getShaderParameter", 3, "1, 0x8B81", "0"},
    {"getTexParameter", 3, "0x0DE1, 0x2801", "0"},
    {"_getUniformLocation", 2, "1, 'u_colour'", "0"},
    {"_getUniform", 3, "1, 0", "{}"},
    {"hint", 2, "0x8192, 0x1100", "undefined"},
    {"isBuffer", 1, "1", "0"},
    {"isEnabled", 1, "0x0B71", "0"},
    {"isFramebuffer", 1, "1", "0"},
    {"isProgram", 1, "1", "0"},
    {"isRenderbuffer", 1, "1", "0"},
    {"isShader", 1, "1", "0"},
    {"isTexture", 1, "1", "0"},
    {"lineWidth", 1, "1", "undefined"},
    {"_linkProgram", 1, "1", "undefined"},
    {"pixelStorei", 2, "0x0D05, 4", "undefined"},
    {"polygonOffset", 2, "1, 1", "undefined"},
    {"readPixels", 7, "0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4)", "undefined"},
    {"releaseShaderCompiler", 0, "", "undefined"},
    {"renderbufferStorage", 4, "0x8D41, 0x8058, 4, 4", "undefined"},
    {"sampleCoverage", 2, "1, 0", "undefined"},
    {"scissor", 4, "0, 0, 4, 4", "undefined"},
    {"_shaderSource", 4, "1, 'void main() {}'", "undefined"},
    {"stencilFunc", 3, "0x0207, 0, 255", "undefined"},
    {"stencilFuncSeparate", 4, "0x0408, 0x0207, 0, 255", "undefined"},
    {"stencilMask", 1, "255", "undefined"},
    {"stencilMaskSeparate", 2, "0x0408, 255", "undefined"},
    {"stencilOp", 3, "0x1E00, 0x1E00, 0x1E00", "undefined"},
    {"stencilOpSeparate", 4, "0x0408, 0x1E00, 0x1E00, 0x1E00", "undefined"},
    {"_texImage2D", 9, "0x0DE1, 0, 0x1908, 1, 1, 0, 0x1908, 0x1401, new Uint8Array(4)", "undefined"},
    {"texParameterf", 3, "0x0DE1, 0x2801, 0x2601", "undefined"},
    {"texParameteri", 3, "0x0DE1, 0x2801, 0x2601", "undefined"},
    {"_texSubImage2D", 9, "0x0DE1, 0, 0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4)", "undefined"},
    {"uniform1f", 2, "0, 1", "undefined"},
    {"uniform1fv", 3, "0, 1, new Float32Array(1)", "undefined"},
    {"uniform1i", 2, "0, 1", "undefined"},
    {"uniform1iv", 3, "0, 1, new Int32Array(1)", "undefined"},
    {"uniform2f", 3, "0, 1, 2", "undefined"},
    {"uniform2fv", 3, "0, 1, new Float32Array(2)", "undefined"},
    {"uniform2i", 3, "0, 1, 2", "undefined"},
    {"uniform2iv", 3, "0, 1, [1, 2]", "undefined"},
    {"uniform3f", 4, "0, 1, 2, 3", "undefined"},
    {"uniform3fv", 3, "0, 1, [1, 2, 3]", "undefined"},
    {"uniform3i", 4, "0, 1, 2, 3", "undefined"},
    {"uniform3iv", 3, "0, 1, new Int32Array(3)", "undefined"},
    {"uniform4f", 5, "0, 1, 2, 3, 4", "undefined"},
    {"uniform4fv", 3, "0, 1, new Float32Array(4)", "undefined"},
    {"uniform4i", 5, "0, 1, 2, 3, 4", "undefined"},
    {"uniform4iv", 3, "0, 1, new Int32Array(4)", "undefined"},
    {"uniformMatrix2fv", 4, "0, 0, new Float32Array(4)", "undefined"},
    {"uniformMatrix3fv", 4, "0, 0, new Float32Array(9)", "undefined"},
    {"uniformMatrix4fv", 4, "0, 0, new Float32Array(16)", "undefined"},
    {"_useProgram", 1, "0", "undefined"},
    {"_validateProgram", 1, "1", "undefined"},
    {"vertexAttrib1f", 2, "0, 1", "undefined"},
    {"vertexAttrib1fv", 2, "0, new Float32Array(1)", "undefined"},
    {"vertexAttrib2f", 3, "0, 1, 2", "undefined"},
    {"vertexAttrib2fv", 2, "0, new Float32Array(2)", "undefined"},
    {"vertexAttrib3f", 4, "0, 1, 2, 3", "undefined"},
    {"vertexAttrib3fv", 2, "0, new Float32Array(3)", "undefined"},
    {"vertexAttrib4f", 5, "0, 1, 2, 3, 4", "undefined"},
    {"vertexAttrib4fv", 2, "0, new Float32Array(4)", "undefined"},
    {"vertexAttribPointer", 6, "0, 2, 0x1406, 0, 0, 0", "undefined"},
    {"viewport", 4, "0, 0, 4, 4", "undefined"},
};

// Matched letter for letter, line end included, so a change to the host's wording has to be made
// here as well.
constexpr char kNoContext[] =
    "gl: no GL context (the host is headless): gl functions make no GL call and give undefined or 0\n";

// The type of a result given as JSON.
std::string typeOf(const char* json) {
    // The first character is enough for the kinds of result in the table. A row giving true or
    // null would fall through to "number", so a new kind of result needs its own case here.
    switch (json[0]) {
        case 'u': return "undefined";
        case '"': return "string";
        // typeof gives "object" for arrays and typed arrays too, which covers the [] of
        // getSupportedExtensions and the {} of _getUniform.
        case '[': case '{': return "object";
        default: return "number";
    }
}

TEST_F(HostTest, GlIsMadeAfreshWithItsFunctionsInOrder) {
    // Written before launch(), so that a gl with a mark can already exist when the functions are
    // defined. The mark must be gone afterwards: gl is then a new object, not the script's own
    // with functions added to it.
    game.write("script/jsb_prepare.js", "var gl = {mark: 1};");
    launch();
    EXPECT_EQ(eval("gl.mark"), "undefined");
    std::string names, lengths;
    // Builds the same text as a script's join(): a comma goes before each entry but the first, so
    // lengths starts 0,1,2,3.
    for (const Function& f : kFunctions) {
        names += (names.empty() ? "" : ",") + std::string(f.name);
        lengths += (lengths.empty() ? "" : ",") + std::to_string(f.length);
    }
    // Object.keys lists names like these in the order they were defined, so one comparison catches
    // a missing, extra or misplaced function.
    EXPECT_EQ(eval("Object.keys(gl).join()"), names);
    EXPECT_EQ(eval("Object.keys(gl).map(function (k) { return gl[k].length; }).join()"), lengths);
    // Scripts can list the functions but cannot replace or delete them, and each function's own
    // name equals the key it is stored under.
    EXPECT_EQ(eval("Object.keys(gl).every(function (k) {"
                   "  var d = Object.getOwnPropertyDescriptor(gl, k);"
                   "  return d.enumerable && !d.writable && !d.configurable && gl[k].name === k; })"),
              "true");
    // Object.keys leaves out properties that are not enumerable, while getOwnPropertyNames
    // includes them. An equal count therefore shows that gl has no hidden extras.
    EXPECT_EQ(eval("Object.getOwnPropertyNames(gl).length"), std::to_string(std::size(kFunctions)));
    EXPECT_EQ(eval("typeof cc"), "object");
}

// Every function counts and converts, makes no GL call and gives its
// neutral value; the first call of a runtime says why, once.
TEST_F(HostTest, WithoutGLEveryFunctionGivesItsNeutralValue) {
    launch();
    // The second round runs the same calls in a new runtime. If the log line were remembered for
    // the whole process, that round would find it 0 times instead of once.
    for (int runtime = 0; runtime < 2; ++runtime) {
        if (runtime == 1) {
            // The old runtime is shut down first, then registration is set up again, and only then
            // does the app launch. The assertion ends the test if that fails, since the calls
            // below need a running runtime.
            host()->shutdownRuntime();
            host()->initRegistration();
            ASSERT_TRUE(app->launch());
        }
        // Capture starts after the launch, so the text searched below comes from the calls alone.
        // The checks inside the loop are EXPECT, not ASSERT: a failure does not leave the test
        // with the capture still open.
        testing::internal::CaptureStdout();
        for (const Function& f : kFunctions) {
            std::string call = std::string("gl.") + f.name + "(" + f.args + ")";
            // Each function is called twice, once here and once under typeof. JSON alone is not
            // enough: JSON.stringify gives undefined for a function as well as for undefined
            // itself.
            EXPECT_EQ(eval("JSON.stringify(" + call + ")"), f.result) << call;
            EXPECT_EQ(eval("typeof " + call), typeOf(f.result)) << call;
        }
        // An empty typed array and a plain empty object both print as {} and both have typeof
        // "object", so only the class tag tells them apart.
        EXPECT_EQ(eval("Object.prototype.toString.call(gl._getUniform(1, 0))"), "[object Float32Array]");
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(occurrences(logged, kNoContext), 1) << "runtime " << runtime << ":\n" << logged;
        EXPECT_EQ(logged.find("u_colour"), std::string::npos) << "no name is looked up, none printed";
    }
}

// Being headless does not excuse a bad call: argument counts and conversions are still checked.
// The last argument of expectFailure is the native's name, which can differ from the script's, as
// with _createTexture and JSB_glGenTextures.
TEST_F(HostTest, WithoutGLTheFailuresStay) {
    launch();
    eval("gl.flush()");  // the one log line of the runtime
    expectFailure("gl.flush(1)", "Invalid number of arguments", "JSB_glFlush");
    // The count of 4 is right here; it is the NaN that does not convert, hence the other message.
    expectFailure("gl.clearColor(0, 0, NaN, 1)", "Error processing arguments", "JSB_glClearColor");
    // Four arguments are refused although the declared length is 4: the call accepted in the table
    // passes three.
    expectFailure("gl.uniformMatrix2fv(0, 0, new Float32Array(4), 1)", "Invalid number of arguments",
                  "JSB_glUniformMatrix2fv");
    // The hand-written ones, in their own words where they have them.
    expectFailure("gl._createTexture(1)", "Invalid number of arguments", "JSB_glGenTextures");
    expectFailure("gl._getActiveUniform(1, NaN)", "Error processing arguments", "JSB_glGetActiveUniform");
    // Here the raised message itself starts with the native's name, unlike the general wording
    // above.
    expectFailure("gl.getTexParameter(1)", "JSB_glGetTexParameterfv: Invalid number of arguments",
                  "JSB_glGetTexParameterfv");
    expectFailure("gl._getUniform(1, 'x')", "JSB_glGetUniformfv: Error processing arguments", "JSB_glGetUniformfv");
    // A reader's own message is the one raised, after both natives' lines.
    const struct {
        const char* call;
        const char* message;
        const char* native;
    } readers[] = {
        {"gl.bufferData(0x8892, [1], 0x88E4)", "Not an ArrayBufferView object", "JSB_glBufferData"},
        {"gl.uniform1iv(0, 1, new Float32Array(1))", "TypedArray type different than expected type", "JSB_glUniform1iv"},
    };
    for (const auto& r : readers) {
        testing::internal::CaptureStdout();
        // eval gives a thrown error back as text, so the first row expects <exception: Error: Not
        // an ArrayBufferView object>.
        EXPECT_EQ(eval(r.call), std::string("<exception: Error: ") + r.message + ">");
        std::string logged = testing::internal::GetCapturedStdout();
        // The line ends on both sides make this match a whole line of its own, with some output
        // before it.
        std::size_t reader = logged.find(std::string("\n") + r.message + "\n");
        std::size_t native = logged.find(std::string("Function: ") + r.native + "\nError processing arguments\n");
        EXPECT_NE(reader, std::string::npos) << logged;
        EXPECT_NE(native, std::string::npos) << logged;
        // A text that is not found gives npos, the largest value, so a missing native line would
        // pass this comparison. The two checks before it are what rule that out.
        EXPECT_LT(reader, native) << logged;
    }
}

}  // namespace

namespace {

// cc.GLNode's class: a node class of its own in the type registry, whose
// constructor takes no arguments and says so without log lines.
TEST_F(HostTest, GLNodeIsANodeClassOfItsOwn) {
    launch();
    const JSTypeRecord* record = JSTypeRegistry::find(typeid(cocos2d::GLNode));
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->parent, JSTypeRegistry::find(typeid(cocos2d::Node)));
    EXPECT_EQ(std::string(record->jsClass->name), "GLNode");
    // The script side must show the same parent as the registry: methods of cc.Node are reached
    // through the prototype chain.
    EXPECT_EQ(eval("Object.getPrototypeOf(cc.GLNode.prototype) === cc.Node.prototype"), "true");
    // Two different counts show that the number in the message is the one actually passed.
    expectFailure("new cc.GLNode(1)", "wrong number of arguments: 1, was expecting 0", nullptr);
    expectFailure("new cc.GLNode(1, 2, 3)", "wrong number of arguments: 3, was expecting 0", nullptr);
    // What scripts get for a native GLNode is of that class.
    JS::RootedValue made(cx());
    ASSERT_TRUE(evalValue("cc.GLNode.create()", &made));
    // toObject() may only be used on a value that holds an object, so this has to stop the test
    // first.
    ASSERT_TRUE(made.isObject());
    JSProxyRecord* proxy = findProxyByJSObject(&made.toObject());
    ASSERT_NE(proxy, nullptr);
    // Comparing record pointers asks for exactly this class: a node wrapped as its parent cc.Node
    // would have another record and fail.
    EXPECT_EQ(proxy->type(), record);
}

}  // namespace
