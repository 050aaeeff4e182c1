#include "base/ScriptSupport.h"

namespace cocos2d {

static ScriptEngineManager* s_manager = nullptr;

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (!s_manager) s_manager = new ScriptEngineManager();
    return s_manager;
}

void ScriptEngineManager::destroyInstance() {
    delete s_manager;
    s_manager = nullptr;
}

ScriptEngineProtocol* ScriptEngineManager::currentEngine() {
    return s_manager ? s_manager->_engine : nullptr;
}

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    if (engine == _engine) return;
    removeScriptEngine();
    _engine = engine;
}

void ScriptEngineManager::removeScriptEngine() {
    // Cleared before the delete so that objects freed by the engine's
    // destructor do not call back into a half-destroyed engine.
    ScriptEngineProtocol* engine = _engine;
    _engine = nullptr;
    delete engine;
}

} // namespace cocos2d
