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
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(execute),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct CallFuncNTable : jsb::Table<CallFuncN, "js_cocos2dx_CallFuncN"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
};

struct FlipXTable : jsb::CreateTable<FlipX, "js_cocos2dx_FlipX"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFlipX),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct FlipYTable : jsb::CreateTable<FlipY, "js_cocos2dx_FlipY"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFlipY),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct PlaceTable : jsb::CreateTable<Place, "js_cocos2dx_Place"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithPosition),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// Cleanup unless the script says otherwise.
RemoveSelf* createRemoveSelf(std::optional<bool> isNeedCleanUp) {
    return RemoveSelf::create(isNeedCleanUp.value_or(true));
}

struct RemoveSelfTable : jsb::Table<RemoveSelf, "js_cocos2dx_RemoveSelf"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create, &createRemoveSelf), JS_FS_END};
};

struct ReuseGridTable : jsb::CreateTable<ReuseGrid, "js_cocos2dx_ReuseGrid"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithTimes), JS_FS_END};
};

struct StopGridTable : jsb::CreateTable<StopGrid, "js_cocos2dx_StopGrid"> {};

struct ToggleVisibilityTable : jsb::CreateTable<ToggleVisibility, "js_cocos2dx_ToggleVisibility"> {};

// --- composite and time-control actions ---

// Their create, of any number of actions, is hand-written.
struct SequenceTable : jsb::Table<Sequence, "js_cocos2dx_Sequence"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithTwoActions),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct SpawnTable : jsb::Table<Spawn, "js_cocos2dx_Spawn"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithTwoActions),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct RepeatTable : jsb::CreateTable<Repeat, "js_cocos2dx_Repeat"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JSB_CTOR(),
        JS_FS_END,
    };
};

struct RepeatForeverTable : jsb::CreateTable<RepeatForever, "js_cocos2dx_RepeatForever"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// The speed accessors are "_getSpeed" and "_setSpeed" to scripts, whose own
// classes build a speed property on them.
struct SpeedTable : jsb::CreateTable<Speed, "js_cocos2dx_Speed"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD_AS("_getSpeed", getSpeed),
        JSB_METHOD_AS("_setSpeed", setSpeed),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JS_FS_END,
    };
};

struct ReverseTimeTable : jsb::CreateTable<ReverseTime, "js_cocos2dx_ReverseTime"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithAction),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// getForcedTarget here and Animate's getAnimation have const twins in the
// engine: bound in the overloaded form, whose wrong count gives the short
// message.
struct TargetedActionTable : jsb::CreateTable<TargetedAction, "js_cocos2dx_TargetedAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(getForcedTarget, Node*()),
        JSB_METHOD(initWithTarget),
        JSB_METHOD(setForcedTarget),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// Without a rectangle, the follow action has no boundary.
bool initFollow(Follow* follow, Node* followedNode, std::optional<Rect> rect) {
    return follow->initWithTarget(followedNode, rect.value_or(Rect::ZERO));
}
Follow* createFollow(Node* followedNode, std::optional<Rect> rect) {
    return Follow::create(followedNode, rect.value_or(Rect::ZERO));
}

struct FollowTable : jsb::Table<Follow, "js_cocos2dx_Follow"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setBoundarySet),
        JSB_METHOD(initWithTarget, &initFollow),
        JSB_METHOD(isBoundarySet),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create, &createFollow), JS_FS_END};
};

struct AnimateTable : jsb::CreateTable<Animate, "js_cocos2dx_Animate"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithAnimation),
        JSB_OVERLOADS(getAnimation, Animation*()),
        JSB_METHOD(getCurrentFrameIndex),
        JSB_METHOD(setAnimation),
        JSB_CTOR(),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, CallFunc, CallFuncN, FlipX, FlipY, Place, RemoveSelf, ReuseGrid, StopGrid,
                 ToggleVisibility, Sequence, Spawn, Repeat, RepeatForever, Speed, ReverseTime, TargetedAction, Follow,
                 Animate)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, jsb::CtorCreateTable, Hide, Show, DelayTime)
