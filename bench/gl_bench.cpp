// The gl functions from script, each against its floor row, in one run:
// - gl.uniform4f in a headless host (no GL context: the count and five
//   conversions, no GL call) against an empty native of five arguments;
// - gl.bufferData of a 1 MB Float32Array on the offscreen context against
//   the same glBufferData from C++ (the view's bytes go to GL uncopied).
#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "bench_game.h"
#include "bench_script.h"
#include "renderer/GLStateCache.h"

namespace gl_bench {

namespace {

// Ends the director a game left, so that the next game makes its own view.
void endDirector() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->end();
    director->mainLoop();
}

void headlessUniform() {
    setenv("QUILLOMAR_OFFSCREEN", "0", 1);
    bench::Game game;
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JSAutoRealm realm(cx, global);
    // The floor, reached as the gl function is: a property of a global object.
    JS::RootedObject floor(cx, JS_NewPlainObject(cx));
    if (!floor || !JS_DefineProperty(cx, global, "floor", floor, 0) ||
        !JS_DefineFunction(cx, floor, "uniform4f", bench::emptyNative, 5, 0))
        std::abort();
    const long calls = bench::count(2'000'000L, 1'000L);
    const std::string loop = "for (var i = 0; i < " + std::to_string(calls) + "; ++i) ";
    const std::string bound = loop + "gl.uniform4f(3, 0.5, 1.5, 2.5, i);";
    const std::string empty = loop + "floor.uniform4f(3, 0.5, 1.5, 2.5, i);";
    bench::reportAgainstEmpty(cx, {"gl.uniform4f(location, 4 floats)", bound.c_str(), empty.c_str()}, calls,
                              "gl native, headless", 2);
}

void offscreenBufferData() {
    unsetenv("QUILLOMAR_OFFSCREEN");
    bench::Game game;
    if (cocos2d::GL::contextId() == 0) {
        std::printf("gl.bufferData: no offscreen context, not measured\n");
        return;
    }
    const long calls = bench::count(400L, 4L);
    constexpr std::size_t kFloats = (1u << 20) / sizeof(float);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    std::vector<float> bytes(kFloats, 0.5f);
    double cNs = bench::nsPerOp(calls, [&](long n) {
        for (long i = 0; i < n; ++i)
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kFloats * sizeof(float)), bytes.data(), GL_STATIC_DRAW);
        glFinish();
    });

    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JSAutoRealm realm(cx, global);
    bench::evalOrAbort(cx, "var data = new Float32Array(262144).fill(0.5);");
    const std::string uploads =
        "for (var i = 0; i < " + std::to_string(calls) + "; ++i) gl.bufferData(0x8892, data, 0x88E4); gl.finish();";
    double scriptNs = bench::scriptNs(cx, uploads.c_str()) / calls;
    bench::row("glBufferData of 1 MB from C++", cNs / 1000, "us");
    bench::report("gl.bufferData of a 1 MB Float32Array, offscreen", scriptNs / 1000, "us", cNs / 1000, 1.1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::printf("gl functions\n");
    headlessUniform();
    endDirector();
    offscreenBufferData();
    return 0;
}

}  // namespace gl_bench
