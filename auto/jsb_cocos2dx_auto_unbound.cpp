// The core classes whose methods are not bound yet: no methods, no static
// functions. A class leaves this list when its bindings are written.
#include "jsb_cocos2dx_auto.h"

namespace {
const JSFunctionSpec none[] = {JS_FS_END};
}  // namespace

#define JSB_UNBOUND(Fragment) const jsb::ClassTables js_cocos2dx_##Fragment##_tables = {none, nullptr};

JSB_UNBOUND(TransitionScene)
JSB_UNBOUND(TransitionEaseScene)
JSB_UNBOUND(TransitionMoveInL)
JSB_UNBOUND(TransitionMoveInB)
JSB_UNBOUND(TransitionMoveInT)
JSB_UNBOUND(TransitionMoveInR)
JSB_UNBOUND(TransitionSceneOriented)
JSB_UNBOUND(TransitionFlipX)
JSB_UNBOUND(TransitionProgress)
JSB_UNBOUND(TransitionProgressVertical)
JSB_UNBOUND(TransitionFlipAngular)
JSB_UNBOUND(TransitionZoomFlipAngular)
JSB_UNBOUND(TransitionFadeTR)
JSB_UNBOUND(TransitionFadeDown)
JSB_UNBOUND(TransitionProgressHorizontal)
JSB_UNBOUND(TransitionSplitCols)
JSB_UNBOUND(TransitionShrinkGrow)
JSB_UNBOUND(TransitionJumpZoom)
JSB_UNBOUND(TransitionFlipY)
JSB_UNBOUND(TransitionFadeBL)
JSB_UNBOUND(TransitionTurnOffTiles)
JSB_UNBOUND(TransitionSplitRows)
JSB_UNBOUND(TransitionProgressRadialCCW)
JSB_UNBOUND(TransitionPageTurn)
JSB_UNBOUND(TransitionZoomFlipX)
JSB_UNBOUND(TransitionRotoZoom)
JSB_UNBOUND(TransitionCrossFade)
JSB_UNBOUND(TransitionSlideInL)
JSB_UNBOUND(TransitionSlideInT)
JSB_UNBOUND(TransitionProgressInOut)
JSB_UNBOUND(TransitionZoomFlipY)
JSB_UNBOUND(TransitionFade)
JSB_UNBOUND(TransitionFadeUp)
JSB_UNBOUND(TransitionProgressOutIn)
JSB_UNBOUND(TransitionProgressRadialCW)
JSB_UNBOUND(TransitionSlideInR)
JSB_UNBOUND(TransitionSlideInB)
