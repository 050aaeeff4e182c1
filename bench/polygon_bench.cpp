// Polygons: AutoPolygon::generatePolygon of a 512 x 512 PNG (decoding,
// outlining, simplifying and cutting into triangles) against decoding the
// same file alone with the engine's image loader.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/AutoPolygon.h"
#include "bench_util.h"
#include "platform/Image.h"

namespace polygon_bench {

using namespace cocos2d;

namespace {

// A blob with a wavy edge and some noise in its colour, in a transparent
// field: the outline has curves and corners, as sprite art has.
bool writeBlob(const std::string& path, int size) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    unsigned seed = 12345;
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245 + 12345;
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double radius = size * (0.35 + 0.06 * std::sin(5 * std::atan2(dy, dx)));
            const bool inside = std::hypot(dx, dy) < radius;
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / size + (seed >> 28));
            p[1] = static_cast<unsigned char>(y * 255 / size);
            p[2] = 90;
            p[3] = inside ? 255 : 0;
        }
    auto* image = new Image();
    bool ok = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), size, size, 8) &&
              image->saveToFile(path, false);
    image->release();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    char folder[] = "/tmp/polygon_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/blob.png";
    if (!writeBlob(path, 512)) return 1;

    const long n = bench::count(20L, 1L);
    double decode = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) {
            auto* image = new Image();
            bench::keep(image->initWithImageFile(path));
            image->release();
        }
    });
    PolygonInfo last;
    double generate = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) last = AutoPolygon::generatePolygon(path);
    });
    std::printf("512 x 512 blob: %u triangles, %u vertices, area %.0f of %.0f\n", last.getTriaglesCount(),
                last.getVertCount(), last.getArea(), 512.0 * 512.0);
    bench::row("decode a 512 x 512 PNG", decode / 1e3, "us");
    bench::report("generatePolygon of it (decode included)", generate / 1e3, "us", decode / 1e3, 3);

    std::remove(path.c_str());
    rmdir(folder);
    return 0;
}

}  // namespace polygon_bench
