#include "opengl/opengl_natives.h"

#include <js/Array.h>
#include <js/experimental/TypedData.h>

#include <string>
#include <tuple>
#include <utility>

#include "binder/binder.h"
#include "bridge/object_bridge.h"
#include "opengl/gl_node.h"
#include "opengl/gl_function_natives.h"

namespace {
constexpr char kManualSource[] = "jsb_opengl_manual";
}  // namespace

namespace jsb::gl {

namespace {

// A GL name, index, location or parameter name as these functions read it:
// jsval_to_uint, the bit pattern of the int32 conversion.
struct Word {
    GLuint value;
};

}  // namespace

template <>
struct Kind<Word> {
    static constexpr char letter = 'w';
    using Storage = Word;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_uint(cx, v, &out.value); }
};

namespace {

// What a hand-written function is made of: its work, given the site it
// fails as, the result to set and its arguments read by their kinds.
template <class F>
struct Work;
template <class... A>
struct Work<bool (*)(JSContext*, const Site&, JS::MutableHandleValue, A...)> {
    using Params = std::tuple<A...>;
    using Storage = std::tuple<typename Kind<A>::Storage...>;
    static constexpr unsigned arity = sizeof...(A);
};

// A failure of function N, whose messages start with `prefix` ("" for the
// bare texts).
bool failWith(JSContext* cx, const Site& site, const char* prefix, const char* message,
              Where at = Where::current()) {
    return fail(cx, site, std::string(prefix) + message, at);
}

// The native of a hand-written function: the count is checked first, then
// every argument is read, then, with a GL context, the work is done; without
// one, `Neutral` gives the answer.
template <Name N, auto F, auto Neutral, Name Prefix = "">
bool handWritten(JSContext* cx, unsigned argc, JS::Value* vp) {
    using S = Work<decltype(F)>;
    static constexpr Site site{N.text, "", kManualSource};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != S::arity) return failWith(cx, site, Prefix.text, "Invalid number of arguments");
    typename S::Storage storage{};
    if (!readArguments<S>(cx, args, storage, std::make_index_sequence<S::arity>{}))
        return failWith(cx, site, Prefix.text, "Error processing arguments");
    if (cocos2d::GL::contextId() == 0) {
        noContext();
        return Neutral(cx, args.rval());
    }
    return std::apply([&](auto&... a) { return F(cx, site, args.rval(), a...); }, storage);
}

// --- neutral answers ---------------------------------------------------------------

bool undefinedAnswer(JSContext*, JS::MutableHandleValue rval) {
    rval.setUndefined();
    return true;
}
bool zeroAnswer(JSContext*, JS::MutableHandleValue rval) {
    rval.setInt32(0);
    return true;
}
bool emptyStringAnswer(JSContext* cx, JS::MutableHandleValue rval) {
    rval.setString(JS_GetEmptyString(cx));
    return true;
}
bool emptyArrayAnswer(JSContext* cx, JS::MutableHandleValue rval) {
    JSObject* array = JS::NewArrayObject(cx, 0);
    if (!array) return false;
    rval.setObject(*array);
    return true;
}
bool emptyFloatsAnswer(JSContext* cx, JS::MutableHandleValue rval) {
    JSObject* array = JS_NewFloat32Array(cx, 0);
    if (!array) return false;
    rval.setObject(*array);
    return true;
}

// --- object names ------------------------------------------------------------------

template <auto Gen>
bool genOne(JSContext*, const Site&, JS::MutableHandleValue rval) {
    GLuint name = 0;
    callGL<Gen>(1, &name);
    rval.setInt32(static_cast<int32_t>(name));
    return true;
}

template <auto Delete>
bool deleteOne(JSContext*, const Site&, JS::MutableHandleValue rval, Word name) {
    callGL<Delete>(1, &name.value);
    rval.setUndefined();
    return true;
}

// --- queries -----------------------------------------------------------------------

// Every buffer GL writes text into is zero-filled and one byte longer than
// GL is told, so it ends in a NUL whatever GL wrote (or refused to).
std::string textBuffer(GLint length) { return std::string(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0'); }

bool textAnswer(JSContext* cx, const std::string& buffer, JS::MutableHandleValue rval) {
    rval.set(charptr_to_jsval(cx, buffer.c_str()));
    return !rval.isNull() || !JS_IsExceptionPending(cx);
}

bool getSupportedExtensions(JSContext* cx, const Site& site, JS::MutableHandleValue rval) {
    // Null from GL (a core profile, or no context current) gives no names.
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return failWith(cx, site, "", "Error creating JS Object");
    if (text) {
        uint32_t index = 0;
        for (std::string_view name : splitExtensions(text)) {
            JS::RootedValue value(cx, c_string_to_jsval(cx, name.data(), static_cast<std::ptrdiff_t>(name.size())));
            if (JS_IsExceptionPending(cx) || !JS_DefineElement(cx, array, index++, value, JSPROP_ENUMERATE))
                return false;
        }
    }
    rval.setObject(*array);
    return true;
}

// {size, type, name}, each enumerable and permanent.
bool activeInfo(JSContext* cx, GLint size, GLenum type, const char* name, JS::MutableHandleValue rval) {
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info) return false;
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedValue text(cx, charptr_to_jsval(cx, name));
    if (JS_IsExceptionPending(cx)) return false;
    if (!JS_DefineProperty(cx, info, "size", size, attrs) ||
        !JS_DefineProperty(cx, info, "type", static_cast<int32_t>(type), attrs) ||
        !JS_DefineProperty(cx, info, "name", text, attrs))
        return false;
    rval.setObject(*info);
    return true;
}

// The one GL fills in: the longest name sizes the buffer; an index GL
// refuses leaves size and type at -1 and the name empty.
template <GLenum MaxLength, auto GetActive>
bool getActive(JSContext* cx, const Site&, JS::MutableHandleValue rval, Word program, Word index) {
    GLint longest = 0;
    glGetProgramiv(program.value, MaxLength, &longest);
    std::string name = textBuffer(longest);
    GLint size = -1;
    GLenum type = static_cast<GLenum>(-1);
    callGL<GetActive>(program.value, index.value, static_cast<GLsizei>(name.size() - 1), nullptr, &size, &type,
                      name.data());
    return activeInfo(cx, size, type, name.c_str(), rval);
}
bool noActive(JSContext* cx, JS::MutableHandleValue rval) { return activeInfo(cx, -1, static_cast<GLenum>(-1), "", rval); }

bool getAttachedShaders(JSContext* cx, const Site& site, JS::MutableHandleValue rval, Word program) {
    GLint count = 0;
    glGetProgramiv(program.value, GL_ATTACHED_SHADERS, &count);
    std::vector<GLuint> shaders(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    if (!shaders.empty()) glGetAttachedShaders(program.value, static_cast<GLsizei>(shaders.size()), nullptr, shaders.data());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, shaders.size()));
    if (!array) return failWith(cx, site, "", "Error creating JS Object");
    for (std::size_t i = 0; i < shaders.size(); ++i)
        if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), static_cast<int32_t>(shaders[i]), JSPROP_ENUMERATE))
            return false;
    rval.setObject(*array);
    return true;
}

// A log or source: its length (NUL included) from `GetLength`'s parameter,
// then the text.
template <auto GetLength, GLenum LengthName, auto GetText>
bool getText(JSContext* cx, const Site&, JS::MutableHandleValue rval, Word object) {
    GLint length = 0;
    callGL<GetLength>(object.value, LengthName, &length);
    std::string text = textBuffer(length);
    if (length > 0) callGL<GetText>(object.value, length, nullptr, text.data());
    return textAnswer(cx, text, rval);
}

// One integer. Room for four: a few parameters (a compute program's work
// group size) answer with more than one.
template <auto Get>
bool getParameter(JSContext*, const Site&, JS::MutableHandleValue rval, Word object, Word name) {
    GLint values[4] = {};
    callGL<Get>(object.value, name.value, values);
    rval.setInt32(values[0]);
    return true;
}

// One float. Room for four: the border colour and the swizzle answer with
// four.
bool getTexParameter(JSContext*, const Site&, JS::MutableHandleValue rval, Word target, Word name) {
    GLfloat values[4] = {};
    glGetTexParameterfv(target.value, name.value, values);
    rval.setNumber(static_cast<double>(values[0]));
    return true;
}

// The type of the active uniform at `location`; -1 when none is there (a
// location inside an array, past its first element, names none). -1 itself
// names no uniform, though GL gives it to a block's members.
GLenum uniformTypeAt(GLuint program, GLint location) {
    if (location == -1) return static_cast<GLenum>(-1);
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name = textBuffer(longest);
    for (GLint i = 0; i < count; ++i) {
        GLint size = -1;
        GLenum type = static_cast<GLenum>(-1);
        std::fill(name.begin(), name.end(), '\0');
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                           name.data());
        name.back() = '\0';
        if (glGetUniformLocation(program, name.c_str()) == location) return type;
    }
    return static_cast<GLenum>(-1);
}

// Components of the uniform types read back; 0 for the others.
int componentsOfUniform(GLenum type) {
    switch (type) {
        case GL_INT: case GL_FLOAT: return 1;
        case GL_INT_VEC2: case GL_FLOAT_VEC2: return 2;
        case GL_INT_VEC3: case GL_FLOAT_VEC3: return 3;
        case GL_INT_VEC4: case GL_FLOAT_VEC4: case GL_FLOAT_MAT2: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: return 0;
    }
}

bool getUniform(JSContext* cx, const Site& site, JS::MutableHandleValue rval, Word program, Word location) {
    const GLint at = static_cast<GLint>(location.value);
    const GLenum type = uniformTypeAt(program.value, at);
    const int components = componentsOfUniform(type);
    if (components == 0) return failWith(cx, site, "JSB_glGetUniformfv: ", "Uniform Type not supported");
    const bool integers = type == GL_INT || type == GL_INT_VEC2 || type == GL_INT_VEC3 || type == GL_INT_VEC4;
    JS::RootedObject array(cx, integers ? JS_NewInt32Array(cx, components) : JS_NewFloat32Array(cx, components));
    if (!array) return false;
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    if (integers)
        glGetUniformiv(program.value, at, JS_GetInt32ArrayData(array, &shared, nogc));
    else
        glGetUniformfv(program.value, at, JS_GetFloat32ArrayData(array, &shared, nogc));
    rval.setObject(*array);
    return true;
}

bool shaderSource(JSContext*, const Site&, JS::MutableHandleValue rval, Word shader, const GLchar* source) {
    glShaderSource(shader.value, 1, &source, nullptr);
    rval.setUndefined();
    return true;
}

}  // namespace

std::vector<std::string_view> splitExtensions(std::string_view text) {
    std::vector<std::string_view> names;
    const std::size_t n = text.size();
    std::size_t start = 0;
    for (std::size_t j = 0; j <= n;) {
        if (j == n || text[j] == ' ' || text[j] == ',') {
            names.push_back(text.substr(start, j - start));
            start = j + 1;
            j += 2;
        } else {
            ++j;
        }
    }
    return names;
}

}  // namespace jsb::gl

// Each native: its name, its work, its answer without a GL context, and the
// start of its messages where it is not bare.
#define JSB_GL_HAND(Function, work, neutral, ...)                                   \
    bool JSB_gl##Function(JSContext* cx, unsigned argc, JS::Value* vp) {             \
        using namespace jsb::gl;                                                     \
        return handWritten<"JSB_gl" #Function, work, neutral __VA_OPT__(, ) __VA_ARGS__>(cx, argc, vp); \
    }

JSB_GL_HAND(GetSupportedExtensions, getSupportedExtensions, emptyArrayAnswer)
JSB_GL_HAND(GenBuffers, genOne<&glGenBuffers>, zeroAnswer)
JSB_GL_HAND(GenFramebuffers, genOne<&glGenFramebuffers>, zeroAnswer)
JSB_GL_HAND(GenRenderbuffers, genOne<&glGenRenderbuffers>, zeroAnswer)
JSB_GL_HAND(GenTextures, genOne<&glGenTextures>, zeroAnswer)
JSB_GL_HAND(DeleteBuffers, deleteOne<&glDeleteBuffers>, undefinedAnswer)
JSB_GL_HAND(DeleteFramebuffers, deleteOne<&glDeleteFramebuffers>, undefinedAnswer)
JSB_GL_HAND(DeleteRenderbuffers, deleteOne<&glDeleteRenderbuffers>, undefinedAnswer)
JSB_GL_HAND(DeleteTextures, deleteOne<&glDeleteTextures>, undefinedAnswer)
JSB_GL_HAND(GetActiveAttrib, (getActive<GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &glGetActiveAttrib>), noActive)
JSB_GL_HAND(GetActiveUniform, (getActive<GL_ACTIVE_UNIFORM_MAX_LENGTH, &glGetActiveUniform>), noActive)
JSB_GL_HAND(GetAttachedShaders, getAttachedShaders, emptyArrayAnswer)
JSB_GL_HAND(GetProgramInfoLog, (getText<&glGetProgramiv, GL_INFO_LOG_LENGTH, &glGetProgramInfoLog>), emptyStringAnswer)
JSB_GL_HAND(GetShaderInfoLog, (getText<&glGetShaderiv, GL_INFO_LOG_LENGTH, &glGetShaderInfoLog>), emptyStringAnswer)
JSB_GL_HAND(GetShaderSource, (getText<&glGetShaderiv, GL_SHADER_SOURCE_LENGTH, &glGetShaderSource>), emptyStringAnswer)
JSB_GL_HAND(GetProgramiv, getParameter<&glGetProgramiv>, zeroAnswer)
JSB_GL_HAND(GetShaderiv, getParameter<&glGetShaderiv>, zeroAnswer)
JSB_GL_HAND(GetTexParameterfv, getTexParameter, zeroAnswer, "JSB_glGetTexParameterfv: ")
JSB_GL_HAND(GetUniformfv, getUniform, emptyFloatsAnswer, "JSB_glGetUniformfv: ")
JSB_GL_HAND(ShaderSource, shaderSource, undefinedAnswer)

// --- cc.GLNode -----------------------------------------------------------------------

namespace {

using cocos2d::GLNode;

bool js_cocos2dx_GLNode_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLNode* node = GLNode::create();
    if (!node) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().set(native_to_jsval(cx, node));
    return !JS_IsExceptionPending(cx);
}

struct GLNodeTable : jsb::Table<GLNode, jsb::Name{"js_cocos2dx_GLNode", kManualSource}> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_NATIVE("create", js_cocos2dx_GLNode_create, 0), JS_FS_END};
};

// `new cc.GLNode()` takes no arguments.
bool js_cocos2dx_GLNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), argc, {0});
    return GLNodeTable::constructor<>(cx, argc, vp);
}

}  // namespace

void js_cocos2dx_GLNode_register(JSContext* cx, JS::HandleObject cc) {
    static const JSClass jsClass = {"GLNode", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<GLNode, cocos2d::Node>(
        cx, cc, {&jsClass, js_cocos2dx_GLNode_constructor, GLNodeTable::methods, GLNodeTable::statics, "cc"});
}

#undef JSB_GL_HAND
