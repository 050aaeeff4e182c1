// Sprite sheets: loading a 500-frame sheet into the sprite frame cache
// against reading its plist into values alone, the part of the load that is
// not the cache's own. The sheet's texture is in the texture cache already.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "bench_util.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"

namespace sprite_sheet_bench {

using namespace cocos2d;

namespace {

// A TexturePacker-style sheet (format 2) of `frames` 32 x 32 frames on a
// 1024-wide texture, every third one rotated and every fifth one trimmed.
std::string sheet(int frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (int i = 0; i < frames; ++i) {
        std::string x = std::to_string(i % 32 * 32), y = std::to_string(i / 32 * 32);
        bool trimmed = i % 5 == 0;
        xml += "\t\t<key>frame_" + std::to_string(i) + ".png</key>\n\t\t<dict>\n";
        xml += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + x + "," + y + "},{" + (trimmed ? "30,28" : "32,32") +
               "}}</string>\n";
        xml += "\t\t\t<key>offset</key>\n\t\t\t<string>{" + std::string(trimmed ? "1,-2" : "0,0") + "}</string>\n";
        xml += "\t\t\t<key>rotated</key>\n\t\t\t<" + std::string(i % 3 ? "false" : "true") + "/>\n";
        xml += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{32,32}}</string>\n";
        xml += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{32,32}</string>\n";
        xml += "\t\t</dict>\n";
    }
    xml += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    xml += "\t\t<key>textureFileName</key>\n\t\t<string>sheet.png</string>\n\t</dict>\n</dict>\n</plist>\n";
    return xml;
}

bool writeTexture(const std::string& path) {
    std::vector<unsigned char> pixels(1024 * 512 * 4, 100);
    auto* image = new Image();
    bool ok = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 1024, 512, 8) &&
              image->saveToFile(path, false);
    image->release();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    char folder[] = "/tmp/sprite-sheet-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::string plist = std::string(folder) + "/sheet.plist";
    std::string png = std::string(folder) + "/sheet.png";
    std::ofstream(plist, std::ios::binary) << sheet(500);
    if (!writeTexture(png)) return 1;

    FileUtils* files = FileUtils::getInstance();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist);
    if (!cache->getSpriteFrameByName("frame_499.png") || files->getValueMapFromFile(plist).empty()) {
        std::fprintf(stderr, "the sheet does not load\n");
        return 1;
    }
    cache->removeSpriteFrames();
    std::printf("Sprite sheets\n");

    // Each round frees what it made, as the baseline frees its values.
    const long n = bench::count(20L, 1L);
    double parse = bench::nsPerOp(n, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(files->getValueMapFromFile(plist));
    });
    double load = bench::nsPerOp(n, [&](long n) {
        for (long i = 0; i < n; ++i) {
            cache->addSpriteFramesWithFile(plist);
            cache->removeSpriteFrames();
        }
    });
    bench::row("reading a 500-frame sheet's plist into values", parse / 1e6, "ms");
    bench::report("SpriteFrameCache::addSpriteFramesWithFile of it", load / 1e6, "ms", parse / 1e6, 1.5);

    SpriteFrameCache::destroyInstance();
    std::remove(plist.c_str());
    std::remove(png.c_str());
    rmdir(folder);
    return 0;
}

}  // namespace sprite_sheet_bench
