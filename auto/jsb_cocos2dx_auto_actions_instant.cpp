// The instant and callback actions, and the actions that combine, repeat,
// retime or retarget others: the delay, the follow action and the frame
// animation.
#include <optional>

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

struct FlipXTable : jsb::Table<FlipX, "js_cocos2dx_FlipX"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFlipX),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct FlipYTable : jsb::Table<FlipY, "js_cocos2dx_FlipY"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFlipY),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct HideTable : jsb::Table<Hide, "js_cocos2dx_Hide"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ShowTable : jsb::Table<Show, "js_cocos2dx_Show"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct PlaceTable : jsb::Table<Place, "js_cocos2dx_Place"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithPosition),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// Cleanup unless the script says otherwise.
RemoveSelf* createRemoveSelf(std::optional<bool> isNeedCleanUp) {
    return RemoveSelf::create(isNeedCleanUp.value_or(true));
}

struct RemoveSelfTable : jsb::Table<RemoveSelf, "js_cocos2dx_RemoveSelf"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(init), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create, &createRemoveSelf), JS_FS_END};
};

struct ReuseGridTable : jsb::Table<ReuseGrid, "js_cocos2dx_ReuseGrid"> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(initWithTimes), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct StopGridTable : jsb::Table<StopGrid, "js_cocos2dx_StopGrid"> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ToggleVisibilityTable : jsb::Table<ToggleVisibility, "js_cocos2dx_ToggleVisibility"> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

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

struct RepeatTable : jsb::Table<Repeat, "js_cocos2dx_Repeat"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct RepeatForeverTable : jsb::Table<RepeatForever, "js_cocos2dx_RepeatForever"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// The speed accessors are "_getSpeed" and "_setSpeed" to scripts, whose own
// classes build a speed property on them.
struct SpeedTable : jsb::Table<Speed, "js_cocos2dx_Speed"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setInnerAction),
        JSB_METHOD_AS("_getSpeed", getSpeed),
        JSB_METHOD_AS("_setSpeed", setSpeed),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getInnerAction),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct ReverseTimeTable : jsb::Table<ReverseTime, "js_cocos2dx_ReverseTime"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithAction),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// getForcedTarget here and Animate's getAnimation have const twins in the
// engine: bound in the overloaded form, whose wrong count gives the short
// message.
struct TargetedActionTable : jsb::Table<TargetedAction, "js_cocos2dx_TargetedAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(getForcedTarget, Node*()),
        JSB_METHOD(initWithTarget),
        JSB_METHOD(setForcedTarget),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct DelayTimeTable : jsb::Table<DelayTime, "js_cocos2dx_DelayTime"> {
    static constexpr JSFunctionSpec methods[] = {JSB_CTOR(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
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

struct AnimateTable : jsb::Table<Animate, "js_cocos2dx_Animate"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithAnimation),
        JSB_OVERLOADS(getAnimation, Animation*()),
        JSB_METHOD(getCurrentFrameIndex),
        JSB_METHOD(setAnimation),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_CallFunc_tables = jsb::tablesOf<CallFuncTable>();
const jsb::ClassTables js_cocos2dx_CallFuncN_tables = jsb::tablesOf<CallFuncNTable>();
const jsb::ClassTables js_cocos2dx_FlipX_tables = jsb::tablesOf<FlipXTable>();
const jsb::ClassTables js_cocos2dx_FlipY_tables = jsb::tablesOf<FlipYTable>();
const jsb::ClassTables js_cocos2dx_Hide_tables = jsb::tablesOf<HideTable>();
const jsb::ClassTables js_cocos2dx_Show_tables = jsb::tablesOf<ShowTable>();
const jsb::ClassTables js_cocos2dx_Place_tables = jsb::tablesOf<PlaceTable>();
const jsb::ClassTables js_cocos2dx_RemoveSelf_tables = jsb::tablesOf<RemoveSelfTable>();
const jsb::ClassTables js_cocos2dx_ReuseGrid_tables = jsb::tablesOf<ReuseGridTable>();
const jsb::ClassTables js_cocos2dx_StopGrid_tables = jsb::tablesOf<StopGridTable>();
const jsb::ClassTables js_cocos2dx_ToggleVisibility_tables = jsb::tablesOf<ToggleVisibilityTable>();
const jsb::ClassTables js_cocos2dx_Sequence_tables = jsb::tablesOf<SequenceTable>();
const jsb::ClassTables js_cocos2dx_Spawn_tables = jsb::tablesOf<SpawnTable>();
const jsb::ClassTables js_cocos2dx_Repeat_tables = jsb::tablesOf<RepeatTable>();
const jsb::ClassTables js_cocos2dx_RepeatForever_tables = jsb::tablesOf<RepeatForeverTable>();
const jsb::ClassTables js_cocos2dx_Speed_tables = jsb::tablesOf<SpeedTable>();
const jsb::ClassTables js_cocos2dx_ReverseTime_tables = jsb::tablesOf<ReverseTimeTable>();
const jsb::ClassTables js_cocos2dx_TargetedAction_tables = jsb::tablesOf<TargetedActionTable>();
const jsb::ClassTables js_cocos2dx_DelayTime_tables = jsb::tablesOf<DelayTimeTable>();
const jsb::ClassTables js_cocos2dx_Follow_tables = jsb::tablesOf<FollowTable>();
const jsb::ClassTables js_cocos2dx_Animate_tables = jsb::tablesOf<AnimateTable>();
