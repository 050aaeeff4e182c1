#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "math/Vec3.h"

namespace cocos2d {

class MeshIndexData;
class MeshVertexData;
class Ray;
class Texture2D;

// A height-map terrain node. The height map is an image (PNG or JPEG, read
// through Image): each pixel is one sample, its grey value (the first channel
// of a colour image) over 255 times the map height. Samples are spaced by the
// map scale along x (image columns) and z (image rows, top row first), the
// grid centred on the node's origin; heights go along y. Positions, normals
// and rays are in the terrain's own space (its node's coordinates).
//
// It draws as one indexed mesh through the renderer's 3D commands (depth
// tested), textured by its first detail map stretched over the whole
// terrain, or without one by its heights as grey (lowest black, highest
// white); with the wire flag, as lines along the grid. Levels of detail,
// skirts, the alpha map, the light direction and map, the frustum-cull flag
// and the crack-fix type are kept as state and take no part in drawing.
class Terrain : public Node {
public:
    // How chunks of different detail meet; kept.
    enum class CrackFixedType {
        SKIRT,
        INCREASE_LOWER,
    };

    // A texture laid over the terrain and the world size one repeat covers.
    struct DetailMap {
        DetailMap() = default;
        DetailMap(const std::string& detailMapPath, float detailMapSize = 35.0f)
            : _detailMapSrc(detailMapPath), _detailMapSize(detailMapSize) {}
        std::string _detailMapSrc;
        float _detailMapSize = 35.0f;
    };

    // What a terrain is made from. It owns its alpha-map text, a
    // NUL-terminated copy (setAlphaMapSrc), and frees it.
    struct TerrainData {
        static constexpr int kMaxDetailMaps = 4;

        TerrainData() = default;
        TerrainData(const TerrainData& other) { *this = other; }
        TerrainData& operator=(const TerrainData& other);
        TerrainData(TerrainData&&) = default;
        TerrainData& operator=(TerrainData&&) = default;

        const char* getAlphaMapSrc() const { return _alphaMapSrc.get(); }
        void setAlphaMapSrc(const std::string& path);

        Size _chunkSize;
        std::string _heightMapSrc;
        std::unique_ptr<char[]> _alphaMapSrc;
        std::array<DetailMap, kMaxDetailMaps> _detailMaps;
        // How many of _detailMaps are set (at most kMaxDetailMaps).
        int _detailMapAmount = 0;
        float _mapHeight = 2.0f;
        float _mapScale = 0.1f;
        float _skirtHeightRatio = 1.0f;
    };

    // The most samples a height map may have (1025 x 1025).
    static constexpr long long kMaxHeightMapSamples = 1025LL * 1025;

    // Null, with a log line, when the height map cannot be read.
    static Terrain* create(const TerrainData& parameter, CrackFixedType fixedType = CrackFixedType::INCREASE_LOWER);

    // Uninitialised: no samples until initWithTerrainData (or initHeightMap).
    Terrain();
    ~Terrain() override;

    // Takes the data and reads its height map and textures; false, with a
    // log line, when the map scale is NaN, infinite or 0, or the height map
    // is missing, cannot be decoded or has too many samples.
    bool initWithTerrainData(const TerrainData& parameter, CrackFixedType fixedType);
    // Sets the kept state to its defaults; always true.
    bool initProperties();
    // Reads the samples of the image at `heightMap`; false (logged) when it
    // does not load or has more than kMaxHeightMapSamples, the samples as
    // they were.
    bool initHeightMap(const std::string& heightMap);
    // Loads the first detail map's texture; true without one, false when it
    // does not load.
    bool initTextures();
    // The height map and textures read again from their files.
    void reload();
    void resetHeightMap(const std::string& heightMap);

    // Heights.
    // Bilinear between the four samples round (x, z); outside the grid the
    // nearest edge's. The surface normal there goes to `normal` when given.
    // 0 (and a normal straight up) without samples.
    float getHeight(float x, float z, Vec3* normal = nullptr) const;
    float getHeight(const Vec2& pos, Vec3* normal = nullptr) const;
    // At pixel (x, y) of the height map: the height, and the normal from the
    // neighbouring samples (one-sided at the edges). Outside the map: 0 and
    // straight up.
    float getImageHeight(int pixelX, int pixelY) const;
    Vec3 getNormal(int pixelX, int pixelY) const;
    float getMinHeight() const { return _minHeight; }
    float getMaxHeight() const { return _maxHeight; }
    // The height map's size in pixels (samples).
    Size getTerrainSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    int getHeightMapWidth() const { return _width; }
    int getHeightMapHeight() const { return _height; }
    // Every height, row after row of the image.
    std::vector<float> getHeightData() const { return _heights; }
    // A world position (x, z) as height-map pixel coordinates (fractional).
    Vec2 convertToTerrainSpace(const Vec2& worldSpace) const;

    // The first point where the ray meets the surface, found exactly in each
    // cell of the grid the ray crosses, however thin the crossing. False
    // (and the point unchanged) when it misses; the point-returning form
    // gives (0, 0, 0) then.
    bool getIntersectionPoint(const Ray& ray, Vec3& intersectionPoint) const;
    Vec3 getIntersectionPoint(const Ray& ray) const;

    // Kept state.
    void setDrawWire(bool boolValue) { _drawWire = boolValue; }
    bool isDrawWire() const { return _drawWire; }
    void setLODDistance(float lod1, float lod2, float lod3) { _lodDistances = {lod1, lod2, lod3}; }
    const std::array<float, 3>& getLODDistance() const { return _lodDistances; }
    void setSkirtHeightRatio(float ratio) { _terrainData._skirtHeightRatio = ratio; }
    float getSkirtHeightRatio() const { return _terrainData._skirtHeightRatio; }
    void setMaxDetailMapAmount(int maxValue) { _maxDetailMapAmount = maxValue; }
    int getMaxDetailMapAmount() const { return _maxDetailMapAmount; }
    // An index past the four slots is ignored; slot 0 textures the terrain.
    void setDetailMap(unsigned int index, DetailMap detailMap);
    const TerrainData& getTerrainData() const { return _terrainData; }
    CrackFixedType getCrackFixedType() const { return _crackFixedType; }
    void setLightDir(const Vec3& lightDir) { _lightDir = lightDir; }
    const Vec3& getLightDir() const { return _lightDir; }
    void setLightMap(const std::string& fileName) { _lightMap = fileName; }
    const std::string& getLightMap() const { return _lightMap; }
    // Retained; null clears.
    void setAlphaMap(Texture2D* newAlphaMapTexture);
    Texture2D* getAlphaMap() const { return _alphaMap; }
    void setIsEnableFrustumCull(bool boolValue) { _frustumCull = boolValue; }
    bool isEnableFrustumCull() const { return _frustumCull; }
    // The texture the surface draws with: the first detail map's, or null.
    Texture2D* getDetailTexture() const { return _detailTexture; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    float sample(int column, int row) const { return _heights[static_cast<std::size_t>(row) * _width + column]; }
    // The height and slopes of the bilinear patch at grid coordinates (u, v).
    float heightAtGrid(float u, float v, float* slopeU, float* slopeV) const;
    // Makes the mesh and its line list when first drawn.
    bool prepareMesh();
    // The heights as grey, lowest black and highest white; null if it
    // cannot be made.
    Texture2D* greyTexture();
    void releaseMesh();

    TerrainData _terrainData;
    CrackFixedType _crackFixedType = CrackFixedType::INCREASE_LOWER;
    std::vector<float> _heights;
    int _width = 0;
    int _height = 0;
    float _minHeight = 0.0f;
    float _maxHeight = 0.0f;

    std::array<float, 3> _lodDistances{64.0f, 128.0f, 192.0f};
    int _maxDetailMapAmount = TerrainData::kMaxDetailMaps;
    bool _drawWire = false;
    bool _frustumCull = true;
    Vec3 _lightDir{-1.0f, -1.0f, 0.0f};
    std::string _lightMap;
    Texture2D* _alphaMap = nullptr;
    Texture2D* _detailTexture = nullptr;

    // Drawing: made from the samples when first drawn, dropped when they change.
    MeshVertexData* _vertexData = nullptr;
    MeshIndexData* _triangles = nullptr;
    MeshIndexData* _lines = nullptr;
    Texture2D* _greyTexture = nullptr;
};

}  // namespace cocos2d
