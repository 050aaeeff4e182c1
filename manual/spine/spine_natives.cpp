// The hand-written natives of `sp`: look-ups of bones, slots and
// attachments, the debug switches, and the natives that start animations on
// tracks; and the plain objects the runtime's records become for scripts.
#include "spine_natives.h"

#include <js/Conversions.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/KeepAlive.h"
#include "binder/binder.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "binder/numbers.h"
#include "cocos2d/cocos2d_specifics.h"
#include "spine/SkeletonAnimation.h"

using spine::SkeletonAnimation;
using spine::SkeletonRenderer;
using spine::TrackEntry;

namespace {

// --- records as plain objects ------------------------------------------------------

// A new plain object whose keys are defined one by one, in order,
// enumerable and permanent. Once one cannot be made or defined the object is
// given up: its value is null, and nothing is left pending.
class PlainRecord {
public:
    explicit PlainRecord(JSContext* cx) : _cx(cx), _obj(cx, JS_NewPlainObject(cx)) {
        if (!_obj) JS_ClearPendingException(cx);
    }

    void set(const char* key, JS::Value value) {
        if (!_obj) return;
        JS::RootedValue rooted(_cx, value);
        if (!JS_DefineProperty(_cx, _obj, key, rooted, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(_cx);
            _obj = nullptr;
        }
    }
    void number(const char* key, double d) { set(key, JS::NumberValue(JS::CanonicalizeNaN(d))); }
    void integer(const char* key, int i) { set(key, JS::Int32Value(i)); }
    void string(const char* key, const std::string& text) { set(key, std_string_to_jsval(_cx, text)); }
    // Null for no text.
    void string(const char* key, const std::optional<std::string>& text) {
        set(key, text ? std_string_to_jsval(_cx, *text) : JS::NullValue());
    }

    JSObject* object() const { return _obj; }
    JS::Value value() const { return _obj ? JS::ObjectValue(*_obj) : JS::NullValue(); }

private:
    JSContext* _cx;
    JS::RootedObject _obj;
};

// Whether the chain of parents ends at this link: at the one named "root",
// or at one without a parent.
template <class Link>
bool endsChain(const Link* link, const std::string& name) {
    return name == "root" || !link->parent;
}

// A link and its parents up to where the chain ends, as nested objects:
// `make(link, parent)` makes one link's object given its parent's. Made from
// the top down, so a long chain costs no native stack.
template <class Link, class Name, class Make>
JS::Value chainToJsval(JSContext* cx, Link* first, Name nameOf, Make make) {
    if (!first) return JS::NullValue();
    std::vector<Link*> chain;
    for (Link* link = first; link; link = endsChain(link, nameOf(link)) ? nullptr : link->parent) chain.push_back(link);
    JS::RootedValue parent(cx, JS::UndefinedValue());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) parent = make(*it, parent);
    return parent;
}

const std::string& boneName(const spine::Bone* bone) {
    static const std::string none;
    return bone->data ? bone->data->name : none;
}

// One bone data's record, given its parent's.
JS::Value boneDataRecord(JSContext* cx, const spine::BoneData* d, JS::HandleValue parent) {
    PlainRecord o(cx);
    o.string("name", d->name);
    o.set("parent", parent);
    o.number("length", d->length);
    o.number("x", d->x);
    o.number("y", d->y);
    o.number("rotation", d->rotation);
    o.number("scaleX", d->scaleX);
    o.number("scaleY", d->scaleY);
    o.integer("inheritScale", d->inheritScale);
    o.integer("inheritRotation", d->inheritRotation);
    return o.value();
}

// The parent records of the bone-data records one conversion makes: each
// bone's "data" is a record of its own, and the chain above it is made once
// and shared by every bone of the chain, so that a long chain costs records
// in proportion to its length, not to its square.
class SharedBoneDataParents {
public:
    explicit SharedBoneDataParents(JSContext* cx) : _cx(cx), _records(cx) {}

    // The record of `data` and its parents, each link made at its first
    // need, from the top down.
    JS::Value of(spine::BoneData* data) {
        std::vector<spine::BoneData*> links;
        std::size_t known = kNone;
        for (spine::BoneData* link = data; link; link = endsChain(link, link->name) ? nullptr : link->parent) {
            auto found = _made.find(link);
            if (found != _made.end()) {
                known = found->second;
                break;
            }
            links.push_back(link);
        }
        JS::RootedValue record(_cx, known == kNone ? JS::UndefinedValue() : _records[known]);
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            record = boneDataRecord(_cx, *it, record);
            if (!_records.append(record)) {
                JS_ClearPendingException(_cx);
                return JS::NullValue();
            }
            _made.emplace(*it, _records.length() - 1);
        }
        return record;
    }

    // A bone's own "data": a new record whose parents are the shared ones.
    JS::Value own(spine::BoneData* data) {
        if (!data) return JS::NullValue();
        JS::RootedValue parent(_cx, endsChain(data, data->name) ? JS::UndefinedValue() : of(data->parent));
        return boneDataRecord(_cx, data, parent);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    JSContext* _cx;
    JS::RootedVector<JS::Value> _records;
    // Index in _records of each link made.
    std::unordered_map<const spine::BoneData*, std::size_t> _made;
};

}  // namespace

JS::Value SpineSkeleton_to_jsval(JSContext* cx, spine::Skeleton* skeleton) {
    if (!skeleton) return JS::NullValue();
    PlainRecord o(cx);
    o.number("x", skeleton->x);
    o.number("y", skeleton->y);
    o.integer("flipX", skeleton->flipX);
    o.integer("flipY", skeleton->flipY);
    o.number("time", skeleton->time);
    o.integer("boneCount", static_cast<int>(skeleton->bones.size()));
    o.integer("slotCount", static_cast<int>(skeleton->slots.size()));
    return o.value();
}

JS::Value SpineAnimationState_to_jsval(JSContext* cx, spine::AnimationState* state) {
    if (!state) return JS::NullValue();
    PlainRecord o(cx);
    o.number("timeScale", state->timeScale);
    o.integer("trackCount", static_cast<int>(state->tracks.size()));
    return o.value();
}

JS::Value SpineBoneData_to_jsval(JSContext* cx, spine::BoneData* data) { return SharedBoneDataParents(cx).own(data); }

JS::Value SpineBone_to_jsval(JSContext* cx, spine::Bone* bone) {
    SharedBoneDataParents dataParents(cx);
    return chainToJsval(cx, bone, boneName, [cx, &dataParents](spine::Bone* b, JS::HandleValue parent) {
        PlainRecord o(cx);
        o.set("data", dataParents.own(b->data));
        o.set("parent", parent);
        o.number("x", b->x);
        o.number("y", b->y);
        o.number("rotation", b->rotation);
        o.number("scaleX", b->scaleX);
        o.number("scaleY", b->scaleY);
        o.number("m00", b->m00);
        o.number("m01", b->m01);
        o.number("worldX", b->worldX);
        o.number("m10", b->m10);
        o.number("m11", b->m11);
        o.number("worldY", b->worldY);
        o.number("worldRotation", b->worldRotation);
        o.number("worldScaleX", b->worldScaleX);
        o.number("worldScaleY", b->worldScaleY);
        return o.value();
    });
}

JS::Value SpineAttachment_to_jsval(JSContext* cx, spine::Attachment* attachment) {
    if (!attachment) return JS::NullValue();
    PlainRecord o(cx);
    o.string("name", attachment->name);
    o.integer("type", static_cast<int>(attachment->type));
    return o.value();
}

JS::Value SpineSlotData_to_jsval(JSContext* cx, spine::SlotData* data) {
    if (!data) return JS::NullValue();
    PlainRecord o(cx);
    o.string("name", data->name);
    // The runtime keeps "no attachment" as an empty name.
    o.set("attachmentName", data->attachmentName.empty() ? JS::NullValue() : std_string_to_jsval(cx, data->attachmentName));
    o.number("r", data->r);
    o.number("g", data->g);
    o.number("b", data->b);
    o.number("a", data->a);
    o.integer("blendMode", static_cast<int>(data->blendMode));
    o.set("boneData", SpineBoneData_to_jsval(cx, data->boneData));
    return o.value();
}

JS::Value SpineSlot_to_jsval(JSContext* cx, spine::Slot* slot) {
    if (!slot) return JS::NullValue();
    PlainRecord o(cx);
    o.number("r", slot->r);
    o.number("g", slot->g);
    o.number("b", slot->b);
    o.number("a", slot->a);
    o.set("bone", SpineBone_to_jsval(cx, slot->bone));
    // Null for a slot showing nothing.
    o.set("attachment", SpineAttachment_to_jsval(cx, slot->attachment));
    o.set("data", SpineSlotData_to_jsval(cx, slot->data));
    return o.value();
}

JS::Value SpineTimeline_to_jsval(JSContext* cx, spine::Timeline* timeline) {
    if (!timeline) return JS::NullValue();
    PlainRecord o(cx);
    o.integer("type", static_cast<int>(timeline->type));
    return o.value();
}

JS::Value SpineAnimation_to_jsval(JSContext* cx, spine::Animation* animation) {
    if (!animation) return JS::NullValue();
    PlainRecord o(cx);
    o.number("duration", animation->duration);
    o.integer("timelineCount", static_cast<int>(animation->timelines.size()));
    o.string("name", animation->name);
    // The first timeline; null for an animation without any.
    o.set("timelines",
          animation->timelines.empty() ? JS::NullValue() : SpineTimeline_to_jsval(cx, animation->timelines.front().get()));
    return o.value();
}

JS::Value SpineEventData_to_jsval(JSContext* cx, spine::EventData* data) {
    if (!data) return JS::NullValue();
    PlainRecord o(cx);
    o.string("name", data->name);
    o.integer("intValue", data->intValue);
    o.number("floatValue", data->floatValue);
    o.string("stringValue", data->stringValue);
    return o.value();
}

JS::Value SpineEvent_to_jsval(JSContext* cx, spine::Event* event) {
    if (!event) return JS::NullValue();
    PlainRecord o(cx);
    o.set("data", SpineEventData_to_jsval(cx, event->data));
    o.integer("intValue", event->intValue);
    o.number("floatValue", event->floatValue);
    o.string("stringValue", event->stringValue);
    return o.value();
}

namespace {

// One track entry's object up to "animation"; "next" and "previous" follow.
JSObject* entryFields(JSContext* cx, TrackEntry* entry) {
    PlainRecord o(cx);
    o.number("delay", entry->delay);
    o.number("time", entry->time);
    o.number("lastTime", entry->lastTime);
    o.number("endTime", entry->endTime);
    o.number("timeScale", entry->timeScale);
    o.number("mixTime", entry->mixTime);
    o.number("mixDuration", entry->mixDuration);
    o.set("animation", SpineAnimation_to_jsval(cx, entry->animation));
    return o.object();
}

}  // namespace

// Walks "next" then "previous" depth first with a stack of its own (a long
// queue costs no native stack), keeping the entries on the way down: one met
// again is undefined where it is met.
JS::Value SpineTrackEntry_to_jsval(JSContext* cx, TrackEntry* entry) {
    if (!entry) return JS::NullValue();
    static constexpr const char* kLinks[] = {"next", "previous"};
    struct Step {
        TrackEntry* entry;
        int link;  // the next of kLinks to define; 2 when all are
    };
    std::vector<Step> path;
    std::unordered_set<TrackEntry*> onPath;
    // Parallel to `path`: each entry's object, null once given up.
    JS::RootedVector<JSObject*> objects(cx);
    auto enter = [&](TrackEntry* e) {
        JSObject* obj = entryFields(cx, e);
        if (!objects.append(obj)) {
            JS_ClearPendingException(cx);
            return false;
        }
        path.push_back({e, obj ? 0 : 2});
        onPath.insert(e);
        return true;
    };
    // Defines the current link of the innermost entry and moves to the next.
    auto defineLink = [&](JS::HandleValue value) {
        Step& step = path.back();
        JS::RootedObject obj(cx, objects.back());
        if (obj && !JS_DefineProperty(cx, obj, kLinks[step.link], value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(cx);
            objects.back() = nullptr;
            step.link = 2;
            return;
        }
        ++step.link;
    };
    if (!enter(entry)) return JS::NullValue();
    JS::RootedValue value(cx);
    for (;;) {
        Step& step = path.back();
        if (step.link < 2) {
            TrackEntry* linked = step.link == 0 ? step.entry->next : step.entry->previous;
            if (linked && !onPath.count(linked)) {
                if (!enter(linked)) {
                    value.setNull();
                    defineLink(value);
                }
                continue;
            }
            value.setUndefined();
            defineLink(value);
            continue;
        }
        // The innermost entry is done: it becomes its link in the entry above.
        value = objects.back() ? JS::ObjectValue(*objects.back()) : JS::NullValue();
        onPath.erase(step.entry);
        path.pop_back();
        objects.popBack();
        if (path.empty()) return value;
        defineLink(value);
    }
}

namespace {

// --- the natives ---------------------------------------------------------------------

const char kSourceFile[] = "..\\manual\\spine\\jsb_cocos2dx_spine_manual";

// The natives fail with the bare texts, logged under their own names.
constexpr jsb::Site site(const char* native) { return {native, "", kSourceFile}; }

// The node of `this` (computed when it is no object) as a T, with `this`
// itself for checking after the arguments are read that it still stands for
// the node.
template <class T>
struct ThisNode {
    ThisNode(JSContext* cx, const JS::CallArgs& args) : obj(cx) { node = computedThisNative<T>(cx, args, &obj); }
    bool still() const { return jsb::stillPaired(obj.get(), node); }
    JS::RootedObject obj;
    T* node = nullptr;
};

// A track index: an integer by the int32 rule. False when it does not
// convert (or its valueOf threw).
bool readTrackIndex(JSContext* cx, JS::HandleValue v, int* index) {
    int32_t i = 0;
    if (!jsval_to_int32(cx, v, &i)) return false;
    *index = i;
    return true;
}

// A renderer's look-up by N names, read in order until one fails; `answer`
// gives the result from the renderer and the names.
template <std::size_t N, class Answer>
bool lookUp(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, Answer answer) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const jsb::Site kSite = site(native);
    ThisNode<SkeletonRenderer> self(cx, args);
    if (!self.node) return jsb::invalidNative(cx, kSite);
    if (argc != N) return jsb::wrongCount(cx, kSite, argc, {static_cast<unsigned>(N)});
    std::array<std::string, N> names;
    for (std::size_t i = 0; i < N; ++i)
        if (!jsval_to_std_string(cx, args[i], &names[i])) return jsb::argumentError(cx, kSite);
    args.rval().set(answer(self.node, names));
    return true;
}

bool jsb_cocos2dx_spine_findBone(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lookUp<1>(cx, argc, vp, "jsb_cocos2dx_spine_findBone", [cx](SkeletonRenderer* node, const auto& names) {
        return SpineBone_to_jsval(cx, node->findBone(names[0]));
    });
}

bool jsb_cocos2dx_spine_findSlot(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lookUp<1>(cx, argc, vp, "jsb_cocos2dx_spine_findSlot", [cx](SkeletonRenderer* node, const auto& names) {
        return SpineSlot_to_jsval(cx, node->findSlot(names[0]));
    });
}

bool jsb_cocos2dx_spine_getAttachment(JSContext* cx, unsigned argc, JS::Value* vp) {
    return lookUp<2>(cx, argc, vp, "jsb_cocos2dx_spine_getAttachment",
                     [cx](SkeletonRenderer* node, const auto& names) {
                         return SpineAttachment_to_jsval(cx, node->getAttachment(names[0], names[1]));
                     });
}

// The debug switches read their argument as it is (true, a non-zero number,
// any object or string count as set), with no conversion that could run
// script.
template <void (SkeletonRenderer::*Set)(bool)>
bool setDebug(JSContext* cx, const JS::CallArgs& args, const jsb::Site& kSite) {
    ThisNode<SkeletonRenderer> self(cx, args);
    if (!self.node) return jsb::invalidNative(cx, kSite);
    if (args.length() != 1) return jsb::wrongCount(cx, kSite, args.length(), {1});
    (self.node->*Set)(jsb::isSet(args[0]));
    args.rval().setUndefined();
    return true;
}

bool jsb_cocos2dx_spine_setDebugBones(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setDebug<&SkeletonRenderer::setDebugBonesEnabled>(cx, JS::CallArgsFromVp(argc, vp),
                                                              site("jsb_cocos2dx_spine_setDebugBones"));
}

bool jsb_cocos2dx_spine_setDebugSolots(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setDebug<&SkeletonRenderer::setDebugSlotsEnabled>(cx, JS::CallArgsFromVp(argc, vp),
                                                              site("jsb_cocos2dx_spine_setDebugSolots"));
}

bool jsb_cocos2dx_spine_getCurrent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site kSite = site("jsb_cocos2dx_spine_getCurrent");
    ThisNode<SkeletonAnimation> self(cx, args);
    if (!self.node) return jsb::invalidNative(cx, kSite);
    if (argc > 1) return jsb::wrongCount(cx, kSite, argc, {1});
    int track = 0;
    if (argc == 1 && !readTrackIndex(cx, args[0], &track)) return jsb::argumentError(cx, kSite);
    if (!self.still()) return jsb::invalidNative(cx, kSite);
    // No track comes before the first.
    args.rval().set(track < 0 ? JS::NullValue() : SpineTrackEntry_to_jsval(cx, self.node->getCurrent(track)));
    return true;
}

// What setAnimation and addAnimation read: the track (from 0), the
// animation's name and whether it loops.
struct AnimationArguments {
    int track = 0;
    std::string name;
    bool loop = false;
};

bool readAnimationArguments(JSContext* cx, const JS::CallArgs& args, AnimationArguments* out) {
    if (!readTrackIndex(cx, args[0], &out->track) || out->track < 0) return false;
    if (!jsval_to_std_string(cx, args[1], &out->name)) return false;
    out->loop = JS::ToBoolean(args[2]);
    return true;
}

bool jsb_cocos2dx_spine_setAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site kSite = site("jsb_cocos2dx_spine_setAnimation");
    ThisNode<SkeletonAnimation> self(cx, args);
    if (!self.node) return jsb::invalidNative(cx, kSite);
    if (argc != 3) return jsb::wrongCount(cx, kSite, argc, {3});
    AnimationArguments a;
    if (!readAnimationArguments(cx, args, &a)) return jsb::argumentError(cx, kSite);
    if (!self.still()) return jsb::invalidNative(cx, kSite);
    // The end and start listeners run inside; they may let the node go.
    cocos2d::KeepAlive keep(self.node);
    TrackEntry* entry = self.node->setAnimation(a.track, a.name, a.loop);
    args.rval().set(SpineTrackEntry_to_jsval(cx, entry));
    return !JS_IsExceptionPending(cx);
}

bool jsb_cocos2dx_spine_addAnimation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site kSite = site("jsb_cocos2dx_spine_addAnimation");
    ThisNode<SkeletonAnimation> self(cx, args);
    if (!self.node) return jsb::invalidNative(cx, kSite);
    // It takes 3 or 4; the message names the 3 it needs.
    if (argc != 3 && argc != 4) return jsb::wrongCount(cx, kSite, argc, {3});
    AnimationArguments a;
    if (!readAnimationArguments(cx, args, &a)) return jsb::argumentError(cx, kSite);
    // A delay that reads as NaN passes on; only a throwing conversion fails.
    double delay = 0;
    if (argc == 4 && !jsb::readNumber(cx, args[3], &delay, jsb::NaNs::Kept)) return jsb::argumentError(cx, kSite);
    if (!self.still()) return jsb::invalidNative(cx, kSite);
    cocos2d::KeepAlive keep(self.node);
    TrackEntry* entry = self.node->addAnimation(a.track, a.name, a.loop, static_cast<float>(delay));
    args.rval().set(SpineTrackEntry_to_jsval(cx, entry));
    return !JS_IsExceptionPending(cx);
}

constexpr JSFunctionSpec kSkeletonFunctions[] = {
    JSB_NATIVE("findBone", jsb_cocos2dx_spine_findBone, 1),
    JSB_NATIVE("findSlot", jsb_cocos2dx_spine_findSlot, 1),
    JSB_NATIVE("setDebugBones", jsb_cocos2dx_spine_setDebugBones, 1),
    JSB_NATIVE("setDebugSolots", jsb_cocos2dx_spine_setDebugSolots, 1),
    JSB_NATIVE("getAttachment", jsb_cocos2dx_spine_getAttachment, 2),
    JS_FS_END};
constexpr JSFunctionSpec kSkeletonAnimationFunctions[] = {
    JSB_NATIVE("getCurrent", jsb_cocos2dx_spine_getCurrent, 1),
    JSB_NATIVE("setAnimation", jsb_cocos2dx_spine_setAnimation, 3),
    JSB_NATIVE("addAnimation", jsb_cocos2dx_spine_addAnimation, 4),
    JS_FS_END};

const jsb::HandRows kSpineRows[] = {
    jsb::onPrototype(typeid(SkeletonRenderer), kSkeletonFunctions),
    jsb::onPrototype(typeid(SkeletonAnimation), kSkeletonAnimationFunctions),
};

}  // namespace

void js_cocos2dx_spine_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    jsb::defineHandRows(cx, global, kSpineRows);
}
