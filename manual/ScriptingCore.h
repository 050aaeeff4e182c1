#pragma once

#include <jsapi.h>
#include <js/Object.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"

// Publishes one module into a fresh runtime: called once per runtime start
// with the context and the main global, inside the main global's realm.
using RegistrationCallback = void (*)(JSContext* cx, JS::HandleObject global);

// The ordered callbacks run at every runtime start.
extern std::vector<RegistrationCallback> registrationCallbacks;

// Per-frame pump of the remote debugger's input queue.
class SimpleRunLoop : public cocos2d::Ref {
public:
    void update(float dt);
};

// The script host: owns the JS context and the main global, loads and runs
// scripts, and is the engine's script engine.
class ScriptingCore : public cocos2d::ScriptEngineProtocol {
public:
    static ScriptingCore* getInstance() { return s_instance ? s_instance : create(); }
    ~ScriptingCore() override;

    // Engine interface.
    int getEngineKind() override { return cocos2d::kScriptTypeJavascript; }
    void unbindNativeObject(void* native) override;
    int runSourceText(const char*) override { return 0; }
    int runScriptAtPath(const char*) override { return 0; }
    int callGlobalFunctionByName(const char*) override { return 0; }
    int dispatchScriptEvent(cocos2d::EngineScriptEvent* event) override;
    bool reportAssert(const char*, const char*) override { return false; }
    void setInsideScriptCall(bool inside) override { _insideScriptCall = inside; }
    bool isInsideScriptCall() override { return _insideScriptCall; }
    bool passConfigToScript(int type, const std::string& text) override;

    // Life cycle.
    void initRegistration();
    void addRegistrationCallback(RegistrationCallback callback);
    void startRuntime();
    void createRuntimeAndGlobal();
    void shutdownRuntime();
    void restartScriptVM();
    void requestDirectorRestart();

    JSContext* mainContext() const { return _cx; }
    JSObject* mainGlobal() const { return _global ? _global->get() : nullptr; }
    JS::Realm* mainRealm() const { return _mainRealm; }
    JSObject* debugGlobal() const { return nullptr; }
    bool hasRuntime() const { return _cx != nullptr && _global.has_value(); }

    // Writes a reserved slot of an object of a bound class (no bound check:
    // callers use slots their class has).
    bool storeInReservedSlot(uint32_t index, JSObject* obj, JS::HandleValue value) {
        JS::SetReservedSlot(obj, index, value);
        return true;
    }

    // Script loading. A null context or global means the main ones.
    void compileScriptFile(const char* path, JS::HandleObject global = nullptr, JSContext* cx = nullptr);
    JSScript* findCachedScript(const char* path, JS::HandleObject global = nullptr);
    bool runScriptFile(const char* path, JS::HandleObject global = nullptr, JSContext* cx = nullptr);
    bool requireScriptFile(const char* path, JS::HandleObject global, JSContext* cx, JS::MutableHandleValue result);
    bool requireScriptFile(const char* path, JS::MutableHandleValue result);
    void removeCachedScript(const char* path);
    bool evalString(const char* text, JS::HandleObject global = nullptr, JSContext* cx = nullptr);

private:
    static inline ScriptingCore* s_instance = nullptr;
    static ScriptingCore* create();
    ScriptingCore();
    void destroyContext();
    bool executeCached(const char* path, JS::HandleObject global, JSContext* cx, JS::MutableHandleValue result,
                       const char* failureFormat);

    JSContext* _cx = nullptr;
    std::optional<JS::PersistentRootedObject> _global;
    JS::Realm* _mainRealm = nullptr;
    SimpleRunLoop* _runLoop = nullptr;
    bool _insideScriptCall = false;
};

// "path/to/name.ext" -> "path/to/name"; only the last path component is
// searched for the dot, and a leading dot names a hidden file, not an
// extension.
std::string stripFileExtension(const std::string& path);

// Forgets every compiled script (of every realm).
void clearScriptCache();

// Reports and clears the pending exception as "file:line:message" on
// standard error. Returns false when nothing was pending.
bool reportPendingException(JSContext* cx);

// Writes one line of script output to standard output, cut at 16 KiB.
int scriptLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The host's own default registration callback: `cc`, `__jsc__` and the
// global natives.
void registerDefaultNatives(JSContext* cx, JS::HandleObject global);

// Compiles a source file to the host's compiled-script format. Used by the
// offline compiler and by tests; the bytes only load into this very build of
// the JS engine.
bool encodeScriptFile(JSContext* cx, const std::string& sourcePath, const std::string& outputPath);
