// The audio-engine module's ownership rules: profiles scripts make belong to
// their JS objects, the engine's profiles to the engine; callbacks held by
// the engine across a runtime restart call nothing.
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/AudioOutput.h"
#include "audio/SimpleAudioEngine.h"
#include "game_fixture.h"
#include "jsb_cocos2dx_audioengine_auto.h"
#include "bridge/function_wrapper.h"
#include "platform/FileUtils.h"

using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::AudioProfile;

namespace {

// A mono 16-bit WAV of silence.
void writeSilence(const std::string& path, double seconds, int rate = 8000) {
    // libsndfile needs the rate, channel count and format filled in before it opens a file for
    // writing; the other fields stay zero.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    // The vector starts zeroed, which is the silence. Its length is seconds times rate: 0.1 s at
    // 8000 Hz gives 800 samples, 4 s at 2 Hz gives 8.
    std::vector<short> samples(static_cast<size_t>(seconds * info.samplerate));
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// Shared by all tests of this fixture, so countDeletes zeroes it at each set-up.
int s_profilesDeleted = 0;

// Takes the place of the bridge's own deleter rather than wrapping it, so it must free the profile
// itself, cast back to its real type for the right destructor to run.
void countingDelete(void* profile) {
    ++s_profilesDeleted;
    delete static_cast<AudioProfile*>(profile);
}

// Launches the game with a silent audio device and swaps the deleter in the AudioProfile type
// record, so tests can tell deletions made by the bridge from those the engine makes itself.
class AudioModuleTest : public LaunchedHostTest {
protected:
    void SetUp() override {
        // Set before the launch so that OpenAL Soft finds it when a device is opened. The 0 keeps
        // a driver already chosen in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound from tests
        LaunchedHostTest::SetUp();
        // Comes after the launch because the type record must already be registered to be found.
        countDeletes();
    }
    void TearDown() override {
        AudioEngine::end();
        LaunchedHostTest::TearDown();
    }
    // Every deletion of a profile by the bridge is counted from here on.
    void countDeletes() {
        s_profilesDeleted = 0;
        JSTypeRecord* record = JSTypeRegistry::find(typeid(AudioProfile));
        ASSERT_TRUE(record && record->deleteNative);
        record->deleteNative = countingDelete;
    }
    // The second collection covers all zones, runs to its end before returning and compacts the
    // heap, so deletion counts can be checked right after and objects may have moved.
    void collect() {
        JS_GC(cx());
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
};

TEST_F(AudioModuleTest, AProfileMadeByAScriptIsFreedOnceWhenCollectedOrAtShutdown) {
    // Clearing `gone` drops the only reference to the first profile, while the global `kept` still
    // holds the second.
    eval("var gone = new jsb.AudioProfile(); gone.name = 'gone'; gone = null;"
         "var kept = new jsb.AudioProfile(); kept.name = 'kept';");
    collect();
    EXPECT_EQ(s_profilesDeleted, 1) << "the collected one";
    EXPECT_EQ(eval("kept.name"), "kept");
    // The realm was entered on the context that the shutdown takes down, so it has to be left
    // first.
    realm.reset();
    host()->shutdownRuntime();
    EXPECT_EQ(s_profilesDeleted, 2) << "the kept one at shutdown, and nothing twice";
}

TEST_F(AudioModuleTest, TheEngineKeepsItsProfilesThroughCollectionAndShutdown) {
    AudioProfile* engines = AudioEngine::getDefaultProfile();
    ASSERT_NE(engines, nullptr);
    // The values are set through the script object, which is then let go, so only its pairing with
    // the native can keep it alive through the collection.
    eval("var d = jsb.AudioEngine.getDefaultProfile(); d.name = 'engine'; d.maxInstances = 3; d = null;");
    collect();
    EXPECT_NE(findProxyByNative(engines), nullptr) << "its JS object lives while the pairing does";
    // The name and the number join into "engine3", which shows that the second look-up reaches the
    // same native with its values intact.
    EXPECT_EQ(eval("var again = jsb.AudioEngine.getDefaultProfile(); again.name + again.maxInstances"), "engine3");
    realm.reset();
    host()->shutdownRuntime();
    EXPECT_EQ(s_profilesDeleted, 0);
    EXPECT_EQ(engines->name, "engine") << "still the engine's, and alive";
    EXPECT_EQ(AudioEngine::getDefaultProfile(), engines);
}

TEST_F(AudioModuleTest, EndingTheEngineUnbindsTheProfilesItDeletes) {
    // The play fails with -1 although it was handed `p`, so the script's profile has passed
    // through the engine before the engine ends.
    ASSERT_EQ(eval("var p = new jsb.AudioProfile(); p.name = 'named';"
                   "var id = jsb.AudioEngine.play2d('missing.wav', false, 1, p);"
                   "var d = jsb.AudioEngine.getDefaultProfile(); d.name = 'default'; id"),
              "-1");
    AudioEngine::end();
    EXPECT_EQ(eval("d.name"),
              "<exception: Error: js_cocos2dx_audioengine_AudioProfile_get_name : Invalid Native Object>");
    EXPECT_EQ(eval("p.name"), "named") << "the script's own profile is untouched";
    // The counter sees only deletions through the type record; the default profile was deleted by
    // the engine directly.
    EXPECT_EQ(s_profilesDeleted, 0);
}

TEST_F(AudioModuleTest, TheEngineConstructorFailsUncatchablyTheProfileOneMakesAnObject) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(eval("var caught = false; try { new jsb.AudioEngine(); } catch (e) { caught = true; }"), "<uncatchable>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test:1:abstract_class_constructor_cocos2dx_audioengine: the script was ended: AudioEngine cannot be made "
              "with "
              "new\n");
    // `caught` was set before the `try`, so "false" means that the catch block never ran.
    EXPECT_EQ(eval("caught"), "false");
    EXPECT_EQ(eval("var q = new jsb.AudioProfile(); [q instanceof jsb.AudioProfile, q.name, q.maxInstances, q.minDelay]"
                   ".join()"),
              "true,,0,0");
}

// A finish callback the engine still holds when the runtime restarts is
// disarmed: when its sound ends in the new runtime it calls nothing.
TEST_F(AudioModuleTest, AFinishCallbackHeldAcrossARestartCallsNothing) {
    writeSilence(game.path("short.wav").string(), 0.1);
    ASSERT_EQ(eval("var fired = 0; var id = jsb.AudioEngine.play2d('short.wav');"
                   "jsb.AudioEngine.setFinishCallback(id, function () { fired++; }); id >= 0"),
              "true");
    realm.reset();
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    realm.emplace(cx(), host()->mainGlobal());
    // Counted after the relaunch, so it includes the wrapper from the old runtime that the engine
    // still holds.
    const std::size_t held = JSFunctionWrapper::liveCount();
    // Waits at least five seconds at most 500 rounds long, and leaves as soon as no sound is
    // playing.
    for (int i = 0; i < 500 && AudioEngine::getPlayingAudioCount() > 0; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0) << "the sound ended";
    EXPECT_EQ(JSFunctionWrapper::liveCount(), held - 1) << "its disarmed callback went with it, calling nothing";
}

// A stream's buffers hold a quarter second, within bounds whatever rate a
// file declares.
TEST(AudioStreamTest, BufferLengthStaysWithinBoundsForAnyDeclaredRate) {
    // A quarter of the rate, kept between 1 and 48000 frames: 44100 gives 11025, 3 would round
    // down to 0 and is raised to 1, and 384000 would give 96000 and is cut to 48000.
    const struct {
        int rate;
        int64_t frames;
    } cases[] = {{1, 1}, {3, 1}, {4, 1}, {8000, 2000}, {44100, 11025}, {192000, 48000}, {384000, 48000},
                 {2147483647, 48000}};
    for (const auto& c : cases) EXPECT_EQ(cocos2d::audio::streamBufferFrames(c.rate), c.frames) << c.rate << " Hz";
}

TEST_F(AudioModuleTest, AStreamOfAFileDeclaredUnderFourHertzPlays) {
    // At 2 Hz a quarter second is less than one frame, so this depends on the lower bound of one
    // frame per buffer.
    writeSilence(game.path("slow.wav").string(), 4.0, 2);
    auto* music = CocosDenshion::SimpleAudioEngine::getInstance();
    music->playBackgroundMusic("slow.wav", false);
    frame();
    EXPECT_TRUE(music->isBackgroundMusicPlaying()) << "its buffers were not left empty";
    music->stopBackgroundMusic();
}

// A sound file that is there but cannot be read is opened once: every later
// play fails at once, even after the file was mended, until the file
// look-ups start afresh or the engine uncaches it.
TEST_F(AudioModuleTest, AFileThatFailsToOpenIsOpenedOnceUntilTheLookupsStartAfresh) {
    auto* simple = CocosDenshion::SimpleAudioEngine::getInstance();
    // Each way reports whether a play succeeded and stops the sound again, so that one attempt
    // does not carry over into the next.
    const struct {
        const char* name;
        std::function<bool(const std::string&)> plays;
        std::function<void(const std::string&)> uncache;
    } ways[] = {
        {"play2d",
         [](const std::string& file) {
             int id = AudioEngine::play2d(file);
             if (id == AudioEngine::INVALID_AUDIO_ID) return false;
             AudioEngine::stop(id);
             return true;
         },
         [](const std::string& file) { AudioEngine::uncache(file); }},
        {"playEffect",
         [simple](const std::string& file) {
             unsigned int id = simple->playEffect(file.c_str());
             simple->stopEffect(id);
             // An effect id of 0 stands for a failed play.
             return id != 0;
         },
         [simple](const std::string& file) { simple->unloadEffect(file.c_str()); }},
        {"playBackgroundMusic",
         [simple](const std::string& file) {
             simple->playBackgroundMusic(file.c_str());
             // Starting the music returns no result, so success is read from the playing state
             // before it is stopped.
             bool playing = simple->isBackgroundMusicPlaying();
             simple->stopBackgroundMusic(true);
             return playing;
         },
         [simple](const std::string& file) { simple->unloadEffect(file.c_str()); }},
    };
    auto* files = cocos2d::FileUtils::getInstance();
    const char* const afresh[] = {"purged", "new search paths", "uncached"};
    int n = 0;
    for (const auto& way : ways)
        for (const char* again : afresh) {
            SCOPED_TRACE(std::string(way.name) + ", " + again);
            // Every pairing of a way and a reset gets its own file, broken0 to broken8, so a
            // failure remembered in one round cannot affect another.
            const std::string file = "broken" + std::to_string(n++) + ".ogg";
            std::string notOgg(204, '\0');  // an Ogg signature, then nothing
            notOgg.replace(0, 4, "OggS", 4);
            game.write(file, notOgg);
            EXPECT_FALSE(way.plays(file));
            // Mended where it lies: libsndfile reads a file by its content.
            writeSilence(game.path(file).string(), 0.5);
            // The file is readable by now, so a failure here can only come from the remembered
            // one.
            EXPECT_FALSE(way.plays(file)) << "opened again";
            if (again == afresh[0])
                files->purgeCachedEntries();
            else if (again == afresh[1])
                files->setSearchPaths(files->getSearchPaths());
            else
                way.uncache(file);
            EXPECT_TRUE(way.plays(file));
        }

    // A missing file is looked for again: it may yet come.
    EXPECT_FALSE(ways[0].plays("later.wav"));
    // Written after a failed play and with no reset in between, unlike the broken files above.
    writeSilence(game.path("later.wav").string(), 0.5);
    EXPECT_TRUE(ways[0].plays("later.wav"));
}

}  // namespace
