#pragma once

// The bones and skeletons of timeline animations: a bone node shows skins
// and holds child bones; a skeleton node is the root bone. Skins, bones and
// drawing come with the bone nodes.

#include "2d/Node.h"

namespace cocostudio {
namespace timeline {

class BoneNode : public cocos2d::Node {};

class SkeletonNode : public BoneNode {};

}  // namespace timeline
}  // namespace cocostudio
