// The classes of the 3d_extension module: 3D particle systems.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_extension_auto.h"

using cocos2d::ParticleSystem3D;
using cocos2d::PUParticleSystem3D;
using cocos2d::Vec3;

namespace {

struct ParticleSystem3DTable : jsb::Table<ParticleSystem3D, jsb::module3dExtension::prefix<"ParticleSystem3D">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(resumeParticleSystem),
        JSB_METHOD(startParticleSystem),
        JSB_METHOD(isEnabled),
        JSB_METHOD(isKeepLocal),
        JSB_METHOD(setEnabled),
        JSB_METHOD(getParticleQuota),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(pauseParticleSystem),
        JSB_METHOD(getState),
        JSB_METHOD(getAliveParticleCount),
        JSB_METHOD(setParticleQuota),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(stopParticleSystem),
        JSB_METHOD(setKeepLocal),
        JS_FS_END};
};

// The engine turns the position it is given in place: the script's object
// is not written, the engine gets a copy.
void rotationOffset(PUParticleSystem3D* system, const Vec3& pos) {
    Vec3 copy = pos;
    system->rotationOffset(copy);
}

struct PUParticleSystem3DTable
    : jsb::Table<PUParticleSystem3D, jsb::module3dExtension::prefix<"PUParticleSystem3D">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithFilePath),
        JSB_METHOD(getParticleSystemScaleVelocity),
        JSB_METHOD(setEmittedSystemQuota),
        JSB_METHOD(getDefaultDepth),
        JSB_METHOD(getEmittedSystemQuota),
        JSB_METHOD(initWithFilePathAndMaterialPath),
        JSB_METHOD(clearAllParticles),
        JSB_METHOD(getMaterialName),
        JSB_METHOD(calulateRotationOffset),
        JSB_METHOD(getMaxVelocity),
        JSB_METHOD(forceUpdate),
        JSB_METHOD(getTimeElapsedSinceStart),
        JSB_METHOD(getEmittedEmitterQuota),
        JSB_METHOD(isMarkedForEmission),
        JSB_METHOD(getDefaultWidth),
        JSB_METHOD(setEmittedEmitterQuota),
        JSB_METHOD(setMarkedForEmission),
        JSB_METHOD(clone),
        JSB_METHOD(setDefaultWidth),
        JSB_METHOD(copyAttributesTo),
        JSB_METHOD(setMaterialName),
        JSB_METHOD(getParentParticleSystem),
        JSB_METHOD(setMaxVelocity),
        JSB_METHOD(getDefaultHeight),
        JSB_METHOD(getDerivedPosition),
        JSB_METHOD(rotationOffset, &rotationOffset),
        JSB_METHOD(getDerivedOrientation),
        JSB_METHOD(removeAllEmitter),
        JSB_METHOD(setParticleSystemScaleVelocity),
        JSB_METHOD(getDerivedScale),
        JSB_METHOD(setDefaultHeight),
        JSB_METHOD(removeAllListener),
        JSB_METHOD(setDefaultDepth),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, PUParticleSystem3D*(), PUParticleSystem3D*(const std::string&),
                             PUParticleSystem3D*(const std::string&, const std::string&)),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d_extension, ParticleSystem3D, PUParticleSystem3D)
