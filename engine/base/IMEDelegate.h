#pragma once

namespace cocos2d {

// What receives the platform's text input while attached to it.
class IMEDelegate {
public:
    virtual ~IMEDelegate() = default;

protected:
    IMEDelegate() = default;
};

} // namespace cocos2d
