// cc.GLProgram, cc.ShaderCache and cc.GLProgramState: shader programs, their
// cache and the uniform and attribute values drawn with them.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// Scripts call the quoted name and the row forwards to the member beside it: init reaches
// initWithFilenames and initWithString reaches initWithByteArrays. Renaming an engine member
// therefore changes only the second argument, while changing the quoted name breaks scripts that
// call it.
struct GLProgramTable : jsb::Table<GLProgram, "js_cocos2dx_GLProgram"> {
    // In each overloaded row here the forms differ in argument count. init with two strings takes
    // vertex and fragment file names, and a third string adds compile-time defines;
    // setUniformsForBuiltins takes nothing or one matrix.
    JSB_METHOD_ROWS(
        JSB_METHOD(getFragmentShaderLog),
        JSB_METHOD_AS("addAttribute", bindAttribLocation),
        JSB_METHODS(getUniformLocationForName, use, getVertexShaderLog, getUniform),
        JSB_OVERLOADS_AS("initWithString", initWithByteArrays, bool(const GLchar*, const GLchar*),
                         bool(const GLchar*, const GLchar*, const std::string&)),
        JSB_METHOD(setUniformLocationWith1f),
        JSB_OVERLOADS_AS("init", initWithFilenames, bool(const std::string&, const std::string&),
                         bool(const std::string&, const std::string&, const std::string&)),
        JSB_METHOD(setUniformLocationWith3f),
        JSB_OVERLOADS(setUniformsForBuiltins, void(), void(const Mat4&)),
        JSB_METHODS(setUniformLocationWith3i, setUniformLocationWith4f, updateUniforms, getUniformLocation, link,
                    reset, getAttribLocation),
        JSB_METHOD(getVertexAttrib),  // the record has no script form: null
        JSB_METHODS(setUniformLocationWith2f, setUniformLocationWith4i),
        JSB_METHOD_AS("setUniformLocationI32", setUniformLocationWith1i),
        JSB_METHOD(setUniformLocationWith2i));
    // The factories pair up with the two init rows: shader text or file names, with two or three
    // strings. The return type is part of each signature because it selects one overload of a
    // static function.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(createWithByteArrays, GLProgram*(const GLchar*, const GLchar*),
                             GLProgram*(const GLchar*, const GLchar*, const std::string&)),
        JSB_STATIC_OVERLOADS(createWithFilenames, GLProgram*(const std::string&, const std::string&),
                             GLProgram*(const std::string&, const std::string&, const std::string&)));
};

struct GLProgramCacheTable : jsb::Table<GLProgramCache, "js_cocos2dx_GLProgramCache"> {
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("loadDefaultShaders", loadDefaultGLPrograms),
        JSB_METHOD(reloadDefaultGLProgramsRelativeToLights),
        JSB_METHOD_AS("addProgram", addGLProgram),
        JSB_METHOD_AS("reloadDefaultShaders", reloadDefaultGLPrograms),
        JSB_METHOD_AS("getProgram", getGLProgram));
    // Scripts get their cache object from getInstance, and the rows above are called on it.
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

// A default argument is not part of a member pointer's type, so a row bound straight to the
// engine's member could not leave the flag out. This function takes it as optional and is bound in
// its place.
void applyAttributes(GLProgramState* state, std::optional<bool> applyAttribFlags) {
    // value_or tests whether a value is present, not whether it is true: applyAttributes() passes
    // true, and applyAttributes(false) still passes false.
    state->applyAttributes(applyAttribFlags.value_or(true));
}

using UniformCallback = const UniformValue::Callback&;

// The uniform setters take a location before a name: a number or a numeric
// string is a location, any other string a name. Textures take names first.
struct GLProgramStateTable : jsb::Table<GLProgramState, "js_cocos2dx_GLProgramState"> {
    // The order of the forms within a row decides calls that fit more than one. setUniformInt("3",
    // 7) sets location 3, while setUniformInt("u_count", 7) fails as a location and goes on to the
    // name form. With the forms swapped, a plain 3 would be read as the name "3", since numbers
    // also read as strings.
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(setUniformCallback, void(GLint, UniformCallback), void(const std::string&, UniformCallback)),
        JSB_METHODS(getVertexAttribsFlags, applyAutoBinding),
        JSB_OVERLOADS(setUniformVec2, void(GLint, const Vec2&), void(const std::string&, const Vec2&)),
        JSB_OVERLOADS(setUniformVec3, void(GLint, const Vec3&), void(const std::string&, const Vec3&)),
        JSB_METHODS(setVertexAttribCallback, apply, getNodeBinding, applyGLProgram, setNodeBinding),
        JSB_OVERLOADS(setUniformInt, void(GLint, int), void(const std::string&, int)),
        JSB_METHOD(setParameterAutoBinding),
        JSB_OVERLOADS(setUniformVec2v, void(GLint, ssize_t, const Vec2*), void(const std::string&, ssize_t, const Vec2*)),
        JSB_METHOD(getUniformCount),
        JSB_METHOD(applyAttributes, &applyAttributes),
        JSB_METHODS(clone, setGLProgram),
        // Scripts have no form for the float array: no call matches.
        JSB_OVERLOADS(setUniformFloatv, void(GLint, ssize_t, const float*),
                      void(const std::string&, ssize_t, const float*)),
        JSB_METHOD(getGLProgram),
        JSB_OVERLOADS(setUniformTexture, void(const std::string&, GLuint), void(const std::string&, Texture2D*),
                      void(GLint, Texture2D*), void(GLint, GLuint)),
        JSB_METHOD(applyUniforms),
        JSB_OVERLOADS(setUniformFloat, void(GLint, float), void(const std::string&, float)),
        JSB_OVERLOADS(setUniformMat4, void(GLint, const Mat4&), void(const std::string&, const Mat4&)),
        JSB_OVERLOADS(setUniformVec3v, void(GLint, ssize_t, const Vec3*), void(const std::string&, ssize_t, const Vec3*)),
        JSB_METHOD(getVertexAttribCount));
    // create gives a new state on each call. The getOrCreate functions give the cached state of a
    // program, so a uniform set on it shows in every node that shares it; a node needing its own
    // values wants create or clone.
    JSB_STATIC_ROWS(
        JSB_STATICS(create, getOrCreateWithGLProgramName, getOrCreateWithGLProgram, getOrCreateWithShaders));
};

}  // namespace

// The tables above have internal linkage, so a class must be listed here for its tables to be
// reachable from outside. Each name needs a struct of the same name with Table added.
JSB_CLASS_TABLES(js_cocos2dx, GLProgram, GLProgramCache, GLProgramState)
