// Textures: the texture cache's addImage of a 1024 x 1024 PNG against
// decoding the same file with libpng alone, and the main thread's frame time
// while 20 images load asynchronously against an idle frame of the same
// scene; each first from C++, then from a script (cc.TextureCache's addImage,
// and addImageAsync with script callbacks, which get the textures' JS
// objects). Headless: no GL upload in any figure.
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "host/scripting_core.h"
#include "bench_script.h"
#include "bench_util.h"
#include "host/scripting_core.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace texture_bench {

using namespace cocos2d;

namespace {

// An RGBA picture that compresses like art does: smooth shapes with a
// little noise.
bool writePicture(const std::string& path, int size) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    unsigned seed = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245 + 12345;
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / size + (seed >> 28));
            p[1] = static_cast<unsigned char>(y * 255 / size);
            p[2] = static_cast<unsigned char>(((x / 64 + y / 64) & 1) ? 200 : 40);
            p[3] = static_cast<unsigned char>((x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) <
                                                      size * size / 5
                                                  ? 255
                                                  : 128);
        }
    auto* image = new Image();
    bool ok = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), size, size, 8) &&
              image->saveToFile(path, false);
    image->release();
    return ok;
}

// libpng alone: the file into RGBA rows, nothing else.
void decodeWithLibpng(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_init_io(png, f);
    png_read_info(png, info);
    png_read_update_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    std::vector<unsigned char> pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    bench::keep(pixels);
}

using Clock = std::chrono::steady_clock;

// Frames paced at 60 a second, as the game's are; the figure is the work in
// each frame, not the wait.
struct FrameTimes {
    double total = 0;
    double worst = 0;
    long frames = 0;
    double averageMicros() const { return total / frames; }
};

void pacedFrame(FrameTimes& times) {
    auto start = Clock::now();
    Director::getInstance()->drawScene();
    auto end = Clock::now();
    double us = std::chrono::duration<double, std::micro>(end - start).count();
    times.total += us;
    times.worst = std::max(times.worst, us);
    ++times.frames;
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

// The average frame, best of five rounds of `frames` idle frames.
double idleFrame(int frames) {
    double best = 1e300;
    for (int round = 0; round < bench::count(5, 1); ++round) {
        FrameTimes idle;
        for (int i = 0; i < frames; ++i) pacedFrame(idle);
        best = std::min(best, idle.averageMicros());
    }
    return best;
}

// A script's number value.
double scriptNumber(JSContext* cx, const char* source) {
    JS::Value result = bench::evalOrAbort(cx, source);
    if (!result.isNumber()) std::abort();
    return result.toNumber();
}

// The same two figures with a script asking: cc.TextureCache's addImage
// against libpng, and frames while a script's 20 loads call back.
void fromScripts(const std::string& big, const std::vector<std::string>& small, double libpng) {
    JSContext* cx = bench::startCoreScripts();
    JSAutoRealm realm(cx, ScriptingCore::getInstance()->mainGlobal());

    std::string setUp = "var cache = cc.Director.getInstance().getTextureCache(); var BIG = '" + big +
                        "'; var SMALL = [";
    for (const std::string& path : small) setUp += "'" + path + "',";
    setUp += "]; var answered = 0;";
    bench::scriptNs(cx, setUp.c_str());
    double addImage = bench::scriptNs(cx, "for (var i = 0; i < 4; i++) { cache.addImage(BIG); cache.removeAllTextures(); }") / 4;
    bench::report("cc.TextureCache addImage of it, from a script", addImage / 1e6, "ms", libpng / 1e6, 1.3);

    double idle = idleFrame(bench::count(30, 3));
    double loadingBest = 1e300;
    for (int round = 0; round < bench::count(5, 1); ++round) {
        FrameTimes loading;
        scriptNumber(cx, "answered = 0; SMALL.forEach(function (p) {"
                         " cache.addImageAsync(p, function (t) { if (t && t.getPixelsWide() > 0) answered++; }); });"
                         " answered");
        while (scriptNumber(cx, "answered") < static_cast<double>(small.size())) pacedFrame(loading);
        loadingBest = std::min(loadingBest, loading.averageMicros());
        scriptNumber(cx, "cache.removeAllTextures(); 0");
    }
    bench::row("frame of a 2000-node scene, idle (the script runtime up)", idle, "us");
    bench::report("the same frame while a script's 20 images load asynchronously", loadingBest, "us", idle, 1.5);
    bench::stopCoreScripts();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    char folder[] = "/tmp/texture-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::string big = std::string(folder) + "/big.png";
    if (!writePicture(big, 1024)) return 1;
    std::vector<std::string> small;
    for (int i = 0; i < 20; ++i) {
        small.push_back(std::string(folder) + "/small" + std::to_string(i) + ".png");
        if (!writePicture(small.back(), 256)) return 1;
    }
    std::printf("Textures\n");

    // addImage: read, decode, premultiply, texture; the removal frees it
    // again, as the baseline frees its pixels.
    auto* cache = new TextureCache();
    const long decodes = bench::count(4L, 1L);
    double libpng = bench::nsPerOp(decodes, [&](long n) {
        for (long i = 0; i < n; ++i) decodeWithLibpng(big);
    });
    double addImage = bench::nsPerOp(decodes, [&](long n) {
        for (long i = 0; i < n; ++i) {
            bench::keep(cache->addImage(big));
            cache->removeAllTextures();
        }
    });
    bench::row("libpng decode of a 1024 x 1024 RGBA PNG", libpng / 1e6, "ms");
    bench::report("TextureCache::addImage of it", addImage / 1e6, "ms", libpng / 1e6, 1.3);

    // A scene of 2000 nodes; idle frames, then frames while 20 256 x 256
    // images load.
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    for (int i = 0; i < 2000; ++i) {
        Node* node = Node::create();
        node->setPosition(Vec2(static_cast<float>(i % 40), static_cast<float>(i / 40)));
        scene->addChild(node);
    }
    director->runWithScene(scene);
    for (int i = 0; i < 10; ++i) director->drawScene();

    double idleBest = 1e300, loadingBest = 1e300, worstLoading = 0;
    for (int round = 0; round < bench::count(5, 1); ++round) {
        FrameTimes idle;
        for (int i = 0; i < bench::count(30, 3); ++i) pacedFrame(idle);
        idleBest = std::min(idleBest, idle.averageMicros());

        FrameTimes loading;
        int answered = 0;
        for (const std::string& path : small)
            cache->addImageAsync(path, [&](Texture2D* texture) { answered += texture != nullptr; });
        while (answered < static_cast<int>(small.size())) pacedFrame(loading);
        loadingBest = std::min(loadingBest, loading.averageMicros());
        worstLoading = std::max(worstLoading, loading.worst);
        cache->removeAllTextures();
    }
    bench::row("frame of a 2000-node scene, idle", idleBest, "us");
    bench::report("the same frame while 20 images load asynchronously", loadingBest, "us", idleBest, 1.5);
    bench::row("its slowest frame while loading", worstLoading, "us");

    fromScripts(big, small, libpng);

    cache->release();
    for (const std::string& path : small) std::remove(path.c_str());
    std::remove(big.c_str());
    rmdir(folder);
    return 0;
}

}  // namespace texture_bench
