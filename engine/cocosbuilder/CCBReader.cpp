/*
 * Builds a cocos2d node tree from a JSON document, together with the animation manager that plays
 * the document's sequences. A read checks the file, parses it, reads the sequences, then walks the
 * nodes recursively, because node timelines may name only sequences already known. One Reading
 * object carries the state between these steps, and the reader points to it only while the read
 * lasts, so the string and channel methods work only then. Names aimed at the document root go to
 * the manager, while those aimed at the owner collect in the Reading and join the reader's lists
 * once the whole tree has succeeded. The first fault ends the read with a log line and a null
 * result.
 */
#include "cocosbuilder/CCBReader.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_map>

#include "2d/Director.h"
#include "2d/MenuItem.h"
#include "base/Console.h"
#include "base/JsonText.h"
#include "base/KeepAlive.h"
#include "cocosbuilder/DocumentNode.h"
#include "platform/FileUtils.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Shared by all readers. It is applied while keyframes are read, so a change does not touch
// timelines that already exist.
float s_resolutionScale = 1.0f;

constexpr char kFormat[] = "quillomar-builder";
constexpr int kVersion = 1;
// Nodes of one document: enough for any scene, and a bound on the work a
// hostile document asks for beyond its size.
constexpr int kMaxNodes = 100000;

// A hold on a reference-counted object for as long as a function lives.
template <class T>
std::shared_ptr<T> holdOf(T* object) {
    object->retain();
    return std::shared_ptr<T>(object, [](T* held) { held->release(); });
}

// Returns null both for a missing member and for a value that is not an object, because FindMember
// may be called only on objects. Callers can thus look up members of unchecked JSON and test one
// pointer. The result points into the document and lasts no longer than it.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The check comes after the narrowing to float, so a number that is finite as a double but too
// large for a float, such as 1e300, is refused too. The output may already be overwritten when
// this returns false, so callers give up on failure instead of using it.
bool finiteNumber(const rapidjson::Value* v, float* out) {
    if (!v || !v->IsNumber()) return false;
    *out = static_cast<float>(v->GetDouble());
    return std::isfinite(*out);
}

// A keyframe time: finite, not negative and not before the one before.
bool keyframeTime(const rapidjson::Value& keyframe, float previous, float* out) {
    return finiteNumber(memberOf(keyframe, "time"), out) && *out >= 0 && *out >= previous;
}

}  // namespace

// What one read knows while it lasts.
struct CCBReader::Reading {
    // Owns the JSON that strings and sequencesById point into, so it must stay unmodified and
    // alive as long as they are used.
    rapidjson::Document document;
    const rapidjson::Value* strings = nullptr;
    // Index of the string that readUTF8 hands out next; it only moves forward during a read.
    rapidjson::SizeType nextString = 0;
    // The document's sequences by id, the first of each id: the channel
    // readers look each one up.
    std::unordered_map<int, const rapidjson::Value*> sequencesById;
    CCBAnimationManager* manager = nullptr;  // held by the read
    Ref* owner = nullptr;
    // Null until the first node is loaded, which is how the node reading recognises the root.
    Node* root = nullptr;
    // Stands in for the parent's content size when the root, which has no parent here, is loaded.
    Size container;
    int nodes = 0;
    // Ids accepted so far. It serves to refuse duplicates and to check the references from chains,
    // autoplay and node animations.
    std::set<int> sequenceIds;
    std::string error;
    // Names and nodes are appended in pairs, so an index means the same outlet or callback in both
    // lists.
    ValueVector ownerOutletNames, ownerCallbackNames;
    Vector<Node*> ownerOutletNodes, ownerCallbackNodes;

    // Keeps the first message, so a later and more general one cannot hide the cause. The
    // nullptr_t result lets a function that returns a pointer record the error and leave in one
    // statement.
    std::nullptr_t fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return nullptr;
    }
    // The list must already be known to be an array. Entries without an integer id are skipped
    // here, because readDocument refuses them with its own message. emplace leaves an existing
    // entry alone, which is what keeps the first of each id.
    void indexSequences(const rapidjson::Value& list) {
        for (const auto& s : list.GetArray()) {
            const rapidjson::Value* v = memberOf(s, "id");
            if (v && v->IsInt()) sequencesById.emplace(v->GetInt(), &s);
        }
    }
    const rapidjson::Value* sequenceJson(int id) const {
        auto found = sequencesById.find(id);
        return found == sequencesById.end() ? nullptr : found->second;
    }
};

namespace {

// Reads one node, its children and what the document says of them.
class NodeReading {
public:
    NodeReading(CCBReader* reader, CCBReader::Reading& reading) : _reader(reader), _r(reading) {}

    // Works depth first: load the node, read its outlet, selector and timelines, then read each
    // child and attach it. A child is attached only after its own subtree is complete, and the
    // listener hears of a node after all its descendants. Null means failure, with the reason in
    // the Reading, and the callers up the recursion pass it on unchanged.
    Node* read(const rapidjson::Value& json, Node* parent, int depth) {
        if (depth > CCBReader::kMaxDepth) return _r.fail("its nodes are nested more than 64 deep");
        if (!json.IsObject()) return _r.fail("a node is not an object");
        // The count rises before the comparison, so node number 100000 is still accepted and the
        // next one ends the read.
        if (++_r.nodes > kMaxNodes) return _r.fail("it has more than 100000 nodes");
        const rapidjson::Value* className = memberOf(json, "class");
        if (!className || !className->IsString()) return _r.fail("a node has no \"class\" string");
        const std::string name(className->GetString(), className->GetStringLength());
        NodeLoader* loader = _reader->getNodeLoaderLibrary()->getNodeLoader(name.c_str());
        if (!loader) return _r.fail("no loader serves the class \"" + name + "\"");
        // The loader is needed again after the children have been read, when the listener is told,
        // so it is held across the whole recursion.
        KeepAlive keepLoader(loader);
        // A child is measured against its parent's content size, so the parent's loader must have
        // finished before any child is read.
        NodeProperties properties{json, parent ? parent->getContentSize() : _r.container, {}};
        Node* node = loader->loadNode(parent, properties, _reader);
        if (!node) return _r.fail("its \"" + name + "\" node: " + properties.error);
        KeepAlive keepNode(node);
        // The root is recorded before its own outlet and selector are read, so that a root whose
        // target is "root" finds itself.
        if (!_r.root) {
            _r.root = node;
            // From the start, so that the manager lists the root, should it
            // name itself, as a node that holds the manager.
            node->setUserObject(_r.manager);
        }
        if (!readOutlet(json, node) || !readSelector(json, node) || !readTimelines(json, node)) return nullptr;
        if (const rapidjson::Value* children = memberOf(json, "children")) {
            if (!children->IsArray()) return _r.fail("\"children\" is not an array");
            for (const auto& childJson : children->GetArray()) {
                Node* child = read(childJson, node, depth + 1);
                if (!child) return nullptr;
                node->addChild(child);
            }
        }
        if (NodeLoaderListener* listener = _reader->getNodeLoaderListener()) listener->onNodeLoaded(node, loader);
        return node;
    }

private:
    // The bool counterpart of fail, for the steps that report success as true or false.
    bool refuse(std::string why) {
        _r.fail(std::move(why));
        return false;
    }
    // {"name", "target"}: the target is "root" (the document's root node) or "owner".
    bool namedTarget(const rapidjson::Value& json, const char* what, std::string* name, bool* owner) {
        const rapidjson::Value* n = memberOf(json, "name");
        const rapidjson::Value* t = memberOf(json, "target");
        if (!json.IsObject() || !n || !n->IsString() || !t || !t->IsString() ||
            (std::string(t->GetString()) != "root" && std::string(t->GetString()) != "owner")) {
            _r.fail(std::string("a node's \"") + what + "\" is not {\"name\", \"target\": \"root\" or \"owner\"}");
            return false;
        }
        name->assign(n->GetString(), n->GetStringLength());
        *owner = std::string(t->GetString()) == "owner";
        return true;
    }

    // A missing outlet is no error. The name and node are recorded even when there is no owner to
    // assign to, so they can still be connected later from the lists. The target itself is asked
    // first, and the reader's assigner only if the target is no assigner or declines; an outlet
    // that neither takes does not end the read.
    bool readOutlet(const rapidjson::Value& json, Node* node) {
        const rapidjson::Value* outlet = memberOf(json, "outlet");
        if (!outlet) return true;
        std::string name;
        bool toOwner = false;
        if (!namedTarget(*outlet, "outlet", &name, &toOwner)) return false;
        Ref* target = toOwner ? _r.owner : _r.root;
        if (toOwner) {
            _r.ownerOutletNames.emplace_back(name);
            _r.ownerOutletNodes.pushBack(node);
        } else {
            _r.manager->addDocumentOutletName(name);
            _r.manager->addDocumentOutletNode(node);
        }
        if (!target) return true;
        bool assigned = false;
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target))
            assigned = assigner->assignMemberVariable(target, name.c_str(), node);
        if (!assigned && _reader->getMemberVariableAssigner())
            _reader->getMemberVariableAssigner()->assignMemberVariable(target, name.c_str(), node);
        return true;
    }

    // A menu item's selector, resolved by its target (or else by the
    // reader's resolver) into the item's callback. A root target is called
    // only while it is still an ancestor of the item; an owner target is
    // held by the item's callback.
    bool readSelector(const rapidjson::Value& json, Node* node) {
        const rapidjson::Value* selector = memberOf(json, "selector");
        if (!selector) return true;
        std::string name;
        bool toOwner = false;
        if (!namedTarget(*selector, "selector", &name, &toOwner)) return false;
        auto* item = dynamic_cast<MenuItem*>(node);
        // Only a menu item can hold the callback, so a selector on another kind of node ends the
        // read, whereas a selector that nothing resolves is only logged.
        if (!item) return refuse("a \"selector\" is on a node that is no menu item");
        Ref* target = toOwner ? _r.owner : _r.root;
        if (toOwner) {
            _r.ownerCallbackNames.emplace_back(name);
            _r.ownerCallbackNodes.pushBack(node);
        } else {
            _r.manager->addDocumentCallbackName(name);
            _r.manager->addDocumentCallbackNode(node);
        }
        if (!target) return true;
        SEL_MenuHandler handler = nullptr;
        if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
            handler = resolver->resolveMenuItemSelector(target, name.c_str());
        if (!handler && _reader->getSelectorResolver())
            handler = _reader->getSelectorResolver()->resolveMenuItemSelector(target, name.c_str());
        if (!handler) {
            log("cocosbuilder: nothing resolves the selector \"%s\"", name.c_str());
            return true;
        }
        if (toOwner) {
            // The hold lives inside the callback, so the owner stays retained until the item drops
            // or replaces that callback.
            item->setCallback([owner = holdOf(target), handler](Ref* sender) { (owner.get()->*handler)(sender); });
        } else {
            Node* root = _r.root;
            // The root is captured without a retain, since the root's tree holds the item and a
            // retain back would make a cycle. The pointer is only compared while walking up from
            // the sender, and used once an ancestor equals it. If the item has been moved out of
            // the root's tree, the walk ends without a call.
            item->setCallback([root, handler](Ref* sender) {
                for (Node* n = dynamic_cast<Node*>(sender); n; n = n->getParent()) {
                    if (n != root) continue;
                    // The handler may remove the root from its parent, so the root is held until
                    // the call returns.
                    KeepAlive keep(root);
                    (static_cast<Ref*>(root)->*handler)(sender);
                    return;
                }
            });
        }
        return true;
    }

    // [{"sequence": id, "property": name, "keyframes": [{"time", "value"}, ...]}, ...]
    bool readTimelines(const rapidjson::Value& json, Node* node) {
        const rapidjson::Value* animations = memberOf(json, "animations");
        if (!animations) return true;
        if (!animations->IsArray()) return refuse("\"animations\" is not an array");
        for (const auto& a : animations->GetArray()) {
            const rapidjson::Value* id = memberOf(a, "sequence");
            const rapidjson::Value* property = memberOf(a, "property");
            const rapidjson::Value* keyframes = memberOf(a, "keyframes");
            if (!id || !id->IsInt() || !_r.sequenceIds.count(id->GetInt()))
                return refuse("an animation names no sequence of the document");
            if (!property || !property->IsString()) return refuse("an animation has no \"property\" string");
            const std::string name = property->GetString();
            // The base takes the same shape as the keyframe values: a pair for position and scale,
            // a float for rotation, an integer for opacity.
            Value base;
            if (name == "position")
                base = Value(ValueVector{Value(node->getPosition().x), Value(node->getPosition().y)});
            else if (name == "scale")
                base = Value(ValueVector{Value(node->getScaleX()), Value(node->getScaleY())});
            else if (name == "rotation")
                base = Value(node->getRotation());
            else if (name == "opacity")
                base = Value(static_cast<int>(node->getOpacity()));
            else
                return refuse("an animation's property \"" + name + "\" is none of position, scale, rotation, opacity");
            // An empty list is refused, so a timeline passed to the manager has at least one
            // keyframe.
            if (!keyframes || !keyframes->IsArray() || keyframes->Empty())
                return refuse("an animation has no keyframes");
            CCBSequenceProperty* timeline = CCBSequenceProperty::create();
            timeline->setName(name);
            float previous = 0;
            for (const auto& k : keyframes->GetArray()) {
                float time = 0;
                if (!keyframeTime(k, previous, &time)) return refuse("a keyframe's time is not in order");
                previous = time;
                Value value;
                if (!keyframeValue(name, memberOf(k, "value"), &value))
                    return refuse("a keyframe's value does not fit its property \"" + name + "\"");
                timeline->getKeyframes().pushBack(CCBKeyframe::create(time, value));
            }
            _r.manager->setBaseValue(base, node, name);
            _r.manager->addNodeTimeline(node, id->GetInt(), timeline);
        }
        return true;
    }

    // Only positions are multiplied by the resolution scale: at a scale of 2, a position of 10, 5
    // is stored as 20, 10, while a scale of 10, 5 stays as it is. The last branch is opacity,
    // because readTimelines has refused other names by then, and it takes whole numbers from 0 to
    // 255.
    static bool keyframeValue(const std::string& property, const rapidjson::Value* v, Value* out) {
        if (!v) return false;
        Vec2 pair;
        float number = 0;
        if (property == "position" || property == "scale") {
            if (!readPairValue(*v, &pair)) return false;
            if (property == "position") pair *= CCBReader::getResolutionScale();
            *out = Value(ValueVector{Value(pair.x), Value(pair.y)});
        } else if (property == "rotation") {
            if (!finiteNumber(v, &number)) return false;
            *out = Value(number);
        } else {
            if (!v->IsInt() || v->GetInt() < 0 || v->GetInt() > 255) return false;
            *out = Value(v->GetInt());
        }
        return true;
    }

    CCBReader* _reader;
    CCBReader::Reading& _r;
};

}  // namespace

// --- the reader ---------------------------------------------------------------------------

CCBReader::CCBReader() : CCBReader(nullptr) {}

// A null library means the shared instance. Only the library is retained here; the assigner,
// resolver and listener are kept as plain pointers, so the caller must keep them alive as long as
// the reader uses them.
CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                     NodeLoaderListener* listener)
    : _library(library ? library : NodeLoaderLibrary::getInstance()),
      _assigner(assigner),
      _resolver(resolver),
      _listener(listener) {
    _library->retain();
}

// Copies the configuration, not the results: outlets, callbacks and the animation manager of the
// other reader stay with it. The base is built afresh, so the copy begins with its own reference
// count.
CCBReader::CCBReader(const CCBReader& other)
    : Ref(),
      _library(other._library),
      _assigner(other._assigner),
      _resolver(other._resolver),
      _listener(other._listener),
      _rootPath(other._rootPath) {
    _library->retain();
    // A resolver that can be cloned gives the copy one of its own; otherwise both readers share
    // the same resolver. The clone is remembered for release only if it is a Ref.
    if (CCBSelectorResolver* clone = other._resolver ? other._resolver->cloneResolver() : nullptr) {
        _resolver = clone;
        _ownedResolver = dynamic_cast<Ref*>(clone);
    }
}

// Gives back the library retained by the constructors and the resolver clone made by the copy
// constructor.
CCBReader::~CCBReader() {
    safeRelease(_animationManager);
    safeRelease(_ownedResolver);
    safeRelease(_library);
}

// Zero, negative, infinite and NaN values leave the current scale in force, so position keyframes
// are always multiplied by a positive number.
void CCBReader::setResolutionScale(float scale) {
    if (std::isfinite(scale) && scale > 0)
        s_resolutionScale = scale;
    else
        log("cocosbuilder: the resolution scale %g is not a positive number; it stays %g", scale, s_resolutionScale);
}

float CCBReader::getResolutionScale() { return s_resolutionScale; }

// The path is put in front of the file name as it stands, with no separator added: "ui/" and
// "menu.json" give "ui/menu.json", but "ui" gives "uimenu.json". Null clears it.
void CCBReader::setCCBRootPath(const char* rootPath) { _rootPath = rootPath ? rootPath : ""; }

void CCBReader::addOwnerOutletNode(Node* node) {
    if (node) _ownerOutletNodes.pushBack(node);
}
void CCBReader::addOwnerCallbackNode(Node* node) {
    if (node) _ownerCallbackNodes.pushBack(node);
}
void CCBReader::addOwnerCallbackControlEvents(extension::Control::EventType events) {
    _ownerCallbackControlEvents.emplace_back(static_cast<int>(events));
}
void CCBReader::addDocumentCallbackControlEvents(extension::Control::EventType events) {
    if (_animationManager) _animationManager->addDocumentCallbackControlEvents(events);
}

// Hands out the document's strings in order, one per call, so callers must ask in the order in
// which the document lists them. An entry that is not a string still uses up its turn: "a", 5, "b"
// yields "a", an empty string, then "b". Past the end or outside a read the result is empty.
std::string CCBReader::readUTF8() {
    if (!_reading || !_reading->strings || _reading->nextString >= _reading->strings->Size()) return "";
    const rapidjson::Value& s = (*_reading->strings)[_reading->nextString++];
    return s.IsString() ? std::string(s.GetString(), s.GetStringLength()) : "";
}

// Finds the JSON by the sequence's id, so the id must be set before the call. A sequence without
// callbacks succeeds and gets no channel. The channel and the manager's list change only after all
// keyframes have passed, so a malformed one leaves both untouched.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* sequence) {
    const rapidjson::Value* json = _reading && sequence ? _reading->sequenceJson(sequence->getSequenceId()) : nullptr;
    if (!json) return false;
    const rapidjson::Value* callbacks = memberOf(*json, "callbacks");
    if (!callbacks) return true;
    if (!callbacks->IsArray()) return false;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    ValueVector keys;
    float previous = 0;
    for (const auto& k : callbacks->GetArray()) {
        float time = 0;
        const rapidjson::Value* name = memberOf(k, "name");
        const rapidjson::Value* target = memberOf(k, "target");
        if (!keyframeTime(k, previous, &time) || !name || !name->IsString() || !target || !target->IsString())
            return false;
        const std::string targetName = target->GetString();
        if (targetName != "root" && targetName != "owner") return false;
        previous = time;
        const std::string callbackName(name->GetString(), name->GetStringLength());
        channel->getKeyframes().pushBack(
            CCBKeyframe::create(time, Value(ValueVector{Value(callbackName), Value(targetName)})));
        // The manager lists callbacks as target and name joined by a colon, so a callback onHit on
        // the root becomes "root:onHit".
        keys.emplace_back(targetName + ":" + callbackName);
    }
    sequence->setCallbackChannel(channel);
    ValueVector& all = _reading->manager->getKeyframeCallbacks();
    all.insert(all.end(), keys.begin(), keys.end());
    return true;
}

// Follows the same lookup and all-or-nothing rule as the callback channel. A keyframe's value is
// the list file, pitch, pan, gain, in that order; with only "hit.wav" and a gain of 0.8 given, it
// becomes "hit.wav", 1, 0, 0.8.
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* sequence) {
    const rapidjson::Value* json = _reading && sequence ? _reading->sequenceJson(sequence->getSequenceId()) : nullptr;
    if (!json) return false;
    const rapidjson::Value* sounds = memberOf(*json, "sounds");
    if (!sounds) return true;
    if (!sounds->IsArray()) return false;
    CCBSequenceProperty* channel = CCBSequenceProperty::create();
    float previous = 0;
    for (const auto& k : sounds->GetArray()) {
        float time = 0, pitch = 1, pan = 0, gain = 1;
        const rapidjson::Value* file = memberOf(k, "file");
        if (!keyframeTime(k, previous, &time) || !file || !file->IsString()) return false;
        previous = time;
        // An absent setting keeps its default, while one that is present but not a finite number
        // fails the channel.
        for (auto [name, out] : {std::pair{"pitch", &pitch}, std::pair{"pan", &pan}, std::pair{"gain", &gain}}) {
            const rapidjson::Value* v = memberOf(k, name);
            if (v && !finiteNumber(v, out)) return false;
        }
        channel->getKeyframes().pushBack(CCBKeyframe::create(
            time, Value(ValueVector{Value(std::string(file->GetString(), file->GetStringLength())), Value(pitch),
                                    Value(pan), Value(gain)})));
    }
    sequence->setSoundChannel(channel);
    return true;
}

// All the public read methods end here. A null owner leaves owner outlets and callbacks recorded
// but unconnected, and a null parentSize means the window size.
Node* CCBReader::readDocument(const char* fileName, Ref* owner, const Size* parentSize) {
    const std::string name = fileName ? fileName : "";
    auto failed = [&](const std::string& why) -> Node* {
        log("cocosbuilder: cannot read the document \"%s\": %s", name.c_str(), why.c_str());
        return nullptr;
    };
    // A reader has a single current Reading, so a loader that calls back into the same reader for
    // a nested document is refused instead of replacing the state of the outer read.
    if (_reading) return failed("its reader is reading another document");
    if (name.empty()) return failed("no file name");
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(_rootPath + name);
    std::error_code error;
    // The size and the kind of file are checked before the content is loaded, so an oversized file
    // is not brought into memory. An empty path skips the size query and is reported as not found.
    const auto bytes = path.empty() ? 0 : std::filesystem::file_size(path, error);
    if (path.empty() || error || !std::filesystem::is_regular_file(path, error)) return failed("not found");
    if (bytes > kMaxDocumentBytes) return failed("larger than 16 MiB");
    const std::string text = files->getStringFromFile(path);

    Reading reading;
    if (std::string why = parseFormatFile(reading.document, text, kFormat, kVersion); !why.empty())
        return failed(why);
    const rapidjson::Value& doc = reading.document;
    const rapidjson::Value* rootJson = memberOf(doc, "root");
    if (!rootJson) return failed("it has no \"root\" node");

    // The new manager starts with one reference, the hold makes it two and the release brings it
    // back to one. A failed read therefore frees the manager when the hold ends, unless something
    // else has retained it.
    auto manager = holdOf(new CCBAnimationManager());
    manager->release();  // the hold is the one reference
    reading.manager = manager.get();
    reading.owner = owner;
    reading.container = parentSize ? *parentSize : Director::getInstance()->getWinSize();
    KeepAlive keepOwner(owner);
    // Declared before the guard that clears _reading, and so destroyed after it: the reader still
    // exists when the guard writes to it.
    KeepAlive keepSelf(this);
    _reading = &reading;
    // Clears the pointer on every way out, including the many early returns, so the reader does
    // not keep pointing at a local that is gone and can read again.
    struct Done {
        Reading*& reading;
        ~Done() { reading = nullptr; }
    } done{_reading};

    // The strings must be in place before the nodes are read, because readUTF8 may be called from
    // then on.
    if (const rapidjson::Value* strings = memberOf(doc, "strings")) {
        if (!strings->IsArray()) return failed("\"strings\" is not an array");
        reading.strings = strings;
    }
    Vector<CCBSequence*> sequences;
    if (const rapidjson::Value* list = memberOf(doc, "sequences")) {
        if (!list->IsArray()) return failed("\"sequences\" is not an array");
        // The index is filled before the loop, since the channel readers called inside it look
        // their sequence up by id.
        reading.indexSequences(*list);
        for (const auto& s : list->GetArray()) {
            const rapidjson::Value* id = memberOf(s, "id");
            const rapidjson::Value* seqName = memberOf(s, "name");
            const rapidjson::Value* chained = memberOf(s, "chainedSequenceId");
            float duration = 0;
            // Inserting doubles as the duplicate test: a second sequence with id 3 finds the id
            // taken and ends the read.
            if (!id || !id->IsInt() || id->GetInt() < 0 || !reading.sequenceIds.insert(id->GetInt()).second)
                return failed("a sequence has no \"id\" of its own (an integer, 0 or more)");
            if (!seqName || !seqName->IsString()) return failed("a sequence has no \"name\" string");
            if (!finiteNumber(memberOf(s, "duration"), &duration) || duration < 0)
                return failed("a sequence's \"duration\" is not a number of seconds");
            if (chained && !chained->IsInt()) return failed("a sequence's \"chainedSequenceId\" is not an integer");
            CCBSequence* sequence = CCBSequence::create();
            sequence->setSequenceId(id->GetInt());
            sequence->setName(seqName->GetString());
            sequence->setDuration(duration);
            // A value of -1 stands for no chained sequence, and the check below treats any
            // negative number the same way.
            sequence->setChainedSequenceId(chained ? chained->GetInt() : -1);
            if (!readCallbackKeyframesForSeq(sequence) || !readSoundKeyframesForSeq(sequence))
                return failed("the channels of sequence \"" + std::string(sequence->getName()) + "\" are malformed");
            sequences.pushBack(sequence);
        }
    }
    // Needs a pass of its own, because a sequence may chain to one listed after it: sequence 0 may
    // name sequence 1 before that has been read.
    for (CCBSequence* sequence : sequences) {
        const int chained = sequence->getChainedSequenceId();
        if (chained >= 0 && !reading.sequenceIds.count(chained))
            return failed("a sequence chains to a sequence the document lacks");
    }
    // Stays at -1 when the document names no sequence to start, and the document may also write -1
    // itself.
    int autoPlay = -1;
    if (const rapidjson::Value* a = memberOf(doc, "autoPlaySequenceId")) {
        if (!a->IsInt() || (a->GetInt() != -1 && !reading.sequenceIds.count(a->GetInt())))
            return failed("\"autoPlaySequenceId\" names no sequence of the document");
        autoPlay = a->GetInt();
    }

    Node* root = NodeReading(this, reading).read(*rootJson, nullptr, 0);
    if (!root) return failed(reading.error);
    // Keeps the root alive through the remaining steps, autoplay included.
    KeepAlive keepRoot(root);

    manager->setRootContainerSize(reading.container);
    manager->setRootNode(root);
    // The root keeps its manager: scripts run its sequences long after the read.
    root->setUserObject(manager.get());
    manager->setSequences(sequences);
    manager->setAutoPlaySequenceId(autoPlay);
    // From here on the reader takes over results, which happens only once the tree is complete.
    // The lists are appended to, not replaced, so several reads with one reader add up.
    setAnimationManager(manager.get());
    _nodesWithAnimationManagers.pushBack(root);
    _animationManagersForNodes.pushBack(manager.get());
    _ownerOutletNames.insert(_ownerOutletNames.end(), reading.ownerOutletNames.begin(), reading.ownerOutletNames.end());
    _ownerCallbackNames.insert(_ownerCallbackNames.end(), reading.ownerCallbackNames.begin(),
                               reading.ownerCallbackNames.end());
    _ownerOutletNodes.pushBack(reading.ownerOutletNodes);
    _ownerCallbackNodes.pushBack(reading.ownerCallbackNodes);
    // Comes last, because the manager needs its root node and its sequences before it can run one.
    // The 0 is the tween duration, so there is no blending into the first sequence.
    if (autoPlay >= 0) manager->runAnimationsForSequenceIdTweenDuration(autoPlay, 0);
    return root;
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName) { return readDocument(fileName, nullptr, nullptr); }

Node* CCBReader::readNodeGraphFromFile(const char* fileName, Ref* owner) {
    return readDocument(fileName, owner, nullptr);
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize) {
    return readDocument(fileName, owner, &parentSize);
}

namespace {
// A failed read gives a null root, which is passed on as null, so the caller does not receive an
// empty scene.
Scene* sceneOf(Node* root) {
    if (!root) return nullptr;
    Scene* scene = Scene::create();
    if (scene) scene->addChild(root);
    return scene;
}
}  // namespace

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName) {
    return sceneOf(readNodeGraphFromFile(fileName));
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner) {
    return sceneOf(readNodeGraphFromFile(fileName, owner));
}

// The size reaches the document's root as its container size; it does not size the scene.
Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* fileName, Ref* owner, const Size& parentSize) {
    return sceneOf(readNodeGraphFromFile(fileName, owner, parentSize));
}

}  // namespace cocosbuilder
