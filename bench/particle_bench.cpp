// Stepping emitters: 10 emitters of 1 000 live particles for 600 frames,
// against a plain loop doing the same arithmetic over arrays of the same
// records; and the memory an emitter takes per live particle against the
// size of its record.
#include <malloc.h>

#include <cmath>
#include <vector>

#include "2d/ParticleSystemQuad.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"

namespace particle_bench {

using namespace cocos2d;

namespace {

constexpr int kEmitters = 10;
constexpr int kParticles = 1000;
constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60;

void configure(ParticleSystem* e) {
    e->setLife(1e6f);  // none ends during the run
    e->setSpeed(40);
    e->setSpeedVar(10);
    e->setAngleVar(180);
    e->setGravity(Vec2(0, -10));
    e->setRadialAccel(-5);
    e->setTangentialAccel(7);
    e->setStartSize(8);
    e->setEndSize(2);
    e->setStartSpin(0);
    e->setEndSpin(90);
    e->setStartColor(Color4F(1, 0.5f, 0, 1));
    e->setEndColor(Color4F(0, 0, 1, 0));
    e->addParticles(kParticles);
}

// The same step over plain records.
void stepPlain(std::vector<Particle>& records, float dt, Vec2 gravity) {
    for (Particle& p : records) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) continue;
        float rx = 0, ry = 0;
        float lengthSq = p.pos.x * p.pos.x + p.pos.y * p.pos.y;
        if (lengthSq > 0.0f) {
            float inv = 1.0f / std::sqrt(lengthSq);
            rx = p.pos.x * inv;
            ry = p.pos.y * inv;
        }
        float ax = rx * p.gravity.radialAccel - ry * p.gravity.tangentialAccel + gravity.x;
        float ay = ry * p.gravity.radialAccel + rx * p.gravity.tangentialAccel + gravity.y;
        p.gravity.dirX += ax * dt;
        p.gravity.dirY += ay * dt;
        p.pos.x += p.gravity.dirX * dt;
        p.pos.y += p.gravity.dirY * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
}

double bytesInUse() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int frames = bench::count(kFrames, 2);
    std::vector<ParticleSystemQuad*> emitters;
    std::vector<std::vector<Particle>> plain;
    for (int i = 0; i < kEmitters; ++i) {
        ParticleSystemQuad* e = ParticleSystemQuad::createWithTotalParticles(kParticles);
        e->retain();
        configure(e);
        emitters.push_back(e);
        // The baseline starts from the same records.
        plain.emplace_back(e->getParticles(), e->getParticles() + kParticles);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();

    // Each round steps copies that start where the last round started, so
    // that every round does the same work.
    std::vector<std::vector<Particle>> start = plain;
    double baseline = bench::nsPerOp(
        frames,
        [&](long frames) {
            for (long f = 0; f < frames; ++f)
                for (auto& records : plain) stepPlain(records, kDt, Vec2(0, -10));
        },
        5, [&] { plain = start; });
    double emitting = bench::nsPerOp(
        frames,
        [&](long frames) {
            for (long f = 0; f < frames; ++f)
                for (ParticleSystemQuad* e : emitters) e->update(kDt);
        },
        5);
    for (ParticleSystemQuad* e : emitters)
        if (e->getParticleCount() != static_cast<unsigned int>(kParticles)) return 1;
    bench::row("plain loop over the records, per frame of 10 x 1000", baseline / 1000, "us");
    bench::report("10 emitters of 1000 particles, per frame", emitting / 1000, "us", baseline / 1000, 1.5);

    // Memory: one emitter of the largest count, full.
    constexpr int kLarge = ParticleData::kMaxCount;
    double before = bytesInUse();
    ParticleSystemQuad* large = ParticleSystemQuad::createWithTotalParticles(kLarge);
    large->retain();
    large->setLife(1e6f);
    large->addParticles(kLarge);
    double perParticle = (bytesInUse() - before) / large->getParticleCount();
    bench::row("record size", sizeof(Particle), "bytes");
    bench::report("emitter memory per live particle", perParticle, "bytes", sizeof(Particle), 1.5);
    large->release();
    for (ParticleSystemQuad* e : emitters) e->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

}  // namespace particle_bench
