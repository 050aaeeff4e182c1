#pragma once

// A node of a builder document as its loader reads it (the engine's own
// use; the document is JSON, read with rapidjson).

#include <rapidjson/document.h>

#include <string>

#include "math/Vec2.h"

namespace cocosbuilder {

class CCBAnimationManager;

struct NodeProperties {
    const rapidjson::Value& json;
    // The size the node's percentages are of.
    cocos2d::Size containerSize;
    // Why the node is malformed; the first reason found stays.
    mutable std::string error;

    bool fail(const std::string& why) const {
        if (error.empty()) error = why;
        return false;
    }
    // A member that must be of one kind when present: null when absent,
    // false (with the reason) when of another kind.
    const rapidjson::Value* member(const char* name) const {
        auto found = json.FindMember(name);
        return found == json.MemberEnd() ? nullptr : &found->value;
    }
    bool readString(const char* name, std::string* out) const;
    bool readNumber(const char* name, float* out) const;
    bool readInt(const char* name, int* out) const;
    bool readBool(const char* name, bool* out) const;
    // An array of two finite numbers.
    bool readPair(const char* name, cocos2d::Vec2* out) const;
};

// Two finite numbers from an array of exactly two.
bool readPairValue(const rapidjson::Value& value, cocos2d::Vec2* out);

}  // namespace cocosbuilder
