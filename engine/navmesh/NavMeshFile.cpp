/*
 * Turns a navigation mesh's parameters and tile-cache layers into one checksummed byte string and
 * back, refusing bytes that do not hold together. Encoding appends fields through Writer and ends
 * with a hash of everything before it. Decoding checks the mark and the hash first, then reads the
 * fields through Reader in the same order, checks parameters before layers, and works out the
 * mesh's box last. StoredLayers is the pass-through compressor the layers are built with, which is
 * why their sizes can be checked exactly.
 */
#include "navmesh/NavMeshFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourCommon.h>

#include "math/FiniteFloats.h"

namespace cocos2d::navmesh {

namespace {

// Four bare characters with no terminating zero, so they are compared with memcmp over exactly 4
// bytes.
constexpr char kMagic[4] = {'Q', 'N', 'A', 'V'};
constexpr std::uint32_t kVersion = 1;
// Upper limit for both maxTiles and maxObstacles; as the layer count may not exceed maxTiles, it
// also bounds the number of layers.
constexpr int kMaxCount = 4096;

// 32-bit FNV-1a: each byte is xored in before the multiplication, and the product wraps modulo
// 2^32. Changing the order or a constant makes existing files fail their checksum.
std::uint32_t fnv1a(const unsigned char* bytes, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

class Writer {
public:
    void raw(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // The host is little-endian (x86-64, AArch64), as the format is.
    template <class T>
    void put(T v) {
        // Copies the value's memory as it lies, so T must be a plain fixed-size type; callers name
        // std::int32_t or std::uint32_t to pin the width in the file.
        raw(&v, sizeof v);
    }
    std::vector<unsigned char> bytes;
};

// A cursor over bytes it does not own. A read that does not fit fails and leaves the position
// where it was.
class Reader {
public:
    Reader(const unsigned char* b, std::size_t n) : _b(b), _n(n) {}
    template <class T>
    bool get(T* v) {
        // _at never passes _n, so the subtraction cannot wrap, whereas _at + n could for a huge n.
        if (_n - _at < sizeof(T)) return false;
        std::memcpy(v, _b + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    // Hands out a pointer into the source buffer instead of a copy: it is good only as long as
    // that buffer is.
    bool take(std::size_t n, const unsigned char** p) {
        if (_n - _at < n) return false;
        *p = _b + _at;
        _at += n;
        return true;
    }
    std::size_t left() const { return _n - _at; }

private:
    const unsigned char* _b;
    std::size_t _n;
    std::size_t _at = 0;
};

bool positive(float f) { return fitsFloat(f, FloatRange::Positive); }
bool nonNegative(float f) { return std::isfinite(f) && f >= 0; }

// A layer as dtBuildTileCacheLayer wrote it with StoredLayers: its header,
// then the heights, areas and connections of width x height cells.
bool layerFits(const std::vector<unsigned char>& layer, const dtTileCacheParams& p, int tilesX, int tilesY) {
    const std::size_t headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
    // Must come before the memcpy below, which reads a whole header.
    if (layer.size() < headerSize) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, layer.data(), sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return false;
    // The min and max cells are inclusive indices, so a maximum must stay below the width or
    // height: 47 is the last one allowed in a layer 48 cells wide.
    if (h.width == 0 || h.height == 0 || h.width > p.width || h.height > p.height || h.minx > h.maxx || h.maxx >= h.width ||
        h.miny > h.maxy || h.maxy >= h.height)
        return false;
    if (h.tx < 0 || h.ty < 0 || h.tx >= tilesX || h.ty >= tilesY || h.tlayer < 0 || h.tlayer >= 255) return false;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(h.bmin[i]) || !std::isfinite(h.bmax[i])) return false;
    // Three bytes per cell, one for each array: 48 x 48 cells need exactly 6912 bytes after the
    // aligned header.
    return layer.size() == headerSize + std::size_t(h.width) * h.height * 3;
}

// Works out the box the layers' cells lie in: a layer's columns start at
// its corner, a cell's height is at most 255 steps above it. False when the
// box spans more than kMaxBoundsTiles tiles (or the sums overflow).
bool boundLayers(MeshFile* f) {
    const dtTileCacheParams& p = f->params;
    // Summed in doubles, so that a sum too large for a float shows up when it is narrowed below.
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const auto& layer : f->layers) {
        dtTileCacheLayerHeader h;
        std::memcpy(&h, layer.data(), sizeof h);
        const double top[3] = {h.bmin[0] + double(h.width) * p.cs, h.bmin[1] + 256.0 * p.ch,
                               h.bmin[2] + double(h.height) * p.cs};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min<double>(lo[i], h.bmin[i]);
            hi[i] = std::max(hi[i], top[i]);
        }
    }
    // Without layers lo and hi would still be infinite and fail the finite check, and a mesh
    // without tiles would be refused.
    if (f->layers.empty()) {
        // No cells: the box is the origin's point.
        for (int i = 0; i < 3; ++i) lo[i] = hi[i] = p.orig[i];
    }
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(float(lo[i])) || !std::isfinite(float(hi[i]))) return false;
        f->bmin[i] = float(lo[i]);
        f->bmax[i] = float(hi[i]);
    }
    // Tiles are counted in doubles because a far-flung layer could overflow an int. With 48 cells
    // of 0.5 a tile is 24 wide, so a box 100 wide counts as 5; a flat box counts as 1.
    const double tilesX = std::ceil((hi[0] - lo[0]) / (double(p.width) * p.cs));
    const double tilesZ = std::ceil((hi[2] - lo[2]) / (double(p.height) * p.cs));
    return std::max(tilesX, 1.0) * std::max(tilesZ, 1.0) <= kMaxBoundsTiles;
}

}  // namespace

dtStatus StoredLayers::compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                                int maxCompressedSize, int* compressedSize) {
    // Nothing shrinks, so the output needs room for the whole input; an exact fit is accepted.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, bufferSize);
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus StoredLayers::decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                                  int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, compressedSize);
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

std::vector<unsigned char> encodeMeshFile(const MeshFile& file) {
    Writer w;
    const dtTileCacheParams& p = file.params;
    w.raw(kMagic, 4);
    // From here on the order and widths must match the reads in decodeMeshFile; a change to either
    // needs a new kVersion.
    w.put(kVersion);
    for (float f : {p.orig[0], p.orig[1], p.orig[2], p.cs, p.ch}) w.put(f);
    w.put<std::int32_t>(p.width);
    w.put<std::int32_t>(p.height);
    for (float f : {p.walkableHeight, p.walkableRadius, p.walkableClimb, p.maxSimplificationError}) w.put(f);
    w.put<std::int32_t>(p.maxTiles);
    w.put<std::int32_t>(p.maxObstacles);
    w.put<std::uint32_t>(static_cast<std::uint32_t>(file.layers.size()));
    for (const auto& layer : file.layers) {
        // Each layer is preceded by its length, since layers may differ in size.
        w.put<std::uint32_t>(static_cast<std::uint32_t>(layer.size()));
        w.raw(layer.data(), layer.size());
    }
    // The hash covers the mark and all fields, and is taken before its own four bytes are
    // appended.
    w.put(fnv1a(w.bytes.data(), w.bytes.size()));
    // A member is not moved implicitly on return; without std::move the whole buffer would be
    // copied.
    return std::move(w.bytes);
}

// On failure *error says why and *out is left untouched, since everything is built in a local
// MeshFile first.
bool decodeMeshFile(const unsigned char* bytes, std::size_t size, MeshFile* out, std::string* error) {
    auto refuse = [&](const char* why) {
        *error = why;
        return false;
    };
    // Eight bytes are the mark plus the checksum; with fewer, size - 4 or size - 8 below could
    // wrap.
    if (size < 8 || std::memcmp(bytes, kMagic, 4) != 0) return refuse("not a navigation mesh file");
    std::uint32_t stored;
    std::memcpy(&stored, bytes + size - 4, 4);
    if (fnv1a(bytes, size - 4) != stored) return refuse("its checksum does not match");
    // Leaves out the leading mark and the trailing checksum, so left() reaches 0 exactly after the
    // last layer.
    Reader r(bytes + 4, size - 8);
    std::uint32_t version;
    MeshFile f;
    dtTileCacheParams& p = f.params;
    std::int32_t width, height, maxTiles, maxObstacles;
    std::uint32_t count;
    if (!r.get(&version) || version != kVersion) return refuse("its version is not 1");
    if (!(r.get(&p.orig[0]) && r.get(&p.orig[1]) && r.get(&p.orig[2]) && r.get(&p.cs) && r.get(&p.ch) &&
          r.get(&width) && r.get(&height) && r.get(&p.walkableHeight) && r.get(&p.walkableRadius) &&
          r.get(&p.walkableClimb) && r.get(&p.maxSimplificationError) && r.get(&maxTiles) && r.get(&maxObstacles) &&
          r.get(&count)))
        return refuse("it is cut short");
    p.width = width;
    p.height = height;
    p.maxTiles = maxTiles;
    p.maxObstacles = maxObstacles;
    // Runs before any layer is read: it bounds count before the resize, and layerFits and
    // boundLayers rely on the sizes checked here.
    if (!std::isfinite(p.orig[0]) || !std::isfinite(p.orig[1]) || !std::isfinite(p.orig[2]) || !positive(p.cs) ||
        !positive(p.ch) || width < 1 || width > 255 || height < 1 || height > 255 || !positive(p.walkableHeight) ||
        !nonNegative(p.walkableRadius) || !nonNegative(p.walkableClimb) || !nonNegative(p.maxSimplificationError) ||
        maxTiles < 1 || maxTiles > kMaxCount || maxObstacles < 1 || maxObstacles > kMaxCount ||
        count > static_cast<std::uint32_t>(maxTiles))
        return refuse("its parameters are out of range");
    // The tile grid the layers may name: as many tiles as the cache holds.
    const int tilesX = maxTiles, tilesY = maxTiles;
    f.layers.resize(count);
    for (auto& layer : f.layers) {
        std::uint32_t n;
        const unsigned char* data;
        // take() compares n with the bytes left before anything is allocated, so a false length
        // cannot cause a huge copy.
        if (!r.get(&n) || !r.take(n, &data)) return refuse("it is cut short");
        layer.assign(data, data + n);
        if (!layerFits(layer, p, tilesX, tilesY)) return refuse("it holds a layer that is not one");
    }
    if (r.left() != 0) return refuse("it has bytes past its layers");
    // boundLayers copies headers without checking lengths, which holds because every layer has
    // passed layerFits by now.
    if (!boundLayers(&f)) return refuse("its cells are too small for its bounds: they span more than 16384 tiles");
    *out = std::move(f);
    return true;
}

}  // namespace cocos2d::navmesh
