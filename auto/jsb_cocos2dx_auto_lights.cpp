// cc.BaseLight and its four kinds: ambient, direction, point and spot lights.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

struct BaseLightTable : jsb::Table<BaseLight, "js_cocos2dx_BaseLight"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setEnabled),
        JSB_METHOD(getIntensity),
        JSB_METHOD(isEnabled),
        JSB_METHOD(getLightType),
        JSB_METHOD(setLightFlag),
        JSB_METHOD(setIntensity),
        JSB_METHOD(getLightFlag),
        JS_FS_END,
    };
};

struct AmbientLightTable : jsb::CreateTable<AmbientLight, "js_cocos2dx_AmbientLight"> {};

struct DirectionLightTable : jsb::CreateTable<DirectionLight, "js_cocos2dx_DirectionLight"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getDirection),
        JSB_METHOD(getDirectionInWorld),
        JSB_METHOD(setDirection),
        JS_FS_END,
    };
};

struct PointLightTable : jsb::CreateTable<PointLight, "js_cocos2dx_PointLight"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getRange),
        JSB_METHOD(setRange),
        JS_FS_END,
    };
};

struct SpotLightTable : jsb::CreateTable<SpotLight, "js_cocos2dx_SpotLight"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getRange),
        JSB_METHOD(setDirection),
        JSB_METHOD(getCosInnerAngle),
        JSB_METHOD(getOuterAngle),
        JSB_METHOD(getInnerAngle),
        JSB_METHOD(getDirection),
        JSB_METHOD(getCosOuterAngle),
        JSB_METHOD(setOuterAngle),
        JSB_METHOD(setInnerAngle),
        JSB_METHOD(getDirectionInWorld),
        JSB_METHOD(setRange),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, BaseLight, AmbientLight, DirectionLight, PointLight, SpotLight)
