#pragma once

#include "2d/Scene.h"

namespace cocos2d {

// Scene transitions: scenes that replace one scene by another over a duration.

// The interface of the transitions that ease their own action. Not reference
// counted on its own: it is always a second base, after the transition's
// scene, so it never starts at the object's address.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
};

class TransitionScene : public Scene {};
class TransitionSceneOriented : public TransitionScene {};
class TransitionRotoZoom : public TransitionScene {};
class TransitionJumpZoom : public TransitionScene {};
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {};
class TransitionMoveInR : public TransitionMoveInL {};
class TransitionMoveInT : public TransitionMoveInL {};
class TransitionMoveInB : public TransitionMoveInL {};
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {};
class TransitionSlideInR : public TransitionSlideInL {};
class TransitionSlideInB : public TransitionSlideInL {};
class TransitionSlideInT : public TransitionSlideInL {};
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {};
class TransitionFlipX : public TransitionSceneOriented {};
class TransitionFlipY : public TransitionSceneOriented {};
class TransitionFlipAngular : public TransitionSceneOriented {};
class TransitionZoomFlipX : public TransitionSceneOriented {};
class TransitionZoomFlipY : public TransitionSceneOriented {};
class TransitionZoomFlipAngular : public TransitionSceneOriented {};
class TransitionFade : public TransitionScene {};
class TransitionCrossFade : public TransitionScene {};
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {};
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {};
class TransitionSplitRows : public TransitionSplitCols {};
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {};
class TransitionFadeBL : public TransitionFadeTR {};
class TransitionFadeUp : public TransitionFadeTR {};
class TransitionFadeDown : public TransitionFadeTR {};

} // namespace cocos2d
