#pragma once

#include <string>
#include <vector>

namespace cocos2d {

class Touch;
class Event;

// Kinds of event the engine reports to its script engine.
enum ScriptEventType {
    kNodeEvent = 0,
    kMenuClickedEvent = 1,
    kCallFuncEvent = 2,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kControlEvent = 8,
    kCommonEvent = 9,
    kComponentEvent = 10,
    kRestartGame = 11,
    kScriptActionEvent = 12,
};

struct EngineScriptEvent {
    int type;
    void* data;
};

// Node (type 0) and component (type 10) life-cycle events.
struct ScriptEventObjectData {
    void* nativeObject;
    int* code;
};

// Action steps (type 12).
struct ScriptEventActionData {
    void* action;
    int* code;
    float* updateValue;
};

struct ScriptEventTouchData {
    int code;
    void* nativeObject;
    Touch* touch;
    Event* event;
};

struct ScriptEventTouchesData {
    int code;
    void* nativeObject;
    const std::vector<Touch*>* touches;
    Event* event;
};

enum ScriptEngineKind { kScriptTypeNone = 0, kScriptTypeLua = 1, kScriptTypeJavascript = 2 };

// What the engine asks of the script engine that drives it.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;
    virtual int getEngineKind() { return kScriptTypeNone; }
    // The engine object at this address is going away.
    virtual void unbindNativeObject(void* native) = 0;
    virtual void removeScriptHandler(int handler) { (void)handler; }
    virtual int reallocateScriptHandler(int handler) { return handler; }
    virtual int runSourceText(const char* text) = 0;
    virtual int runScriptAtPath(const char* path) = 0;
    virtual int callGlobalFunctionByName(const char* name) = 0;
    virtual int dispatchScriptEvent(EngineScriptEvent* event) = 0;
    virtual bool reportAssert(const char* condition, const char* message) = 0;
    // Set by a script's own call of a node method so that the engine can tell
    // the event it is about to send was caused by that call.
    virtual void setInsideScriptCall(bool inside) { (void)inside; }
    virtual bool isInsideScriptCall() { return false; }
    virtual bool passConfigToScript(int type, const std::string& text) = 0;
};

class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // Deletes the installed script engine and the manager.
    static void destroyInstance();
    // The installed engine, or null; never creates the manager.
    static ScriptEngineProtocol* currentEngine();

    ~ScriptEngineManager();
    ScriptEngineProtocol* getScriptEngine() { return _engine; }
    void setScriptEngine(ScriptEngineProtocol* engine);
    void removeScriptEngine();

private:
    ScriptEngineManager() = default;
    ScriptEngineProtocol* _engine = nullptr;
};

} // namespace cocos2d
