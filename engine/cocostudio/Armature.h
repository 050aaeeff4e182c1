#pragma once

// The skeleton-animation nodes: an armature owns a tree of bones and plays
// movements through its animation; a batch node draws armatures together.
// Their state and behaviour come with the armature runtime.

#include "2d/Node.h"
#include "base/Ref.h"
#include "cocostudio/Create.h"

namespace cocostudio {

// What plays over time: the base of an armature's animation and of a bone's
// tween.
class ProcessBase : public cocos2d::Ref {};

class Tween : public ProcessBase {};

class ArmatureAnimation : public ProcessBase {};

class Bone : public cocos2d::Node {};

class Armature : public cocos2d::Node {};

class BatchNode : public cocos2d::Node {
public:
    static BatchNode* create() { return createAutoreleased<BatchNode>(); }
};

}  // namespace cocostudio
