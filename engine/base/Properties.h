#pragma once

namespace cocos2d {

// A tree of named properties read from a file. Not reference counted.
class Properties {};

} // namespace cocos2d
