/*
 * Loads bone animation clips from JSON files, keeps them in a cache and plays them on a sprite's
 * skeleton. Animation3D::create reads and checks a whole file once and caches its clips; init
 * turns checked data into one curve per bone. Animate3D maps action time to clip time, samples
 * each curve and gives the bones weighted poses. One action at a time holds a sprite in
 * posingActions; a newer one takes it over and may fade the older out. Bones, clips and faded
 * actions are reference counted, so each retain here has its matching release.
 */
#include "3d/Animation3D.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "base/Console.h"
#include "base/JsonText.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

constexpr char kFormat[] = "quillomar-clips";
constexpr int kVersion = 1;
// The message in readClipFile names this limit in words, so change both together.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Anything but an object gives null, so callers may ask before they have checked the type of what
// they hold.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The numbers of a key's value, N of them; false when it holds anything else.
template <std::size_t N>
bool readNumbers(const rapidjson::Value* value, float (&out)[N]) {
    // On failure `out` may be partly filled, so its content counts only when this returns true.
    if (!value || !value->IsArray() || value->Size() != N) return false;
    for (rapidjson::SizeType i = 0; i < N; ++i) {
        if (!(*value)[i].IsNumber()) return false;
        out[i] = static_cast<float>((*value)[i].GetDouble());
    }
    return true;
}

Vec3 valueOf(const float (&c)[3]) { return Vec3(c[0], c[1], c[2]); }
Quaternion valueOf(const float (&c)[4]) { return Quaternion(c[0], c[1], c[2], c[3]); }

// Reads the keys of one part of a bone; empty when they read, else why not.
template <std::size_t N, class T>
std::string readKeys(const rapidjson::Value& bone, const char* part, std::vector<AnimationKey<T>>* out) {
    const rapidjson::Value* keys = memberOf(bone, part);
    // A missing part is no error: its key list stays empty, and sample then gives the bone's rest
    // value.
    if (!keys) return {};
    const std::string where = std::string("its ") + part;
    if (!keys->IsArray()) return where + " is not a list of keys";
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        const rapidjson::Value* time = memberOf((*keys)[i], "time");
        float numbers[N];
        // The time is tested first, and `numbers` is filled only by a successful readNumbers, so
        // it is not used below without values.
        if (!time || !time->IsNumber() || !readNumbers(memberOf((*keys)[i], "value"), numbers))
            return where + " key " + std::to_string(i) + " is not {\"time\": seconds, \"value\": [" +
                   std::to_string(N) + " numbers]}";
        out->push_back({static_cast<float>(time->GetDouble()), valueOf(numbers)});
    }
    return {};
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What is wrong with one part's keys; empty when nothing is.
template <class T>
std::string flawOfKeys(const std::vector<AnimationKey<T>>& keys, const char* part, float duration) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key = std::string("its ") + part + " key " + std::to_string(i);
        // Written as a negated range so that a NaN time, for which every comparison is false, is
        // refused too.
        if (!(keys[i].time >= 0.0f && keys[i].time <= duration)) return key + " lies outside the clip";
        // Times must strictly rise: sample searches the keys by time and divides by the gap
        // between neighbours, which equal times would make zero.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) return key + " is not later than the key before";
        if (!finite(keys[i].value)) return key + " is not finite";
        if constexpr (std::is_same_v<T, Quaternion>) {
            // A rotation of length zero has no direction, so the normalizing in Animation3D::init
            // could make nothing of it.
            if (keys[i].value.isZero()) return key + " is no rotation (all zero)";
        }
    }
    return {};
}

// What keeps clip data from being played; empty when nothing does.
std::string flawOf(const Animation3DData& data) {
    if (!(data.duration > 0.0f) || !std::isfinite(data.duration)) return "its duration is not a positive number";
    for (const auto& [name, keys] : data.bones) {
        std::string flaw = flawOfKeys(keys.translation, "translation", data.duration);
        if (flaw.empty()) flaw = flawOfKeys(keys.rotation, "rotation", data.duration);
        if (flaw.empty()) flaw = flawOfKeys(keys.scale, "scale", data.duration);
        if (!flaw.empty()) return "the bone \"" + name + "\": " + flaw;
    }
    return {};
}

// The value of a curve part at clip time `t`: the rest value without keys,
// the first or last key outside them, else the key before `t` and the next
// one blended (or the key before alone, without interpolation).
template <class T, class Blend>
T sample(const std::vector<AnimationKey<T>>& keys, float t, bool interpolate, const T& rest, Blend blend) {
    // Must come first, since front and back need at least one key.
    if (keys.empty()) return rest;
    // Also catches a NaN time, which would otherwise get as far as the search.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than `t`. The tests above leave `t` strictly between the first and last
    // key, so both this key and the one before it exist. With keys at 0, 1 and 3, t = 1.5 blends
    // the keys at 1 and 3 by 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationKey<T>& key) { return time < key.time; });
    auto before = next - 1;
    if (!interpolate) return before->value;
    return blend(before->value, next->value, (t - before->time) / (next->time - before->time));
}

// One clip of a clip file, as read.
struct FileClip {
    bool named = false;
    std::string name;
    Animation3DData data;
};

// Reads every clip of a clip file into `clips`, in file order; false, with
// one log line saying why, when the file or any clip in it does not read.
// `animationName` is the clip asked for: a flaw in the first clip is said
// of "the first clip" when that is what was asked for.
bool readClipFile(const std::string& fileName, const std::string& animationName, std::vector<FileClip>* clips) {
    auto failed = [&](const std::string& why) {
        logUnloadable("animation", fileName, why);
        return false;
    };
    FileUtils* files = FileUtils::getInstance();
    const std::string path = fileName.empty() ? std::string() : files->fullPathForFilename(fileName);
    std::error_code error;
    const auto bytes = path.empty() ? 0 : std::filesystem::file_size(path, error);
    // The error is tested before `bytes` is used, because a failed file_size returns a huge number
    // that would be reported as too large.
    if (path.empty() || error || !std::filesystem::is_regular_file(path, error)) return failed("not found");
    // Checked before the text is read, so an oversized file is never loaded into memory.
    if (bytes > kMaxFileBytes) return failed("larger than 16 MiB");
    const std::string text = files->getStringFromFile(path);

    rapidjson::Document doc;
    if (std::string why = parseFormatFile(doc, text, kFormat, kVersion); !why.empty()) return failed(why);

    const rapidjson::Value* list = memberOf(doc, "clips");
    if (!list || !list->IsArray() || list->Empty()) return failed("it holds no clip");
    // Filled aside and moved out at the end, so `clips` is left as it was when a later clip fails.
    std::vector<FileClip> read;
    for (rapidjson::SizeType c = 0; c < list->Size(); ++c) {
        const rapidjson::Value& clip = (*list)[c];
        // This reference holds for the current round only: the next emplace_back may move the
        // elements.
        FileClip& out = read.emplace_back();
        const rapidjson::Value* name = memberOf(clip, "name");
        if (name && name->IsString()) {
            out.named = true;
            out.name.assign(name->GetString(), name->GetStringLength());
        }
        // What is wrong inside a clip is said of the clip: by its name, or
        // by its place in the list.
        std::string clipName;
        // Entries count from 0: an unnamed third clip is called "clip entry 2". A named first clip
        // goes by its name when a name was asked for.
        if (c == 0 && (animationName.empty() || !out.named))
            clipName = "the first clip";
        else if (out.named)
            clipName = "the clip \"" + out.name + "\"";
        else
            clipName = "clip entry " + std::to_string(c);
        auto clipFailed = [&](const std::string& why) { return failed(clipName + ": " + why); };
        if (!clip.IsObject()) return clipFailed("not an object");
        if (name && !name->IsString()) return clipFailed("its name is not a string");

        const rapidjson::Value* duration = memberOf(clip, "duration");
        if (!duration || !duration->IsNumber()) return clipFailed("its duration is not a positive number");
        out.data.duration = static_cast<float>(duration->GetDouble());
        const rapidjson::Value* bones = memberOf(clip, "bones");
        if (bones && !bones->IsArray()) return clipFailed("its bones are not a list");
        // A clip without bones is accepted and simply has no curves.
        if (bones) {
            for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
                const rapidjson::Value& bone = (*bones)[i];
                const rapidjson::Value* boneName = memberOf(bone, "bone");
                if (!boneName || !boneName->IsString() || boneName->GetStringLength() == 0)
                    return clipFailed("bone entry " + std::to_string(i) + " names no bone");
                const std::string id = boneName->GetString();
                // try_emplace leaves an existing entry alone and reports it, so a bone listed
                // twice is refused rather than merged.
                auto [keys, added] = out.data.bones.try_emplace(id);
                if (!added) return clipFailed("the bone \"" + id + "\" has two entries");
                std::string why = readKeys<3>(bone, "translation", &keys->second.translation);
                if (why.empty()) why = readKeys<4>(bone, "rotation", &keys->second.rotation);
                if (why.empty()) why = readKeys<3>(bone, "scale", &keys->second.scale);
                if (!why.empty()) return clipFailed("the bone \"" + id + "\": " + why);
            }
        }
        // Every clip is checked, not just the one asked for, so a single flawed clip makes the
        // whole file fail.
        if (std::string flaw = flawOf(out.data); !flaw.empty()) return clipFailed(flaw);
    }
    *clips = std::move(read);
    return true;
}

// The clip `animationName` asks for (the first for an empty name; the first
// of that name); null, logged, for none.
FileClip* clipAskedFor(std::vector<FileClip>& clips, const std::string& fileName, const std::string& animationName) {
    // The result points into `clips` and holds only as long as that vector is neither changed nor
    // destroyed.
    if (animationName.empty() && !clips.empty()) return &clips.front();
    for (FileClip& clip : clips)
        if (clip.named && clip.name == animationName) return &clip;
    logUnloadable("animation", fileName, "it holds no clip named \"" + animationName + "\"");
    return nullptr;
}

Animation3DCache* s_animationCache = nullptr;

}  // namespace

// Animation3D.

Animation3D* Animation3D::create(const std::string& fileName, const std::string& animationName) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    // The key joins the resolved path and the clip name, so different spellings of a file that
    // resolve to one path share their clips.
    const std::string key = path + "#" + animationName;
    Animation3DCache* cache = Animation3DCache::getInstance();
    if (Animation3D* kept = cache->getAnimation(key)) return kept;
    std::vector<FileClip> clips;
    if (!readClipFile(fileName, animationName, &clips) || !clipAskedFor(clips, fileName, animationName))
        return nullptr;
    // Every clip of the file is kept with the one asked for (the first also
    // as the file's first), so that asking for each clip of a file in turn
    // reads the file once. Clips kept already stay the objects they are; of
    // two clips of one name, the first.
    auto keep = [&](const std::string& clipKey, const Animation3DData& data) {
        if (cache->getAnimation(clipKey)) return;
        // The new object is only autoreleased; the cache's own reference is what keeps it.
        if (Animation3D* made = createAutoreleased<Animation3D>([&](Animation3D* a) { return a->init(data); }))
            cache->addAnimation(clipKey, made);
    };
    // The first clip goes under the empty name even when it has a name of its own, in which case
    // the loop below makes a second object for that name. Clips \"walk\" and \"run\" thus give
    // three entries: `path#`, `path#walk` and `path#run`.
    keep(path + "#", clips.front().data);
    for (const FileClip& clip : clips)
        if (clip.named && !clip.name.empty()) keep(path + "#" + clip.name, clip.data);
    return cache->getAnimation(key);
}

// Goes past the cache: the file is read on each call, and this object gets its own curves.
bool Animation3D::initWithFile(const std::string& fileName, const std::string& animationName) {
    Animation3DData data;
    return readClip(fileName, animationName, &data) && init(data);
}

bool Animation3D::init(const Animation3DData& data) {
    // Data may come straight from a caller and not from a file, so it is checked here as well.
    // Sampling relies on these checks, and a refusal leaves the object unchanged.
    if (!flawOf(data).empty()) return false;
    std::map<std::string, std::shared_ptr<Curve>> curves;
    for (const auto& [name, keys] : data.bones) {
        auto curve = std::make_shared<Curve>();
        static_cast<Animation3DData::BoneKeys&>(*curve) = keys;
        // Files may hold rotations of any length but zero; (0, 0, 0, 2) becomes (0, 0, 0, 1), as
        // blending by slerp expects unit quaternions.
        for (AnimationKey<Quaternion>& key : curve->rotation) key.value.normalize();
        curves.emplace(name, std::move(curve));
    }
    // Running actions share ownership of the curves they pose from, so replacing the map does not
    // pull a curve away from them.
    _curves = std::move(curves);
    _duration = data.duration;
    return true;
}

// The pointer is borrowed: the curve belongs to the shared pointers, and the caller must not
// delete it.
Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const {
    auto found = _curves.find(name);
    return found == _curves.end() ? nullptr : found->second.get();
}

bool Animation3D::readClip(const std::string& fileName, const std::string& animationName, Animation3DData* data) {
    std::vector<FileClip> clips;
    if (!readClipFile(fileName, animationName, &clips)) return false;
    FileClip* clip = clipAskedFor(clips, fileName, animationName);
    if (!clip) return false;
    *data = std::move(clip->data);
    return true;
}

// Animation3DCache.

Animation3DCache* Animation3DCache::getInstance() {
    if (!s_animationCache) s_animationCache = new Animation3DCache();
    return s_animationCache;
}

void Animation3DCache::destroyInstance() {
    delete s_animationCache;
    // Cleared so that the next getInstance makes a new cache instead of returning the deleted one.
    s_animationCache = nullptr;
}

Animation3DCache::~Animation3DCache() { removeAllAnimations(); }

Animation3D* Animation3DCache::getAnimation(const std::string& key) const {
    auto found = _animations.find(key);
    return found == _animations.end() ? nullptr : found->second;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation) {
    if (!animation) return;
    // Retained before the old entry is released: adding the same object again under its key would
    // otherwise drop its last reference first.
    animation->retain();
    auto [slot, added] = _animations.try_emplace(key, animation);
    if (!added) {
        slot->second->release();
        slot->second = animation;
    }
}

void Animation3DCache::removeAllAnimations() {
    // Moved aside so that anything a release sets off finds the cache already empty, not a map in
    // the middle of a loop.
    auto animations = std::move(_animations);
    _animations.clear();
    for (auto& [key, animation] : animations) animation->release();
}

void Animation3DCache::removeUnusedAnimation() {
    std::erase_if(_animations, [](const auto& entry) {
        // A count of 1 is the cache's own reference. A clip held by an Animate3D counts more and
        // stays, as does one object added under two keys.
        if (entry.second->getReferenceCount() > 1) return false;
        entry.second->release();
        return true;
    });
}

// Animate3D.

namespace {

// The action posing each sprite's bones (keys and values compared, never
// followed: an action leaves the map when it stops or goes).
std::unordered_map<const Node*, Animate3D*>& posingActions() {
    // Never destroyed: actions may be let go after static destruction began.
    static auto* actions = new std::unordered_map<const Node*, Animate3D*>();
    // A sprite has at most one entry, the action that took it over last; one still being faded out
    // is reached only through its successor.
    return *actions;
}

}  // namespace

Animate3D* Animate3D::create(Animation3D* animation) {
    return createAutoreleased<Animate3D>([&](Animate3D* made) { return made->init(animation); });
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    return createAutoreleased<Animate3D>([&](Animate3D* made) { return made->init(animation, fromTime, duration); });
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    return createAutoreleased<Animate3D>(
        [&](Animate3D* made) { return made->initWithFrames(animation, startFrame, endFrame, frameRate); });
}

Animate3D::~Animate3D() {
    // The map holds plain pointers, so the entry must go before the object does.
    removeFromMap();
    endTransition();
    releaseBones();
    safeRelease(_animation);
}

bool Animate3D::init(Animation3D* animation) {
    return animation && init(animation, 0.0f, animation->getDuration());
}

bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    // The negated comparisons refuse NaN as well. Starting exactly at the clip's end is allowed
    // and gives an interval of zero.
    if (!animation || !(fromTime >= 0.0f) || !(duration >= 0.0f) || !(fromTime <= animation->getDuration()))
        return false;
    // Cut to what the clip has left: 5 seconds from second 2 of a 3 second clip become 1.
    duration = std::min(duration, animation->getDuration() - fromTime);
    // Retained before the old clip is released, in case both are the same object.
    animation->retain();
    safeRelease(_animation);
    _animation = animation;
    // A running action keeps none of the old clip's bones.
    stopPosing();
    _start = fromTime;
    _quality = Configuration::getInstance()->getAnimate3DQuality();
    // `_originInterval` counts clip seconds, and the action's duration is that divided by the
    // speed's size: 1 second at speed 2 or -2 lasts 0.5. The division works because setSpeed
    // refuses zero.
    _originInterval = duration;
    return initWithDuration(duration / std::abs(_speed));
}

bool Animate3D::initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    if (!(frameRate > 0.0f) || startFrame < 0 || endFrame < startFrame) return false;
    // Frames 30 to 60 at 30 frames a second start at second 1 and last 1 second.
    const float from = static_cast<float>(startFrame) / frameRate;
    const float duration = static_cast<float>(endFrame - startFrame) / frameRate;
    return init(animation, from, duration);
}

void Animate3D::setSpeed(float speed) {
    // Zero would divide by zero below. A negative speed is kept, and update reads its sign as
    // playing backwards.
    if (speed == 0.0f || std::isnan(speed)) return;
    _speed = speed;
    setDuration(_originInterval / std::abs(_speed));
}

void Animate3D::setWeight(float weight) {
    // Negative and NaN weights are ignored, and the old weight stays.
    if (weight >= 0.0f) _weight = weight;
}

void Animate3D::setOriginInterval(float interval) {
    if (!(interval >= 0.0f)) return;
    _originInterval = interval;
    setDuration(_originInterval / std::abs(_speed));
}

const ValueMap* Animate3D::getKeyFrameUserInfo(int keyFrame) const {
    auto found = _keyFrameUserInfos.find(keyFrame);
    return found == _keyFrameUserInfos.end() ? nullptr : &found->second;
}

void Animate3D::removeFromMap() {
    auto& posing = posingActions();
    auto found = _posing ? posing.find(_posing) : posing.end();
    // A newer action may have taken the sprite over, and its entry must not be erased.
    if (found != posing.end() && found->second == this) posing.erase(found);
    _posing = nullptr;
}

void Animate3D::copySettingsTo(Animate3D* other) const {
    other->_speed = _speed;
    other->_weight = _weight;
    other->_quality = _quality;
    other->_keyFrameUserInfos = _keyFrameUserInfos;
    other->_originInterval = _originInterval;
}

Animate3D* Animate3D::clone() const {
    Animate3D* copy = new Animate3D();
    if (_animation) {
        copy->init(_animation, _start, _originInterval);
    }
    // Comes after init, which sets the quality and interval itself and would overwrite the copied
    // ones. The speed is copied without setSpeed, so the duration is set separately next.
    copySettingsTo(copy);
    copy->initWithDuration(_duration);
    copy->autorelease();
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* reversed = clone();
    // Only the sign changes, so the duration, which depends on the speed's size, stays right.
    // Reversing twice plays forwards again.
    reversed->_speed = -_speed;
    return reversed;
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A run starts afresh: no transition to or from it goes on.
    if (_fadedOutBy) _fadedOutBy->endTransition();
    endTransition();
    // Takes this action's poses off the bones of the last run and empties `_bones`, which is
    // filled anew below.
    stopPosing();
    removeFromMap();
    _fade = 1.0f;
    auto* sprite = dynamic_cast<Sprite3D*>(target);
    Skeleton3D* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    // On a target without a skeleton the action still runs for its time but poses nothing.
    if (!skeleton || !_animation) return;
    for (const auto& [name, curve] : _animation->getBoneCurves()) {
        // Bones the clip names but the skeleton lacks are skipped.
        if (Bone3D* bone = skeleton->getBoneByName(name)) {
            bone->retain();
            _bones.push_back({bone, curve});
        }
    }
    // Returns before the map is touched, so an action with nothing to pose does not push out the
    // one posing now.
    if (_bones.empty()) return;

    // Take over from the action posing the sprite now, if any.
    auto& posing = posingActions();
    Animate3D*& slot = posing[sprite];
    // An entry counts only if its action still runs on this sprite and holds bones; otherwise
    // there is nothing to fade from.
    Animate3D* previous = slot && slot->getTarget() == sprite && !slot->_bones.empty() ? slot : nullptr;
    slot = this;
    _posing = sprite;
    if (previous) {
        previous->_posing = nullptr;
        // It ends what it was taking over from first: two blend at most.
        previous->endTransition();
        if (_transTime > 0.0f) {
            // Keeps the old action alive through the transition even if it is stopped and let go
            // meanwhile; endTransition gives the reference back.
            previous->retain();
            previous->_fadedOutBy = this;
            _fadingOut = previous;
            _fadeElapsed = 0.0f;
            // The length is fixed here, so a later change of `_transTime` does not alter a
            // transition under way.
            _fadeLength = _transTime;
            _fade = 0.0f;
        } else {
            // Without bones the old action's update returns at once, even if it goes on running.
            previous->releaseBones();
        }
    }
    // Poses other clips left on these bones no longer count.
    for (const PosedBone& posed : _bones) posed.bone->keepAnimationValues(this, _fadingOut);
}

void Animate3D::stop() {
    // Leaves the map first, so that a later action does not take over from a stopped one.
    removeFromMap();
    endTransition();
    // An action being faded out poses until the transition ends.
    if (!_fadedOutBy) releaseBones();
    ActionInterval::stop();
}

void Animate3D::step(float dt) {
    if (_fadingOut) {
        // The first tick is left out because ActionInterval counts its own elapsed time from zero
        // there.
        if (!_firstTick && std::isfinite(dt) && dt > 0.0f) _fadeElapsed += dt;
        // After 0.05 of 0.2 seconds this action weighs 0.25 and the old one 0.75; the two shares
        // add up to 1.
        _fade = _fadeElapsed >= _fadeLength ? 1.0f : _fadeElapsed / _fadeLength;
        _fadingOut->_fade = 1.0f - _fade;
        if (_fade >= 1.0f) endTransition();
    }
    // Runs after the fade is set, so that the update it calls poses with this step's share.
    ActionInterval::step(dt);
}

void Animate3D::update(float time) {
    if (_bones.empty() || !_animation) return;
    const float progress = _speed < 0.0f ? 1.0f - time : time;
    // With start 1, interval 2 and a longer clip, time 0.25 gives second 1.5 forwards and 2.5
    // backwards. The clamp catches rounding and times outside 0..1, such as some easing curves
    // give.
    const float clipTime = std::clamp(_start + progress * _originInterval, 0.0f, _animation->getDuration());
    const bool interpolate = _quality != Animate3DQuality::QUALITY_NONE;
    const float weight = _weight * _fade;
    auto lerp = [](const Vec3& a, const Vec3& b, float t) { return a.lerp(b, t); };
    auto slerp = [](const Quaternion& a, const Quaternion& b, float t) {
        Quaternion q;
        Quaternion::slerp(a, b, t, &q);
        return q;
    };
    for (const PosedBone& posed : _bones) {
        Bone3D* bone = posed.bone;
        const Animation3D::Curve& curve = *posed.curve;
        // A part without keys is set to the bone's rest value. The pose is handed over under
        // `this`, so it can be removed later without touching another action's.
        bone->setAnimationValue(sample(curve.translation, clipTime, interpolate, bone->getRestTranslation(), lerp),
                                sample(curve.rotation, clipTime, interpolate, bone->getRestRotation(), slerp),
                                sample(curve.scale, clipTime, interpolate, bone->getRestScale(), lerp), this, weight);
    }
}

void Animate3D::endTransition() {
    _fade = 1.0f;
    Animate3D* old = _fadingOut;
    if (!old) return;
    // Both links are cut before anything is released, so a second call, even one from a
    // destructor, finds no transition to end.
    _fadingOut = nullptr;
    old->_fadedOutBy = nullptr;
    old->_fade = 1.0f;
    // Its poses leave the bones this one poses, and stay on the others as
    // their last pose.
    std::unordered_set<const Bone3D*> mine;
    mine.reserve(_bones.size());
    // If the old clip posed arms and legs and this one only legs, the old pose leaves the legs and
    // stays on the arms.
    for (const PosedBone& posed : _bones) mine.insert(posed.bone);
    for (const PosedBone& posed : old->_bones)
        if (mine.count(posed.bone)) posed.bone->removeAnimationValue(old);
    old->releaseBones();
    // Last, because it may destroy the old action.
    old->release();
}

void Animate3D::stopPosing() {
    // Unlike releaseBones alone, which leaves the last pose on the bones, this takes the poses off
    // first, while the bones are still held.
    for (const PosedBone& posed : _bones) posed.bone->removeAnimationValue(this);
    releaseBones();
}

void Animate3D::releaseBones() {
    auto bones = std::move(_bones);
    // A moved-from vector is valid but not guaranteed empty, and the rest of the class reads an
    // empty `_bones` as posing nothing.
    _bones.clear();
    for (PosedBone& posed : bones) posed.bone->release();
}

}  // namespace cocos2d
