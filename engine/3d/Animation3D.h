#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"
#include "renderer/Configuration.h"

namespace cocos2d {

class Bone3D;

// How an Animate3D samples its curves: NONE holds each key until the next
// one, LOW and HIGH interpolate between keys (translation and scale
// linearly, rotation by slerp).
using Animate3DQuality = Configuration::Animate3DQuality;

// A value of a curve at a time, in seconds from the clip's start.
template <class T>
struct AnimationKey {
    float time;
    T value;
};

// A clip as a clip file gives it: its length in seconds and, per bone name,
// keys of translation, rotation (unit quaternions) and scale at rising
// times within it. A part without keys leaves the bone's rest transform.
struct Animation3DData {
    struct BoneKeys {
        std::vector<AnimationKey<Vec3>> translation;
        std::vector<AnimationKey<Quaternion>> rotation;
        std::vector<AnimationKey<Vec3>> scale;
    };
    float duration = 0.0f;
    std::map<std::string, BoneKeys> bones;
};

// An animation clip: per bone, curves of translation, rotation and scale
// over the clip's duration. Clip files are JSON of the project's own (the
// README gives the form); a file may hold several clips, found by name.
class Animation3D : public Ref {
public:
    // The curves of one bone.
    struct Curve : Animation3DData::BoneKeys {};

    // The clip `animationName` of a clip file (the file's first clip for an
    // empty name), from the clip cache, else read and then kept there with
    // every other named clip of the file. Null (logged) when it does not
    // load: a file loads whole or not at all (see readClip).
    static Animation3D* create(const std::string& fileName, const std::string& animationName = "");

    Animation3D() = default;

    // Reads the clip; false (logged, the clip unchanged) when it does not
    // load (see readClip).
    bool initWithFile(const std::string& fileName, const std::string& animationName);
    // Takes the clip's curves from `data`; false (the clip unchanged) for
    // data a clip file could not hold (see readClip).
    bool init(const Animation3DData& data);

    // Null for a bone the clip does not move.
    Curve* getBoneCurveByName(const std::string& name) const;
    // Shared with the actions playing them, so that reading the clip anew
    // never pulls curves from under a running action.
    const std::map<std::string, std::shared_ptr<Curve>>& getBoneCurves() const { return _curves; }
    float getDuration() const { return _duration; }

    // Reads the clip `animationName` (the first for an empty name; the first
    // of that name) of a clip file into `data`; false, with one log line
    // saying why, when the file, the clip or any other clip or entry of the
    // file's clip list does not read.
    static bool readClip(const std::string& fileName, const std::string& animationName, Animation3DData* data);

private:
    float _duration = 0.0f;
    std::map<std::string, std::shared_ptr<Curve>> _curves;
};

// Clips by full file path and clip name, kept for the actions made later. A
// singleton; it lives until destroyInstance (the director's reset).
class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    static void destroyInstance();

    ~Animation3DCache();

    // Null when nothing is kept under `key`.
    Animation3D* getAnimation(const std::string& key) const;
    // Retains `animation`, in place of what was kept under `key`.
    void addAnimation(const std::string& key, Animation3D* animation);
    void removeAllAnimations();
    // Lets go of the clips that nothing else holds.
    void removeUnusedAnimation();

private:
    std::unordered_map<std::string, Animation3D*> _animations;
};

// An action playing an Animation3D on a 3D sprite's skeleton: the whole
// clip, a part of it (from, duration) or a range of frames at a frame rate.
// Each step poses the bones the clip has curves for, sampled at the clip
// time reached; on a node without a skeleton (every OBJ model) the action
// runs its time and changes nothing.
//
// One Animate3D at a time poses a sprite's bones. One started while another
// poses them takes over over the transition time shared by all Animate3D
// actions: the bones blend the two by weight, the new one's rising from 0 to
// its own while the old one's falls to 0; the old one then runs its time
// without posing anything. A bone keeps the last pose given to it (also one
// the new clip does not move).
class Animate3D : public ActionInterval {
public:
    static Animate3D* create(Animation3D* animation);
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    static Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame,
                                       float frameRate = 30.0f);

    Animate3D() = default;
    ~Animate3D() override;

    // The whole clip. False for a null clip.
    bool init(Animation3D* animation);
    // `duration` seconds of the clip from `fromTime`, cut at the clip's
    // end. False (nothing changed) for a null clip, a negative or NaN time,
    // or a start past the clip's end.
    bool init(Animation3D* animation, float fromTime, float duration);
    // Frames `startFrame` to `endFrame` at `frameRate` frames a second. False
    // for a rate that is not positive, a negative start or an end before it,
    // and as init does.
    bool initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate);

    // Playing speed; negative plays backwards. The duration is the origin
    // interval over the speed's size. 0 and NaN are ignored.
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }
    // The weight of this clip among the clips posing a bone: a clip alone
    // poses its bones fully at any weight above 0, and at 0 leaves them at
    // rest. Negative and NaN weights are ignored.
    void setWeight(float weight);
    float getWeight() const { return _weight; }
    // The seconds of the clip played (the duration at speed 1); negative
    // and NaN are ignored.
    void setOriginInterval(float interval);
    float getOriginInterval() const { return _originInterval; }
    void setQuality(Animate3DQuality quality) { _quality = quality; }
    Animate3DQuality getQuality() const { return _quality; }
    // Kept per key frame for the game; nothing here sends it anywhere.
    void setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo) { _keyFrameUserInfos[keyFrame] = userInfo; }
    // Null for a frame without user info.
    const ValueMap* getKeyFrameUserInfo(int keyFrame) const;
    // This action no longer counts as the one posing its sprite: an
    // Animate3D started there next takes over without a transition.
    void removeFromMap();

    // The transition time, in seconds, of every Animate3D; a negative (or
    // NaN) value is ignored.
    static float getTransitionTime() { return _transTime; }
    static void setTransitionTime(float transTime) {
        if (transTime >= 0.0f) _transTime = transTime;
    }

    Animation3D* getAnimation() const { return _animation; }
    // The clip time the action starts from, in seconds.
    float getStartTime() const { return _start; }

    Animate3D* clone() const override;
    // The same part of the clip played backwards.
    Animate3D* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float time) override;

private:
    struct PosedBone {
        Bone3D* bone;  // retained while the action poses it
        std::shared_ptr<const Animation3D::Curve> curve;
    };

    // Ends a transition this action runs: the old action stops posing, and
    // its poses leave the bones this one poses.
    void endTransition();
    // Stops posing: this action's poses leave its bones, which it lets go.
    void stopPosing();
    void releaseBones();
    void copySettingsTo(Animate3D* other) const;

    inline static float _transTime = 0.1f;

    Animation3D* _animation = nullptr;  // retained
    float _start = 0.0f;
    float _originInterval = 0.0f;
    float _speed = 1.0f;
    float _weight = 1.0f;
    Animate3DQuality _quality = Animate3DQuality::QUALITY_LOW;
    std::map<int, ValueMap> _keyFrameUserInfos;

    std::vector<PosedBone> _bones;
    // The sprite whose posing action this is (compared, never followed).
    const Node* _posing = nullptr;
    // A transition this action runs: the old action (retained), the time
    // into it and its length.
    Animate3D* _fadingOut = nullptr;
    float _fadeElapsed = 0.0f;
    float _fadeLength = 0.0f;
    // This action's share of its weight while a transition runs.
    float _fade = 1.0f;
    // The action whose transition fades this one out (it holds this one):
    // this one poses until the transition ends.
    Animate3D* _fadedOutBy = nullptr;
};

}  // namespace cocos2d
