#pragma once

// The gl functions that forward one call to OpenGL: one pattern, made into a
// native by one row per function in the registration's table
// (registration.cpp).
//
// A row gives the script name, the GL function (the native is named
// JSB_gl<Function>) and one letter per script argument:
//   u  GLenum, GLbitfield, GLuint  jsval_to_uint32
//   i  GLint, GLsizei              jsval_to_int32
//   f  GLfloat, GLclampf           ToNumber, passed as a float
//   b  GLboolean                   jsval_to_uint16; GL gets the low 8 bits
//   s  const GLchar*               jsval_to_charptr (lives until the frame ends)
//   v  a view's bytes              JSB_get_arraybufferview_dataptr
//   F  const GLfloat*              JSB_jsval_typedarray_to_dataptr, Float32
//   I  const GLint*                JSB_jsval_typedarray_to_dataptr, Int32
// The letters must be the kinds of what the row calls, parameter by
// parameter: the GL function itself, or one of the shapes below, which take
// views, check them against what GL will read or write, and make the call.
// NaN fails every number kind. The result follows GL's return type: none
// gives undefined, GLint an int32, GLenum and GLuint a uint32 (a double above
// 2^31 - 1), GLboolean the number 0 or 1.
//
//   JSB_GL("clearColor", ClearColor, "ffff")
//   JSB_GL_VIA("uniform4fv", Uniform4fv, 3, "iiF", uniformVector, 4)  // declared 3, shape uniformVector<glUniform4fv, 4>
//
// Each native: a count other than the row's fails with "Invalid number of
// arguments"; then every argument is converted in order, also after one has
// failed (unless one threw: no script may run with an exception pending), and
// a failure fails with "Error processing arguments"; both failures write the
// two log lines. Then, with no collection possible until GL returns, the
// views' data pointers are taken anew (a later argument's valueOf may have
// run a collection that moved a small array's inline bytes) and the one GL
// call is made.
//
// Without a GL context (a headless host) GLEW's entry points are null: the
// natives count and convert as usual, make no GL call and give undefined or
// 0; the first such call of a runtime says so in one log line.

#include <GL/glew.h>
#include <jsapi.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/names.h"
#include "binder/numbers.h"
#include "binder/typed_arrays.h"
#include "renderer/GLStateCache.h"

namespace jsb::gl {

inline constexpr char kSourceFile[] = "jsb_opengl_functions";

// Enumerable, read-only and permanent.
inline constexpr unsigned kFunctionAttrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;

// The bytes of a view (kind v).
struct Bytes {
    void* data = nullptr;
    std::size_t size = 0;
};

// The elements of a typed array, or of a plain array's copy (kinds F, I).
template <class T>
struct Elements {
    const T* data = nullptr;
    std::size_t count = 0;
};
using Floats = Elements<GLfloat>;
using Ints = Elements<GLint>;

// How a shape that checks its views ends: the call made, or refused without
// a GL call because GL would read or write past the end of a view.
enum class Reach { Within, Beyond };

// --- the kinds ---------------------------------------------------------------------

template <class T>
struct Kind;

template <>
struct Kind<GLuint> {
    static constexpr char letter = 'u';
    using Storage = GLuint;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_uint32(cx, v, &out); }
};

template <>
struct Kind<GLint> {
    static constexpr char letter = 'i';
    using Storage = GLint;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_int32(cx, v, &out); }
};

template <>
struct Kind<GLfloat> {
    static constexpr char letter = 'f';
    using Storage = GLfloat;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) {
        double d;
        if (!readNumber(cx, v, &d, NaNs::Refused)) return false;
        out = static_cast<GLfloat>(d);
        return true;
    }
};

template <>
struct Kind<GLboolean> {
    static constexpr char letter = 'b';
    using Storage = GLboolean;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) {
        uint16_t n;
        if (!jsval_to_uint16(cx, v, &n)) return false;
        out = static_cast<GLboolean>(n);
        return true;
    }
};

template <>
struct Kind<const GLchar*> {
    static constexpr char letter = 's';
    using Storage = const GLchar*;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_charptr(cx, v, &out); }
};

// A view the reader accepted is an object; its data and length are read
// again when the call is made.
template <>
struct Kind<Bytes> {
    static constexpr char letter = 'v';
    using Storage = Bytes;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) {
        return JSB_get_arraybufferview_dataptr(cx, v, &out.size, &out.data);
    }
    static void pin(JS::HandleValue v, Storage& out, const JS::AutoCheckCannotGC& nogc) {
        bool shared = false;
        out.data = JS_GetArrayBufferViewData(&v.toObject(), &shared, nogc);
        out.size = JS_GetArrayBufferViewByteLength(&v.toObject());
    }
};

// A typed array's elements are read again when the call is made; a plain
// array's copy does not move.
template <class T, char Letter, js::Scalar::Type Type>
struct ElementsKind {
    static constexpr char letter = Letter;
    using Storage = Elements<T>;
    static bool read(JSContext* cx, JS::HandleValue v, Storage& out) {
        void* data = nullptr;
        if (!JSB_jsval_typedarray_to_dataptr(cx, v, &out.count, &data, Type)) return false;
        out.data = static_cast<const T*>(data);
        return true;
    }
    static void pin(JS::HandleValue v, Storage& out, const JS::AutoCheckCannotGC& nogc) {
        if (!JS_IsTypedArrayObject(&v.toObject())) return;
        bool shared = false;
        out.data = static_cast<const T*>(JS_GetArrayBufferViewData(&v.toObject(), &shared, nogc));
        out.count = JS_GetTypedArrayLength(&v.toObject());
    }
};
template <>
struct Kind<Floats> : ElementsKind<GLfloat, 'F', js::Scalar::Float32> {};
template <>
struct Kind<Ints> : ElementsKind<GLint, 'I', js::Scalar::Int32> {};

// --- what a row calls --------------------------------------------------------------

// A GL 1.1 function is a function; a later one is GLEW's pointer to the entry
// point it resolved, taken by address.
template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
    using Storage = std::tuple<typename Kind<A>::Storage...>;
    static constexpr unsigned arity = sizeof...(A);
    static constexpr std::array<char, sizeof...(A) + 1> kinds{Kind<A>::letter..., '\0'};
};
template <class R, class... A>
struct Signature<R (**)(A...)> : Signature<R (*)(A...)> {};

template <auto F, class... A>
decltype(auto) callGL(A... args) {
    if constexpr (std::is_pointer_v<std::remove_pointer_t<decltype(F)>>)
        return (*F)(args...);
    else
        return F(args...);
}

// The element type of pointer parameter I of GL function F, as a kind's
// Elements.
template <class F, std::size_t I>
struct PointeeOf;
template <class R, class... A, std::size_t I>
struct PointeeOf<R (**)(A...), I> {
    using type = std::remove_const_t<std::remove_pointer_t<std::tuple_element_t<I, std::tuple<A...>>>>;
};
template <auto F, std::size_t I>
using ElementsOf = Elements<typename PointeeOf<decltype(F), I>::type>;

// --- the checks of the shapes -----------------------------------------------------

// A size no view can have: what a check gives for an image it cannot size.
inline constexpr uint64_t kUnsizable = UINT64_MAX;

inline bool holds(const Bytes& view, uint64_t bytes) { return bytes <= view.size; }
template <class T>
bool holds(const Elements<T>& array, uint64_t count) {
    return count <= array.count;
}
// `count` items of `each`; none for a negative count (GL refuses it).
inline uint64_t times(GLsizei count, uint64_t each) { return count > 0 ? static_cast<uint64_t>(count) * each : 0; }

// Whether a buffer is bound to the target of `binding`
// (GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING).
bool bufferBound(GLenum binding);
// The bytes GL reads (unpack) or writes (pack) for a width x height image of
// `format` and `type`, under the pack or unpack state (alignment, row
// length, skipped rows and pixels); 0 for a negative or empty size (GL reads
// nothing), kUnsizable for a format or type it does not know.
enum class Transfer { Pack, Unpack };
uint64_t imageBytes(Transfer transfer, GLsizei width, GLsizei height, GLenum format, GLenum type);
// The bytes of `count` indices of `type`; 0 where GL refuses the type.
uint64_t indexBytes(GLsizei count, GLenum type);

// --- the shapes ---------------------------------------------------------------------
//
// Each takes the script's arguments as its row's kinds say and makes GL call
// F with them.

// The view's byte length and data.
template <auto F>
void bufferData(GLenum target, Bytes data, GLenum usage) {
    callGL<F>(target, static_cast<GLsizeiptr>(data.size), data.data, usage);
}
template <auto F>
void bufferSubData(GLenum target, GLint offset, Bytes data) {
    callGL<F>(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(data.size), data.data);
}

// The images come from or go to the view. With a pixel unpack (pack) buffer
// bound GL would take the view's address for an offset into that buffer.
inline bool imageFromView() { return !bufferBound(GL_PIXEL_UNPACK_BUFFER_BINDING); }
inline bool imageToView() { return !bufferBound(GL_PIXEL_PACK_BUFFER_BINDING); }

// GL reads imageSize bytes.
template <auto F>
Reach compressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLsizei imageSize, Bytes data) {
    if (!holds(data, times(imageSize, 1)) || !imageFromView()) return Reach::Beyond;
    callGL<F>(target, level, internalFormat, width, height, border, imageSize, data.data);
    return Reach::Within;
}
template <auto F>
Reach compressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLsizei imageSize, Bytes data) {
    if (!holds(data, times(imageSize, 1)) || !imageFromView()) return Reach::Beyond;
    callGL<F>(target, level, x, y, width, height, format, imageSize, data.data);
    return Reach::Within;
}

// The indices come from the view. With an element array buffer bound GL
// would take the view's address for an offset into that buffer, and read
// wherever it points.
template <auto F>
Reach drawElements(GLenum mode, GLsizei count, GLenum type, Bytes indices) {
    if (!holds(indices, indexBytes(count, type)) || bufferBound(GL_ELEMENT_ARRAY_BUFFER_BINDING)) return Reach::Beyond;
    callGL<F>(mode, count, type, indices.data);
    return Reach::Within;
}

template <auto F>
Reach readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, Bytes pixels) {
    if (!holds(pixels, imageBytes(Transfer::Pack, width, height, format, type)) || !imageToView()) return Reach::Beyond;
    callGL<F>(x, y, width, height, format, type, pixels.data);
    return Reach::Within;
}
template <auto F>
Reach texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                 GLenum format, GLenum type, Bytes pixels) {
    if (!holds(pixels, imageBytes(Transfer::Unpack, width, height, format, type)) || !imageFromView())
        return Reach::Beyond;
    callGL<F>(target, level, internalFormat, width, height, border, format, type, pixels.data);
    return Reach::Within;
}
template <auto F>
Reach texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                    GLenum type, Bytes pixels) {
    if (!holds(pixels, imageBytes(Transfer::Unpack, width, height, format, type)) || !imageFromView())
        return Reach::Beyond;
    callGL<F>(target, level, x, y, width, height, format, type, pixels.data);
    return Reach::Within;
}

// GL reads `count` vectors of N components: the script's count, not the
// array's length.
template <auto F, int N>
Reach uniformVector(GLint location, GLsizei count, ElementsOf<F, 2> values) {
    if (!holds(values, times(count, N))) return Reach::Beyond;
    callGL<F>(location, count, values.data);
    return Reach::Within;
}
// One N x N matrix.
template <auto F, int N>
Reach uniformMatrix(GLint location, GLboolean transpose, Floats values) {
    if (!holds(values, N * N)) return Reach::Beyond;
    callGL<F>(location, 1, transpose, values.data);
    return Reach::Within;
}
template <auto F, int N>
Reach vertexAttribVector(GLuint index, Floats values) {
    if (!holds(values, N)) return Reach::Beyond;
    callGL<F>(index, values.data);
    return Reach::Within;
}

// The offset is into the bound array buffer. With none bound GL would take
// it for an address in the host's memory and read there at every draw, and
// no buffer has bytes before its start.
template <auto F>
Reach vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLint offset) {
    if (offset < 0 || !bufferBound(GL_ARRAY_BUFFER_BINDING)) return Reach::Beyond;
    callGL<F>(index, size, type, normalized, stride,
              reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset)));
    return Reach::Within;
}

// Says the name it looks up on standard output ("%s "), then looks it up.
template <auto F>
GLint printingName(GLuint program, const GLchar* name) {
    std::printf("%s ", name);
    std::fflush(stdout);
    return callGL<F>(program, name);
}

// --- the native ---------------------------------------------------------------------

// The first call of a runtime made without a GL context logs why it does
// nothing; a new runtime says it again.
void noContext();
void newRuntime();

template <class S, std::size_t... I>
bool readArguments(JSContext* cx, const JS::CallArgs& args, typename S::Storage& storage,
                   std::index_sequence<I...>) {
    // A conversion that succeeds leaves nothing pending; one that fails may
    // have thrown, and then none may follow.
    bool ok = true, thrown = false;
    auto one = [&](auto index) {
        constexpr std::size_t k = decltype(index)::value;
        using A = std::tuple_element_t<k, typename S::Params>;
        if (thrown || Kind<A>::read(cx, args[k], std::get<k>(storage))) return;
        ok = false;
        thrown = JS_IsExceptionPending(cx);
    };
    (one(std::integral_constant<std::size_t, I>{}), ...);
    (void)one;  // unused by a function without parameters
    return ok;
}

template <auto F, class S, std::size_t... I>
typename S::Result callWith(const JS::CallArgs& args, typename S::Storage& storage, std::index_sequence<I...>) {
    JS::AutoCheckCannotGC nogc;
    auto pin = [&](auto index) {
        constexpr std::size_t k = decltype(index)::value;
        using K = Kind<std::tuple_element_t<k, typename S::Params>>;
        if constexpr (requires { K::pin(args[k], std::get<k>(storage), nogc); })
            K::pin(args[k], std::get<k>(storage), nogc);
    };
    (pin(std::integral_constant<std::size_t, I>{}), ...);
    (void)pin;
    return callGL<F>(std::get<I>(storage)...);
}

inline JS::Value resultValue(JSContext*, GLint n) { return JS::Int32Value(n); }
inline JS::Value resultValue(JSContext* cx, GLuint n) { return uint32_to_jsval(cx, n); }
inline JS::Value resultValue(JSContext*, GLboolean b) { return JS::Int32Value(b ? 1 : 0); }

template <Name N, auto F>
bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
    using S = Signature<decltype(F)>;
    using R = typename S::Result;
    using Sequence = std::make_index_sequence<S::arity>;
    static constexpr Site site{N.text, "", kSourceFile};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != S::arity) return fail(cx, site, "Invalid number of arguments");
    typename S::Storage storage{};
    if (!readArguments<S>(cx, args, storage, Sequence{})) return argumentError(cx, site);
    constexpr bool undefinedResult = std::is_void_v<R> || std::is_same_v<R, Reach>;
    if (cocos2d::GL::contextId() == 0) {
        noContext();
        args.rval().set(undefinedResult ? JS::UndefinedValue() : JS::Int32Value(0));
        return true;
    }
    if constexpr (std::is_void_v<R>) {
        callWith<F, S>(args, storage, Sequence{});
    } else if constexpr (std::is_same_v<R, Reach>) {
        if (callWith<F, S>(args, storage, Sequence{}) == Reach::Beyond) return argumentError(cx, site);
    } else {
        R result = callWith<F, S>(args, storage, Sequence{});
        args.rval().set(resultValue(cx, result));
        return true;
    }
    args.rval().setUndefined();
    return true;
}

// --- rows ---------------------------------------------------------------------------

template <std::size_t A, std::size_t B>
constexpr bool sameText(const char (&a)[A], const std::array<char, B>& b) {
    return A == B && std::equal(a, a + A, b.begin());
}

// The script name is the GL name without "gl", its first letter in lower
// case, with or without a leading "_" (the calls on GL's object names).
template <std::size_t S, std::size_t N>
constexpr bool scriptNameOf(const char (&script)[S], const char (&native)[N]) {
    constexpr std::size_t prefix = sizeof "JSB_gl" - 1;
    const char* s = script[0] == '_' ? script + 1 : script;
    std::size_t length = script[0] == '_' ? S - 2 : S - 1;
    if (length + prefix != N - 1 || length == 0) return false;
    char first = native[prefix];
    if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
    return s[0] == first && std::equal(s + 1, s + length, native + prefix + 1);
}

template <Name Script, Name Native, Name Kinds, auto F, int Declared>
constexpr JSFunctionSpec row() {
    using S = Signature<decltype(F)>;
    static_assert(sameText(Kinds.text, S::kinds), "the kinds are those of the called function's parameters");
    static_assert(scriptNameOf(Script.text, Native.text), "the script name is the GL name's");
    static_assert(Declared < 0 || static_cast<unsigned>(Declared) >= S::arity, "a row declares at least its count");
    return JS_FN(Script.text, (native<Native, F>), Declared < 0 ? S::arity : static_cast<unsigned>(Declared),
                 kFunctionAttrs);
}

}  // namespace jsb::gl

// A row calling GL function gl<Function> with the script's arguments.
#define JSB_GL(script, Function, kinds) jsb::gl::row<script, "JSB_gl" #Function, kinds, &gl##Function, -1>()
// A row calling it through shape<&gl<Function>, extra...>, declaring
// `declared` arguments (its function's length).
#define JSB_GL_VIA(script, Function, declared, kinds, shape, ...) \
    jsb::gl::row<script, "JSB_gl" #Function, kinds, &jsb::gl::shape<&gl##Function __VA_OPT__(, ) __VA_ARGS__>, declared>()
