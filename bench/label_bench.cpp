// Labels: setString of new 32-character texts on a system-font label whose
// font has rasterised its glyphs and placed them in the label's texture
// (warm) against the same with a font opened afresh for each text (cold:
// every glyph rasterised and placed, the texture made again). Headless: no
// GL upload in either figure.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "platform/TextRenderer.h"

using namespace cocos2d;

namespace {

constexpr int kTexts = 200;
constexpr const char* kFont = "DejaVu Sans";
constexpr float kSize = 24;

std::vector<std::string> makeTexts() {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
    std::vector<std::string> texts;
    unsigned seed = 2024;
    for (int t = 0; t < kTexts; ++t) {
        std::string text;
        for (int i = 0; i < 32; ++i) {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        texts.push_back(text);
    }
    return texts;
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per setString, best of five rounds; `before` runs untimed
// before each text.
template <class Before>
double perText(Label* label, const std::vector<std::string>& texts, Before before) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        double total = 0;
        for (const std::string& text : texts) {
            before();
            auto start = Clock::now();
            label->setString(text);
            total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        }
        best = std::min(best, total / static_cast<double>(texts.size()));
    }
    return best;
}

}  // namespace

int main() {
    const std::vector<std::string> texts = makeTexts();

    Label* warm = Label::createWithSystemFont("", kFont, kSize);
    warm->retain();
    for (const std::string& text : texts) warm->setString(text);
    double warmNs = perText(warm, texts, [] {});

    Label* cold = Label::createWithSystemFont("", kFont, kSize);
    cold->retain();
    double coldNs = perText(cold, texts, [cold] {
        FontFace::purgeCachedFaces();
        cold->setString("");
        cold->requestSystemFontRefresh();
    });

    std::printf("label setString, 32 new characters (%d texts)\n", kTexts);
    bench::report("setString, cold glyph cache", coldNs / 1000, "us", coldNs / 1000, "baseline");
    bench::report("setString, warm glyph cache", warmNs / 1000, "us", coldNs / 1000, "<= 0.20 (5x faster)");
    warm->release();
    cold->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
