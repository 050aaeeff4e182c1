// The camera, orbit, tween and float actions, and the spline actions.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- camera, tween and float ---

struct ActionCameraTable : jsb::Table<ActionCamera, "js_cocos2dx_ActionCamera"> {
    JSB_METHOD_ROWS(
        // Three numbers before a vector.
        JSB_OVERLOADS(setEye, void(float, float, float), void(const Vec3&)),
        JSB_METHODS(getEye, setUp, getCenter, setCenter, getUp),
        JSB_CTOR());
};

struct OrbitCameraTable : jsb::CreateTable<OrbitCamera, "js_cocos2dx_OrbitCamera"> {
    JSB_METHOD_ROWS(
        // Scripts have no form for its three output places: it always fails.
        JSB_METHODS(sphericalRadius, initWithDuration),
        JSB_CTOR());
};

struct ActionTweenTable : jsb::CreateTable<ActionTween, "js_cocos2dx_ActionTween"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration));
};

// Its callback calls the script function with the `this` of the call that
// gave it: the class object for create, the action for initWithDuration.
struct ActionFloatTable : jsb::CreateTable<ActionFloat, "js_cocos2dx_ActionFloat"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
};

// --- splines ---
//
// Their create and initWithDuration are hand-written (action_natives.cpp).
// No class is published for the point array: getPoints gives null.

struct CardinalSplineToTable : jsb::Table<CardinalSplineTo, "js_cocos2dx_CardinalSplineTo"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(getPoints),
        JSB_METHOD(updatePosition));  // virtual: a By object runs its own
};

struct CardinalSplineByTable : jsb::Table<CardinalSplineBy, "js_cocos2dx_CardinalSplineBy"> {};
struct CatmullRomToTable : jsb::Table<CatmullRomTo, "js_cocos2dx_CatmullRomTo"> {};
struct CatmullRomByTable : jsb::Table<CatmullRomBy, "js_cocos2dx_CatmullRomBy"> {};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, ActionCamera, OrbitCamera, ActionTween, ActionFloat, CardinalSplineTo, CardinalSplineBy,
                 CatmullRomTo, CatmullRomBy)
