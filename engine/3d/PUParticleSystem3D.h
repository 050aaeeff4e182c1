#pragma once

#include <string>

#include "3d/ParticleSystem3D.h"
#include "base/Vector.h"
#include "math/Quaternion.h"
#include "renderer/Material.h"

namespace cocos2d {

// A 3D particle system read from a particle file (JSON of the project's own,
// docs/file-formats.md): its emitter, the particles' default size, its quota
// and the name of the material whose texture draws its particles, found
// among the materials of a material file (Material.h) given with it.
//
// Systems nest: a PUParticleSystem3D added to another is its child system,
// and starting, stopping, pausing, resuming, the blend function and the
// alive count of a system take in its child systems, all the way down.
// The emitted-system and emitted-emitter quotas and the mark for emission
// are kept for scripts; no system here emits systems or emitters.
class PUParticleSystem3D : public ParticleSystem3D {
public:
    // An empty system: it emits nothing.
    static PUParticleSystem3D* create();
    // Null (logged) when the file does not load.
    static PUParticleSystem3D* create(const std::string& filePath);
    static PUParticleSystem3D* create(const std::string& filePath, const std::string& materialPath);

    // Reads the particle file; false, logged and nothing changed, when it is
    // missing or malformed. Its material is looked for among the materials
    // the system has.
    bool initWithFilePath(const std::string& filePath);
    // Reads the material file's materials, then the particle file; false,
    // logged and nothing changed, when either does not load.
    bool initWithFilePathAndMaterialPath(const std::string& filePath, const std::string& materialPath);

    void startParticleSystem() override;
    void stopParticleSystem() override;
    void pauseParticleSystem() override;
    void resumeParticleSystem() override;
    // This system's living particles and its child systems'.
    int getAliveParticleCount() const override;
    // Set on its child systems too.
    void setBlendFunc(const BlendFunc& blendFunc) override;

    // A new system with this one's attributes and copies of its child
    // systems, stopped and without particles; autoreleased.
    virtual PUParticleSystem3D* clone();
    // Gives `system` this one's attributes (null: nothing): quota,
    // keep-local, enabled, blend function, emitter, sizes, velocities,
    // materials and material name, quotas and the mark for emission.
    virtual void copyAttributesTo(PUParticleSystem3D* system);
    // The system this one is a child of; null when its parent is none.
    PUParticleSystem3D* getParentParticleSystem() const;

    // Seconds run since the system was started from stopped, counted only
    // while it runs.
    float getTimeElapsedSinceStart() const { return _timeElapsedSinceStart; }
    // One step of `delta` seconds now, as a frame would take.
    void forceUpdate(float delta);
    void clearAllParticles();
    // The emitter goes: no particle is emitted again.
    void removeAllEmitter();
    // The system holds no listeners: nothing to remove.
    void removeAllListener() {}

    const std::string& getMaterialName() const { return _materialName; }
    // Draws with the texture of the system's material of that name; white
    // when it has none of it.
    void setMaterialName(const std::string& name);

    float getDefaultWidth() const { return _defaultWidth; }
    void setDefaultWidth(float width) { _defaultWidth = width; }
    float getDefaultHeight() const { return _defaultHeight; }
    void setDefaultHeight(float height) { _defaultHeight = height; }
    float getDefaultDepth() const { return _defaultDepth; }
    void setDefaultDepth(float depth) { _defaultDepth = depth; }
    float getParticleSystemScaleVelocity() const { return _scaleVelocity; }
    void setParticleSystemScaleVelocity(float scale) { _scaleVelocity = scale; }
    // Particles move no faster (below 0: they stand).
    float getMaxVelocity() const { return _maxVelocity; }
    void setMaxVelocity(float velocity) { _maxVelocity = velocity; }

    unsigned int getEmittedSystemQuota() const { return _emittedSystemQuota; }
    void setEmittedSystemQuota(unsigned int quota) { _emittedSystemQuota = quota; }
    unsigned int getEmittedEmitterQuota() const { return _emittedEmitterQuota; }
    void setEmittedEmitterQuota(unsigned int quota) { _emittedEmitterQuota = quota; }
    bool isMarkedForEmission() const { return _markedForEmission; }
    void setMarkedForEmission(bool marked) { _markedForEmission = marked; }

    // The system's place, turn and scale in the world.
    Vec3 getDerivedPosition() const;
    Quaternion getDerivedOrientation() const;
    Vec3 getDerivedScale() const;
    // Measures the turn of the derived orientation since the last time.
    void calulateRotationOffset();
    // Turns `pos` about the derived position by the last measured turn.
    void rotationOffset(Vec3& pos) const;

protected:
    void step(float dt) override;

private:
    // Applies `f` to this system and every system below it, without
    // recursion (a chain of systems may be deep).
    template <class F>
    void forEachSystem(F f);
    template <class F>
    void forEachSystem(F f) const;

    float _timeElapsedSinceStart = 0;
    std::string _materialName;
    Vector<Material*> _materials;
    unsigned int _emittedSystemQuota = 0;
    unsigned int _emittedEmitterQuota = 0;
    bool _markedForEmission = false;
    Quaternion _latestOrientation;
    Quaternion _rotationOffset;
};

} // namespace cocos2d
