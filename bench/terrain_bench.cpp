// Terrain heights: 1,000,000 Terrain::getHeight calls at random positions
// over a 257 x 257 height map, against the same bilinear look-up on a plain
// float array of those heights (positions to grid coordinates, clamped to
// the grid, four samples mixed). Goal: at most 3x. Headless.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "3d/Terrain.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "platform/Image.h"

namespace terrain_bench {

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

// 257 samples a side make 256 cells, and the odd count puts a sample at the map's centre: position
// 0 maps to grid coordinate 128.
constexpr int kSide = 257;
// World distance between neighbouring samples. It also goes to the engine as _mapScale, since both
// look-ups must turn positions into the same grid coordinates.
constexpr float kScale = 0.5f;

// The plain look-up: what getHeight does, on a bare array.
float bilinear(const std::vector<float>& heights, float x, float z) {
    const float last = static_cast<float>(kSide - 1);
    const float u = std::clamp(x / kScale + last * 0.5f, 0.0f, last);
    const float v = std::clamp(z / kScale + last * 0.5f, 0.0f, last);
    // The cell index stops at kSide - 2 so that the samples one column and one row further on
    // still exist. At x = 64, u is 256, c is 255 and fu is 1, which yields the last column
    // exactly.
    const int c = std::min(static_cast<int>(u), kSide - 2), r = std::min(static_cast<int>(v), kSide - 2);
    const float fu = u - static_cast<float>(c), fv = v - static_cast<float>(r);
    // Heights lie row by row, so row[kSide] is the sample one row further in z.
    const float* row = &heights[static_cast<std::size_t>(r) * kSide + c];
    const float top = row[0] + (row[1] - row[0]) * fu;
    const float bottom = row[kSide] + (row[kSide + 1] - row[kSide]) * fu;
    return top + (bottom - top) * fv;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    // mkdtemp writes the chosen name over the X's, so the string has to be mutable.
    std::string pattern = (fs::temp_directory_path() / "quillomar-terrain-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    // The fixed seed repeats the same picture and positions on each run.
    std::mt19937 random(7);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = random() & 0xff;
    Image image;
    if (!image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), kSide, kSide, 8) ||
        !image.saveToFile((folder / "heights.png").string(), true))
        return 1;
    Director::getInstance();
    Terrain::TerrainData data;
    data._heightMapSrc = (folder / "heights.png").string();
    data._mapHeight = 20.0f;
    data._mapScale = kScale;
    Terrain* terrain = Terrain::create(data);
    if (!terrain) return 1;
    // Holds the terrain across the timed loops independently of the autorelease pool; the release
    // near the end pairs with it.
    terrain->retain();
    const std::vector<float> heights = terrain->getHeightData();

    const long calls = bench::count(1'000'000L, 1'000L);
    // 0.5 * 256 * 0.5 = 64, so positions span the map from -64 to 64.
    const float half = kScale * (kSide - 1) * 0.5f;
    std::uniform_real_distribution<float> across(-half, half);
    // Positions are drawn before the timing, which keeps the generator's cost out of both figures
    // and gives both loops the same inputs.
    std::vector<float> xs(static_cast<std::size_t>(calls)), zs(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = across(random);
        zs[i] = across(random);
    }
    // Both give the same heights.
    for (std::size_t i = 0; i < 1000 && i < xs.size(); ++i)
        if (std::abs(terrain->getHeight(xs[i], zs[i]) - bilinear(heights, xs[i], zs[i])) > 1e-3f) return 1;

    const double plain = bench::nsPerOp(calls, [&](long n) {
        float sum = 0;
        // Indexing by i relies on n being no larger than calls, the length of xs and zs.
        for (long i = 0; i < n; ++i) sum += bilinear(heights, xs[i], zs[i]);
        bench::keep(sum);
    });
    const double engine = bench::nsPerOp(calls, [&](long n) {
        float sum = 0;
        for (long i = 0; i < n; ++i) sum += terrain->getHeight(xs[i], zs[i]);
        bench::keep(sum);
    });
    std::printf("Terrain heights at %ld random positions of a %d x %d map\n", calls, kSide, kSide);
    bench::row("bilinear look-up on a plain float array", plain, "ns");
    bench::report("Terrain::getHeight", engine, "ns", plain, 3.0);
    terrain->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    fs::remove_all(folder);
    return 0;
}

}  // namespace terrain_bench
