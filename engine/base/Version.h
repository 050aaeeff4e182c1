#pragma once

namespace cocos2d {

// The engine's version text.
const char* cocos2dVersion();

} // namespace cocos2d
