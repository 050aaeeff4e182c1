// Hand-written natives of shader programs and program states: programs made
// from files or source text, uniform setters of variable arity, vertex
// attribute pointers and the switching of attribute arrays.
#include "cocos2d/cocos2d_specifics.h"
#include "binder/binder.h"
#include "cocos2d/node_natives.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

// An attribute pointer from a script: a byte offset into the vertex buffer
// bound when the attributes are applied, never an address.
struct BufferOffset {
    void* offset;
};

}  // namespace

namespace jsb {
template <>
struct Arg<BufferOffset> {
    using Storage = BufferOffset;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_raw_pointer(call.cx, v, &out.offset) ? Conv::Ok : Conv::Failed;
    }
    static BufferOffset pass(Storage& s) { return s; }
};
}  // namespace jsb

namespace {

// cc.GLProgram.create (from two shader files) and createWithString (from two
// sources). A value that reads as no string gives "", which the initialiser
// refuses, saying why. The initialiser's answer is not the script's: the
// script links the program itself. Only a program made from files goes to
// the autorelease pool; one made from sources is the script's to release.
template <bool FromFiles>
bool makeProgram(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::wrongCount(cx, jsb::quiet(), argc, {2});
    std::string vertex, fragment;
    jsval_to_std_string(cx, args[0], &vertex);
    jsval_to_std_string(cx, args[1], &fragment);
    auto* program = new GLProgram();
    if constexpr (FromFiles) {
        program->autorelease();
        program->initWithFilenames(vertex, fragment);
    } else {
        program->initWithByteArrays(vertex.c_str(), fragment.c_str());
    }
    args.rval().set(native_to_jsval(cx, program));
    if constexpr (!FromFiles) handToScripts(program);
    return true;
}

// A method of the program of `this` (computed), named N: without a
// program, the bare "Invalid Native Object"; else `Use` does the rest.
template <jsb::Name N, bool (*Use)(JSContext* cx, const JS::CallArgs& args, GLProgram* program, const jsb::Site& site)>
bool programMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const jsb::Site& site = jsb::bareSiteOf<N>;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLProgram* program = computedThisNative<GLProgram>(cx, args);
    if (!program) return jsb::invalidNative(cx, site);
    return Use(cx, args, program, site);
}

// setUniformLocationF32: a location and one to four floats (ToNumber: NaN
// goes to GL as it is); any other count sets nothing.
bool setUniformF32(JSContext* cx, const JS::CallArgs& args, GLProgram* program, const jsb::Site& site) {
    const unsigned argc = args.length();
    args.rval().setUndefined();
    if (argc < 2 || argc > 5) return true;
    int32_t location = 0;
    bool ok = jsval_to_int32(cx, args[0], &location);
    float f[4] = {};
    for (unsigned i = 1; i < argc && !JS_IsExceptionPending(cx); ++i) {
        double d = 0;
        if (!jsb::readNumber(cx, args[i], &d)) ok = false;
        f[i - 1] = static_cast<float>(d);
    }
    if (!ok || JS_IsExceptionPending(cx)) return jsb::argumentError(cx, site);
    if (!jsb::stillThis(args, program)) return jsb::invalidNative(cx, site);
    switch (argc) {
        case 2: program->setUniformLocationWith1f(location, f[0]); break;
        case 3: program->setUniformLocationWith2f(location, f[0], f[1]); break;
        case 4: program->setUniformLocationWith3f(location, f[0], f[1], f[2]); break;
        default: program->setUniformLocationWith4f(location, f[0], f[1], f[2], f[3]); break;
    }
    return true;
}

// (location, numbers, count, dimension): count square matrices of dimension
// 2, 3 or 4 (another dimension sets nothing). GL reads count x dimension^2
// numbers: an array with fewer is refused.
bool setUniformMatrices(JSContext* cx, const JS::CallArgs& args, GLProgram* program, const jsb::Site& site) {
    if (args.length() != 4) return jsb::wrongCount(cx, jsb::quiet(), args.length(), {4});
    int32_t location = 0, dimension = 0;
    uint32_t count = 0;
    std::vector<float> numbers;
    bool ok = jsval_to_int32(cx, args[0], &location);
    ok = !JS_IsExceptionPending(cx) && jsval_to_std_vector_float(cx, args[1], &numbers) && ok;
    ok = !JS_IsExceptionPending(cx) && jsval_to_uint32(cx, args[2], &count) && ok;
    ok = !JS_IsExceptionPending(cx) && jsval_to_int32(cx, args[3], &dimension) && ok;
    const bool square = dimension >= 2 && dimension <= 4;
    if (ok && square && uint64_t(count) * uint64_t(dimension * dimension) > numbers.size()) ok = false;
    if (!ok) return jsb::argumentError(cx, site);
    if (!jsb::stillThis(args, program)) return jsb::invalidNative(cx, site);
    args.rval().setUndefined();
    switch (square ? dimension : 0) {
        case 2: program->setUniformLocationWithMatrix2fv(location, numbers.data(), count); break;
        case 3: program->setUniformLocationWithMatrix3fv(location, numbers.data(), count); break;
        case 4: program->setUniformLocationWithMatrix4fv(location, numbers.data(), count); break;
        default: break;
    }
    return true;
}

constexpr JSNative js_cocos2dx_CCGLProgram_setUniformLocationWith4f =
    programMethod<"js_cocos2dx_CCGLProgram_setUniformLocationWith4f", setUniformF32>;
constexpr JSNative js_cocos2dx_CCGLProgram_setUniformLocationWithMatrixfvUnion =
    programMethod<"js_cocos2dx_CCGLProgram_setUniformLocationWithMatrixfvUnion", setUniformMatrices>;

bool js_cocos2dx_ccGLEnableVertexAttribs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(), argc, {1});
    uint32_t flags = 0;
    if (!jsval_to_uint32(cx, args[0], &flags)) return jsb::argumentError(cx, {"js_cocos2dx_ccGLEnableVertexAttribs", "", jsb::kBinderSource});
    GL::enableVertexAttribs(flags);
    args.rval().setUndefined();
    return true;
}

void setVertexAttribPointer(GLProgramState* state, const std::string& name, GLint size, GLenum type,
                            GLboolean normalized, GLsizei stride, BufferOffset offset) {
    state->setVertexAttribPointer(name, size, type, normalized, stride, offset.offset);
}

constexpr JSNative js_cocos2dx_CCGLProgram_create = makeProgram<true>;
constexpr JSNative js_cocos2dx_CCGLProgram_createWithString = makeProgram<false>;
constexpr JSNative js_cocos2dx_CCGLProgram_getProgram =
    jsb::method<"js_cocos2dx_CCGLProgram_getProgram", GLProgram, &GLProgram::getProgram, jsb::Count::Signature, "">;
constexpr JSNative js_cocos2dx_GLProgramState_setVertexAttribPointer =
    jsb::method<"js_cocos2dx_GLProgramState_setVertexAttribPointer", GLProgramState, &setVertexAttribPointer>;
// A name (a number reads as one) before a location.
constexpr JSNative js_cocos2dx_GLProgramState_setUniformVec4 =
    jsb::overloadedExpecting<"js_cocos2dx_GLProgramState_setUniformVec4", GLProgramState, 2,
                             jsb::sig<void(const std::string&, const Vec4&)>(&GLProgramState::setUniformVec4),
                             jsb::sig<void(GLint, const Vec4&)>(&GLProgramState::setUniformVec4)>;

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kShaderRowArray[] = {
    {core::GLProgramFunctions, JSB_NATIVE("retain", js_cocos2dx_retain, 0)},
    {core::GLProgramFunctions, JSB_NATIVE("release", js_cocos2dx_release, 0)},
    {core::GLProgramFunctions,
     JSB_NATIVE("setUniformLocationF32", js_cocos2dx_CCGLProgram_setUniformLocationWith4f, 1)},
    {core::GLProgramFunctions, JSB_NATIVE("getProgram", js_cocos2dx_CCGLProgram_getProgram, 1)},
    {core::GLProgramFunctions,
     JSB_NATIVE("setUniformLocationWithMatrixfvUnion", js_cocos2dx_CCGLProgram_setUniformLocationWithMatrixfvUnion, 4)},
    {core::GLProgramStateFunctions,
     JSB_NATIVE("setVertexAttribPointer", js_cocos2dx_GLProgramState_setVertexAttribPointer, 6)},
    {core::GLProgramStateFunctions, JSB_NATIVE("setUniformVec4", js_cocos2dx_GLProgramState_setUniformVec4, 2)},
    {core::GLProgramStatics, JSB_NATIVE("create", js_cocos2dx_CCGLProgram_create, 1), "GLProgram"},
    {core::GLProgramStatics, JSB_NATIVE("createWithString", js_cocos2dx_CCGLProgram_createWithString, 1), "GLProgram"},
    {core::GLFunctions, JSB_NATIVE("glEnableVertexAttribs", js_cocos2dx_ccGLEnableVertexAttribs, 1)},
};

}  // namespace

const jsb::GroupTable kShaderRows = kShaderRowArray;
