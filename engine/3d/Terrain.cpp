/*
 * Turns an image into a grid of heights, answers height, normal and ray queries on that grid, and
 * draws it as one mesh. Setup copies the terrain data first, since the height map step reads its
 * map height and path, and loads the detail texture last. The queries work straight from the
 * height samples and never need the mesh. Drawing builds the vertex and index lists from those
 * samples on demand and keeps them; loading a new height map drops them, so the next draw builds
 * them afresh. Map positions and grid coordinates are tied by the map scale and an offset of half
 * the grid, which the queries, the ray walk and the mesh must all share.
 */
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
    // Without this check, assigning a record to itself would free its alpha-map text below before
    // the text could be copied.
    if (this == &other) return *this;
    _chunkSize = other._chunkSize;
    _heightMapSrc = other._heightMapSrc;
    // The text is owned through a unique_ptr, so it is copied by value rather than shared.
    // Clearing it first means a source without text leaves this record without text too.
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
    // One byte more than the path holds the terminating NUL, which c_str() supplies to the copy:
    // "abc" takes 4 bytes.
    _alphaMapSrc = std::make_unique<char[]>(path.size() + 1);
    std::memcpy(_alphaMapSrc.get(), path.c_str(), path.size() + 1);
}

// Making and reading.

Terrain* Terrain::create(const TerrainData& parameter, CrackFixedType fixedType) {
    // The node's own init runs first, and && skips the terrain setup if that fails.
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
    // Positions are samples times the scale and back: NaN, infinite or 0
    // leaves no position of the grid meaning anything.
    if (!std::isfinite(parameter._mapScale) || parameter._mapScale == 0.0f) {
        log("Terrain: the map scale %g is not a finite number other than 0", parameter._mapScale);
        return false;
    }
    _terrainData = parameter;
    // An amount of 7 becomes 4 and -1 becomes 0, so it can never count past the array of detail
    // maps.
    _terrainData._detailMapAmount = std::clamp(_terrainData._detailMapAmount, 0, TerrainData::kMaxDetailMaps);
    _crackFixedType = fixedType;
    initProperties();
    // Textures are tried only once the samples are in. A first detail map that does not load fails
    // the whole setup, just as a bad height map does.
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
    // Whole bytes per pixel: 24 bits give 3 channels. A format under 8 bits gives 0 and is refused
    // below.
    const std::size_t channels = static_cast<std::size_t>(image.getBitPerPixel() / 8);
    const unsigned char* pixels = image.getData();
    // The length test keeps the sampling loop inside the pixel buffer: 100 x 50 pixels of 3
    // channels need 15000 bytes. No member has changed yet, so an early return leaves the previous
    // samples and mesh in place.
    if (width <= 0 || height <= 0 || channels == 0 || !pixels ||
        image.getDataLen() < static_cast<ssize_t>(channels) * width * height) {
        log("Terrain: the height map \"%s\" is missing or cannot be decoded", heightMap.c_str());
        return false;
    }
    // Drawn as one mesh, a sample costs some 200 bytes at the peak (its
    // height, its vertex twice while the mesh is made, its share of the
    // triangles' and lines' indices, its grey texel, kept and in GL), while a
    // flat PNG spends a bit on it: the bound keeps a terrain near 200 MB.
    if (static_cast<long long>(width) * height > kMaxHeightMapSamples) {
        log("Terrain: the height map \"%s\" is %d x %d samples, more than the %lld (1025 x 1025) a terrain takes",
            heightMap.c_str(), width, height, kMaxHeightMapSamples);
        return false;
    }
    // Grey 255 maps to the full map height: with a map height of 2, grey 128 becomes about 1.004.
    const float scale = _terrainData._mapHeight / 255.0f;
    std::vector<float> heights(static_cast<std::size_t>(width) * height);
    // Stepping by the channel count reads the first channel of each pixel and skips the others.
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = pixels[i * channels] * scale;
    _heights = std::move(heights);
    _width = width;
    _height = height;
    // NaN heights (a NaN map height) give NaN bounds.
    if (std::isnan(scale)) {
        // Bounds that are not finite make prepareMesh and getIntersectionPoint give up early.
        _minHeight = _maxHeight = std::numeric_limits<float>::quiet_NaN();
    } else {
        // Both iterators can be dereferenced because width and height were checked to be above 0,
        // so there is at least one height.
        auto [low, high] = std::minmax_element(_heights.begin(), _heights.end());
        _minHeight = *low;
        _maxHeight = *high;
    }
    _terrainData._heightMapSrc = heightMap;
    // The vertices, bounding box and grey texture were all derived from the old samples.
    releaseMesh();
    return true;
}

bool Terrain::initTextures() {
    // Dropped before the amount is tested, so a terrain left without detail maps falls back to the
    // grey texture in draw.
    safeRelease(_detailTexture);
    if (_terrainData._detailMapAmount <= 0) return true;
    const std::string& file = _terrainData._detailMaps[0]._detailMapSrc;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log("Terrain: the detail map \"%s\" cannot be loaded", file.c_str());
        return false;
    }
    // The terrain holds its own reference, so the texture stays alive whatever the cache does with
    // its own.
    retainAssign(_detailTexture, texture);
    return true;
}

void Terrain::reload() {
    if (_terrainData._heightMapSrc.empty()) return;
    // If the height map cannot be read again, the old samples and the current detail texture both
    // stay.
    if (initHeightMap(_terrainData._heightMapSrc)) initTextures();
}

// The result is dropped: after a failure the terrain keeps its old heights, and the log line is
// the sole sign.
void Terrain::resetHeightMap(const std::string& heightMap) { initHeightMap(heightMap); }

void Terrain::setDetailMap(unsigned int index, DetailMap detailMap) {
    // The index is unsigned, so a negative number passed in wraps to a huge one and is ignored
    // here as well.
    if (index >= static_cast<unsigned int>(TerrainData::kMaxDetailMaps)) return;
    _terrainData._detailMaps[index] = std::move(detailMap);
    // The amount only grows here: setting slot 2 when none is set makes it 3, and setting slot 0
    // afterwards leaves it at 3.
    _terrainData._detailMapAmount = std::max(_terrainData._detailMapAmount, static_cast<int>(index) + 1);
    if (index == 0) initTextures();
}

void Terrain::setAlphaMap(Texture2D* newAlphaMapTexture) { retainAssign(_alphaMap, newAlphaMapTexture); }

// Heights.

float Terrain::heightAtGrid(float u, float v, float* slopeU, float* slopeV) const {
    // Outside the grid, the nearest edge; NaN coordinates stay NaN.
    u = std::clamp(u, 0.0f, static_cast<float>(_width - 1));
    // Both upper limits need at least one sample, or they would fall below 0 and break std::clamp.
    // getHeight returns before this call when there are none.
    v = std::clamp(v, 0.0f, static_cast<float>(_height - 1));
    // Tested before the casts below, because converting NaN to an int is undefined.
    if (std::isnan(u) || std::isnan(v)) {
        *slopeU = *slopeV = 0.0f;
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The last column and row belong to the patch before them.
    const int c0 = std::min(static_cast<int>(u), std::max(_width - 2, 0));
    // With five rows, v = 4 takes r0 = 3 and fv = 1, so the result comes wholly from the last row
    // and r0 + 1 stays in the grid.
    const int r0 = std::min(static_cast<int>(v), std::max(_height - 2, 0));
    // On a grid one sample wide or deep both corners are the same sample, which makes the slope
    // along that axis 0.
    const int c1 = std::min(c0 + 1, _width - 1), r1 = std::min(r0 + 1, _height - 1);
    const float fu = u - static_cast<float>(c0), fv = v - static_cast<float>(r0);
    const float h00 = sample(c0, r0), h10 = sample(c1, r0), h01 = sample(c0, r1), h11 = sample(c1, r1);
    // Interpolates along u on both rows, then along v between the results. With h00 = 0, h10 = 2,
    // h01 = 4, h11 = 10 and fu = fv = 0.5, top is 1, bottom is 7 and the height is 4, with slopeU
    // = 4 and slopeV = 6.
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
    // Shifts from the centred position to a column number: with 5 columns and a scale of 0.1, x =
    // 0 is column 2 and x = 0.2 is column 4.
    const float u = x / scale + static_cast<float>(_width - 1) * 0.5f;
    const float v = z / scale + static_cast<float>(_height - 1) * 0.5f;
    float slopeU, slopeV;
    const float h = heightAtGrid(u, v, &slopeU, &slopeV);
    // NaN coordinates come back with both slopes 0, so the normal then points straight up although
    // the height is NaN.
    if (normal) {
        // The patch rises slopeU per sample along x and slopeV along z.
        *normal = Vec3(-slopeU / scale, 1.0f, -slopeV / scale);
        normal->normalize();
    }
    return h;
}

// The vector's y is the terrain's z, as heights run along y.
float Terrain::getHeight(const Vec2& pos, Vec3* normal) const { return getHeight(pos.x, pos.y, normal); }

float Terrain::getImageHeight(int pixelX, int pixelY) const {
    if (pixelX < 0 || pixelY < 0 || pixelX >= _width || pixelY >= _height) return 0.0f;
    return sample(pixelX, pixelY);
}

Vec3 Terrain::getNormal(int pixelX, int pixelY) const {
    // Without samples the width and height are 0, so this also covers a terrain that has not been
    // loaded.
    if (pixelX < 0 || pixelY < 0 || pixelX >= _width || pixelY >= _height) return Vec3(0.0f, 1.0f, 0.0f);
    auto slope = [&](int before, int after, auto at) {
        // Inside the map the neighbours are two samples apart: heights 1, 4, 9 give (9 - 1) / 2 =
        // 4 at the middle one. At the edge holding the 1 it is (4 - 1) / 1 = 3, and with a single
        // sample along the axis it is 0. This spans both sides of the sample, whereas the normal
        // from getHeight belongs to one patch.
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
    // The point is taken at world height 0, which matters when the node is tilted, as its local x
    // and z then depend on height.
    getWorldToNodeTransform().transformPoint(Vec3(worldSpace.x, 0.0f, worldSpace.y), &local);
    const float scale = _terrainData._mapScale;
    // The result is not clamped, so a position off the terrain gives coordinates below 0 or past
    // the last sample.
    return Vec2(local.x / scale + static_cast<float>(_width - 1) * 0.5f,
                local.z / scale + static_cast<float>(_height - 1) * 0.5f);
}

bool Terrain::getIntersectionPoint(const Ray& ray, Vec3& intersectionPoint) const {
    const float scale = _terrainData._mapScale;
    if (_heights.empty() || !std::isfinite(_minHeight) || !std::isfinite(_maxHeight) || !std::isfinite(scale) ||
        scale == 0.0f)
        return false;
    const Vec3 o = ray._origin, d = ray._direction;
    // One test covers all six numbers, as a NaN or an infinity among them makes the sum not
    // finite. The direction need not have unit length: every t below counts in lengths of it.
    if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z) || d.isZero()) return false;
    // The absolute value keeps the low side of the box below the high side when the scale is
    // negative.
    const float halfX = static_cast<float>(_width - 1) * 0.5f * std::fabs(scale);
    const float halfZ = static_cast<float>(_height - 1) * 0.5f * std::fabs(scale);
    // The stretch of the ray inside the terrain's box.
    float enter = 0.0f, exit = std::numeric_limits<float>::max();
    // Narrows enter and exit to the part of the ray between two parallel planes. From origin -5
    // with direction 2, the slab from -1 to 1 is entered at t = 2 and left at t = 3. A ray
    // parallel to the planes is either inside for its whole length or outside. As enter starts at
    // 0, nothing behind the origin is found.
    auto clip = [&](float origin, float direction, float low, float high) {
        if (direction == 0.0f) return origin >= low && origin <= high;
        float t0 = (low - origin) / direction, t1 = (high - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        // Equality has to pass: on a flat terrain the lowest and highest heights coincide, so
        // enter and exit meet at a single t.
        return enter <= exit;
    };
    if (!clip(o.x, d.x, -halfX, halfX) || !clip(o.z, d.z, -halfZ, halfZ) || !clip(o.y, d.y, _minHeight, _maxHeight))
        return false;
    // The ray crosses the grid's cells in order; over one cell the surface is
    // bilinear, so the ray's height above it is a quadratic in t, whose first
    // root there is found exactly: a ridge between two samples is met however
    // thin. Grid coordinates: u along columns, v along rows.
    const double sU = d.x / scale, sV = d.z / scale;
    const double centreU = (_width - 1) * 0.5, centreV = (_height - 1) * 0.5;
    const int lastColumn = std::max(_width - 2, 0), lastRow = std::max(_height - 2, 0);
    // Clamping puts a ray that starts on the far edge, or slightly outside through rounding, into
    // the outermost cell.
    auto cellOf = [](double at, int last) {
        return static_cast<int>(std::clamp(std::floor(at), 0.0, static_cast<double>(last)));
    };
    // Where the ray reaches grid line `line` of an axis, or never.
    auto reaches = [](double line, double centre, double origin, double direction, float spacing) {
        return ((line - centre) * spacing - origin) / direction;
    };
    int column = cellOf((o.x + d.x * enter) / scale + centreU, lastColumn);
    int row = cellOf((o.z + d.z * enter) / scale + centreV, lastRow);
    double from = enter;
    // Each pass moves to a neighbouring cell, columns and rows only onwards.
    for (int pass = 0; pass <= lastColumn + lastRow + 2; ++pass) {
        const double inf = std::numeric_limits<double>::infinity();
        // Infinity stands for no further grid line on that axis. In an outermost cell the minimum
        // below then falls to exit, and the walk ends there.
        double nextU = inf, nextV = inf;
        // The sign of sU includes the sign of the scale, so it tells which way the column number
        // moves. Rising, the next line is column + 1; falling, it is the cell's own lower line. A
        // zero sU skips both, which also avoids dividing by a zero direction.
        if (sU > 0 && column < lastColumn) nextU = reaches(column + 1, centreU, o.x, d.x, scale);
        if (sU < 0 && column > 0) nextU = reaches(column, centreU, o.x, d.x, scale);
        if (sV > 0 && row < lastRow) nextV = reaches(row + 1, centreV, o.z, d.z, scale);
        if (sV < 0 && row > 0) nextV = reaches(row, centreV, o.z, d.z, scale);
        // The stretch of t spent in this cell. Rounding may put the next line slightly behind
        // from, and the max stops the stretch from running backwards.
        const double to = std::max(from, std::min({static_cast<double>(exit), nextU, nextV}));
        // The bilinear patch h = h00 + b fu + c fv + e fu fv, fu and fv
        // rising by sU and sV per unit of t from where the ray enters it.
        const int c1 = std::min(column + 1, _width - 1), r1 = std::min(row + 1, _height - 1);
        const double h00 = sample(column, row), h10 = sample(c1, row), h01 = sample(column, r1),
                     h11 = sample(c1, r1);
        // The same surface as in heightAtGrid, multiplied out: corners 0, 2, 4, 10 give b = 2, c =
        // 4, e = 4, and at fu = fv = 0.5 the height is 0 + 1 + 2 + 1 = 4.
        const double b = h10 - h00, c = h01 - h00, e = h00 - h10 - h01 + h11;
        const double fu = (o.x + d.x * from) / scale + centreU - column;
        const double fv = (o.z + d.z * from) / scale + centreV - row;
        const double y = o.y + d.y * from;
        // The gap above the surface, k + l s + q s^2 at s = t - from.
        const double k = y - (h00 + b * fu + c * fv + e * fu * fv);
        // How fast the gap changes at the start of the stretch: the ray's own climb less the climb
        // of the surface beneath it.
        const double l = d.y - (b * sU + c * sV + e * (fu * sV + fv * sU));
        // Zero when the ray follows one grid axis or the patch has no twist, which leaves a linear
        // equation.
        const double q = -e * sU * sV;
        // A negative s means that no meeting has been found in this cell.
        double s = -1.0;
        // At or below the surface where the stretch begins, the hit is taken at once. This also
        // catches a crossing on a shared cell border that rounding hid from the previous cell.
        if (!(k > 0.0)) {
            s = 0.0;
        } else if (q == 0.0) {
            // With a gap of 3 shrinking by 1.5 per unit of t, the hit is at s = 2. A gap that does
            // not shrink is never closed, so s stays negative.
            if (l < 0.0) s = -k / l;
        } else if (const double disc = l * l - 4.0 * q * k; disc >= 0.0) {
            // The two roots without cancellation; the smaller one not behind.
            const double w = -0.5 * (l + std::copysign(std::sqrt(disc), l));
            // For q = 1, l = -3, k = 2 the discriminant is 1, w is 2, and the roots are 2 and 1.
            // Giving the square root the sign of l makes the two terms of w add up instead of
            // cancelling. The test on w avoids dividing by 0.
            const double r0 = w / q, r2 = w != 0.0 ? k / w : r0;
            for (double root : {std::min(r0, r2), std::max(r0, r2)}) {
                if (root >= 0.0) {
                    s = root;
                    break;
                }
            }
        }
        // A root beyond the cell's end lies on this patch extended, not on the terrain, so the
        // walk goes on to the next cell. The output point is written nowhere else, which is what
        // leaves it unchanged on a miss.
        if (s >= 0.0 && from + s <= to) {
            intersectionPoint = o + d * static_cast<float>(from + s);
            return true;
        }
        if (to >= exit) break;
        // Both indices may move in one pass: a ray through a grid corner reaches its column line
        // and its row line at the same t and steps diagonally.
        if (nextU <= to) column += sU > 0 ? 1 : -1;
        if (nextV <= to) row += sV > 0 ? 1 : -1;
        from = to;
    }
    return false;
}

Vec3 Terrain::getIntersectionPoint(const Ray& ray) const {
    Vec3 point;
    // A miss looks the same as a real hit at the origin; the form returning bool tells them apart.
    return getIntersectionPoint(ray, point) ? point : Vec3::ZERO;
}

// Drawing.

void Terrain::releaseMesh() {
    safeRelease(_triangles);
    safeRelease(_lines);
    // A null _vertexData is what makes prepareMesh build again.
    safeRelease(_vertexData);
    safeRelease(_greyTexture);
}

bool Terrain::prepareMesh() {
    // If an index list could not be made, this keeps answering false without trying again on later
    // draws, until releaseMesh clears the vertices.
    if (_vertexData) return _triangles && _lines;
    // A single row or column encloses no cell, so there would be no triangles.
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
            // With 4 rows this runs from 0.125 to 0.875. The grey texture has one texel per
            // sample, so each vertex picks up exactly its own height's grey.
            data.vertex.push_back((static_cast<float>(r) + 0.5f) / static_cast<float>(rows));
        }
    }
    // Indices are 32 bits wide because the largest map has 1,050,625 vertices, far more than 16
    // bits can number.
    std::vector<uint32_t> triangles, lines;
    triangles.reserve((columns - 1) * (rows - 1) * 6);
    for (std::size_t r = 0; r + 1 < rows; ++r) {
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            const auto at = static_cast<uint32_t>(r * columns + c);
            const auto below = static_cast<uint32_t>(at + columns);
            // Two triangles per cell, split along the diagonal from below to at + 1: with 3
            // columns the first cell gives 0, 3, 1 and 1, 3, 4. They are flat, so inside a cell
            // the drawn surface can differ from the bilinear one the queries use. Corners 0, 2, 4,
            // 10 put the centre at 3 when drawn but at 4 from getHeight.
            triangles.insert(triangles.end(), {at, below, at + 1, at + 1, below, below + 1});
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const auto at = static_cast<uint32_t>(r * columns + c);
            // Linking a sample just to its right and lower neighbours lists every grid edge once:
            // a 3 x 3 grid gives 12 lines, or 24 indices.
            if (c + 1 < columns) lines.insert(lines.end(), {at, at + 1});
            if (r + 1 < rows) lines.insert(lines.end(), {at, static_cast<uint32_t>(at + columns)});
        }
    }
    _vertexData = MeshVertexData::create(data);
    _vertexData->retain();
    const AABB box(Vec3(-0.5f * (columns - 1) * scale, _minHeight, -0.5f * (rows - 1) * scale),
                   Vec3(0.5f * (columns - 1) * scale, _maxHeight, 0.5f * (rows - 1) * scale));
    // Both index lists refer to the same vertices, so switching the wire flag needs no rebuilding.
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
        // A flat terrain has a range of 0 and is drawn white, which avoids dividing by 0.
        // Otherwise, with bounds 0 and 2, a height of 0.5 gives 0.25 and a grey of 64. The bounds
        // are finite here because draw calls prepareMesh first.
        const float level = range > 0.0f ? (_heights[i] - _minHeight) / range : 1.0f;
        std::memset(&grey[i * 3], static_cast<int>(std::lround(level * 255.0f)), 3);
    }
    _greyTexture = new Texture2D();
    if (!_greyTexture->initWithData(grey.data(), static_cast<ssize_t>(grey.size()), Texture2D::PixelFormat::RGB888,
                                    _width, _height, Size(static_cast<float>(_width), static_cast<float>(_height))))
        safeRelease(_greyTexture);
    // Null after a failed upload, in which case draw uses the program without a texture.
    return _greyTexture;
}

void Terrain::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // The mesh is built here, on the first draw that passes the drawsInto test, and not while
    // loading.
    if (!drawsInto(renderer) || !prepareMesh()) return;
    MeshIndexData* indices = _drawWire ? _lines : _triangles;
    // The detail texture wins over the grey one, which is therefore not even made while a detail
    // map is loaded.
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
    // The node's colour tints the surface. Alpha is fixed at 1 and blending is off, so the node's
    // opacity has no effect.
    draw.color = Color4F(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f, 1.0f);
    draw.model = transform;
    // Seen from below as well as from above.
    draw.cullFace = false;
    // With no visiting camera the depth keeps the default that MeshDraw gives it.
    if (const Camera* camera = Camera::getVisitingCamera()) draw.depth = camera->getDepthInView(transform);
    renderer->addMesh(_globalZOrder, draw);
}

}  // namespace cocos2d
