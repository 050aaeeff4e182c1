/*
 * Copies the text into a new, autoreleased string object.
 */
#include "base/CCString.h"

namespace cocos2d {

__String* __String::create(const std::string& text) {
    auto* string = new __String(text);
    string->autorelease();
    return string;
}

} // namespace cocos2d
