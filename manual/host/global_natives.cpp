// The natives every script can use before any engine class exists.
#include <js/Conversions.h>
#include <js/String.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "bridge/proxy_tables.h"

using namespace cocos2d;

namespace {

// Without JSPROP_ENUMERATE, a for-in over the global skips these names; scripts can neither
// reassign nor delete them.
constexpr unsigned kGlobalAttrs = JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kNamespaceAttrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
const char kSourceFile[] = "..\\manual\\ScriptingCore";

// Objects a script asked to keep alive with addGCRootObject.
std::vector<std::unique_ptr<JS::PersistentRootedObject>>& scriptRoots() {
    // Each root is allocated on its own, so it keeps its address when the vector grows or closes a
    // gap after an erase. The vector outlives a runtime, but its roots must not:
    // releaseScriptRoots empties it.
    static std::vector<std::unique_ptr<JS::PersistentRootedObject>> roots;
    return roots;
}

}  // namespace

// Writes the first argument only, and reports success on every path, so a log call never ends the
// calling script.
bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return true;
    // ToString may run the object's own toString, which can throw; a symbol throws as well.
    JS::RootedString text(cx, JS::ToString(cx, args[0]));
    if (!text) {
        // No text could be made of it; log writes nothing and still succeeds.
        JS_ClearPendingException(cx);
        return true;
    }
    JSUtf8String utf8(text, cx);
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    scriptLog("%s", utf8.get());
    return true;
}

bool JSB_core_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_GC(cx);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

namespace {

// Serves both executeScript and require. The result is undefined, so require hands back no
// exports; a script shares what it defines through the global it runs in.
bool JSB_core_executeScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return true;
    // A conversion that throws leaves its exception pending, and returning false passes it on to
    // the caller.
    JS::RootedString pathString(cx, args[0].isString() ? args[0].toString() : JS::ToString(cx, args[0]));
    if (!pathString) return false;
    JSUtf8String path(pathString, cx);
    ScriptingCore* host = ScriptingCore::getInstance();

    // This branch needs exactly two arguments with a string second. A call such as
    // executeScript("a.js", 5) skips it and runs in the current global.
    if (argc == 2 && args[1].isString()) {
        // The second argument names the debugger's global, which this host
        // never makes.
        JS::RootedObject debugGlobal(cx, host->debugGlobal());
        if (!debugGlobal) {
            // The name given serves only for this message; it is not compared with anything to
            // choose a global.
            JSUtf8String name(args[1], cx);
            JS_ReportErrorUTF8(cx, "Invalid global object: %s", name.get());
            return false;
        }
        return host->runScriptFile(path.get(), debugGlobal, cx);
    }

    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    FileUtils* files = FileUtils::getInstance();
    // This check only adds a log line when both forms are missing, for "a.js" both "a.jsc" and
    // "a.js". The run is attempted either way, and its result decides the outcome.
    if (!files->isFileExist(stripFileExtension(path.get()) + ".jsc") && !files->isFileExist(path.get())) {
        log("require: no script \"%s\" (nor its compiled form) in the working directory or the search paths",
            path.get());
    }
    // A failed run has reported its exception already: failing with nothing
    // pending ends the calling script.
    if (host->runScriptFile(path.get(), global, cx)) return true;
    return jsb::endScript(cx, jsb::quiet("JSB_core_executeScript"), std::string("running \"") + path.get() + "\" failed");
}

// Accepts any arguments and does nothing, so scripts that call it still run.
bool JSB_core_dumpRoot(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// The root natives end the script on a wrong count, as they always did.
bool rootCountEnd(JSContext* cx, const char* native, unsigned argc) {
    return jsb::endScript(cx, jsb::quiet(native),
                          "wrong number of arguments: " + std::to_string(argc) + ", was expecting 1");
}

// Keeps the object alive until a matching removal or releaseScriptRoots. There is no check for
// duplicates: adding one object twice makes two roots. A value that is not an object is ignored.
bool JSB_core_addGCRootObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return rootCountEnd(cx, "JSB_core_addGCRootObject", argc);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    auto root = std::make_unique<JS::PersistentRootedObject>(cx, &args[0].toObject());
    scriptRoots().push_back(std::move(root));
    return true;
}

bool JSB_core_removeGCRootObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return rootCountEnd(cx, "JSB_core_removeGCRootObject", argc);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    // One root goes per call: an object added twice needs two removals.
    auto& roots = scriptRoots();
    // Objects are matched by identity, oldest root first. The loop must stop right after the
    // erase, which invalidates the iterator; an object that was never added leaves the list
    // unchanged.
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if ((*it)->get() == &args[0].toObject()) {
            roots.erase(it);
            break;
        }
    return true;
}

bool JSB_core_getPlatform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments in __getPlatform");
    Application* app = Application::getInstance();
    // With no Application instance the answer falls back to Linux. Scripts get the enumerator's
    // number, so they depend on the values of that enum.
    auto platform = app ? app->getTargetPlatform() : ApplicationProtocol::Platform::OS_LINUX;
    args.rval().setInt32(static_cast<int32_t>(platform));
    return true;
}

bool JSB_core_getOS(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments in __getOS");
    // A pinned atom lives as long as the runtime, so repeated calls give the same string and add
    // no garbage.
    JSString* os = JS_AtomizeAndPinString(cx, "Linux");
    if (!os) return false;
    args.rval().setString(os);
    return true;
}

bool JSB_core_getVersion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments in __getVersion");
    char version[256];
    // Holds at most 255 bytes and the terminator; a longer version text is cut, not overrun.
    std::snprintf(version, sizeof version, "%s", cocos2dVersion());
    JSString* text = JS_AtomizeAndPinString(cx, version);
    if (!text) return false;
    args.rval().setString(text);
    return true;
}

bool JSB_core_restartVM(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::fail(cx, {"JSB_core_restartVM", "", kSourceFile}, "Invalid number of arguments in __restartVM");
    // The restart itself happens at the start of a later frame, outside any
    // script; this script runs on until then.
    ScriptingCore::getInstance()->requestDirectorRestart();
    args.rval().setUndefined();
    return true;
}

// Takes a string only: unlike executeScript, it does not convert other values but fails on them.
bool JSB_cleanScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments in JSB_cleanScript");
    if (!args[0].isString()) return jsb::fail(cx, {"JSB_cleanScript", "", kSourceFile}, "Error js file in clean script");
    JSUtf8String path(args[0], cx);
    ScriptingCore::getInstance()->removeCachedScript(path.get());
    args.rval().setUndefined();
    return true;
}

bool JSB_core_isObjectValid(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1)
        return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments: " + std::to_string(argc) + ". Expecting: 1");
    // An object counts as valid while it has a proxy record whose native pointer is set. A plain
    // object, a record with a null native and a value such as null or 5 all give false, without an
    // error.
    JSProxyRecord* record = args[0].isObject() ? findProxyByJSObject(&args[0].toObject()) : nullptr;
    args.rval().setBoolean(record && record->native);
    return true;
}

// The host's functions, each row naming the object it goes on (kHostRows
// places the groups, with their attributes, in this order).
enum HostGroup { kJsc, kGlobal, kRestart, kScriptCache };

// One function may stand under several names: JSB_core_executeScript has three rows and
// JSB_core_garbageCollect two. A new native needs a row here; a new group also needs an entry in
// kHostRows.
const jsb::GroupRow kHostFunctions[] = {
    {kJsc, JSB_NATIVE("garbageCollect", JSB_core_garbageCollect, 0)},
    {kJsc, JSB_NATIVE("dumpRoot", JSB_core_dumpRoot, 0)},
    {kJsc, JSB_NATIVE("addGCRootObject", JSB_core_addGCRootObject, 1)},
    {kJsc, JSB_NATIVE("removeGCRootObject", JSB_core_removeGCRootObject, 1)},
    {kJsc, JSB_NATIVE("executeScript", JSB_core_executeScript, 1)},
    {kGlobal, JSB_NATIVE("require", JSB_core_executeScript, 1)},
    {kGlobal, JSB_NATIVE("log", JSB_core_log, 0)},
    {kGlobal, JSB_NATIVE("executeScript", JSB_core_executeScript, 1)},
    {kGlobal, JSB_NATIVE("forceGC", JSB_core_garbageCollect, 0)},
    {kGlobal, JSB_NATIVE("__getPlatform", JSB_core_getPlatform, 0)},
    {kGlobal, JSB_NATIVE("__getOS", JSB_core_getOS, 0)},
    {kGlobal, JSB_NATIVE("__getVersion", JSB_core_getVersion, 0)},
    {kRestart, JSB_NATIVE("__restartVM", JSB_core_restartVM, 0)},
    {kScriptCache, JSB_NATIVE("__cleanScript", JSB_cleanScript, 1)},
    {kScriptCache, JSB_NATIVE("__isObjectValid", JSB_core_isObjectValid, 1)},
};

}  // namespace

void registerDefaultNatives(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue value(cx);
    // An existing cc is kept with all it holds; only an undefined one is created.
    if (JS_GetProperty(cx, global, "cc", &value) && value.isUndefined()) {
        JS::RootedObject cc(cx);
        createNamespaceObject(cx, global, "cc", &cc);
    }

    JS::RootedObject jsc(cx);
    // Made before the rows are defined, because the first group names it as its target.
    createNamespaceObject(cx, global, "__jsc__", &jsc);
    // Groups with an empty name go on the global itself. kRestart stands apart from kGlobal
    // because its attributes also make __restartVM enumerable.
    static const jsb::HandRows kHostRows[] = {
        jsb::onObject("__jsc__", kJsc, kNamespaceAttrs),
        jsb::onObject("", kGlobal, kGlobalAttrs),
        jsb::onObject("", kRestart, kNamespaceAttrs),
        jsb::onObject("", kScriptCache, kGlobalAttrs),
    };
    static const jsb::GroupTable kTables[] = {kHostFunctions};
    jsb::defineHandRows(cx, global, kHostRows, kTables);
}

// Must run while the runtime still exists, since destroying a root unlinks it from that runtime.
// The emptied list can then serve the next one.
void releaseScriptRoots() { scriptRoots().clear(); }
