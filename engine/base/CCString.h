#pragma once

#include <string>

#include "base/Ref.h"

namespace cocos2d {

// A reference-counted string, the text element of the older containers.
class __String : public Ref {
public:
    static __String* create(const std::string& text);
    const char* getCString() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }
    int length() const { return static_cast<int>(_string.length()); }

private:
    explicit __String(const std::string& text) : _string(text) {}
    std::string _string;
};

} // namespace cocos2d
