/*
 * Script natives for 3D sprites, meshes, terrains, model bundles and cube textures, with two
 * converters that build terrain records from script objects. A native checks its argument count,
 * converts the arguments to C++ values, calls the engine and puts the result in rval. Methods that
 * convert arguments after resolving `this` check the pairing again, because a conversion can run
 * script code. The asynchronous sprite load is the one path that outlives its call: its callback
 * and argument sit in a shared AsyncLoad held by the completion given to the engine. The
 * registration function at the end publishes the natives through one table.
 */
#include "3d/sprite3d_natives.h"

#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <memory>
#include <optional>
#include <string>

#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "binder/numbers.h"
#include "bridge/function_wrapper.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "host/script_holder.h"
#include "jsb_cocos2dx_3d_auto.h"

using cocos2d::AABB;
using cocos2d::Bundle3D;
using cocos2d::Mesh;
using cocos2d::MeshVertexAttrib;
using cocos2d::Sprite3D;
using cocos2d::Terrain;
using cocos2d::Texture2D;
using cocos2d::TextureCube;

namespace {

// Text carried in the Site records for the log; nothing in this unit opens it as a path.
const char kSourceFile[] = "..\\manual\\3d\\jsb_cocos2dx_3d_manual";

// A failure of `native` logged from this unit, with the bare texts.
constexpr jsb::Site logged(const char* native) { return {native, "", kSourceFile}; }

}  // namespace

// --- terrain data ------------------------------------------------------------

bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, Terrain::DetailMap* ret) {
    // Built at compile time, so naming the failure place costs nothing on the successful path.
    constexpr jsb::Site site = logged("jsval_to_DetailMap");
    if (!v.isObject()) return jsb::argumentError(cx, site);
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue file(cx), size(cx);
    if (!JS_GetProperty(cx, obj, "file", &file) || !JS_GetProperty(cx, obj, "size", &size))
        return jsb::argumentError(cx, site);
    // Both values are converted into locals first, so a failure here leaves `ret` exactly as it
    // was.
    std::string path;
    double detailSize;
    if (!jsval_to_std_string(cx, file, &path) || !jsb::readNumber(cx, size, &detailSize))
        return jsb::argumentError(cx, site);
    ret->_detailMapSrc = std::move(path);
    ret->_detailMapSize = static_cast<float>(detailSize);
    return true;
}

// Works in two stages: the scalar fields are converted together and then stored, and the detail
// maps follow one by one. A failure in the first stage leaves `ret` untouched; a failure in the
// second leaves the scalars and the earlier maps stored.
bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, Terrain::TerrainData* ret) {
    constexpr jsb::Site site = logged("jsval_to_TerrainData");
    if (!v.isObject()) return jsb::argumentError(cx, site);
    JS::RootedObject obj(cx, &v.toObject());
    // Each value is rooted because the property reads that follow can run getters and trigger a
    // collection.
    JS::RootedValue heightMap(cx), alphaMap(cx), chunkSize(cx), mapHeight(cx), mapScale(cx), detailMap(cx);
    if (!JS_GetProperty(cx, obj, "heightMap", &heightMap) || !JS_GetProperty(cx, obj, "alphaMap", &alphaMap) ||
        !JS_GetProperty(cx, obj, "chunkSize", &chunkSize) || !JS_GetProperty(cx, obj, "mapHeight", &mapHeight) ||
        !JS_GetProperty(cx, obj, "mapScale", &mapScale) || !JS_GetProperty(cx, obj, "detailMap", &detailMap))
        return jsb::argumentError(cx, site);
    std::string heightPath, alphaPath;
    cocos2d::Size chunk;
    double scale, height;
    // An absent map height reads as NaN, and is taken so.
    if (!jsval_to_std_string(cx, heightMap, &heightPath) || !jsval_to_std_string(cx, alphaMap, &alphaPath) ||
        !jsval_to_Size(cx, chunkSize, &chunk) || !jsb::readNumber(cx, mapScale, &scale) ||
        !jsb::readNumber(cx, mapHeight, &height))
        return jsb::argumentError(cx, site);
    ret->_heightMapSrc = std::move(heightPath);
    ret->setAlphaMapSrc(alphaPath);
    ret->_chunkSize = chunk;
    ret->_mapHeight = static_cast<float>(height);
    ret->_mapScale = static_cast<float>(scale);
    // Not read from the script object: every record converted here gets the same ratio.
    ret->_skirtHeightRatio = 1.0f;

    uint32_t count = 0;
    // A detailMap that is missing or not an object gives a null `maps` and a count of 0, so the
    // loop is skipped and the terrain has no detail maps.
    JS::RootedObject maps(cx, detailMap.isObject() ? &detailMap.toObject() : nullptr);
    if (maps && !JS::GetArrayLength(cx, maps, &count)) return jsb::argumentError(cx, site);
    // The record holds four: a longer list is refused, never cut.
    if (count > static_cast<uint32_t>(Terrain::TerrainData::kMaxDetailMaps)) return jsb::argumentError(cx, site);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < count; ++i) {
        if (!JS_GetElement(cx, maps, i, &element)) {
            // A throwing read ends the conversion with its own error.
            if (JS_IsExceptionPending(cx)) return jsb::argumentError(cx, site);
            // A read that failed without an exception becomes undefined, which jsval_to_DetailMap
            // refuses because it is not an object. A hole in the list therefore fails the whole
            // conversion instead of being skipped.
            element.setUndefined();
        }
        Terrain::DetailMap map;
        if (!jsval_to_DetailMap(cx, element, &map)) return jsb::argumentError(cx, site);
        ret->_detailMaps[i] = std::move(map);
    }
    // Stored last, so it counts only entries that were really filled. With three maps and a bad
    // third one, entries 0 and 1 are written but this amount keeps its earlier value.
    ret->_detailMapAmount = static_cast<int>(count);
    return true;
}

namespace {

// --- the natives -------------------------------------------------------------

// What carries the script's callback argument through an asynchronous load:
// the argument stays rooted until the completion has run, or until the
// runtime goes.
class Sprite3DAsyncLoadParam : public ScriptHolder {
public:
    // The value is rooted persistently because the load finishes after the native has returned,
    // when the call's own arguments no longer protect it.
    Sprite3DAsyncLoadParam(JSContext* cx, JS::HandleValue v) : context(cx) { value.emplace(cx, v); }
    ~Sprite3DAsyncLoadParam() override { value.reset(); }

    JSContext* context;
    // Optional so that the root can be dropped while the record itself lives on. Readers must test
    // it before use, as the completion does.
    std::optional<JS::PersistentRootedValue> value;

private:
    // Drops the root early; a persistent root must not outlive its runtime. A completion arriving
    // later finds no value and passes undefined.
    void disarm() override { value.reset(); }
};

// One load's completion state, shared by every copy of the completion: the
// wrapper goes with the last copy, and so does the record if the engine
// never called it.
struct AsyncLoad {
    std::shared_ptr<JSFunctionWrapper> wrapper;
    // Owned here until the completion moves it out; the raw `param` given to the engine points at
    // this same object.
    std::unique_ptr<Sprite3DAsyncLoadParam> record;
};

// Calls the script with (sprite, argument), then frees the record. What the
// script throws, or calling a value that is no function, is reported as the
// entry ends.
void js_cocos2dx_Sprite3D_createAsync_lambda(AsyncLoad& load, Sprite3D* sprite, void* param) {
    // Only the record this load made is taken for one.
    std::unique_ptr<Sprite3DAsyncLoadParam> record;
    // Moving the record out makes this a one-time step. On a second call load.record is null, a
    // non-null `param` no longer matches, and the script would get undefined as its argument.
    if (param && param == load.record.get()) record = std::move(load.record);
    // Comes after the record is taken, so returning here still frees it.
    if (!load.wrapper->isArmed()) return;
    runAsEngineEntry([&](JSContext* cx) {
        // Both slots start as undefined. A null sprite, or one without a proxy, leaves the first
        // that way, while a proxy without an object gives null.
        JS::RootedValueArray<2> args(cx);
        JSProxyRecord* proxy = sprite ? native_to_proxy(cx, sprite) : nullptr;
        if (proxy) args[0].set(proxy->obj ? JS::ObjectValue(*proxy->obj) : JS::NullValue());
        args[1].set(record && record->value ? record->value->get() : JS::UndefinedValue());
        JS::RootedValue ignored(cx);
        (void)load.wrapper->invoke(args, &ignored);
    });
}

bool js_cocos2dx_Sprite3D_createAsync(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 4 && argc != 5) return jsb::wrongCount(cx, jsb::quiet());
    // A path that does not convert stays empty: the load then fails.
    std::string modelPath;
    if (!jsval_to_std_string(cx, args[0], &modelPath)) modelPath.clear();
    // The callback, its target and its argument are the last three.
    const unsigned callback = argc - 3;
    // With 4 arguments `callback` is 1, so the target is argument 2 and the user value argument 3.
    // With 5 arguments it is 2, which leaves argument 1 for the texture path. A target that is not
    // an object becomes null.
    JS::RootedObject target(cx, args[callback + 1].isObject() ? &args[callback + 1].toObject() : nullptr);
    auto load = std::make_shared<AsyncLoad>();
    load->wrapper = std::make_shared<JSFunctionWrapper>(cx, target, args[callback]);
    load->record = std::make_unique<Sprite3DAsyncLoadParam>(cx, args[callback + 2]);
    void* param = load->record.get();
    // Capturing the shared pointer by value keeps the wrapper and the record alive as long as the
    // engine holds a copy of the completion, which also keeps `param` valid.
    auto completion = [load](Sprite3D* sprite, void* p) { js_cocos2dx_Sprite3D_createAsync_lambda(*load, sprite, p); };
    if (argc == 4) {
        Sprite3D::createAsync(modelPath, completion, param);
    } else {
        std::string texturePath;
        if (!jsval_to_std_string(cx, args[1], &texturePath)) texturePath.clear();
        Sprite3D::createAsync(modelPath, texturePath, completion, param);
    }
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_Terrain_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site site = logged("js_cocos2dx_Terrain_create");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1 && argc != 2) return jsb::wrongCount(cx, jsb::quiet());
    Terrain::TerrainData data;
    bool ok = jsval_to_TerrainData(cx, args[0], &data);
    // The value used when the script passes only the terrain data.
    int32_t fixedType = 1;
    // Read even after a failed terrain data, unless that left an error
    // pending: nothing may call into scripts then.
    if (argc == 2 && !JS_IsExceptionPending(cx)) ok = jsval_to_int32(cx, args[1], &fixedType) && ok;
    if (!ok || JS_IsExceptionPending(cx)) return jsb::argumentError(cx, site);
    Terrain* terrain = Terrain::create(data, static_cast<Terrain::CrackFixedType>(fixedType));
    // A terrain the engine could not create reaches the script as null, not as an error.
    args.rval().set(terrain ? native_to_jsval(cx, terrain) : JS::NullValue());
    return true;
}

bool js_cocos2dx_Bundle3D_getTrianglesList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet());
    std::string modelPath;
    if (!jsval_to_std_string(cx, args[0], &modelPath))
        return jsb::argumentError(cx, logged("js_cocos2dx_Bundle3D_getTrianglesList"));
    args.rval().set(std_vector_Vec3_to_jsval(cx, Bundle3D::getTrianglesList(modelPath)));
    return true;
}

bool js_cocos2dx_Sprite3D_getAABB(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site site = logged("js_cocos2dx_Sprite3D_getAABB");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // No argument is converted after this, so no script runs between resolving the sprite and
    // using it, and the pairing needs no second check.
    Sprite3D* sprite = computedThisNative<Sprite3D>(cx, args);
    if (!sprite) return jsb::invalidNative(cx, site);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet());
    const AABB box = sprite->getAABB();
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) return jsb::argumentError(cx, site);
    // One root serves both corners: the first is already stored on `result` when the second
    // overwrites it.
    JS::RootedValue corner(cx, Vec3_to_jsval(cx, box._min));
    // Scripts can list and overwrite min and max but cannot delete them.
    constexpr unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, result, "min", corner, attrs)) return jsb::argumentError(cx, site);
    corner = Vec3_to_jsval(cx, box._max);
    if (!JS_DefineProperty(cx, result, "max", corner, attrs)) return jsb::argumentError(cx, site);
    args.rval().setObject(*result);
    return true;
}

bool js_cocos2dx_Mesh_getMeshVertexAttribute(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const char* kNamed = "js_cocos2dx_3d_Mesh_getMeshVertexAttribute";
    constexpr jsb::Site site{"js_cocos2dx_Mesh_getMeshVertexAttribute", kNamed, kSourceFile};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Kept rooted so that the object can be compared with `mesh` again after the index conversion.
    JS::RootedObject thisObj(cx);
    Mesh* mesh = computedThisNative<Mesh>(cx, args, &thisObj);
    if (!mesh) return jsb::invalidNative(cx, site);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(kNamed), argc, {1});
    int32_t index;
    if (!jsval_to_int32(cx, args[0], &index)) return jsb::argumentError(cx, site);
    // Reading the index can run a script that frees the mesh.
    if (!jsb::stillPaired(thisObj.get(), mesh)) return jsb::invalidNative(cx, site);
    // Only the mesh's own attributes: an index past them is refused.
    if (index < 0 || index >= mesh->getMeshVertexAttribCount()) return jsb::argumentError(cx, site);
    // The bound check above keeps this in range: a mesh with 3 attributes accepts 0, 1 and 2, and
    // refuses 3 and -1.
    const MeshVertexAttrib attrib = mesh->getMeshVertexAttribute(index);
    args.rval().set(MeshVertexAttrib_to_jsval(cx, attrib));
    return true;
}

bool js_cocos2dx_CCTextureCube_setTexParameters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    TextureCube* cube = computedThisNative<TextureCube>(cx, args, &thisObj);
    if (!cube) return jsb::invalidNative(cx, jsb::quiet());
    if (argc != 4) return jsb::wrongCount(cx, jsb::quiet(), argc, {4});
    uint32_t values[4] = {};
    // Stays false once any conversion fails. If the second argument fails without an exception,
    // the third and fourth are still converted, yet the call ends in an error and the cube is left
    // unchanged.
    bool ok = true;
    // Every conversion runs, unless one left an error pending.
    for (unsigned i = 0; i < 4; ++i)
        ok = !JS_IsExceptionPending(cx) && jsval_to_uint32(cx, args[i], &values[i]) && ok;
    constexpr jsb::Site site = logged("js_cocos2dx_CCTextureCube_setTexParameters");
    if (!ok) return jsb::argumentError(cx, site);
    if (!jsb::stillPaired(thisObj.get(), cube)) return jsb::invalidNative(cx, jsb::quiet());
    // The script passes the four values in the order of the struct's own fields, so reordering
    // them here would swap settings silently.
    const Texture2D::_TexParams params{values[0], values[1], values[2], values[3]};
    cube->setTexParameters(params);
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_Terrain_getHeightData(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr const char* kName = "js_cocos2dx_Terrain_getHeightData";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked before `this`, so a call with extra arguments reports the count even on
    // an invalid object.
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet());
    Terrain* terrain = computedThisNative<Terrain>(cx, args);
    if (!terrain) return jsb::invalidNative(cx, {kName, kName, kSourceFile});
    args.rval().set(std_vector_float_to_jsval(cx, terrain->getHeightData()));
    return true;
}

// --- registration --------------------------------------------------------------

const StaticRow kStatics[] = {
    {"Sprite3D", JSB_NATIVE("createAsync", js_cocos2dx_Sprite3D_createAsync, 4)},
    {"Terrain", JSB_NATIVE("create", js_cocos2dx_Terrain_create, 2)},
    {"Bundle3D", JSB_NATIVE("getTrianglesList", js_cocos2dx_Bundle3D_getTrianglesList, 1)},
    {nullptr, JS_FS_END},
};
// The last number in a row is only the function's declared length. Each native checks argc itself:
// createAsync declares 4 but also takes 5. JS_FS_END must close the table.
constexpr JSFunctionSpec kSprite3DRows[] = {JSB_NATIVE("getAABB", js_cocos2dx_Sprite3D_getAABB, 0), JS_FS_END};
constexpr JSFunctionSpec kMeshRows[] = {
    JSB_NATIVE("getMeshVertexAttribute", js_cocos2dx_Mesh_getMeshVertexAttribute, 1), JS_FS_END};
constexpr JSFunctionSpec kTextureCubeRows[] = {
    JSB_NATIVE("setTexParameters", js_cocos2dx_CCTextureCube_setTexParameters, 4), JS_FS_END};
constexpr JSFunctionSpec kTerrainRows[] = {
    JSB_NATIVE("getHeightData", js_cocos2dx_Terrain_getHeightData, 0), JS_FS_END};

// Every function read-only and permanent, not enumerable.
const jsb::HandRows k3DRows[] = {
    jsb::onConstructors(kStatics, jsb::kStaticAttrs, "jsb"),
    jsb::onPrototype(typeid(Sprite3D), kSprite3DRows, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(Mesh), kMeshRows, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(TextureCube), kTextureCubeRows, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(Terrain), kTerrainRows, jsb::kStaticAttrs),
};

}  // namespace

void js_cocos2dx_3d_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    // A native missing from this table is never published, so a new class needs its own entry
    // there as well as its rows.
    jsb::defineHandRows(cx, global, k3DRows);
}
