// Hand-written natives of cc.TMXLayer: a tile's flags and the layer's GIDs
// as a Uint32Array, in the two places the manual registration defines them.
#include "cocos2d/core_rows.h"
#include "cocos2d/cocos2d_specifics.h"

#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cstring>

#include "2d/TMXLayer.h"
#include "binder/binder.h"
#include "binder/errors.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// The flags only; the GID is getTileGIDAt's.
uint32_t tileFlagsAt(TMXLayer* layer, const Vec2& tileCoordinate) {
    TMXTileFlags flags;
    layer->getTileGIDAt(tileCoordinate, &flags);
    return flags;
}

constexpr JSNative tileFlagsOfLayer =
    jsb::method<jsb::Name{"js_cocos2dx_CCTMXLayer_getTileFlagsAt", kSourceFile}, TMXLayer, &tileFlagsAt,
                jsb::Count::Signature, "">;

// (tile coordinate). A `this` without a layer is refused at once, without
// log lines.
bool js_cocos2dx_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!jsb::thisNative<TMXLayer>(args)) return jsb::invalidNative(cx, jsb::quiet());
    return tileFlagsOfLayer(cx, argc, vp);
}

// A copy of the layer's width x height GIDs, flags included.
bool js_cocos2dx_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr char kNative[] = "js_cocos2dx_CCTMXLayer_getTiles";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TMXLayer* layer = jsb::thisNative<TMXLayer>(args);
    if (!layer) return jsb::invalidNative(cx, {kNative, "", kSourceFile});
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), argc, {0});
    const Size& size = layer->getLayerSize();
    // The layer keeps exactly this many GIDs (whole tiles of its size).
    auto count = std::min(static_cast<std::size_t>(size.width * size.height), layer->getTileCount());
    JS::RootedObject array(cx, JS_NewUint32Array(cx, count));
    if (!array) {
        JS_ClearPendingException(cx);
        return jsb::fail(cx, jsb::quiet(), "Can't allocate enough memory.");
    }
    if (count) {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::memcpy(JS_GetUint32ArrayData(array, &shared, nogc), layer->getTiles(), count * sizeof(uint32_t));
    }
    args.rval().setObject(*array);
    return true;
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kTilemapRowArray[] = {
    {core::TMXLayerFlagsFunctions, JSB_NATIVE("getTileFlagsAt", js_cocos2dx_CCTMXLayer_getTileFlagsAt, 1)},
    {core::TMXLayerTilesFunctions, JSB_NATIVE("getTiles", js_cocos2dx_CCTMXLayer_getTiles, 0)},
};

}  // namespace

const jsb::GroupTable kTilemapRows = kTilemapRowArray;
