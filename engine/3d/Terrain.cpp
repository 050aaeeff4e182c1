#include "3d/Terrain.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "2d/Director.h"
#include "3d/Camera.h"
#include "3d/Mesh.h"
#include "base/Console.h"
#include "math/Ray.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// The terrain-data record.

Terrain::TerrainData& Terrain::TerrainData::operator=(const TerrainData& other) {
    if (this == &other) return *this;
    _chunkSize = other._chunkSize;
    _heightMapSrc = other._heightMapSrc;
    _alphaMapSrc.reset();
    if (other._alphaMapSrc) setAlphaMapSrc(other._alphaMapSrc.get());
    _detailMaps = other._detailMaps;
    _detailMapAmount = other._detailMapAmount;
    _mapHeight = other._mapHeight;
    _mapScale = other._mapScale;
    _skirtHeightRatio = other._skirtHeightRatio;
    return *this;
}

void Terrain::TerrainData::setAlphaMapSrc(const std::string& path) {
    _alphaMapSrc = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(_alphaMapSrc.get(), path.c_str(), path.size() + 1);
}

// Making and reading.

Terrain* Terrain::create(const TerrainData& parameter, CrackFixedType fixedType) {
    return createAutoreleased<Terrain>(
        [&](Terrain* terrain) { return terrain->init() && terrain->initWithTerrainData(parameter, fixedType); });
}

Terrain::Terrain() = default;

Terrain::~Terrain() {
    releaseMesh();
    safeRelease(_alphaMap);
    safeRelease(_detailTexture);
}

bool Terrain::initWithTerrainData(const TerrainData& parameter, CrackFixedType fixedType) {
    _terrainData = parameter;
    _terrainData._detailMapAmount = std::clamp(_terrainData._detailMapAmount, 0, TerrainData::kMaxDetailMaps);
    _crackFixedType = fixedType;
    initProperties();
    return initHeightMap(_terrainData._heightMapSrc) && initTextures();
}

bool Terrain::initProperties() {
    _lodDistances = {64.0f, 128.0f, 192.0f};
    _maxDetailMapAmount = TerrainData::kMaxDetailMaps;
    _drawWire = false;
    _frustumCull = true;
    _lightDir = Vec3(-1.0f, -1.0f, 0.0f);
    return true;
}

bool Terrain::initHeightMap(const std::string& heightMap) {
    Image image;
    if (heightMap.empty() || !image.initWithImageFile(heightMap)) {
        log("Terrain: the height map \"%s\" is missing or cannot be decoded", heightMap.c_str());
        return false;
    }
    const int width = image.getWidth(), height = image.getHeight();
    const std::size_t channels = static_cast<std::size_t>(image.getBitPerPixel() / 8);
    const unsigned char* pixels = image.getData();
    if (width <= 0 || height <= 0 || channels == 0 || !pixels ||
        image.getDataLen() < static_cast<ssize_t>(channels) * width * height) {
        log("Terrain: the height map \"%s\" is missing or cannot be decoded", heightMap.c_str());
        return false;
    }
    const float scale = _terrainData._mapHeight / 255.0f;
    std::vector<float> heights(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = pixels[i * channels] * scale;
    _heights = std::move(heights);
    _width = width;
    _height = height;
    // NaN heights (a NaN map height) give NaN bounds.
    if (std::isnan(scale)) {
        _minHeight = _maxHeight = std::numeric_limits<float>::quiet_NaN();
    } else {
        auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
        _minHeight = *low;
        _maxHeight = *high;
    }
    _terrainData._heightMapSrc = heightMap;
    releaseMesh();
    return true;
}

bool Terrain::initTextures() {
    safeRelease(_detailTexture);
    if (_terrainData._detailMapAmount <= 0) return true;
    const std::string& file = _terrainData._detailMaps[0]._detailMapSrc;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log("Terrain: the detail map \"%s\" cannot be loaded", file.c_str());
        return false;
    }
    retainAssign(_detailTexture, texture);
    return true;
}

void Terrain::reload() {
    if (_terrainData._heightMapSrc.empty()) return;
    if (initHeightMap(_terrainData._heightMapSrc)) initTextures();
}

void Terrain::resetHeightMap(const std::string& heightMap) { initHeightMap(heightMap); }

void Terrain::setDetailMap(unsigned int index, DetailMap detailMap) {
    if (index >= static_cast<unsigned int>(TerrainData::kMaxDetailMaps)) return;
    _terrainData._detailMaps[index] = std::move(detailMap);
    _terrainData._detailMapAmount = std::max(_terrainData._detailMapAmount, static_cast<int>(index) + 1);
    if (index == 0) initTextures();
}

void Terrain::setAlphaMap(Texture2D* newAlphaMapTexture) { retainAssign(_alphaMap, newAlphaMapTexture); }

// Heights.

float Terrain::heightAtGrid(float u, float v, float* slopeU, float* slopeV) const {
    // Outside the grid, the nearest edge; NaN coordinates stay NaN.
    u = std::clamp(u, 0.0f, static_cast<float>(_width - 1));
    v = std::clamp(v, 0.0f, static_cast<float>(_height - 1));
    if (std::isnan(u) || std::isnan(v)) {
        *slopeU = *slopeV = 0.0f;
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The last column and row belong to the patch before them.
    const int c0 = std::min(static_cast<int>(u), std::max(_width - 2, 0));
    const int r0 = std::min(static_cast<int>(v), std::max(_height - 2, 0));
    const int c1 = std::min(c0 + 1, _width - 1), r1 = std::min(r0 + 1, _height - 1);
    const float fu = u - static_cast<float>(c0), fv = v - static_cast<float>(r0);
    const float h00 = sample(c0, r0), h10 = sample(c1, r0), h01 = sample(c0, r1), h11 = sample(c1, r1);
    const float top = h00 + (h10 - h00) * fu, bottom = h01 + (h11 - h01) * fu;
    *slopeU = (h10 - h00) + ((h11 - h01) - (h10 - h00)) * fv;
    *slopeV = bottom - top;
    return top + (bottom - top) * fv;
}

float Terrain::getHeight(float x, float z, Vec3* normal) const {
    if (_heights.empty()) {
        if (normal) *normal = Vec3(0.0f, 1.0f, 0.0f);
        return 0.0f;
    }
    const float scale = _terrainData._mapScale;
    const float u = x / scale + static_cast<float>(_width - 1) * 0.5f;
    const float v = z / scale + static_cast<float>(_height - 1) * 0.5f;
    float slopeU, slopeV;
    const float h = heightAtGrid(u, v, &slopeU, &slopeV);
    if (normal) {
        // The patch rises slopeU per sample along x and slopeV along z.
        *normal = Vec3(-slopeU / scale, 1.0f, -slopeV / scale);
        normal->normalize();
    }
    return h;
}

float Terrain::getHeight(const Vec2& pos, Vec3* normal) const { return getHeight(pos.x, pos.y, normal); }

float Terrain::getImageHeight(int pixelX, int pixelY) const {
    if (pixelX < 0 || pixelY < 0 || pixelX >= _width || pixelY >= _height) return 0.0f;
    return sample(pixelX, pixelY);
}

Vec3 Terrain::getNormal(int pixelX, int pixelY) const {
    if (pixelX < 0 || pixelY < 0 || pixelX >= _width || pixelY >= _height) return Vec3(0.0f, 1.0f, 0.0f);
    auto slope = [&](int before, int after, auto at) {
        return after > before ? (at(after) - at(before)) / static_cast<float>(after - before) : 0.0f;
    };
    const float du = slope(std::max(pixelX - 1, 0), std::min(pixelX + 1, _width - 1),
                           [&](int c) { return sample(c, pixelY); });
    const float dv = slope(std::max(pixelY - 1, 0), std::min(pixelY + 1, _height - 1),
                           [&](int r) { return sample(pixelX, r); });
    const float scale = _terrainData._mapScale;
    Vec3 normal(-du / scale, 1.0f, -dv / scale);
    normal.normalize();
    return normal;
}

Vec2 Terrain::convertToTerrainSpace(const Vec2& worldSpace) const {
    Vec3 local;
    getWorldToNodeTransform().transformPoint(Vec3(worldSpace.x, 0.0f, worldSpace.y), &local);
    const float scale = _terrainData._mapScale;
    return Vec2(local.x / scale + static_cast<float>(_width - 1) * 0.5f,
                local.z / scale + static_cast<float>(_height - 1) * 0.5f);
}

bool Terrain::getIntersectionPoint(const Ray& ray, Vec3& intersectionPoint) const {
    const float scale = _terrainData._mapScale;
    if (_heights.empty() || !std::isfinite(_minHeight) || !std::isfinite(_maxHeight) || !std::isfinite(scale) ||
        scale == 0.0f)
        return false;
    const Vec3 o = ray._origin, d = ray._direction;
    if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z) || d.isZero()) return false;
    const float halfX = static_cast<float>(_width - 1) * 0.5f * std::fabs(scale);
    const float halfZ = static_cast<float>(_height - 1) * 0.5f * std::fabs(scale);
    // The stretch of the ray inside the terrain's box.
    float enter = 0.0f, exit = std::numeric_limits<float>::max();
    auto clip = [&](float origin, float direction, float low, float high) {
        if (direction == 0.0f) return origin >= low && origin <= high;
        float t0 = (low - origin) / direction, t1 = (high - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        return enter <= exit;
    };
    if (!clip(o.x, d.x, -halfX, halfX) || !clip(o.z, d.z, -halfZ, halfZ) || !clip(o.y, d.y, _minHeight, _maxHeight))
        return false;
    auto above = [&](float t) {
        const Vec3 p = o + d * t;
        return p.y - getHeight(p.x, p.z);
    };
    // Half-sample steps across the grid; a ray along y needs one.
    const float across = std::hypot(d.x, d.z) * (exit - enter);
    // At most the box's diagonal over half a sample, whatever rounding adds.
    const float cap = 2.0f * static_cast<float>(_width + _height) + 4.0f;
    const int steps = static_cast<int>(std::clamp(std::ceil(across / (0.5f * std::fabs(scale))), 1.0f, cap));
    float before = enter, gapBefore = above(enter);
    if (!(gapBefore > 0.0f)) {
        if (std::isnan(gapBefore)) return false;
        intersectionPoint = o + d * enter;
        return true;
    }
    for (int i = 1; i <= steps; ++i) {
        const float t = enter + (exit - enter) * static_cast<float>(i) / static_cast<float>(steps);
        const float gap = above(t);
        if (gap > 0.0f) {
            before = t;
            gapBefore = gap;
            continue;
        }
        if (std::isnan(gap)) return false;
        // Crossed between `before` (above) and `t` (on or below): halve.
        float low = before, high = t;
        for (int k = 0; k < 24; ++k) {
            const float mid = 0.5f * (low + high);
            (above(mid) > 0.0f ? low : high) = mid;
        }
        intersectionPoint = o + d * high;
        return true;
    }
    return false;
}

Vec3 Terrain::getIntersectionPoint(const Ray& ray) const {
    Vec3 point;
    return getIntersectionPoint(ray, point) ? point : Vec3::ZERO;
}

// Drawing.

void Terrain::releaseMesh() {
    safeRelease(_triangles);
    safeRelease(_lines);
    safeRelease(_vertexData);
    safeRelease(_greyTexture);
}

bool Terrain::prepareMesh() {
    if (_vertexData) return _triangles && _lines;
    if (_width < 2 || _height < 2 || !std::isfinite(_minHeight) || !std::isfinite(_maxHeight)) return false;
    const float scale = _terrainData._mapScale;
    const std::size_t columns = static_cast<std::size_t>(_width), rows = static_cast<std::size_t>(_height);
    MeshData data;
    data.attribs = {
        MeshVertexAttrib{3, GL_FLOAT, GLProgram::VERTEX_ATTRIB_POSITION, static_cast<int>(3 * sizeof(float))},
        MeshVertexAttrib{2, GL_FLOAT, GLProgram::VERTEX_ATTRIB_TEX_COORD, static_cast<int>(2 * sizeof(float))},
    };
    data.vertexSizeInFloats = 5;
    data.vertex.reserve(columns * rows * 5);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            data.vertex.push_back((static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * scale);
            data.vertex.push_back(sample(static_cast<int>(c), static_cast<int>(r)));
            data.vertex.push_back((static_cast<float>(r) - static_cast<float>(rows - 1) * 0.5f) * scale);
            // Each vertex at its texel's centre.
            data.vertex.push_back((static_cast<float>(c) + 0.5f) / static_cast<float>(columns));
            data.vertex.push_back((static_cast<float>(r) + 0.5f) / static_cast<float>(rows));
        }
    }
    std::vector<uint32_t> triangles, lines;
    triangles.reserve((columns - 1) * (rows - 1) * 6);
    for (std::size_t r = 0; r + 1 < rows; ++r) {
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            const auto at = static_cast<uint32_t>(r * columns + c);
            const auto below = static_cast<uint32_t>(at + columns);
            triangles.insert(triangles.end(), {at, below, at + 1, at + 1, below, below + 1});
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const auto at = static_cast<uint32_t>(r * columns + c);
            if (c + 1 < columns) lines.insert(lines.end(), {at, at + 1});
            if (r + 1 < rows) lines.insert(lines.end(), {at, static_cast<uint32_t>(at + columns)});
        }
    }
    _vertexData = MeshVertexData::create(data);
    _vertexData->retain();
    const AABB box(Vec3(-0.5f * (columns - 1) * scale, _minHeight, -0.5f * (rows - 1) * scale),
                   Vec3(0.5f * (columns - 1) * scale, _maxHeight, 0.5f * (rows - 1) * scale));
    _triangles = MeshIndexData::create("terrain", _vertexData, std::move(triangles), box);
    _lines = MeshIndexData::create("terrain-wire", _vertexData, std::move(lines), box);
    if (_triangles) _triangles->retain();
    if (_lines) _lines->retain();
    return _triangles && _lines;
}

Texture2D* Terrain::greyTexture() {
    // One made before this GL context has no GL side here.
    if (_greyTexture && _greyTexture->isDrawable()) return _greyTexture;
    safeRelease(_greyTexture);
    const float range = _maxHeight - _minHeight;
    const std::size_t samples = _heights.size();
    std::vector<unsigned char> grey(samples * 3);
    for (std::size_t i = 0; i < samples; ++i) {
        const float level = range > 0.0f ? (_heights[i] - _minHeight) / range : 1.0f;
        std::memset(&grey[i * 3], static_cast<int>(std::lround(level * 255.0f)), 3);
    }
    _greyTexture = new Texture2D();
    if (!_greyTexture->initWithData(grey.data(), static_cast<ssize_t>(grey.size()), Texture2D::PixelFormat::RGB888,
                                    _width, _height, Size(static_cast<float>(_width), static_cast<float>(_height))))
        safeRelease(_greyTexture);
    return _greyTexture;
}

void Terrain::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!drawsInto(renderer) || !prepareMesh()) return;
    MeshIndexData* indices = _drawWire ? _lines : _triangles;
    Texture2D* texture = _drawWire ? nullptr : (_detailTexture ? _detailTexture : greyTexture());
    MeshDraw draw;
    draw.owner = this;
    draw.vertexBuffer = _vertexData->getVertexBuffer();
    draw.indexBuffer = indices->getIndexBuffer();
    draw.primitive = _drawWire ? GL_LINES : GL_TRIANGLES;
    draw.indexFormat = indices->getIndexFormat();
    draw.indexCount = static_cast<uint32_t>(indices->getIndices().size());
    draw.vertexSizeInBytes = _vertexData->getSizePerVertex();
    const std::vector<MeshVertexAttrib>& attribs = _vertexData->getAttribs();
    std::copy(attribs.begin(), attribs.end(), draw.attribs.begin());
    draw.attribCount = attribs.size();
    const GLProgramCache* programs = GLProgramCache::getInstance();
    draw.material.program =
        programs->programFor(texture ? GLProgram::SHADER_3D_POSITION_TEXTURE : GLProgram::SHADER_3D_POSITION);
    draw.material.texture = texture;
    draw.material.blend = BlendFunc::DISABLE;
    draw.color = Color4F(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f, 1.0f);
    draw.model = transform;
    // Seen from below as well as from above.
    draw.cullFace = false;
    if (const Camera* camera = Camera::getVisitingCamera()) draw.depth = camera->getDepthInView(transform);
    renderer->addMesh(_globalZOrder, draw);
}

}  // namespace cocos2d
