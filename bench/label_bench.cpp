// Labels: setString of new 32-character texts on a system-font label whose
// font has rasterised its glyphs and placed them in the label's texture
// (warm) against the same with a font opened afresh for each text (cold:
// every glyph rasterised and placed, the texture made again). Headless: no
// GL upload in either figure. And the memory of a hundred labels of one
// system font and size against one such label: they share its glyph pages.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "2d/Label.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "platform/TextRenderer.h"
#include "renderer/Texture2D.h"

namespace label_bench {

using namespace cocos2d;

namespace {

constexpr int kTexts = 200;
constexpr const char* kFont = "DejaVu Sans";
constexpr float kSize = 24;

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";

std::vector<std::string> makeTexts() {
    const std::string alphabet = kAlphabet;
    std::vector<std::string> texts;
    unsigned seed = 2024;
    for (int t = 0; t < bench::count(kTexts, 5); ++t) {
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
    for (int round = 0; round < bench::count(5, 1); ++round) {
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

// Bytes the C++ heap holds (a texture keeps its pixels there, headless).
double bytesInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Memory of `count` system-font labels of one font and size, each with a
// text of its own from the same letters, made from nothing: the face opened,
// the glyphs rasterised and placed, the labels laid out.
struct LabelsMemory {
    double bytes = 0;
    // The pixels of the distinct glyph pages the labels draw from.
    double pageBytes = 0;
    // The last label alone, made when the pages already hold its glyphs:
    // what a label costs of its own (node, text, layout).
    double lastLabelBytes = 0;
};

LabelsMemory labelsMemory(int count, const std::vector<std::string>& texts) {
    FontFace::purgeCachedFaces();
    LabelsMemory memory;
    const double before = bytesInUse();
    std::vector<Label*> labels;
    for (int i = 0; i < count; ++i) {
        const double beforeLabel = bytesInUse();
        Label* label = Label::createWithSystemFont(texts[static_cast<std::size_t>(i) % texts.size()], kFont, kSize);
        label->retain();
        labels.push_back(label);
        memory.lastLabelBytes = bytesInUse() - beforeLabel;
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    memory.bytes = bytesInUse() - before;
    std::set<Texture2D*> pages;
    for (Label* label : labels)
        if (Texture2D* page = label->getFontTexture()) pages.insert(page);
    for (Texture2D* page : pages) memory.pageBytes += static_cast<double>(page->getPixels().size());
    for (Label* label : labels) label->release();
    FontFace::purgeCachedFaces();
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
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

    std::printf("label setString, 32 new characters (%zu texts)\n", texts.size());
    bench::row("setString, cold glyph cache", coldNs / 1000, "us");
    bench::report("setString, warm glyph cache (against cold)", warmNs / 1000, "us", coldNs / 1000, 0.2);
    warm->release();
    cold->release();
    PoolManager::getInstance()->getCurrentPool()->clear();

    // The first text holds every letter the others use, so that one label
    // places as many glyphs as a hundred do.
    std::vector<std::string> labelTexts{kAlphabet};
    labelTexts.insert(labelTexts.end(), texts.begin(), texts.end());
    const LabelsMemory one = labelsMemory(1, labelTexts);
    const LabelsMemory hundred = labelsMemory(100, labelTexts);
    std::printf("system-font labels of one font and size (%s, %g px)\n", kFont, kSize);
    bench::row("memory of one label: its page, the glyphs, the label", one.bytes / 1024, "KiB");
    bench::report("memory of 100 such labels", hundred.bytes / 1024, "KiB", one.bytes / 1024, 1.5);
    // Why that cannot be met: what every label holds of its own, which no
    // sharing removes, against the page.
    bench::row("  of which each label's own node, text and layout", hundred.lastLabelBytes / 1024, "KiB");
    bench::row("  one label, and 99 more labels' own", (one.bytes + 99 * hundred.lastLabelBytes) / 1024, "KiB");
    bench::row("  100 labels against that", hundred.bytes / 1024, "KiB", (one.bytes + 99 * hundred.lastLabelBytes) / 1024);
    bench::row("glyph pages of one label", one.pageBytes / 1024, "KiB");
    bench::report("glyph pages of 100 such labels", hundred.pageBytes / 1024, "KiB", one.pageBytes / 1024, 1.5);
    return 0;
}

}  // namespace label_bench
