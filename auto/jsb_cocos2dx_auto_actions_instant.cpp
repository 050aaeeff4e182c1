// The instant and callback actions, and the actions that combine, repeat,
// retime or retarget others: the delay, the follow action and the frame
// animation.
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- instant and callback actions ---

// The engine class CallFunc is cc._CallFunc, and CallFuncN is cc.CallFunc;
// the natives keep the engine names. CallFunc's create and initWithFunction
// are hand-written.
struct CallFuncTable : jsb::Table<CallFunc, "js_cocos2dx_CallFunc"> {
    JSB_METHOD_ROWS(JSB_METHOD(execute), JSB_CTOR());
};

struct CallFuncNTable : jsb::Table<CallFuncN, "js_cocos2dx_CallFuncN"> {
    JSB_METHOD_ROWS(JSB_CTOR());
};

struct FlipXTable : jsb::CreateTable<FlipX, "js_cocos2dx_FlipX"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithFlipX), JSB_CTOR());
};

struct FlipYTable : jsb::CreateTable<FlipY, "js_cocos2dx_FlipY"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithFlipY), JSB_CTOR());
};

struct PlaceTable : jsb::CreateTable<Place, "js_cocos2dx_Place"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithPosition), JSB_CTOR());
};

// Cleanup unless the script says otherwise.
RemoveSelf* createRemoveSelf(std::optional<bool> isNeedCleanUp) {
    return RemoveSelf::create(isNeedCleanUp.value_or(true));
}

struct RemoveSelfTable : jsb::Table<RemoveSelf, "js_cocos2dx_RemoveSelf"> {
    JSB_METHOD_ROWS(JSB_METHOD(init));
    JSB_STATIC_ROWS(JSB_STATIC(create, &createRemoveSelf));
};

struct ReuseGridTable : jsb::CreateTable<ReuseGrid, "js_cocos2dx_ReuseGrid"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithTimes));
};

struct StopGridTable : jsb::CreateTable<StopGrid, "js_cocos2dx_StopGrid"> {};

struct ToggleVisibilityTable : jsb::CreateTable<ToggleVisibility, "js_cocos2dx_ToggleVisibility"> {};

// --- composite and time-control actions ---

// Their create, of any number of actions, is hand-written.
struct SequenceTable : jsb::Table<Sequence, "js_cocos2dx_Sequence"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithTwoActions), JSB_CTOR());
};

struct SpawnTable : jsb::Table<Spawn, "js_cocos2dx_Spawn"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithTwoActions), JSB_CTOR());
};

struct RepeatTable : jsb::CreateTable<Repeat, "js_cocos2dx_Repeat"> {
    JSB_METHOD_ROWS(JSB_METHODS(setInnerAction, initWithAction, getInnerAction), JSB_CTOR());
};

struct RepeatForeverTable : jsb::CreateTable<RepeatForever, "js_cocos2dx_RepeatForever"> {
    JSB_METHOD_ROWS(JSB_METHODS(setInnerAction, initWithAction, getInnerAction), JSB_CTOR());
};

// The speed accessors are "_getSpeed" and "_setSpeed" to scripts, whose own
// classes build a speed property on them.
struct SpeedTable : jsb::CreateTable<Speed, "js_cocos2dx_Speed"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(setInnerAction),
        JSB_METHOD_AS("_getSpeed", getSpeed),
        JSB_METHOD_AS("_setSpeed", setSpeed),
        JSB_METHODS(initWithAction, getInnerAction));
};

struct ReverseTimeTable : jsb::CreateTable<ReverseTime, "js_cocos2dx_ReverseTime"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithAction), JSB_CTOR());
};

// getForcedTarget here and Animate's getAnimation have const twins in the
// engine: bound in the overloaded form, whose wrong count gives the short
// message.
struct TargetedActionTable : jsb::CreateTable<TargetedAction, "js_cocos2dx_TargetedAction"> {
    JSB_METHOD_ROWS(JSB_OVERLOADS(getForcedTarget, Node*()), JSB_METHODS(initWithTarget, setForcedTarget), JSB_CTOR());
};

// Without a rectangle, the follow action has no boundary.
bool initFollow(Follow* follow, Node* followedNode, std::optional<Rect> rect) {
    return follow->initWithTarget(followedNode, rect.value_or(Rect::ZERO));
}
Follow* createFollow(Node* followedNode, std::optional<Rect> rect) {
    return Follow::create(followedNode, rect.value_or(Rect::ZERO));
}

struct FollowTable : jsb::Table<Follow, "js_cocos2dx_Follow"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(setBoundarySet),
        JSB_METHOD(initWithTarget, &initFollow),
        JSB_METHOD(isBoundarySet),
        JSB_CTOR());
    JSB_STATIC_ROWS(JSB_STATIC(create, &createFollow));
};

struct AnimateTable : jsb::CreateTable<Animate, "js_cocos2dx_Animate"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithAnimation),
        JSB_OVERLOADS(getAnimation, Animation*()),
        JSB_METHODS(getCurrentFrameIndex, setAnimation),
        JSB_CTOR());
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, CallFunc, CallFuncN, FlipX, FlipY, Place, RemoveSelf, ReuseGrid, StopGrid,
                 ToggleVisibility, Sequence, Spawn, Repeat, RepeatForever, Speed, ReverseTime, TargetedAction, Follow,
                 Animate)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, jsb::CtorCreateTable, Hide, Show, DelayTime)
