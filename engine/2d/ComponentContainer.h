#pragma once

namespace cocos2d {

// A node's components. Not reference counted: its node owns it.
class ComponentContainer {};

} // namespace cocos2d
