// quillomar-jsc: compiles game scripts into the host's compiled-script form
// ("name.js" -> "name.jsc"), which the host loads in preference to sources.
#include <cstdio>

#include "host/scripting_core.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillomar-jsc file.js [more.js ...]\n");
        return 2;
    }
    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();  // only the bare runtime is needed
    host->startRuntime();
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        std::string out = stripFileExtension(argv[i]) + ".jsc";
        if (encodeScriptFile(cx, argv[i], out)) {
            std::printf("%s -> %s\n", argv[i], out.c_str());
        } else {
            reportPendingException(cx);
            std::fprintf(stderr, "quillomar-jsc: could not compile %s\n", argv[i]);
            ++failures;
        }
    }
    delete host;
    return failures ? 1 : 0;
}
