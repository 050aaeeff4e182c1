// The roots of the actions, the action manager and the movement actions.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- the roots ---

struct ActionTable : jsb::Table<Action, "js_cocos2dx_Action"> {
    // The row for update reuses the constant from the header instead of binding the member afresh.
    // The host compares function pointers, so a second native for the same member could make an
    // action that is not overridden look as if it were.
    JSB_METHOD_ROWS(
        JSB_METHODS(startWithTarget, setOriginalTarget, clone, getOriginalTarget, stop),
        // The native script subclasses override; script events look for it.
        JSB_NATIVE("update", js_cocos2dx_Action_update, 1),
        JSB_METHODS(getTarget, getFlags, step, setTag, setFlags, getTag, setTarget, isDone, reverse));
};

struct FiniteTimeActionTable : jsb::Table<FiniteTimeAction, "js_cocos2dx_FiniteTimeAction"> {
    JSB_METHOD_ROWS(JSB_METHODS(setDuration, getDuration));
};

// No rows of its own, but the struct must exist, because the list at the end of the file names the
// class.
struct ActionInstantTable : jsb::Table<ActionInstant, "js_cocos2dx_ActionInstant"> {};

struct ActionIntervalTable : jsb::Table<ActionInterval, "js_cocos2dx_ActionInterval"> {
    // Scripts find a method by name alone. A subclass with its own initWithDuration row, such as
    // MoveBy, therefore hides this one, whatever number of arguments is given.
    JSB_METHOD_ROWS(JSB_METHODS(getAmplitudeRate, initWithDuration, setAmplitudeRate, getElapsed));
};

struct ActionEaseTable : jsb::Table<ActionEase, "js_cocos2dx_ActionEase"> {
    JSB_METHOD_ROWS(JSB_METHODS(initWithAction, getInnerAction));
};

struct GridActionTable : jsb::Table<GridAction, "js_cocos2dx_GridAction"> {
    JSB_METHOD_ROWS(JSB_METHODS(getGrid, initWithDuration));
};

struct Grid3DActionTable : jsb::Table<Grid3DAction, "js_cocos2dx_Grid3DAction"> {
    JSB_METHOD_ROWS(JSB_METHOD(getGridRect));
};

struct TiledGrid3DActionTable : jsb::Table<TiledGrid3DAction, "js_cocos2dx_TiledGrid3DAction"> {};

struct ActionManagerTable : jsb::Table<ActionManager, "js_cocos2dx_ActionManager"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getActionByTag, removeActionByTag, removeActionsByFlags, removeAllActions, addAction,
                    resumeTarget, update, pauseTarget, getNumberOfRunningActionsInTarget, removeAllActionsFromTarget,
                    resumeTargets, removeAction, removeAllActionsByTag, pauseAllRunningActions),
        JSB_CTOR());
};

// --- movement ---
//
// Overloads are tried in this order within a count: a vector before a point,
// so that a point without "z" takes the plane's form; two numbers before a
// vector.

struct MoveByTable : jsb::Table<MoveBy, "js_cocos2dx_MoveBy"> {
    // With {x: 10, y: 20} the Vec3 reading fails for want of z and the Vec2 form is taken; {x: 10,
    // y: 20, z: 5} stops at the first form. In the reverse order, the plane's form could accept
    // the second object and lose its z.
    JSB_METHOD_ROWS(JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, const Vec2&)), JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, MoveBy*(float, const Vec3&), MoveBy*(float, const Vec2&)));
};

struct MoveToTable : jsb::Table<MoveTo, "js_cocos2dx_MoveTo"> {
    JSB_METHOD_ROWS(JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, const Vec2&)), JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATIC_OVERLOADS(create, MoveTo*(float, const Vec3&), MoveTo*(float, const Vec2&)));
};

// CreateTable supplies the row for the engine's single create, so only the remaining rows are
// written here. MoveBy and MoveTo have two creates and must list their signatures.
struct JumpByTable : jsb::CreateTable<JumpBy, "js_cocos2dx_JumpBy"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
};

struct JumpToTable : jsb::CreateTable<JumpTo, "js_cocos2dx_JumpTo"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
};

// The curve's create and initWithDuration are hand-written.
struct BezierByTable : jsb::Table<BezierBy, "js_cocos2dx_BezierBy"> {
    // The base is Table rather than CreateTable, so no create row is generated beside the
    // hand-written one.
    JSB_METHOD_ROWS(JSB_CTOR());
};

struct BezierToTable : jsb::Table<BezierTo, "js_cocos2dx_BezierTo"> {
    JSB_METHOD_ROWS(JSB_CTOR());
};

struct RotateByTable : jsb::Table<RotateBy, "js_cocos2dx_RotateBy"> {
    // Three arguments can only mean the three numbers. With two, the vector form is reached only
    // when the second argument is refused as a number, so RotateBy.create(2, 90) takes the plain
    // angle.
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(initWithDuration, bool(float, float, float), bool(float, float), bool(float, const Vec3&)),
        JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, RotateBy*(float, float, float), RotateBy*(float, float),
                             RotateBy*(float, const Vec3&)));
};

// Its initialiser has no form of two numbers.
struct RotateToTable : jsb::Table<RotateTo, "js_cocos2dx_RotateTo"> {
    // A script that initialises the action itself must give the angle as a vector or as two
    // numbers, although RotateTo.create(2, 90) works.
    JSB_METHOD_ROWS(JSB_OVERLOADS(initWithDuration, bool(float, const Vec3&), bool(float, float, float)), JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, RotateTo*(float, float), RotateTo*(float, const Vec3&),
                             RotateTo*(float, float, float)));
};

struct ScaleToTable : jsb::Table<ScaleTo, "js_cocos2dx_ScaleTo"> {
    // The first number is the duration and the count decides the rest: (1, 2) scales evenly by 2,
    // (1, 2, 3) sets x and y, and (1, 2, 3, 4) sets x, y and z.
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(initWithDuration, bool(float, float), bool(float, float, float), bool(float, float, float, float)),
        JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ScaleTo*(float, float), ScaleTo*(float, float, float),
                             ScaleTo*(float, float, float, float)));
};

// Initialised through ScaleTo's initWithDuration, which its prototype inherits.
struct ScaleByTable : jsb::Table<ScaleBy, "js_cocos2dx_ScaleBy"> {
    // The create forms match those of ScaleTo but still need rows here: the return type selects
    // ScaleBy's own functions, which make a relative scale instead of an absolute one.
    JSB_METHOD_ROWS(JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ScaleBy*(float, float), ScaleBy*(float, float, float),
                             ScaleBy*(float, float, float, float)));
};

struct SkewToTable : jsb::CreateTable<SkewTo, "js_cocos2dx_SkewTo"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
};

struct SkewByTable : jsb::CreateTable<SkewBy, "js_cocos2dx_SkewBy"> {
    // Unlike ScaleBy, this class publishes its own initWithDuration, which hides the one a script
    // would otherwise inherit from SkewTo.
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
};

}  // namespace

// A struct above that is missing from this list is not published. A new class needs its struct,
// its name here and its entry in core_classes.inc.
JSB_CLASS_TABLES(js_cocos2dx, Action, FiniteTimeAction, ActionInstant, ActionInterval, ActionEase, GridAction,
                 Grid3DAction, TiledGrid3DAction, ActionManager, MoveBy, MoveTo, JumpBy, JumpTo, BezierBy, BezierTo,
                 RotateBy, RotateTo, ScaleTo, ScaleBy, SkewTo, SkewBy)
