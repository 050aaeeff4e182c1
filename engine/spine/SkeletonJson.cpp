/*
 * Turns skeleton JSON into a SkeletonData in one pass over a parsed document. Reader goes through
 * bones, slots, skins, events and animations in that order, because later sections name items of
 * earlier ones and look them up in the Named indexes. A fault travels up as a chain of false
 * returns while its message waits in the Reader; the half-built data is then dropped, so a caller
 * gets complete data or null. Lengths, positions and sizes are multiplied by the scale as they are
 * read, angles and scale factors are not.
 */
#include "spine/SkeletonJson.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "base/Console.h"
#include "platform/FileUtils.h"

namespace spine {

namespace {

using rapidjson::Value;

// The format's name, the value of the top-level "format".
constexpr const char* kFormat = "quillomar-skeleton";
// What an absent list reads as.
const Value kNoItems(rapidjson::kArrayType);

// The items of one of the data's lists by name, for the look-ups while a
// file is read (a scan of the list per look-up would make reading take the
// square of the file's length). An item keeps its name while the index is
// used.
template <class T>
class Named {
public:
    // Null means the name is unknown. The view is used only during the look-up, so a temporary
    // string may be passed.
    T* find(std::string_view name) const {
        auto found = _items.find(name);
        return found == _items.end() ? nullptr : found->second;
    }
    // The key is a view into the item's own name, so the item must already sit at its final
    // address. Callers add it after it has gone into a vector of unique_ptr, whose growth moves
    // the pointers but not the items. A second item of the same name would be ignored here, which
    // is why callers test with find first.
    void add(T* item) { _items.emplace(item->name, item); }
    void reserve(std::size_t count) { _items.reserve(count); }

private:
    // Holds borrowed pointers; the items belong to the SkeletonData being built.
    std::unordered_map<std::string_view, T*> _items;
};

// Reads one document; the first fault found stops it and is kept in `error`.
class Reader {
public:
    // The scale must be finite, which readText checks before it makes a Reader. The atlas may be
    // null, but then any attachment in the file is a fault.
    Reader(std::shared_ptr<Atlas> atlas, float scale) : _atlas(std::move(atlas)), _scale(scale) {}

    // Good for one document per Reader: neither the name indexes nor the error text is cleared
    // between calls.
    std::shared_ptr<SkeletonData> read(const Value& root);
    const std::string& error() const { return _error; }

private:
    // Gives false so that a check can end in "return fail(...)". Only the first message is kept,
    // so a caller further up cannot cover the precise cause with a vaguer one.
    bool fail(const std::string& why) {
        if (_error.empty()) _error = why;
        return false;
    }

    // The value must be a JSON object, since FindMember may not be called on other kinds. Callers
    // make sure of that with IsObject or through name().
    static const Value* member(const Value& object, const char* name) {
        auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }
    // An optional member of the kind asked for; absent leaves `out` as it is.
    bool number(const Value& object, const char* name, float& out, const std::string& where);
    bool pair(const Value& object, const char* name, float& a, float& b, const std::string& where);
    bool text(const Value& object, const char* name, std::string& out, const std::string& where);
    bool flag(const Value& object, const char* name, bool& out, const std::string& where);
    // A required, non-empty name.
    bool name(const Value& object, std::string& out, const std::string& where);
    // An optional array member; null when absent.
    bool list(const Value& object, const char* key, const Value*& out, const std::string& where);
    // Checks the range as a double before narrowing, because converting a double beyond float's
    // range is undefined. For example 1e39 is a finite double but exceeds FLT_MAX (about 3.4e38),
    // so it is refused. On failure `out` is left alone.
    static bool finite(const Value& value, float& out) {
        if (!value.IsNumber()) return false;
        const double d = value.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out = static_cast<float>(d);
        return true;
    }

    bool readBones(const Value& root);
    bool readSlots(const Value& root);
    bool readSkins(const Value& root);
    bool readEvents(const Value& root);
    bool readAnimations(const Value& root);
    bool readAnimation(const Value& object, const std::string& where);
    // The keys of a channel: arrays [time, ...] in time order, each checked
    // by `key` (index, array).
    template <class Key>
    bool readKeys(const Value& keys, float& lastTime, const std::string& where, Key key);
    bool readEventOverrides(const Value& object, Event& event, const std::string& where);

    // Shared with the finished data, which keeps the regions that attachments point at alive.
    std::shared_ptr<Atlas> _atlas;
    float _scale;
    // Set at the start of read and moved out at its end. After a fault it stays here and goes away
    // with the Reader.
    std::shared_ptr<SkeletonData> _data;
    std::string _error;
    // What is read so far, by name: the file names bones, slots and events
    // where it uses them.
    Named<BoneData> _bones;
    Named<SlotData> _slots;
    Named<Skin> _skins;
    Named<EventData> _events;
    Named<Animation> _animations;
};

bool Reader::number(const Value& object, const char* key, float& out, const std::string& where) {
    const Value* value = member(object, key);
    if (!value) return true;
    // The message is built only when the value is refused, since || stops at the first true.
    return finite(*value, out) || fail(where + ": \"" + key + "\" is not a finite number");
}

bool Reader::pair(const Value& object, const char* key, float& a, float& b, const std::string& where) {
    const Value* value = member(object, key);
    if (!value) return true;
    // `a` may already be overwritten when the second number turns out bad. That does no harm, as
    // the whole read then fails and the item is discarded.
    if (value->IsArray() && value->Size() == 2 && finite((*value)[0], a) && finite((*value)[1], b)) return true;
    return fail(where + ": \"" + key + "\" is not a pair of finite numbers");
}

bool Reader::text(const Value& object, const char* key, std::string& out, const std::string& where) {
    const Value* value = member(object, key);
    if (!value) return true;
    if (!value->IsString()) return fail(where + ": \"" + key + "\" is not a string");
    // The length is passed along, so an escaped zero character inside the JSON string does not cut
    // the text short.
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool Reader::flag(const Value& object, const char* key, bool& out, const std::string& where) {
    const Value* value = member(object, key);
    if (!value) return true;
    if (!value->IsBool()) return fail(where + ": \"" + key + "\" is not true or false");
    out = value->GetBool();
    return true;
}

// Runs first on the items of every named list, and its object check is what lets the code after it
// call member, number, text and the rest on the same item. The presence test is separate because
// text() accepts an absent member without complaint.
bool Reader::name(const Value& object, std::string& out, const std::string& where) {
    if (!object.IsObject()) return fail(where + " is not an object");
    if (!member(object, "name")) return fail(where + " has no \"name\"");
    if (!text(object, "name", out, where)) return false;
    return !out.empty() || fail(where + " has an empty name");
}

// `where` is a ready prefix here and brings its own trailing space, or is empty for lists at the
// top level. A null `out` together with true means the list is absent, so callers must test it
// before use.
bool Reader::list(const Value& object, const char* key, const Value*& out, const std::string& where) {
    out = member(object, key);
    return !out || out->IsArray() || fail(where + "\"" + key + "\" is not an array");
}

std::shared_ptr<SkeletonData> Reader::read(const Value& root) {
    // The comma expression records the message and then yields null as the return value.
    if (!root.IsObject()) return fail("the file is not a JSON object"), nullptr;
    const Value* format = member(root, "format");
    // Tested before anything is built, so a JSON file of another kind is turned away with this
    // message and not with a puzzling one about its contents.
    if (!format || !format->IsString() || std::string(format->GetString()) != kFormat)
        return fail(std::string("\"format\" is not \"") + kFormat + "\""), nullptr;
    _data = std::make_shared<SkeletonData>();
    _data->atlas = _atlas;
    // The order matters: slots look up bones, skins look up slots, and animations look up bones,
    // slots and events. The || chain stops at the first section that fails.
    if (!readBones(root) || !readSlots(root) || !readSkins(root) || !readEvents(root) || !readAnimations(root))
        return nullptr;
    // A member is not moved implicitly on return, so the move is spelled out to hand over the
    // pointer without leaving a second owner in the Reader.
    return std::move(_data);
}

bool Reader::readBones(const Value& root) {
    const Value* bones;
    if (!list(root, "bones", bones, "")) return false;
    if (!bones) return true;
    _bones.reserve(bones->Size());
    for (const Value& object : bones->GetArray()) {
        // Until the name is known, messages identify the bone by its position in the list; after
        // that they use the name.
        const std::string where = "bone " + std::to_string(_data->bones.size());
        auto bone = std::make_unique<BoneData>();
        if (!name(object, bone->name, where)) return false;
        const std::string at = "bone " + bone->name;
        if (_bones.find(bone->name)) return fail(at + " is named twice");
        std::string parent;
        if (!text(object, "parent", parent, at)) return false;
        // Tests for the member and not for a non-empty text, so that "parent": "" is a fault and
        // does not quietly make a root bone.
        if (member(object, "parent")) {
            // Only bones already read can be found, and a bone is indexed after its own parent
            // look-up. Parents therefore come before their children in the vector, and neither a
            // cycle nor a bone that is its own parent can arise.
            bone->parent = _bones.find(parent);
            if (!bone->parent) return fail(at + ": parent " + parent + " is not a bone listed before it");
        }
        // The two flags sit in a nested object, which needs its own kind check before flag() may
        // look inside it. Flags that are not given keep the values BoneData starts with.
        const Value* inherit = member(object, "inherit");
        if (inherit && !inherit->IsObject()) return fail(at + ": \"inherit\" is not an object");
        if (!number(object, "length", bone->length, at) || !pair(object, "at", bone->x, bone->y, at) ||
            !number(object, "angle", bone->rotation, at) || !pair(object, "scale", bone->scaleX, bone->scaleY, at) ||
            (inherit && (!flag(*inherit, "rotation", bone->inheritRotation, at + " inherit") ||
                         !flag(*inherit, "scale", bone->inheritScale, at + " inherit"))))
            return false;
        // Only distances take the scale. Rotation, scaleX and scaleY are independent of the unit
        // and stay as written: at scale 0.5 a bone of length 40 with angle 90 becomes length 20,
        // still at 90.
        bone->length *= _scale;
        bone->x *= _scale;
        bone->y *= _scale;
        // Taken before the push, so the index equals the bone's place in the vector. Timelines
        // refer to bones by this number, so the vector must keep its order.
        bone->index = static_cast<int>(_data->bones.size());
        _data->bones.push_back(std::move(bone));
        // The local pointer is empty after the move, so the bone is reached through the vector.
        _bones.add(_data->bones.back().get());
    }
    return true;
}

// "rrggbbaa", each channel two hexadecimal digits.
bool parseColour(const std::string& text, float rgba[4]) {
    if (text.size() != 8) return false;
    for (int i = 0; i < 4; ++i) {
        // For "ff8000ff" and i = 1 this takes "80", which is 128 and gives 128 / 255, about 0.502.
        const std::string digits = text.substr(static_cast<std::size_t>(2 * i), 2);
        // Both characters are checked because strtol alone would also accept a sign or leading
        // space, as in "+8". The cast is needed since isxdigit is undefined for negative char
        // values.
        if (!std::isxdigit(static_cast<unsigned char>(digits[0])) || !std::isxdigit(static_cast<unsigned char>(digits[1])))
            return false;
        rgba[i] = static_cast<float>(std::strtol(digits.c_str(), nullptr, 16)) / 255.0f;
    }
    return true;
}

bool Reader::readSlots(const Value& root) {
    const Value* slots;
    if (!list(root, "slots", slots, "")) return false;
    if (!slots) return true;
    _slots.reserve(slots->Size());
    for (const Value& object : slots->GetArray()) {
        auto slot = std::make_unique<SlotData>();
        if (!name(object, slot->name, "slot " + std::to_string(_data->slots.size()))) return false;
        const std::string at = "slot " + slot->name;
        if (_slots.find(slot->name)) return fail(at + " is named twice");
        // These stand when the members are absent: opaque white, and normal blending.
        std::string bone, colour = "ffffffff", blend = "normal";
        // The name under "shows" is stored as plain text, because the skins that hold the
        // attachments are read only after the slots.
        if (!text(object, "bone", bone, at) || !text(object, "colour", colour, at) ||
            !text(object, "shows", slot->attachmentName, at) || !text(object, "blend", blend, at))
            return false;
        // A slot without "bone" ends here too: the text stays empty, and no bone can have an empty
        // name.
        slot->boneData = _bones.find(bone);
        if (!slot->boneData) return fail(at + ": bone \"" + bone + "\" is not a bone");
        float rgba[4];
        if (!parseColour(colour, rgba)) return fail(at + ": \"colour\" is not rrggbbaa in hexadecimal");
        slot->r = rgba[0], slot->g = rgba[1], slot->b = rgba[2], slot->a = rgba[3];
        if (blend == "normal")
            slot->blendMode = BlendMode::Normal;
        else if (blend == "additive")
            slot->blendMode = BlendMode::Additive;
        else if (blend == "multiply")
            slot->blendMode = BlendMode::Multiply;
        else if (blend == "screen")
            slot->blendMode = BlendMode::Screen;
        else
            return fail(at + ": \"blend\" is none of normal, additive, multiply and screen");
        // The slot's place in the vector, used later as half of the attachment key in skins and as
        // the target of attachment timelines.
        slot->index = static_cast<int>(_data->slots.size());
        _data->slots.push_back(std::move(slot));
        _slots.add(_data->slots.back().get());
    }
    return true;
}

bool Reader::readSkins(const Value& root) {
    const Value* skins;
    if (!list(root, "skins", skins, "")) return false;
    if (!skins) return true;
    for (const Value& object : skins->GetArray()) {
        auto skin = std::make_unique<Skin>();
        if (!name(object, skin->name, "skin " + std::to_string(_data->skins.size()))) return false;
        const std::string at = "skin " + skin->name;
        if (_skins.find(skin->name)) return fail(at + " is named twice");
        const Value* attachments;
        if (!list(object, "attachments", attachments, at + " ")) return false;
        // An absent list becomes an empty one, so the skin is still added, just without
        // attachments.
        for (const Value& item : attachments ? attachments->GetArray() : kNoItems.GetArray()) {
            auto region = std::make_unique<RegionAttachment>();
            if (!name(item, region->name, at + " attachment")) return false;
            const std::string where = at + " attachment " + region->name;
            // The region is looked up under the attachment's own name unless "region" gives
            // another, which lets several attachments share one picture.
            std::string slotName, regionName = region->name;
            if (!text(item, "slot", slotName, where) || !text(item, "region", regionName, where) ||
                !pair(item, "at", region->x, region->y, where) || !number(item, "angle", region->rotation, where) ||
                !pair(item, "scale", region->scaleX, region->scaleY, where) ||
                !pair(item, "size", region->width, region->height, where))
                return false;
            const SlotData* slot = _slots.find(slotName);
            if (!slot) return fail(where + ": slot \"" + slotName + "\" is not a slot");
            // Without an atlas no region can be found, so a file with attachments fails here,
            // while one without any still loads.
            region->region = _atlas ? _atlas->findRegion(regionName) : nullptr;
            if (!region->region) return fail(where + ": region " + regionName + " is not in the atlas");
            // Without "size" the region's size in the atlas is used, and the scale below applies
            // to it just as to a given size. A 64 by 32 region at scale 0.5 becomes 32 by 16.
            if (!member(item, "size")) {
                region->width = static_cast<float>(region->region->width);
                region->height = static_cast<float>(region->region->height);
            }
            region->x *= _scale;
            region->y *= _scale;
            region->width *= _scale;
            region->height *= _scale;
            // Has to come after the scaling and the region look-up, when the placement is final.
            // The renderer draws from these offsets and not from x, y, width and height.
            region->updateOffsets();
            // The slot is part of the key, so two slots of a skin may each have an attachment of
            // the same name, but one slot may not have it twice.
            auto key = std::make_pair(slot->index, region->name);
            if (skin->attachments.count(key)) return fail(where + " is named twice for its slot");
            skin->attachments.emplace(std::move(key), std::move(region));
        }
        // The raw pointer survives the move below, since moving a unique_ptr leaves the skin
        // itself where it is.
        if (skin->name == "default") _data->defaultSkin = skin.get();
        _data->skins.push_back(std::move(skin));
        _skins.add(_data->skins.back().get());
    }
    return true;
}

// Writes only the members that are present, so whatever the event held before acts as the default.
// It serves both an event's own definition and the optional values of a single key.
bool Reader::readEventOverrides(const Value& object, Event& event, const std::string& where) {
    if (!object.IsObject()) return fail(where + " is not an object");
    if (const Value* value = member(object, "int")) {
        // A number written with a fraction, such as 3.0, is refused as well, and so is 2147483648,
        // which is one too large.
        if (!value->IsInt()) return fail(where + ": \"int\" is not a 32-bit integer");
        event.intValue = value->GetInt();
    }
    if (!number(object, "float", event.floatValue, where)) return false;
    if (const Value* value = member(object, "string")) {
        // Null differs from an absent member: it clears the string, so a key can drop the one its
        // event defines, while absence keeps it.
        if (value->IsNull())
            event.stringValue.reset();
        else if (value->IsString())
            event.stringValue.emplace(value->GetString(), value->GetStringLength());
        else
            return fail(where + ": \"string\" is neither a string nor null");
    }
    return true;
}

bool Reader::readEvents(const Value& root) {
    const Value* events;
    if (!list(root, "events", events, "")) return false;
    if (!events) return true;
    for (const Value& object : events->GetArray()) {
        auto data = std::make_unique<EventData>();
        if (!name(object, data->name, "event " + std::to_string(_data->events.size()))) return false;
        const std::string at = "event " + data->name;
        if (_events.find(data->name)) return fail(at + " is named twice");
        Event values;
        // The event's own object is passed, so "int", "float" and "string" stand beside "name".
        // They go through a temporary Event so that definitions and keys share the same checks.
        if (!readEventOverrides(object, values, at)) return false;
        data->intValue = values.intValue;
        data->floatValue = values.floatValue;
        data->stringValue = std::move(values.stringValue);
        _data->events.push_back(std::move(data));
        _events.add(_data->events.back().get());
    }
    return true;
}

bool Reader::readAnimations(const Value& root) {
    const Value* animations;
    if (!list(root, "animations", animations, "")) return false;
    if (!animations) return true;
    // An animation is appended only once it is completely read, so the size is the position of the
    // one at hand.
    for (const Value& object : animations->GetArray())
        if (!readAnimation(object, "animation " + std::to_string(_data->animations.size()))) return false;
    return true;
}

// Owns the checks common to all channels, shape and time order, and leaves the rest of each key to
// the callback. The callback must call fail() before it returns false, or the log line would have
// no reason in it. `lastTime` ends as the time of the last key, or 0 when there are none.
template <class Key>
bool Reader::readKeys(const Value& keys, float& lastTime, const std::string& where, Key key) {
    if (!keys.IsArray()) return fail(where + ": the keys are not an array");
    lastTime = 0;
    for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
        const Value& item = keys[i];
        const std::string at = where + " key " + std::to_string(i);
        float time;
        // Empty() has to be tested before item[0] is touched, and `time` is only set once finite
        // has succeeded.
        if (!item.IsArray() || item.Empty() || !finite(item[0], time) || time < 0)
            return fail(at + " does not start with a time of 0 or more");
        // Equal times pass, so 0, 0.5, 0.5, 1 is valid while 0.5 followed by 0.4 is not.
        if (time < lastTime) return fail(at + " comes before the key above it");
        lastTime = time;
        if (!key(time, item, at)) return false;
    }
    return true;
}

// Builds one timeline per channel. The kind is settled by the first member found in the order
// rotate, translate, scale, attachment, events. The animation joins the data only after its last
// check.
bool Reader::readAnimation(const Value& object, const std::string& where) {
    auto animation = std::make_unique<Animation>();
    if (!name(object, animation->name, where)) return false;
    const std::string at = "animation " + animation->name;
    if (_animations.find(animation->name)) return fail(at + " is named twice");
    float duration = 0;
    if (!number(object, "duration", duration, at)) return false;
    if (duration < 0) return fail(at + ": \"duration\" is below 0");
    const Value* channels;
    if (!list(object, "channels", channels, at + " ")) return false;
    float end = 0;
    for (const Value& channel : channels ? channels->GetArray() : kNoItems.GetArray()) {
        const std::string in = at + " channel " + std::to_string(animation->timelines.size());
        if (!channel.IsObject()) return fail(in + " is not an object");
        float last = 0;
        int boneIndex = -1;
        // Checked for each channel that has the member, whatever its kind, so a wrong bone name is
        // reported even where no bone is needed. -1 remains when it is absent.
        if (const Value* bone = member(channel, "bone")) {
            const BoneData* data = bone->IsString() ? _bones.find(bone->GetString()) : nullptr;
            if (!data) return fail(in + ": \"bone\" names no bone");
            boneIndex = data->index;
        }
        auto needBone = [&](const char* kind) {
            return boneIndex >= 0 || fail(in + ": a " + kind + " channel needs a \"bone\"");
        };
        // The values after the time: `count` finite numbers.
        auto values = [&](const Value& item, std::vector<float>& frames, float time, int count, float factor,
                          const std::string& keyAt) {
            // The size is checked first, which makes the indexing below valid. Frames are stored
            // flat, time first: the translate key [0.5, 10, 20] at scale 2 appends 0.5, 20, 40.
            if (item.Size() != static_cast<rapidjson::SizeType>(count + 1))
                return fail(keyAt + " is not [time" + (count == 1 ? ", value]" : ", x, y]"));
            frames.push_back(time);
            for (int v = 1; v <= count; ++v) {
                float value;
                if (!finite(item[static_cast<rapidjson::SizeType>(v)], value))
                    return fail(keyAt + " holds a value that is not a finite number");
                frames.push_back(value * factor);
            }
            return true;
        };
        std::unique_ptr<Timeline> timeline;
        if (const Value* keys = member(channel, "rotate")) {
            if (!needBone("rotate")) return false;
            auto rotate = std::make_unique<RotateTimeline>(boneIndex);
            if (!readKeys(*keys, last, in, [&](float t, const Value& item, const std::string& k) {
                    return values(item, rotate->frames, t, 1, 1, k);
                }))
                return false;
            timeline = std::move(rotate);
        } else if (const Value* keys = member(channel, "translate")) {
            if (!needBone("translate")) return false;
            auto translate = std::make_unique<TranslateTimeline>(boneIndex);
            if (!readKeys(*keys, last, in, [&](float t, const Value& item, const std::string& k) {
                    // Translations are distances and take the file's scale; the rotate and scale
                    // channels pass a factor of 1.
                    return values(item, translate->frames, t, 2, _scale, k);
                }))
                return false;
            timeline = std::move(translate);
        } else if (const Value* keys = member(channel, "scale")) {
            if (!needBone("scale")) return false;
            auto scale = std::make_unique<ScaleTimeline>(boneIndex);
            if (!readKeys(*keys, last, in, [&](float t, const Value& item, const std::string& k) {
                    return values(item, scale->frames, t, 2, 1, k);
                }))
                return false;
            timeline = std::move(scale);
        } else if (const Value* keys = member(channel, "attachment")) {
            const Value* slot = member(channel, "slot");
            const SlotData* data = slot && slot->IsString() ? _slots.find(slot->GetString()) : nullptr;
            if (!data) return fail(in + ": an attachment channel needs a \"slot\" that names a slot");
            auto attachment = std::make_unique<AttachmentTimeline>(data->index);
            if (!readKeys(*keys, last, in, [&](float t, const Value& item, const std::string& k) {
                    if (item.Size() != 2 || !(item[1].IsString() || item[1].IsNull()))
                        return fail(k + " is not [time, attachment name or null]");
                    // The two vectors run in parallel, so each key must push to both. A null name
                    // is stored as an empty string.
                    attachment->times.push_back(t);
                    attachment->names.emplace_back(item[1].IsNull() ? "" : item[1].GetString());
                    return true;
                }))
                return false;
            timeline = std::move(attachment);
        } else if (const Value* keys = member(channel, "events")) {
            // The animation has room for one event timeline pointer, so a second channel of this
            // kind is a fault and does not replace the first.
            if (animation->eventTimeline) return fail(in + ": a second events channel");
            auto events = std::make_unique<EventTimeline>();
            if (!readKeys(*keys, last, in, [&](float t, const Value& item, const std::string& k) {
                    EventData* data =
                        item.Size() >= 2 && item[1].IsString() ? _events.find(item[1].GetString()) : nullptr;
                    if (!data || item.Size() > 3) return fail(k + " is not [time, event name, {values}?]");
                    // Starts from the event's defined values and lets the key replace some. If
                    // "step" is defined with int 1 and float 0.5, the key [0.2, "step", {"int":
                    // 3}] gives int 3 and float 0.5 at time 0.2.
                    Event event;
                    event.data = data;
                    event.time = t;
                    event.intValue = data->intValue;
                    event.floatValue = data->floatValue;
                    event.stringValue = data->stringValue;
                    if (item.Size() == 3 && !readEventOverrides(item[2], event, k + " values")) return false;
                    events->events.push_back(std::move(event));
                    return true;
                }))
                return false;
            // A borrowed pointer, taken before the move; the timeline itself is owned by the
            // timelines vector.
            animation->eventTimeline = events.get();
            timeline = std::move(events);
        } else {
            return fail(in + " has none of rotate, translate, scale, attachment and events");
        }
        end = std::max(end, last);
        animation->timelines.push_back(std::move(timeline));
    }
    // Compared only when the member is given, since an absent one leaves 0. With the last key at
    // 1.2, no duration gives 1.2, a duration of 2 gives 2, and a duration of 1 is refused.
    if (member(object, "duration") && duration < end) return fail(at + ": \"duration\" ends before its last key");
    animation->duration = std::max(duration, end);
    _data->animations.push_back(std::move(animation));
    _animations.add(_data->animations.back().get());
    return true;
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonJson::readFile(const std::string& path, std::shared_ptr<Atlas> atlas,
                                                     float scale) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        cocos2d::log("Spine: skeleton file not found: %s", path.c_str());
        return nullptr;
    }
    // The resolved path is passed on so that the log names the file actually read. An empty text
    // is not special here; it fails in the parser.
    return readText(files->getStringFromFile(fullPath), fullPath, std::move(atlas), scale);
}

std::shared_ptr<SkeletonData> SkeletonJson::readText(const std::string& text, const std::string& path,
                                                     std::shared_ptr<Atlas> atlas, float scale) {
    rapidjson::Document document;
    // Iterative: nesting however deep costs no native stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        cocos2d::log("Spine: %s: not JSON at offset %zu: %s", path.c_str(), document.GetErrorOffset(),
                     rapidjson::GetParseError_En(document.GetParseError()));
        return nullptr;
    }
    // Must precede the reading: each distance is multiplied by the scale, so a NaN would spread
    // through the data although the file's own numbers had passed their checks.
    if (!std::isfinite(scale)) {
        cocos2d::log("Spine: %s: the scale is not a finite number", path.c_str());
        return nullptr;
    }
    Reader reader(std::move(atlas), scale);
    // The document has to outlive this call because Reader works on references into it. The data
    // copies its strings, so it does not depend on the document afterwards.
    std::shared_ptr<SkeletonData> data = reader.read(document);
    if (!data) cocos2d::log("Spine: %s: %s", path.c_str(), reader.error().c_str());
    return data;
}

} // namespace spine
