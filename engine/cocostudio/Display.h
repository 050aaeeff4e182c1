#pragma once

// What a bone shows and what it collides with. Their state and behaviour
// come with the armature data and displays.

#include "2d/Sprite.h"
#include "base/Ref.h"

namespace cocostudio {

class DecorativeDisplay : public cocos2d::Ref {};

class DisplayManager : public cocos2d::Ref {};

// A sprite bound to a bone.
class Skin : public cocos2d::Sprite {};

class ColliderFilter : public cocos2d::Ref {};

class ColliderBody : public cocos2d::Ref {};

class ColliderDetector : public cocos2d::Ref {};

}  // namespace cocostudio
