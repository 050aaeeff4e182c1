// The animation classes of the 3d module: 3D actions and their clips.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_auto.h"

#include <optional>

using cocos2d::Animate3D;
using cocos2d::Animation3D;

namespace jsb {
// A clip's data record has no script form: Animation3D's init always fails.
JSB_NO_CONVERSION(cocos2d::Animation3DData)
}  // namespace jsb

namespace {

// The engine's default frame rate: 30 frames a second.
Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame, std::optional<float> frameRate) {
    return Animate3D::createWithFrames(animation, startFrame, endFrame, frameRate.value_or(30.0f));
}

// One string: the file's first clip.
Animation3D* createAnimation(const std::string& fileName, std::optional<std::string> animationName) {
    return Animation3D::create(fileName, animationName.value_or(""));
}

struct Animate3DTable : jsb::Table<Animate3D, jsb::module3d::prefix<"Animate3D">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setKeyFrameUserInfo, getSpeed, setQuality, setWeight, removeFromMap, initWithFrames,
                    getOriginInterval, setSpeed),
        JSB_OVERLOADS(init, bool(Animation3D*, float, float), bool(Animation3D*)),
        JSB_METHODS(setOriginInterval, getWeight, getQuality));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Animate3D*(Animation3D*, float, float), Animate3D*(Animation3D*)),
        JSB_STATIC(getTransitionTime),
        JSB_STATIC(createWithFrames, &createWithFrames),
        JSB_STATIC(setTransitionTime));
};

struct Animation3DTable : jsb::Table<Animation3D, jsb::module3d::prefix<"Animation3D">> {
    JSB_METHOD_ROWS(JSB_METHODS(initWithFile, init, getBoneCurveByName, getDuration));
    JSB_STATIC_ROWS(JSB_STATIC(create, &createAnimation));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d, Animate3D, Animation3D)
