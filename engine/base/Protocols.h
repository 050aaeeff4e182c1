#pragma once

#include "base/Types.h"

namespace cocos2d {

// Interfaces that several unrelated node classes share. Each is a second base,
// after the node class, so it never starts at the object's address.

// Something that shows a string.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
};

// Something drawn with a blend function.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

} // namespace cocos2d
