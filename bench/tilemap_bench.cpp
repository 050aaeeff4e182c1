// A 256 x 256 tile map with zlib-compressed layer data loaded into a map
// node, against inflating its data alone; a layer's tiles read by scripts
// with getTiles, against copying a Uint32Array of the same size in script;
// and a frame of a 4096 x 4096 layer that builds the tiles it shows (as its
// first frame does, or one scrolled a tile), against the same frame of a
// 64 x 64 layer that fills the window. Its frames need a display (Xvfb
// will do).
#include <GL/glew.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/TMXLayer.h"
#include "2d/TMXTiledMap.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"
#include "bench_script.h"
#include "bench_util.h"
#include "binder/conversions.h"
#include "tmx_text.h"

namespace tilemap_bench {

namespace {

constexpr int kSide = 256;

// A map of one `side` x `side` layer of 16-pixel tiles, its data the GIDs'
// zlib-compressed bytes `packed`.
std::string layerMap(int side, const std::string& packed) {
    const std::string n = std::to_string(side);
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" + n + "\" height=\"" + n +
           "\" tilewidth=\"16\" tileheight=\"16\">\n<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
           "tileheight=\"16\"/>\n<layer name=\"ground\" width=\"" + n + "\" height=\"" + n +
           "\"><data encoding=\"base64\" compression=\"zlib\">\n" + tmx_text::base64(packed) +
           "\n</data></layer>\n</map>\n";
}

// A map of one `side` x `side` layer, GIDs 1 to 6 in runs.
std::string runsMap(int side) {
    std::vector<uint32_t> gids;
    gids.reserve(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) gids.push_back(1 + static_cast<uint32_t>(x / 7 + y / 5) % 6);
    return layerMap(side, tmx_text::compress(tmx_text::littleEndian(gids), false));
}

// Nanoseconds of a frame of the map's layer, to the GPU's finish, the map
// moved a tile each frame so that the layer builds the quads it shows anew.
double scrolledFrameNs(const std::string& xml) {
    cocos2d::TMXTiledMap* map = cocos2d::TMXTiledMap::createWithXML(xml, "");
    if (!map) std::abort();
    map->retain();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
    int step = 0;
    const double ns = bench::nsPerOp(bench::count(20L, 2L), [&](long frames) {
        for (long f = 0; f < frames; ++f, ++step) {
            const float shift = -16.0f * static_cast<float>(step % 4 + 1);
            map->setPosition(shift, shift);
            glClear(GL_COLOR_BUFFER_BIT);
            map->visit(renderer, cocos2d::Mat4::IDENTITY, 0);
            renderer->render();
            glFinish();
        }
    });
    map->release();
    return ns;
}

// The frames of a large layer and a small one, in a window of their own.
void layerFrames() {
    cocos2d::GLViewImpl* view = cocos2d::GLViewImpl::createWithRect("tilemap_bench", cocos2d::Rect(0, 0, 960, 540));
    if (!view->isOpenGLReady()) {
        std::printf("tilemap_bench: no GL context (run it under a display or Xvfb); frames not measured\n");
        return;
    }
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(view);
    const double smallNs = scrolledFrameNs(runsMap(64));
    const double largeNs = scrolledFrameNs(runsMap(4096));
    std::printf("A frame of an orthogonal layer in a 960 x 540 window, scrolled a tile\n");
    bench::row("a 64 x 64 layer (the window's tiles and a little more)", smallNs / 1e3, "us");
    bench::report("a 4096 x 4096 layer", largeNs / 1e3, "us", smallNs / 1e3, 2);
    director->end();
    director->mainLoop();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const long n = bench::count(20L, 1L);
    // GIDs of a plausible map: runs of a few tiles, some flipped.
    std::vector<uint32_t> gids;
    uint32_t seed = 7;
    for (int i = 0; i < kSide * kSide; ++i) {
        seed = seed * 1103515245 + 12345;
        gids.push_back(1 + (seed >> 16) % 6 + ((seed >> 8) % 17 == 0 ? 0x80000000u : 0));
    }
    const std::string raw = tmx_text::littleEndian(gids);
    const std::string packed = tmx_text::compress(raw, false);
    const auto* packedBytes = reinterpret_cast<const Bytef*>(packed.data());
    const std::string xml = layerMap(kSide, packed);

    std::printf("A %dx%d map, zlib-compressed layer data (%zu bytes of TMX)\n", kSide, kSide, xml.size());
    std::vector<unsigned char> out(raw.size());
    double inflateNs = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) {
            uLongf size = out.size();
            uncompress(out.data(), &size, packedBytes, packed.size());
            bench::keep(size);
        }
    });
    // A load fills memory of its own, which the layer keeps; the baseline
    // above reuses one buffer.
    double freshNs = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) {
            std::unique_ptr<unsigned char[]> fresh(new unsigned char[raw.size()]);
            uLongf size = raw.size();
            uncompress(fresh.get(), &size, packedBytes, packed.size());
            bench::keep(fresh);
        }
    });
    double loadNs = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) {
            cocos2d::TMXTiledMap* map = cocos2d::TMXTiledMap::createWithXML(xml, "");
            if (!map || !map->getLayer("ground")) std::abort();
            cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        }
    });
    double parseNs = bench::nsPerOp(n, [&](long count) {
        for (long i = 0; i < count; ++i) {
            if (!cocos2d::TMXMapInfo::createWithXML(xml, "")) std::abort();
            cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        }
    });
    bench::row("inflating the layer data alone", inflateNs / 1e3, "us");
    bench::row("inflating into a fresh buffer", freshNs / 1e3, "us", inflateNs / 1e3);
    bench::row("TMXMapInfo.createWithXML (the records alone)", parseNs / 1e3, "us", inflateNs / 1e3);
    bench::report("TMXTiledMap.createWithXML", loadNs / 1e3, "us", inflateNs / 1e3, 3);

    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        JS::RootedValue text(cx, std_string_to_jsval(cx, xml));
        if (!JS_SetProperty(cx, global, "xml", text)) std::abort();
        bench::evalOrAbort(cx,
                           "var map = cc.TMXTiledMap.createWithXML(xml, ''); map.retain();"
                           "var layer = map.getLayer('ground'); var source = layer.getTiles();"
                           "if (source.length !== 65536 || source[5] !== layer.getTileGIDAt({x: 5, y: 0}) +"
                           "    layer.getTileFlagsAt({x: 5, y: 0})) throw new Error('wrong tiles');");
        const int times = bench::count(50, 1);
        bench::evalOrAbort(cx, ("var TIMES = " + std::to_string(times) + ";").c_str());
        double copyNs = bench::scriptNs(cx, "for (var i = 0; i < TIMES; i++) source.slice();") / times;
        double getTilesNs = bench::scriptNs(cx, "for (var i = 0; i < TIMES; i++) layer.getTiles();") / times;
        std::printf("The tiles of a %dx%d layer read by scripts\n", kSide, kSide);
        bench::row("Uint32Array.prototype.slice of the same size", copyNs / 1e3, "us");
        bench::report("layer.getTiles()", getTilesNs / 1e3, "us", copyNs / 1e3, 2);
        bench::evalOrAbort(cx, "map.release();");
    }
    bench::stopCoreScripts();
    layerFrames();
    return 0;
}

}  // namespace tilemap_bench
