/*
 * Turns an OBJ model into a tiled navigation mesh file and a JSON settings file. All meshes are
 * merged into one triangle list, whose bounds fix a grid of tiles. Each tile then goes through
 * Recast on its own: rasterize, filter, erode, split into layers, and each layer kept becomes one
 * Detour blob in the mesh file. Both outputs are opened only after every tile has succeeded, so an
 * earlier failure leaves existing files as they were. A failure sets `error`, which must not be
 * null, and returns false.
 */
#include "navmesh_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/Recast.h>

#include "3d/Bundle3DData.h"
#include "3d/ObjReader.h"
#include "navmesh/NavMeshFile.h"

using namespace cocos2d;

namespace {

// A person-sized agent on a grid of 0.3 x 0.2 cells, in tiles of 48 cells.
constexpr float kCellSize = 0.3f, kCellHeight = 0.2f;
// In world units; the Recast configuration needs the lengths in cells, the tile cache takes them
// as they are.
constexpr float kAgentHeight = 2.0f, kAgentRadius = 0.6f, kAgentClimb = 0.9f, kSlope = 45.0f;
constexpr int kTileSize = 48;
constexpr int kLayersPerTile = 4;
constexpr int kMaxObstacles = 128;

// Ties a Recast free function to the pointer's type, so that each early return in the tile loop
// still releases what Recast allocated.
template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freed<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freed<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using LayerSet = std::unique_ptr<rcHeightfieldLayerSet, Freed<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet>>;

}  // namespace

bool writeNavMeshFixture(const std::string& objPath, const std::string& meshPath, const std::string& settingsPath,
                         std::string* error) {
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    if (!readObj(objPath, &meshes, &materials, &nodes)) {
        *error = "the OBJ reader refuses " + objPath;
        return false;
    }
    // Every part of every mesh, as one triangle soup.
    std::vector<float> verts;
    std::vector<int> tris;
    for (const auto& mesh : meshes.meshDatas) {
        // The first attribute is taken as the position and must have three floats. A mesh without
        // it is left out together with its indices.
        if (mesh->attribs.empty() || mesh->attribs[0].size != 3) continue;
        // Indices count from zero within each mesh, so they are shifted by the vertices already
        // gathered: after a mesh of 4 vertices, index 0 of the next becomes 4.
        const int base = static_cast<int>(verts.size() / 3);
        for (std::size_t v = 0; v < mesh->vertexCount(); ++v)
            for (int k = 0; k < 3; ++k) verts.push_back(mesh->vertex[v * mesh->vertexSizeInFloats + k]);
        for (const auto& part : mesh->subMeshIndices)
            for (uint32_t i : part) tris.push_back(base + static_cast<int>(i));
    }
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);
    // Has to come before rcCalcBounds, which reads the first vertex without checking that there is
    // one.
    if (ntris == 0) {
        *error = "the model has no triangles";
        return false;
    }
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);

    rcConfig cfg{};
    cfg.cs = kCellSize;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = kSlope;
    // Height and radius round up and climb rounds down, so the grid never grants the agent more
    // than its real size allows: 2.0 / 0.2 gives 10 cells, 0.9 / 0.2 gives 4, and 0.6 / 0.3 gives
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = kTileSize;
    // With a radius of 2 cells the border is 5, which makes the working grid 48 + 2 * 5 = 58 cells
    // a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
    // Rounds up so that a partly filled last tile is kept: 100 cells need (100 + 47) / 48 = 3
    // tiles.
    const int tilesX = (gridW + kTileSize - 1) / kTileSize, tilesY = (gridH + kTileSize - 1) / kTileSize;

    navmesh::MeshFile file;
    dtTileCacheParams& p = file.params;
    // The same origin as the tile boxes below; the two must agree for the layers to line up.
    dtVcopy(p.orig, bmin);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.width = kTileSize;
    p.height = kTileSize;
    p.walkableHeight = kAgentHeight;
    p.walkableRadius = kAgentRadius;
    p.walkableClimb = kAgentClimb;
    p.maxSimplificationError = cfg.maxSimplificationError;
    // The tile cache counts every layer as a tile, so a 3 x 2 grid reserves 24. The layer loop
    // below keeps to the same limit per tile.
    p.maxTiles = tilesX * tilesY * kLayersPerTile;
    p.maxObstacles = kMaxObstacles;

    rcContext ctx(false);
    navmesh::StoredLayers storedLayers;
    std::vector<unsigned char> areas(ntris);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // The tile's box, widened by the border the layers are cut from.
            float tmin[3], tmax[3];
            dtVcopy(tmin, bmin);
            dtVcopy(tmax, bmax);
            // Tile 1 spans cells 48 to 96 and its box cells 43 to 101, the 58 of cfg.width. The
            // overlap lets erosion see walls just outside the tile; without it, tile edges would
            // be treated as if nothing lay beyond them. Only x and z are cut: y keeps the model's
            // full height.
            tmin[0] = bmin[0] + (tx * kTileSize - cfg.borderSize) * cfg.cs;
            tmin[2] = bmin[2] + (ty * kTileSize - cfg.borderSize) * cfg.cs;
            tmax[0] = bmin[0] + ((tx + 1) * kTileSize + cfg.borderSize) * cfg.cs;
            tmax[2] = bmin[2] + ((ty + 1) * kTileSize + cfg.borderSize) * cfg.cs;

            Heightfield hf(rcAllocHeightfield());
            CompactHeightfield chf(rcAllocCompactHeightfield());
            LayerSet lset(rcAllocHeightfieldLayerSet());
            if (!hf || !chf || !lset || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, tmin, tmax, cfg.cs, cfg.ch)) {
                *error = "out of memory";
                return false;
            }
            // rcMarkWalkableTriangles writes only the triangles that are flat enough, so the
            // others must start at 0, the unwalkable area.
            std::fill(areas.begin(), areas.end(), 0);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
            // Every tile is given the whole model; Recast clips the triangles to the heightfield's
            // box.
            if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb)) {
                *error = "Recast cannot rasterize the model";
                return false;
            }
            // This filter makes low steps walkable again and would undo the ledge filter if it ran
            // after it. All three must precede the compact heightfield, which keeps only walkable
            // spans.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            // Each step works on the result of the one before, and || stops at the first failure.
            // Erosion must precede the layers, which copy the areas as they stand.
            if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
                !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
                *error = "Recast cannot build the tile's layers";
                return false;
            }
            // Layers past the fourth are dropped without an error. A tile with nothing walkable
            // yields no layers and adds nothing to the file.
            for (int i = 0; i < std::min(lset->nlayers, kLayersPerTile); ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                // The header stores cell counts in single bytes. A layer is 48 cells wide once the
                // border is cut off, so kTileSize must stay within 255.
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&storedLayers, &header, layer.heights, layer.areas, layer.cons,
                                                         &data, &size))) {
                    *error = "Detour cannot store a layer";
                    return false;
                }
                file.layers.emplace_back(data, data + size);
                // Detour allocated the blob, so it goes back through dtFree, once the line above
                // has copied it.
                dtFree(data);
            }
        }
    }

    const std::vector<unsigned char> bytes = navmesh::encodeMeshFile(file);
    std::ofstream mesh(meshPath, std::ios::binary);
    mesh.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream settings(settingsPath);
    char text[512];
    using navmesh_fixture::kLinkEnd;
    using navmesh_fixture::kLinkStart;
    // %g writes the link's ends in short form, such as -1.5 and -6. Text beyond the buffer would
    // be cut off, leaving broken JSON, so additions must fit in 512 bytes.
    std::snprintf(text, sizeof text,
                  "{\"maxAgents\": 128, \"maxAgentRadius\": 1.0,\n"
                  " \"offMeshLinks\": [{\"start\": {\"x\": %g, \"y\": %g, \"z\": %g},\n"
                  "                   \"end\": {\"x\": %g, \"y\": %g, \"z\": %g},\n"
                  "                   \"radius\": 0.5, \"bidirectional\": true}]}\n",
                  kLinkStart[0], kLinkStart[1], kLinkStart[2], kLinkEnd[0], kLinkEnd[1], kLinkEnd[2]);
    settings << text;
    // Closed before the check because buffered bytes may reach the disk only now. Stream errors
    // stick, so one test covers opening, writing and closing; on failure, one of the two files may
    // still have been written.
    mesh.close();
    settings.close();
    if (!mesh || !settings) {
        *error = "cannot write " + meshPath + " or " + settingsPath;
        return false;
    }
    return true;
}
