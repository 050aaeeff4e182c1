/*
 * Returns a string literal, which callers must not free.
 */
#include "base/Version.h"

namespace cocos2d {

const char* cocos2dVersion() { return "Quillomar engine 1.0"; }

} // namespace cocos2d
