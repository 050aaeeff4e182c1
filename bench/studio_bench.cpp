// An overloaded ccs method matched at its second signature, against an empty
// native taking the same arguments, both called from a script loop.
#include <cstdio>
#include <string>

#include "bench_script.h"
#include "binder/binder.h"
#include "jsb_cocos2dx_studio_auto.h"

namespace studio_bench {

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        js_cocos2dx_studio_registerAll(cx, global);
        const long n = bench::count(10'000'000L, 1'000L);
        // stopBackgroundMusic(bool) is the second of its two signatures; the
        // audio engine has no music, so the engine call does next to nothing.
        // (No frame runs: the autorelease pool keeps the component.)
        const std::string setup = "var audio = new ccs.ComAudio(); var N = " + std::to_string(n) + "; audio";
        JS::RootedValue audio(cx, bench::evalOrAbort(cx, setup.c_str()));
        JS::RootedObject audioObject(cx, &audio.toObject());
        JS::RootedObject proto(cx);
        if (!JS_GetPrototype(cx, audioObject, &proto) || !JS_DefineFunction(cx, proto, "empty1", bench::emptyNative, 1, 0))
            return 1;

        std::printf("Overloaded ccs method (%ld calls from a script loop)\n", n);
        const bench::AgainstEmpty row = {"audio.stopBackgroundMusic(false) (second signature, 1 argument)",
                                         "for (var i = 0; i < N; i++) audio.stopBackgroundMusic(false);",
                                         "for (var i = 0; i < N; i++) audio.empty1(false);"};
        bench::reportAgainstEmpty(cx, row, n, "overloaded ccs method", 3);
    }
    bench::stopCoreScripts();
    return 0;
}

}  // namespace studio_bench
