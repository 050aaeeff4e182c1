// What a script's gl calls leave in GL, read back from GL itself: buffer
// uploads of exactly a view's bytes (also when a later argument's valueOf
// moves the array), uniforms, attributes, images under the unpack state, and
// a whole draw. The host's window gives the context.
#include <js/GCAPI.h>

#include <cstdint>
#include <vector>

#include "game_fixture.h"
#include "gl_fixture.h"

using namespace cocos2d;

namespace {

// Empties the nursery, then compacts the heap: every young object moves, and
// tenured ones may.
bool collectAndCompact(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_GC(cx);
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

class ScriptGLFunctionsGL : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        if (GL::contextId() == 0) GTEST_SKIP() << "no display: script gl function tests skipped";
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "collectAndCompact", collectAndCompact, 0, 0));
        glGenBuffers(1, &buffer);
        eval("var ARRAY_BUFFER = 0x8892, ELEMENT_ARRAY_BUFFER = 0x8893, STATIC_DRAW = 0x88E4, FLOAT = 0x1406;"
             "var buffer = " + std::to_string(buffer) + ";");
    }
    void TearDown() override {
        if (!IsSkipped()) {
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            glDeleteBuffers(1, &buffer);
            GL::invalidateStateCache();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        LaunchedHostTest::TearDown();
    }
    // The floats the buffer holds.
    std::vector<float> bufferFloats() {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        std::vector<float> floats(static_cast<std::size_t>(size) / sizeof(float));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data());
        return floats;
    }
    GLuint buffer = 0;
};

TEST_F(ScriptGLFunctionsGL, BufferDataUploadsExactlyTheViewedBytes) {
    eval("var ab = new ArrayBuffer(32), all = new Float32Array(ab);"
         "for (var i = 0; i < 8; ++i) all[i] = i + 0.5;"
         "gl._bindBuffer(ARRAY_BUFFER, buffer);");
    EXPECT_EQ(eval("gl.bufferData(ARRAY_BUFFER, new Float32Array(ab, 8, 3), STATIC_DRAW)"), "undefined");
    EXPECT_EQ(bufferFloats(), (std::vector<float>{2.5f, 3.5f, 4.5f}));
    // Any view: a DataView over the same bytes, and a part replaced.
    eval("gl.bufferData(ARRAY_BUFFER, new DataView(ab, 16, 16), STATIC_DRAW);"
         "gl.bufferSubData(ARRAY_BUFFER, 4, new Float32Array(ab, 0, 2));");
    EXPECT_EQ(bufferFloats(), (std::vector<float>{4.5f, 0.5f, 1.5f, 7.5f}));
}

// A small typed array keeps its bytes inside the object, which a collection
// moves; the data pointer is taken after the last argument is read.
TEST_F(ScriptGLFunctionsGL, BytesMovedByACollectionInValueOfAreTheOnesUploaded) {
    eval("gl._bindBuffer(ARRAY_BUFFER, buffer);"
         "function churn() { var a = []; for (var i = 0; i < 20000; ++i) a.push(new Float32Array([-1, -1, -1, -1]));"
         "                   return a.length; }"
         "var usage = {valueOf: function () { collectAndCompact(); churn(); collectAndCompact(); churn();"
         "                                     return STATIC_DRAW; }};");
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(eval("gl.bufferData(ARRAY_BUFFER, new Float32Array([1, 2, 3, 4]), usage)"), "undefined");
        EXPECT_EQ(bufferFloats(), (std::vector<float>{1, 2, 3, 4})) << "round " << round;
    }
}

TEST_F(ScriptGLFunctionsGL, UniformsReadBack) {
    eval("var p = new cc.GLProgram(); p.retain();"
         "p.initWithString('#version 100\\nattribute vec4 a_position;\\nvoid main() { gl_Position = a_position; }',"
         "  '#version 100\\nprecision mediump float;\\nuniform vec4 u_v[2];\\nuniform ivec3 u_i;\\n"
         "uniform mat3 u_m;\\nuniform float u_f;\\nuniform vec2 u_w;\\n"
         "void main() { gl_FragColor = u_v[1] + vec4(u_i, u_f) + u_m[2].xyzx + u_w.xyxy; }');"
         "p.link(); gl._useProgram(p.getProgram());"
         "function loc(n) { return gl._getUniformLocation(p.getProgram(), n); }");
    GLuint program = static_cast<GLuint>(std::stoul(eval("p.getProgram()")));
    eval("gl.uniform4fv(loc('u_v'), 2, new Float32Array([0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5]));"
         "gl.uniform3iv(loc('u_i'), 1, new Int32Array([1, -2, 3]));"
         "gl.uniformMatrix3fv(loc('u_m'), 0, new Float32Array([0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 0]));"
         "gl.uniform1f(loc('u_f'), '0.5');"
         "gl.uniform2fv(loc('u_w'), 1, [0.5, 1.5]);");
    EXPECT_EQ(readUniform(program, "u_v", 4, 2, false), firstFloats(8));
    EXPECT_EQ(readUniform(program, "u_i", 3, 1, true), (std::vector<float>{1, -2, 3}));
    EXPECT_EQ(readUniform(program, "u_m", 9, 1, false), firstFloats(9));
    EXPECT_EQ(readUniform(program, "u_f", 1, 1, false), firstFloats(1));
    EXPECT_EQ(readUniform(program, "u_w", 2, 1, false), firstFloats(2));
    // The count is the script's, not the array's length.
    eval("gl.uniform4fv(loc('u_v'), 1, new Float32Array([9, 9, 9, 9, 9, 9, 9, 9]));");
    EXPECT_EQ(readUniform(program, "u_v", 4, 2, false),
              (std::vector<float>{9, 9, 9, 9, 4.5f, 5.5f, 6.5f, 7.5f}));
    eval("gl._useProgram(0); p.release();");
}

TEST_F(ScriptGLFunctionsGL, AttributesReadBack) {
    eval("gl.vertexAttrib4fv(3, new Float32Array([0.5, 1.5, 2.5, 3.5]));");
    GLfloat current[4] = {};
    glGetVertexAttribfv(3, GL_CURRENT_VERTEX_ATTRIB, current);
    EXPECT_EQ(std::vector<float>(current, current + 4), firstFloats(4));
    eval("gl.vertexAttrib2f(3, 7, 8);");
    glGetVertexAttribfv(3, GL_CURRENT_VERTEX_ATTRIB, current);
    EXPECT_EQ(std::vector<float>(current, current + 4), (std::vector<float>{7, 8, 0, 1}));

    // The offset is into the bound array buffer; with none bound there is
    // nothing for it to be an offset into.
    eval("gl._bindBuffer(ARRAY_BUFFER, buffer); gl.bufferData(ARRAY_BUFFER, new Float32Array(16), STATIC_DRAW);");
    EXPECT_EQ(eval("gl.vertexAttribPointer(3, 2, FLOAT, 0, 8, 24)"), "undefined");
    void* pointer = nullptr;
    glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), 24u);
    GLint stride = 0, bound = 0;
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(stride, 8);
    EXPECT_EQ(static_cast<GLuint>(bound), buffer);
    EXPECT_EQ(eval("gl.vertexAttribPointer(3, 2, FLOAT, 0, 8, -4)"), "<exception: Error: Error processing arguments>");
    EXPECT_EQ(eval("gl._bindBuffer(ARRAY_BUFFER, 0); gl.vertexAttribPointer(3, 2, FLOAT, 0, 0, 32)"),
              "<exception: Error: Error processing arguments>");
    glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), 24u) << "a refused call reaches no GL";
}

TEST_F(ScriptGLFunctionsGL, OpenGLES2CallsReachGL) {
    eval("gl.depthRangef(0.25, 0.75); gl.clearDepthf(0.5); gl.releaseShaderCompiler();");
    GLfloat range[2] = {}, clearDepth = 0;
    glGetFloatv(GL_DEPTH_RANGE, range);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(std::vector<float>(range, range + 2), (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(clearDepth, 0.5f);
    eval("gl.depthRangef(0, 1); gl.clearDepthf(1);");
}

// Rows of three RGB pixels take 9 bytes and start every 12 under an unpack
// alignment of 4: a 3 x 2 image needs 21 bytes.
TEST_F(ScriptGLFunctionsGL, ImagesFollowTheUnpackAlignment) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    eval("var t = " + std::to_string(texture) +
         "; gl._bindTexture(0x0DE1, t); gl.pixelStorei(0x0CF5, 4);"
         "var image = new Uint8Array(21); for (var i = 0; i < 21; ++i) image[i] = i;");
    EXPECT_EQ(eval("gl._texImage2D(0x0DE1, 0, 0x1907, 3, 2, 0, 0x1907, 0x1401, image.subarray(0, 20))"),
              "<exception: Error: Error processing arguments>");
    EXPECT_EQ(eval("gl._texImage2D(0x0DE1, 0, 0x1907, 3, 2, 0, 0x1907, 0x1401, image)"), "undefined");
    EXPECT_EQ(eval("gl._texSubImage2D(0x0DE1, 0, 2, 1, 1, 1, 0x1907, 0x1401, new Uint8Array([99, 98, 97]))"),
              "undefined");
    std::vector<unsigned char> pixels(18);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(pixels, (std::vector<unsigned char>{0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 99, 98, 97}));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// With a pixel buffer bound GL takes the image pointer for an offset into
// it: the view's address would be one, far past the buffer's end.
TEST_F(ScriptGLFunctionsGL, ImagesNeverGoThroughABoundPixelBuffer) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    eval("var t = " + std::to_string(texture) + "; gl._bindTexture(0x0DE1, t);"
         "gl._texImage2D(0x0DE1, 0, 0x1908, 4, 4, 0, 0x1908, 0x1401, new Uint8Array(64));");
    const struct {
        const char* target;
        const char* call;
    } cases[] = {
        {"0x88EB", "gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4))"},
        {"0x88EC", "gl._texImage2D(0x0DE1, 0, 0x1908, 1, 1, 0, 0x1908, 0x1401, new Uint8Array(4))"},
        {"0x88EC", "gl._texSubImage2D(0x0DE1, 0, 0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4))"},
        {"0x88EC", "gl.compressedTexImage2D(0x0DE1, 0, 0x83F0, 4, 4, 0, 8, new Uint8Array(8))"},
        {"0x88EC", "gl.compressedTexSubImage2D(0x0DE1, 0, 0, 0, 4, 4, 0x83F0, 8, new Uint8Array(8))"},
    };
    for (const auto& c : cases) {
        eval(std::string("gl._bindBuffer(") + c.target + ", buffer); gl.bufferData(" + c.target +
             ", new Uint8Array(64), STATIC_DRAW);");
        EXPECT_EQ(eval(c.call), "<exception: Error: Error processing arguments>") << c.call;
        eval(std::string("gl._bindBuffer(") + c.target + ", 0);");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.call;
    }
    // Unbound, the same calls reach GL.
    EXPECT_EQ(eval(cases[0].call), "undefined");
    EXPECT_EQ(eval(cases[2].call), "undefined");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// A script draws a triangle covering the window with its own buffer, program
// and uniform, from an array and from indices in a view, and reads it back.
TEST_F(ScriptGLFunctionsGL, AScriptDraws) {
    eval("var p = new cc.GLProgram(); p.retain();"
         "p.initWithString('#version 100\\nattribute vec4 a_position;\\nvoid main() { gl_Position = a_position; }',"
         "  '#version 100\\nprecision mediump float;\\nuniform vec4 u_colour;\\n"
         "void main() { gl_FragColor = u_colour; }');"
         "p.link();"
         "function draw(r, g, b, how) {"
         "  gl.disable(0x0C11); gl.disable(0x0B71); gl.disable(0x0BE2);"
         "  gl._useProgram(p.getProgram());"
         "  gl._bindBuffer(ARRAY_BUFFER, buffer);"
         "  gl.bufferData(ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), STATIC_DRAW);"
         "  gl.vertexAttribPointer(0, 2, FLOAT, 0, 0, 0);"
         "  gl.enableVertexAttribArray(0);"
         "  gl.uniform4f(gl._getUniformLocation(p.getProgram(), 'u_colour'), r, g, b, 1);"
         "  how();"
         "  gl.disableVertexAttribArray(0);"
         "  var px = new Uint8Array(4); gl.readPixels(480, 270, 1, 1, 0x1908, 0x1401, px);"
         "  gl._useProgram(0);"
         "  return Array.prototype.join.call(px);"
         "}");
    EXPECT_EQ(eval("draw(0, 1, 0, function () { gl.drawArrays(4, 0, 3); })"), "0,255,0,255");
    EXPECT_EQ(eval("draw(1, 0, 1, function () { gl.drawElements(4, 3, 0x1403, new Uint16Array([0, 1, 2])); })"),
              "255,0,255,255");
    // Indices in a view, with an element array buffer bound, would be an
    // offset into that buffer.
    GLuint elements = 0;
    glGenBuffers(1, &elements);
    eval("gl._bindBuffer(ELEMENT_ARRAY_BUFFER, " + std::to_string(elements) + ");");
    EXPECT_EQ(eval("draw(0, 0, 1, function () { gl.drawElements(4, 3, 0x1403, new Uint16Array([0, 1, 2])); })"),
              "<exception: Error: Error processing arguments>");
    eval("gl._bindBuffer(ELEMENT_ARRAY_BUFFER, 0); gl.disableVertexAttribArray(0); gl._useProgram(0); p.release();");
    glDeleteBuffers(1, &elements);
}

}  // namespace
