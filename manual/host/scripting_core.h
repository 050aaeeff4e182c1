#pragma once

#include <jsapi.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/Promise.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"

class JSProxyRecord;
class ScriptJobQueue;
class ScriptWatchdog;

// Publishes one module into a fresh runtime: called once per runtime start
// with the context and the main global, inside the main global's realm.
using RegistrationCallback = void (*)(JSContext* cx, JS::HandleObject global);

// Reports and clears the pending exception as "file:line:message" on
// standard error. Returns false when nothing was pending. With a `caller`,
// as "caller: message", naming that native in place of a script line: for a
// call the engine makes on a script's behalf that no script line is to blame
// for (a stored value that is no function).
bool reportPendingException(JSContext* cx, const char* caller = nullptr);

// The ordered callbacks run at every runtime start.
extern std::vector<RegistrationCallback> registrationCallbacks;

// Per-frame pump of the remote debugger's input queue, scheduled while the
// debugger is on.
class SimpleRunLoop : public cocos2d::Ref {
public:
    void update(float dt);
};

// A global object in a realm of its own. The debugger's (withDebugger) has
// the `Debugger` object and a compartment and zone of its own, and is
// invisible to debuggers itself.
JSObject* newGlobalObject(JSContext* cx, bool withDebugger);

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
    // Tears the runtime down and launches the game again. Asked for while
    // scripts are running (a script driving a frame itself), it is put off to
    // the next frame: the context cannot go from under the running script.
    void restartScriptVM();
    void requestDirectorRestart();
    // Counts the host's entries into scripts that have not returned yet. The
    // way out of the outermost one runs the promise jobs those scripts queued.
    void enterScripts() {
        if (_scriptDepth++ == 0) _entryMark.fetch_add(1, std::memory_order_release);
    }
    void leaveScripts();
    // The host's outermost entries into scripts, counted on the way in and
    // on the way out: odd while the main thread is inside one, and the same
    // value for as long as it stays there. Any thread.
    uint64_t scriptEntryMark() const { return _entryMark.load(std::memory_order_acquire); }
    // Ends the script that runs in the outermost entry `mark`, if the main
    // thread is still inside it: the JS engine interrupts the script, which
    // ends uncatchably with one line on standard error, "file:line:`reason`
    // ended the running script". Any thread; `reason` lives as long as the
    // process.
    void interruptScriptEntry(uint64_t mark, const char* reason);

    JSContext* mainContext() const { return _cx; }
    JSObject* mainGlobal() const { return _global ? _global->get() : nullptr; }
    JS::Realm* mainRealm() const { return _mainRealm; }
    JSObject* debugGlobal() const { return _debugGlobal ? _debugGlobal->get() : nullptr; }
    bool hasRuntime() const { return _cx != nullptr && _global.has_value(); }

    // Calls into scripts. None of these reports what the script throws: the
    // engine's entry points do (AutoEngineEntry).
    //
    // Calls the method `name` of the owner object, if it has one that is not
    // undefined; false when it has none or the call fails.
    bool callFunctionOnOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                             JS::MutableHandleValue result);
    bool callFunctionOnOwner(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args);
    bool callFunctionOnOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* argv);
    bool callFunctionOnOwner(JS::HandleValue owner, const char* name, uint32_t argc, JS::Value* argv,
                             JS::MutableHandleValue result);
    // Calls a function value with `thisValue` (an object, or null) in the main
    // global's realm; nothing when both are null or undefined.
    void callFunctionValue(JS::HandleValue thisValue, JS::HandleValue function, const JS::HandleValueArray& args,
                           JS::MutableHandleValue result);
    void callFunctionValue(JS::HandleValue thisValue, JS::HandleValue function);
    // Calls `name` on the JS object of `native` with one object argument;
    // true only when the method returns the boolean true.
    bool callBooleanMethodOfNative(void* native, const char* name, JSObject* argument);
    // Whether `obj`'s `name` is something other than the binding's own
    // native (null and undefined count as not overridden); `found` is what
    // the property holds. The key form spares the per-frame callers an
    // atomization of the name on every call.
    bool isOverriddenInScript(JS::HandleObject obj, const char* name, JSNative native);
    bool isOverriddenInScript(JS::HandleObject obj, JS::HandleId name, JSNative native, JS::MutableHandleValue found);

    // Engine events (dispatchScriptEvent's handlers). Each calls a method of
    // the JS object paired with the native object; none when it has none.
    bool dispatchNodeEvent(cocos2d::ScriptEventObjectData* data);
    bool dispatchComponentEvent(cocos2d::ScriptEventObjectData* data);
    bool dispatchActionEvent(cocos2d::ScriptEventActionData* data);

    // Input for the JS objects of listeners, nodes and touch delegates. The
    // JS objects of touches and events are unpaired again after the call.
    bool dispatchTouchEvent(void* native, int code, cocos2d::Touch* touch, cocos2d::Event* event,
                            JS::MutableHandleValue result);
    bool dispatchTouchEvent(void* native, int code, cocos2d::Touch* touch, cocos2d::Event* event);
    bool dispatchTouchesEvent(void* native, int code, const std::vector<cocos2d::Touch*>& touches,
                              cocos2d::Event* event, JS::MutableHandleValue result);
    bool dispatchTouchesEvent(void* native, int code, const std::vector<cocos2d::Touch*>& touches,
                              cocos2d::Event* event);
    bool dispatchMouseEvent(void* listener, int code, cocos2d::Event* event, JS::MutableHandleValue result);
    bool dispatchMouseEvent(void* listener, int code, cocos2d::Event* event);
    bool dispatchKeyboardEvent(void* listener, int keyCode, bool pressed, cocos2d::Event* event);
    bool dispatchFocusEvent(void* listener, cocos2d::ui::Widget* losing, cocos2d::ui::Widget* gaining);
    bool dispatchDelegateTouch(int code, cocos2d::Touch* touch, JS::HandleObject obj, JS::MutableHandleValue result);
    bool dispatchDelegateTouch(int code, cocos2d::Touch* touch, JS::HandleObject obj);
    bool dispatchDelegateTouches(int code, const std::vector<cocos2d::Touch*>& touches, JS::HandleObject obj,
                                 JS::MutableHandleValue result);
    bool dispatchDelegateTouches(int code, const std::vector<cocos2d::Touch*>& touches, JS::HandleObject obj);

    // The script-scheduled callbacks of a paired node (or component) follow
    // it: resumed on enter, paused on exit, cancelled on cleanup.
    void resumeScriptTargets(JSProxyRecord* record);
    void pauseScriptTargets(JSProxyRecord* record);
    void unscheduleScriptTargets(JSProxyRecord* record);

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

    // Remote debugger (remote_debugger.cpp). Makes the debug global, runs
    // "script/jsb_debugger.js" in it and serves its text channel on
    // 127.0.0.1:port (0: a free port, see debuggerServerPort); nothing when
    // the debugger is on already. Nothing in the host calls it. A runtime
    // shutdown turns the debugger off.
    void enableRemoteDebugger(unsigned short port);
    // Calls the debugger script's "processInput" with `text` (UTF-8).
    void passDebuggerInput(const std::string& text);

private:
    static inline ScriptingCore* s_instance = nullptr;
    static ScriptingCore* create();
    ScriptingCore();
    void destroyContext();
    void disableRemoteDebugger();
    void unscheduleRunLoop();
    bool executeCached(const char* path, JS::HandleObject global, JSContext* cx, JS::MutableHandleValue result,
                       const char* failureFormat);

    // The JS engine's interrupt callback: ends the script when an interrupt
    // of the running entry was asked for.
    static bool endInterruptedScript(JSContext* cx);
    static void trackPromiseRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                                      JS::PromiseRejectionHandlingState state, void* data);
    // Reports, like uncaught errors, the rejections no handler took by the
    // time the job queue drained.
    void reportUnhandledRejections();

    JSContext* _cx = nullptr;
    std::optional<JS::PersistentRootedObject> _global;
    std::optional<JS::PersistentRootedObject> _debugGlobal;
    std::optional<JS::PersistentRooted<JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>>> _unhandledRejections;
    std::unique_ptr<ScriptJobQueue> _jobQueue;
    JS::Realm* _mainRealm = nullptr;
    SimpleRunLoop* _runLoop = nullptr;
    bool _insideScriptCall = false;
    int _scriptDepth = 0;
    std::atomic<uint64_t> _entryMark{0};
    // The entry an interrupt was asked for (0: none), and why.
    std::atomic<uint64_t> _interruptMark{0};
    std::atomic<const char*> _interruptReason{nullptr};
    // Ends scripts that hold the main thread when the game is asked to end;
    // lives as long as the context.
    std::unique_ptr<ScriptWatchdog> _watchdog;
};

// Marks the host as inside scripts for the guard's life.
class AutoScriptDepth {
public:
    explicit AutoScriptDepth(ScriptingCore* host) : _host(host) { _host->enterScripts(); }
    ~AutoScriptDepth() { _host->leaveScripts(); }
    AutoScriptDepth(const AutoScriptDepth&) = delete;
    AutoScriptDepth& operator=(const AutoScriptDepth&) = delete;

private:
    ScriptingCore* _host;
};

// An entry from the engine into scripts: enters the main global's realm and,
// on the way out, reports whatever the scripts threw, so nothing stays
// pending once the engine has its answer.
class AutoEngineEntry {
public:
    explicit AutoEngineEntry(ScriptingCore* host)
        : _cx(host->mainContext()), _realm(_cx, host->mainGlobal()), _depth(host) {}
    // The same in `target`'s realm, for calls on that object: the main
    // global's realm would be left again at once.
    AutoEngineEntry(ScriptingCore* host, JS::HandleObject target)
        : _cx(host->mainContext()), _realm(_cx, target), _depth(host) {}
    ~AutoEngineEntry() { reportPendingException(_cx); }
    AutoEngineEntry(const AutoEngineEntry&) = delete;
    AutoEngineEntry& operator=(const AutoEngineEntry&) = delete;

private:
    JSContext* _cx;
    JSAutoRealm _realm;
    AutoScriptDepth _depth;
};

// "path/to/name.ext" -> "path/to/name"; only the last path component is
// searched for the dot, and a leading dot names a hidden file, not an
// extension.
std::string stripFileExtension(const std::string& path);

// Forgets every compiled script (of every realm).
void clearScriptCache();

// Writes one line of script output to standard output, cut at 16 KiB.
int scriptLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The `log` native: its argument's text through scriptLog.
bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp);

// The host's own default registration callback: `cc`, `__jsc__` and the
// global natives.
void registerDefaultNatives(JSContext* cx, JS::HandleObject global);
// A full collection; arguments are ignored, the result is undefined.
bool JSB_core_garbageCollect(JSContext* cx, unsigned argc, JS::Value* vp);
// Drops the roots scripts made with addGCRootObject (runtime shutdown).
void releaseScriptRoots();

// Compiles a source file to the host's compiled-script format. Used by the
// offline compiler and by tests; the bytes only load into this very build of
// the JS engine.
bool encodeScriptFile(JSContext* cx, const std::string& sourcePath, const std::string& outputPath);
