/*
 * Plays key-framed animations on UI nodes and loads them from a parsed JSON document. Loading
 * walks the document from actions to nodes to frames and hands the manager either a complete list,
 * filed under the file's name, or nothing. While an action plays, the scheduler adds time to its
 * clock; the clock is turned into a fractional frame, and each of its nodes samples its tracks
 * there and calls the setters. The scheduled step holds only a plain pointer to the action, so
 * pausing, stopping, ending and destroying an action all unschedule it.
 */
#include "cocostudio/UIActions.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <string_view>

#include "2d/Director.h"
#include "2d/Node.h"
#include "actions/ActionInstant.h"
#include "base/Console.h"
#include "base/KeepAlive.h"
#include "base/Scheduler.h"

using cocos2d::Node;

namespace cocostudio {

// --- ActionNode -----------------------------------------------------------------

ActionNode::~ActionNode() { cocos2d::safeRelease(_node); }

void ActionNode::setNode(Node* node) { cocos2d::retainAssign(_node, node); }

// Keeps each track strictly rising in frame, which updateToFrame relies on for its binary search
// and for a divisor that is never 0. With a last key at 5, frames 0 to 5 are refused and 6 is
// taken; other tracks are not compared.
bool ActionNode::addKeyFrame(Property property, int frameIndex, float value) {
    auto& track = _tracks[static_cast<std::size_t>(property)];
    if (frameIndex < 0 || (!track.empty() && frameIndex <= track.back().frame)) return false;
    track.push_back({frameIndex, value});
    return true;
}

// Since tracks only rise, the back of each is its largest frame, so one look per track is enough.
int ActionNode::getLastFrameIndex() const {
    int last = 0;
    for (const auto& track : _tracks)
        if (!track.empty()) last = std::max(last, track.back().frame);
    return last;
}

void ActionNode::updateToFrame(float frame) {
    if (!_node) return;
    for (std::size_t p = 0; p < kPropertyCount; ++p) {
        const auto& track = _tracks[p];
        // A track that has not begun is skipped, so the node keeps its own value. Written as a
        // negated >= so that a NaN frame is skipped too. Passing this test also means the search
        // below cannot return the first key, which keeps next - 1 valid.
        if (track.empty() || !(frame >= static_cast<float>(track.front().frame))) continue;
        // The last key at or before the frame, and the one after it.
        auto next = std::upper_bound(track.begin(), track.end(), frame,
                                     [](float f, const Key& key) { return f < static_cast<float>(key.frame); });
        const Key& key = *(next - 1);
        float value = key.value;
        auto property = static_cast<Property>(p);
        // With keys 0 -> 10 and 10 -> 30, frame 2.5 gives along = 0.25 and a value of 15. Past the
        // last key there is no next one, and the key's value holds. Visibility is never blended,
        // as a fraction between 0 and 1 would count as visible.
        if (next != track.end() && property != Property::Visible) {
            float along = (frame - static_cast<float>(key.frame)) / static_cast<float>(next->frame - key.frame);
            value += (next->value - key.value) * along;
        }
        switch (property) {
            case Property::X: _node->setPositionX(value); break;
            case Property::Y: _node->setPositionY(value); break;
            case Property::ScaleX: _node->setScaleX(value); break;
            case Property::ScaleY: _node->setScaleY(value); break;
            case Property::Rotation: _node->setRotation(value); break;
            case Property::Opacity:
                // Clamped before the cast, since a float outside the range of uint8_t has no
                // defined conversion; lround then gives the nearest step, 127.6 becoming 128.
                _node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
                break;
            case Property::Visible: _node->setVisible(value != 0.0f); break;
        }
    }
}

// --- ActionObject ---------------------------------------------------------------

namespace {

// One key serves every action, because the scheduler tells callbacks apart by target and key
// together. Scheduling and unscheduling must use the same pair.
constexpr char kStepKey[] = "ActionObject";

// May be null when there is no director, for instance when an action is destroyed late; schedule
// and unschedule then do nothing.
cocos2d::Scheduler* directorsScheduler() {
    cocos2d::Director* director = cocos2d::Director::getInstanceIfAlive();
    return director ? director->getScheduler() : nullptr;
}

}  // namespace

// The scheduled lambda captures this without retaining it, so it has to be removed before the
// object goes.
ActionObject::~ActionObject() {
    unschedule();
    cocos2d::safeRelease(_callFunc);
}

void ActionObject::setName(const char* name) {
    if (name)
        _name = name;
    else
        _name.reset();
}

// Keeps _unitTime finite and above 0, as applyTime divides by it. A refused value leaves the
// earlier one in place.
void ActionObject::setUnitTime(float unitTime) {
    if (unitTime > 0.0f && std::isfinite(unitTime)) _unitTime = unitTime;
}

// Worked out afresh at each call, so nodes added or removed during play count at the next step. A
// last key at frame 5 with a unit time of 0.1 gives 0.5 s; without keys it is 0.
float ActionObject::getTotalTime() const {
    int last = 0;
    for (ActionNode* node : _actionNodes) last = std::max(last, node->getLastFrameIndex());
    return static_cast<float>(last) * _unitTime;
}

// Null and a node already held are ignored; a second entry would only apply the same tracks twice.
void ActionObject::addActionNode(ActionNode* node) {
    if (node && !_actionNodes.contains(node)) _actionNodes.pushBack(node);
}

void ActionObject::removeActionNode(ActionNode* node) { _actionNodes.eraseObject(node); }

void ActionObject::play() { play(nullptr); }

// Replaces the function given earlier, even when going on from a pause: play() after pause drops
// the one the action was first started with. Calling it on an action that is already playing
// starts it over, as only _paused keeps the clock.
void ActionObject::play(cocos2d::CallFunc* func) {
    cocos2d::retainAssign(_callFunc, func);
    if (!_paused) {
        _currentTime = 0.0f;
        applyTime(0.0f);
    }
    _paused = false;
    _playing = true;
    schedule();
}

void ActionObject::pause() {
    // Pausing an action that is not playing must not set _paused, or the next play would go on
    // from an old time instead of starting over.
    if (!_playing) return;
    _playing = false;
    _paused = true;
    unschedule();
}

// Leaves the nodes and the clock as they are; with _paused cleared, the next play resets the
// clock. The dropped function is not run.
void ActionObject::stop() {
    _playing = false;
    _paused = false;
    unschedule();
    cocos2d::safeRelease(_callFunc);
}

// The time is not held within the action's length: past the end the last keys hold, and before a
// track's first key the node is left alone. If the action is paused, play goes on from this time;
// otherwise play resets it.
void ActionObject::updateToFrameByTime(float time) {
    _currentTime = time;
    applyTime(time);
}

void ActionObject::simulationActionUpdate(float dt) {
    if (!_playing) return;
    // The function run at the end may release this action (releaseActions).
    cocos2d::KeepAlive<ActionObject> keep(this);
    // Read before the clock moves, so the whole step is judged against one length.
    const float total = getTotalTime();
    _currentTime += dt;
    if (_currentTime < total) {
        applyTime(_currentTime);
        return;
    }
    // The wrap keeps the overshoot so that loops do not drift: with a total of 0.5, a time of 0.55
    // goes on at 0.05. A looping action of length 0 falls through and ends like one that does not
    // loop, which also avoids fmod by 0.
    if (_loop && total > 0.0f) {
        _currentTime = std::isfinite(_currentTime) ? std::fmod(_currentTime, total) : 0.0f;
        applyTime(_currentTime);
        return;
    }
    // The clock is set to exactly the end so that the nodes land on their last keys whatever the
    // size of the step.
    _currentTime = total;
    applyTime(total);
    _playing = false;
    _paused = false;
    // Has to come before the function runs: if that function plays this action again, a later
    // unschedule would remove the new schedule.
    unschedule();
    // Taken before it runs: it may play this action again with another.
    cocos2d::CallFunc* func = _callFunc;
    // The reference moves from the member to the local variable. A play inside execute then finds
    // the member empty and cannot release the function that is still running; the release below
    // balances the retain made in play.
    _callFunc = nullptr;
    if (func) {
        func->execute();
        func->release();
    }
}

bool ActionObject::initWithBinary(CocoLoader*, stExpCocoNode*, cocos2d::Ref*) { return false; }

// Turns seconds into a fraction of frames: 0.25 s at a unit time of 0.1 is frame 2.5.
void ActionObject::applyTime(float time) {
    const float frame = time / _unitTime;
    // A copy: a node's setter may not change the list, but the walk must not
    // depend on that.
    cocos2d::Vector<ActionNode*> nodes(_actionNodes);
    for (ActionNode* node : nodes) node->updateToFrame(frame);
}

void ActionObject::schedule() {
    // Scheduling again only keeps the step (a reset of the scheduler may have
    // dropped it).
    if (cocos2d::Scheduler* scheduler = directorsScheduler())
        scheduler->schedule([this](float dt) { simulationActionUpdate(dt); }, this, 0.0f, false, kStepKey);
}

void ActionObject::unschedule() {
    if (cocos2d::Scheduler* scheduler = directorsScheduler()) scheduler->unschedule(kStepKey, this);
}

// --- reading a UI file's actions --------------------------------------------------

namespace {

using Json = rapidjson::Value;

// Far more than any UI has; a file claiming more is not one.
constexpr int kMaxFrameIndex = 1 << 20;

// The first node named `name` at or under `root`, depth first.
Node* findNode(Node* root, const std::string& name) {
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->getName() == name) return node;
        const auto& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first. Among nodes of the same name,
        // the one met first in child order wins, and a child's whole subtree is searched before
        // its next sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

// Reads one file's document; the first fault found ends it, with what and
// where.
class ActionFileReader {
public:
    ActionFileReader(const std::string& file, Node* root) : _file(file), _root(root) {}

    // On false, `actions` may already hold some entries, so the caller must discard it. A document
    // without "actions" is valid and gives an empty list.
    bool read(const Json& document, cocos2d::Vector<ActionObject*>* actions) {
        if (!document.IsObject()) return fault("the document", "is not an object");
        const Json* list = nullptr;
        if (!optional(document, "actions", "the document", &Json::IsArray, "an array", &list)) return false;
        if (!list) return true;
        std::set<std::string> names;
        for (const Json& each : list->GetArray()) {
            ActionObject* action = readAction(each);
            if (!action) return false;
            // Compares names as the action stores them, which is also what getActionByName
            // matches. A second action of the same name could never be looked up.
            if (!names.insert(action->getName()).second)
                return fault("the action \"" + std::string(action->getName()) + "\"", "is given twice");
            actions->pushBack(action);
        }
        return true;
    }

    // Always returns false, so that callers can log and fail in one statement.
    bool fault(const std::string& where, const char* what) {
        cocos2d::log("UI actions of %s: %s %s", _file.c_str(), where.c_str(), what);
        return false;
    }

private:
    // A member that, when present, must be of one type.
    bool optional(const Json& object, const char* key, const std::string& where, bool (Json::*is)() const,
                  const char* type, const Json** out) {
        *out = nullptr;
        // An absent member gives true with `out` null, so callers test both. A member present with
        // the value null is not absent: it fails the type test and is a fault.
        auto found = object.FindMember(key);
        if (found == object.MemberEnd()) return true;
        if (!(found->value.*is)()) return fault(where + " \"" + key + "\"", (std::string("is not ") + type).c_str());
        *out = &found->value;
        return true;
    }

    // Accepts integers and fractions alike, but no infinity or NaN, which would otherwise reach
    // the nodes' setters.
    bool optionalNumber(const Json& object, const char* key, const std::string& where, const Json** out) {
        if (!optional(object, key, where, &Json::IsNumber, "a number", out)) return false;
        if (*out && !std::isfinite((*out)->GetDouble())) return fault(where + " \"" + key + "\"", "is not finite");
        return true;
    }

    bool name(const Json& object, const char* key, const std::string& where, std::string* out) {
        const Json* value = nullptr;
        if (!optional(object, key, where, &Json::IsString, "a string", &value)) return false;
        if (!value) return fault(where, (std::string("has no \"") + key + "\"").c_str());
        out->assign(value->GetString(), value->GetStringLength());
        return true;
    }

    // Null means the whole document is refused. The action is autoreleased as soon as it is made,
    // so the early returns after that need no cleanup.
    ActionObject* readAction(const Json& json) {
        if (!json.IsObject()) {
            fault("an action", "is not an object");
            return nullptr;
        }
        std::string actionName;
        if (!name(json, "name", "an action", &actionName)) return nullptr;
        const std::string where = "the action \"" + actionName + "\"";
        const Json *loop = nullptr, *unitTime = nullptr, *nodes = nullptr;
        if (!optional(json, "loop", where, &Json::IsBool, "a boolean", &loop) ||
            !optionalNumber(json, "unitTime", where, &unitTime) ||
            !optional(json, "nodes", where, &Json::IsArray, "an array", &nodes))
            return nullptr;
        if (unitTime && !(unitTime->GetDouble() > 0.0)) {
            fault(where + " \"unitTime\"", "is not above 0");
            return nullptr;
        }
        auto* action = new (std::nothrow) ActionObject();
        if (!action) return nullptr;
        action->autorelease();
        action->setName(actionName.c_str());
        if (loop) action->setLoop(loop->GetBool());
        if (unitTime) action->setUnitTime(static_cast<float>(unitTime->GetDouble()));
        if (nodes)
            for (const Json& each : nodes->GetArray())
                if (!readNode(each, where, action)) return nullptr;
        return action;
    }

    bool readNode(const Json& json, const std::string& actionWhere, ActionObject* action) {
        const std::string entry = "a node of " + actionWhere;
        if (!json.IsObject()) return fault(entry, "is not an object");
        std::string nodeName;
        if (!name(json, "node", entry, &nodeName)) return false;
        const std::string where = "the node \"" + nodeName + "\" of " + actionWhere;
        const Json* frames = nullptr;
        if (!optional(json, "frames", where, &Json::IsArray, "an array", &frames)) return false;
        auto* node = new (std::nothrow) ActionNode();
        if (!node) return false;
        node->autorelease();
        // One below the lowest index, so that a first frame of 0 passes the rising test.
        int previous = -1;
        if (frames)
            for (const Json& frame : frames->GetArray())
                if (!readFrame(frame, where, node, &previous)) return false;
        // Looked up after the frames are read, so a malformed frame refuses the document even when
        // its node is not in the UI.
        Node* target = _root ? findNode(_root, nodeName) : nullptr;
        // A node the UI does not have is passed over; the rest still plays.
        if (!target) {
            fault(where, "is not found under the root");
            return true;
        }
        node->setNode(target);
        action->addActionNode(node);
        return true;
    }

    // A frame gives keys only to the properties it names; one left out gets no key there and is
    // blended across. With x at frames 0 and 10 and only y at 5, x at frame 5 is halfway between
    // its two values.
    bool readFrame(const Json& json, const std::string& nodeWhere, ActionNode* node, int* previous) {
        const std::string where = "a frame of " + nodeWhere;
        if (!json.IsObject()) return fault(where, "is not an object");
        auto index = json.FindMember("frame");
        if (index == json.MemberEnd()) return fault(where, "has no \"frame\"");
        // IsInt also refuses a number written as 3.0. The upper bound keeps indexes small enough
        // for a float to hold exactly, which the comparisons in updateToFrame need.
        if (!index->value.IsInt() || index->value.GetInt() < 0 || index->value.GetInt() > kMaxFrameIndex)
            return fault(where + " \"frame\"", "is not a frame index");
        const int frame = index->value.GetInt();
        // Compared with the previous frame entry of this node, whatever properties that one named.
        // Each track therefore rises as well, and the results of addKeyFrame below need no check.
        if (frame <= *previous) return fault(where, "is not after the frame before it");
        *previous = frame;
        using P = ActionNode::Property;
        static constexpr std::pair<const char*, P> kNumbers[] = {{"x", P::X},
                                                                 {"y", P::Y},
                                                                 {"scaleX", P::ScaleX},
                                                                 {"scaleY", P::ScaleY},
                                                                 {"rotation", P::Rotation},
                                                                 {"opacity", P::Opacity}};
        for (const auto& [key, property] : kNumbers) {
            const Json* value = nullptr;
            if (!optionalNumber(json, key, where, &value)) return false;
            if (value) node->addKeyFrame(property, frame, static_cast<float>(value->GetDouble()));
        }
        const Json* visible = nullptr;
        if (!optional(json, "visible", where, &Json::IsBool, "a boolean", &visible)) return false;
        if (visible) node->addKeyFrame(P::Visible, frame, visible->GetBool() ? 1.0f : 0.0f);
        return true;
    }

    std::string _file;
    // Not retained; the reader lives only for the duration of one load.
    Node* _root;
};

ActionManagerEx* actionManager = nullptr;

}  // namespace

// --- ActionManagerEx -------------------------------------------------------------

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!actionManager) actionManager = new (std::nothrow) ActionManagerEx();
    return actionManager;
}

// The pointer is cleared before the release, so that a getInstance call made while the old manager
// is being destroyed does not return it.
void ActionManagerEx::destroyInstance() {
    ActionManagerEx* gone = actionManager;
    actionManager = nullptr;
    if (gone) gone->release();
}

// Actions retained elsewhere outlive the manager, and without this they would go on being stepped.
ActionManagerEx::~ActionManagerEx() { releaseActions(); }

void ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, cocos2d::Ref* root) {
    std::string file = jsonName ? jsonName : "";
    cocos2d::Vector<ActionObject*> actions;
    ActionFileReader reader(file, dynamic_cast<Node*>(root));
    // Reading comes first and fills a local list, so a refused document leaves the file's earlier
    // actions loaded and playing.
    if (!reader.read(dic, &actions)) return;
    // The file's earlier actions stop and go.
    auto found = _actionDic.find(file);
    if (found != _actionDic.end()) {
        // Taken out of the map before stopping: stop releases call functions, and whatever that
        // sets off no longer finds these actions here. The local list keeps them alive through the
        // loop.
        cocos2d::Vector<ActionObject*> old = std::move(found->second);
        _actionDic.erase(found);
        for (ActionObject* action : old) action->stop();
    }
    // emplace does not overwrite an existing entry, so the erase above is what lets the new list
    // in.
    _actionDic.emplace(std::move(file), std::move(actions));
}

bool ActionManagerEx::initWithBinary(const char*, cocos2d::Ref*, CocoLoader*, stExpCocoNode*) { return false; }

// The pointer returned is not retained for the caller; it may go once the file is loaded again or
// the actions are released.
ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    if (!jsonName || !actionName) return nullptr;
    auto found = _actionDic.find(jsonName);
    if (found == _actionDic.end()) return nullptr;
    for (ActionObject* action : found->second)
        if (action->getName() && std::string_view(action->getName()) == actionName) return action;
    return nullptr;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    return playActionByName(jsonName, actionName, nullptr);
}

// When the action is not found, `func` is neither kept nor run, and the null result is the only
// sign of it.
ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName,
                                                cocos2d::CallFunc* func) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->play(func);
    return action;
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) action->stop();
    return action;
}

void ActionManagerEx::releaseActions() {
    // The map is emptied before any action stops, for the same reason as in initWithDictionary;
    // the actions are released when the local map goes at the end. The clear is needed because a
    // moved-from map is not guaranteed to be empty.
    auto files = std::move(_actionDic);
    _actionDic.clear();
    for (auto& [file, actions] : files)
        for (ActionObject* action : actions) action->stop();
}

}  // namespace cocostudio
