// 3D sprites: Sprite3D::create of a 50,000-triangle OBJ model the first
// time (read and parsed, its buffers built) against a second create of the
// same path, which the sprite cache serves from the model it kept: the
// reference row is the first create, the goal the second at most 0.1x of
// it. And the first create of a model of 65,000 groups, a triangle each,
// against one of 6,500: ten times the parts cost about ten times the time
// (a part's look-ups by id do not grow with the model). Headless: no GL
// upload in any figure.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/Director.h"
#include "3d/Sprite3D.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"

namespace sprite3d_bench {

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

// A grid of quads, two triangles each, with normals and texture
// coordinates: columns x rows x 2 triangles.
void writeGrid(const fs::path& path, int columns, int rows) {
    std::ofstream out(path);
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) out << "v " << x << ' ' << y << " 0\n";
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            out << "vt " << static_cast<float>(x) / columns << ' ' << static_cast<float>(y) / rows << "\n";
    out << "vn 0 0 1\n";
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int a = y * (columns + 1) + x + 1, b = a + 1, c = a + columns + 1, d = c + 1;
            out << "f " << a << '/' << a << "/1 " << b << '/' << b << "/1 " << d << '/' << d << "/1\n";
            out << "f " << a << '/' << a << "/1 " << d << '/' << d << "/1 " << c << '/' << c << "/1\n";
        }
}

// `groups` groups of one triangle each over three shared vertices: a part
// each.
void writeGroups(const fs::path& path, int groups) {
    std::ofstream out(path);
    out << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int g = 0; g < groups; ++g) out << "g g" << g << "\nf 1 2 3\n";
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "quillomar-sprite3d-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    const fs::path model = folder / "grid.obj";
    writeGrid(model, 250, 100);
    Director::getInstance();
    PoolManager* pools = PoolManager::getInstance();

    auto create = [&] {
        Sprite3D* sprite = Sprite3D::create(model.string());
        if (!sprite || sprite->getMesh()->getIndexCount() != 150000) std::abort();
        pools->getCurrentPool()->clear();
    };
    const int rounds = 7;
    double first = bench::medianNs(rounds, create, [] { Sprite3DCache::getInstance()->removeAllSprite3DData(); }, 1);
    double cached = bench::medianNs(rounds * 5, create, nullptr, 1);

    std::printf("Sprite3D::create of a model of 50,000 triangles\n");
    bench::row("first create (the file read, parsed and built)", first / 1e6, "ms");
    bench::report("second create (served by the sprite cache)", cached / 1e6, "ms", first / 1e6, 0.1);

    // Parts: the first create of each, the cache emptied before each round.
    const int many = bench::count(65000, 650), few = many / 10;
    writeGroups(folder / "many.obj", many);
    writeGroups(folder / "few.obj", few);
    auto createParts = [&](const char* name, int parts) {
        return [&, name, parts] {
            Sprite3D* sprite = Sprite3D::create((folder / name).string());
            if (!sprite || sprite->getMeshCount() != parts) std::abort();
            pools->getCurrentPool()->clear();
        };
    };
    auto emptyCache = [] { Sprite3DCache::getInstance()->removeAllSprite3DData(); };
    const double fewParts = bench::medianNs(11, createParts("few.obj", few), emptyCache, 1);
    const double manyParts = bench::medianNs(7, createParts("many.obj", many), emptyCache, 1);
    std::printf("Sprite3D::create of a model of %d groups against one of %d\n", many, few);
    bench::row("6,500 groups", fewParts / 1e6, "ms");
    bench::report("65,000 groups (linear: about 10x)", manyParts / 1e6, "ms", fewParts / 1e6, 15);
    Sprite3DCache::destroyInstance();
    fs::remove_all(folder);
    return 0;
}

}  // namespace sprite3d_bench
