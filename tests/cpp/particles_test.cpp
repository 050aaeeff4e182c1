// Emitters stepped by the director's frames, an emitter read from a plist
// the test writes, and the life of cc.ParticleData records across
// collections and restarts.
#include <png.h>

#include <chrono>
#include <string>
#include <thread>

#include "2d/Director.h"
#include "2d/ParticleBatchNode.h"
#include "2d/ParticleExamples.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "game_fixture.h"
#include "image_files.h"
#include "renderer/TextureAtlas.h"
#include "bridge/type_registry.h"

using namespace cocos2d;

namespace {

// Runs the engine's particle emitters and the script type cc.ParticleData in a launched host and
// checks what they leave behind. The emitter tests build a scene, let frames advance it by the
// director's measured delta time, and compare particle counts, atlas quads or parameters read from
// a plist. The record tests replace the deleter held by the type's registry record, so that each
// native deletion passes through a counter before the real deleter runs. That hook belongs to one
// runtime and has to be set again after a restart.
class ParticleFramesTest : public LaunchedHostTest {
protected:
    // Frames at about 60 a second until `seconds` of frame time have passed.
    void runFor(float seconds) {
        // Adds up the delta the director reports, not the time slept, so a slow frame counts for
        // what the emitters were really given. The sum may pass the target by up to one frame:
        // with deltas of exactly 0.016, asking for 1.0 ends after 63 frames at 1.008.
        float passed = 0;
        while (passed < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            frame();
            passed += Director::getInstance()->getDeltaTime();
        }
    }
};

// Ten particles a second is one every 0.1 s. A life of 5 s outlasts the whole run of about 1.5 s,
// so the count equals the number emitted, and the limits of 9 and 11 allow for uneven frame
// lengths.
TEST_F(ParticleFramesTest, RateTenLifeFiveHoldsAboutTenAfterASecondAndEmitsNoneOnceStopped) {
    Scene* scene = Scene::create();
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(100);
    ASSERT_NE(emitter, nullptr);
    emitter->setEmissionRate(10);
    emitter->setLife(5);
    emitter->setSpeed(20);
    emitter->setAngleVar(180);
    scene->addChild(emitter);
    Director::getInstance()->replaceScene(scene);
    // Gives the scene's first frame a delta of zero. Otherwise the time spent building the scene
    // would count as emission time and the count of 0 below would depend on the machine.
    Director::getInstance()->setNextDeltaTimeZero(true);
    frame();
    ASSERT_TRUE(emitter->isRunning());
    EXPECT_EQ(emitter->getParticleCount(), 0u);

    runFor(1.0f);
    EXPECT_GE(emitter->getParticleCount(), 9u);
    EXPECT_LE(emitter->getParticleCount(), 11u);
    EXPECT_TRUE(emitter->isActive());
    // The particles move away from the source.
    const Particle& first = emitter->getParticles()[0];
    // No particle has died yet, so index 0 is still the first one emitted. At speed 20, the
    // roughly 0.9 s since its birth carry it about 18 units, far beyond the 1 asked for.
    EXPECT_GT(first.pos.length(), 1.0f);

    emitter->stopSystem();
    // Read after the stop and before any further frame, so the later comparison covers only what
    // happens to a stopped emitter.
    const unsigned int held = emitter->getParticleCount();
    runFor(0.5f);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_EQ(emitter->getParticleCount(), held) << "none emitted, none at the end of its life yet";
}

// The burst emits for 0.1 s and its particles live 0.1 s with no variance, so all is over after
// about 0.2 s and the 0.5 s of frames cover it. The extra retain keeps the emitter readable after
// its parent has dropped it; the matching release comes last.
TEST_F(ParticleFramesTest, AFinishedEmitterSetToAutoRemoveLeavesItsParent) {
    Scene* scene = Scene::create();
    ParticleSystemQuad* burst = ParticleExplosion::createWithTotalParticles(20);
    burst->setLife(0.1f);
    burst->setLifeVar(0);
    burst->setAutoRemoveOnFinish(true);
    burst->retain();  // to look at it once it has gone
    scene->addChild(burst);
    Director::getInstance()->replaceScene(scene);
    frame();
    ASSERT_TRUE(burst->isRunning());
    runFor(0.5f);
    EXPECT_EQ(burst->getParent(), nullptr) << "the burst (0.1 s) and its particles' lives are over";
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0u);
    burst->release();
}

// The batch starts with room for 4 quads but its children need 6 + 3, so it has to grow. Runs
// follow the order of adding: quads 0 to 5 belong to the first emitter and 6 to 8 to the second.
TEST_F(ParticleFramesTest, BatchedEmittersWriteTheirRunsOfTheAtlas) {
    Scene* scene = Scene::create();
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(particleDotTexture(), 4);
    ParticleSystemQuad* a = ParticleSun::createWithTotalParticles(6);
    ParticleSystemQuad* b = ParticleSun::createWithTotalParticles(3);
    batch->addChild(a);
    batch->addChild(b);
    scene->addChild(batch);
    TextureAtlas* atlas = batch->getTextureAtlas();
    ASSERT_EQ(atlas->getTotalQuads(), 9) << "the atlas grew to both totals";
    EXPECT_EQ(a->getAtlasIndex(), 0);
    EXPECT_EQ(b->getAtlasIndex(), 6);
    a->addParticles(2);
    b->addParticles(1);
    // An update of zero time writes the quads of the added particles without moving or ageing
    // them.
    a->updateWithNoTime();
    b->updateWithNoTime();
    // Value initialised, so every field is zero; an unused or disabled quad has to equal this.
    const V3F_C4B_T2F_Quad empty{};
    EXPECT_NE(atlas->getQuads()[0], empty);
    EXPECT_NE(atlas->getQuads()[1], empty);
    EXPECT_EQ(atlas->getQuads()[2], empty) << "the rest of a's run";
    EXPECT_NE(atlas->getQuads()[6], empty);
    // The index counts over the whole atlas, not within an emitter: 6 is the first quad of the
    // second run.
    batch->disableParticle(6);
    EXPECT_EQ(atlas->getQuads()[6], empty);
    batch->disableParticle(9);  // past the quads: nothing
    // Taking out the first run of 6 leaves 9 - 6 = 3 quads and moves the second emitter's start
    // from 6 to 0. The removed emitter can still be read because no frame runs here to drain the
    // autorelease pool.
    batch->removeChild(a, true);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_EQ(b->getAtlasIndex(), 0);
    EXPECT_EQ(a->getBatchNode(), nullptr);
}

// Every key of the dictionary, with values that tell them apart.
const char kEffect[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>321</integer>
<key>duration</key><real>2.5</real>
<key>emissionRate</key><real>40</real>
<key>particleLifespan</key><real>1.5</real><key>particleLifespanVariance</key><real>0.25</real>
<key>angle</key><real>80</real><key>angleVariance</key><real>12</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceBlue</key><real>0.125</real>
<key>finishColorAlpha</key><real>0.75</real><key>finishColorVarianceRed</key><real>0.5</real>
<key>startParticleSize</key><real>24</real><key>startParticleSizeVariance</key><real>4</real>
<key>finishParticleSize</key><real>-1</real><key>finishParticleSizeVariance</key><real>2</real>
<key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>1</real>
<key>rotationEnd</key><real>90</real><key>rotationEndVariance</key><real>3</real>
<key>sourcePositionx</key><real>7</real><key>sourcePositiony</key><real>8</real>
<key>sourcePositionVariancex</key><real>30</real><key>sourcePositionVariancey</key><real>5</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>positionType</key><integer>2</integer>
<key>emitterType</key><integer>1</integer>
<key>gravityx</key><real>-3</real><key>gravityy</key><real>-9</real>
<key>speed</key><real>55</real><key>speedVariance</key><real>6</real>
<key>radialAcceleration</key><real>-11</real><key>radialAccelVariance</key><real>2</real>
<key>tangentialAcceleration</key><real>13</real><key>tangentialAccelVariance</key><real>1.5</real>
<key>rotationIsDir</key><true/>
<key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>10</real>
<key>minRadius</key><real>5</real><key>minRadiusVariance</key><real>1</real>
<key>rotatePerSecond</key><real>45</real><key>rotatePerSecondVariance</key><real>4</real>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>
)";

// The plist names its texture without a folder, so the image is written next to it and must be
// found relative to the plist. The values differ enough that two swapped keys would show.
TEST_F(ParticleFramesTest, AnEmitterFromAPlistReadsBackEveryParameter) {
    game.write("effects/burst.plist", kEffect);
    image_files::write(game.path("effects/spark.png").string(),
                       image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, image_files::Bytes(2 * 2 * 4, 255)));
    ParticleSystemQuad* p = ParticleSystemQuad::create("effects/burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 321);
    EXPECT_FLOAT_EQ(p->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 40);
    EXPECT_FLOAT_EQ(p->getLife(), 1.5f);
    EXPECT_FLOAT_EQ(p->getLifeVar(), 0.25f);
    EXPECT_FLOAT_EQ(p->getAngle(), 80);
    EXPECT_FLOAT_EQ(p->getAngleVar(), 12);
    EXPECT_EQ(p->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
    // Only the blue variance is in the dictionary, so this also checks that absent colour keys
    // read as 0.
    EXPECT_EQ(p->getStartColorVar(), Color4F(0, 0, 0.125f, 0));
    EXPECT_EQ(p->getEndColor(), Color4F(0, 0, 0, 0.75f));
    EXPECT_EQ(p->getEndColorVar(), Color4F(0.5f, 0, 0, 0));
    EXPECT_FLOAT_EQ(p->getStartSize(), 24);
    EXPECT_FLOAT_EQ(p->getStartSizeVar(), 4);
    EXPECT_FLOAT_EQ(p->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_FLOAT_EQ(p->getEndSizeVar(), 2);
    EXPECT_FLOAT_EQ(p->getStartSpin(), 10);
    EXPECT_FLOAT_EQ(p->getStartSpinVar(), 1);
    EXPECT_FLOAT_EQ(p->getEndSpin(), 90);
    EXPECT_FLOAT_EQ(p->getEndSpinVar(), 3);
    EXPECT_EQ(p->getSourcePosition(), Vec2(7, 8));
    EXPECT_EQ(p->getPosVar(), Vec2(30, 5));
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_TRUE(p->isBlendAdditive());
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    // The emitter is in radius mode, yet the gravity mode's values must be kept and read back as
    // well; neither set may be skipped because of the mode.
    EXPECT_EQ(p->getGravity(), Vec2(-3, -9));
    EXPECT_FLOAT_EQ(p->getSpeed(), 55);
    EXPECT_FLOAT_EQ(p->getSpeedVar(), 6);
    EXPECT_FLOAT_EQ(p->getRadialAccel(), -11);
    EXPECT_FLOAT_EQ(p->getRadialAccelVar(), 2);
    EXPECT_FLOAT_EQ(p->getTangentialAccel(), 13);
    EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), 1.5f);
    EXPECT_TRUE(p->getRotationIsDir());
    EXPECT_FLOAT_EQ(p->getStartRadius(), 100);
    EXPECT_FLOAT_EQ(p->getStartRadiusVar(), 10);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 5);
    EXPECT_FLOAT_EQ(p->getEndRadiusVar(), 1);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 45);
    EXPECT_FLOAT_EQ(p->getRotatePerSecondVar(), 4);
    ASSERT_NE(p->getTexture(), nullptr) << "spark.png beside the plist";
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 2);
    // Radius mode keeps the particles on their circles about the source.
    p->addParticles(p->getTotalParticles());
    // Lives are at least 1.5 - 0.25 = 1.25 s, so a step of 0.1 s ends none of these particles. The
    // start radius is at most 100 + 10 = 110 and shrinks towards about 5, which leaves 1 for
    // rounding under the limit of 111.
    p->update(0.1f);
    for (unsigned int i = 0; i < p->getParticleCount(); ++i) {
        float r = p->getParticles()[i].pos.length();
        EXPECT_LE(r, 111.0f) << i;
    }
}

// Every cc.ParticleData deletion, through the type record's own deleter.
class ParticleDataLifeTest : public HostTest {
protected:
    // Call once for each registry record, while its runtime is up. A second call on the same
    // record would save the counting function as the real deleter, and a deletion would then call
    // itself without end.
    void hookDeleter() {
        record = JSTypeRegistry::find(typeid(ParticleData));
        ASSERT_NE(record, nullptr);
        realDelete = record->deleteNative;
        record->deleteNative = [](void* native) {
            ++deletions;
            realDelete(native);
        };
    }
    void TearDown() override {
        // Puts the real deleter back only when the registry still returns this very record. After
        // a restart the pointer may name a record of the ended runtime, which must not be written
        // to.
        if (record && host() && host()->hasRuntime() && JSTypeRegistry::find(typeid(ParticleData)) == record)
            record->deleteNative = realDelete;
        HostTest::TearDown();
    }
    JSTypeRecord* record = nullptr;
    // Static because the hook is a plain function pointer and its lambda can capture nothing. The
    // value therefore outlives a test, and each test sets it to 0 itself.
    static inline int deletions = 0;
    static inline void (*realDelete)(void*) = nullptr;
};

TEST_F(ParticleDataLifeTest, AnUnreferencedRecordIsFreedOnceByACollection) {
    launch();
    JSAutoRealm realm(cx(), host()->mainGlobal());
    hookDeleter();
    deletions = 0;
    eval("var kept = new cc.ParticleData(); kept.init(10);"
         "(function () { var dropped = new cc.ParticleData(); dropped.init(1000); })();");
    // Collects three times: the first may free the dropped record, and the later ones must not
    // free it again. The global `kept` stays reachable throughout.
    for (int i = 0; i < 3; ++i) eval("__jsc__.garbageCollect()");
    EXPECT_EQ(deletions, 1) << "the dropped record, once";
    EXPECT_EQ(eval("kept.getMaxCount()"), "10");
}

// The script leaves five records reachable from a global, so no ordinary collection may take them;
// only the end of their runtime does. Each launch runs the script again and makes five new ones.
TEST_F(ParticleDataLifeTest, HundredRestartsWithLiveRecordsLeaveNoneBehind) {
    game.write("main.js", "var records = [];"
                          "for (var i = 0; i < 5; ++i) { var d = new cc.ParticleData(); d.init(64); records.push(d); }");
    launch();
    frame();
    // Measured with the first runtime's five records alive, the same state each later round ends
    // in.
    const std::size_t proxies = proxyCount();
    for (int i = 0; i < 100; ++i) {
        {
            // The realm belongs to the runtime that is about to end, so the inner block closes it
            // before the frame that carries out the restart.
            JSAutoRealm realm(cx(), host()->mainGlobal());
            hookDeleter();
            deletions = 0;
            eval("__restartVM()");
        }
        frame();  // the restart frees the five records of the runtime it ends
        ASSERT_TRUE(host()->hasRuntime());
        ASSERT_EQ(deletions, 5) << "restart " << i;
    }
    EXPECT_LE(proxyCount(), proxies) << "pairings do not pile up across restarts";
}

}  // namespace
