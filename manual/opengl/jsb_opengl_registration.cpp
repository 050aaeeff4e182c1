#include "jsb_opengl_registration.h"

#include "cocos2d/cocos2d_specifics.h"
#include "opengl/jsb_opengl_functions.h"

namespace {

// The functions of `gl`, in the order they are defined. The hand-written
// ones take their places where the comments stand.
const JSFunctionSpec kOpenGLFunctions[] = {
    // "getSupportedExtensions": hand-written
    JSB_GL("activeTexture", ActiveTexture, "u"),
    JSB_GL("_attachShader", AttachShader, "uu"),
    JSB_GL("_bindAttribLocation", BindAttribLocation, "uus"),
    JSB_GL("_bindBuffer", BindBuffer, "uu"),
    JSB_GL("_bindFramebuffer", BindFramebuffer, "uu"),
    JSB_GL("_bindRenderbuffer", BindRenderbuffer, "uu"),
    JSB_GL("_bindTexture", BindTexture, "uu"),
    JSB_GL("blendColor", BlendColor, "ffff"),
    JSB_GL("blendEquation", BlendEquation, "u"),
    JSB_GL("blendEquationSeparate", BlendEquationSeparate, "uu"),
    JSB_GL("blendFunc", BlendFunc, "uu"),
    JSB_GL("blendFuncSeparate", BlendFuncSeparate, "uuuu"),
    JSB_GL_VIA("bufferData", BufferData, 4, "uvu", bufferData),
    JSB_GL_VIA("bufferSubData", BufferSubData, 4, "uiv", bufferSubData),
    JSB_GL("checkFramebufferStatus", CheckFramebufferStatus, "u"),
    JSB_GL("clear", Clear, "u"),
    JSB_GL("clearColor", ClearColor, "ffff"),
    JSB_GL("clearDepthf", ClearDepthf, "f"),
    JSB_GL("clearStencil", ClearStencil, "i"),
    JSB_GL("colorMask", ColorMask, "bbbb"),
    JSB_GL("_compileShader", CompileShader, "u"),
    JSB_GL_VIA("compressedTexImage2D", CompressedTexImage2D, 8, "uiuiiiiv", compressedTexImage2D),
    JSB_GL_VIA("compressedTexSubImage2D", CompressedTexSubImage2D, 9, "uiiiiiuiv", compressedTexSubImage2D),
    JSB_GL("copyTexImage2D", CopyTexImage2D, "uiuiiiii"),
    JSB_GL("copyTexSubImage2D", CopyTexSubImage2D, "uiiiiiii"),
    JSB_GL("_createProgram", CreateProgram, ""),
    JSB_GL("_createShader", CreateShader, "u"),
    JSB_GL("cullFace", CullFace, "u"),
    // "_deleteBuffer", "_deleteFramebuffer": hand-written
    JSB_GL("_deleteProgram", DeleteProgram, "u"),
    // "_deleteRenderbuffer": hand-written
    JSB_GL("_deleteShader", DeleteShader, "u"),
    // "_deleteTexture": hand-written
    JSB_GL("depthFunc", DepthFunc, "u"),
    JSB_GL("depthMask", DepthMask, "b"),
    JSB_GL("depthRangef", DepthRangef, "ff"),
    JSB_GL("detachShader", DetachShader, "uu"),
    JSB_GL("disable", Disable, "u"),
    JSB_GL("disableVertexAttribArray", DisableVertexAttribArray, "u"),
    JSB_GL("drawArrays", DrawArrays, "uii"),
    JSB_GL_VIA("drawElements", DrawElements, 4, "uiuv", drawElements),
    JSB_GL("enable", Enable, "u"),
    JSB_GL("enableVertexAttribArray", EnableVertexAttribArray, "u"),
    JSB_GL("finish", Finish, ""),
    JSB_GL("flush", Flush, ""),
    JSB_GL("framebufferRenderbuffer", FramebufferRenderbuffer, "uuuu"),
    JSB_GL("framebufferTexture2D", FramebufferTexture2D, "uuuui"),
    JSB_GL("frontFace", FrontFace, "u"),
    // "_createBuffer", "_createFramebuffer", "_createRenderbuffer", "_createTexture": hand-written
    JSB_GL("generateMipmap", GenerateMipmap, "u"),
    // "_getActiveAttrib", "_getActiveUniform", "_getAttachedShaders": hand-written
    JSB_GL("_getAttribLocation", GetAttribLocation, "us"),
    JSB_GL("getError", GetError, ""),
    // "_getProgramInfoLog", "_getProgramParameter", "_getShaderInfoLog", "_getShaderSource",
    // "_getShaderParameter", "getTexParameter": hand-written
    JSB_GL_VIA("_getUniformLocation", GetUniformLocation, 2, "us", printingName),
    // "_getUniform": hand-written
    JSB_GL("hint", Hint, "uu"),
    JSB_GL("isBuffer", IsBuffer, "u"),
    JSB_GL("isEnabled", IsEnabled, "u"),
    JSB_GL("isFramebuffer", IsFramebuffer, "u"),
    JSB_GL("isProgram", IsProgram, "u"),
    JSB_GL("isRenderbuffer", IsRenderbuffer, "u"),
    JSB_GL("isShader", IsShader, "u"),
    JSB_GL("isTexture", IsTexture, "u"),
    JSB_GL("lineWidth", LineWidth, "f"),
    JSB_GL("_linkProgram", LinkProgram, "u"),
    JSB_GL("pixelStorei", PixelStorei, "ui"),
    JSB_GL("polygonOffset", PolygonOffset, "ff"),
    JSB_GL_VIA("readPixels", ReadPixels, 7, "iiiiuuv", readPixels),
    JSB_GL("releaseShaderCompiler", ReleaseShaderCompiler, ""),
    JSB_GL("renderbufferStorage", RenderbufferStorage, "uuii"),
    JSB_GL("sampleCoverage", SampleCoverage, "fb"),
    JSB_GL("scissor", Scissor, "iiii"),
    // "_shaderSource": hand-written
    JSB_GL("stencilFunc", StencilFunc, "uiu"),
    JSB_GL("stencilFuncSeparate", StencilFuncSeparate, "uuiu"),
    JSB_GL("stencilMask", StencilMask, "u"),
    JSB_GL("stencilMaskSeparate", StencilMaskSeparate, "uu"),
    JSB_GL("stencilOp", StencilOp, "uuu"),
    JSB_GL("stencilOpSeparate", StencilOpSeparate, "uuuu"),
    JSB_GL_VIA("_texImage2D", TexImage2D, 9, "uiiiiiuuv", texImage2D),
    JSB_GL("texParameterf", TexParameterf, "uuf"),
    JSB_GL("texParameteri", TexParameteri, "uui"),
    JSB_GL_VIA("_texSubImage2D", TexSubImage2D, 9, "uiiiiiuuv", texSubImage2D),
    JSB_GL("uniform1f", Uniform1f, "if"),
    JSB_GL_VIA("uniform1fv", Uniform1fv, 3, "iiF", uniformVector, 1),
    JSB_GL("uniform1i", Uniform1i, "ii"),
    JSB_GL_VIA("uniform1iv", Uniform1iv, 3, "iiI", uniformVector, 1),
    JSB_GL("uniform2f", Uniform2f, "iff"),
    JSB_GL_VIA("uniform2fv", Uniform2fv, 3, "iiF", uniformVector, 2),
    JSB_GL("uniform2i", Uniform2i, "iii"),
    JSB_GL_VIA("uniform2iv", Uniform2iv, 3, "iiI", uniformVector, 2),
    JSB_GL("uniform3f", Uniform3f, "ifff"),
    JSB_GL_VIA("uniform3fv", Uniform3fv, 3, "iiF", uniformVector, 3),
    JSB_GL("uniform3i", Uniform3i, "iiii"),
    JSB_GL_VIA("uniform3iv", Uniform3iv, 3, "iiI", uniformVector, 3),
    JSB_GL("uniform4f", Uniform4f, "iffff"),
    JSB_GL_VIA("uniform4fv", Uniform4fv, 3, "iiF", uniformVector, 4),
    JSB_GL("uniform4i", Uniform4i, "iiiii"),
    JSB_GL_VIA("uniform4iv", Uniform4iv, 3, "iiI", uniformVector, 4),
    JSB_GL_VIA("uniformMatrix2fv", UniformMatrix2fv, 4, "ibF", uniformMatrix, 2),
    JSB_GL_VIA("uniformMatrix3fv", UniformMatrix3fv, 4, "ibF", uniformMatrix, 3),
    JSB_GL_VIA("uniformMatrix4fv", UniformMatrix4fv, 4, "ibF", uniformMatrix, 4),
    JSB_GL("_useProgram", UseProgram, "u"),
    JSB_GL("_validateProgram", ValidateProgram, "u"),
    JSB_GL("vertexAttrib1f", VertexAttrib1f, "uf"),
    JSB_GL_VIA("vertexAttrib1fv", VertexAttrib1fv, 2, "uF", vertexAttribVector, 1),
    JSB_GL("vertexAttrib2f", VertexAttrib2f, "uff"),
    JSB_GL_VIA("vertexAttrib2fv", VertexAttrib2fv, 2, "uF", vertexAttribVector, 2),
    JSB_GL("vertexAttrib3f", VertexAttrib3f, "ufff"),
    JSB_GL_VIA("vertexAttrib3fv", VertexAttrib3fv, 2, "uF", vertexAttribVector, 3),
    JSB_GL("vertexAttrib4f", VertexAttrib4f, "uffff"),
    JSB_GL_VIA("vertexAttrib4fv", VertexAttrib4fv, 2, "uF", vertexAttribVector, 4),
    JSB_GL_VIA("vertexAttribPointer", VertexAttribPointer, 6, "uiubii", vertexAttribPointer),
    JSB_GL("viewport", Viewport, "iiii"),
    JS_FS_END,
};

}  // namespace

void JSB_gl_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::gl::newRuntime();
    JS::RootedObject gl(cx);
    createNamespaceObject(cx, global, "gl", &gl);
    // cc.GLNode is registered on `cc`.
    JS::RootedObject cc(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    defineRows(cx, gl, kOpenGLFunctions, jsb::gl::kFunctionAttrs);
}
