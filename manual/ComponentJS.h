#pragma once

#include <string>

#include "2d/Component.h"

namespace cocos2d {

// The host's own component: its behaviour is a script file, whose class
// receives the component's enter, exit and update calls. So far it only
// records the file; running it and forwarding the calls belong to the host's
// script side and are not wired in yet.
class ComponentJS : public Component {
public:
    explicit ComponentJS(const std::string& scriptFileName) : _scriptFileName(scriptFileName) {}

    const std::string& getScriptFileName() const { return _scriptFileName; }

private:
    std::string _scriptFileName;
};

} // namespace cocos2d
