// The terrain classes of the 3d module: the height-map terrain and the cube
// texture. Their rows come with the terrain.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_auto.h"

#include "3d/sprite3d_natives.h"
#include "math/Ray.h"

using cocos2d::Ray;
using cocos2d::Terrain;
using cocos2d::TextureCube;
using cocos2d::Vec2;
using cocos2d::Vec3;

namespace jsb {

// Terrain data is read by its hand-written conversion, which raises its own
// error: the row's argument failure then only logs.
JSB_ARG_CONVERSION(cocos2d::Terrain::TerrainData, jsval_to_TerrainData)
// Scripts set detail maps through the terrain data: the row converts its
// index and fails.
JSB_NO_CONVERSION(cocos2d::Terrain::DetailMap)

}  // namespace jsb

namespace {

// A pixel coordinate of the terrain `this` stands for: one outside its
// height map fails as the argument, so the engine is never asked past it.
template <bool Column>
struct Pixel {
    int value;
};

}  // namespace

template <bool Column>
struct jsb::Arg<Pixel<Column>> {
    using Storage = int;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        if (!readInteger<IntegerRule::Int32>(call.cx, v, &out)) return Conv::Failed;
        const Terrain* terrain = call.thisv.isObject() ? pairedNative<Terrain>(&call.thisv.toObject()) : nullptr;
        const int extent = !terrain ? 0 : Column ? terrain->getHeightMapWidth() : terrain->getHeightMapHeight();
        return out >= 0 && out < extent ? Conv::Ok : Conv::Failed;
    }
    static Pixel<Column> pass(Storage& s) { return {s}; }
};

namespace {

Vec3 getNormal(Terrain* terrain, Pixel<true> x, Pixel<false> y) { return terrain->getNormal(x.value, y.value); }
float getImageHeight(Terrain* terrain, Pixel<true> x, Pixel<false> y) {
    return terrain->getImageHeight(x.value, y.value);
}

// The overloads of getHeight by count, a position before coordinates. The
// normal is an engine vector no script object stands for: only null
// reaches the engine.
float heightAt(Terrain* terrain, const Vec2& pos) { return terrain->getHeight(pos); }
float heightAtWithNormal(Terrain* terrain, const Vec2& pos, Vec3* normal) { return terrain->getHeight(pos, normal); }
float heightAtXZ(Terrain* terrain, float x, float z) { return terrain->getHeight(x, z); }
float heightAtXZWithNormal(Terrain* terrain, float x, float z, Vec3* normal) {
    return terrain->getHeight(x, z, normal);
}

// A ray and a position: whether the ray meets the surface; the point goes
// to a copy and is not written back.
bool meets(Terrain* terrain, const Ray& ray, const Vec3& point) {
    Vec3 found = point;
    return terrain->getIntersectionPoint(ray, found);
}
Vec3 firstPoint(Terrain* terrain, const Ray& ray) { return terrain->getIntersectionPoint(ray); }

struct TerrainTable : jsb::Table<Terrain, jsb::module3d::prefix<"Terrain">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(initHeightMap, setMaxDetailMapAmount, setDrawWire, setDetailMap, resetHeightMap, setLightDir,
                    setAlphaMap, setSkirtHeightRatio, convertToTerrainSpace, initTextures, initProperties),
        JSB_OVERLOADS_OF("getHeight", getHeight, &heightAt, &heightAtWithNormal, &heightAtXZ, &heightAtXZWithNormal),
        JSB_METHODS(initWithTerrainData, setLODDistance, getTerrainSize),
        JSB_OVERLOADS_OF("getIntersectionPoint", getIntersectionPoint, &meets, &firstPoint),
        JSB_METHOD(getNormal, &getNormal),
        JSB_METHOD(reload),
        JSB_METHOD(getImageHeight, &getImageHeight),
        JSB_METHODS(setLightMap, setIsEnableFrustumCull, getMinHeight, getMaxHeight));
};

struct TextureCubeTable : jsb::CreateTable<TextureCube, jsb::module3d::prefix<"TextureCube">> {
    JSB_METHOD_ROWS(JSB_METHOD(reloadTexture));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d, Terrain, TextureCube)
