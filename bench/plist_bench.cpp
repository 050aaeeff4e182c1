// Plist files read into engine values, against expat reading the same bytes
// with no handlers: what building the values costs on top of the XML pass.
#include <expat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// A sprite-sheet-like document of about `bytes` bytes: frames with nested
// dicts of strings, numbers and booleans, and a few arrays.
std::string spriteSheet(std::size_t bytes) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (int i = 0; xml.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        xml += "\t\t<key>sprite_" + n + ".png</key>\n\t\t<dict>\n";
        xml += "\t\t\t<key>frame</key>\n\t\t\t<string>{{" + n + ",2},{64,32}}</string>\n";
        xml += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,-1}</string>\n";
        xml += "\t\t\t<key>rotated</key>\n\t\t\t<" + std::string(i % 2 ? "true" : "false") + "/>\n";
        xml += "\t\t\t<key>index</key>\n\t\t\t<integer>" + n + "</integer>\n";
        xml += "\t\t\t<key>scale</key>\n\t\t\t<real>0." + n + "</real>\n";
        xml += "\t\t\t<key>aliases</key>\n\t\t\t<array>\n\t\t\t\t<string>alias &amp; " + n +
               "</string>\n\t\t\t\t<integer>-" + n + "</integer>\n\t\t\t</array>\n";
        xml += "\t\t</dict>\n";
    }
    xml += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>2</integer>\n\t</dict>\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

bool expatPass(const std::string& xml) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / "quillomar-plist-bench";
    fs::create_directories(dir);
    const std::string path = (dir / "sheet.plist").string();
    const std::string xml = spriteSheet(1 << 20);
    std::ofstream(path, std::ios::binary) << xml;

    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!expatPass(xml) || files->getValueMapFromFile(path)["frames"].asValueMap().empty()) {
        std::fprintf(stderr, "the document does not read\n");
        return 1;
    }

    std::printf("Plist reading (%zu bytes)\n", xml.size());
    const long iterations = 20;
    double expat = bench::nsPerOp(iterations, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(expatPass(xml));
    });
    double values = bench::nsPerOp(iterations, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(files->getValueMapFromFile(path));
    });
    bench::reportValue("expat with no handlers (baseline)", expat / 1e6, "ms", "-");
    bench::report("getValueMapFromFile", values / 1e6, "ms", expat / 1e6, "at most 2x");

    fs::remove_all(dir);
    return 0;
}
