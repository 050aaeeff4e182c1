// cc.BaseLight and its four kinds: ambient, direction, point and spot lights.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Exposes the lights of a 3D scene, with what they share kept in one base table. Enabled state,
// intensity and light flag sit in the base, which has no create because only the concrete kinds
// can be made. The four kinds take their create from CreateTable and add only range, direction or
// cone angles.
struct BaseLightTable : jsb::Table<BaseLight, "js_cocos2dx_BaseLight"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setEnabled, getIntensity, isEnabled, getLightType, setLightFlag, setIntensity, getLightFlag));
};

struct AmbientLightTable : jsb::CreateTable<AmbientLight, "js_cocos2dx_AmbientLight"> {};

// The direction is held as the node's rotation, so rotating the light after setDirection turns it
// too.
struct DirectionLightTable : jsb::CreateTable<DirectionLight, "js_cocos2dx_DirectionLight"> {
    JSB_METHOD_ROWS(JSB_METHODS(getDirection, getDirectionInWorld, setDirection));
};

struct PointLightTable : jsb::CreateTable<PointLight, "js_cocos2dx_PointLight"> {
    JSB_METHOD_ROWS(JSB_METHODS(getRange, setRange));
};

struct SpotLightTable : jsb::CreateTable<SpotLight, "js_cocos2dx_SpotLight"> {
    // The cosines have getters only, because setting an angle refreshes its cosine.
    JSB_METHOD_ROWS(
        JSB_METHODS(getRange, setDirection, getCosInnerAngle, getOuterAngle, getInnerAngle, getDirection,
                    getCosOuterAngle, setOuterAngle, setInnerAngle, getDirectionInWorld, setRange));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, BaseLight, AmbientLight, DirectionLight, PointLight, SpotLight)
