// A table view of 10 000 cells from a script data source, scrolled end to
// end a screen a frame: resident memory after the scroll against that after
// the first screen, and the cells made against the cells one screen shows.
//
// Drawn with Mesa's softpipe: llvmpipe, the software driver otherwise picked
// here, keeps ~50 MiB of code it compiles while the clipped view scrolls (none
// without the clip, none on softpipe, and none more on a second pass over the
// same offsets), which would hide what the table itself keeps.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_game.h"
#include "bench_util.h"
#include "extension/TableView.h"

namespace table_view_bench {

namespace {

void eval(const char* source) { bench::Game::eval(source); }

// A number the script computed.
double number(const char* expression) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, global, expression, &value) || !value.isNumber()) std::abort();
    return value.toNumber();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    bench::Game game;
    eval(bench::shortRun() ? "var CELLS = 500;" : "var CELLS = 10000;");
    auto* director = cocos2d::Director::getInstance();
    // Cells of 30 in a view of 600: 20 show at once, 21 while one is half out.
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
         "var made = 0, asked = 0;"
         "var data = {"
         "  numberOfCellsInTableView: function () { return CELLS; },"
         "  tableCellSizeForIndex: function () { return {width: 200, height: 30}; },"
         "  tableCellAtIndex: function (table, idx) {"
         "    ++asked;"
         "    var cell = table.dequeueCell();"
         "    if (!cell) { cell = new cc.TableViewCell(); cell.addChild(cc.LayerColor.create({r: idx % 255, g: 0, b: 0, a: 255},"
         "      200, 30)); ++made; }"
         "    return cell;"
         "  } };"
         "var table = cc.TableView.create(data, {width: 200, height: 600});"
         "table.setVerticalFillOrder(0); scene.addChild(table);");
    for (int i = 0; i < 10; ++i) director->mainLoop();
    // Both readings after a full collection: what the scroll keeps, not the
    // script garbage it left for the collector.
    eval("forceGC();");
    const double first = bench::residentMiB();
    const double visible = number("made");

    const auto start = std::chrono::steady_clock::now();
    eval("var frames = 0; var end = table.maxContainerOffset().y;"
         "function step() { var y = Math.min(end, table.getContentOffset().y + 600);"
         "  table.setContentOffset({x: 0, y: y}); ++frames; return y >= end; }");
    eval("var finished = 0; scene.schedule(function () { if (!finished) finished = step() ? 1 : 0; });");
    while (number("finished") == 0) director->mainLoop();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < 10; ++i) director->mainLoop();
    eval("forceGC();");
    const double after = bench::residentMiB();

    std::printf("A table view of 10 000 cells scrolled end to end, a screen a frame\n");
    bench::row("frames of the scroll", number("frames"), "frames");
    bench::row("cells asked for", number("asked"), "cells");
    bench::row("frame of the scroll", ms / number("frames") * 1e3, "us");
    bench::report("resident memory after the scroll", after, "MiB", first, 1.2);
    bench::report("cells made", number("made"), "cells", visible, 2.0);
    eval("if (table.cellAtIndex(CELLS - 1) === null) throw new Error('the last cell is not shown');");
    return 0;
}

}  // namespace table_view_bench
