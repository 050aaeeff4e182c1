#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

namespace cocos2d::navmesh {

// The mesh file: the tile-cache layers a navigation mesh is rebuilt from, so
// that obstacles can be cut into it at run time. Little-endian throughout:
//
//   "QNAV"                      magic
//   u32 version                 1
//   f32 origin x, y, z          the corner of tile (0, 0)
//   f32 cellSize, cellHeight
//   i32 tileWidth, tileHeight   in cells (1 to 255)
//   f32 walkableHeight, walkableRadius, walkableClimb, maxSimplificationError
//   i32 maxTiles, maxObstacles  (1 to 4096 each)
//   u32 layerCount              (at most maxTiles)
//   layerCount times: u32 size, then `size` bytes of a tile-cache layer
//                     (Detour's layer header and its grids, stored as they are)
//   u32 checksum                FNV-1a of every byte before it
//
// The box the layers' cells lie in spans at most kMaxBoundsTiles tiles:
// Detour walks a query box tile by tile, so cells too small for the bounds
// would make every query over the mesh a walk over millions of tiles.
struct MeshFile {
    dtTileCacheParams params{};
    std::vector<std::vector<unsigned char>> layers;
    // Where the layers' cells lie (decodeMeshFile works it out): x and z
    // from their columns, y from their heights.
    float bmin[3] = {};
    float bmax[3] = {};
};

// Four times the tiles a file may hold, 128 x 128 in a square.
inline constexpr int kMaxBoundsTiles = 16384;

// The file's bytes; empty when `file` cannot be written out.
std::vector<unsigned char> encodeMeshFile(const MeshFile& file);
// Reads and checks a mesh file; false, with `error` saying why, when it is
// not one (short, corrupt, or holding values out of range).
bool decodeMeshFile(const unsigned char* bytes, std::size_t size, MeshFile* out, std::string* error);

// Tile-cache layers are stored uncompressed: the "compressor" copies.
struct StoredLayers final : dtTileCacheCompressor {
    int maxCompressedSize(int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed, int maxCompressedSize,
                      int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                        int maxBufferSize, int* bufferSize) override;
};

}  // namespace cocos2d::navmesh
