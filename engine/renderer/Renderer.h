#pragma once

namespace cocos2d {

// What nodes draw with. Nothing is drawn through it yet: drawing hooks receive
// it and pass it on, and a null renderer is as good as any.
class Renderer {};

} // namespace cocos2d
