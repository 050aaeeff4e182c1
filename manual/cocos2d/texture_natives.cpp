// Hand-written natives of textures: the four GL texture parameters at once.
#include "cocos2d/cocos2d_specifics.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "cocos2d/node_natives.h"
#include "renderer/Texture2D.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

void setTexParameters(Texture2D* texture, GLuint minFilter, GLuint magFilter, GLuint wrapS, GLuint wrapT) {
    texture->setTexParameters(Texture2D::TexParams{minFilter, magFilter, wrapS, wrapT});
}

constexpr JSNative setTexParametersOfTexture =
    jsb::method<"js_cocos2dx_CCTexture2D_setTexParameters", Texture2D, &setTexParameters, jsb::Count::Signature, "">;

// (min filter, mag filter, wrap s, wrap t). A `this` without a texture is
// refused at once, without log lines.
bool js_cocos2dx_CCTexture2D_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!jsb::thisNative<Texture2D>(args)) return jsb::invalidNative(cx, jsb::quiet());
    return setTexParametersOfTexture(cx, argc, vp);
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kTextureRowArray[] = {
    {core::Texture2DFunctions, JSB_NATIVE("retain", js_cocos2dx_retain, 0)},
    {core::Texture2DFunctions, JSB_NATIVE("release", js_cocos2dx_release, 0)},
    {core::Texture2DFunctions, JSB_NATIVE("setTexParameters", js_cocos2dx_CCTexture2D_setTexParameters, 4)},
};

}  // namespace

const jsb::GroupTable kTextureRows = kTextureRowArray;
