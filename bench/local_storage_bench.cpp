// sys.localStorage from a script loop against its floor: the same SQL through
// the same prepared statements, called from C++ (the engine's store functions
// with their strings made once). Both run on one SQLite file in a temporary
// folder, in the same run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/scripting_core.h"
#include "bench_script.h"
#include "localstorage/local_storage_natives.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"

namespace local_storage_bench {

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    // mkdtemp writes the folder's real name over the six X's in place, so the path is kept in a
    // mutable string and every later use sees the created folder.
    std::string folder = (fs::temp_directory_path() / "quillomar-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    // Set before the runtime starts and before the first store call, so that no data lands outside
    // the temporary folder.
    cocos2d::FileUtils::getInstance()->setWritablePath(folder);

    ScriptingCore* host = ScriptingCore::getInstance();
    // Drops whatever was registered earlier, which leaves the local storage natives as the one
    // registration added here before the start.
    registrationCallbacks.clear();
    host->addRegistrationCallback(JSB_localStorage_registerAll);
    host->startRuntime();
    JSContext* cx = host->mainContext();
    {
        // The root and the realm live in this block so that both are gone before the host is
        // deleted below.
        JS::RootedObject global(cx, host->mainGlobal());
        JSAutoRealm realm(cx, global);
        const std::string key = "player.name", value = "a name of a few words";
        // Stores the key first, so that both read loops find a value instead of timing misses.
        localStorageSetItem(key, value);
        // A global alias, so that the loops do not look up sys and localStorage again on each
        // pass.
        bench::evalOrAbort(cx, "var ls = sys.localStorage;");

        std::printf("sys.localStorage against the same statements called from C++\n");
        const long gets = bench::count(200'000L, 1'000L);
        std::string out;
        double floorGet = bench::nsPerOp(gets, [&](long n) {
            for (long i = 0; i < n; ++i) localStorageGetItem(key, &out);
            bench::keep(out);
        });
        // The script is timed as a whole and divided by its passes; the count is written into its
        // source, as in "i < 200000".
        double scriptGet =
            bench::scriptNs(cx, ("for (var i = 0; i < " + std::to_string(gets) + "; i++) ls.getItem('player.name');").c_str()) / gets;
        bench::row("localStorageGetItem from C++ (floor)", floorGet, "ns");
        bench::report("sys.localStorage.getItem from a script loop", scriptGet, "ns", floorGet, 2);

        const long sets = bench::count(50'000L, 500L);
        double floorSet = bench::nsPerOp(sets, [&](long n) {
            for (long i = 0; i < n; ++i) localStorageSetItem(key, value);
        });
        // The key and value literals must stay equal to the C++ strings above, or the two rows
        // write different data.
        double scriptSet =
            bench::scriptNs(cx, ("for (var i = 0; i < " + std::to_string(sets) +
                                "; i++) ls.setItem('player.name', 'a name of a few words');")
                                   .c_str()) /
            sets;
        bench::row("localStorageSetItem from C++ (floor)", floorSet, "ns");
        bench::report("sys.localStorage.setItem from a script loop", scriptSet, "ns", floorSet, 2);
    }
    delete host;
    fs::remove_all(folder);
    return 0;
}

}  // namespace local_storage_bench
