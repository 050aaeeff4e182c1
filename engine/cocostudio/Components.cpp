#include "cocostudio/Components.h"

#include <new>

#include "audio/SimpleAudioEngine.h"

namespace cocostudio {

void ComAudio::stopBackgroundMusic() { CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(); }

void ComAudio::stopBackgroundMusic(bool releaseData) {
    CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(releaseData);
}

ComRender* ComRender::create(cocos2d::Node* node, const char* name) {
    ComRender* render = new (std::nothrow) ComRender(node, name);
    if (render) render->autorelease();
    return render;
}

ComRender::ComRender(cocos2d::Node* node, const char* name) {
    setNode(node);
    if (name) _name = name;
}

ComRender::~ComRender() {
    if (_render) _render->release();
}

void ComRender::setNode(cocos2d::Node* node) {
    if (node == _render) return;
    if (node) node->retain();
    if (_render) _render->release();
    _render = node;
}

}  // namespace cocostudio
