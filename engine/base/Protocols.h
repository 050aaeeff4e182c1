#pragma once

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
};

} // namespace cocos2d
