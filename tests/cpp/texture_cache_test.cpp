// The engine stand-in's texture cache: keys and removals, and asynchronous
// loads answered on the main thread in later frames, driven through the
// director's frames.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "base/AsyncTaskPool.h"
#include "game_fixture.h"
#include "image_files.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;
using image_files::Bytes;

namespace {

// The pixel buffer must hold exactly width * height * 3 bytes, three per RGB pixel: a 2 x 3 image
// takes 18. The cast comes first so that the product is worked out in std::size_t and not in int.
Bytes pngOfSize(int width, int height) {
    return image_files::png(width, height, PNG_COLOR_TYPE_RGB, Bytes(static_cast<std::size_t>(width) * height * 3, 90));
}

// A game folder with a few images, and a cache of the test's own.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path("img"));
        // Image i is i wide and i + 1 high, so img/2.png is 2 x 3 and a texture's width tells
        // which file it came from.
        for (int i = 1; i <= 3; ++i) put("img/" + std::to_string(i) + ".png", pngOfSize(i, i + 1));
        // This file exists but does not decode, which makes it a different failure from
        // img/none.png, a name that is never written.
        put("img/broken.png", image_files::truncated(pngOfSize(40, 40), 60));
    }
    // Gives up the fixture's own reference, so cache must point to a live cache when a test ends,
    // even if the test released the first one.
    void TearDown() override { cache->release(); }

    // Writing a name again replaces the file's contents, which the reload test uses to change an
    // image behind the cache's back.
    void put(const std::string& name, const Bytes& bytes) { image_files::write(folder.path(name), bytes); }
    std::string full(const std::string& name) { return folder.path(name).string(); }

    // Runs director frames until `done`, at most a few seconds.
    static bool framesUntil(const std::function<bool()>& done) {
        // The limit only ends a wait that would otherwise hang. The condition is tested before the
        // clock and before the first frame, so one that already holds draws no frame at all.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            // The short sleep leaves the worker thread time to decode between frames instead of
            // spinning through them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void frame() { Director::getInstance()->drawScene(); }
    static unsigned frameNumber() { return Director::getInstance()->getTotalFrames(); }

    GameFolder folder;
    // Google Test builds a new fixture for each test, so every test starts with an empty cache and
    // one reference to it, held here.
    TextureCache* cache = new TextureCache();
};

// What one asynchronous callback saw.
struct Answer {
    bool called = false;
    // Not retained, so it may be used only while something else, usually the cache, holds the
    // texture. Null means either no answer yet or a failed load, so called has to be checked as
    // well.
    Texture2D* texture = nullptr;
    unsigned frame = 0;
    std::thread::id thread;
};

// The callback keeps only the pointer, so the Answer must outlive any call that can still come. A
// second call is reported as a failure before it overwrites the first.
TextureCache::Callback recordInto(Answer* answer) {
    return [answer](Texture2D* texture) {
        EXPECT_FALSE(answer->called) << "called twice";
        *answer = {true, texture, Director::getInstance()->getTotalFrames(), std::this_thread::get_id()};
    };
}

}  // namespace

TEST_F(TextureCacheTest, KeysAreFullPaths) {
    Texture2D* texture = cache->addImage("img/1.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 1);
    // The relative name and the full path lead to one entry, so the second add returns the same
    // object.
    EXPECT_EQ(cache->addImage(full("img/1.png")), texture);
    EXPECT_EQ(cache->getTextureForKey("img/1.png"), texture);
    EXPECT_EQ(cache->getTextureForKey(full("img/1.png")), texture);
    EXPECT_EQ(cache->getTextureFilePath(texture), full("img/1.png"));
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // the cache's

    for (const char* missing : {"img/none.png", "img/broken.png", ""}) {
        SCOPED_TRACE(missing);
        // A failed add returns null and leaves nothing under its key; the count of 1 in the
        // description below confirms it for all three names.
        EXPECT_EQ(cache->addImage(missing), nullptr);
        EXPECT_EQ(cache->getTextureForKey(missing), nullptr);
    }
    EXPECT_EQ(cache->getTextureFilePath(nullptr), "");
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");

    // An image under a key of the caller's; the key's first texture stays.
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageFile("img/2.png"));
    Texture2D* keyed = cache->addImage(image, "remote://two");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->getPixelsWide(), 2);
    EXPECT_EQ(cache->addImage(image, "remote://two"), keyed);
    // 2 wide, 3 high and 3 bytes a pixel make 18 bytes, still there after two textures were asked
    // for from the image.
    EXPECT_EQ(image->getDataLen(), 2 * 3 * 3) << "the caller's image keeps its pixels";
    EXPECT_EQ(cache->addImage(nullptr, "remote://none"), nullptr);
    image->release();
    // The texture stays cached after the image it was made from has been released.
    EXPECT_EQ(cache->getTextureForKey("remote://two"), keyed);

    std::string info = cache->getCachedTextureInfo();
    EXPECT_NE(info.find("\"" + full("img/1.png") + "\""), std::string::npos) << info;
    EXPECT_NE(info.find("\"remote://two\""), std::string::npos) << info;
    EXPECT_NE(info.find("2 textures"), std::string::npos) << info;
}

TEST_F(TextureCacheTest, Removals) {
    Texture2D* one = cache->addImage("img/1.png");
    Texture2D* two = cache->addImage("img/2.png");
    Texture2D* three = cache->addImage("img/3.png");
    ASSERT_TRUE(one && two && three);
    // This makes two references, the cache's and the test's. The sweep below drops textures that
    // only the cache holds, so the second survives while the first and third go; one and three
    // must not be dereferenced after it.
    two->retain();  // held outside the cache

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("img/1.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("img/2.png"), two);
    EXPECT_EQ(cache->getTextureForKey("img/3.png"), nullptr);

    cache->removeTexture(two);
    // Removing null is allowed and changes nothing.
    cache->removeTexture(nullptr);
    EXPECT_EQ(cache->getTextureForKey("img/2.png"), nullptr);
    // The cache has given up its reference and the one left is the test's own, released on the
    // next line.
    EXPECT_EQ(two->getReferenceCount(), 1u);
    two->release();

    cache->addImage("img/1.png");
    cache->removeTextureForKey("img/1.png");  // by the name it was added with
    EXPECT_EQ(cache->getTextureForKey("img/1.png"), nullptr);
    cache->addImage("img/1.png");
    cache->addImage("img/2.png");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

TEST_F(TextureCacheTest, ReloadKeepsTheTextureObject) {
    Texture2D* texture = cache->addImage("img/1.png");
    ASSERT_NE(texture, nullptr);
    // The file grows from 1 x 2 to 5 x 6 while its texture is cached, so the new size can only
    // come from reading the file again.
    put("img/1.png", pngOfSize(5, 6));
    EXPECT_TRUE(cache->reloadTexture("img/1.png"));
    // Whoever already holds the pointer sees the new pixels, because the reload fills the existing
    // object and does not put another in its place.
    EXPECT_EQ(cache->getTextureForKey("img/1.png"), texture);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 6);

    EXPECT_FALSE(cache->reloadTexture("img/none.png"));
    EXPECT_FALSE(cache->reloadTexture("img/broken.png"));
    EXPECT_TRUE(cache->reloadTexture("img/2.png"));  // not cached yet: added
    EXPECT_NE(cache->getTextureForKey("img/2.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncLoadsAnswerInLaterFramesOnTheMainThread) {
    Answer answers[3];
    // Taken before the requests and with no frame drawn in between, so a greater number in an
    // answer proves that it came in a later frame.
    unsigned asked = frameNumber();
    for (int i = 0; i < 3; ++i) cache->addImageAsync("img/" + std::to_string(i + 1) + ".png", recordInto(&answers[i]));
    for (const Answer& a : answers) EXPECT_FALSE(a.called);  // never from inside the call
    ASSERT_TRUE(framesUntil([&] { return answers[0].called && answers[1].called && answers[2].called; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Answer& a = answers[i];
        ASSERT_NE(a.texture, nullptr);
        EXPECT_EQ(a.thread, std::this_thread::get_id());
        EXPECT_GT(a.frame, asked);
        EXPECT_EQ(a.texture->getPixelsWide(), i + 1);
        EXPECT_EQ(cache->getTextureForKey("img/" + std::to_string(i + 1) + ".png"), a.texture);
    }
}

TEST_F(TextureCacheTest, AsyncAskedFromInsideAFrameAnswersInALaterOne) {
    Answer cached, loaded;
    ASSERT_NE(cache->addImage("img/1.png"), nullptr);
    unsigned asked = 0;
    // Asked from a scheduled call, before the tick runs the functions queued
    // from other threads: the answers may not come in that same frame.
    Director::getInstance()->getScheduler()->schedule(
        [&](float) {
            // Scheduled with a repeat of 0, so this runs once. A second run would move asked and
            // answer the same records twice.
            asked = frameNumber();
            cache->addImageAsync("img/1.png", recordInto(&cached));
            cache->addImageAsync("img/2.png", recordInto(&loaded));
        },
        this, 0, 0, 0, false, "ask");
    ASSERT_TRUE(framesUntil([&] { return cached.called && loaded.called; }));
    // A texture that was already cached has to wait for a later frame too, just like one that must
    // be decoded.
    EXPECT_GT(cached.frame, asked);
    EXPECT_GT(loaded.frame, asked);
    EXPECT_EQ(cached.texture, cache->getTextureForKey("img/1.png"));
}

TEST_F(TextureCacheTest, OneLoadServesEveryWaiter) {
    Answer a, b, c;
    cache->addImageAsync("img/3.png", recordInto(&a));
    // The full path names the file already being loaded, so this request joins the first one's
    // load.
    cache->addImageAsync(full("img/3.png"), recordInto(&b));
    cache->addImageAsync("img/3.png", nullptr);  // an empty callback is allowed
    ASSERT_TRUE(framesUntil([&] { return a.called && b.called; }));
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.texture, b.texture);
    // Three requests still leave a single reference, the cache's: waiters are handed the texture
    // without a reference of their own.
    EXPECT_EQ(a.texture->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");

    // Cached now: answered the same way, a frame later.
    cache->addImageAsync("img/3.png", recordInto(&c));
    EXPECT_FALSE(c.called);
    ASSERT_TRUE(framesUntil([&] { return c.called; }));
    EXPECT_EQ(c.texture, a.texture);
}

TEST_F(TextureCacheTest, FilesThatDoNotLoadAnswerNull) {
    Answer missing, broken;
    cache->addImageAsync("img/none.png", recordInto(&missing));
    cache->addImageAsync("img/broken.png", recordInto(&broken));
    // A failed load must still call back, with null; waiting on called tells that apart from a
    // callback that never came.
    ASSERT_TRUE(framesUntil([&] { return missing.called && broken.called; }));
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(broken.texture, nullptr);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

TEST_F(TextureCacheTest, UnboundCallbacksAreDroppedButTheLoadLands) {
    Answer one, two, three;
    cache->addImageAsync("img/1.png", recordInto(&one));
    cache->addImageAsync("img/2.png", recordInto(&two));
    cache->addImageAsync("img/3.png", recordInto(&three));
    // No frame has run since the requests, and answers come only in frames, so the callback is
    // removed in time however fast the worker is.
    cache->unbindImageAsync("img/1.png");
    ASSERT_TRUE(framesUntil([&] { return two.called && three.called; }));
    EXPECT_FALSE(one.called);
    ASSERT_TRUE(framesUntil([&] { return cache->getTextureForKey("img/1.png") != nullptr; }));

    // Empties the cache so that img/2.png has to be loaded again; otherwise the wait below would
    // end at once on the old entry.
    cache->removeAllTextures();
    Answer again;
    cache->addImageAsync("img/2.png", recordInto(&again));
    cache->unbindAllImageAsync();
    ASSERT_TRUE(framesUntil([&] { return cache->getTextureForKey("img/2.png") != nullptr; }));
    // The texture is in the cache by now; the extra frames give a callback that was wrongly kept
    // the chance to show itself.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(again.called);
}

TEST_F(TextureCacheTest, CallbacksMayChangeTheCache) {
    Answer second;
    Texture2D* seen = nullptr;
    cache->addImageAsync("img/2.png", [&](Texture2D* texture) {
        seen = texture;
        cache->removeTexture(texture);  // the other callback still gets a live texture
    });
    cache->addImageAsync("img/2.png", recordInto(&second));
    ASSERT_TRUE(framesUntil([&] { return second.called; }));
    // Only the addresses are compared. The first callback took the texture out of the cache, so it
    // may no longer exist here and must not be dereferenced.
    EXPECT_EQ(second.texture, seen);
    EXPECT_EQ(cache->getTextureForKey("img/2.png"), nullptr);
}

TEST_F(TextureCacheTest, QuittingDropsPendingLoads) {
    Answer dropped;
    cache->addImageAsync("img/1.png", recordInto(&dropped));
    cache->waitForQuit();
    // That something does not happen cannot be waited for, so a fixed number of frames stands in
    // for the wait.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(dropped.called);

    // A later load starts a new worker.
    Answer later;
    // The same file is asked for again on purpose: had the dropped load stayed on record, this
    // request could join it and never be answered.
    cache->addImageAsync("img/1.png", recordInto(&later));
    ASSERT_TRUE(framesUntil([&] { return later.called; }));
    EXPECT_NE(later.texture, nullptr);
}

TEST_F(TextureCacheTest, ACacheThatGoesTakesItsLoadsWithIt) {
    Answer dropped;
    // Twenty requests over three files, i % 3 + 1 running 1, 2, 3, 1 and so on, so many of them
    // share a load. All record into one Answer, which any stray callback would mark.
    for (int i = 0; i < 20; ++i) cache->addImageAsync("img/" + std::to_string(i % 3 + 1) + ".png", recordInto(&dropped));
    cache->release();
    // TearDown releases whatever cache points to, so the released one has to be replaced.
    cache = new TextureCache();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(dropped.called);
}

// The loads decode on the task pool's IO worker, one after the other, and
// are answered in the order they were asked for.
TEST_F(TextureCacheTest, LoadsShareThePoolsWorkerInOrder) {
    frame();  // the director, whose scheduler completes the pool's tasks
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id poolWorker;
    // This task occupies the IO worker until release is set, so loads asked for meanwhile pile up
    // behind it.
    AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr, [&] {
        poolWorker = std::this_thread::get_id();
        started.set_value();
        released.wait();
    });
    // Waits until the worker is inside the blocking task. As poolWorker is written before started
    // is set, the main thread can read it later without a race.
    started.get_future().wait();
    std::vector<int> order;
    // The order 3, 1, 2 follows neither the names nor the sizes, so a sorted result could not pass
    // for the order of asking.
    for (int i : {3, 1, 2})
        cache->addImageAsync("img/" + std::to_string(i) + ".png", [&order, i](Texture2D* texture) {
            EXPECT_NE(texture, nullptr);
            // Callbacks run on the main thread, as do the checks below, so the vector needs no
            // lock.
            order.push_back(i);
        });
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(order.empty()) << "the worker is busy with the task before them";
    release.set_value();
    ASSERT_TRUE(framesUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_NE(poolWorker, std::this_thread::get_id());
}

// Loads the pool drops before they run are forgotten with their callbacks:
// the next request for the file loads it again.
TEST_F(TextureCacheTest, LoadsThePoolDropsAreForgotten) {
    frame();
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    pool->enqueue(AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr, [&] {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();
    Answer dropped, destroyed;
    cache->addImageAsync("img/1.png", recordInto(&dropped));
    // Drops the first load, which is still queued because the worker is held. The second is queued
    // only afterwards, so it is left for the pool's destruction to drop, and both ways are
    // covered.
    pool->stopTasks(AsyncTaskPool::TaskType::TASK_IO);
    cache->addImageAsync("img/2.png", recordInto(&destroyed));
    // The worker is still held when the main thread enters the pool's destruction, so another
    // thread has to let it go. Releasing before that call could let the second load be decoded
    // instead of dropped.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    // From here on pool points to a destroyed instance and must not be used.
    AsyncTaskPool::destoryInstance();
    // The thread uses release by reference and has to end before the test does; destroying a
    // std::thread that is still joinable would end the program.
    releaser.join();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(dropped.called);
    EXPECT_FALSE(destroyed.called);

    Answer one, two;
    cache->addImageAsync("img/1.png", recordInto(&one));
    cache->addImageAsync("img/2.png", recordInto(&two));
    ASSERT_TRUE(framesUntil([&] { return one.called && two.called; }));
    EXPECT_NE(one.texture, nullptr);
    EXPECT_NE(two.texture, nullptr);
    // Loading the same files again must not wake the callbacks of the dropped loads.
    EXPECT_FALSE(dropped.called);
    EXPECT_FALSE(destroyed.called);
}

// Loads of bytes (a downloaded image's) answer as loads of files do, in a
// later frame on the main thread, cached under their key; bytes that are no
// image answer null without a log line, and a key already cached answers
// its texture without a decode.
TEST_F(TextureCacheTest, LoadsOfBytesAnswerAsLoadsOfFilesDo) {
    const Bytes png = pngOfSize(3, 2);
    Answer image, junk, cached;
    const unsigned asked = frameNumber();
    testing::internal::CaptureStdout();
    cache->addImageDataAsync("http://peer/1.png", png, 1 << 20, recordInto(&image));
    cache->addImageDataAsync("http://peer/junk", {'n', 'o'}, 1 << 20, recordInto(&junk));
    EXPECT_FALSE(image.called || junk.called);
    // The result is kept and asserted only after the capture has ended, since a failed ASSERT
    // returns from the test and would leave the output captured.
    const bool answered = framesUntil([&] { return image.called && junk.called; });
    // These bytes are no image, so getting the first texture back shows that the cached key was
    // used and the bytes were not decoded.
    cache->addImageDataAsync("http://peer/1.png", {'n', 'o'}, 1 << 20, recordInto(&cached));
    const bool cachedAnswered = framesUntil([&] { return cached.called; });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(answered && cachedAnswered);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(image.texture->getPixelsWide(), 3);
    EXPECT_GT(image.frame, asked);
    EXPECT_EQ(image.thread, std::this_thread::get_id());
    EXPECT_EQ(cache->getTextureForKey("http://peer/1.png"), image.texture);
    EXPECT_EQ(junk.texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("http://peer/junk"), nullptr);
    EXPECT_EQ(cached.texture, image.texture);
    EXPECT_EQ(cache->waitingBytes(), 0u);
}

// While the worker is busy, the bytes waiting for their decode are held to
// the cap together: a load that would pass it is answered null, the others
// wait, their callbacks left be by the unbind calls. Quitting drops those
// still waiting, callbacks and bytes.
TEST_F(TextureCacheTest, BytesWaitingForTheirDecodeAreCapped) {
    frame();
    const Bytes png = pngOfSize(2, 2);
    // Room for exactly two images: the first two requests fill the cap and are accepted, so
    // reaching it is allowed, while the third would make it three times png.size() and is refused.
    const std::size_t cap = png.size() * 2;
    // Holds the pool's IO worker until released.
    auto holdWorker = [](std::promise<void>& release) {
        // The task holds its own copy of the shared future, because this local is gone when the
        // lambda returns, possibly before the worker gets to the task.
        std::shared_future<void> released = release.get_future().share();
        AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr,
                                              [released] { released.wait(); });
    };
    std::promise<void> release;
    holdWorker(release);
    Answer first, second, over;
    cache->addImageDataAsync("first", png, cap, recordInto(&first));
    cache->addImageDataAsync("second", png, cap, recordInto(&second));
    cache->addImageDataAsync("over", png, cap, recordInto(&over));
    EXPECT_EQ(cache->waitingBytes(), cap);
    cache->unbindAllImageAsync();
    // The worker is still held here, so the refusal has to reach its callback without the worker's
    // help.
    const bool overAnswered = framesUntil([&] { return over.called; });
    EXPECT_FALSE(first.called || second.called) << "the worker is busy";
    release.set_value();
    ASSERT_TRUE(overAnswered);
    EXPECT_EQ(over.texture, nullptr);
    ASSERT_TRUE(framesUntil([&] { return first.called && second.called; }));
    EXPECT_NE(first.texture, nullptr);
    EXPECT_NE(second.texture, nullptr);
    EXPECT_EQ(cache->waitingBytes(), 0u);

    // A promise can be set only once, so holding the worker a second time takes a new one.
    std::promise<void> releaseAgain;
    holdWorker(releaseAgain);
    Answer dropped;
    cache->addImageDataAsync("dropped", png, cap, recordInto(&dropped));
    // Quits while the load is still queued behind the held worker, so that it is dropped before
    // its decode starts.
    cache->waitForQuit();
    releaseAgain.set_value();
    // Polled over frames, since the count need not be back at zero the moment the worker is
    // released.
    EXPECT_TRUE(framesUntil([&] { return cache->waitingBytes() == 0; }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(dropped.called);
    EXPECT_EQ(cache->getTextureForKey("dropped"), nullptr) << "never decoded";
}
