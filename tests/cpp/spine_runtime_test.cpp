// The skeleton runtime: its readers, the world transforms of a bone chain,
// keyframes, attachments, and the animation state's tracks, queue, mixes and
// listeners, driven through the animation node over time steps. Uses the
// walker fixture (tests/fixtures/spine): bones root, hip and leg in a chain,
// a slot "body" on the leg, the one-second "walk" with an event key "step"
// at 0.5 s, and "jump".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "build_paths.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "renderer/TextureCache.h"
#include "spine/Atlas.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonJson.h"

using namespace spine;

namespace {

// Drives the skeleton runtime through its animation node and checks poses, attachments, track
// entries and listener calls after chosen time steps. Tests take the walker fixture or write a
// small skeleton text to a temporary folder, set animations on a track and call update with exact
// seconds. Listeners write into the shared `calls` list, and takeCalls empties it, so each check
// sees just what happened since the one before. The last tests cover nodes without a skeleton,
// listeners that destroy what is running, and files that must be refused.
const std::string kFixtures = std::string(build_paths::fixtureDir) + "/spine/";
// These paths build on the one above; constants of one source file are initialised in the order
// they are written, so that order has to stay.
const std::string kWalkerJson = kFixtures + "walker.json";
const std::string kWalkerAtlas = kFixtures + "walker.atlas";

class SpineTest : public EngineTest {
protected:
    // The cache is emptied after the base tear-down so that atlas images loaded by one test do not
    // carry over into the next.
    void TearDown() override {
        EngineTest::TearDown();
        cocos2d::Director::getInstance()->getTextureCache()->removeAllTextures();
    }

    // A failed load is reported here but null is still returned, so a caller has to check before
    // using the node.
    static SkeletonAnimation* walker() {
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(kWalkerJson, kWalkerAtlas);
        EXPECT_NE(node, nullptr);
        return node;
    }

    // A node of the skeleton text, with the walker's atlas.
    SkeletonAnimation* load(const std::string& json) {
        // Each call overwrites the same file; a node loaded earlier has already read its text.
        folder.write("skeleton.json", json);
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(folder.path("skeleton.json"), kWalkerAtlas);
        EXPECT_NE(node, nullptr) << json;
        return node;
    }

    // Records every listener call of the node as text.
    void record(SkeletonAnimation* node) {
        // The listeners hold this test object, and setting them replaces those the node had. The
        // recorded form is the kind, the track, then the loop count or the event's name.
        node->setStartListener([this](int track) { calls.push_back("start " + std::to_string(track)); });
        node->setEndListener([this](int track) { calls.push_back("end " + std::to_string(track)); });
        node->setCompleteListener([this](int track, int loops) {
            calls.push_back("complete " + std::to_string(track) + " " + std::to_string(loops));
        });
        node->setEventListener([this](int track, spine::Event* event) {
            calls.push_back("event " + std::to_string(track) + " " + event->data->name);
        });
    }
    // Returns the list and leaves an empty one behind, which makes it also the way to discard
    // calls a test does not care about.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    GameFolder folder;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Two bones under the root: hip at (0, 16), leg at (8, 0) along the hip,
// each with the extra keys given.
std::string chain(const std::string& hip, const std::string& leg) {
    // Puts the comma in front only when there are extra keys, so that an empty string leaves valid
    // JSON.
    auto extra = [](const std::string& keys) { return keys.empty() ? "" : ", " + keys; };
    return R"({"format": "quillomar-skeleton", "bones": [{"name": "root"},
        {"name": "hip", "parent": "root", "length": 8, "at": [0, 16])" +
           extra(hip) + R"(},
        {"name": "leg", "parent": "hip", "length": 8, "at": [8, 0])" +
           extra(leg) + "}]}";
}

TEST_F(SpineTest, WorldTransformsFollowTheChainAsTheInheritFlagsSay) {
    struct Case {
        const char* name;
        std::string hip, leg;
        bool flipX;
        float skeletonX;
        // The leg's world transform.
        float worldX, worldY, m00, m01, m10, m11, rotation, scaleX, scaleY;
    };
    // In "hip turned a quarter" the leg's place (8, 0) turns to (0, 8) and the hip's (0, 16) is
    // added, giving (0, 24). Turning off inheritance changes only the leg's own axes: its place
    // still follows the hip. In "both turn and scale" the 8 doubles to 16, so the leg stands at 16
    // + 16 = 32 and its angles add up to 180. The flipped row gives 5 - 8 = -3, with the flip in
    // m00 and not in the rotation.
    const Case cases[] = {
        {"setup pose", "", "", false, 0, 8, 16, 1, 0, 0, 1, 0, 1, 1},
        {"hip turned a quarter", R"("angle": 90)", "", false, 0, 0, 24, 0, -1, 1, 0, 90, 1, 1},
        {"leg keeps its own rotation", R"("angle": 90)", R"("inherit": {"rotation": false})", false, 0, 0, 24, 1, 0,
         0, 1, 0, 1, 1},
        {"hip scaled", R"("scale": [2, 3])", "", false, 0, 16, 16, 2, 0, 0, 3, 0, 2, 3},
        {"leg keeps its own scale", R"("scale": [2, 3])", R"("inherit": {"scale": false})", false, 0, 16, 16, 1, 0,
         0, 1, 0, 1, 1},
        {"both turn and scale", R"("angle": 90, "scale": [2, 2])", R"("angle": 90)", false, 0, 0, 32, -2, 0, 0, -2,
         180, 2, 2},
        {"leg scaled on a turned hip", R"("angle": 90)", R"("scale": [2, 1])", false, 0, 0, 24, 0, -1, 2, 0, 90, 2, 1},
        {"flipped and moved", "", "", true, 5, -3, 16, -1, 0, 0, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* node = load(chain(c.hip, c.leg));
        ASSERT_NE(node, nullptr);
        Skeleton* skeleton = node->getSkeleton();
        // Flip and place belong to the skeleton and show in the bones only after
        // updateWorldTransform has computed them again.
        skeleton->flipX = c.flipX;
        skeleton->x = c.skeletonX;
        node->updateWorldTransform();
        const Bone* leg = node->findBone("leg");
        ASSERT_NE(leg, nullptr);
        // The bone's parent link points at the same object findBone returns, not at a copy.
        EXPECT_EQ(leg->parent, node->findBone("hip"));
        EXPECT_NEAR(leg->worldX, c.worldX, 1e-4f);
        EXPECT_NEAR(leg->worldY, c.worldY, 1e-4f);
        EXPECT_NEAR(leg->m00, c.m00, 1e-5f);
        EXPECT_NEAR(leg->m01, c.m01, 1e-5f);
        EXPECT_NEAR(leg->m10, c.m10, 1e-5f);
        EXPECT_NEAR(leg->m11, c.m11, 1e-5f);
        EXPECT_NEAR(leg->worldRotation, c.rotation, 1e-4f);
        EXPECT_NEAR(leg->worldScaleX, c.scaleX, 1e-5f);
        EXPECT_NEAR(leg->worldScaleY, c.scaleY, 1e-5f);
    }
}

TEST_F(SpineTest, TheFixtureReadsAsWritten) {
    SkeletonAnimation* node = walker();
    ASSERT_NE(node, nullptr);
    const Skeleton& skeleton = *node->getSkeleton();
    ASSERT_EQ(skeleton.bones.size(), 3u);
    EXPECT_EQ(skeleton.bones[0].data->name, "root");
    EXPECT_EQ(skeleton.bones[0].parent, nullptr);
    // Bones stand in file order with each parent before its child, so index 2 is the leg and its
    // parent is the hip.
    EXPECT_EQ(skeleton.bones[2].data->parent->name, "hip");
    EXPECT_FLOAT_EQ(skeleton.bones[1].data->length, 8);
    EXPECT_TRUE(skeleton.bones[2].data->inheritRotation);
    ASSERT_EQ(skeleton.slots.size(), 1u);
    const Slot& body = skeleton.slots[0];
    EXPECT_EQ(body.data->name, "body");
    EXPECT_EQ(body.data->boneData->name, "leg");
    EXPECT_EQ(body.data->attachmentName, "body");
    EXPECT_EQ(body.data->blendMode, BlendMode::Normal);
    // The setup pose already shows the attachment the slot's data names, before any animation is
    // set.
    ASSERT_NE(body.attachment, nullptr);
    EXPECT_EQ(body.attachment->name, "body");
    EXPECT_EQ(body.attachment->type, AttachmentType::Region);
    EXPECT_EQ(static_cast<RegionAttachment*>(body.attachment)->region->name, "body");

    const SkeletonData& data = *skeleton.data;
    const EventData* step = data.findEvent("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->intValue, 1);
    EXPECT_FLOAT_EQ(step->floatValue, 0.5f);
    EXPECT_EQ(step->stringValue, "left");
    const spine::Animation* walk = data.findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->duration, 1);
    ASSERT_EQ(walk->timelines.size(), 3u);
    EXPECT_EQ(walk->timelines[0]->type, TimelineType::Translate);
    EXPECT_EQ(walk->timelines[2]->type, TimelineType::Event);
    ASSERT_NE(walk->eventTimeline, nullptr);
    EXPECT_FLOAT_EQ(walk->eventTimeline->events.at(0).time, 0.5f);
    EXPECT_FLOAT_EQ(data.findAnimation("jump")->duration, 0.5f);

    // The scale multiplies lengths and places, not angles or factors.
    SkeletonAnimation* half = SkeletonAnimation::createWithFile(kWalkerJson, kWalkerAtlas, 0.5f);
    // A scale of 0.5 halves the hip's height from 16 to 8, its length from 8 to 4 and the region's
    // width to 4.
    ASSERT_NE(half, nullptr);
    EXPECT_FLOAT_EQ(half->findBone("hip")->data->y, 8);
    EXPECT_FLOAT_EQ(half->findBone("hip")->data->length, 4);
    EXPECT_FLOAT_EQ(static_cast<RegionAttachment*>(half->findSlot("body")->attachment)->width, 4);
    half->setAnimation(0, "walk", false);
    half->update(0.5f);
    // Translation keys are scaled too, so the hip's 24 at half a second becomes 12, while the
    // leg's 45 degrees stay as they are.
    EXPECT_FLOAT_EQ(half->findBone("hip")->x, 12);
    EXPECT_FLOAT_EQ(half->findBone("leg")->rotation, 45);
}

TEST_F(SpineTest, KeyframesInterpolateBetweenKeysAndHoldAtThem) {
    struct Case {
        float time;
        bool loop;
        float hipX, legRotation;
    };
    // The hip goes from 0 to 24 in the first half second and back in the second, so 0.1 s is a
    // fifth of the way: 4.8 and 9 degrees. After 1.5 s an entry played once holds its last key,
    // while a looping one has wrapped to 0.5 s and shows the peak.
    const Case cases[] = {
        {0, false, 0, 0},        {0.25f, false, 12, 22.5f}, {0.5f, false, 24, 45},  {0.75f, false, 12, 22.5f},
        {1, false, 0, 0},        {1.5f, false, 0, 0},       {1.5f, true, 24, 45},   {0.1f, true, 4.8f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << (c.loop ? " looping" : ""));
        // Each row takes a new node, because time adds up in an entry.
        SkeletonAnimation* node = walker();
        ASSERT_NE(node->setAnimation(0, "walk", c.loop), nullptr);
        node->update(c.time);
        EXPECT_NEAR(node->findBone("hip")->x, c.hipX, 1e-4f);
        EXPECT_NEAR(node->findBone("leg")->rotation, c.legRotation, 1e-4f);
        // World transforms follow in the same update.
        EXPECT_NEAR(node->findBone("leg")->worldX, c.hipX + 8, 1e-4f);
    }
    // The node's time scale stretches the step.
    SkeletonAnimation* slow = walker();
    // Half a second at half speed moves the entry 0.25 s, which gives the hip 12.
    slow->setTimeScale(0.5f);
    slow->setAnimation(0, "walk", false);
    slow->update(0.5f);
    EXPECT_NEAR(slow->findBone("hip")->x, 12, 1e-4f);
    EXPECT_FLOAT_EQ(slow->getCurrent()->time, 0.25f);
}

TEST_F(SpineTest, AttachmentsSwitchByKeyByNameAndBySkin) {
    SkeletonAnimation* node = walker();
    Slot* body = node->findSlot("body");
    ASSERT_NE(body, nullptr);
    node->setAnimation(0, "jump", false);
    // A step of zero applies the pose at the current time without moving on, so the key at 0
    // already shows.
    node->update(0);
    ASSERT_NE(body->attachment, nullptr);
    EXPECT_EQ(body->attachment->name, "dot");
    node->update(0.3f);
    EXPECT_EQ(body->attachment, nullptr) << "the key of null hides it";
    // Stops the animation so that no later key can change the slot under the direct calls below.
    node->clearTracks();

    struct Case {
        const char* slot;
        const char* attachment;
        bool found;
        const char* shown;  // null: none
    };
    // The rows run on one slot in order: after "dot" is shown, the two refused calls leave it
    // showing. Both null and an empty name count as a successful request to show nothing.
    const Case cases[] = {
        {"body", "body", true, "body"}, {"body", "dot", true, "dot"},  {"body", "nope", false, "dot"},
        {"nope", "body", false, "dot"}, {"body", nullptr, true, nullptr}, {"body", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << (c.attachment ? c.attachment : "(null)"));
        EXPECT_EQ(node->setAttachment(c.slot, c.attachment), c.found);
        if (c.shown)
            EXPECT_EQ(body->attachment ? body->attachment->name : "(none)", c.shown);
        else
            EXPECT_EQ(body->attachment, nullptr);
    }
    // Compares pointers: the node hands out the default skin's own attachment for slot 0.
    EXPECT_EQ(node->getAttachment("body", "dot"), node->getSkeleton()->data->defaultSkin->getAttachment(0, "dot"));
    EXPECT_EQ(node->getAttachment("body", "nope"), nullptr);
    EXPECT_EQ(node->getAttachment("nope", "dot"), nullptr);

    // A skin shows its own attachment of the name a slot shows.
    node->setSlotsToSetupPose();
    // An unknown skin name is refused.
    EXPECT_FALSE(node->setSkin("nope"));
    // The slot goes on showing the name "body", but the small skin has its own attachment of that
    // name, drawn from the region "dot".
    EXPECT_TRUE(node->setSkin("small"));
    ASSERT_NE(body->attachment, nullptr);
    EXPECT_EQ(static_cast<RegionAttachment*>(body->attachment)->region->name, "dot");
    EXPECT_EQ(node->getSkeleton()->getSkin()->name, "small");
    // Null goes back to the default attachments. The cast says which overload is meant.
    EXPECT_TRUE(node->setSkin(static_cast<const char*>(nullptr)));
    EXPECT_EQ(static_cast<RegionAttachment*>(body->attachment)->region->name, "body");
}

TEST_F(SpineTest, AnEventKeyIsReportedOnceForEachTimeItIsCrossed) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        int events;
    };
    // Added up in float, these steps need not land exactly on the key or on the end, which is the
    // rounding these rows exercise.
    std::vector<float> hundredths(100, 0.01f);
    // A key belongs to the step that reaches it: 0.5 reports it, and a following step of 0.3 that
    // starts there does not. Looping over 0.4 and 0.7 gives 1.1 s, past the key once; another 0.5
    // gives 1.6 s and passes it again. A single step of 2.7 s passes 0.5, 1.5 and 2.5, so it
    // reports three.
    const Case cases[] = {
        {"one large step", false, {0.9f}, 1},
        {"a step ending on the key", false, {0.5f}, 1},
        {"a step starting on the key", false, {0.5f, 0.3f}, 1},
        {"many small steps", false, hundredths, 1},
        {"past the end, held", false, {0.9f, 3}, 1},
        {"a loop wrap", true, {0.4f, 0.7f}, 1},
        {"the next pass", true, {0.4f, 0.7f, 0.5f}, 2},
        {"small steps over two passes", true, std::vector<float>(200, 0.01f), 2},
        {"one step over three passes", true, {2.7f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* node = walker();
        int events = 0;
        // Captures the local counter by reference, so the node must not be updated after this row
        // ends.
        node->setEventListener([&](int track, spine::Event* event) {
            EXPECT_EQ(track, 0);
            EXPECT_EQ(event->data->name, "step");
            EXPECT_EQ(event->intValue, 1);
            EXPECT_EQ(event->stringValue, "left");
            ++events;
        });
        node->setAnimation(0, "walk", c.loop);
        for (float step : c.steps) node->update(step);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(SpineTest, EventKeysComeInTimeOrderWithTheirOwnValues) {
    SkeletonAnimation* node = load(R"({"format": "quillomar-skeleton",
        "events": [{"name": "a", "int": 7, "string": "x"}, {"name": "b", "float": 2.5}],
        "animations": [{"name": "keys", "duration": 1, "channels": [{"events":
            [[0, "a"], [0.2, "b"], [0.2, "a", {"int": -3, "float": 1.25, "string": null}], [1, "b"]]}]}]})");
    ASSERT_NE(node, nullptr);
    std::vector<std::string> seen;
    node->setEventListener([&](int, spine::Event* event) {
        // A key without a string prints as "null", which keeps it apart from an empty string.
        seen.push_back(event->data->name + " " + std::to_string(event->intValue) + " " +
                       std::to_string(event->floatValue) + " " + event->stringValue.value_or("null"));
    });
    node->setAnimation(0, "keys", true);
    // A key at time 0 is reported by an update that does not move time at all.
    node->update(0);
    node->update(1.1f);
    // After the first "a", the step to 1.1 s passes both keys at 0.2 in the order they are listed,
    // then the key at 1, then the key at 0 of the next pass. Values given in a key replace the
    // event's own, including null for a string.
    EXPECT_EQ(seen, (Calls{"a 7 0.000000 x", "b 0 2.500000 null", "a -3 1.250000 null", "b 0 2.500000 null",
                           "a 7 0.000000 x"}));
}

TEST_F(SpineTest, CompletionsCarryTheLoopCount) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        Calls completes;
    };
    // The count is the number of whole passes reached, so four steps of 0.6 report 1 and then 2,
    // while one step of 2.5 makes a single call carrying 2. That also holds for an entry that
    // plays once, if one step takes it that far. Landing exactly on the end counts as complete.
    const Case cases[] = {
        {"looping, pass by pass", true, {0.6f, 0.6f, 0.6f, 0.6f}, {"complete 0 1", "complete 0 2"}},
        {"looping, one step over two passes", true, {2.5f}, {"complete 0 2"}},
        {"looping, ending on the end", true, {1}, {"complete 0 1"}},
        {"once", false, {0.6f, 0.6f, 0.6f}, {"complete 0 1"}},
        {"once, one long step", false, {2.5f}, {"complete 0 2"}},
        {"short of the end", false, {0.99f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* node = walker();
        node->setAnimation(0, "walk", c.loop);
        node->setCompleteListener([this](int track, int loops) {
            calls.push_back("complete " + std::to_string(track) + " " + std::to_string(loops));
        });
        for (float step : c.steps) node->update(step);
        EXPECT_EQ(takeCalls(), c.completes);
    }
}

TEST_F(SpineTest, ReplacingAPlayingEntryEndsItThenStartsTheNewOneBeforeReturning) {
    SkeletonAnimation* node = walker();
    record(node);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    ASSERT_NE(walk, nullptr);
    // The start is reported inside setAnimation, before it returns, and not in the next update.
    EXPECT_EQ(takeCalls(), (Calls{"start 0"}));
    node->update(0.25f);
    EXPECT_EQ(takeCalls(), Calls{});
    TrackEntry* jump = node->setAnimation(0, "jump", false);
    // The old entry's end comes before the new one's start, both within the call.
    EXPECT_EQ(takeCalls(), (Calls{"end 0", "start 0"}));
    EXPECT_EQ(node->getCurrent(0), jump);
    EXPECT_EQ(jump->animation->name, "jump");
    // `previous` is set only while two entries mix, so without a mix the replaced entry is not
    // kept.
    EXPECT_EQ(jump->previous, nullptr) << "no mix set";
    EXPECT_FLOAT_EQ(jump->time, 0);
    EXPECT_FLOAT_EQ(jump->endTime, 0.5f);

    // On another track, and with a listener that starts something else.
    node->setStartListener([&](int track) {
        calls.push_back("start " + std::to_string(track));
        // Replaces the entry from inside its own start report. The test for "walk" stops the
        // recursion, since the jump started here triggers this listener again.
        if (track == 1 && node->getCurrent(1)->animation->name == "walk") node->setAnimation(1, "jump", false);
    });
    // The outer call returns the entry that is current at the end, not the walk it created,
    // because the listener has replaced that one in the meantime. The log shows this as start,
    // end, start.
    TrackEntry* current = node->setAnimation(1, "walk", false);
    EXPECT_EQ(takeCalls(), (Calls{"start 1", "end 1", "start 1"}));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, node->getCurrent(1));
    EXPECT_EQ(current->animation->name, "jump");
}

TEST_F(SpineTest, AnUnknownAnimationIsLoggedAndMakesNoEntry) {
    SkeletonAnimation* node = walker();
    record(node);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    // Drops the start of the walk so that the check at the end proves the refused calls told no
    // listener.
    takeCalls();
    testing::internal::CaptureStdout();
    EXPECT_EQ(node->setAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "nope", true, 0), nullptr);
    node->setMix("walk", "nope", 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // One line comes from each of the three refused calls, setMix among them.
    EXPECT_EQ(out, "Spine: Animation not found: nope\nSpine: Animation not found: nope\n"
                   "Spine: Animation not found: nope\n");
    // The playing entry and its empty queue are untouched by the refused names.
    EXPECT_EQ(node->getCurrent(0), walk);
    EXPECT_EQ(walk->next, nullptr);
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(SpineTest, AQueuedEntryStartsAfterItsDelay) {
    SkeletonAnimation* node = walker();
    record(node);
    // On an empty track it plays at once.
    TrackEntry* walk = node->addAnimation(0, "walk", true, 5);
    // With nothing to wait for, the delay of 5 has no effect and the start is reported inside
    // addAnimation.
    EXPECT_EQ(takeCalls(), (Calls{"start 0"}));
    EXPECT_EQ(node->getCurrent(0), walk);

    // The delay counts on the time of the entry in front, so the jump is due when the walk reaches
    // 0.5 s, though the walk loops.
    TrackEntry* jump = node->addAnimation(0, "jump", false, 0.5f);
    TrackEntry* last = node->addAnimation(0, "walk", false, 0);
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_EQ(walk->next, jump);
    EXPECT_EQ(jump->next, last);
    EXPECT_FLOAT_EQ(jump->delay, 0.5f);
    // The entry before this one is the jump, which lasts 0.5 s.
    EXPECT_FLOAT_EQ(last->delay, 0.5f) << "a delay of 0 is the end of the entry before";

    node->update(0.3f);
    EXPECT_EQ(node->getCurrent(0), walk);
    EXPECT_EQ(takeCalls(), Calls{});
    // The walk is now at 0.6 s, 0.1 past the delay, and the jump starts with that 0.1 already on
    // its clock.
    node->update(0.3f);
    EXPECT_EQ(node->getCurrent(0), jump);
    EXPECT_NEAR(jump->time, 0.1f, 1e-6f) << "the time past the delay is carried over";
    // The walk's key at 0.5 s is still reported before it ends, so handing over does not lose
    // events.
    EXPECT_EQ(takeCalls(), (Calls{"event 0 step", "end 0", "start 0"}));
    // The jump reaches 0.55 s, past its end at 0.5, so it completes, ends, and gives way to the
    // walk with 0.05 s left over. At 24 units in half a second, that puts the hip at 2.4.
    node->update(0.45f);
    EXPECT_EQ(node->getCurrent(0), last);
    EXPECT_EQ(takeCalls(), (Calls{"complete 0 1", "end 0", "start 0"}));
    // The entry's pose applies in the update that starts it.
    EXPECT_NEAR(node->findBone("hip")->x, 0.05f / 0.5f * 24, 1e-3f);

    // A negative delay starts before the end; NaN counts as 0.
    SkeletonAnimation* other = walker();
    other->setAnimation(0, "walk", false);
    // Counted back from the end of the one-second walk: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(other->addAnimation(0, "jump", false, -0.25f)->delay, 0.75f);
    EXPECT_FLOAT_EQ(other->addAnimation(0, "walk", false, std::nanf(""))->delay, 0.5f);
    // Counting back 9 s would land before the start, so the delay is held at 0.
    EXPECT_FLOAT_EQ(other->addAnimation(0, "walk", false, -9)->delay, 0);
}

TEST_F(SpineTest, AMixWeighsTheNewEntryInOverItsDuration) {
    // Each animation has a single key per channel, so its pose is constant and any change seen
    // below comes from the mix alone.
    SkeletonAnimation* node = load(R"({"format": "quillomar-skeleton", "bones": [{"name": "root"}],
        "animations": [
            {"name": "left", "channels": [{"bone": "root", "translate": [[0, 0, 0]]},
                                          {"bone": "root", "rotate": [[0, 170]]}]},
            {"name": "right", "channels": [{"bone": "root", "translate": [[0, 10, -20]]},
                                           {"bone": "root", "rotate": [[0, -170]]}]}]})");
    ASSERT_NE(node, nullptr);
    node->setMix("left", "right", 0.4f);
    node->setAnimation(0, "left", true);
    node->update(0.1f);
    TrackEntry* left = node->getCurrent(0);
    TrackEntry* right = node->setAnimation(0, "right", true);
    ASSERT_NE(right, nullptr);
    // The old entry lives on through `previous`, because its pose is needed until the mix is over.
    EXPECT_EQ(right->previous, left);
    EXPECT_EQ(left->next, right) << "the two are linked both ways while they mix";
    EXPECT_FLOAT_EQ(right->mixDuration, 0.4f);

    const Bone& root = *node->findBone("root");
    // One update and the pose expected after it. The new entry's weight is mix time over duration:
    // after 0.1 of 0.4 s it is a quarter, so x is 2.5, y is -5 and the rotation has gone 5 of the
    // 20 degrees from 170 across 180 to -170.
    struct Step {
        float step;
        float x, y, rotation;
        bool mixing;
    };
    // Rotation turns the short way, across 180.
    const Step steps[] = {{0, 0, 0, 170, true}, {0.1f, 2.5f, -5, 175, true}, {0.1f, 5, -10, 180, true},
                          {0.2f, 10, -20, -170, false}};
    for (const Step& s : steps) {
        node->update(s.step);
        SCOPED_TRACE(testing::Message() << "mix time " << right->mixTime);
        EXPECT_NEAR(root.x, s.x, 1e-4f);
        EXPECT_NEAR(root.y, s.y, 1e-4f);
        // Compares angles modulo a full turn, since 190 and -170 are the same direction.
        EXPECT_NEAR(std::remainder(root.rotation - s.rotation, 360.0f), 0, 1e-3f);
        // The link goes in the very update in which the mix time reaches its 0.4 s. `left` must
        // not be used after that.
        EXPECT_EQ(right->previous != nullptr, s.mixing);
    }
    // The mixed-out entry was freed; the new one stands alone.
    EXPECT_EQ(right->next, nullptr);

    // Replacing an entry while it mixes drops the one it mixed over.
    node->setMix("right", "left", 1);
    TrackEntry* back = node->setAnimation(0, "left", true);
    EXPECT_EQ(back->previous, right);
    TrackEntry* again = node->setAnimation(0, "right", true);
    EXPECT_EQ(again->previous, back);
    // Only two entries are ever mixed: `again` mixes over `back`, and `right`, which `back` was
    // mixing over, is dropped at once.
    EXPECT_EQ(back->previous, nullptr);
    // Runs the mix once more after the drop, so the update walks the shortened chain.
    node->update(0.1f);
}

TEST_F(SpineTest, ClearingTracksEndsTheirEntries) {
    SkeletonAnimation* node = walker();
    node->setAnimation(0, "walk", true);
    node->setAnimation(2, "jump", true);
    node->addAnimation(2, "walk", true, 0);
    // Installed after the entries were set, so their starts do not show in the log.
    record(node);
    // Clearing a track that never had an entry tells no listener.
    node->clearTrack(1);
    EXPECT_EQ(takeCalls(), Calls{});
    node->clearTrack(2);
    // One end for the playing jump; the walk queued behind it had not started and so has no end to
    // report.
    EXPECT_EQ(takeCalls(), (Calls{"end 2"}));
    EXPECT_EQ(node->getCurrent(2), nullptr);
    EXPECT_NE(node->getCurrent(0), nullptr);

    node->setAnimation(3, "jump", true);
    takeCalls();
    node->clearTracks();
    // Tracks are ended from the lowest index up, and the empty ones between are passed over
    // silently.
    EXPECT_EQ(takeCalls(), (Calls{"end 0", "end 3"}));
    for (int track = 0; track < 4; ++track) EXPECT_EQ(node->getCurrent(track), nullptr);
    // Clearing empties the slots but keeps the list, which had grown to take index 3.
    EXPECT_EQ(node->getState()->tracks.size(), 4u);
    node->update(1);
    EXPECT_EQ(takeCalls(), Calls{});

    // A listener may clear what it is told about.
    node->setAnimation(0, "walk", false);
    // This listener clears the track from inside the update that is reporting on it and writes
    // nothing itself, so the completion shows only as the "end 0" it causes.
    node->setCompleteListener([&](int track, int) { node->clearTrack(track); });
    node->update(2);
    EXPECT_EQ(takeCalls(), (Calls{"start 0", "event 0 step", "end 0"}));
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(SpineTest, AnAnimationWithoutTimelinesAndASlotWithoutAttachmentAreOrdinary) {
    SkeletonAnimation* node = load(R"({"format": "quillomar-skeleton", "bones": [{"name": "root"}],
        "slots": [{"name": "empty", "bone": "root"}], "animations": [{"name": "still"}]})");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->findSlot("empty")->attachment, nullptr);
    EXPECT_TRUE(node->findSlot("empty")->data->attachmentName.empty());
    record(node);
    TrackEntry* still = node->setAnimation(0, "still", true);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->animation->timelines.empty());
    // An end time of 0 is the edge case here: a looping entry of no length has no pass to count
    // time in.
    EXPECT_FLOAT_EQ(still->endTime, 0);
    node->update(0.5f);
    node->update(0.5f);
    // Two updates pass but only one completion comes, so an empty loop does not report again on
    // each frame.
    EXPECT_EQ(takeCalls(), (Calls{"start 0", "complete 0 1"})) << "an empty animation completes once";
    node->addAnimation(0, "still", false, 0);
    node->update(0);
    // The queued entry's delay of 0 means the end of an entry with no length, so it is due at
    // once. A zero step is enough to start and complete it.
    EXPECT_EQ(takeCalls(), (Calls{"end 0", "start 0", "complete 0 1"}));
    EXPECT_EQ(node->findSlot("empty")->attachment, nullptr);
}

TEST_F(SpineTest, TrackIndexesOutOfRangeAreRefused) {
    SkeletonAnimation* node = walker();
    record(node);
    // Below the range, just past it and far past it.
    for (int track : {-1, -100, AnimationState::kMaxTracks, 1 << 30}) {
        SCOPED_TRACE(track);
        EXPECT_EQ(node->setAnimation(track, "walk", true), nullptr);
        EXPECT_EQ(node->addAnimation(track, "walk", true, 0), nullptr);
        EXPECT_EQ(node->getCurrent(track), nullptr);
        node->clearTrack(track);
    }
    // Refusal comes before the list grows; otherwise the index 1 << 30 would ask for a huge
    // allocation.
    EXPECT_EQ(node->getState()->tracks.size(), 0u);
    EXPECT_EQ(takeCalls(), Calls{});
    // The largest index allowed is one less than the limit.
    EXPECT_NE(node->setAnimation(AnimationState::kMaxTracks - 1, "walk", true), nullptr);
    EXPECT_EQ(node->getCurrent(AnimationState::kMaxTracks), nullptr);
}

TEST_F(SpineTest, ANodeWithoutSkeletonDoesNothingSafely) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animation node" : "renderer");
        // Both kinds are driven through the base pointer, so the calls below reach the animation
        // node's overrides where it has them.
        SkeletonRenderer* node = animated ? new SkeletonAnimation() : new SkeletonRenderer();
        node->autorelease();
        EXPECT_EQ(node->getSkeleton(), nullptr);
        EXPECT_FALSE(node->setSkin("small"));
        EXPECT_FALSE(node->setAttachment("body", "body"));
        EXPECT_EQ(node->getAttachment("body", "body"), nullptr);
        EXPECT_EQ(node->findBone("root"), nullptr);
        EXPECT_EQ(node->findSlot("body"), nullptr);
        // These calls have no result to compare; the test is that they return with no skeleton
        // loaded.
        node->setToSetupPose();
        node->setBonesToSetupPose();
        node->setSlotsToSetupPose();
        node->updateWorldTransform();
        node->update(1);
        node->drawSkeleton(cocos2d::Mat4::IDENTITY, 0);
        node->initialize();
        // Null data has to leave the node as empty as it was.
        node->initWithData(nullptr);
        EXPECT_FLOAT_EQ(node->getTimeScale(), 1);
        // The remaining calls exist only on the animation node, so the plain renderer stops here
        // and the cast below is made only when it fits.
        if (!animated) continue;
        auto* animation = static_cast<SkeletonAnimation*>(node);
        EXPECT_EQ(animation->getState(), nullptr);
        EXPECT_EQ(animation->setAnimation(0, "walk", true), nullptr);
        EXPECT_EQ(animation->addAnimation(0, "walk", true, 0), nullptr);
        EXPECT_EQ(animation->getCurrent(0), nullptr);
        animation->setMix("walk", "jump", 1);
        animation->clearTrack(0);
        animation->clearTracks();
    }
    // When either file is missing, the caller gets null and not a half-loaded node.
    EXPECT_EQ(SkeletonAnimation::createWithFile("missing.json", kWalkerAtlas), nullptr);
    EXPECT_EQ(SkeletonRenderer::createWithFile(kWalkerJson, "missing.atlas"), nullptr);
}

TEST_F(SpineTest, AListenerMayReinitialiseOrReleaseTheNodeItsUpdateRuns) {
    // The test's is the only reference.
    auto* node = new SkeletonAnimation(kWalkerJson, kWalkerAtlas);
    node->setAnimation(0, "walk", true);
    int ends = 0, events = 0;
    // Loading again replaces the state whose event is being delivered, and the release gives up
    // the last reference to the node. The running update therefore has to keep both until it is
    // done.
    node->setEventListener([&](int, spine::Event*) {
        ++events;
        node->initWithFile(kWalkerJson, kWalkerAtlas);
        node->release();
    });
    node->setEndListener([&](int) { ++ends; });
    // A step of 1.2 s also passes the end at 1 s, so an update that went on reporting from the
    // replaced state would land here.
    node->setCompleteListener([&](int, int) { ADD_FAILURE() << "the old state reported on"; });
    // Crosses the key and the end: the key's listener drops the state and the
    // node, both of which the update still uses.
    node->update(1.2f);
    // The node may be gone by now, so only the local counters are read.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(ends, 0) << "a state dropped with the old data tells no one";
}

TEST_F(SpineTest, MalformedFilesFailToLoadWithALogLine) {
    // A valid pair of bones shared by many rows, so that the part added after it is the only thing
    // wrong.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "leg", "parent": "root"}])";
    // Wraps the body in an object with the accepted format name, which gets a row past the format
    // check to the one it is about.
    auto doc = [](const std::string& body) { return R"({"format": "quillomar-skeleton", )" + body + "}"; };
    struct Case {
        const char* name;
        std::string json;
        // Part of the expected log line, enough to show that the intended check refused the file
        // and not another one.
        const char* says;
    };
    // The nested row is balanced JSON, 100000 lists deep, and must end in a log line, not in
    // exhausted stack. The event integer 4294967296 is 2 to the power 32, just beyond what 32 bits
    // hold.
    const Case cases[] = {
        {"not JSON", "{\"format\": ", "not JSON"},
        {"empty", "", "not JSON"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), "not a JSON object"},
        {"another format", R"({"format": "other"})", "\"format\" is not"},
        {"no format", R"({"bones": []})", "\"format\" is not"},
        {"bones not a list", doc(R"("bones": {})"), "\"bones\" is not an array"},
        {"a bone without name", doc(R"("bones": [{"parent": "x"}])"), "bone 0 has no \"name\""},
        {"a bone named twice", doc(R"("bones": [{"name": "a"}, {"name": "a"}])"), "bone a is named twice"},
        {"an unknown parent", doc(R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}])"),
         "parent b is not a bone listed before it"},
        {"a parent of its own", doc(R"("bones": [{"name": "a", "parent": "a"}])"), "parent a"},
        {"a string for a number", doc(R"("bones": [{"name": "a", "length": "8"}])"), "\"length\" is not a finite"},
        {"a number past float", doc(R"("bones": [{"name": "a", "angle": 1e300}])"), "\"angle\" is not a finite"},
        {"a pair of one", doc(R"("bones": [{"name": "a", "at": [1]}])"), "\"at\" is not a pair"},
        {"an inherit flag not boolean", doc(R"("bones": [{"name": "a", "inherit": {"scale": 0}}])"),
         "\"scale\" is not true or false"},
        {"a slot on no bone", doc(bones + R"(, "slots": [{"name": "s", "bone": "x"}])"), "bone \"x\" is not a bone"},
        {"a bad colour", doc(bones + R"(, "slots": [{"name": "s", "bone": "leg", "colour": "ff00zz00"}])"),
         "\"colour\" is not rrggbbaa"},
        {"a bad blend", doc(bones + R"(, "slots": [{"name": "s", "bone": "leg", "blend": "glow"}])"),
         "\"blend\" is none of"},
        {"a region not in the atlas",
         doc(bones + R"(, "slots": [{"name": "s", "bone": "leg"}], "skins": [{"name": "default", "attachments":
            [{"slot": "s", "name": "a", "region": "nope"}]}])"),
         "region nope is not in the atlas"},
        {"an attachment on no slot",
         doc(bones + R"(, "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "body"}]}])"),
         "slot \"s\" is not a slot"},
        {"keys out of order",
         doc(bones + R"(, "animations": [{"name": "a", "channels": [{"bone": "leg", "rotate": [[1, 0], [0.5, 1]]}]}])"),
         "key 1 comes before the key above it"},
        {"a negative time",
         doc(bones + R"(, "animations": [{"name": "a", "channels": [{"bone": "leg", "rotate": [[-1, 0]]}]}])"),
         "key 0 does not start with a time"},
        {"a key of too many values",
         doc(bones + R"(, "animations": [{"name": "a", "channels": [{"bone": "leg", "translate": [[0, 1, 2, 3]]}]}])"),
         "key 0 is not [time, x, y]"},
        {"a channel of no kind", doc(bones + R"(, "animations": [{"name": "a", "channels": [{"bone": "leg"}]}])"),
         "has none of rotate"},
        {"a bone channel without bone",
         doc(bones + R"(, "animations": [{"name": "a", "channels": [{"rotate": [[0, 1]]}]}])"), "needs a \"bone\""},
        {"an unknown event",
         doc(bones + R"(, "animations": [{"name": "a", "channels": [{"events": [[0, "boom"]]}]}])"),
         "is not [time, event name"},
        {"an event int out of range", doc(R"("events": [{"name": "e", "int": 4294967296}])"),
         "\"int\" is not a 32-bit integer"},
        {"a duration short of the keys",
         doc(bones + R"(, "animations": [{"name": "a", "duration": 0.5, "channels": [{"bone": "leg",
            "rotate": [[1, 0]]}]}])"),
         "\"duration\" ends before its last key"},
        {"an animation named twice", doc(R"("animations": [{"name": "a"}, {"name": "a"}])"),
         "animation a is named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("bad.json", c.json);
        testing::internal::CaptureStdout();
        SkeletonAnimation* node = SkeletonAnimation::createWithFile(folder.path("bad.json"), kWalkerAtlas);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(node, nullptr);
        // Exactly one line: a fault is reported once, with no further messages following from it.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find("Spine: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }

    struct AtlasCase {
        const char* name;
        const char* text;
        const char* says;
        // The texture cache names an image it cannot load itself.
        int lines = 1;
    };
    // The page image is 16 pixels wide, so a region at 10 with width 8 would end at 18 and is
    // refused. The number after the first colon in `says` is the line of the atlas text.
    const AtlasCase atlases[] = {
        {"a region before any page", "region a 0 0 1 1\n", ":1: a region before any page"},
        {"a missing page image", "page nope.png\n", ":1: page image does not load: nope.png", 2},
        {"a region off its page", "page walker.png\nregion a 10 10 8 8\n", ":2: region a leaves its page"},
        {"a region of no size", "page walker.png\nregion a 0 0 0 4\n", "not a size in whole pixels"},
        {"a negative place", "page walker.png\nregion a -1 0 4 4\n", "not a size in whole pixels"},
        {"a huge place", "page walker.png\nregion a 99999999999 0 4 4\n", "not a size in whole pixels"},
        {"a short region", "page walker.png\nregion a 0 0 4\n", "a region is: region NAME X Y WIDTH HEIGHT"},
        {"a region named twice", "page walker.png\nregion a 0 0 4 4\nregion a 4 4 4 4\n", "region a named twice"},
        {"an unknown line", "page walker.png\nframe a\n", ":2: unknown line: frame"},
        {"a page without image", "page   \n", "a page names no image"},
    };
    for (const AtlasCase& c : atlases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        // The atlas text is passed in directly; the path gives it a name and a folder, and the
        // page image is found in the fixtures.
        std::shared_ptr<Atlas> atlas = Atlas::createFromText(c.text, kFixtures + "test.atlas");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(atlas, nullptr);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.lines) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // Comments, blank lines and a page name with a space around it read.
    std::shared_ptr<Atlas> atlas =
        Atlas::createFromText("# pages\n\npage walker.png  \r\nregion a 4 8 4 8\n", kFixtures + "test.atlas");
    // The page name was followed by two spaces and a carriage return, so loading at all shows that
    // these were trimmed off.
    ASSERT_NE(atlas, nullptr);
    const AtlasRegion* region = atlas->findRegion("a");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->page->width, 16);
    // Texture coordinates are pixels over page size: the left edge is 4/16 = 0.25 and the right (4
    // + 4)/16 = 0.5; the top is 8/16 = 0.5 and the bottom (8 + 8)/16 = 1, so a region may touch
    // the page's edge.
    EXPECT_FLOAT_EQ(region->u, 0.25f);
    EXPECT_FLOAT_EQ(region->v, 0.5f);
    EXPECT_FLOAT_EQ(region->u2, 0.5f);
    EXPECT_FLOAT_EQ(region->v2, 1);
}

}  // namespace
