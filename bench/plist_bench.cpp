// Plist files read into engine values, against expat reading the same bytes
// with no handlers: what building the values costs on top of the XML pass.
// And the same document read by scripts through cc.PlistParser, against
// JSON.parse of the same data as JSON text.
#include <expat.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/scripting_core.h"
#include "bench_script.h"
#include "bench_util.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/conversions.h"
#include "jsb_cocos2dx_auto.h"
#include "platform/FileUtils.h"

namespace plist_bench {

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

// What the start-up scripts give the registrations: cc.Class.extend.
void prepareCc(JSContext* cx, JS::HandleObject global) {
    evaluateScriptSnippet(cx, global, "var cc = { Class: { extend: function () {} } };");
}

// cc.PlistParser.getInstance().parse of the document, against JSON.parse of
// the same data as JSON text (what the parser makes of it, stringified).
bool benchScriptParse(const std::string& xml, double expatMs) {
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(prepareCc);
    host->addRegistrationCallback(js_cocos2dx_registerAll);
    host->addRegistrationCallback(js_cocos2dx_manual_registerAll);
    host->startRuntime();
    JSContext* cx = host->mainContext();
    bench::AtEnd end([host] { delete host; });
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedValue text(cx, std_string_to_jsval(cx, xml));
    if (!text.isString() || !JS_SetProperty(cx, global, "xml", text)) return false;
    bench::scriptNs(cx,
                    "var parser = cc.PlistParser.getInstance(); var json = JSON.stringify(parser.parse(xml));"
                    "if (JSON.stringify(JSON.parse(json)) !== json || !parser.parse(xml).frames)"
                    "  throw new Error('no data');");

    // One document a run; the medians of many runs, each after a full
    // collection, so that neither figure depends on where the collector
    // happens to start.
    const int rounds = 21;
    double jsonParse = bench::scriptMedianNs(cx, "JSON.parse(json);", rounds) / 1e6;
    double plistParse = bench::scriptMedianNs(cx, "parser.parse(xml);", rounds) / 1e6;
    std::printf("Plist text read by scripts (%zu bytes of XML; medians of %d runs)\n", xml.size(),
                bench::count(rounds, 1));
    bench::row("JSON.parse of the same data as JSON text", jsonParse, "ms");
    bench::report("cc.PlistParser.getInstance().parse", plistParse, "ms", jsonParse, 3);
    // Why that goal cannot be met: reading the XML alone, with no handlers,
    // costs more than 2x JSON.parse of the same data. Against that floor:
    bench::row("  expat with no handlers, against JSON.parse", expatMs, "ms", jsonParse);
    bench::row("  cc.PlistParser parse, against expat with no handlers", plistParse, "ms", expatMs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "quillomar-plist-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path dir = pattern;
    const std::string path = (dir / "sheet.plist").string();
    const std::string xml = spriteSheet(bench::count(1 << 20, 1 << 14));
    std::ofstream(path, std::ios::binary) << xml;

    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!expatPass(xml) || files->getValueMapFromFile(path)["frames"].asValueMap().empty()) {
        std::fprintf(stderr, "the document does not read\n");
        return 1;
    }

    std::printf("Plist reading (%zu bytes)\n", xml.size());
    const long iterations = bench::count(20L, 1L);
    double expat = bench::nsPerOp(iterations, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(expatPass(xml));
    });
    double values = bench::nsPerOp(iterations, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(files->getValueMapFromFile(path));
    });
    bench::row("expat with no handlers", expat / 1e6, "ms");
    bench::report("getValueMapFromFile", values / 1e6, "ms", expat / 1e6, 2);
    fs::remove_all(dir);

    if (!benchScriptParse(xml, expat / 1e6)) {
        std::fprintf(stderr, "the document does not reach the script\n");
        return 1;
    }
    return 0;
}

}  // namespace plist_bench
