// A program state's uniform setter, setUniformFloat(location, v), called from
// a script loop against an empty native of the same arity on the same
// object; and a program's own setter, setUniformLocationWith1f, which makes
// the GL call itself, against a native of the same arity that makes the same
// GL call straight from what the script passed (and, for scale, against the
// empty native and the GL call alone in a C++ loop). Needs a window with a GL
// context: run under xvfb-run where there is no display.
#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "2d/Director.h"
#include "bench_script.h"
#include "bench_util.h"
#include "bridge/type_registry.h"
#include "cocos2d/cocos2d_specifics.h"
#include "host/scripting_core.h"
#include "jsb_cocos2dx_auto.h"
#include "platform/GLViewImpl.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"

namespace shader_bench {

using namespace cocos2d;

namespace {

const char* const kVertex = "attribute vec4 a_position;\nuniform float u_scale;\n"
                            "void main() { gl_Position = a_position * u_scale; }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// glUniform1f(location, v) on the current program, with no checks: the
// least a script's call that sets a uniform must do.
bool uniformNative(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    glUniform1f(args[0].toInt32(), static_cast<float>(args[1].toNumber()));
    args.rval().setUndefined();
    return true;
}

// A native of `nargs` on the prototype of a bound class.
void defineNative(JSContext* cx, const std::type_info& type, const char* name, JSNative native, unsigned nargs) {
    JS::RootedObject proto(cx, JSTypeRegistry::find(type)->prototype);
    JS_DefineFunction(cx, proto, name, native, nargs, 0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    GLViewImpl* view = GLViewImpl::createWithRect("shader_bench", Rect(0, 0, 64, 64));
    if (!view->isOpenGLReady()) {
        std::printf("no display: the shader benchmark needs a GL context (try xvfb-run)\n");
        return 0;
    }
    Director::getInstance()->setOpenGLView(view);

    JSContext* cx = bench::startCoreScripts();
    bench::AtEnd end([] {
        bench::stopCoreScripts();
        delete ScriptingCore::getInstance();
    });
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JSAutoRealm realm(cx, global);

    GLProgram* program = GLProgram::createWithByteArrays(kVertex, kFragment);
    if (!program) std::abort();
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(program);
    defineNative(cx, typeid(GLProgramState), "empty2", bench::emptyNative, 2);
    defineNative(cx, typeid(GLProgram), "empty2", bench::emptyNative, 2);
    defineNative(cx, typeid(GLProgram), "uniform2", uniformNative, 2);
    JS::RootedValue value(cx, native_to_jsval(cx, state));
    JS_SetProperty(cx, global, "state", value);
    value = native_to_jsval(cx, program);
    JS_SetProperty(cx, global, "program", value);
    value = JS::Int32Value(program->getUniformLocation("u_scale"));
    JS_SetProperty(cx, global, "loc", value);
    if (!value.isInt32() || value.toInt32() < 0) std::abort();

    const long n = bench::count(5'000'000L, 1'000L);
    bench::scriptNs(cx, ("var N = " + std::to_string(n) + ";").c_str());
    std::printf("Uniform setters (%ld calls from a script loop)\n", n);
    const bench::AgainstEmpty stateCalls = {"state.setUniformFloat(loc, v)",
                                       "for (var i = 0; i < N; i++) state.setUniformFloat(loc, i * 0.5);",
                                       "for (var i = 0; i < N; i++) state.empty2(loc, i * 0.5);"};
    bench::reportAgainstEmpty(cx, stateCalls, n, "bound", 3);

    program->use();
    const GLint location = program->getUniformLocation("u_scale");
    const double glAlone = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) glUniform1f(location, static_cast<float>(i) * 0.5f);
    });
    const double empty = bench::scriptNs(cx, "for (var i = 0; i < N; i++) program.empty2(loc, i * 0.5);") / n;
    const double floor = bench::scriptNs(cx, "for (var i = 0; i < N; i++) program.uniform2(loc, i * 0.5);") / n;
    const double bound =
        bench::scriptNs(cx, "for (var i = 0; i < N; i++) program.setUniformLocationWith1f(loc, i * 0.5);") / n;
    bench::row("glUniform1f alone, from a C++ loop", glAlone, "ns");
    bench::row("empty native, program.empty2(loc, v)", empty, "ns");
    bench::row("a native making the GL call, program.uniform2(loc, v)", floor, "ns", empty);
    bench::row("bound, program.setUniformLocationWith1f(loc, v), against empty", bound, "ns", empty);
    bench::report("bound, program.setUniformLocationWith1f(loc, v) + GL", bound, "ns", floor, 3);
    return 0;
}

}  // namespace shader_bench
