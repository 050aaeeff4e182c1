#pragma once

// The gl functions that do more than forward one call: object names made
// and deleted one at a time, and queries whose answers GL writes into output
// parameters (strings, arrays, {size, type, name} objects, typed arrays);
// and cc.GLNode, the node whose script method "draw" runs inside the frame.

#include <jsapi.h>

#include <string_view>
#include <vector>

namespace jsb::gl {

// The names of a GL extension text, split as "getSupportedExtensions" gives
// them: a space or a comma ends a name, and the character after it always
// begins the next, even when it is a separator too; the end of the text ends
// the last name. So an empty text is one empty name, a trailing separator
// adds no empty name, and two separators in a row give a name that starts
// with the second.
std::vector<std::string_view> splitExtensions(std::string_view text);

}  // namespace jsb::gl

// The hand-written gl functions; the registration's table gives each its
// place, script name and declared count (opengl/registration.cpp).
// Their arguments are read, and their failures said, as the one-call
// functions' are; without a GL context they make no GL call and give their
// neutral answer (0, "", an empty array, {size: -1, type: -1, name: ""}).
bool JSB_glGetSupportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenBuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenFramebuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenRenderbuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGenTextures(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteBuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteFramebuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteRenderbuffers(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glDeleteTextures(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetActiveAttrib(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetActiveUniform(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetAttachedShaders(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetProgramInfoLog(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderInfoLog(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderSource(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetProgramiv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetShaderiv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetTexParameterfv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glGetUniformfv(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_glShaderSource(JSContext* cx, unsigned argc, JS::Value* vp);

// Publishes cc.GLNode on `cc`.
void js_cocos2dx_GLNode_register(JSContext* cx, JS::HandleObject cc);
