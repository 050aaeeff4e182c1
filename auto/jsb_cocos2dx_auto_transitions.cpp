// The scene transitions: TransitionScene and its subclasses, and the ease
// interface that six of them (and their subclasses) have as a second base.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

using Orientation = TransitionScene::Orientation;

struct TransitionSceneTable : jsb::CreateTable<TransitionScene, "js_cocos2dx_TransitionScene"> {
    JSB_METHOD_ROWS(JSB_METHODS(getInScene, finish, initWithDuration, getDuration, hideOutShowIn), JSB_CTOR());
};

struct TransitionSceneOrientedTable : jsb::CreateTable<TransitionSceneOriented, "js_cocos2dx_TransitionSceneOriented"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithDuration, static_cast<bool (Class::*)(float, Scene*, Orientation)>(&Class::initWithDuration)),
        JSB_CTOR());
};

// The interface: its row reaches the ease part of whatever receiver it is
// applied to, through the class's cast to its second base.
struct TransitionEaseSceneTable : jsb::Table<TransitionEaseScene, "js_cocos2dx_TransitionEaseScene"> {
    JSB_METHOD_ROWS(JSB_METHOD(easeActionWithAction));
};

// The six that ease their own action: each row binds the class's own member.
// MoveInL, SlideInL and SplitCols also give their own action.
template <class T, jsb::Name Prefix>
struct OwnActionTable : jsb::CreateTable<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    JSB_METHOD_ROWS(JSB_SHAPE_METHODS(action, easeActionWithAction), Rows::template ctor<>());
};

// ShrinkGrow and TurnOffTiles: the ease only.
template <class T, jsb::Name Prefix>
struct OwnEaseTable : jsb::CreateTable<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    JSB_METHOD_ROWS(JSB_SHAPE_METHOD(easeActionWithAction), Rows::template ctor<>());
};

struct TransitionFadeTRTable : jsb::CreateTable<TransitionFadeTR, "js_cocos2dx_TransitionFadeTR"> {
    JSB_METHOD_ROWS(JSB_METHODS(easeActionWithAction, actionWithSize), JSB_CTOR());
};

// actionWithSize is the page turn's own, not an override.
struct TransitionPageTurnTable : jsb::CreateTable<TransitionPageTurn, "js_cocos2dx_TransitionPageTurn"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(actionWithSize),
        JSB_METHOD(initWithDuration, static_cast<bool (Class::*)(float, Scene*, bool)>(&Class::initWithDuration)),
        JSB_CTOR());
};

// The fade's colour is optional; the count picks the form.
struct TransitionFadeTable : jsb::Table<TransitionFade, "js_cocos2dx_TransitionFade"> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(initWithDuration, bool(float, Scene*), bool(float, Scene*, const Color3B&)),
        JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TransitionFade*(float, Scene*), TransitionFade*(float, Scene*, const Color3B&)));
};

// The flips: create(duration, scene), then create(duration, scene, orientation).
template <class T, jsb::Name Prefix>
struct FlipTable : jsb::Table<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    JSB_METHOD_ROWS(Rows::template ctor<>());
    JSB_STATIC_ROWS(
        Rows::template staticOverloads<"create", static_cast<T* (*)(float, Scene*)>(&T::create),
                                       static_cast<T* (*)(float, Scene*, Orientation)>(&T::create)>("create"));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, TransitionScene, TransitionSceneOriented, TransitionEaseScene, TransitionFadeTR,
                 TransitionPageTurn, TransitionFade)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, OwnActionTable, TransitionMoveInL, TransitionSlideInL, TransitionSplitCols)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, OwnEaseTable, TransitionShrinkGrow, TransitionTurnOffTiles)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, FlipTable, TransitionFlipX, TransitionFlipY, TransitionFlipAngular,
                        TransitionZoomFlipX, TransitionZoomFlipY, TransitionZoomFlipAngular)
// The rest: their other functions are their parents'.
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, jsb::CtorCreateTable, TransitionRotoZoom, TransitionJumpZoom, TransitionMoveInR,
                        TransitionMoveInT, TransitionMoveInB, TransitionSlideInR, TransitionSlideInB,
                        TransitionSlideInT, TransitionCrossFade, TransitionSplitRows, TransitionFadeBL,
                        TransitionFadeUp, TransitionFadeDown, TransitionProgress, TransitionProgressRadialCCW,
                        TransitionProgressRadialCW, TransitionProgressHorizontal, TransitionProgressVertical,
                        TransitionProgressInOut, TransitionProgressOutIn)
