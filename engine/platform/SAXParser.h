#pragma once

namespace cocos2d {

// An XML parser that reports elements and text to a delegate. Not reference counted.
class SAXParser {};

} // namespace cocos2d
