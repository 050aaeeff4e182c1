// The classes of the 3d_extension module: 3D particle systems.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_extension_auto.h"

using cocos2d::ParticleSystem3D;
using cocos2d::PUParticleSystem3D;
using cocos2d::Vec3;

namespace {

// The prefix is built by the module's own namespace, whereas the core module's tables spell theirs
// out as a literal.
struct ParticleSystem3DTable : jsb::Table<ParticleSystem3D, jsb::module3dExtension::prefix<"ParticleSystem3D">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(resumeParticleSystem, startParticleSystem, isEnabled, isKeepLocal, setEnabled, getParticleQuota,
                    getBlendFunc, pauseParticleSystem, getState, getAliveParticleCount, setParticleQuota,
                    setBlendFunc, stopParticleSystem, setKeepLocal));
};

// The engine turns the position it is given in place: the script's object
// is not written, the engine gets a copy.
void rotationOffset(PUParticleSystem3D* system, const Vec3& pos) {
    // pos is const and cannot be passed where the engine writes to its argument. The turned vector
    // is dropped with the copy on return, so a script gets no result back.
    Vec3 copy = pos;
    system->rotationOffset(copy);
}

struct PUParticleSystem3DTable
    : jsb::Table<PUParticleSystem3D, jsb::module3dExtension::prefix<"PUParticleSystem3D">> {
    // The row for rotationOffset names the free function above, whose first parameter takes the
    // object behind `this`. The other rows bind the engine's members by name.
    JSB_METHOD_ROWS(
        JSB_METHODS(initWithFilePath, getParticleSystemScaleVelocity, setEmittedSystemQuota, getDefaultDepth,
                    getEmittedSystemQuota, initWithFilePathAndMaterialPath, clearAllParticles, getMaterialName,
                    calulateRotationOffset, getMaxVelocity, forceUpdate, getTimeElapsedSinceStart,
                    getEmittedEmitterQuota, isMarkedForEmission, getDefaultWidth, setEmittedEmitterQuota,
                    setMarkedForEmission, clone, setDefaultWidth, copyAttributesTo, setMaterialName,
                    getParentParticleSystem, setMaxVelocity, getDefaultHeight, getDerivedPosition),
        JSB_METHOD(rotationOffset, &rotationOffset),
        JSB_METHODS(getDerivedOrientation, removeAllEmitter, setParticleSystemScaleVelocity, getDerivedScale,
                    setDefaultHeight, removeAllListener, setDefaultDepth));
    // The forms take no, one or two strings, so the argument count alone picks one and their order
    // does not matter.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, PUParticleSystem3D*(), PUParticleSystem3D*(const std::string&),
                             PUParticleSystem3D*(const std::string&, const std::string&)));
};

}  // namespace

// Each name listed here is paired with the struct called that name plus "Table", so a new table
// must also be added to this list.
JSB_CLASS_TABLES(js_cocos2dx_3d_extension, ParticleSystem3D, PUParticleSystem3D)
