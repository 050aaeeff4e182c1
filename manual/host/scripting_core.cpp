#include "host/scripting_core.h"

#include <js/BuildId.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Principals.h>
#include <js/Promise.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/Transcoding.h>
#include <js/experimental/JSStencil.h>

#include <jsfriendapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk_natives.h"
#include "chipmunk/space_natives.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocostudio/UIActions.h"
#include "bridge/callback_holders.h"
#include "binder/conversions.h"
#include "bridge/native_memory.h"
#include "bridge/proxy_tables.h"
#include "host/checksum.h"
#include "host/compiled_scripts.h"
#include "host/script_job_queue.h"
#include "host/script_context.h"
#include "host/script_watchdog.h"
#include "host/self_hosted_cache.h"
#include "bridge/type_registry.h"
#include "storage/LocalStorage.h"

using namespace cocos2d;

std::vector<RegistrationCallback> registrationCallbacks;

// ---------------------------------------------------------------------------
// Process-wide engine set-up. SpiderMonkey initialises once per process; a
// restart only replaces the context.

namespace {

bool hostBuildId(JS::BuildIdCharVector* buildId) {
    // Compiled scripts carry this id and load only into the same build: the
    // library's own version (its patch level too), not the headers'.
    static const std::string id = std::string("quillomar-") + JS_GetImplementationVersion();
    return buildId->append(id.data(), id.size());
}

bool ensureEngineInitialised() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state == 0) {
        JS::SetProcessBuildIdOp(hostBuildId);
        state = JS_Init() ? 1 : -1;
        if (state == 1) std::atexit([] { JS_ShutDown(); });
    }
    return state == 1;
}

struct TrustedPrincipals final : JSPrincipals {
    TrustedPrincipals() { refcount = 1; }
    bool write(JSContext*, JSStructuredCloneWriter*) override { return false; }
    bool isSystemOrAddonPrincipal() override { return true; }
};
TrustedPrincipals trustedPrincipals;

bool allowEvalAlways(JSContext*, JS::RuntimeCode, JS::HandleString) { return true; }
const JSSecurityCallbacks securityCallbacks = {allowEvalAlways, nullptr};

const JSClass globalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

[[noreturn]] void fatal(const char* why) {
    std::fprintf(stderr, "quillomar: %s\n", why);
    std::exit(EXIT_FAILURE);
}

}  // namespace

JSObject* newGlobalObject(JSContext* cx, bool withDebugger) {
    JS::RealmOptions options;
    if (withDebugger) options.creationOptions().setNewCompartmentAndZone().setInvisibleToDebugger(true);
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, &trustedPrincipals, JS::DontFireOnNewGlobalHook, options));
    if (!global) return nullptr;
    JSAutoRealm realm(cx, global);
    if (!JS::InitRealmStandardClasses(cx)) return nullptr;
    (void)JS_InitReflectParse(cx, global);
    if (withDebugger && !JS_DefineDebuggerObject(cx, global)) return nullptr;
    JS_FireOnNewGlobalObject(cx, global);
    return global;
}

namespace {

// Compiled scripts belong to the realm they were compiled in, so the cache
// is keyed by realm as well as by path.
struct CacheKey {
    JS::Realm* realm;
    std::string path;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        return std::hash<std::string>()(key.path) ^ (std::hash<void*>()(key.realm) << 1);
    }
};
std::unordered_map<CacheKey, std::unique_ptr<JS::PersistentRootedScript>, CacheKeyHash> scriptCache;

JS::Realm* realmOf(JSObject* global) { return global ? JS::GetObjectRealmOrNull(global) : nullptr; }

JSScript* cacheLookup(JS::Realm* realm, const std::string& key) {
    auto found = scriptCache.find(CacheKey{realm, key});
    return found == scriptCache.end() ? nullptr : found->second->get();
}

std::string compiledKeyFor(const char* path) { return stripFileExtension(path) + ".jsc"; }

// A compiled script is the engine's encoded stencil behind a header. The
// decoder trusts its input (bytes it misreads crash it), so nothing reaches
// it that this build did not write, whole:
//
//   offset  bytes  field
//   0       4      "QJSC"
//   4       1      format version, 1
//   5       1      n, the length of the build id
//   6       n      the engine's transcoding build id (library version,
//                  pointer size, byte order ...)
//   6+n     4      length of the encoded bytes, little-endian
//   10+n    4      CRC-32 of the encoded bytes, little-endian
//   14+n    ...    the encoded bytes
//
// The checksum finds damage, not design: a .jsc is code the game runs.
constexpr char kCompiledMagic[4] = {'Q', 'J', 'S', 'C'};
constexpr unsigned char kCompiledVersion = 1;

bool transcodingBuildId(std::string* id) {
    JS::BuildIdCharVector buildId;
    if (!JS::GetScriptTranscodingBuildId(&buildId) || buildId.length() > 255) return false;
    id->assign(buildId.begin(), buildId.end());
    return true;
}

void putWord(std::string& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

uint32_t getWord(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// The header for `encoded`; false when the engine gives no build id.
bool compiledHeader(const unsigned char* encoded, std::size_t length, std::string* header) {
    std::string id;
    if (length > UINT32_MAX || !transcodingBuildId(&id)) return false;
    header->assign(kCompiledMagic, sizeof kCompiledMagic);
    *header += static_cast<char>(kCompiledVersion);
    *header += static_cast<char>(id.size());
    *header += id;
    putWord(*header, static_cast<uint32_t>(length));
    putWord(*header, jsb::crc32Of(encoded, length));
    return true;
}

// The encoded bytes of a compiled script; null, with why in `refusal`, when
// the header does not vouch for them.
const unsigned char* encodedBytes(const unsigned char* bytes, std::size_t size, std::size_t* length,
                                  const char** refusal) {
    if (size < 6 || std::memcmp(bytes, kCompiledMagic, sizeof kCompiledMagic) != 0 || bytes[4] != kCompiledVersion) {
        *refusal = "it is not a compiled script of this host";
        return nullptr;
    }
    const std::size_t idLength = bytes[5];
    const std::size_t headerLength = 6 + idLength + 8;
    if (size < headerLength) {
        *refusal = "it is cut short";
        return nullptr;
    }
    std::string id;
    if (!transcodingBuildId(&id) || id.size() != idLength || std::memcmp(bytes + 6, id.data(), idLength) != 0) {
        *refusal = "it was compiled by another build of the script engine";
        return nullptr;
    }
    const uint32_t encodedLength = getWord(bytes + 6 + idLength);
    if (size - headerLength < encodedLength) {
        *refusal = "it is cut short";
        return nullptr;
    }
    if (size - headerLength > encodedLength ||
        jsb::crc32Of(bytes + headerLength, encodedLength) != getWord(bytes + 10 + idLength)) {
        *refusal = "its bytes do not match its checksum";
        return nullptr;
    }
    *length = encodedLength;
    return bytes + headerLength;
}

}  // namespace

RefPtr<JS::Stencil> decodeCompiledScript(JSContext* cx, const unsigned char* bytes, std::size_t size,
                                         const char** refusal) {
    *refusal = "the script engine cannot decode it";
    std::size_t length = 0;
    const unsigned char* encoded = encodedBytes(bytes, size, &length, refusal);
    if (!encoded) return nullptr;
    JS::Stencil* decoded = nullptr;
    JS::DecodeOptions decodeOptions;
    JS::TranscodeRange range(encoded, length);
    if (JS::DecodeStencil(cx, decodeOptions, range, &decoded) != JS::TranscodeResult::Ok) return nullptr;
    return already_AddRefed<JS::Stencil>(decoded);
}

namespace {

// The script of a compiled file; null, after one log line, when it is not
// used (the caller falls back to the source).
JSScript* decodeScript(JSContext* cx, const std::string& path, const Data& data) {
    const char* refusal = nullptr;
    RefPtr<JS::Stencil> stencil = decodeCompiledScript(cx, data.getBytes(), data.getSize(), &refusal);
    if (!stencil) {
        log("Compiled script %s is not used: %s", path.c_str(), refusal);
        return nullptr;
    }
    JS::CompileOptions options(cx);
    JS::InstantiateOptions instantiateOptions(options);
    return JS::InstantiateGlobalStencil(cx, instantiateOptions, stencil);
}

// Where the engine reports what script code that it runs of its own accord
// throws: in that code's global, the way every entry into scripts reports.
struct JobEnvironment final : js::ScriptEnvironmentPreparer {
    void invoke(JS::HandleObject global, Closure& closure) override {
        JSContext* cx = ScriptingCore::getInstance()->mainContext();
        JSAutoRealm realm(cx, global);
        if (!closure(cx)) reportPendingException(cx);
    }
};
JobEnvironment jobEnvironment;

// Test-only (QUILLOMAR_TEST_GC_EACH_FRAME set): a shrinking collection first
// in every frame's tick. It empties the nursery (a minor collection) and then
// compacts the heap, so whatever a binding keeps across frames has moved by
// the time the frame reaches it.
class FrameCollector : public Ref {
public:
    void update(float) {
        if (JSContext* cx = ScriptingCore::getInstance()->mainContext()) {
            JS::PrepareForFullGC(cx);
            JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
        }
    }
};
FrameCollector* frameCollector = nullptr;

void startFrameCollector() {
    const char* flag = std::getenv("QUILLOMAR_TEST_GC_EACH_FRAME");
    if (!flag || !*flag || frameCollector) return;
    frameCollector = new FrameCollector();
    Director::getInstance()->getScheduler()->scheduleUpdate(frameCollector, Scheduler::PRIORITY_SYSTEM, false);
}

void stopFrameCollector() {
    if (!frameCollector) return;
    if (Director* director = Director::getInstanceIfAlive()) director->getScheduler()->unscheduleUpdate(frameCollector);
    safeRelease(frameCollector);
}

}  // namespace

// ---------------------------------------------------------------------------
// Diagnostics

// Script output goes through the engine's one log sink, which cuts the line
// at 16 KiB.
int scriptLog(const char* format, ...) {
    char buffer[16 * 1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n >= 0) cocos2d::log("%s", buffer);
    return n;
}

static void reportScriptError(const char* message, const JSErrorReport* report, const char* caller = nullptr) {
    if (caller) {
        std::fprintf(stderr, "%s: %s\n", caller, message);
    } else {
        const char* file = report && report->filename ? report->filename : "<no filename=\"filename\">";
        unsigned line = report ? report->lineno : 0;
        std::fprintf(stderr, "%s:%u:%s\n", file, line, message);
    }
    std::fflush(stderr);
}

bool reportPendingException(JSContext* cx, const char* caller) {
    if (!JS_IsExceptionPending(cx)) return false;
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) {
        JS_ClearPendingException(cx);
        return false;
    }
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects)) {
        // Formatting the exception threw in turn; that one is dropped.
        JS_ClearPendingException(cx);
        reportScriptError("uncaught exception that could not be formatted", nullptr, caller);
        return true;
    }
    reportScriptError(builder.toStringResult().c_str(), builder.report(), caller);
    return true;
}

// ---------------------------------------------------------------------------
// Paths

std::string stripFileExtension(const std::string& path) {
    std::size_t nameStart = path.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

void clearScriptCache() { scriptCache.clear(); }

// ---------------------------------------------------------------------------
// Life cycle

ScriptingCore* ScriptingCore::create() {
    s_instance = new ScriptingCore();
    return s_instance;
}

ScriptingCore::ScriptingCore() { initRegistration(); }

ScriptingCore::~ScriptingCore() {
    shutdownRuntime();
    unscheduleRunLoop();
    safeRelease(_runLoop);
    if (s_instance == this) s_instance = nullptr;
}

void ScriptingCore::initRegistration() {
    registrationCallbacks.push_back(registerDefaultNatives);
    // Never freed while the scheduler still calls it.
    unscheduleRunLoop();
    safeRelease(_runLoop);
    _runLoop = new SimpleRunLoop();
}

void ScriptingCore::addRegistrationCallback(RegistrationCallback callback) { registrationCallbacks.push_back(callback); }

void ScriptingCore::startRuntime() { createRuntimeAndGlobal(); }

void ScriptingCore::destroyContext() {
    if (!_cx) return;
    // First: it asks the context for interrupts.
    _watchdog.reset();
    stopFrameCollector();
    // Chipmunk's spaces call no script and keep no root from here on.
    cpSpacesTakeApartAll();
    // Every root and every pointer into the heap goes before the context.
    removeAllProxies(_cx);
    releaseScriptRoots();
    shutdownCallbackHolders();
    jsb::setHost(nullptr, nullptr);
    _unhandledRejections.reset();
    disableRemoteDebugger();
    _global.reset();
    _mainRealm = nullptr;
    clearScriptCache();
    JSTypeRegistry::clear();
    detachProxyTables(_cx);
    detachCPointerTable(_cx);
    detachNativeMemory(_cx);
    cpBindingsDetach(_cx);
    // Last: the steps above may still queue jobs, which go with the queue.
    _jobQueue->shutdown(_cx);
    JS_DestroyContext(_cx);
    _jobQueue.reset();
    _cx = nullptr;
}

void ScriptingCore::createRuntimeAndGlobal() {
    destroyContext();
    if (!ensureEngineInitialised()) fatal("the JavaScript engine could not be initialised");

    _cx = JS_NewContext(8 * 1024 * 1024);
    if (!_cx) fatal("the JavaScript context could not be created");
    // The 8 MiB above only sizes the first heap; the heap itself is unbounded.
    JS_SetGCParameter(_cx, JSGC_MAX_BYTES, 0xFFFFFFFF);
    JS_SetGCParameter(_cx, JSGC_MAX_NURSERY_BYTES, 16 * 1024 * 1024);
    JS_SetNativeStackQuota(_cx, 500000, 0, 0);
    _jobQueue = std::make_unique<ScriptJobQueue>(_cx);
    _unhandledRejections.emplace(_cx);
    JS::SetPromiseRejectionTrackerCallback(_cx, trackPromiseRejection, this);
    js::SetScriptEnvironmentPreparer(_cx, &jobEnvironment);
    if (!JS_AddInterruptCallback(_cx, endInterruptedScript)) fatal("the JavaScript interrupt callback could not be set");
    const std::string selfHosted = FileUtils::getInstance()->getWritablePath() + "script-engine/self-hosted.bin";
    if (!jsb::initSelfHostedCode(_cx, selfHosted)) fatal("the JavaScript engine's built-in code could not be loaded");
    JS_SetTrustedPrincipals(_cx, &trustedPrincipals);
    JS_SetSecurityCallbacks(_cx, &securityCallbacks);
    JS_SetGlobalJitCompilerOption(_cx, JSJITCOMPILER_ION_ENABLE, 1);
    JS_SetGlobalJitCompilerOption(_cx, JSJITCOMPILER_BASELINE_ENABLE, 1);
    attachProxyTables(_cx);
    attachCPointerTable(_cx);
    attachNativeMemory(_cx);
    cpBindingsAttach(_cx);
    _watchdog = std::make_unique<ScriptWatchdog>(*this);

    JSObject* global = newGlobalObject(_cx, false);
    if (!global) fatal("the script global object could not be created");
    _global.emplace(_cx, global);
    _mainRealm = JS::GetObjectRealmOrNull(global);
    jsb::setHost(_cx, _mainRealm);

    JS::RootedObject globalObj(_cx, global);
    JSAutoRealm realm(_cx, globalObj);
    runScriptFile("script/jsb_prepare.js");
    // By index: a callback may append further callbacks.
    for (std::size_t i = 0; i < registrationCallbacks.size(); ++i) {
        registrationCallbacks[i](_cx, globalObj);
        // A callback cannot report failure; whatever it left pending goes out.
        reportPendingException(_cx);
    }
    startFrameCollector();
}

void ScriptingCore::shutdownRuntime() {
    // The store opens again with the next runtime's registration.
    localStorageFree();
    // UI actions step the runtime's nodes and end in its functions: they stop
    // and go with it, as its schedules do (a reset of the director has
    // already taken their steps).
    cocostudio::ActionManagerEx::destroyInstance();
    destroyContext();
    JSTypeRegistry::clear();
    registrationCallbacks.clear();
}

void ScriptingCore::restartScriptVM() {
    if (_scriptDepth > 0) {
        requestDirectorRestart();
        return;
    }
    shutdownRuntime();
    initRegistration();
    if (Application* app = Application::getInstance()) app->launch();
}

void ScriptingCore::leaveScripts() {
    if (_scriptDepth > 1) {
        --_scriptDepth;
        return;
    }
    // Still counted as inside scripts while the jobs run: a job may ask for a
    // restart, which must wait like any other.
    if (_cx) {
        _jobQueue->drain(_cx);
        reportUnhandledRejections();
    }
    --_scriptDepth;
    _entryMark.fetch_add(1, std::memory_order_release);
}

void ScriptingCore::interruptScriptEntry(uint64_t mark, const char* reason) {
    // Called by the watchdog, which lives no longer than the context.
    _interruptReason.store(reason);
    _interruptMark.store(mark);
    JS_RequestInterruptCallback(_cx);
}

bool ScriptingCore::endInterruptedScript(JSContext* cx) {
    ScriptingCore* host = s_instance;
    if (!host) return true;
    // An interrupt asked for an entry that has ended meanwhile ends nothing.
    const uint64_t mark = host->_interruptMark.exchange(0);
    if (mark == 0 || mark != host->_entryMark.load(std::memory_order_acquire)) return true;
    JS::AutoFilename file;
    unsigned line = 0;
    JS::DescribeScriptedCaller(cx, &file, &line);
    std::fprintf(stderr, "%s:%u:%s ended the running script\n", file.get() ? file.get() : "<no filename=\"filename\">",
                 line, host->_interruptReason.load());
    std::fflush(stderr);
    // False with nothing pending: the script ends, uncatchably.
    return false;
}

// Rejected promises that no handler has taken, in the order they were
// rejected; one that gets a handler leaves the list.
void ScriptingCore::trackPromiseRejection(JSContext*, bool, JS::HandleObject promise,
                                          JS::PromiseRejectionHandlingState state, void* data) {
    auto* host = static_cast<ScriptingCore*>(data);
    if (!host->_unhandledRejections) return;
    auto& list = host->_unhandledRejections->get();
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        if (!list.append(promise)) std::abort();  // out of memory
        return;
    }
    for (std::size_t i = 0; i < list.length(); ++i)
        if (list[i] == promise) {
            list.erase(list.begin() + i);
            break;
        }
}

void ScriptingCore::reportUnhandledRejections() {
    if (!_unhandledRejections || _unhandledRejections->get().empty()) return;
    JS::RootedObject promise(_cx);
    JS::RootedValue reason(_cx);
    JS::RootedObject site(_cx);
    // Taken out first: reporting runs script code (a reason's toString) that
    // may reject further promises, which wait for the next drain.
    JS::Rooted<JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>> promises(_cx);
    promises.get() = std::move(_unhandledRejections->get());
    _unhandledRejections->get().clear();
    for (std::size_t i = 0; i < promises.length(); ++i) {
        promise = promises[i];
        JSAutoRealm realm(_cx, promise);
        reason = JS::GetPromiseResult(promise);
        site = JS::GetPromiseResolutionSite(promise);
        if (!site) site = JS::GetPromiseAllocationSite(promise);
        JS::ExceptionStack stack(_cx, reason, site);
        JS::ErrorReportBuilder builder(_cx);
        if (!builder.init(_cx, stack, JS::ErrorReportBuilder::WithSideEffects)) {
            JS_ClearPendingException(_cx);
            reportScriptError("unhandled promise rejection that could not be formatted", nullptr);
            continue;
        }
        std::string message = std::string("unhandled promise rejection: ") + builder.toStringResult().c_str();
        reportScriptError(message.c_str(), builder.report());
    }
}

void ScriptingCore::requestDirectorRestart() { Director::getInstance()->restart(); }

void ScriptingCore::unbindNativeObject(void* native) {
    // What scripts scheduled for the object's JS object goes with the native
    // object: nothing could stop it any more, and it would keep the JS object
    // alive. (Never while collecting: no JS object with schedules is collected.)
    if (_cx && !JS::RuntimeHeapIsBusy())
        for (JSProxyRecord* record : {findProxyByNative(native), findSecondaryProxyByNative(native)})
            if (record && record->obj) JSScheduleWrapper::removeAllWrappersForJSObject(record->obj);
    removeScriptObjectOfNative(_cx, native);
}

// ---------------------------------------------------------------------------
// Calls into scripts

bool ScriptingCore::callFunctionOnOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                                        JS::MutableHandleValue result) {
    if (!_cx || !owner.isObject()) return false;
    JS::RootedObject obj(_cx, &owner.toObject());
    JSAutoRealm realm(_cx, obj);
    // Read once (a getter runs once) and what was read is called: a missing
    // method reads as undefined.
    JS::RootedValue method(_cx);
    if (!JS_GetProperty(_cx, obj, name, &method) || method.isUndefined()) return false;
    return JS::Call(_cx, owner, method, args, result);
}

bool ScriptingCore::callFunctionOnOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args) {
    JS::RootedValue ignored(_cx);
    return callFunctionOnOwner(owner, name, args, &ignored);
}

bool ScriptingCore::callFunctionOnOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* argv) {
    JS::RootedValue ignored(_cx);
    return callFunctionOnOwner(owner, name, argc, argv, &ignored);
}

bool ScriptingCore::callFunctionOnOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* argv,
                                        JS::MutableHandleValue result) {
    return callFunctionOnOwner(owner, name, JS::HandleValueArray::fromMarkedLocation(argc, argv), result);
}

void ScriptingCore::callFunctionValue(JS::HandleValue thisValue, JS::HandleValue function,
                                      const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    if (!_cx || (function.isNullOrUndefined() && thisValue.isNullOrUndefined())) return;
    JSAutoRealm realm(_cx, mainGlobal());
    JS::RootedObject thisObj(_cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    JS_CallFunctionValue(_cx, thisObj, function, args, result);
}

void ScriptingCore::callFunctionValue(JS::HandleValue thisValue, JS::HandleValue function) {
    JS::RootedValue ignored(_cx);
    callFunctionValue(thisValue, function, JS::HandleValueArray::empty(), &ignored);
}

bool ScriptingCore::callBooleanMethodOfNative(void* native, const char* name, JSObject* argument) {
    JSProxyRecord* record = findProxyByNative(native);
    if (!record || !record->obj || !hasRuntime()) return false;
    AutoEngineEntry entry(this);
    JS::RootedValue owner(_cx, JS::ObjectValue(*record->obj));
    JS::RootedValue arg(_cx, argument ? JS::ObjectValue(*argument) : JS::NullValue());
    JS::RootedValue result(_cx);
    return callFunctionOnOwner(owner, name, 1, arg.address(), &result) && result.isTrue();
}

namespace {

// Anything but the binding's own native counts as overridden, a value that is
// no function included: calling it then fails with the script engine's type
// error, which the caller reports. Null and undefined override nothing.
bool overrides(JS::HandleValue value, JSNative native) {
    if (value.isNullOrUndefined()) return false;
    return !(value.isObject() && JS_ObjectIsFunction(&value.toObject()) &&
             JS_IsNativeFunction(&value.toObject(), native));
}

}  // namespace

bool ScriptingCore::isOverriddenInScript(JS::HandleObject obj, const char* name, JSNative native) {
    JS::RootedValue found(_cx);
    return JS_GetProperty(_cx, obj, name, &found) && overrides(found, native);
}

bool ScriptingCore::isOverriddenInScript(JS::HandleObject obj, JS::HandleId name, JSNative native,
                                         JS::MutableHandleValue found) {
    return JS_GetPropertyById(_cx, obj, name, found) && overrides(found, native);
}

bool ScriptingCore::passConfigToScript(int type, const std::string& text) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    JS::RootedValueArray<2> args(_cx);
    args[0].setInt32(type);
    args[1].set(std_string_to_jsval(_cx, text));
    JS::RootedValue global(_cx, JS::ObjectValue(*mainGlobal()));
    return callFunctionOnOwner(global, "__onParseConfig", 2, args.begin());
}

// ---------------------------------------------------------------------------
// Script loading

JSScript* ScriptingCore::findCachedScript(const char* path, JS::HandleObject global) {
    if (!path) return nullptr;
    JS::Realm* realm = realmOf(global ? global.get() : mainGlobal());
    if (JSScript* script = cacheLookup(realm, compiledKeyFor(path))) return script;
    return cacheLookup(realm, FileUtils::getInstance()->fullPathForFilename(path));
}

void ScriptingCore::compileScriptFile(const char* path, JS::HandleObject globalArg, JSContext* cxArg) {
    JSContext* cx = cxArg ? cxArg : _cx;
    JS::RootedObject global(cx, globalArg ? globalArg.get() : mainGlobal());
    if (!path || !cx || !global || findCachedScript(path, global)) return;

    JSAutoRealm realm(cx, global);
    JS::Realm* key = realmOf(global);
    FileUtils* files = FileUtils::getInstance();
    JS::RootedScript script(cx);

    const std::string compiledKey = compiledKeyFor(path);
    if (files->isFileExist(compiledKey)) script = decodeScript(cx, compiledKey, files->getDataFromFile(compiledKey));
    if (script) {
        scriptCache[CacheKey{key, compiledKey}] = std::make_unique<JS::PersistentRootedScript>(cx, script);
        return;
    }
    reportPendingException(cx);

    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return;
    const std::string source = files->getStringFromFile(fullPath);
    JS::CompileOptions options(cx);
    options.setFileAndLine(fullPath.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
        reportPendingException(cx);
        return;
    }
    script = JS::Compile(cx, options, text);
    if (!script) {
        reportPendingException(cx);
        return;
    }
    scriptCache[CacheKey{key, fullPath}] = std::make_unique<JS::PersistentRootedScript>(cx, script);
}

bool ScriptingCore::executeCached(const char* path, JS::HandleObject globalArg, JSContext* cxArg,
                                  JS::MutableHandleValue result, const char* failureFormat) {
    JSContext* cx = cxArg ? cxArg : _cx;
    if (!cx) return false;
    JS::RootedObject global(cx, globalArg ? globalArg.get() : mainGlobal());
    if (!global) return false;
    compileScriptFile(path, global, cx);
    JS::RootedScript script(cx, findCachedScript(path, global));
    if (!script) return false;

    JSAutoRealm realm(cx, global);
    AutoScriptDepth depth(this);
    bool ok = JS_ExecuteScript(cx, script, result);
    if (!ok) {
        log(failureFormat, path);
        reportPendingException(cx);
    }
    return ok;
}

bool ScriptingCore::runScriptFile(const char* path, JS::HandleObject global, JSContext* cx) {
    JSContext* context = cx ? cx : _cx;
    if (!context) return false;
    JS::RootedValue ignored(context);
    return executeCached(path, global, cx, &ignored, "Evaluating %s failed (evaluatedOK == JS_FALSE)");
}

bool ScriptingCore::requireScriptFile(const char* path, JS::HandleObject global, JSContext* cx,
                                      JS::MutableHandleValue result) {
    return executeCached(path, global, cx, result, "(evaluatedOK == JS_FALSE)");
}

bool ScriptingCore::requireScriptFile(const char* path, JS::MutableHandleValue result) {
    return requireScriptFile(path, nullptr, nullptr, result);
}

void ScriptingCore::removeCachedScript(const char* path) {
    if (!path) return;
    // Every realm's copy goes: the path names one file whichever global ran it.
    const std::string compiledKey = compiledKeyFor(path);
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    std::erase_if(scriptCache, [&](const auto& entry) {
        return entry.first.path == compiledKey || (!fullPath.empty() && entry.first.path == fullPath);
    });
}

bool ScriptingCore::evalString(const char* text, JS::HandleObject globalArg, JSContext* cxArg) {
    JSContext* cx = cxArg ? cxArg : _cx;
    if (!cx || !text) return false;
    JS::RootedObject global(cx, globalArg ? globalArg.get() : mainGlobal());
    if (!global) return false;
    JSAutoRealm realm(cx, global);
    JS::CompileOptions options(cx);
    options.setFileAndLine("ScriptingCore::evalString", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, text, std::strlen(text), JS::SourceOwnership::Borrowed)) return false;
    AutoScriptDepth depth(this);
    JS::RootedValue ignored(cx);
    if (JS::Evaluate(cx, options, source, &ignored)) return true;
    reportPendingException(cx);
    return false;
}

bool encodeScriptFile(JSContext* cx, const std::string& sourcePath, const std::string& outputPath) {
    std::string source = FileUtils::getInstance()->getStringFromFile(sourcePath);
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(sourcePath);
    if (fullPath.empty()) return false;
    JS::CompileOptions options(cx);
    options.setFileAndLine(fullPath.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, text);
    if (!stencil) return false;
    JS::TranscodeBuffer buffer;
    if (JS::EncodeStencil(cx, stencil, buffer) != JS::TranscodeResult::Ok) return false;
    std::string header;
    if (!compiledHeader(buffer.begin(), buffer.length(), &header)) return false;
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(buffer.begin()), static_cast<std::streamsize>(buffer.length()));
    return static_cast<bool>(out);
}
