// 3D particle systems stepped by hand: the alive count at a known rate and
// lifetime, the quota, pause, stop, particles kept in the node's space or
// the world's, nested systems, clones, and particle and material files read
// from a folder of the test's own.
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "3d/PUParticleSystem3D.h"
#include "engine_fixture.h"
#include "image_files.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// Four steps make a second, so a rate of 8 means two births a step and a lifetime of 1 means four
// steps.
constexpr float kAgeStep = 0.25f;  // exact in binary: ages add up without error

class ParticleSystem3DTest : public EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-particles3d-XXXXXX").string();
        // mkdtemp writes the unique name over the Xs in place, hence the writable buffer; the path
        // is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The engine goes down first, while files it may have loaded still exist.
        EngineTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of this statement. The purge
        // then makes FileUtils look afresh, so a file rewritten under the same name, or one missed
        // earlier, is seen as it is now.
        std::ofstream(folder / name, std::ios::binary) << text;
        FileUtils::getInstance()->purgeCachedEntries();
        return (folder / name).string();
    }

    // A running system emitting `rate` particles a second that live
    // `lifetime` seconds, standing still.
    static ParticleSystem3D* system(float rate, float lifetime, unsigned int quota = 500) {
        // create returns an autoreleased object, so no test releases the systems it makes. The
        // default quota is well above the counts these tests reach; a test about the quota passes
        // its own.
        ParticleSystem3D* s = ParticleSystem3D::create();
        ParticleEmitter3D e;
        e.rate = rate;
        e.lifetime = lifetime;
        s->setEmitter(e);
        s->setParticleQuota(quota);
        s->startParticleSystem();
        return s;
    }
    static void run(ParticleSystem3D* s, int steps) {
        for (int i = 0; i < steps; ++i) s->update(kAgeStep);
    }

    std::filesystem::path folder;
};

// Emitted at the rate up to rate x lifetime, which then holds: as many are
// born each step as reach the end of their lives.
TEST_F(ParticleSystem3DTest, TheAliveCountFollowsTheRateAndTheLifetime) {
    struct Case {
        float rate, lifetime;
        int steps;
        int alive;
    };
    // The expected count is rate x 0.25 x the smaller of the steps run and the steps in a
    // lifetime. For {8, 1, 12, 8} that is 2 x 4. At a rate of 2 a step is worth half a particle,
    // so the fraction has to carry over: 4 steps give 2.
    const Case cases[] = {
        {8, 1, 1, 2}, {8, 1, 2, 4}, {8, 1, 4, 8}, {8, 1, 12, 8},
        {20, 0.5f, 1, 5}, {20, 0.5f, 2, 10}, {20, 0.5f, 40, 10},
        {2, 3, 4, 2}, {2, 3, 20, 6}, {0, 1, 8, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem3D* s = system(c.rate, c.lifetime);
        run(s, c.steps);
        EXPECT_EQ(s->getAliveParticleCount(), c.alive) << c.rate << " a second for " << c.lifetime << " s, "
                                                      << c.steps << " steps";
    }
}

TEST_F(ParticleSystem3DTest, TheCountStaysAtTheQuota) {
    // 25 births a step would make 50 by the second one, and nothing dies in the 2 seconds run, so
    // the quota alone holds the count at 30.
    ParticleSystem3D* s = system(100, 10, 30);
    run(s, 8);
    EXPECT_EQ(s->getAliveParticleCount(), 30);
    // Lowering the quota drops the surplus at once, without waiting for an update.
    s->setParticleQuota(10);
    EXPECT_EQ(s->getAliveParticleCount(), 10);
    run(s, 8);
    EXPECT_EQ(s->getAliveParticleCount(), 10);
    // Refused above the most: the quota and the particles stay.
    s->setParticleQuota(ParticleSystem3D::kMaxQuota + 1);
    EXPECT_EQ(s->getParticleQuota(), 10u);
    // Zero is a valid quota, and the system then emits nothing.
    s->setParticleQuota(0);
    run(s, 1);
    EXPECT_EQ(s->getAliveParticleCount(), 0);
}

TEST_F(ParticleSystem3DTest, PauseKeepsTheCountAndThePositions) {
    ParticleSystem3D* s = system(8, 2);
    // The emitter is changed in a copy and set back while the system runs; no restart is needed
    // for it to take effect.
    ParticleEmitter3D e = s->getEmitter();
    e.minSpeed = 1;
    e.maxSpeed = 3;
    e.gravity = Vec3(0, -9.8f, 0);
    s->setEmitter(e);
    run(s, 3);
    s->pauseParticleSystem();
    EXPECT_EQ(s->getState(), ParticleSystem3D::State::PAUSE);
    // A copy of the vector, since a reference would show the later state and compare equal to
    // itself.
    const std::vector<Particle3D> before = s->getParticles();
    ASSERT_EQ(before.size(), 6u);
    // 20 steps are 5 seconds against a lifetime of 2: had time gone on, all six would be dead.
    run(s, 20);
    ASSERT_EQ(s->getParticles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(s->getParticles()[i].position, before[i].position) << i;
        EXPECT_EQ(s->getParticles()[i].age, before[i].age) << i;
    }
    s->resumeParticleSystem();
    run(s, 1);
    EXPECT_NE(s->getParticles()[0].position, before[0].position);
    // Six and the two of this one step: the time spent paused is not made up for in a burst.
    EXPECT_EQ(s->getAliveParticleCount(), 8);
}

TEST_F(ParticleSystem3DTest, StopEndsEmissionAndTheLivingOnesFinish) {
    ParticleSystem3D* s = system(8, 1);
    run(s, 6);
    ASSERT_EQ(s->getAliveParticleCount(), 8);
    s->stopParticleSystem();
    // Ages .25 to 1: two die each step, none is born.
    const int expected[] = {6, 4, 2, 0, 0};
    for (int alive : expected) {
        run(s, 1);
        EXPECT_EQ(s->getAliveParticleCount(), alive);
    }
    // Disabled, a running system neither emits nor ages its particles.
    s->startParticleSystem();
    run(s, 1);
    s->setEnabled(false);
    // Twice the lifetime. The two left over show that ageing stopped, and that there are not more
    // shows that emission did too.
    run(s, 8);
    EXPECT_EQ(s->getAliveParticleCount(), 2);
}

// Still particles: those kept local go where the node goes; world-space
// ones stay where they were born.
TEST_F(ParticleSystem3DTest, KeepLocalParticlesFollowAMovedNodeWorldSpaceOnesDoNot) {
    for (bool keepLocal : {true, false}) {
        ParticleSystem3D* s = system(4, 10);
        s->setKeepLocal(keepLocal);
        // Set before the first step, so the first particle is born at this place.
        s->setPosition3D(Vec3(1, 2, 3));
        run(s, 1);
        ASSERT_EQ(s->getAliveParticleCount(), 1);
        // Brings either kind into world space: a local position still needs the node's transform,
        // a world-space one is there already. The later births go behind it, so index 0 stays the
        // first particle.
        auto worldOfFirst = [&] {
            Vec3 at = s->getParticles()[0].position;
            if (s->isKeepLocal()) s->getNodeToWorldTransform().transformPoint(&at);
            return at;
        };
        EXPECT_EQ(worldOfFirst(), Vec3(1, 2, 3)) << keepLocal;
        s->setPosition3D(Vec3(11, 2, -3));
        run(s, 1);
        EXPECT_EQ(worldOfFirst(), keepLocal ? Vec3(11, 2, -3) : Vec3(1, 2, 3)) << keepLocal;
    }
}

// Moving particles go along the direction, turned with the node in the
// world; gravity pulls in the world (or the node's space) alike.
TEST_F(ParticleSystem3DTest, ParticlesMoveByVelocityAndGravity) {
    ParticleSystem3D* s = system(4, 10);
    ParticleEmitter3D e = s->getEmitter();
    // Equal bounds leave no random spread, so the speed is exactly 2.
    e.minSpeed = e.maxSpeed = 2;
    // Of length 4 on purpose: only the direction counts. Were it not normalized, the particle
    // would go four times as far as expected below.
    e.direction = Vec3(0, 0, 4);
    e.gravity = Vec3(0, -4, 0);
    s->setEmitter(e);
    s->setRotation3D(Vec3(0, 90, 0));
    run(s, 1);
    ASSERT_EQ(s->getAliveParticleCount(), 1);
    // A particle does not move in the step it is born in, so the second step is its first motion.
    EXPECT_EQ(s->getParticles()[0].position, Vec3::ZERO);
    run(s, 1);
    const Particle3D& p = s->getParticles()[0];
    // The direction turned with the node, at 2 a second, pulled down by 1
    // a second after a quarter second: a quarter second of that.
    Vec3 along;
    s->getNodeToWorldTransform().transformVector(Vec3(0, 0, 1), &along);
    along.normalize();
    EXPECT_NEAR(along.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.position.x, along.x * 0.5f, 1e-5f);
    // Gravity changes the velocity before the move: -4 x 0.25 gives -1, and -1 x 0.25 gives -0.25.
    // In the other order y would still be 0 after this step.
    EXPECT_NEAR(p.position.y, -0.25f, 1e-5f);
    EXPECT_NEAR(p.position.z, along.z * 0.5f, 1e-5f);
}

TEST_F(ParticleSystem3DTest, NestedSystemsStartStopAndCountTogetherAndCloneWhole) {
    PUParticleSystem3D* parent = PUParticleSystem3D::create();
    PUParticleSystem3D* child = PUParticleSystem3D::create();
    PUParticleSystem3D* grandchild = PUParticleSystem3D::create();
    parent->addChild(child);
    child->addChild(grandchild);
    ParticleEmitter3D e;
    e.rate = 8;
    for (PUParticleSystem3D* s : {parent, child, grandchild}) s->setEmitter(e);
    parent->startParticleSystem();
    for (PUParticleSystem3D* s : {parent, child, grandchild}) {
        EXPECT_EQ(s->getState(), ParticleSystem3D::State::RUNNING);
        // Each system is stepped by itself. If forceUpdate passed on to the children, the deeper
        // ones would be stepped several times and the sums below would be larger.
        s->forceUpdate(kAgeStep);
    }
    // A count takes in everything below a system: two births each make 6 for the parent and 4 for
    // the child.
    EXPECT_EQ(parent->getAliveParticleCount(), 6);
    EXPECT_EQ(child->getAliveParticleCount(), 4);
    // Set at the top, the blend function reaches the systems below as well.
    parent->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(grandchild->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(grandchild->getParentParticleSystem(), child);
    EXPECT_EQ(parent->getParentParticleSystem(), nullptr);

    PUParticleSystem3D* copy = parent->clone();
    ASSERT_EQ(copy->getChildrenCount(), 1);
    auto* childCopy = dynamic_cast<PUParticleSystem3D*>(copy->getChildren().at(0));
    ASSERT_NE(childCopy, nullptr);
    ASSERT_EQ(childCopy->getChildrenCount(), 1);
    EXPECT_EQ(childCopy->getParentParticleSystem(), copy);
    EXPECT_EQ(copy->getBlendFunc(), BlendFunc::ADDITIVE);
    // A clone takes over the structure and the settings but neither particles nor the running
    // state.
    EXPECT_EQ(copy->getAliveParticleCount(), 0);
    EXPECT_EQ(copy->getState(), ParticleSystem3D::State::STOP);
    copy->startParticleSystem();
    copy->forceUpdate(kAgeStep);
    // Only the copy's top system was stepped, so it alone contributes; the nested ones run but
    // have no particles yet.
    EXPECT_EQ(copy->getAliveParticleCount(), 2);
    parent->stopParticleSystem();
    EXPECT_EQ(grandchild->getState(), ParticleSystem3D::State::STOP);
}

// A chain deeper than any native stack: started, counted, cloned and freed
// without recursion.
TEST_F(ParticleSystem3DTest, ADeepChainOfSystemsIsWalkedWithoutRecursion) {
    PUParticleSystem3D* root = PUParticleSystem3D::create();
    PUParticleSystem3D* last = root;
    for (int i = 0; i < 100000; ++i) {
        PUParticleSystem3D* next = PUParticleSystem3D::create();
        last->addChild(next);
        last = next;
    }
    root->startParticleSystem();
    EXPECT_EQ(last->getState(), ParticleSystem3D::State::RUNNING);
    // No update has been run, so nothing is alive, but the count still has to visit every one of
    // the 100001 systems.
    EXPECT_EQ(root->getAliveParticleCount(), 0);
    PUParticleSystem3D* copy = root->clone();
    EXPECT_EQ(copy->getChildrenCount(), 1);
}

TEST_F(ParticleSystem3DTest, DerivedTransformAndRotationOffset) {
    PUParticleSystem3D* s = PUParticleSystem3D::create();
    s->setPosition3D(Vec3(1, 2, 3));
    s->setScale(2);
    // Notes the orientation before the turn. The second call below measures against it and finds
    // the 90 degrees in between.
    s->calulateRotationOffset();
    s->setRotation3D(Vec3(0, 90, 0));
    EXPECT_EQ(s->getDerivedPosition(), Vec3(1, 2, 3));
    const Vec3 scale = s->getDerivedScale();
    EXPECT_NEAR(scale.x, 2, 1e-5f);
    EXPECT_NEAR(scale.z, 2, 1e-5f);
    const Quaternion q = s->getDerivedOrientation();
    const Vec3 turned = q * Vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1, 1e-5f);
    EXPECT_NEAR(turned.z, 0, 1e-5f);
    // The turn since the last measure, about the system's place.
    s->calulateRotationOffset();
    // The point lies (0, 0, 1) from the system's place. Turned by 90 degrees about y that becomes
    // (1, 0, 0), giving (2, 2, 3). The scale of 2 plays no part, or x would be 3.
    Vec3 pos(1, 2, 4);
    s->rotationOffset(pos);
    EXPECT_NEAR(pos.x, 2, 1e-5f);
    EXPECT_NEAR(pos.y, 2, 1e-5f);
    EXPECT_NEAR(pos.z, 3, 1e-5f);
}

// Valid as it stands. The malformed cases are made by replacing exact pieces of this text, so its
// spelling and spacing have to match theirs.
constexpr char kGood[] = R"({
  "format": "quillomar-particles", "version": 1,
  "emissionRate": 12, "lifetime": 1.5,
  "velocity": {"min": 1, "max": 2}, "direction": [0, 2, 0], "gravity": [0, -9.8, 0],
  "size": {"width": 0.5, "height": 0.75, "depth": 0.25},
  "colour": {"birth": [1, 0.5, 0, 1], "death": [0, 0, 1, 0]},
  "quota": 40, "material": "spark"
})";

TEST_F(ParticleSystem3DTest, AParticleFileSetsTheEmitterSizesQuotaAndMaterial) {
    image_files::write((folder / "spark.png").string(),
                       image_files::png(4, 4, PNG_COLOR_TYPE_GRAY, image_files::Bytes(16, 200)));
    // The wanted material comes second, so the test passes only if it is chosen by name and not by
    // being first in the file.
    const std::string material = write("sparks.material",
                                       "material smoke {\n}\nmaterial spark {\n    texture = " +
                                           (folder / "spark.png").string() + "\n}\n");
    const std::string file = write("spark.json", kGood);
    PUParticleSystem3D* s = PUParticleSystem3D::create(file, material);
    ASSERT_NE(s, nullptr);
    const ParticleEmitter3D& e = s->getEmitter();
    EXPECT_EQ(e.rate, 12);
    EXPECT_EQ(e.lifetime, 1.5f);
    EXPECT_EQ(e.minSpeed, 1);
    EXPECT_EQ(e.maxSpeed, 2);
    EXPECT_EQ(e.direction, Vec3(0, 2, 0));
    EXPECT_EQ(e.gravity, Vec3(0, -9.8f, 0));
    EXPECT_EQ(e.birth, Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(e.death, Color4F(0, 0, 1, 0));
    EXPECT_EQ(s->getDefaultWidth(), 0.5f);
    EXPECT_EQ(s->getDefaultHeight(), 0.75f);
    EXPECT_EQ(s->getDefaultDepth(), 0.25f);
    EXPECT_EQ(s->getParticleQuota(), 40u);
    EXPECT_EQ(s->getMaterialName(), "spark");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4);
    // Another of its materials: no texture, white particles.
    s->setMaterialName("smoke");
    EXPECT_EQ(s->getTexture(), nullptr);
    // The file alone: the material is looked for among none.
    PUParticleSystem3D* alone = PUParticleSystem3D::create(file);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getTexture(), nullptr);
}

TEST_F(ParticleSystem3DTest, MissingAndMalformedParticleFilesFail) {
    const std::string good = kGood;
    // Works on a fresh copy each time, so every case differs from the good file in one place. If
    // `from` is not in the text, find gives npos and replace throws, so a stale case cannot pass
    // unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text breaks one rule: syntax, format and version, type, presence, range, or the order
    // of min and max. The number 1e300 is valid JSON but beyond a float, and the last case would
    // take one stack frame per bracket in a recursive parser.
    const std::pair<const char*, std::string> cases[] = {
        {"not json", "{\"format\": "},
        {"another format", replaced("quillomar-particles", "quillomar-clips")},
        {"another version", replaced("\"version\": 1", "\"version\": 2")},
        {"a negative rate", replaced("\"emissionRate\": 12", "\"emissionRate\": -1")},
        {"a rate of text", replaced("\"emissionRate\": 12", "\"emissionRate\": \"12\"")},
        {"no lifetime", replaced("\"lifetime\": 1.5,", "")},
        {"a zero lifetime", replaced("\"lifetime\": 1.5", "\"lifetime\": 0")},
        {"min above max", replaced("\"min\": 1", "\"min\": 3")},
        {"a short direction", replaced("[0, 2, 0]", "[0, 2]")},
        {"a huge gravity", replaced("-9.8", "1e300")},
        {"a colour past 1", replaced("[1, 0.5, 0, 1]", "[2, 0.5, 0, 1]")},
        {"a negative size", replaced("\"width\": 0.5", "\"width\": -0.5")},
        {"a quota past the most", replaced("\"quota\": 40", "\"quota\": 100001")},
        {"a fractional quota", replaced("\"quota\": 40", "\"quota\": 4.5")},
        {"a material that is no name", replaced("\"spark\"", "7")},
        {"an array", "[1, 2, 3]"},
        {"a deep nesting", std::string(100000, '[')},
    };
    PUParticleSystem3D* s = PUParticleSystem3D::create();
    // A value the good file does not contain. It is still there after all the failures, so a
    // file's settings are applied only once the whole of it has been accepted.
    s->setDefaultWidth(9);
    for (const auto& [why, text] : cases) EXPECT_FALSE(s->initWithFilePath(write("bad.json", text))) << why;
    EXPECT_FALSE(s->initWithFilePath((folder / "missing.json").string()));
    EXPECT_FALSE(s->initWithFilePath(folder.string())) << "a folder";
    EXPECT_EQ(s->getDefaultWidth(), 9) << "a failed load changes nothing";
    EXPECT_EQ(PUParticleSystem3D::create((folder / "missing.json").string()), nullptr);
    // A material file without a material, or none at all.
    const std::string file = write("good.json", kGood);
    EXPECT_FALSE(s->initWithFilePathAndMaterialPath(file, write("empty.material", "// nothing\n")));
    EXPECT_FALSE(s->initWithFilePathAndMaterialPath(file, (folder / "missing.material").string()));
    // The same file loads on the same system without the material file, so the two refusals above
    // were due to the materials alone.
    EXPECT_TRUE(s->initWithFilePath(file));
}

}  // namespace
