// The scene transitions: TransitionScene and its subclasses, and the ease
// interface that six of them (and their subclasses) have as a second base.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

using Orientation = TransitionScene::Orientation;

struct TransitionSceneTable : jsb::Table<TransitionScene, "js_cocos2dx_TransitionScene"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getInScene),
        JSB_METHOD(finish),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(getDuration),
        JSB_METHOD(hideOutShowIn),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSceneOrientedTable : jsb::Table<TransitionSceneOriented, "js_cocos2dx_TransitionSceneOriented"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration, static_cast<bool (Class::*)(float, Scene*, Orientation)>(&Class::initWithDuration)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// The interface: its row reaches the ease part of whatever receiver it is
// applied to, through the class's cast to its second base.
struct TransitionEaseSceneTable : jsb::Table<TransitionEaseScene, "js_cocos2dx_TransitionEaseScene"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(easeActionWithAction), JS_FS_END};
};

// The six that ease their own action: each row binds the class's own member.
// MoveInL, SlideInL and SplitCols also give their own action.
template <class T, jsb::Name Prefix>
struct OwnActionTable : jsb::Table<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    static constexpr JSFunctionSpec methods[] = {
        Rows::template method<"action", &T::action>("action"),
        Rows::template method<"easeActionWithAction", &T::easeActionWithAction>("easeActionWithAction"),
        Rows::template ctor<>(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {Rows::template staticFunction<"create", &T::create>("create"), JS_FS_END};
};

// ShrinkGrow and TurnOffTiles: the ease only.
template <class T, jsb::Name Prefix>
struct OwnEaseTable : jsb::Table<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    static constexpr JSFunctionSpec methods[] = {
        Rows::template method<"easeActionWithAction", &T::easeActionWithAction>("easeActionWithAction"),
        Rows::template ctor<>(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {Rows::template staticFunction<"create", &T::create>("create"), JS_FS_END};
};

struct TransitionFadeTRTable : jsb::Table<TransitionFadeTR, "js_cocos2dx_TransitionFadeTR"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(easeActionWithAction),
        JSB_METHOD(actionWithSize),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// actionWithSize is the page turn's own, not an override.
struct TransitionPageTurnTable : jsb::Table<TransitionPageTurn, "js_cocos2dx_TransitionPageTurn"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(actionWithSize),
        JSB_METHOD(initWithDuration, static_cast<bool (Class::*)(float, Scene*, bool)>(&Class::initWithDuration)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// The fade's colour is optional; the count picks the form.
struct TransitionFadeTable : jsb::Table<TransitionFade, "js_cocos2dx_TransitionFade"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, Scene*), bool(float, Scene*, const Color3B&)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TransitionFade*(float, Scene*), TransitionFade*(float, Scene*, const Color3B&)),
        JS_FS_END,
    };
};

// The flips: create(duration, scene), then create(duration, scene, orientation).
template <class T, jsb::Name Prefix>
struct FlipTable : jsb::Table<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    static constexpr JSFunctionSpec methods[] = {Rows::template ctor<>(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticOverloads<"create", static_cast<T* (*)(float, Scene*)>(&T::create),
                                       static_cast<T* (*)(float, Scene*, Orientation)>(&T::create)>("create"),
        JS_FS_END,
    };
};

// The rest: "ctor" and create only; their other functions are their parents'.
template <class T, jsb::Name Prefix>
struct CreateOnlyTable : jsb::Table<T, Prefix> {
    using Rows = jsb::Table<T, Prefix>;
    static constexpr JSFunctionSpec methods[] = {Rows::template ctor<>(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {Rows::template staticFunction<"create", &T::create>("create"), JS_FS_END};
};

}  // namespace

#define JSB_TRANSITION(Shape, Fragment) \
    const jsb::ClassTables js_cocos2dx_##Fragment##_tables = jsb::tablesOf<Shape<Fragment, "js_cocos2dx_" #Fragment>>();

const jsb::ClassTables js_cocos2dx_TransitionScene_tables = jsb::tablesOf<TransitionSceneTable>();
const jsb::ClassTables js_cocos2dx_TransitionSceneOriented_tables = jsb::tablesOf<TransitionSceneOrientedTable>();
const jsb::ClassTables js_cocos2dx_TransitionEaseScene_tables = jsb::tablesOf<TransitionEaseSceneTable>();
const jsb::ClassTables js_cocos2dx_TransitionFadeTR_tables = jsb::tablesOf<TransitionFadeTRTable>();
const jsb::ClassTables js_cocos2dx_TransitionPageTurn_tables = jsb::tablesOf<TransitionPageTurnTable>();
const jsb::ClassTables js_cocos2dx_TransitionFade_tables = jsb::tablesOf<TransitionFadeTable>();
JSB_TRANSITION(OwnActionTable, TransitionMoveInL)
JSB_TRANSITION(OwnActionTable, TransitionSlideInL)
JSB_TRANSITION(OwnActionTable, TransitionSplitCols)
JSB_TRANSITION(OwnEaseTable, TransitionShrinkGrow)
JSB_TRANSITION(OwnEaseTable, TransitionTurnOffTiles)
JSB_TRANSITION(FlipTable, TransitionFlipX)
JSB_TRANSITION(FlipTable, TransitionFlipY)
JSB_TRANSITION(FlipTable, TransitionFlipAngular)
JSB_TRANSITION(FlipTable, TransitionZoomFlipX)
JSB_TRANSITION(FlipTable, TransitionZoomFlipY)
JSB_TRANSITION(FlipTable, TransitionZoomFlipAngular)
JSB_TRANSITION(CreateOnlyTable, TransitionRotoZoom)
JSB_TRANSITION(CreateOnlyTable, TransitionJumpZoom)
JSB_TRANSITION(CreateOnlyTable, TransitionMoveInR)
JSB_TRANSITION(CreateOnlyTable, TransitionMoveInT)
JSB_TRANSITION(CreateOnlyTable, TransitionMoveInB)
JSB_TRANSITION(CreateOnlyTable, TransitionSlideInR)
JSB_TRANSITION(CreateOnlyTable, TransitionSlideInB)
JSB_TRANSITION(CreateOnlyTable, TransitionSlideInT)
JSB_TRANSITION(CreateOnlyTable, TransitionCrossFade)
JSB_TRANSITION(CreateOnlyTable, TransitionSplitRows)
JSB_TRANSITION(CreateOnlyTable, TransitionFadeBL)
JSB_TRANSITION(CreateOnlyTable, TransitionFadeUp)
JSB_TRANSITION(CreateOnlyTable, TransitionFadeDown)
JSB_TRANSITION(CreateOnlyTable, TransitionProgress)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressRadialCCW)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressRadialCW)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressHorizontal)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressVertical)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressInOut)
JSB_TRANSITION(CreateOnlyTable, TransitionProgressOutIn)
