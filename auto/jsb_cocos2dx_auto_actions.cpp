// The roots of the actions, the action manager and the movement actions.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- the roots ---

struct ActionTable : jsb::Table<Action, "js_cocos2dx_Action"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(startWithTarget),
        JSB_METHOD(setOriginalTarget),
        JSB_METHOD(clone),
        JSB_METHOD(getOriginalTarget),
        JSB_METHOD(stop),
        // The native script subclasses override; script events look for it.
        JSB_NATIVE("update", js_cocos2dx_Action_update, 1),
        JSB_METHOD(getTarget),
        JSB_METHOD(getFlags),
        JSB_METHOD(step),
        JSB_METHOD(setTag),
        JSB_METHOD(setFlags),
        JSB_METHOD(getTag),
        JSB_METHOD(setTarget),
        JSB_METHOD(isDone),
        JSB_METHOD(reverse),
        JS_FS_END,
    };
};

struct FiniteTimeActionTable : jsb::Table<FiniteTimeAction, "js_cocos2dx_FiniteTimeAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setDuration),
        JSB_METHOD(getDuration),
        JS_FS_END,
    };
};

struct ActionInstantTable : jsb::Table<ActionInstant, "js_cocos2dx_ActionInstant"> {};

struct ActionIntervalTable : jsb::Table<ActionInterval, "js_cocos2dx_ActionInterval"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAmplitudeRate),
        JSB_METHOD(initWithDuration),
        JSB_METHOD(setAmplitudeRate),
        JSB_METHOD(getElapsed),
        JS_FS_END,
    };
};

struct ActionEaseTable : jsb::Table<ActionEase, "js_cocos2dx_ActionEase"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JS_FS_END,
    };
};

struct GridActionTable : jsb::Table<GridAction, "js_cocos2dx_GridAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getGrid),
        JSB_METHOD(initWithDuration),
        JS_FS_END,
    };
};

struct Grid3DActionTable : jsb::Table<Grid3DAction, "js_cocos2dx_Grid3DAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getGridRect),
        JS_FS_END,
    };
};

struct TiledGrid3DActionTable : jsb::Table<TiledGrid3DAction, "js_cocos2dx_TiledGrid3DAction"> {};

struct ActionManagerTable : jsb::Table<ActionManager, "js_cocos2dx_ActionManager"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getActionByTag),
        JSB_METHOD(removeActionByTag),
        JSB_METHOD(removeActionsByFlags),
        JSB_METHOD(removeAllActions),
        JSB_METHOD(addAction),
        JSB_METHOD(resumeTarget),
        JSB_METHOD(update),
        JSB_METHOD(pauseTarget),
        JSB_METHOD(getNumberOfRunningActionsInTarget),
        JSB_METHOD(removeAllActionsFromTarget),
        JSB_METHOD(resumeTargets),
        JSB_METHOD(removeAction),
        JSB_METHOD(removeAllActionsByTag),
        JSB_METHOD(pauseAllRunningActions),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// --- movement ---
//
// Overloads are tried in this order within a count: a vector before a point,
// so that a point without "z" takes the plane's form; two numbers before a
// vector.

struct MoveByTable : jsb::Table<MoveBy, "js_cocos2dx_MoveBy"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, const Vec2&)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, MoveBy*(float, const Vec3&), MoveBy*(float, const Vec2&)),
        JS_FS_END,
    };
};

struct MoveToTable : jsb::Table<MoveTo, "js_cocos2dx_MoveTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, const Vec2&)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, MoveTo*(float, const Vec3&), MoveTo*(float, const Vec2&)),
        JS_FS_END,
    };
};

struct JumpByTable : jsb::CreateTable<JumpBy, "js_cocos2dx_JumpBy"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct JumpToTable : jsb::CreateTable<JumpTo, "js_cocos2dx_JumpTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// The curve's create and initWithDuration are hand-written.
struct BezierByTable : jsb::Table<BezierBy, "js_cocos2dx_BezierBy"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
};

struct BezierToTable : jsb::Table<BezierTo, "js_cocos2dx_BezierTo"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
};

struct RotateByTable : jsb::Table<RotateBy, "js_cocos2dx_RotateBy"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, float, float), bool(float, float), bool(float, const Vec3&)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, RotateBy*(float, float, float), RotateBy*(float, float),
                             RotateBy*(float, const Vec3&)),
        JS_FS_END,
    };
};

// Its initialiser has no form of two numbers.
struct RotateToTable : jsb::Table<RotateTo, "js_cocos2dx_RotateTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, float, float)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, RotateTo*(float, float), RotateTo*(float, const Vec3&),
                             RotateTo*(float, float, float)),
        JS_FS_END,
    };
};

struct ScaleToTable : jsb::Table<ScaleTo, "js_cocos2dx_ScaleTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(initWithDuration, bool(float, float), bool(float, float, float), bool(float, float, float, float)),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ScaleTo*(float, float), ScaleTo*(float, float, float),
                             ScaleTo*(float, float, float, float)),
        JS_FS_END,
    };
};

// Initialised through ScaleTo's initWithDuration, which its prototype inherits.
struct ScaleByTable : jsb::Table<ScaleBy, "js_cocos2dx_ScaleBy"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ScaleBy*(float, float), ScaleBy*(float, float, float),
                             ScaleBy*(float, float, float, float)),
        JS_FS_END,
    };
};

struct SkewToTable : jsb::CreateTable<SkewTo, "js_cocos2dx_SkewTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct SkewByTable : jsb::CreateTable<SkewBy, "js_cocos2dx_SkewBy"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Action, FiniteTimeAction, ActionInstant, ActionInterval, ActionEase, GridAction,
                 Grid3DAction, TiledGrid3DAction, ActionManager, MoveBy, MoveTo, JumpBy, JumpTo, BezierBy, BezierTo,
                 RotateBy, RotateTo, ScaleTo, ScaleBy, SkewTo, SkewBy)
