/*
 * Turns the JSON text of an armature file into armature and animation records, in two halves.
 * parseArmatureFile loads and parses the text and keeps a fault as words; readParsedArmatureFile
 * walks the parsed tree with a Reader, which goes down from armatures to bones and displays, and
 * from animations to movements, their bones and key frames. A fault on the way is logged with its
 * place and passed up as false or null, which stops the whole read. The records gather in a local
 * result that reaches the caller only at the end. readArmatureFile runs both halves in a row.
 */
#include "cocostudio/ArmatureFileReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/Console.h"
#include "platform/FileUtils.h"

namespace cocostudio {

namespace {

using Json = rapidjson::Value;

// Far more than any armature has; a file claiming more is not one.
constexpr int kMaxFrames = 1 << 20;
// Bounds a bone's list of displays at 1024 entries and a key frame's "display" at 1023, the last
// index such a list can have.
constexpr int kMaxDisplays = 1 << 10;
// Used with both signs: "z" may run from -1048576 to 1048576.
constexpr int kMaxZOrder = 1 << 20;

// The keys each object may have; any other is named in the log and ignored.
using Keys = std::span<const std::string_view>;
// A key that a read function below starts to use must be added to its list here as well, or the
// log calls it ignored although it is read.
constexpr std::string_view kFileKeys[] = {"armatures", "animations"};
constexpr std::string_view kArmatureKeys[] = {"name", "version", "bones"};
constexpr std::string_view kBoneKeys[] = {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "z", "displays"};
constexpr std::string_view kDisplayKeys[] = {"name"};
constexpr std::string_view kAnimationKeys[] = {"name", "movements"};
constexpr std::string_view kMovementKeys[] = {"name", "duration", "durationTo", "durationTween", "loop", "scale", "bones"};
constexpr std::string_view kMovementBoneKeys[] = {"name", "frames"};
constexpr std::string_view kFrameKeys[] = {"frame", "x", "y", "rotation", "scaleX", "scaleY", "display", "event"};

// A key as the log shows it: on one line, and not at any length.
std::string shownKey(const Json& key) {
    // Counted in bytes of the key before escaping, so the shown text can be longer than this.
    constexpr std::size_t kMostShown = 64;
    std::string shown;
    // The length comes from the value, not from a terminator: a JSON string may hold a null
    // character, which is then shown as \x00.
    const std::string_view text(key.GetString(), key.GetStringLength());
    // Unsigned, so that the bytes of non-ASCII UTF-8 text (0x80 and up) do not compare as negative
    // numbers below 0x20 and get escaped.
    for (unsigned char c : text.substr(0, kMostShown)) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            // A newline (0x0a) becomes the four characters \x0a, which with the ending null take
            // five of the eight bytes.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    // Tested on the whole key: one of exactly 64 bytes is shown in full and gets no dots.
    if (text.size() > kMostShown) shown += "...";
    return shown;
}

// Where in the file the reader is. Put into words only for a line of the
// log: copied at every object below it, a long name would cost its length
// again for each.
class Where {
public:
    explicit Where(const char* words) : _words(words) {}
    // `words` (", a bone") after `outer`.
    Where(const Where& outer, const char* words) : _outer(&outer), _words(words) {}
    // `kind "name"` after `outer` (none: at the top).
    Where(const Where* outer, const char* kind, const std::string& name) : _outer(outer), _words(kind), _name(&name) {}
    // `kind number` after `outer`.
    Where(const Where& outer, const char* kind, long number) : _outer(&outer), _words(kind), _number(number) {}

    // The chain is linked from the innermost place outwards, so it is collected first and then
    // written in reverse: a "bone" named arm inside an "armature" named hero gives armature
    // "hero", bone "arm".
    std::string text() const {
        std::vector<const Where*> parts;
        for (const Where* at = this; at; at = at->_outer) parts.push_back(at);
        std::string out;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            const Where& part = **it;
            if (!out.empty()) out += ", ";
            out += part._words;
            if (part._name) out += " \"" + *part._name + "\"";
            // Tests whether a number was given, not whether it is zero, so the first display still
            // reads "display 0".
            if (part._number) out += " " + std::to_string(*part._number);
        }
        return out;
    }

private:
    // The outer place is pointed to, not copied. It must outlive this one, which holds because
    // each place is a local of a calling function or of the same function.
    const Where* _outer = nullptr;
    const char* _words;
    // Points at the name inside the record being read, so the name must be filled in before the
    // place is made and not change afterwards.
    const std::string* _name = nullptr;
    std::optional<long> _number;
};

// Reads one file; the first fault found ends it, with what and where.
class Reader {
public:
    explicit Reader(const std::string& path) : _path(path) {}

    // Fills `contents` as it goes, so after a false it may hold the records read before the fault.
    // The caller passes in a scratch object for that reason.
    bool read(const Json& root, ArmatureFileContents* contents) {
        const Where file("the file");
        if (!root.IsObject()) return fault(file, "is not an object");
        const Json* armatures = nullptr;
        const Json* animations = nullptr;
        // A missing array leaves its pointer null and is no fault: an object with neither key
        // reads as a file with no records.
        if (!optionalArray(root, "armatures", file, &armatures) || !optionalArray(root, "animations", file, &animations))
            return false;
        noteUnknownKeys(root, file, kFileKeys);
        // Names seen, as views of the records' own (which outlive the read).
        std::unordered_set<std::string_view> names;
        if (armatures)
            for (const Json& each : armatures->GetArray()) {
                // The record is complete by the time its name is checked, so a fault inside a
                // second armature of the same name is reported before the repetition is.
                ArmatureData* armature = readArmature(each);
                if (!armature) return false;
                if (!names.insert(armature->name).second)
                    return fault(Where(nullptr, "armature", armature->name), "is given twice");
                contents->armatures.pushBack(armature);
            }
        // Armatures and animations are counted apart: one of each may share a name.
        names.clear();
        if (animations)
            for (const Json& each : animations->GetArray()) {
                AnimationData* animation = readAnimation(each);
                if (!animation) return false;
                if (!names.insert(animation->name).second)
                    return fault(Where(nullptr, "animation", animation->name), "is given twice");
                contents->animations.pushBack(animation);
            }
        return true;
    }

    // Public and taking plain text, so that faults from the parsing half, which have no Where,
    // reach the log in the same form. It returns false to let callers fail in one statement.
    bool fault(const std::string& where, const char* what) {
        cocos2d::log("Armature file %s: %s %s", _path.c_str(), where.c_str(), what);
        return false;
    }

private:
    bool fault(const Where& where, const char* what) { return fault(where.text(), what); }
    // A fault of the value of `key`.
    bool fault(const Where& where, const char* key, const char* what) {
        // With the key "x" the line reads: armature "hero", bone "arm" "x" is not a finite number.
        return fault(where.text() + " \"" + key + "\"", what);
    }

    // An object's keys that are none of the reader's: a misspelt one would
    // otherwise change nothing without a word.
    void noteUnknownKeys(const Json& object, const Where& where, Keys known) {
        for (const auto& member : object.GetObject()) {
            // Compared as a view with its length, so a known key followed by a null character and
            // more text does not pass for the known one.
            const std::string_view key(member.name.GetString(), member.name.GetStringLength());
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            cocos2d::log("Armature file %s: %s: the key \"%s\" is not known and is ignored", _path.c_str(),
                         where.text().c_str(), shownKey(member.name).c_str());
        }
    }

    // The pattern of the helpers below too: a missing key is success and leaves `*out` as it was,
    // so the value set beforehand serves as the default; a value of the wrong type is a fault. If
    // a key is repeated in an object, FindMember gives the first.
    bool optionalArray(const Json& object, const char* key, const Where& where, const Json** out) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsArray()) return fault(where, key, "is not an array");
        *out = &found->value;
        return true;
    }

    // `required` decides two cases: a missing key and an empty string are faults with it and
    // accepted without it. Names that identify a record are required; "parent" and "event" are
    // not.
    bool name(const Json& object, const char* key, const Where& where, bool required, std::string* out) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return !required || fault(where, (std::string("has no \"") + key + "\"").c_str());
        if (!found->value.IsString()) return fault(where, key, "is not a string");
        out->assign(found->value.GetString(), found->value.GetStringLength());
        if (required && out->empty()) return fault(where, key, "is empty");
        return true;
    }

    bool number(const Json& object, const char* key, const Where& where, float* out) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        // The type test has to come first, as GetDouble may be called only on a number. Values
        // beyond 1e9 either way are refused with the same message; 1e9 itself passes.
        if (!found->value.IsNumber() || !std::isfinite(found->value.GetDouble()) ||
            std::fabs(found->value.GetDouble()) > 1e9)
            return fault(where, key, "is not a finite number");
        *out = static_cast<float>(found->value.GetDouble());
        return true;
    }

    bool integer(const Json& object, const char* key, const Where& where, int low, int high, int* out) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        // IsInt looks at how the number was parsed, so 2.0 is refused although it is whole, and so
        // is a number too large for an int. Both ends of the range are allowed.
        if (!found->value.IsInt() || found->value.GetInt() < low || found->value.GetInt() > high)
            return fault(where, key,
                         ("is not a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
        *out = found->value.GetInt();
        return true;
    }

    bool flag(const Json& object, const char* key, const Where& where, bool* out) {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!found->value.IsBool()) return fault(where, key, "is not true or false");
        *out = found->value.GetBool();
        return true;
    }

    // The pose keys of a bone or a key frame; "rotation" is in degrees.
    bool pose(const Json& object, const Where& where, BaseData* data) {
        // Read into a local because the record keeps no degrees. Without the key it stays 0 and
        // both skews are set to 0, while the other pose keys leave the record's own values.
        float rotation = 0.0f;
        if (!number(object, "x", where, &data->x) || !number(object, "y", where, &data->y) ||
            !number(object, "rotation", where, &rotation) || !number(object, "scaleX", where, &data->scaleX) ||
            !number(object, "scaleY", where, &data->scaleY))
            return false;
        // Equal skews on both axes make a plain rotation. 90 degrees gives 90 * pi / 180, about
        // 1.5708, in each.
        data->skewX = data->skewY = rotation * std::numbers::pi_v<float> / 180.0f;
        return true;
    }

    ArmatureData* readArmature(const Json& json) {
        const Where unnamed("an armature");
        // The comma logs the fault, drops its false and returns null, which is how the functions
        // that make records report failure.
        if (!json.IsObject()) return fault(unnamed, "is not an object"), nullptr;
        ArmatureData* armature = ArmatureData::create();
        if (!name(json, "name", unnamed, true, &armature->name)) return nullptr;
        // From here on faults can name the armature; until its name was read they could only say
        // "an armature".
        const Where where(nullptr, "armature", armature->name);
        const Json* bones = nullptr;
        if (!number(json, "version", where, &armature->dataVersion) || !optionalArray(json, "bones", where, &bones))
            return nullptr;
        noteUnknownKeys(json, where, kArmatureKeys);
        if (bones) {
            // Sized once: the bones are in the parsed text already.
            armature->boneDataDic.reserve(bones->Size());
            armature->boneNames.reserve(bones->Size());
            for (const Json& each : bones->GetArray()) {
                // Read in full before it is looked up or added, so the armature never holds a
                // half-read bone.
                BoneData* bone = readBone(each, where);
                if (!bone) return nullptr;
                // A parent must come first, so that bones are made in order.
                if (!bone->parentName.empty() && !armature->boneDataDic.at(bone->parentName))
                    return fault(Where(&where, "bone", bone->name), "names a parent not given before it"), nullptr;
                // Checked before the bone is added, since the dictionary is keyed by name and can
                // hold one bone for each.
                if (armature->boneDataDic.at(bone->name))
                    return fault(Where(&where, "bone", bone->name), "is given twice"), nullptr;
                armature->addBoneData(bone);
            }
        }
        return armature;
    }

    BoneData* readBone(const Json& json, const Where& armature) {
        const Where unnamed(armature, "a bone");
        if (!json.IsObject()) return fault(unnamed, "is not an object"), nullptr;
        BoneData* bone = BoneData::create();
        if (!name(json, "name", unnamed, true, &bone->name)) return nullptr;
        const Where where(&armature, "bone", bone->name);
        const Json* displays = nullptr;
        if (!name(json, "parent", where, false, &bone->parentName) || !pose(json, where, bone) ||
            !integer(json, "z", where, -kMaxZOrder, kMaxZOrder, &bone->zOrder) ||
            !optionalArray(json, "displays", where, &displays))
            return nullptr;
        // Such a bone would also fail the caller's test for a parent given earlier; caught here,
        // it gets the clearer message. The name is not empty, so a bone without a parent does not
        // match.
        if (bone->parentName == bone->name) return fault(where, "is its own parent"), nullptr;
        noteUnknownKeys(json, where, kBoneKeys);
        if (displays) {
            // 1024 displays pass and 1025 do not. Testing the size up front avoids making records
            // for a list that is going to be refused.
            if (displays->Size() > kMaxDisplays) return fault(where, "has too many displays"), nullptr;
            const Where display(where, "a display");
            for (const Json& each : displays->GetArray()) {
                if (!each.IsObject()) return fault(display, "is not an object"), nullptr;
                DisplayData* data = DisplayData::create();
                if (!name(each, "name", display, true, &data->displayName)) return nullptr;
                // The number is the size of the list before this display joins it, so it counts
                // from 0 as a key frame's "display" does. This has to stay ahead of
                // addDisplayData.
                noteUnknownKeys(each, Where(where, "display", static_cast<long>(bone->displayDataList.size())),
                                kDisplayKeys);
                bone->addDisplayData(data);
            }
        }
        return bone;
    }

    AnimationData* readAnimation(const Json& json) {
        const Where unnamed("an animation");
        if (!json.IsObject()) return fault(unnamed, "is not an object"), nullptr;
        AnimationData* animation = AnimationData::create();
        if (!name(json, "name", unnamed, true, &animation->name)) return nullptr;
        const Where where(nullptr, "animation", animation->name);
        const Json* movements = nullptr;
        if (!optionalArray(json, "movements", where, &movements)) return nullptr;
        noteUnknownKeys(json, where, kAnimationKeys);
        if (movements)
            for (const Json& each : movements->GetArray()) {
                MovementData* movement = readMovement(each, where);
                if (!movement) return nullptr;
                // Names need to be unique only within one animation; two animations may each have
                // a movement called "walk".
                if (animation->getMovement(movement->name))
                    return fault(Where(&where, "movement", movement->name), "is given twice"), nullptr;
                animation->addMovement(movement);
            }
        return animation;
    }

    MovementData* readMovement(const Json& json, const Where& animation) {
        const Where unnamed(animation, "a movement");
        if (!json.IsObject()) return fault(unnamed, "is not an object"), nullptr;
        MovementData* movement = MovementData::create();
        if (!name(json, "name", unnamed, true, &movement->name)) return nullptr;
        const Where where(&animation, "movement", movement->name);
        const Json* bones = nullptr;
        // The duration must be read before the bones, because their key frames are checked against
        // it. The order in the text does not matter: keys are looked up by name, so "bones" may
        // stand first.
        if (!integer(json, "duration", where, 0, kMaxFrames, &movement->duration) ||
            !integer(json, "durationTo", where, 0, kMaxFrames, &movement->durationTo) ||
            !integer(json, "durationTween", where, 0, kMaxFrames, &movement->durationTween) ||
            !flag(json, "loop", where, &movement->loop) || !number(json, "scale", where, &movement->scale) ||
            !optionalArray(json, "bones", where, &bones))
            return nullptr;
        noteUnknownKeys(json, where, kMovementKeys);
        if (bones)
            for (const Json& each : bones->GetArray()) {
                MovementBoneData* bone = readMovementBone(each, where, movement->duration);
                if (!bone) return nullptr;
                // One entry for each bone name in a movement, so all the key frames of a bone have
                // to be in a single "frames" array.
                if (movement->getMovementBoneData(bone->name))
                    return fault(Where(&where, "bone", bone->name), "is given twice"), nullptr;
                movement->addMovementBoneData(bone);
            }
        return movement;
    }

    MovementBoneData* readMovementBone(const Json& json, const Where& movement, int duration) {
        const Where unnamed(movement, "a bone");
        if (!json.IsObject()) return fault(unnamed, "is not an object"), nullptr;
        MovementBoneData* bone = MovementBoneData::create();
        // Each bone carries a copy of its movement's duration, which is not a key of its own in
        // the file.
        bone->duration = duration;
        if (!name(json, "name", unnamed, true, &bone->name)) return nullptr;
        const Where where(&movement, "bone", bone->name);
        const Json* frames = nullptr;
        if (!optionalArray(json, "frames", where, &frames)) return nullptr;
        noteUnknownKeys(json, where, kMovementBoneKeys);
        if (frames) {
            const Where at(where, "a frame");
            for (const Json& each : frames->GetArray()) {
                if (!each.IsObject()) return fault(at, "is not an object"), nullptr;
                FrameData* frame = FrameData::create();
                // The duration itself is a valid position: with a duration of 10, "frame" may be 0
                // to 10. A "display" of -1 is accepted besides the indexes from 0.
                if (!integer(each, "frame", at, 0, duration, &frame->frameID) || !pose(each, at, frame) ||
                    !integer(each, "display", at, -1, kMaxDisplays - 1, &frame->displayIndex) ||
                    !name(each, "event", at, false, &frame->strEvent))
                    return nullptr;
                // Positions must strictly rise, so the list is sorted and has no repeats: 0, 5, 8
                // passes, while 0, 5, 5 fails at the third frame. The size test keeps back() off
                // an empty list.
                if (bone->frameList.size() > 0 && bone->frameList.back()->frameID >= frame->frameID)
                    return fault(at, "is not after the frame before it"), nullptr;
                noteUnknownKeys(each, Where(where, "frame", frame->frameID), kFrameKeys);
                bone->addFrameData(frame);
            }
        }
        return bone;
    }

    std::string _path;
};

}  // namespace

// Far more than any armature file holds.
constexpr std::streamoff kMaxFileBytes = std::streamoff(64) << 20;

// What passes from the parsing half to the reading half. The document owns the values that the
// Reader walks by reference, so this must live until the read returns; the records copy the names
// they take from it.
struct ParsedArmatureFile {
    std::string path;
    rapidjson::Document document;
    // What went wrong reading or parsing (empty: nothing); the reader logs it.
    std::string where, what;
};

// Never returns null: a failure comes back as an object with `what` filled in, and the document is
// then not to be read.
std::shared_ptr<ParsedArmatureFile> parseArmatureFile(const std::string& path, const std::string& fullPath) {
    auto parsed = std::make_shared<ParsedArmatureFile>();
    parsed->path = path;
    std::ifstream in(fullPath, std::ios::binary);
    if (fullPath.empty() || !in) {
        parsed->where = "the file";
        parsed->what = "is not found";
        return parsed;
    }
    in.seekg(0, std::ios::end);
    // Gives -1 on failure, which the test below must catch before the cast to an unsigned size
    // turns it into a huge length.
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxFileBytes) {
        parsed->where = "the file";
        parsed->what = "is too large";
        return parsed;
    }
    // Lives only until the return. That is enough, as this way of parsing copies strings into the
    // document instead of pointing into the text.
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails as well when fewer bytes arrive than were measured. An empty file passes here with a
    // size of 0 and is then refused by the parser as an empty document.
    if (!in.read(text.data(), size)) {
        parsed->where = "the file";
        parsed->what = "cannot be read";
        return parsed;
    }
    // Iterative: a deeply nested file must not exhaust the stack.
    parsed->document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (parsed->document.HasParseError()) {
        // The offset counts from the start of the text; it stands in for a place, since no record
        // exists yet to name.
        parsed->where = "the text at offset " + std::to_string(parsed->document.GetErrorOffset());
        parsed->what = rapidjson::GetParseError_En(parsed->document.GetParseError());
    }
    return parsed;
}

bool readParsedArmatureFile(const ParsedArmatureFile& parsed, ArmatureFileContents* contents) {
    Reader reader(parsed.path);
    // Must come before the document is touched: after a failed load or parse it holds nothing to
    // read.
    if (!parsed.what.empty()) return reader.fault(parsed.where, parsed.what.c_str());
    // A scratch result, so that a fault halfway leaves the caller's contents as they were. On
    // success they are replaced, not added to.
    ArmatureFileContents read;
    if (!reader.read(parsed.document, &read)) return false;
    *contents = std::move(read);
    return true;
}

// Makes the records on the calling thread, so it is bound to the main thread like
// readParsedArmatureFile.
bool readArmatureFile(const std::string& path, ArmatureFileContents* contents) {
    auto* files = cocos2d::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    // A path that resolves to something other than an existing file is cleared, which
    // parseArmatureFile reports as not found.
    if (!fullPath.empty() && !files->isFileExist(fullPath)) fullPath.clear();
    return readParsedArmatureFile(*parseArmatureFile(path, fullPath), contents);
}

}  // namespace cocostudio
