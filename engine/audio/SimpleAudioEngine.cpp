#include "audio/SimpleAudioEngine.h"

namespace CocosDenshion {

static SimpleAudioEngine* s_engine = nullptr;

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

void SimpleAudioEngine::end() {
    delete s_engine;
    s_engine = nullptr;
}

} // namespace CocosDenshion
