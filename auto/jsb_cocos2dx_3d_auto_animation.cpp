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
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setKeyFrameUserInfo),
        JSB_METHOD(getSpeed),
        JSB_METHOD(setQuality),
        JSB_METHOD(setWeight),
        JSB_METHOD(removeFromMap),
        JSB_METHOD(initWithFrames),
        JSB_METHOD(getOriginInterval),
        JSB_METHOD(setSpeed),
        JSB_OVERLOADS(init, bool(Animation3D*, float, float), bool(Animation3D*)),
        JSB_METHOD(setOriginInterval),
        JSB_METHOD(getWeight),
        JSB_METHOD(getQuality),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, Animate3D*(Animation3D*, float, float), Animate3D*(Animation3D*)),
        JSB_STATIC(getTransitionTime),
        JSB_STATIC(createWithFrames, &createWithFrames),
        JSB_STATIC(setTransitionTime),
        JS_FS_END};
};

struct Animation3DTable : jsb::Table<Animation3D, jsb::module3d::prefix<"Animation3D">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFile),
        JSB_METHOD(init),
        JSB_METHOD(getBoneCurveByName),
        JSB_METHOD(getDuration),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create, &createAnimation),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d, Animate3D, Animation3D)
