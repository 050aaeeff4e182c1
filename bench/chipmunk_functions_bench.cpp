// A flat cp function on a handle called from a script loop, against its floor
// row measured in the same run: cp.bodyGetMass(h) against an empty native
// with one argument. Beyond the call, the flat function reads its handle
// (one registry look-up), checks the object is still the one named and not
// destroyed, and calls Chipmunk.

#include <js/PropertyAndElement.h>

#include <cstdio>
#include <string>

#include "bench_script.h"
#include "chipmunk/registration.h"

namespace chipmunk_functions_bench {

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        JSB_cp_registerAll(cx, global);
        if (!JS_DefineFunction(cx, global, "empty1", bench::emptyNative, 1, 0)) {
            std::fprintf(stderr, "cannot define the floor native\n");
            return 1;
        }
        const long n = bench::count(5'000'000L, 1'000L);
        const std::string setup = "var h = cp.bodyNew(2, 1); var N = " + std::to_string(n) + ";";
        bench::evalOrAbort(cx, setup.c_str());

        std::printf("cp flat functions (%ld calls from a script loop)\n", n);
        const bench::AgainstEmpty getMass = {"cp.bodyGetMass(h)", "for (var i = 0; i < N; i++) cp.bodyGetMass(h);",
                                             "for (var i = 0; i < N; i++) empty1(h);"};
        bench::reportAgainstEmpty(cx, getMass, n, "flat function", 2.5);
        bench::evalOrAbort(cx, "cp.bodyFree(h)");
    }
    bench::stopCoreScripts();
    return 0;
}

}  // namespace chipmunk_functions_bench
