// cc.ParticleSystem (the emitter, whose script name the quad emitter takes
// over), cc.ParticleBatchNode, cc.ParticleData and the eleven ready-made
// effects.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Members with default arguments, and the engine's defaults.
ParticleBatchNode* createParticleBatch(const std::string& file, std::optional<int> capacity) {
    // value_or replaces only a missing capacity, so a 0 given by the script is passed on as 0.
    return ParticleBatchNode::create(file, capacity.value_or(ParticleBatchNode::kDefaultCapacity));
}
// The capacity sizes the texture atlas at the start; the batch enlarges it when added emitters
// need more room.
ParticleBatchNode* createParticleBatchWithTexture(Texture2D* texture, std::optional<int> capacity) {
    return ParticleBatchNode::createWithTexture(texture, capacity.value_or(ParticleBatchNode::kDefaultCapacity));
}

// Most settings come in pairs, a base value and a variance, and a new particle gets the base plus
// or minus a random part of the variance. A life of 3 with a variance of 1 gives particles that
// live between 2 and 4 seconds.
struct ParticleSystemTable : jsb::Table<ParticleSystem, "js_cocos2dx_ParticleSystem"> {
    // The emitter mode decides which settings may be used, so setEmitterMode has to come first.
    // Gravity, speed and the radial and tangential accelerations belong to gravity mode; the start
    // and end radius and rotatePerSecond belong to radius mode. The engine asserts when a setting
    // is used in the other mode.
    JSB_METHOD_ROWS(
        JSB_METHODS(getAngle, setAngle, getAngleVar, setAngleVar, getAtlasIndex, setAtlasIndex, getBatchNode,
                    setBatchNode, getBlendFunc, setBlendFunc, getDuration, setDuration, getEmissionRate,
                    setEmissionRate, getEmitterMode, setEmitterMode, getEndColor, setEndColor, getEndColorVar,
                    setEndColorVar, getEndRadius, setEndRadius, getEndRadiusVar, setEndRadiusVar, getEndSize,
                    setEndSize, getEndSizeVar, setEndSizeVar, getEndSpin, setEndSpin, getEndSpinVar, setEndSpinVar,
                    getGravity, setGravity, getLife, setLife, getLifeVar, setLifeVar, getPosVar, setPosVar,
                    getPositionType, setPositionType, getRadialAccel, setRadialAccel, getRadialAccelVar,
                    setRadialAccelVar, getRotatePerSecond, setRotatePerSecond, getRotatePerSecondVar,
                    setRotatePerSecondVar, getRotationIsDir, setRotationIsDir, getSourcePosition, setSourcePosition,
                    getSpeed, setSpeed, getSpeedVar, setSpeedVar, getStartColor, setStartColor, getStartColorVar,
                    setStartColorVar, getStartRadius, setStartRadius, getStartRadiusVar, setStartRadiusVar,
                    getStartSize, setStartSize, getStartSizeVar, setStartSizeVar, getStartSpin, setStartSpin,
                    getStartSpinVar, setStartSpinVar, getTangentialAccel, setTangentialAccel, getTangentialAccelVar,
                    setTangentialAccelVar, getTexture, setTexture, getTotalParticles, setTotalParticles,
                    isAutoRemoveOnFinish, setAutoRemoveOnFinish, isBlendAdditive, setBlendAdditive, addParticles,
                    getParticleCount),
        // The dictionary with its directory first; null and undefined are
        // an empty dictionary.
        JSB_OVERLOADS(initWithDictionary, bool(const ValueMap&, const std::string&), bool(const ValueMap&)),
        JSB_METHODS(initWithFile, initWithTotalParticles, isActive, isFull, postStep, resetSystem, stopSystem,
                    updateParticleQuads, updateWithNoTime));

    JSB_STATIC_ROWS(JSB_STATICS(create, createWithTotalParticles));
};

// Objects that reach these through the chain but were paired with a plain
// emitter (the inherited "ctor" makes one) fail them as invalid.
struct ParticleSystemQuadTable : jsb::Table<ParticleSystemQuad, "js_cocos2dx_ParticleSystemQuad"> {
    // setDisplayFrame takes only frames without an offset, so a frame whose transparent border was
    // trimmed unevenly doesn't qualify. setTextureWithRect is the way to use part of a larger
    // texture.
    JSB_METHOD_ROWS(JSB_METHODS(setDisplayFrame, setTextureWithRect, listenRendererRecreated));

    // A file name first (numbers read as one), then a dictionary.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, ParticleSystemQuad*(const std::string&), ParticleSystemQuad*(const ValueMap&),
                             ParticleSystemQuad*()),
        JSB_STATIC(createWithTotalParticles));
};

struct ParticleBatchNodeTable : jsb::Table<ParticleBatchNode, "js_cocos2dx_ParticleBatchNode"> {
    // Emitters in a batch share its one texture and blend function. disableParticle flattens a
    // quad to nothing and leaves it in the atlas, so the indices of the other quads don't move.
    JSB_METHOD_ROWS(
        JSB_METHODS(setTexture, initWithTexture, disableParticle, getTexture, setTextureAtlas, initWithFile,
                    setBlendFunc, removeAllChildrenWithCleanup, getTextureAtlas, getBlendFunc, insertChild,
                    removeChildAtIndex));

    // Both rows name the functions above so that scripts can leave the capacity out.
    JSB_STATIC_ROWS(JSB_STATIC(create, &createParticleBatch), JSB_STATIC(createWithTexture, &createParticleBatchWithTexture));
};

struct ParticleDataTable : jsb::Table<ParticleData, "js_cocos2dx_ParticleData"> {
    // init allocates the arrays for a given number of particles, so it comes before copyParticle;
    // release frees them and has nothing to do with reference counting. copyParticle(3, 9)
    // overwrites particle 3 with particle 9, which is how the last of ten live particles fills the
    // gap left by a dead one.
    JSB_METHOD_ROWS(JSB_METHODS(release, getMaxCount, init, copyParticle));
};

// The effects: each its own init and initWithTotalParticles (but the fire,
// whose objects reach the emitter's and the node's), create and
// createWithTotalParticles.
#define JSB_PARTICLE_STATICS JSB_STATIC_ROWS(JSB_STATICS(create, createWithTotalParticles));
// For ParticleSun this declares ParticleSunTable, registered as "js_cocos2dx_ParticleSun".
// JSB_PARTICLE_STATICS is expanded where the effect is used, not here, so it must stay defined
// until the last use.
#define JSB_PARTICLE_EFFECT(Name)                                   \
    struct Name##Table : jsb::Table<Name, "js_cocos2dx_" #Name> {   \
        JSB_METHOD_ROWS(JSB_METHODS(init, initWithTotalParticles)); \
        JSB_PARTICLE_STATICS                                        \
    };

// Written out because the macro would also add the two init rows.
struct ParticleFireTable : jsb::Table<ParticleFire, "js_cocos2dx_ParticleFire"> {
    JSB_PARTICLE_STATICS
};
// The macro's text ends in a semicolon, so none follows these lines.
JSB_PARTICLE_EFFECT(ParticleExplosion)
JSB_PARTICLE_EFFECT(ParticleFireworks)
JSB_PARTICLE_EFFECT(ParticleFlower)
JSB_PARTICLE_EFFECT(ParticleGalaxy)
JSB_PARTICLE_EFFECT(ParticleMeteor)
JSB_PARTICLE_EFFECT(ParticleRain)
JSB_PARTICLE_EFFECT(ParticleSmoke)
JSB_PARTICLE_EFFECT(ParticleSnow)
JSB_PARTICLE_EFFECT(ParticleSpiral)
JSB_PARTICLE_EFFECT(ParticleSun)

#undef JSB_PARTICLE_EFFECT
#undef JSB_PARTICLE_STATICS

}  // namespace

// An effect added above needs its name here too, or no constant is made for it.
JSB_CLASS_TABLES(js_cocos2dx, ParticleSystem, ParticleSystemQuad, ParticleBatchNode, ParticleData, ParticleFire,
                 ParticleExplosion, ParticleFireworks, ParticleFlower, ParticleGalaxy, ParticleMeteor, ParticleRain,
                 ParticleSmoke, ParticleSnow, ParticleSpiral, ParticleSun)
