#pragma once

// What both audio engines play through: one OpenAL Soft device and context,
// the decoded sounds shared by every voice that plays them, and voices (one
// OpenAL source each) that play a decoded sound or stream a file.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace cocos2d {

class Scheduler;

namespace audio {

class Output;

// Frames in each buffer a stream queues: a quarter second, within bounds, so
// that a file declaring an absurd rate cannot ask for gigabytes, nor one
// declaring a rate under 4 Hz leave its buffers empty.
int64_t streamBufferFrames(int sampleRate);

// A file decoded once into one OpenAL buffer (16-bit PCM, one or two
// channels), shared by every voice that plays it.
class Clip {
public:
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    unsigned buffer() const { return _buffer; }
    int64_t frames() const { return _frames; }
    int rate() const { return _rate; }
    float duration() const { return static_cast<float>(static_cast<double>(_frames) / _rate); }

private:
    friend class Output;
    Clip() = default;
    unsigned _buffer = 0;
    int64_t _frames = 0;
    int _rate = 1;
};

// The playing half of a sound: one OpenAL source, fed by a shared clip or by
// a file streamed a few buffers ahead of the listener.
class Voice {
public:
    // Null when the clip is null or no source is left.
    static std::unique_ptr<Voice> ofClip(std::shared_ptr<Output> output, std::shared_ptr<const Clip> clip);
    // Null when the file cannot be read or no source is left.
    static std::unique_ptr<Voice> streaming(std::shared_ptr<Output> output, const std::string& fullPath);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void play();
    void pause();
    void resume();
    // Stops and rewinds; play() starts again from the beginning.
    void stop();
    void setLoop(bool loop);
    bool isLoop() const { return _loop; }
    void setGain(float gain);
    void setPitch(float pitch);
    // -1 (left) to 1 (right); only a mono sound can be placed.
    void setPan(float pan);
    // False, nothing changed, for a time outside [0, duration).
    bool seek(float seconds);
    float time() const;
    float duration() const;
    bool isPaused() const { return _paused; }
    bool isStarted() const { return _started; }
    // Started, not paused and not at its end.
    bool isPlaying() const { return _started && !_paused && !_ended; }
    // Once a frame: keeps a stream fed. False once a sound that does not loop
    // has played to its end.
    bool update();

private:
    struct Stream;
    explicit Voice(std::shared_ptr<Output> output);
    bool queueStreamBuffers();
    void restartStreamAt(int64_t frame);

    std::shared_ptr<Output> _output;
    std::shared_ptr<const Clip> _clip;
    std::unique_ptr<Stream> _stream;
    unsigned _source = 0;
    bool _loop = false;
    bool _started = false;
    bool _paused = false;
    bool _ended = false;
};

// The device and its context, opened on first use. Where no audio device can
// be opened, sounds play on a null output: OpenAL Soft's loopback device,
// mixed in real time by a thread of ours and thrown away, so that sounds
// still take their real length; one log line says so.
class Output {
public:
    // The open output, opened now if nothing holds it; null when OpenAL
    // cannot even make a null output.
    static std::shared_ptr<Output> acquire();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool isNullOutput() const { return _renderer != nullptr; }
    // The decoded sound of a file, decoded on first use and kept until
    // uncached; null when the file cannot be read.
    std::shared_ptr<const Clip> clip(const std::string& fullPath);
    bool isCached(const std::string& fullPath) const { return _clips.count(fullPath) != 0; }
    // Also forget that a file could not be read.
    void uncache(const std::string& fullPath) {
        _clips.erase(fullPath);
        _unreadable.erase(fullPath);
    }
    void uncacheAll() {
        _clips.clear();
        _unreadable.clear();
    }

    // A file there that failed to open or decode is not tried again (it
    // would be opened at every play) until it is uncached or the file
    // look-ups start afresh (the search set-up changed, or they were purged).
    bool isKnownUnreadable(const std::string& fullPath);
    void noteUnreadable(const std::string& fullPath);

private:
    struct Renderer;
    Output() = default;
    bool open();

    void* _device = nullptr;
    void* _context = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::map<std::string, std::shared_ptr<const Clip>> _clips;
    std::set<std::string> _unreadable;
    // FileUtils::lookupGeneration when _unreadable was last right.
    unsigned long _unreadableGeneration = 0;
};

// The engine's per-frame work on the director's scheduler, at system
// priority so that unscheduleAll keeps it; the scheduler it was put on is
// kept (retained) to take it off again, also after the director changed it.
class FrameTick {
public:
    ~FrameTick() { stop(); }
    void start(void* target, void (*tick)(float));
    void stop();

private:
    Scheduler* _scheduler = nullptr;
    void* _target = nullptr;
};

// The path a sound is read from: the file utilities' full path.
std::string fullPathOf(const std::string& path);

// A volume kept within 0..1.
inline float clampVolume(float v) { return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f); }

}  // namespace audio
}  // namespace cocos2d
