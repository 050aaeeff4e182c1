// The engine stand-in's director: the scene stack and its transitions, the
// frame loop with pause, coordinates, matrix stacks and services, driven
// directly without a script runtime.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Scene.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "game_fixture.h"
#include "image_files.h"
#include "node_fakes.h"
#include "platform/GLViewImpl.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

namespace {

// A scene that writes its life-cycle calls into a shared journal.
class JournalScene : public Scene {
public:
    // The constructor is private, so scenes come from here. The reference that new gives goes to
    // the current autorelease pool, so the caller owns nothing: it must hand the scene to the
    // director, or retain it, before the pool is next cleared.
    static JournalScene* make(std::string label, std::vector<std::string>* journal) {
        auto* scene = new JournalScene(std::move(label), journal);
        scene->init();
        scene->autorelease();
        return scene;
    }

    // The life-cycle overrides write their entry before they call the base, so the scene's own
    // line comes ahead of anything the base call sets off, and the journal shows the order in
    // which the calls began.
    void onEnter() override {
        note("onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // The base is not called: the entry alone tells that the scene was visited for drawing.
    // frame() filters these entries out, while tests that read the journal directly see them.
    void draw(Renderer*, const Mat4&, uint32_t) override { note("draw"); }

private:
    JournalScene(std::string label, std::vector<std::string>* journal)
        : _label(std::move(label)), _journal(journal) {}
    // Joins label and call with a dot, so label "A" and "onEnter" give "A.onEnter". frame() relies
    // on this form when it looks for ".draw".
    void note(const char* what) { _journal->push_back(_label + "." + what); }

    std::string _label;
    // Not owned, and written to until the scene's cleanup, so the vector has to outlive the scene.
    std::vector<std::string>* _journal;
};

// Gives each test a director with a view and no scene. Scene requests take effect in mainLoop, so
// a test makes a request, runs a frame and then compares the journal with the expected calls.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        // The size and coordinate tests rest on these numbers: a window y becomes 540 - y in GL
        // coordinates.
        director->setOpenGLView(GLViewImpl::createWithRect("director test", Rect(0, 0, 960, 540)));
    }

    // The script engine goes first, so nothing the director does while it ends can reach an engine
    // that a test installed.
    void TearDown() override {
        ScriptEngineManager::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        // Some tests have already ended the director, which leaves the member pointer dangling.
        // Asking for a living instance avoids using it, and avoids creating a new director just to
        // end it.
        if (Director* alive = Director::getInstanceIfAlive()) {
            alive->end();
            // end() only makes a request. This further frame carries it out, so that the next test
            // starts with a new director.
            alive->mainLoop();
        }
    }

    // The journal of one frame.
    std::vector<std::string> frame() {
        // Whatever was written before this frame is lost here. Calls that a request makes at once,
        // such as the cleanup of a pending scene, have to be checked in the journal before frame()
        // is called.
        journal.clear();
        director->mainLoop();
        std::vector<std::string> seen;
        // A running scene is drawn each frame, which would add "A.draw" to the expected lists. The
        // member keeps the full record, so a test can still compare that after the frame.
        for (const std::string& entry : journal)
            if (entry.find(".draw") == std::string::npos) seen.push_back(entry);
        return seen;
    }

    JournalScene* scene(const char* label) { return JournalScene::make(label, &journal); }

    // Not owned. It dangles once a frame has carried out end() or the pop of the last scene, so
    // after that tests ask getInstanceIfAlive() instead.
    Director* director = nullptr;
    // As a member it still exists while TearDown ends the director, so scenes that exit at that
    // point write into a living vector.
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(DirectorTest, SceneStackTransitions) {
    // Each frame drains the autorelease pool: scenes are made as they are
    // handed over.
    JournalScene* a = scene("A");
    // This only queues the scene. The director has to hold it from here on, since the frame that
    // enters it also drains the pool.
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "switched at the next frame";
    EXPECT_EQ(frame(), (Journal{"A.onEnter", "A.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());

    // Pushed over: the old scene leaves without cleanup and comes back.
    director->pushScene(scene("B"));
    // The flag says whether the scene that leaves at the next switch gets cleanup: false after a
    // push, true after a pop. The two journals that follow differ in just that entry.
    EXPECT_FALSE(director->isSendCleanupToScene());
    // The old scene completes both exit steps before the new one enters, so the two are not
    // running at the same time.
    EXPECT_EQ(frame(),
              (Journal{"A.onExitTransitionDidStart", "A.onExit", "B.onEnter", "B.onEnterTransitionDidFinish"}));
    director->popScene();
    EXPECT_TRUE(director->isSendCleanupToScene());
    EXPECT_EQ(frame(), (Journal{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "A.onEnter",
                                "A.onEnterTransitionDidFinish"}));

    // Replaced: the old scene leaves for good.
    JournalScene* c = scene("C");
    director->replaceScene(c);
    EXPECT_EQ(frame(), (Journal{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "C.onEnter",
                                "C.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(frame(), Journal{}) << "nothing changes without a request";
    // The five frames are those of run, push, pop, replace and the idle one, which counts although
    // no scene changed.
    EXPECT_EQ(director->getTotalFrames(), 5u);
}

TEST_F(DirectorTest, ReplacingAPendingSceneCleansItUpUnseen) {
    JournalScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // The first frame left A's entries in the journal. Clearing them lets the next check see only
    // what the two requests do at once, before any frame.
    journal.clear();
    director->pushScene(scene("B"));
    // The later request decides about cleanup: the push alone would have spared A, but the replace
    // after it has A cleaned up. The stack goes from A, B to A, C.
    director->replaceScene(scene("C"));
    EXPECT_EQ(journal, (Journal{"B.cleanup"})) << "B never ran: cleaned up, not exited";
    // Replacing counts as leaving: the running scene is cleaned up although
    // it stays beneath the new one.
    EXPECT_EQ(frame(), (Journal{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "C.onEnter",
                                "C.onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, ReplacingBeforeTheFirstFrameReplacesTheSceneSetToRun) {
    director->runWithScene(scene("A"));
    JournalScene* b = scene("B");
    director->replaceScene(b);
    // No frame has run yet, so this entry was written inside replaceScene itself.
    EXPECT_EQ(journal, (Journal{"A.cleanup"})) << "A never ran";
    EXPECT_EQ(frame(), (Journal{"B.onEnter", "B.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director->getRunningScene(), b);
    // B is the only scene: popping it ends the game, with no A beneath.
    director->popScene();
    frame();
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr);
    // The whole journal is compared, so this also shows that the ending frame draws nothing. A
    // scene that leaves because the game ends gets onExit and cleanup, without the
    // onExitTransitionDidStart of an ordinary switch.
    EXPECT_EQ(journal, (Journal{"B.onExit", "B.cleanup"}));
}

TEST_F(DirectorTest, PopToALevel) {
    JournalScene* root = scene("root");
    director->runWithScene(root);
    frame();
    // The frame after each push lets the scene enter before the next one covers it. Without it
    // "middle" would still be pending when "top" arrives, and its later cleanup would not show
    // what happens to a scene that has run.
    director->pushScene(scene("middle"));
    frame();
    director->pushScene(scene("top"));
    frame();

    // The stack is three deep, with root at level 1. Level 3 is where it stands already, 10 lies
    // above it and -1 is no level, so there is nothing to pop.
    for (int ignored : {-1, 3, 10}) {
        director->popToSceneStackLevel(ignored);
        EXPECT_EQ(frame(), Journal{}) << ignored;
    }
    // The scenes between leave at once; the running one at the next frame.
    journal.clear();
    director->popToRootScene();
    // Checked before frame() clears the journal: "middle" is cleaned up inside popToRootScene,
    // while "top" still runs.
    EXPECT_EQ(journal, (Journal{"middle.cleanup"})) << "pushed over, so already exited";
    EXPECT_EQ(frame(), (Journal{"top.onExitTransitionDidStart", "top.onExit", "top.cleanup", "root.onEnter",
                                "root.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director->getRunningScene(), root);

    // Popping the last scene ends the game at the next frame.
    director->popScene();
    // The request alone must leave the director alive, because the caller may still be using it.
    EXPECT_NE(Director::getInstanceIfAlive(), nullptr);
    frame();
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr);
    EXPECT_EQ(journal, (Journal{"root.onExit", "root.cleanup"}));
}

TEST_F(DirectorTest, SceneRequestsThatCannotBeMetAreRefused) {
    director->runWithScene(nullptr);
    director->pushScene(nullptr);
    director->replaceScene(nullptr);
    director->popScene();
    frame();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // An ASSERT, because the rest of the test goes through the director pointer, which would
    // dangle if the pop had ended it.
    ASSERT_NE(Director::getInstanceIfAlive(), nullptr) << "popping an empty stack ends nothing";

    JournalScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // B is refused and belongs to the pool alone, so the next frame frees it. It leaves no entry,
    // not even a cleanup, because the director did not take it.
    director->runWithScene(scene("B"));
    director->replaceScene(nullptr);
    EXPECT_EQ(frame(), Journal{}) << "a scene runs already";
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, RestartExitsTheRunningSceneThenTellsTheScriptEngine) {
    // The fake records the events sent to scripts. The test does not delete it: TearDown destroys
    // the engine through its manager.
    node_fakes::FakeScriptEngine* engine = node_fakes::installFakeEngine();
    JournalScene* a = scene("A");
    director->runWithScene(a);
    frame();
    director->restart();
    EXPECT_EQ(director->getRunningScene(), a) << "at the next frame";
    // Drops the events from A's entering, so those left come from the frame that carries out the
    // restart.
    engine->events.clear();
    frame();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(journal.at(0), "A.onExit");
    EXPECT_EQ(journal.at(1), "A.cleanup");
    ASSERT_FALSE(engine->events.empty());
    // The restart event has to be the last one, after whatever the exiting scene reports, so that
    // scripts start again with no scene running.
    EXPECT_EQ(engine->events.back().type, kRestartGame);
    EXPECT_NE(Director::getInstanceIfAlive(), nullptr);
}

TEST_F(DirectorTest, RestartDropsTheImageLoadsOfItsTextureCache) {
    GameFolder folder;
    image_files::write(folder.path("a.png").string(), image_files::png(1, 1, PNG_COLOR_TYPE_GRAY, {9}));
    TextureCache* cache = director->getTextureCache();
    int dropped = 0, answered = 0;
    // This callback must not run at all: the counter stays at 0 when the restart has dropped the
    // load.
    cache->addImageAsync("a.png", [&](Texture2D*) { ++dropped; });
    director->restart();
    // The first of these frames carries out the restart. The others give a load that wrongly
    // survived it time to answer.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(dropped, 0);

    // The cache goes on loading after the restart.
    cache->addImageAsync("a.png", [&](Texture2D* texture) { answered += texture != nullptr; });
    // The image loads in the background, so the loop polls for it. It stops at the first answer
    // and gives up after 2000 rounds of at least a millisecond each, about two seconds.
    for (int i = 0; i < 2000 && !answered; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The counter grows only for a texture that is not null, so a failed load shows up here as 0.
    // The old callback is checked again, since the same file has now been loaded.
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(DirectorTest, PurgeAndRestartLetTheSpriteFramesGo) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* held = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1));
    // The test's own reference makes this frame count as in use during the purge, and keeps the
    // pointer valid after the cache has let go.
    held->retain();
    cache->addSpriteFrame(held, "held");
    cache->addSpriteFrame(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), "unused");
    // Drains the pool. Until then the pool also holds a reference to "unused", which would make it
    // look in use and let it survive the purge.
    frame();
    director->purgeCachedData();
    EXPECT_EQ(cache->getSpriteFrameByName("unused"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("held"), held);

    // The next game starts with no frames of the last one.
    director->restart();
    frame();
    // The cache is fetched anew, because the old pointer need not be valid after a restart.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("held"), nullptr);
    // The one reference left is the test's own, so the cache has given up its share and not just
    // its name for the frame.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();
}

TEST_F(DirectorTest, PausedDirectorDrawsButDoesNotTick) {
    int ticks = 0;
    std::vector<float> deltas;
    // An interval of 0 asks for a call each frame, and the false starts the timer unpaused. The
    // fixture serves as the target that identifies it.
    director->getScheduler()->schedule(
        [&](float dt) {
            ++ticks;
            deltas.push_back(dt);
        },
        this, 0, false, "tick");
    JournalScene* a = scene("A");
    director->runWithScene(a);
    director->mainLoop();
    EXPECT_EQ(ticks, 1);

    float interval = director->getAnimationInterval();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.25f) << "draws less often while paused";
    journal.clear();
    unsigned int frames = director->getTotalFrames();
    director->mainLoop();
    EXPECT_EQ(ticks, 1);
    // A paused frame still counts as a frame, although the scheduler did not advance.
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(journal, (Journal{"A.draw"}));

    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), interval);
    // Resuming marks the next delta to be zeroed, and the frame that follows uses the mark up.
    // Without it the first tick would receive the whole pause as its delta.
    EXPECT_TRUE(director->isNextDeltaTimeZero());
    director->mainLoop();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(deltas.back(), 0.0f) << "the time spent paused is no frame's delta";
    EXPECT_FALSE(director->isNextDeltaTimeZero());
}

TEST_F(DirectorTest, FramesAskedForFromInsideAFrameAreIgnored) {
    int ticks = 0;
    director->getScheduler()->schedule(
        [&](float) {
            ++ticks;
            // All three calls are made while a frame is under way. The nested drawScene and
            // mainLoop must do nothing, or the tick would call itself without end; end() is only
            // remembered.
            director->drawScene();
            director->end();
            director->mainLoop();
        },
        this, 0, false, "reenter");
    director->mainLoop();
    EXPECT_EQ(ticks, 1);
    // One frame in all: neither nested call was counted.
    EXPECT_EQ(director->getTotalFrames(), 1u);
    ASSERT_EQ(Director::getInstanceIfAlive(), director) << "the end waits for the next frame";
    director->mainLoop();
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr);
}

TEST_F(DirectorTest, NotificationNodeRunsAndIsDrawnAfterTheScene) {
    std::vector<std::string> order;
    class Marker : public Node {
    public:
        Marker(const char* label, std::vector<std::string>* order) : _label(label), _order(order) {}
        void draw(Renderer*, const Mat4&, uint32_t) override { _order->push_back(_label); }

    private:
        const char* _label;
        std::vector<std::string>* _order;
    };
    Scene* running = Scene::create();
    auto* inScene = new Marker("scene", &order);
    running->addChild(inScene);
    // The parent holds its own reference after addChild, so the one from new is given back. The
    // notification node below is treated the same way.
    inScene->release();
    auto* notification = new Marker("notification", &order);
    director->setNotificationNode(notification);
    notification->release();
    // The node starts running as soon as it is set, before any scene or frame.
    EXPECT_TRUE(notification->isRunning());
    director->runWithScene(running);
    director->mainLoop();
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "notification"}));

    // Keeps the node alive past its removal, so that it can still be asked whether it is running.
    notification->retain();
    director->setNotificationNode(nullptr);
    EXPECT_FALSE(notification->isRunning());
    EXPECT_EQ(director->getNotificationNode(), nullptr);
    notification->release();
}

TEST_F(DirectorTest, SizesFollowTheView) {
    EXPECT_EQ(director->getWinSize(), Size(960, 540));
    EXPECT_EQ(director->getVisibleSize(), Size(960, 540));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(960, 540));
    director->setContentScaleFactor(2);
    EXPECT_EQ(director->getContentScaleFactor(), 2);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1920, 1080));
    // The eye distance follows the height in points, 540, and not the 1080 pixels that the scale
    // factor has just produced.
    EXPECT_NEAR(director->getZEye(), 540 / 1.1547005f, 1e-3f);
}

TEST_F(DirectorTest, ConvertsBetweenWindowAndGLCoordinates) {
    // The origin, an inner point, the far corner and a fractional point. (10, 20) becomes (10,
    // 520), and converting back must give the same point exactly.
    const Vec2 points[] = {{0, 0}, {10, 20}, {960, 540}, {480.5f, 270.25f}};
    for (auto projection : {Director::Projection::_2D, Director::Projection::_3D}) {
        director->setProjection(projection);
        EXPECT_EQ(director->getProjection(), projection);
        for (const Vec2& p : points) {
            EXPECT_EQ(director->convertToGL(p), Vec2(p.x, 540 - p.y)) << p.x << "," << p.y;
            EXPECT_EQ(director->convertToUI(Vec2(p.x, 540 - p.y)), p) << p.x << "," << p.y;
        }
    }

    // Through a projection the game changed itself.
    director->setProjection(Director::Projection::_2D);
    Mat4 zoom;
    Mat4::createScale(2, 2, 1, &zoom);
    // With everything doubled about the origin, window point (100, 40) is (100, 500) after the
    // flip, and undoing the zoom halves it to (50, 250).
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, zoom);
    Vec2 gl = director->convertToGL(Vec2(100, 40));
    EXPECT_NEAR(gl.x, 50, 1e-3f);
    EXPECT_NEAR(gl.y, 250, 1e-3f);
    Vec2 ui = director->convertToUI(gl);
    EXPECT_NEAR(ui.x, 100, 1e-3f);
    EXPECT_NEAR(ui.y, 40, 1e-3f);

    // A touch reads its window position in GL coordinates.
    director->setProjection(Director::Projection::_3D);
    Touch touch;
    touch.setTouchInfo(1, 10, 20);
    // The same touch id again: the first position stays as start and becomes previous. The delta
    // is taken in GL coordinates, so moving 10 down the window gives 520 to 510, which is -10.
    touch.setTouchInfo(1, 15, 30);
    EXPECT_EQ(touch.getLocation(), Vec2(15, 510));
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(10, 520));
    EXPECT_EQ(touch.getStartLocation(), Vec2(10, 520));
    EXPECT_EQ(touch.getDelta(), Vec2(5, -10));
    EXPECT_EQ(touch.getLocationInView(), Vec2(15, 30));

    // An unknown projection changes nothing.
    director->setProjection(static_cast<Director::Projection>(9));
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
}

TEST_F(DirectorTest, MatrixStacks) {
    const auto modelView = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    const auto texture = MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE;
    director->resetMatrixStack();
    Mat4 scale, shift;
    Mat4::createScale(2, 2, 2, &scale);
    Mat4::createTranslation(1, 2, 3, &shift);

    // Pushing first leaves the bottom matrix at identity, which the last pop below uncovers again.
    director->pushMatrix(texture);
    director->loadMatrix(texture, scale);
    // The new matrix is multiplied on the right, so the shift applies first and the scale second.
    // The other order would give a different translation.
    director->multiplyMatrix(texture, shift);
    EXPECT_EQ(director->getMatrix(texture), scale * shift);
    EXPECT_TRUE(director->getMatrix(modelView).isIdentity()) << "stacks are separate";
    director->pushMatrix(texture);
    // Overwrites only the matrix just pushed, so the pop brings the product back unchanged.
    director->loadIdentityMatrix(texture);
    EXPECT_TRUE(director->getMatrix(texture).isIdentity());
    director->popMatrix(texture);
    EXPECT_EQ(director->getMatrix(texture), scale * shift);
    director->popMatrix(texture);
    EXPECT_TRUE(director->getMatrix(texture).isIdentity());

    // The bottom matrix stays; unknown stacks are ignored.
    director->popMatrix(texture);
    director->popMatrix(texture);
    EXPECT_TRUE(director->getMatrix(texture).isIdentity());
    const auto unknown = static_cast<MATRIX_STACK_TYPE>(7);
    director->pushMatrix(unknown);
    director->loadMatrix(unknown, scale);
    director->multiplyMatrix(unknown, scale);
    director->popMatrix(unknown);
    // The load and the multiply above left no trace: a stack that does not exist reads as
    // identity.
    EXPECT_TRUE(director->getMatrix(unknown).isIdentity());

    // Loaded without a push, so the bottom matrix itself changes. A pop could not undo that, only
    // the reset.
    director->loadMatrix(texture, scale);
    director->resetMatrixStack();
    EXPECT_TRUE(director->getMatrix(texture).isIdentity());
}

TEST_F(DirectorTest, ServicesCanBeReplacedButNotRemoved) {
    ASSERT_NE(director->getActionManager(), nullptr);
    ASSERT_NE(director->getTextureCache(), nullptr);
    Scheduler* original = director->getScheduler();
    // Null is refused and the service in place stays, so callers can use what the getters return
    // without a check.
    director->setScheduler(nullptr);
    director->setActionManager(nullptr);
    director->setEventDispatcher(nullptr);
    EXPECT_EQ(director->getScheduler(), original);
    EXPECT_NE(director->getActionManager(), nullptr);
    EXPECT_NE(director->getEventDispatcher(), nullptr);

    auto* scheduler = new Scheduler();
    director->setScheduler(scheduler);
    // The director keeps its own reference, so the test gives up the one from new, and the
    // scheduler is still there for the lines below.
    scheduler->release();
    EXPECT_EQ(director->getScheduler(), scheduler);
    EXPECT_EQ(Node::create()->getScheduler(), scheduler) << "new nodes take the director's";
    // One frame on the new scheduler, to show that the director works on after the swap.
    director->mainLoop();
}

TEST_F(DirectorTest, DefaultsAndFrameMeasures) {
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(director->isDisplayStats());
    director->setDisplayStats(true);
    EXPECT_TRUE(director->isDisplayStats());
    // The interval and the stats flag are both moved off their defaults first, so the checks after
    // setDefaultValues show a real return.
    director->setAnimationInterval(0.5f);
    director->setDefaultValues();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getProjection(), Director::Projection::DEFAULT);
    director->purgeCachedData();

    director->setNextDeltaTimeZero(true);
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    // The measured times depend on the machine, so only their sign is checked. The delta above is
    // exact because it was forced to zero.
    EXPECT_GE(director->getSecondsPerFrame(), 0.0f);
    EXPECT_GE(director->getFrameRate(), 0.0f);
}

} // namespace
