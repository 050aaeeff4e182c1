#include "actions/Action.h"

#include "base/ScriptSupport.h"

namespace cocos2d {

void Action::update(float time) {
    ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine();
    if (!engine || _offeringStep) return;
    _offeringStep = true;
    int code = 0;  // a step
    ScriptEventActionData data{this, &code, &time};
    EngineScriptEvent event{kScriptActionEvent, &data};
    engine->dispatchScriptEvent(&event);
    _offeringStep = false;
}

} // namespace cocos2d
