// What the audio engine really outputs, through OpenAL Soft drivers that each
// test picks with its environment before the library starts. CTest runs every
// test in a process of its own; run together, only the first can pick.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "2d/Director.h"
#include "audio/AudioEngine.h"
#include "audio/AudioOutput.h"
#include "base/Scheduler.h"

using namespace cocos2d;
using experimental::AudioEngine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kToneHz = 441.0;

bool s_driverPicked = false;

// Picks OpenAL Soft's driver and configuration for this process; false when
// an earlier test of the process already started the library.
bool pickDriver(const char* driver, const std::string& configFile) {
    if (s_driverPicked) return false;
    s_driverPicked = true;
    setenv("ALSOFT_DRIVERS", driver, 1);
    setenv("ALSOFT_CONF", configFile.c_str(), 1);
    return true;
}

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("quillomar-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A mono 441 Hz sine at half of full scale, 16-bit WAV unless told otherwise;
// empty when libsndfile cannot write that format.
std::string writeTone(double seconds, int rate = 22050, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                      const std::string& name = "tone.wav") {
    std::string path = scratch(name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return {};
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * M_PI * kToneHz * i / rate);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return path;
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

double since(Clock::time_point start, Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); }

// The first channel of a written wave file.
struct Recording {
    std::vector<float> left;
    int rate = 0;

    explicit Recording(const std::string& path) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) return;
        std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
        sf_count_t frames = sf_readf_float(file, all.data(), info.frames);
        sf_close(file);
        rate = info.samplerate;
        for (sf_count_t f = 0; f < frames; ++f) left.push_back(all[static_cast<size_t>(f) * info.channels]);
    }
    // Root mean square over [from, to) seconds.
    double rms(double from, double to) const {
        size_t a = static_cast<size_t>(from * rate), b = std::min(left.size(), static_cast<size_t>(to * rate));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += double(left[i]) * left[i];
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    }
    // Crossings of zero from below per second over [from, to): the frequency.
    double frequency(double from, double to) const {
        size_t a = static_cast<size_t>(from * rate), b = std::min(left.size(), static_cast<size_t>(to * rate));
        int rises = 0;
        for (size_t i = a + 1; i < b; ++i) rises += left[i - 1] < 0 && left[i] >= 0;
        return rises / (to - from);
    }
    // The first time after `from` at which the signal is louder than `level`.
    double onset(double from, float level) const {
        for (size_t i = static_cast<size_t>(from * rate); i < left.size(); ++i)
            if (std::fabs(left[i]) > level) return double(i) / rate;
        return -1;
    }
};

// Runs the director's scheduler, which carries the engine's frame work, for
// `seconds` of real time.
void runFrames(double seconds) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        scheduler->update(1.0f / 60);
        sleepFor(1.0 / 60);
    }
}

TEST(AudioOutput, WaveDriverRecordsTheSoundWhereItPlayedSilenceAfterStopAndHalfAmplitudeAtHalfVolume) {
    const std::string wave = scratch("out.wav").string();
    const std::string config = scratch("alsoft.conf").string();
    std::ofstream(config) << "[wave]\nfile = " << wave << "\n";
    if (!pickDriver("wave", config)) GTEST_SKIP() << "OpenAL Soft already started in this process";
    const std::string tone = writeTone(0.3);

    // The driver starts writing somewhere inside lazyInit: the file's time 0
    // is a moment between these two.
    const Clock::time_point beforeOpen = Clock::now();
    ASSERT_TRUE(AudioEngine::lazyInit());
    const double openTook = since(beforeOpen, Clock::now());
    ASSERT_FALSE(audio::Output::acquire()->isNullOutput());
    sleepFor(0.3);
    const double loudStart = since(beforeOpen, Clock::now());
    int id = AudioEngine::play2d(tone, true, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    sleepFor(0.6);
    AudioEngine::stop(id);
    const double loudEnd = since(beforeOpen, Clock::now());
    sleepFor(0.6);
    const double halfStart = since(beforeOpen, Clock::now());
    id = AudioEngine::play2d(tone, true, 0.5f);
    sleepFor(0.6);
    AudioEngine::stop(id);
    const double halfEnd = since(beforeOpen, Clock::now());
    sleepFor(0.3);
    AudioEngine::end();  // closes the device: the file is complete

    Recording rec(wave);
    ASSERT_GT(rec.rate, 0) << "no wave file at " << wave;
    // Mixing runs ahead of the clock by at most a few periods.
    const double slack = 0.15;
    const double onset = rec.onset(0, 0.05f);
    ASSERT_GT(onset, 0) << "the sound is in the file";
    // Where the file's time 0 was, by the sound's first sample.
    const double fileStart = loudStart - onset;
    EXPECT_GT(fileStart, -slack) << "the sound starts about when play2d ran";
    EXPECT_LT(fileStart, openTook + slack) << "the sound starts about when play2d ran";
    auto at = [&](double wallTime) { return wallTime - fileStart; };
    ASSERT_GT(rec.left.size() / double(rec.rate), at(halfEnd));
    EXPECT_LT(rec.rms(0, onset - 0.01), 1e-4) << "silence before play2d";
    const double loud = rec.rms(at(loudStart) + slack, at(loudEnd) - slack);
    EXPECT_GT(loud, 0.1);
    EXPECT_NEAR(rec.frequency(at(loudStart) + slack, at(loudEnd) - slack), kToneHz, kToneHz * 0.03)
        << "the sound's samples";
    EXPECT_LT(rec.rms(at(loudEnd) + slack, at(halfStart) - slack), 1e-4) << "silence after stop";
    const double half = rec.rms(at(halfStart) + slack, at(halfEnd) - slack);
    EXPECT_NEAR(half / loud, 0.5, 0.03) << "volume 0.5 halves the amplitude";
    EXPECT_LT(rec.rms(at(halfEnd) + slack, at(halfEnd) + 0.25), 1e-4);
}

TEST(AudioOutput, WithoutADeviceSoundsKeepRealTimeOnANullOutput) {
    // The wave driver without a file to write cannot open a device.
    if (!pickDriver("wave", "/dev/null")) GTEST_SKIP() << "OpenAL Soft already started in this process";
    const std::string tone = writeTone(0.5);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(AudioEngine::lazyInit());
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(audio::Output::acquire()->isNullOutput());
    EXPECT_EQ(said, "audio: no audio device could be opened; sounds play on a null output\n");

    struct Finish {
        int calls = 0;
        int id = -1;
        std::string path;
        double after = 0;
    } finish;
    const Clock::time_point start = Clock::now();
    const int id = AudioEngine::play2d(tone);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::setFinishCallback(id, [&](int audioID, const std::string& path) {
        ++finish.calls;
        finish.id = audioID;
        finish.path = path;
        finish.after = since(start, Clock::now());
    });
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.5f, 0.001f);
    runFrames(0.25);
    // Never ahead of the clock; behind it only as far as a loaded machine
    // starves the mixing thread.
    const float played = AudioEngine::getCurrentTime(id);
    EXPECT_GT(played, 0.0f);
    EXPECT_LE(played, since(start, Clock::now()) + 0.02) << "the sound keeps real time";
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    runFrames(0.3);
    for (int i = 0; i < 300 && finish.calls == 0; ++i) runFrames(0.01);
    runFrames(0.2);  // a second call would come within this
    EXPECT_EQ(finish.calls, 1);
    EXPECT_EQ(finish.id, id);
    EXPECT_EQ(finish.path, tone);
    EXPECT_GT(finish.after, 0.45) << "not before its length has passed";
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);

    testing::internal::CaptureStdout();
    AudioEngine::end();
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), said) << "one line each time the output opens";
    AudioEngine::end();
}

TEST(AudioOutput, EveryFormatDecodesToItsLength) {
    if (!pickDriver("null", "/dev/null")) GTEST_SKIP() << "OpenAL Soft already started in this process";
    struct Row {
        const char* file;
        int format;
    };
    const Row rows[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    ASSERT_TRUE(AudioEngine::lazyInit());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = writeTone(0.5, 22050, row.format, row.file);
        ASSERT_FALSE(path.empty()) << "libsndfile writes " << row.file;
        auto clip = audio::Output::acquire()->clip(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->rate(), 22050);
        // Lossy coders may pad the last block.
        EXPECT_NEAR(static_cast<double>(clip->frames()), 11025.0, 22050 * 0.06);
        const int id = AudioEngine::play2d(path);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NEAR(AudioEngine::getDuration(id), 0.5f, 0.06f);
        AudioEngine::stop(id);
    }
    AudioEngine::end();
}

}  // namespace
