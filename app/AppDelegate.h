#pragma once

#include <array>

#include "host/scripting_core.h"
#include "cocos2d.h"

// The game's application: assembles the script host on launch.
class AppDelegate : public cocos2d::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void setupGLContextAttributes() override;
};

// The module registration callbacks in the order the launch hook adds them.
const std::array<RegistrationCallback, 26>& moduleRegistrationCallbacks();
