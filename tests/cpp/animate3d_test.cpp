// 3D animation: clip files and what they refuse, and Animate3D posing the
// bones of a sprite's skeleton: at the start, between keys and at the end of
// the whole clip, of a frame range and of other settings, and the transition
// from one action to the next.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "3d/Animation3D.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "engine_fixture.h"

using namespace cocos2d;

namespace {

// Over two seconds "root" moves to (10, 0, 0) and then up to (10, 20, 0),
// "arm" turns half a turn about z and stands at (0, 5, 0). A bone the
// skeleton lacks is skipped. "away" holds "root" at (100, 0, 0).
constexpr char kClips[] = R"({"format": "quillomar-clips", "version": 1, "clips": [
  {"name": "wave", "duration": 2, "bones": [
    {"bone": "root", "translation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]},
                                     {"time": 2, "value": [10, 20, 0]}]},
    {"bone": "arm", "rotation": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 2, "value": [0, 0, 1, 0]}],
                    "translation": [{"time": 0, "value": [0, 5, 0]}]},
    {"bone": "tail", "scale": [{"time": 0, "value": [3, 3, 3]}]}]},
  {"name": "away", "duration": 1, "bones": [
    {"bone": "root", "translation": [{"time": 0, "value": [100, 0, 0]}]}]}]})";

// A rotation of `degrees` about z.
Quaternion aboutZ(float degrees) { return Quaternion(Vec3(0, 0, 1), degrees * static_cast<float>(M_PI) / 180.0f); }

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected) {
    if ((actual - expected).length() < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation: q and -q are.
::testing::AssertionResult near(const Quaternion& actual, const Quaternion& expected) {
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    if (std::abs(std::abs(dot) - 1.0f) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ", " << expected.w << ")";
}

class Animate3DTest : public EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-clips-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        clips = write("hero.clips", kClips);

        // Two bones: "arm" below "root"; the root rests at (1, 2, 3), the arm
        // at twice its size.
        sprite = Sprite3D::create();
        Skeleton3D* skeleton = Skeleton3D::create();
        root = Bone3D::create("root");
        arm = Bone3D::create("arm");
        Mat4 rest;
        Mat4::createTranslation(Vec3(1, 2, 3), &rest);
        root->setOriPose(rest);
        Mat4::createScale(Vec3(2, 2, 2), &rest);
        arm->setOriPose(rest);
        root->addChildBone(arm);
        skeleton->addBone(root);
        skeleton->addBone(arm);
        sprite->setSkeleton(skeleton);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Animation3DCache::destroyInstance();
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }

    std::filesystem::path folder;
    std::string clips;
    Sprite3D* sprite = nullptr;
    Bone3D* root = nullptr;
    Bone3D* arm = nullptr;
};

TEST_F(Animate3DTest, ClipsLoadByNameThroughTheCache) {
    Animation3D* wave = Animation3D::create(clips, "wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getDuration(), 2.0f);
    EXPECT_EQ(Animation3D::create(clips, "wave"), wave) << "the same object again";
    Animation3D* first = Animation3D::create(clips);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getDuration(), 2.0f) << "the file's first clip";
    EXPECT_EQ(Animation3D::create(clips), first);
    Animation3D* away = Animation3D::create(clips, "away");
    ASSERT_NE(away, nullptr);
    EXPECT_NE(away, wave);
    EXPECT_EQ(away->getDuration(), 1.0f);

    const Animation3D::Curve* curve = wave->getBoneCurveByName("arm");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->rotation.size(), 2u);
    EXPECT_EQ(curve->translation.size(), 1u);
    EXPECT_TRUE(curve->scale.empty());
    EXPECT_EQ(wave->getBoneCurveByName("leg"), nullptr);
}

TEST_F(Animate3DTest, MalformedClipFilesFailWithALogLine) {
    const std::string head = R"({"format": "quillomar-clips", "version": 1, "clips": )";
    auto oneBone = [&](const std::string& bone) {
        return head + R"([{"name": "c", "duration": 1, "bones": [)" + bone + "]}]}";
    };
    struct Case {
        std::string text;  // empty: no file
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"", "", "not found"},
        {"{\"format\": ", "", "not JSON"},
        {R"({"format": "other", "version": 1, "clips": []})", "", "no \"format\": \"quillomar-clips\""},
        {R"({"format": "quillomar-clips", "version": 2, "clips": []})", "", "its version is not 1"},
        {head + "[]}", "", "it holds no clip"},
        {head + R"([{"name": "c", "duration": 1}]})", "d", "it holds no clip named \"d\""},
        {head + R"([{"name": "c", "duration": 0}]})", "c", "the clip \"c\": its duration is not a positive number"},
        {head + R"([{"name": "c", "duration": "1"}]})", "", "the first clip: its duration is not a positive number"},
        {oneBone(R"({"translation": []})"), "", "bone entry 0 names no bone"},
        {oneBone(R"({"bone": "a"}, {"bone": "a"})"), "", "the bone \"a\" has two entries"},
        {oneBone(R"({"bone": "a", "scale": [{"time": 0, "value": [1, 1]}]})"), "",
         "the bone \"a\": its scale key 0 is not {\"time\": seconds, \"value\": [3 numbers]}"},
        {oneBone(R"({"bone": "a", "translation": [{"time": 2, "value": [1, 1, 1]}]})"), "",
         "its translation key 0 lies outside the clip"},
        {oneBone(R"({"bone": "a", "translation": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 1, 1]}]})"),
         "", "its translation key 1 is not later than the key before"},
        {oneBone(R"({"bone": "a", "rotation": [{"time": 0, "value": [0, 0, 0, 0]}]})"), "",
         "its rotation key 0 is no rotation (all zero)"},
        {oneBone(R"({"bone": "a", "scale": [{"time": 0, "value": [1e39, 1, 1]}]})"), "",
         "its scale key 0 is not finite"},
    };
    for (const Case& c : cases) {
        const std::string path = c.text.empty() ? (folder / "absent.clips").string() : write("bad.clips", c.text);
        testing::internal::CaptureStdout();
        Animation3D* clip = Animation3D::create(path, c.name);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(clip, nullptr) << c.why;
        EXPECT_EQ(logged.rfind("cocos2d: cannot load the animation \"" + path + "\": ", 0), 0u) << logged;
        EXPECT_NE(logged.find(c.why), std::string::npos) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
    // A clip that did load keeps its curves when it is read anew and fails.
    Animation3D* wave = Animation3D::create(clips, "wave");
    ASSERT_NE(wave, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(wave->initWithFile(write("bad.clips", "[]"), "wave"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wave->getDuration(), 2.0f);
    EXPECT_NE(wave->getBoneCurveByName("root"), nullptr);
}

// A file loads whole or not at all: a broken clip anywhere in it, or an
// entry of its list that is no clip, loads nothing, whichever clip is asked
// for, says which clip and why in one line, and leaves nothing in the cache.
TEST_F(Animate3DTest, ABrokenClipAnywhereLoadsNothingFromTheFile) {
    const std::string head = R"({"format": "quillomar-clips", "version": 1, "clips": [)";
    const std::string a = R"({"name": "a", "duration": 1})", c = R"({"name": "c", "duration": 2})";
    struct Case {
        std::string clips;
        const char* asked;
        const char* why;
    };
    const Case cases[] = {
        {a + ", " + c + R"(, {"name": "b", "duration": -5})", "a",
         "the clip \"b\": its duration is not a positive number"},
        {a + ", " + c + R"(, {"name": "b", "duration": 1, "bones": [{"bone": "r", "rotation": [)" +
             R"({"time": 0, "value": [0, 0, 0, 0]}]}]})",
         "c", "the clip \"b\": the bone \"r\": its rotation key 0 is no rotation (all zero)"},
        {a + ", " + c + ", 7", "", "clip entry 2: not an object"},
        {a + ", " + c + R"(, {"duration": 1, "bones": {}})", "a", "clip entry 2: its bones are not a list"},
        {a + ", " + c + R"(, {"name": 5, "duration": 1})", "a", "clip entry 2: its name is not a string"},
        {a + R"(, {"name": "b", "duration": 1, "bones": [{"bone": "r"}, {"bone": "r"}]}, )" + c, "c",
         "the clip \"b\": the bone \"r\" has two entries"},
        {R"({"name": "z", "duration": 0}, )" + a, "a", "the clip \"z\": its duration is not a positive number"},
        {R"({"name": "z", "duration": 0}, )" + a, "", "the first clip: its duration is not a positive number"},
        {R"({"duration": 1, "bones": 3}, )" + a, "a", "the first clip: its bones are not a list"},
    };
    for (const Case& c : cases) {
        const std::string path = write("later.clips", head + c.clips + "]}");
        testing::internal::CaptureStdout();
        Animation3D* clip = Animation3D::create(path, c.asked);
        Animation3D* other = Animation3D::create(path, std::string(c.asked) == "a" ? "c" : "a");
        Animation3D* read = new Animation3D();
        const bool readAnew = read->initWithFile(path, c.asked);
        read->release();
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(clip, nullptr) << c.why;
        EXPECT_EQ(other, nullptr) << c.why;
        EXPECT_FALSE(readAnew) << c.why;
        const std::string line = "cocos2d: cannot load the animation \"" + path + "\": " + c.why + "\n";
        EXPECT_EQ(logged.substr(0, line.size()), line) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 3) << "a line a load: " << logged;
        for (const char* name : {"", "a", "c"})
            EXPECT_EQ(Animation3DCache::getInstance()->getAnimation(path + "#" + name), nullptr) << c.why;
    }

    // Whole again, it loads; every clip of it is kept with the one asked
    // for, so that the others are served from the cache. A clip named ""
    // is not the file's first.
    const std::string path = write("later.clips", head + a + ", " + c + R"(, {"name": "", "duration": 3}]})");
    Animation3D* asked = Animation3D::create(path, "c");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getDuration(), 2.0f);
    std::filesystem::remove(path);
    // [name, duration]
    const std::pair<const char*, float> kept[] = {{"c", 2}, {"a", 1}, {"", 1}};
    for (const auto& [name, duration] : kept) {
        Animation3D* clip = Animation3D::create(path, name);
        ASSERT_NE(clip, nullptr) << "\"" << name << "\" kept when the file was read";
        EXPECT_EQ(clip->getDuration(), duration) << name;
    }
    EXPECT_EQ(Animation3D::create(path, "c"), asked);
}

// An action started on the sprite, then stepped: the bones' poses after each
// step, 0 being the first (which counts as no time).
TEST_F(Animate3DTest, ActionsPoseTheBonesAtTheStartBetweenKeysAndAtTheEnd) {
    Animation3D* wave = Animation3D::create(clips, "wave");
    ASSERT_NE(wave, nullptr);
    struct Pose {
        float step;
        Vec3 root;
        float armDegrees;
    };
    struct Case {
        const char* what;
        Animate3D* action;
        std::vector<Pose> poses;
    };
    Animate3D* slow = Animate3D::create(wave);
    slow->setSpeed(0.5f);
    Animate3D* backwards = Animate3D::create(wave);
    backwards->setSpeed(-1.0f);
    Animate3D* held = Animate3D::create(wave);
    held->setQuality(Animate3DQuality::QUALITY_NONE);
    const Case cases[] = {
        {"the whole clip", Animate3D::create(wave),
         {{0, {0, 0, 0}, 0}, {0.5f, {5, 0, 0}, 45}, {1, {10, 10, 0}, 135}, {0.5f, {10, 20, 0}, 180}}},
        {"a part of it", Animate3D::create(wave, 0.5f, 1.0f), {{0, {5, 0, 0}, 45}, {1, {10, 10, 0}, 135}}},
        {"frames 30 to 60 at 30 a second", Animate3D::createWithFrames(wave, 30, 60),
         {{0, {10, 0, 0}, 90}, {0.5f, {10, 10, 0}, 135}, {0.5f, {10, 20, 0}, 180}}},
        {"frames 15 to 45 at 60 a second", Animate3D::createWithFrames(wave, 15, 45, 60),
         {{0, {2.5f, 0, 0}, 22.5f}, {0.5f, {7.5f, 0, 0}, 67.5f}}},
        {"at half speed", slow, {{0, {0, 0, 0}, 0}, {1, {5, 0, 0}, 45}, {3, {10, 20, 0}, 180}}},
        {"backwards", backwards, {{0, {10, 20, 0}, 180}, {1.5f, {5, 0, 0}, 45}, {0.5f, {0, 0, 0}, 0}}},
        {"keys held without interpolation", held, {{0, {0, 0, 0}, 0}, {0.5f, {0, 0, 0}, 0}, {0.75f, {10, 0, 0}, 0}}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr) << c.what;
        root->resetPose();
        arm->resetPose();
        c.action->startWithTarget(sprite);
        for (const Pose& pose : c.poses) {
            c.action->step(pose.step);
            EXPECT_TRUE(near(root->getAnimationTranslation(), pose.root)) << c.what << " after " << pose.step;
            EXPECT_TRUE(near(arm->getAnimationRotation(), aboutZ(pose.armDegrees))) << c.what << " after " << pose.step;
            // The parts a bone has no keys for keep its rest transform.
            EXPECT_TRUE(near(root->getAnimationRotation(), Quaternion())) << c.what;
            EXPECT_TRUE(near(root->getAnimationScale(), Vec3(1, 1, 1))) << c.what;
            EXPECT_TRUE(near(arm->getAnimationTranslation(), Vec3(0, 5, 0))) << c.what;
            EXPECT_TRUE(near(arm->getAnimationScale(), Vec3(2, 2, 2))) << c.what;
        }
        EXPECT_EQ(c.action->isDone(), c.action != held) << c.what;
        c.action->stop();
        // The bones keep the last pose.
        EXPECT_TRUE(near(root->getAnimationTranslation(), c.poses.back().root)) << c.what;
    }
    // The world matrices follow the pose: the arm's origin sits at the root's
    // translation plus its own.
    sprite->getSkeleton()->updateBoneMatrix();
    EXPECT_TRUE(near(arm->getWorldMat().getTranslation(), root->getAnimationTranslation() + Vec3(0, 5, 0)));
}

TEST_F(Animate3DTest, RangesOutsideTheClipAndWithoutOneAreRefused) {
    Animation3D* wave = Animation3D::create(clips, "wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(Animate3D::create(nullptr), nullptr);
    EXPECT_EQ(Animate3D::create(wave, -0.5f, 1.0f), nullptr);
    EXPECT_EQ(Animate3D::create(wave, 2.5f, 1.0f), nullptr);
    EXPECT_EQ(Animate3D::create(wave, 0.0f, NAN), nullptr);
    EXPECT_EQ(Animate3D::createWithFrames(wave, 10, 5), nullptr);
    EXPECT_EQ(Animate3D::createWithFrames(wave, 0, 10, 0.0f), nullptr);
    // A range running past the clip's end is cut there.
    Animate3D* tail = Animate3D::create(wave, 1.5f, 10.0f);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->getDuration(), 0.5f);
    EXPECT_EQ(tail->getOriginInterval(), 0.5f);
}

// A second action takes over over the transition time: the bones blend the
// two by weight, and then the first no longer poses anything.
TEST_F(Animate3DTest, ASecondActionTakesOverOverTheTransitionTime) {
    const float transition = Animate3D::getTransitionTime();
    Animate3D::setTransitionTime(0.5f);
    Animation3D* wave = Animation3D::create(clips, "wave");
    Animation3D* away = Animation3D::create(clips, "away");
    ASSERT_TRUE(wave && away);
    Animate3D* first = Animate3D::create(wave);
    Animate3D* second = Animate3D::create(away);
    first->startWithTarget(sprite);
    first->step(0);
    first->step(1);  // root at (10, 0, 0)
    second->startWithTarget(sprite);
    // A frame steps both; the first plays on while its weight falls.
    auto frame = [&](float dt) {
        second->step(dt);
        first->step(dt);
    };
    frame(0);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(10, 0, 0))) << "the second weighs nothing yet";
    frame(0.25f);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(55, 2.5f, 0))) << "half way: half of (10, 5, 0) and (100, 0, 0)";
    frame(0.25f);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(100, 0, 0)));
    frame(0.25f);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(100, 0, 0))) << "the first no longer poses";
    // The arm, which only the first moved, keeps the first's last pose.
    EXPECT_TRUE(near(arm->getAnimationRotation(), aboutZ(112.5f)));

    // Without a transition time the next action takes over at once.
    Animate3D::setTransitionTime(0.0f);
    Animate3D* third = Animate3D::create(wave);
    third->startWithTarget(sprite);
    third->step(0);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(0, 0, 0)));
    second->step(0.1f);
    EXPECT_TRUE(near(root->getAnimationTranslation(), Vec3(0, 0, 0)));
    Animate3D::setTransitionTime(transition);
}

TEST_F(Animate3DTest, WithoutASkeletonTheActionOnlyRunsItsTime) {
    Animation3D* wave = Animation3D::create(clips, "wave");
    ASSERT_NE(wave, nullptr);
    Sprite3D* bare = Sprite3D::create();
    Animate3D* action = Animate3D::create(wave);
    action->startWithTarget(bare);
    action->step(0);
    action->step(1.5f);
    EXPECT_FALSE(action->isDone());
    action->step(0.5f);
    EXPECT_TRUE(action->isDone());
    action->stop();
    EXPECT_FALSE(root->isAnimated());
}

}  // namespace
