#pragma once

// The studio's components, which attach to nodes, and the input switchboard
// a controller is. Their state and behaviour come with the components.

#include <string>

#include "2d/Component.h"
#include "2d/Node.h"
#include "cocostudio/Create.h"

namespace cocostudio {

// Not an engine object of its own: the touch, keypad and accelerometer side
// of a controller.
class InputDelegate {
public:
    virtual ~InputDelegate() = default;
};

class ComAttribute : public cocos2d::Component {};

class ComAudio : public cocos2d::Component {
public:
    // Stops the background music the audio engine plays (for all components
    // alike: there is one), releasing its data when asked.
    void stopBackgroundMusic();
    void stopBackgroundMusic(bool releaseData);
};

class ComController : public cocos2d::Component, public InputDelegate {
public:
    static ComController* create() { return createAutoreleased<ComController>(); }
};

class ComExtensionData : public cocos2d::Component {};

// A component that stands for a node (retained while it does).
class ComRender : public cocos2d::Component {
public:
    static ComRender* create() { return createAutoreleased<ComRender>(); }
    static ComRender* create(cocos2d::Node* node, const char* name);

    ComRender() = default;
    // The component named `name` (none for null) standing for `node`.
    ComRender(cocos2d::Node* node, const char* name);
    ~ComRender() override;
    ComRender(const ComRender&) = delete;
    ComRender& operator=(const ComRender&) = delete;

    virtual cocos2d::Node* getNode() { return _render; }
    virtual void setNode(cocos2d::Node* node);

private:
    cocos2d::Node* _render = nullptr;
};

}  // namespace cocostudio
