/*
 * Plays sounds through one OpenAL device, from files read with libsndfile. A path becomes either a
 * Clip, decoded whole and cached by the Output, or a Stream that reads the file a few buffers at a
 * time; a Voice owns the OpenAL source that plays one or the other. Voices hold the Output by
 * shared pointer, so the device stays open until the last holder lets go. A voice's owner has to
 * call update() once a frame, because that is where streams are refilled and the end of a sound is
 * noticed. FrameTick supplies such a call from the director's scheduler.
 */
#include "audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace cocos2d {
namespace audio {

namespace {

// Longer files are refused rather than decoded into memory.
constexpr int64_t kMaxClipSeconds = 600;
// A stream keeps this many buffers of this length queued ahead.
constexpr int kStreamBuffers = 4;
constexpr double kStreamBufferSeconds = 0.25;
constexpr int64_t kMaxStreamBufferFrames = 48000;  // a quarter second at 192 kHz

// The class keeps its OpenAL handles as void pointers, so its header needs no OpenAL headers;
// these two cast them back.
ALCdevice* device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* context(void* c) { return static_cast<ALCcontext*>(c); }

// Files with more channels than this are refused.
constexpr int kMaxChannels = 8;

// An open sound file; its first two channels reach OpenAL. A file that
// cannot be opened is logged, named and with why.
struct SoundFile {
    // Null after a failed open or a refusal, which is how callers learn that the file cannot be
    // used.
    SNDFILE* file = nullptr;
    // Zeroed because sf_open expects a cleared format field when it opens a file for reading.
    SF_INFO info{};

    explicit SoundFile(const std::string& path) {
        file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) {
            std::error_code error;
            logUnloadable("sound", path,
                          std::filesystem::exists(path, error)
                              ? std::string("not decodable: ") + sf_strerror(nullptr)
                              : std::string(kFileNotFound));
        } else if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1) {
            logUnloadable("sound", path,
                          "not playable: " + std::to_string(info.channels) + " channels at " +
                              std::to_string(info.samplerate) + " Hz");
            // Closing makes a refused file look like one that never opened. Code that finds file
            // set can therefore divide by the sample rate and count on 1 to 8 channels.
            close();
        }
    }
    ~SoundFile() { close(); }
    void close() {
        if (file) sf_close(file);
        file = nullptr;
    }
    int outChannels() const { return info.channels >= 2 ? 2 : 1; }
    ALenum format() const { return outChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

    // Appends up to `frames` frames to `out`; the number read. The file's
    // frames are read into the end of `out`, then the channels dropped in
    // place (a frame only ever moves towards the front).
    int64_t read(std::vector<short>& out, int64_t frames) {
        const std::size_t mark = out.size();
        const auto channels = static_cast<std::size_t>(info.channels);
        // Makes room for all of the file's channels, not just those kept: 100 frames of a
        // 6-channel file take 600 shorts here and end up as 200.
        out.resize(mark + static_cast<std::size_t>(frames) * channels);
        sf_count_t got = sf_readf_short(file, out.data() + mark, frames);
        // A read error is treated like the end of the file, and out gets its old length back.
        if (got <= 0) {
            out.resize(mark);
            return 0;
        }
        const auto keep = static_cast<std::size_t>(outChannels());
        // With 6 channels, frame 1 moves from mark + 6 and mark + 7 to mark + 2 and mark + 3.
        // Going forwards is what makes this work in place, as no sample is overwritten before it
        // has been copied.
        if (keep != channels)
            for (std::size_t f = 0; f < static_cast<std::size_t>(got); ++f)
                for (std::size_t c = 0; c < keep; ++c) out[mark + f * keep + c] = out[mark + f * channels + c];
        out.resize(mark + static_cast<std::size_t>(got) * keep);
        return got;
    }
};

// Read the position of a source in frames of its current buffer.
ALint sampleOffset(ALuint source) {
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Weak, so that this variable does not keep the device open: once the last holder is gone, the
// next acquire() opens a new output.
std::weak_ptr<Output> s_output;

}  // namespace

// A look-up that finds nothing gives back the path as asked for, so the later failure to open can
// still be logged under that name.
std::string fullPathOf(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

// --- clips ---

Clip::~Clip() {
    if (_buffer) alDeleteBuffers(1, &_buffer);
}

// The set holds only for the look-up generation it was filled under, so a changed generation
// empties it before the question is answered.
bool Output::isKnownUnreadable(const std::string& fullPath) {
    if (_unreadableGeneration != FileUtils::lookupGeneration()) {
        _unreadable.clear();
        _unreadableGeneration = FileUtils::lookupGeneration();
    }
    return _unreadable.count(fullPath) != 0;
}

// Asking isKnownUnreadable first also brings the set up to the current generation. An entry put
// into an outdated set would be wiped by the very next query.
void Output::noteUnreadable(const std::string& fullPath) {
    // A missing file costs nothing to look for again, and may yet come.
    if (!isKnownUnreadable(fullPath) && FileUtils::getInstance()->isFileExist(fullPath)) _unreadable.insert(fullPath);
}

// Looks in the cache, then among the known failures, and only then decodes. Files that cannot be
// opened, are too long or hold no frames are noted as unreadable, so the next call returns null
// without opening them again.
std::shared_ptr<const Clip> Output::clip(const std::string& fullPath) {
    auto found = _clips.find(fullPath);
    if (found != _clips.end()) return found->second;
    if (isKnownUnreadable(fullPath)) return nullptr;
    SoundFile file(fullPath);
    if (!file.file) {
        noteUnreadable(fullPath);
        return nullptr;
    }
    // The limit is checked against the frames really decoded, after each block, not against the
    // length the file declares. At 44100 Hz it is 26,460,000 frames.
    const int64_t limit = kMaxClipSeconds * file.info.samplerate;
    std::vector<short> pcm;
    int64_t frames = 0;
    for (;;) {
        int64_t got = file.read(pcm, 65536);
        if (got == 0) break;
        frames += got;
        if (frames > limit) {
            logUnloadable("sound", fullPath, "longer than " + std::to_string(kMaxClipSeconds) + " seconds");
            noteUnreadable(fullPath);
            return nullptr;
        }
    }
    if (frames == 0) {
        logUnloadable("sound", fullPath, "holds no sound");
        noteUnreadable(fullPath);
        return nullptr;
    }
    std::shared_ptr<Clip> clip(new Clip());
    // OpenAL keeps the first error until it is read, so an old one is cleared here or it would be
    // taken for a failure of the calls below.
    alGetError();
    alGenBuffers(1, &clip->_buffer);
    alBufferData(clip->_buffer, file.format(), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(short)),
                 file.info.samplerate);
    // The file itself was fine, so it is not noted as unreadable and a later call may try again.
    // The clip's destructor frees a buffer that was generated.
    if (alGetError() != AL_NO_ERROR) return nullptr;
    clip->_frames = frames;
    clip->_rate = file.info.samplerate;
    _clips.emplace(fullPath, clip);
    return clip;
}

// --- voices ---

int64_t streamBufferFrames(int sampleRate) {
    // 44100 Hz gives 11025 frames. 3 Hz gives 0.75, cut to 0 and raised to 1; 384000 Hz gives
    // 96000, lowered to 48000.
    return std::clamp(static_cast<int64_t>(sampleRate * kStreamBufferSeconds), int64_t{1}, kMaxStreamBufferFrames);
}

struct Voice::Stream {
    SoundFile file;
    // Zeros until Voice::streaming generates the names. OpenAL ignores the name 0 on deletion, so
    // a stream dropped before that can still be destroyed.
    ALuint buffers[kStreamBuffers] = {};
    // The file frame each queued buffer starts at and its length, oldest first.
    std::deque<std::pair<int64_t, int64_t>> queued;
    // The file frame the next read starts from; it has to change together with each sf_seek.
    int64_t nextFrame = 0;
    // Set when the file has no more to give. Buffers already queued still play out, so the voice
    // has not ended yet.
    bool atEnd = false;
    // One buffer's samples on their way to OpenAL, kept for its room.
    std::vector<short> pcm;

    explicit Stream(const std::string& path) : file(path) {}
    ~Stream() { alDeleteBuffers(kStreamBuffers, buffers); }
};

// The source can be refused when OpenAL has no more to give. _source then stays 0, and both
// factories test for that and return null.
Voice::Voice(std::shared_ptr<Output> output) : _output(std::move(output)) {
    alGetError();
    alGenSources(1, &_source);
    if (alGetError() != AL_NO_ERROR) {
        _source = 0;
        return;
    }
    // Sounds are 2D: placed relative to the listener, centred unless panned.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, 0, 0, 0);
}

// The source goes first because OpenAL will not delete a buffer that a source still uses. Only
// then may the stream free its buffers, while _output still keeps the context alive; the clip is
// released before _output too, by the order of the members.
Voice::~Voice() {
    if (_source) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }
    _stream.reset();
}

std::unique_ptr<Voice> Voice::ofClip(std::shared_ptr<Output> output, std::shared_ptr<const Clip> clip) {
    if (!output || !clip) return nullptr;
    std::unique_ptr<Voice> voice(new Voice(std::move(output)));
    if (!voice->_source) return nullptr;
    voice->_clip = std::move(clip);
    alSourcei(voice->_source, AL_BUFFER, static_cast<ALint>(voice->_clip->buffer()));
    return voice;
}

// Opens the file and generates the buffers but queues nothing; play() does the first fill. The
// length checked here is the one the file declares, which duration() uses later.
std::unique_ptr<Voice> Voice::streaming(std::shared_ptr<Output> output, const std::string& fullPath) {
    if (!output || output->isKnownUnreadable(fullPath)) return nullptr;
    auto stream = std::make_unique<Stream>(fullPath);
    if (!stream->file.file) {
        output->noteUnreadable(fullPath);
        return nullptr;
    }
    if (stream->file.info.frames <= 0) {
        logUnloadable("sound", fullPath, "holds no sound");
        output->noteUnreadable(fullPath);
        return nullptr;
    }
    std::unique_ptr<Voice> voice(new Voice(std::move(output)));
    if (!voice->_source) return nullptr;
    alGetError();
    alGenBuffers(kStreamBuffers, stream->buffers);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    voice->_stream = std::move(stream);
    return voice;
}

// Fills and queues the stream's free buffers; false when nothing was left to
// queue and nothing is queued.
bool Voice::queueStreamBuffers() {
    Stream& s = *_stream;
    // Buffers the source has finished with come back oldest first, so each one unqueued matches
    // the front of queued. The two must stay in step, since time() relies on that front entry.
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    std::vector<ALuint> free;
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        if (!s.queued.empty()) s.queued.pop_front();
        free.push_back(buffer);
    }
    // Nothing queued (a fresh start): every buffer is free.
    if (s.queued.empty() && free.empty()) free.assign(s.buffers, s.buffers + kStreamBuffers);
    const int rate = s.file.info.samplerate;
    const int64_t chunk = streamBufferFrames(rate);
    for (ALuint buffer : free) {
        if (s.atEnd) break;
        std::vector<short>& pcm = s.pcm;
        pcm.clear();
        const int64_t start = s.nextFrame;
        int64_t got = 0;
        // One read may give less than a full buffer. A looping sound goes on filling from the
        // start of the file, so a single buffer can span the join without a gap.
        while (got < chunk) {
            int64_t n = s.file.read(pcm, chunk - got);
            got += n;
            s.nextFrame += n;
            if (n > 0) continue;
            // The end of the file: round again when looping.
            if (!_loop || s.nextFrame == 0) {
                s.atEnd = true;
                break;
            }
            sf_seek(s.file.file, 0, SEEK_SET);
            s.nextFrame = 0;
        }
        // Nothing was read, so the buffer stays out of the queue. A short last buffer has got
        // above 0 and is still queued.
        if (got == 0) break;
        alBufferData(buffer, s.file.format(), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(short)), rate);
        alSourceQueueBuffers(_source, 1, &buffer);
        s.queued.emplace_back(start, got);
    }
    return !s.queued.empty();
}

// Empties the queue, moves the file and fills the buffers again, but leaves the source stopped;
// the caller decides whether it plays. The source must be stopped first, because OpenAL refuses to
// change the buffer of one that is playing or paused.
void Voice::restartStreamAt(int64_t frame) {
    Stream& s = *_stream;
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);  // unqueues every buffer
    s.queued.clear();
    sf_seek(s.file.file, frame, SEEK_SET);
    s.nextFrame = frame;
    s.atEnd = false;
    queueStreamBuffers();
}

void Voice::play() {
    if (_stream) restartStreamAt(0);
    alSourcePlay(_source);
    _started = true;
    _paused = false;
    _ended = false;
}

void Voice::pause() {
    if (!_started || _ended) return;
    alSourcePause(_source);
    _paused = true;
}

// Acts only on a paused voice, so resuming one that was stopped or never started does not set it
// off.
void Voice::resume() {
    if (!_paused) return;
    alSourcePlay(_source);
    _paused = false;
}

void Voice::stop() {
    alSourceStop(_source);
    alSourceRewind(_source);
    if (_stream) restartStreamAt(0);
    _started = false;
    _paused = false;
    _ended = false;
}

void Voice::setLoop(bool loop) {
    _loop = loop;
    // A stream loops by reading the file again, a clip in OpenAL.
    if (!_stream) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Only the lower end is bounded here; callers that want at most 1 clamp the volume themselves.
void Voice::setGain(float gain) { alSourcef(_source, AL_GAIN, gain < 0 ? 0 : gain); }

// OpenAL accepts only pitches above 0, so any other value falls back to normal speed.
void Voice::setPitch(float pitch) { alSourcef(_source, AL_PITCH, pitch > 0 ? pitch : 1.0f); }

// The source is placed on a half circle of radius 1 in front of the listener, so panning changes
// the direction but not the distance. A pan of 0.6 gives z = -0.8, and 0.36 + 0.64 = 1.
void Voice::setPan(float pan) {
    pan = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
    alSource3f(_source, AL_POSITION, pan, 0, -std::sqrt(1.0f - pan * pan));
}

float Voice::duration() const {
    if (_clip) return _clip->duration();
    return static_cast<float>(static_cast<double>(_stream->file.info.frames) / _stream->file.info.samplerate);
}

float Voice::time() const {
    if (!_started || _ended) return 0.0f;
    if (_clip) return static_cast<float>(static_cast<double>(sampleOffset(_source)) / _clip->rate());
    if (_stream->queued.empty()) return 0.0f;
    // OpenAL counts the offset from the start of the queue, and the front entry says which file
    // frame that is. If the front buffer starts at frame 22050 and the offset is 11025, a 44100 Hz
    // file is at 0.75 seconds.
    int64_t frame = _stream->queued.front().first + sampleOffset(_source);
    return static_cast<float>(static_cast<double>(frame) / _stream->file.info.samplerate);
}

bool Voice::seek(float seconds) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(seconds >= 0) || seconds >= duration()) return false;
    if (_clip) {
        alSourcef(_source, AL_SEC_OFFSET, seconds);
        return true;
    }
    // Has to be read before the restart, which stops the source.
    const bool playing = _started && !_paused && !_ended;
    restartStreamAt(static_cast<int64_t>(static_cast<double>(seconds) * _stream->file.info.samplerate));
    if (playing) alSourcePlay(_source);
    return true;
}

// The two kinds end differently: a stream when its queue is empty and the file has no more, a clip
// when its source has stopped without being paused. A voice not yet started, or stopped by stop(),
// counts as not ended and returns true.
bool Voice::update() {
    if (!_started || _ended) return !_ended;
    if (_stream) {
        const bool more = queueStreamBuffers();
        // A stream starved by a long frame starts again where it stopped.
        if (more && !_paused && sourceState(_source) == AL_STOPPED) alSourcePlay(_source);
        if (!more) _ended = true;
    } else if (!_paused && sourceState(_source) == AL_STOPPED) {
        _ended = true;
    }
    return !_ended;
}

// --- the device ---

// Mixes the loopback device in real time and throws the samples away.
struct Output::Renderer {
    ALCdevice* device;
    LPALCRENDERSAMPLESSOFT render;
    std::atomic<bool> stop{false};
    std::thread thread;

    Renderer(ALCdevice* d, LPALCRENDERSAMPLESSOFT r, int rate) : device(d), render(r) {
        thread = std::thread([this, rate] {
            constexpr int kFrames = 441;
            std::vector<short> sink(kFrames * 2);
            // 441 frames at 44100 Hz make a step of 10,000 microseconds. Each deadline is counted
            // from the previous one, not from the time of waking, so delays do not add up and the
            // mixer keeps real time.
            const auto step = std::chrono::microseconds(1000000LL * kFrames / rate);
            auto next = std::chrono::steady_clock::now();
            while (!stop.load()) {
                render(device, sink.data(), kFrames);
                next += step;
                std::this_thread::sleep_until(next);
            }
        });
    }
    // Joins the thread, which can take up to one step, so that no render call is running when the
    // device is closed.
    ~Renderer() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

std::shared_ptr<Output> Output::acquire() {
    if (std::shared_ptr<Output> open = s_output.lock()) return open;
    std::shared_ptr<Output> output(new Output());
    if (!output->open()) return nullptr;
    s_output = output;
    return output;
}

// Tries the default device first and the loopback device only if that cannot be opened. A device
// that opens but gives no context ends in failure and is closed again.
bool Output::open() {
    ALCdevice* d = alcOpenDevice(nullptr);
    ALCcontext* c = nullptr;
    if (d) {
        c = alcCreateContext(d, nullptr);
    } else if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        constexpr int kRate = 44100;
        if (openLoopback && render && (d = openLoopback(nullptr))) {
            // The format must match what Renderer sets aside: two channels of 16-bit samples at
            // the rate its step is computed from.
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                    ALC_FREQUENCY,            kRate,           0};
            c = alcCreateContext(d, attrs);
            if (c) {
                _renderer = std::make_unique<Renderer>(d, render, kRate);
                log("audio: no audio device could be opened; sounds play on a null output");
            }
        }
    }
    if (!c) {
        if (d) alcCloseDevice(d);
        log("audio: OpenAL could not open any output; no sound plays");
        return false;
    }
    alcMakeContextCurrent(c);
    _device = d;
    _context = c;
    return true;
}

Output::~Output() {
    _clips.clear();  // their buffers go while the context is current
    // The mixing thread must be gone before its context and device are taken away.
    _renderer.reset();
    alcMakeContextCurrent(nullptr);
    if (_context) alcDestroyContext(context(_context));
    if (_device) alcCloseDevice(device(_device));
}

// --- the frame tick ---

void FrameTick::start(void* target, void (*tick)(float)) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler == _scheduler) return;
    stop();
    scheduler->retain();
    _scheduler = scheduler;
    _target = target;
    scheduler->schedulePerFrame([tick](float dt) { tick(dt); }, target, Scheduler::PRIORITY_SYSTEM, false);
}

void FrameTick::stop() {
    if (!_scheduler) return;
    _scheduler->unscheduleUpdate(_target);
    _scheduler->release();
    _scheduler = nullptr;
}

}  // namespace audio
}  // namespace cocos2d
