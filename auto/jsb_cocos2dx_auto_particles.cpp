// cc.ParticleSystem (the emitter, whose script name the quad emitter takes
// over), cc.ParticleBatchNode, cc.ParticleData and the eleven ready-made
// effects.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Members with default arguments, and the engine's defaults.
ParticleBatchNode* createBatch(const std::string& file, std::optional<int> capacity) {
    return ParticleBatchNode::create(file, capacity.value_or(ParticleBatchNode::kDefaultCapacity));
}
ParticleBatchNode* createBatchWithTexture(Texture2D* texture, std::optional<int> capacity) {
    return ParticleBatchNode::createWithTexture(texture, capacity.value_or(ParticleBatchNode::kDefaultCapacity));
}

struct ParticleSystemTable : jsb::Table<ParticleSystem, "js_cocos2dx_ParticleSystem"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAngle), JSB_METHOD(setAngle),
        JSB_METHOD(getAngleVar), JSB_METHOD(setAngleVar),
        JSB_METHOD(getAtlasIndex), JSB_METHOD(setAtlasIndex),
        JSB_METHOD(getBatchNode), JSB_METHOD(setBatchNode),
        JSB_METHOD(getBlendFunc), JSB_METHOD(setBlendFunc),
        JSB_METHOD(getDuration), JSB_METHOD(setDuration),
        JSB_METHOD(getEmissionRate), JSB_METHOD(setEmissionRate),
        JSB_METHOD(getEmitterMode), JSB_METHOD(setEmitterMode),
        JSB_METHOD(getEndColor), JSB_METHOD(setEndColor),
        JSB_METHOD(getEndColorVar), JSB_METHOD(setEndColorVar),
        JSB_METHOD(getEndRadius), JSB_METHOD(setEndRadius),
        JSB_METHOD(getEndRadiusVar), JSB_METHOD(setEndRadiusVar),
        JSB_METHOD(getEndSize), JSB_METHOD(setEndSize),
        JSB_METHOD(getEndSizeVar), JSB_METHOD(setEndSizeVar),
        JSB_METHOD(getEndSpin), JSB_METHOD(setEndSpin),
        JSB_METHOD(getEndSpinVar), JSB_METHOD(setEndSpinVar),
        JSB_METHOD(getGravity), JSB_METHOD(setGravity),
        JSB_METHOD(getLife), JSB_METHOD(setLife),
        JSB_METHOD(getLifeVar), JSB_METHOD(setLifeVar),
        JSB_METHOD(getPosVar), JSB_METHOD(setPosVar),
        JSB_METHOD(getPositionType), JSB_METHOD(setPositionType),
        JSB_METHOD(getRadialAccel), JSB_METHOD(setRadialAccel),
        JSB_METHOD(getRadialAccelVar), JSB_METHOD(setRadialAccelVar),
        JSB_METHOD(getRotatePerSecond), JSB_METHOD(setRotatePerSecond),
        JSB_METHOD(getRotatePerSecondVar), JSB_METHOD(setRotatePerSecondVar),
        JSB_METHOD(getRotationIsDir), JSB_METHOD(setRotationIsDir),
        JSB_METHOD(getSourcePosition), JSB_METHOD(setSourcePosition),
        JSB_METHOD(getSpeed), JSB_METHOD(setSpeed),
        JSB_METHOD(getSpeedVar), JSB_METHOD(setSpeedVar),
        JSB_METHOD(getStartColor), JSB_METHOD(setStartColor),
        JSB_METHOD(getStartColorVar), JSB_METHOD(setStartColorVar),
        JSB_METHOD(getStartRadius), JSB_METHOD(setStartRadius),
        JSB_METHOD(getStartRadiusVar), JSB_METHOD(setStartRadiusVar),
        JSB_METHOD(getStartSize), JSB_METHOD(setStartSize),
        JSB_METHOD(getStartSizeVar), JSB_METHOD(setStartSizeVar),
        JSB_METHOD(getStartSpin), JSB_METHOD(setStartSpin),
        JSB_METHOD(getStartSpinVar), JSB_METHOD(setStartSpinVar),
        JSB_METHOD(getTangentialAccel), JSB_METHOD(setTangentialAccel),
        JSB_METHOD(getTangentialAccelVar), JSB_METHOD(setTangentialAccelVar),
        JSB_METHOD(getTexture), JSB_METHOD(setTexture),
        JSB_METHOD(getTotalParticles), JSB_METHOD(setTotalParticles),
        JSB_METHOD(isAutoRemoveOnFinish), JSB_METHOD(setAutoRemoveOnFinish),
        JSB_METHOD(isBlendAdditive), JSB_METHOD(setBlendAdditive),
        JSB_METHOD(addParticles),
        JSB_METHOD(getParticleCount),
        // The dictionary with its directory first; null and undefined are
        // an empty dictionary.
        JSB_OVERLOADS(initWithDictionary, bool(const ValueMap&, const std::string&), bool(const ValueMap&)),
        JSB_METHOD(initWithFile),
        JSB_METHOD(initWithTotalParticles),
        JSB_METHOD(isActive),
        JSB_METHOD(isFull),
        JSB_METHOD(postStep),
        JSB_METHOD(resetSystem),
        JSB_METHOD(stopSystem),
        JSB_METHOD(updateParticleQuads),
        JSB_METHOD(updateWithNoTime),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createWithTotalParticles),
        JS_FS_END,
    };
};

// Objects that reach these through the chain but were paired with a plain
// emitter (the inherited "ctor" makes one) fail them as invalid.
struct ParticleSystemQuadTable : jsb::Table<ParticleSystemQuad, "js_cocos2dx_ParticleSystemQuad"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setDisplayFrame),
        JSB_METHOD(setTextureWithRect),
        JSB_METHOD(listenRendererRecreated),
        JS_FS_END,
    };

    // A file name first (numbers read as one), then a dictionary.
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, ParticleSystemQuad*(const std::string&), ParticleSystemQuad*(const ValueMap&),
                             ParticleSystemQuad*()),
        JSB_STATIC(createWithTotalParticles),
        JS_FS_END,
    };
};

struct ParticleBatchNodeTable : jsb::Table<ParticleBatchNode, "js_cocos2dx_ParticleBatchNode"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setTexture),
        JSB_METHOD(initWithTexture),
        JSB_METHOD(disableParticle),
        JSB_METHOD(getTexture),
        JSB_METHOD(setTextureAtlas),
        JSB_METHOD(initWithFile),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(removeAllChildrenWithCleanup),
        JSB_METHOD(getTextureAtlas),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(insertChild),
        JSB_METHOD(removeChildAtIndex),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create, &createBatch),
        JSB_STATIC(createWithTexture, &createBatchWithTexture),
        JS_FS_END,
    };
};

struct ParticleDataTable : jsb::Table<ParticleData, "js_cocos2dx_ParticleData"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(release),
        JSB_METHOD(getMaxCount),
        JSB_METHOD(init),
        JSB_METHOD(copyParticle),
        JS_FS_END,
    };
};

// The effects: each its own init and initWithTotalParticles (but the fire,
// whose objects reach the emitter's and the node's), create and
// createWithTotalParticles.
#define JSB_PARTICLE_STATICS                    \
    static constexpr JSFunctionSpec statics[] = { \
        JSB_STATIC(create),                     \
        JSB_STATIC(createWithTotalParticles),   \
        JS_FS_END,                              \
    };
#define JSB_PARTICLE_EFFECT(Name)                                       \
    struct Name##Table : jsb::Table<Name, "js_cocos2dx_" #Name> {       \
        static constexpr JSFunctionSpec methods[] = {                   \
            JSB_METHOD(init),                                           \
            JSB_METHOD(initWithTotalParticles),                         \
            JS_FS_END,                                                  \
        };                                                              \
        JSB_PARTICLE_STATICS                                            \
    };

struct ParticleFireTable : jsb::Table<ParticleFire, "js_cocos2dx_ParticleFire"> {
    JSB_PARTICLE_STATICS
};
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

JSB_CLASS_TABLES(js_cocos2dx, ParticleSystem, ParticleSystemQuad, ParticleBatchNode, ParticleData, ParticleFire,
                 ParticleExplosion, ParticleFireworks, ParticleFlower, ParticleGalaxy, ParticleMeteor, ParticleRain,
                 ParticleSmoke, ParticleSnow, ParticleSpiral, ParticleSun)
