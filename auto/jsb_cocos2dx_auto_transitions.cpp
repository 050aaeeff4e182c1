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
struct TransitionMoveInLTable : jsb::Table<TransitionMoveInL, "js_cocos2dx_TransitionMoveInL"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(action),
        JSB_METHOD(easeActionWithAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSlideInLTable : jsb::Table<TransitionSlideInL, "js_cocos2dx_TransitionSlideInL"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(action),
        JSB_METHOD(easeActionWithAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionShrinkGrowTable : jsb::Table<TransitionShrinkGrow, "js_cocos2dx_TransitionShrinkGrow"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(easeActionWithAction), JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionTurnOffTilesTable : jsb::Table<TransitionTurnOffTiles, "js_cocos2dx_TransitionTurnOffTiles"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(easeActionWithAction), JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSplitColsTable : jsb::Table<TransitionSplitCols, "js_cocos2dx_TransitionSplitCols"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(action),
        JSB_METHOD(easeActionWithAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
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

// The flips: an orientation of their own, or their default.
struct TransitionFlipXTable : jsb::Table<TransitionFlipX, "js_cocos2dx_TransitionFlipX"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

struct TransitionFlipYTable : jsb::Table<TransitionFlipY, "js_cocos2dx_TransitionFlipY"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

struct TransitionFlipAngularTable : jsb::Table<TransitionFlipAngular, "js_cocos2dx_TransitionFlipAngular"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

struct TransitionZoomFlipXTable : jsb::Table<TransitionZoomFlipX, "js_cocos2dx_TransitionZoomFlipX"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

struct TransitionZoomFlipYTable : jsb::Table<TransitionZoomFlipY, "js_cocos2dx_TransitionZoomFlipY"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

struct TransitionZoomFlipAngularTable : jsb::Table<TransitionZoomFlipAngular, "js_cocos2dx_TransitionZoomFlipAngular"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Class*(float, Scene*), Class*(float, Scene*, Orientation)),
        JS_FS_END,
    };
};

// The rest: "ctor" and create only; their other functions are their parents'.
struct TransitionRotoZoomTable : jsb::Table<TransitionRotoZoom, "js_cocos2dx_TransitionRotoZoom"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionJumpZoomTable : jsb::Table<TransitionJumpZoom, "js_cocos2dx_TransitionJumpZoom"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionMoveInRTable : jsb::Table<TransitionMoveInR, "js_cocos2dx_TransitionMoveInR"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionMoveInTTable : jsb::Table<TransitionMoveInT, "js_cocos2dx_TransitionMoveInT"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionMoveInBTable : jsb::Table<TransitionMoveInB, "js_cocos2dx_TransitionMoveInB"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSlideInRTable : jsb::Table<TransitionSlideInR, "js_cocos2dx_TransitionSlideInR"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSlideInBTable : jsb::Table<TransitionSlideInB, "js_cocos2dx_TransitionSlideInB"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSlideInTTable : jsb::Table<TransitionSlideInT, "js_cocos2dx_TransitionSlideInT"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionCrossFadeTable : jsb::Table<TransitionCrossFade, "js_cocos2dx_TransitionCrossFade"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionSplitRowsTable : jsb::Table<TransitionSplitRows, "js_cocos2dx_TransitionSplitRows"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionFadeBLTable : jsb::Table<TransitionFadeBL, "js_cocos2dx_TransitionFadeBL"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionFadeUpTable : jsb::Table<TransitionFadeUp, "js_cocos2dx_TransitionFadeUp"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionFadeDownTable : jsb::Table<TransitionFadeDown, "js_cocos2dx_TransitionFadeDown"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressTable : jsb::Table<TransitionProgress, "js_cocos2dx_TransitionProgress"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressRadialCCWTable : jsb::Table<TransitionProgressRadialCCW, "js_cocos2dx_TransitionProgressRadialCCW"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressRadialCWTable : jsb::Table<TransitionProgressRadialCW, "js_cocos2dx_TransitionProgressRadialCW"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressHorizontalTable : jsb::Table<TransitionProgressHorizontal, "js_cocos2dx_TransitionProgressHorizontal"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressVerticalTable : jsb::Table<TransitionProgressVertical, "js_cocos2dx_TransitionProgressVertical"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressInOutTable : jsb::Table<TransitionProgressInOut, "js_cocos2dx_TransitionProgressInOut"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TransitionProgressOutInTable : jsb::Table<TransitionProgressOutIn, "js_cocos2dx_TransitionProgressOutIn"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_TransitionScene_tables = jsb::tablesOf<TransitionSceneTable>();
const jsb::ClassTables js_cocos2dx_TransitionSceneOriented_tables = jsb::tablesOf<TransitionSceneOrientedTable>();
const jsb::ClassTables js_cocos2dx_TransitionEaseScene_tables = jsb::tablesOf<TransitionEaseSceneTable>();
const jsb::ClassTables js_cocos2dx_TransitionMoveInL_tables = jsb::tablesOf<TransitionMoveInLTable>();
const jsb::ClassTables js_cocos2dx_TransitionSlideInL_tables = jsb::tablesOf<TransitionSlideInLTable>();
const jsb::ClassTables js_cocos2dx_TransitionShrinkGrow_tables = jsb::tablesOf<TransitionShrinkGrowTable>();
const jsb::ClassTables js_cocos2dx_TransitionTurnOffTiles_tables = jsb::tablesOf<TransitionTurnOffTilesTable>();
const jsb::ClassTables js_cocos2dx_TransitionSplitCols_tables = jsb::tablesOf<TransitionSplitColsTable>();
const jsb::ClassTables js_cocos2dx_TransitionFadeTR_tables = jsb::tablesOf<TransitionFadeTRTable>();
const jsb::ClassTables js_cocos2dx_TransitionPageTurn_tables = jsb::tablesOf<TransitionPageTurnTable>();
const jsb::ClassTables js_cocos2dx_TransitionFade_tables = jsb::tablesOf<TransitionFadeTable>();
const jsb::ClassTables js_cocos2dx_TransitionFlipX_tables = jsb::tablesOf<TransitionFlipXTable>();
const jsb::ClassTables js_cocos2dx_TransitionFlipY_tables = jsb::tablesOf<TransitionFlipYTable>();
const jsb::ClassTables js_cocos2dx_TransitionFlipAngular_tables = jsb::tablesOf<TransitionFlipAngularTable>();
const jsb::ClassTables js_cocos2dx_TransitionZoomFlipX_tables = jsb::tablesOf<TransitionZoomFlipXTable>();
const jsb::ClassTables js_cocos2dx_TransitionZoomFlipY_tables = jsb::tablesOf<TransitionZoomFlipYTable>();
const jsb::ClassTables js_cocos2dx_TransitionZoomFlipAngular_tables = jsb::tablesOf<TransitionZoomFlipAngularTable>();
const jsb::ClassTables js_cocos2dx_TransitionRotoZoom_tables = jsb::tablesOf<TransitionRotoZoomTable>();
const jsb::ClassTables js_cocos2dx_TransitionJumpZoom_tables = jsb::tablesOf<TransitionJumpZoomTable>();
const jsb::ClassTables js_cocos2dx_TransitionMoveInR_tables = jsb::tablesOf<TransitionMoveInRTable>();
const jsb::ClassTables js_cocos2dx_TransitionMoveInT_tables = jsb::tablesOf<TransitionMoveInTTable>();
const jsb::ClassTables js_cocos2dx_TransitionMoveInB_tables = jsb::tablesOf<TransitionMoveInBTable>();
const jsb::ClassTables js_cocos2dx_TransitionSlideInR_tables = jsb::tablesOf<TransitionSlideInRTable>();
const jsb::ClassTables js_cocos2dx_TransitionSlideInB_tables = jsb::tablesOf<TransitionSlideInBTable>();
const jsb::ClassTables js_cocos2dx_TransitionSlideInT_tables = jsb::tablesOf<TransitionSlideInTTable>();
const jsb::ClassTables js_cocos2dx_TransitionCrossFade_tables = jsb::tablesOf<TransitionCrossFadeTable>();
const jsb::ClassTables js_cocos2dx_TransitionSplitRows_tables = jsb::tablesOf<TransitionSplitRowsTable>();
const jsb::ClassTables js_cocos2dx_TransitionFadeBL_tables = jsb::tablesOf<TransitionFadeBLTable>();
const jsb::ClassTables js_cocos2dx_TransitionFadeUp_tables = jsb::tablesOf<TransitionFadeUpTable>();
const jsb::ClassTables js_cocos2dx_TransitionFadeDown_tables = jsb::tablesOf<TransitionFadeDownTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgress_tables = jsb::tablesOf<TransitionProgressTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressRadialCCW_tables = jsb::tablesOf<TransitionProgressRadialCCWTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressRadialCW_tables = jsb::tablesOf<TransitionProgressRadialCWTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressHorizontal_tables = jsb::tablesOf<TransitionProgressHorizontalTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressVertical_tables = jsb::tablesOf<TransitionProgressVerticalTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressInOut_tables = jsb::tablesOf<TransitionProgressInOutTable>();
const jsb::ClassTables js_cocos2dx_TransitionProgressOutIn_tables = jsb::tablesOf<TransitionProgressOutInTable>();
